#pragma once

#include "settings/StoredRecords.h"
#include "settings/TKRConfigurationData.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// The server's rules for the office and identity records, over the readers
// of settings/StoredRecords.h.
namespace server {

using settings::storedDictionary;
using settings::textValue;

// The stored names of the settings store's office and user-info keys.
inline QString officeKey(TKRConfigurationData::OfficeKey::Key key)
{
    return TKRConfigurationData::keyString(key, TKRConfigurationData::kOffice);
}
inline QString userInfoKey(TKRConfigurationData::UserInfoKey::Key key)
{
    return TKRConfigurationData::keyString(key, TKRConfigurationData::kUserInfo);
}

// The stored office's "type" is exactly "A".
bool storedOfficeIsTypeA();

// The first office of the store's office list whose "id" equals the id
// without regard to case; nullopt for a null id, no list or no such office.
std::optional<QVariantMap> listedOffice(const TKRConfigurationData& store, const QString& id);
// The listed office works with the proof server: its "connect-server" is
// "true" in any case.
bool officeConnectsServer(const QVariantMap& office);

} // namespace server

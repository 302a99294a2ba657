#pragma once

#include "settings/TKRConfigurationData.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// Reading the records the office choice and the identity dialog keep in the
// user defaults. The file can be edited by hand: a record that is not a
// dictionary, or a value that is not a text, counts as missing.
namespace server {

// The dictionary stored under the user-default key; nullopt when there is none
// or the value is no dictionary.
std::optional<QVariantMap> storedDictionary(const QString& key);

// The record's text under key; a null text when it is missing or no text.
QString textValue(const QVariantMap& record, const QString& key);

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

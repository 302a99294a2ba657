#include "server/StoredRecords.h"

#include "foundation/FoundationKeys.h"
#include "platform/UserDefaults.h"
#include "server/ServerKeys.h"

std::optional<QVariantMap> server::storedDictionary(const QString& key)
{
    const QVariant stored = platform::UserDefaults::standard().value(key);
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return stored.toMap();
}

QString server::textValue(const QVariantMap& record, const QString& key)
{
    const QVariant value = record.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool server::storedOfficeIsTypeA()
{
    const auto office = storedDictionary(foundation::kOffice);
    return office && textValue(*office, officeKey(TKRConfigurationData::OfficeKey::type)) == kOfficeTypeA;
}

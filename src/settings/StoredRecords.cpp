#include "settings/StoredRecords.h"

#include "platform/UserDefaults.h"

std::optional<QVariantMap> settings::storedDictionary(const QString& key)
{
    const QVariant stored = platform::UserDefaults::standard().value(key);
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return stored.toMap();
}

QString settings::textValue(const QVariantMap& record, const QString& key)
{
    const QVariant value = record.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

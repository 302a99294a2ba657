/*
 * Reads stored settings by exact type, without converting: a value of another type counts as
 * absent, so callers can fall back to their defaults.
 */
#include "settings/StoredRecords.h"

#include "platform/UserDefaults.h"

#include <cmath>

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

// The number 12 gives 12.0, while the text "12" and a bool give nullopt, although QVariant could
// convert both. Infinity and NaN are refused too, so a returned value is finite.
std::optional<double> settings::numberValue(const QVariantMap& record, const QString& key)
{
    const QVariant value = record.value(key);
    switch (value.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: {
        const double number = value.toDouble();
        if (std::isfinite(number))
            return number;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// Reading the records the office choice and the identity dialog keep in the
// user defaults. The file can be edited by hand: a record that is not a
// dictionary, or a value that is not a text, counts as missing.
namespace settings {

// The dictionary stored under the user-default key; nullopt when there is none
// or the value is no dictionary.
std::optional<QVariantMap> storedDictionary(const QString& key);

// The record's text under key; a null text when it is missing or no text.
QString textValue(const QVariantMap& record, const QString& key);
// The record's number under key; nullopt when it is missing, no number or not finite.
std::optional<double> numberValue(const QVariantMap& record, const QString& key);

} // namespace settings

#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {

// XML property lists. Values map as: dict <-> QVariantMap, array <-> QVariantList,
// string <-> QString, integer <-> qint64, real <-> double, true/false <-> bool,
// date <-> QDateTime (UTC, whole seconds), data <-> QByteArray.
class PropertyList {
public:
    PropertyList() = delete;

    // Fails (nullopt, with the reason) for a value a property list cannot hold:
    // a type it has no element for, a text with a character XML 1.0 cannot
    // carry (controls other than tab, line feed and carriage return, U+FFFE,
    // U+FFFF, a lone surrogate), a date that would not read back. Whatever it
    // writes, fromXml reads back as given.
    static std::optional<QByteArray> toXml(const QVariant& root, QString* error = nullptr);
    // Refuses malformed or unexpected input with a message; never follows entities or the network.
    static std::optional<QVariant> fromXml(const QByteArray& xml, QString* error = nullptr);

    static std::optional<QVariant> readFile(const QString& path, QString* error = nullptr);
    // Written beside the target and renamed over it; a value toXml refuses
    // leaves the file as it was.
    static bool writeFile(const QString& path, const QVariant& root, QString* error = nullptr);
};

} // namespace platform

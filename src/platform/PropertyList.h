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

    // Fails (nullopt) only for a value of a type a property list cannot hold.
    static std::optional<QByteArray> toXml(const QVariant& root);
    // Refuses malformed or unexpected input with a message; never follows entities or the network.
    static std::optional<QVariant> fromXml(const QByteArray& xml, QString* error = nullptr);

    static std::optional<QVariant> readFile(const QString& path, QString* error = nullptr);
    // Written beside the target and renamed over it.
    static bool writeFile(const QString& path, const QVariant& root, QString* error = nullptr);
};

} // namespace platform

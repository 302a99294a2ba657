#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {

// Keyed archives (page cache, pasteboard, drags) in CBOR. An archived object is a
// map {"$class": name, "$data": {key: value}}; a plain dictionary is a map without
// "$class". Floats are stored as doubles and come back exactly.
class ArchiveEncoder {
public:
    explicit ArchiveEncoder(const QString& className);

    QString className() const { return m_className; }

    void encodeBool(const QString& key, bool v);
    void encodeInt64(const QString& key, qint64 v);
    void encodeDouble(const QString& key, double v);
    void encodeFloat(const QString& key, float v);
    void encodeString(const QString& key, const QString& v);
    void encodeBytes(const QString& key, const QByteArray& v);
    void encodeDate(const QString& key, const QDateTime& v);
    void encodeObject(const QString& key, const ArchiveEncoder& object);
    void encodeObjectArray(const QString& key, const QList<ArchiveEncoder>& objects);
    void encodeObjectMap(const QString& key, const QMap<QString, ArchiveEncoder>& objects);
    // A property-bag value: scalars, QVariantList and QVariantMap of them.
    void encodeValue(const QString& key, const QVariant& v);

    QCborMap toCbor() const;
    QByteArray encodedData() const;

private:
    QString m_className;
    QCborMap m_data;
};

class ArchiveDecoder {
public:
    static constexpr qsizetype kMaxArchiveSize = 512LL * 1024 * 1024;

    ArchiveDecoder() = default; // an empty object: every key is missing

    // Checks the whole archive first: well-formed CBOR, within the size limit, and
    // every archived object (at any depth) of a class in allowedClasses.
    static std::optional<ArchiveDecoder> fromData(const QByteArray& data, const QSet<QString>& allowedClasses,
                                                  QString* error = nullptr);

    QString className() const { return m_className; }
    bool containsKey(const QString& key) const;

    // A missing key or a value of another type answers 0 / false / empty.
    // Numbers are cleaned here, for every caller: a value that is not finite,
    // or does not fit the type asked for, reads as 0 (integers do not
    // saturate); a fractional number read as an integer drops its fraction.
    // Doubles inside decodeValue's lists and maps follow the same rule.
    bool decodeBool(const QString& key) const;
    qint64 decodeInt64(const QString& key) const;
    double decodeDouble(const QString& key) const;
    float decodeFloat(const QString& key) const;
    QString decodeString(const QString& key) const;
    QByteArray decodeBytes(const QString& key) const;
    QDateTime decodeDate(const QString& key) const;
    std::optional<ArchiveDecoder> decodeObject(const QString& key) const;
    QList<ArchiveDecoder> decodeObjectArray(const QString& key) const;
    QMap<QString, ArchiveDecoder> decodeObjectMap(const QString& key) const;
    QVariant decodeValue(const QString& key) const;

private:
    ArchiveDecoder(QString className, QCborMap data)
        : m_className(std::move(className)), m_data(std::move(data)) {}
    static std::optional<ArchiveDecoder> fromCbor(const QCborValue& v);

    QString m_className;
    QCborMap m_data;
};

} // namespace platform

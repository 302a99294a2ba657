/*
 * Stores nested keyed fields as CBOR and reads them back. An object is a two-entry map, with its
 * class name under "$class" and its fields under "$data", and objects nest by placing that same
 * map inside a parent's fields. Reading starts at fromData, which checks size, syntax and shape,
 * then walks the whole tree against the caller's class allow-list before any decoder exists.
 * Decoders for nested objects are built later without repeating that check, so they rely on the
 * first walk. The typed readers answer a missing key or an unsuitable type with zero, false, or an
 * empty or absent value instead of failing.
 */
#include "platform/KeyedArchive.h"

#include <QCborArray>
#include <QCborStreamReader>
#include <QCborValue>

#include <cfloat>
#include <cmath>

namespace platform {

namespace {

const QString kClass = QStringLiteral("$class");
const QString kData = QStringLiteral("$data");
// Counts map and array levels, with the root at 0. An object uses two of them, its wrapper and its
// "$data" map, so fields of the root object sit at depth 2.
constexpr int kMaxDepth = 256;

// Every number an archive hands out passes here or through the integer readers
// below: what is not finite reads as 0, so no damaged archive carries NaN or
// infinity into geometry, loops or casts.
double finiteOrZero(double d) { return std::isfinite(d) ? d : 0.0; }

// Tests only for the class key; validate is what enforces the full two-entry shape.
bool isObject(const QCborValue& v)
{
    return v.isMap() && v.toMap().contains(kClass);
}

QCborValue fromVariant(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QVariantMap: {
        QCborMap m;
        const QVariantMap map = v.toMap();
        // A "$class" entry in a plain map is dropped, since validate would otherwise take the map
        // for an object and refuse the archive.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (it.key() != kClass)
                m.insert(it.key(), fromVariant(it.value()));
        return m;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QCborArray a;
        for (const auto& item : v.toList())
            a.append(fromVariant(item));
        return a;
    }
    case QMetaType::Float:
        return QCborValue(double(v.toFloat()));
    case QMetaType::QDateTime:
        return QCborValue(v.toDateTime());
    default:
        return QCborValue::fromVariant(v);
    }
}

// Inverse of fromVariant for decodeValue. An archived object met here comes out as a plain map
// that still holds its "$class" and "$data" entries.
QVariant toVariant(const QCborValue& v)
{
    if (v.isMap()) {
        QVariantMap out;
        const QCborMap m = v.toMap();
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            out.insert(it.key().toString(), toVariant(it.value()));
        return out;
    }
    if (v.isArray()) {
        QVariantList out;
        for (const auto& item : v.toArray())
            out.append(toVariant(item));
        return out;
    }
    if (v.isDateTime())
        return v.toDateTime();
    // Integers stay qint64, because passing through double would lose digits beyond 2^53.
    if (v.isInteger())
        return QVariant(qint64(v.toInteger()));
    if (v.isDouble())
        return QVariant(finiteOrZero(v.toDouble()));
    return v.toVariant();
}

// Walks every value; refuses objects of classes outside the allow-list.
bool validate(const QCborValue& v, const QSet<QString>& allowed, int depth, QString* error)
{
    if (depth > kMaxDepth) {
        *error = QStringLiteral("archive nested too deep");
        return false;
    }
    if (v.isMap()) {
        const QCborMap m = v.toMap();
        // The class key commits a map to being an object wherever it appears, even inside
        // free-form values: a string class, a map of data and no third entry.
        if (m.contains(kClass)) {
            const QCborValue cls = m.value(kClass);
            const QCborValue data = m.value(kData);
            if (!cls.isString() || !data.isMap() || m.size() != 2) {
                *error = QStringLiteral("malformed archived object");
                return false;
            }
            if (!allowed.contains(cls.toString())) {
                *error = QStringLiteral("class \"%1\" not allowed here").arg(cls.toString());
                return false;
            }
        }
        for (auto it = m.cbegin(); it != m.cend(); ++it) {
            // Readers turn keys into text with toString, which gives an empty string for other key
            // types, so different integer keys would collide.
            if (!it.key().isString()) {
                *error = QStringLiteral("archive keys must be strings");
                return false;
            }
            if (!validate(it.value(), allowed, depth + 1, error))
                return false;
        }
        return true;
    }
    if (v.isArray()) {
        for (const auto& item : v.toArray())
            if (!validate(item, allowed, depth + 1, error))
                return false;
        return true;
    }
    // Qt counts date-times as tagged values, hence the exemption; URLs and UUIDs are tagged too
    // and are refused.
    if (v.isTag() && !v.isDateTime()) {
        *error = QStringLiteral("unexpected tagged value in archive");
        return false;
    }
    return true;
}

} // namespace

ArchiveEncoder::ArchiveEncoder(const QString& className)
    : m_className(className)
{
}

// In all these setters, writing a key a second time replaces its earlier value.
void ArchiveEncoder::encodeBool(const QString& key, bool v) { m_data.insert(key, v); }
void ArchiveEncoder::encodeInt64(const QString& key, qint64 v) { m_data.insert(key, v); }
void ArchiveEncoder::encodeDouble(const QString& key, double v) { m_data.insert(key, v); }
// Widening to double is exact, so decodeFloat gets the same finite value back.
void ArchiveEncoder::encodeFloat(const QString& key, float v) { m_data.insert(key, double(v)); }
void ArchiveEncoder::encodeString(const QString& key, const QString& v) { m_data.insert(key, v); }
void ArchiveEncoder::encodeBytes(const QString& key, const QByteArray& v) { m_data.insert(key, v); }
void ArchiveEncoder::encodeDate(const QString& key, const QDateTime& v) { m_data.insert(key, QCborValue(v)); }
// Takes a snapshot: fields added to the nested encoder after this call do not reach the parent.
void ArchiveEncoder::encodeObject(const QString& key, const ArchiveEncoder& object)
{
    m_data.insert(key, object.toCbor());
}

void ArchiveEncoder::encodeObjectArray(const QString& key, const QList<ArchiveEncoder>& objects)
{
    QCborArray a;
    for (const auto& o : objects)
        a.append(o.toCbor());
    m_data.insert(key, a);
}

// Keys go in unfiltered, unlike in fromVariant, so "$class" must not be one of them or validate
// refuses the result.
void ArchiveEncoder::encodeObjectMap(const QString& key, const QMap<QString, ArchiveEncoder>& objects)
{
    QCborMap m;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it)
        m.insert(it.key(), it.value().toCbor());
    m_data.insert(key, m);
}

void ArchiveEncoder::encodeValue(const QString& key, const QVariant& v) { m_data.insert(key, fromVariant(v)); }

QCborMap ArchiveEncoder::toCbor() const
{
    QCborMap m;
    m.insert(kClass, m_className);
    m.insert(kData, m_data);
    return m;
}

QByteArray ArchiveEncoder::encodedData() const { return QCborValue(toCbor()).toCbor(); }

std::optional<ArchiveDecoder> ArchiveDecoder::fromData(const QByteArray& data, const QSet<QString>& allowedClasses,
                                                       QString* error)
{
    // Gives the code below a string to write to when the caller passes no error pointer. On
    // success the caller's string is left untouched.
    QString localError;
    QString& err = error ? *error : localError;
    if (data.isEmpty() || data.size() > kMaxArchiveSize) {
        err = data.isEmpty() ? QStringLiteral("empty archive") : QStringLiteral("archive too large");
        return std::nullopt;
    }
    QCborParserError parseError;
    const QCborValue root = QCborValue::fromCbor(data, &parseError);
    if (parseError.error != QCborError::NoError) {
        err = parseError.errorString();
        return std::nullopt;
    }
    // The parser stops after one complete value, so leftover bytes show up only as an offset short
    // of the size.
    if (parseError.offset != data.size()) {
        err = QStringLiteral("trailing bytes after archive");
        return std::nullopt;
    }
    // Needed besides validate, which would accept a bare number or array as the root.
    if (!isObject(root)) {
        err = QStringLiteral("not an archived object");
        return std::nullopt;
    }
    if (!validate(root, allowedClasses, 0, &err))
        return std::nullopt;
    return fromCbor(root);
}

// Does not consult the allow-list. A missing key arrives as an undefined value and yields nullopt.
std::optional<ArchiveDecoder> ArchiveDecoder::fromCbor(const QCborValue& v)
{
    if (!isObject(v))
        return std::nullopt;
    const QCborMap m = v.toMap();
    return ArchiveDecoder(m.value(kClass).toString(), m.value(kData).toMap());
}

// Tells an absent key from a stored zero, false or empty value, which the typed readers return
// alike.
bool ArchiveDecoder::containsKey(const QString& key) const { return m_data.contains(key); }

bool ArchiveDecoder::decodeBool(const QString& key) const
{
    const QCborValue v = m_data.value(key);
    if (v.isBool())
        return v.toBool();
    if (v.isInteger())
        return v.toInteger() != 0;
    return false;
}

qint64 ArchiveDecoder::decodeInt64(const QString& key) const
{
    const QCborValue v = m_data.value(key);
    if (v.isInteger())
        return v.toInteger();
    if (v.isDouble()) {
        // Exactly the doubles in [-2^63, 2^63) convert; NaN fails both tests.
        const double d = v.toDouble();
        // The upper bound is strict because 2^63 is an exact double but one past the largest
        // qint64. Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2.
        return d >= -9223372036854775808.0 && d < 9223372036854775808.0 ? qint64(d) : 0;
    }
    if (v.isBool())
        return v.toBool() ? 1 : 0;
    return 0;
}

double ArchiveDecoder::decodeDouble(const QString& key) const
{
    const QCborValue v = m_data.value(key);
    if (v.isDouble() || v.isInteger())
        return finiteOrZero(v.toDouble());
    return 0.0;
}

float ArchiveDecoder::decodeFloat(const QString& key) const
{
    // Beyond single precision the conversion would be undefined (or infinite).
    const double d = decodeDouble(key);
    // A stored 1e39 therefore reads as 0, not as infinity.
    return std::fabs(d) <= double(FLT_MAX) ? float(d) : 0.0f;
}

QString ArchiveDecoder::decodeString(const QString& key) const
{
    const QCborValue v = m_data.value(key);
    return v.isString() ? v.toString() : QString();
}

QByteArray ArchiveDecoder::decodeBytes(const QString& key) const
{
    const QCborValue v = m_data.value(key);
    return v.isByteArray() ? v.toByteArray() : QByteArray();
}

QDateTime ArchiveDecoder::decodeDate(const QString& key) const
{
    const QCborValue v = m_data.value(key);
    return v.isDateTime() ? v.toDateTime() : QDateTime();
}

std::optional<ArchiveDecoder> ArchiveDecoder::decodeObject(const QString& key) const
{
    return fromCbor(m_data.value(key));
}

QList<ArchiveDecoder> ArchiveDecoder::decodeObjectArray(const QString& key) const
{
    QList<ArchiveDecoder> out;
    // Entries that are not objects are skipped, so later ones move up: object, 5, object gives a
    // list of two.
    for (const auto& item : m_data.value(key).toArray())
        if (auto o = fromCbor(item))
            out.append(*o);
    return out;
}

QMap<QString, ArchiveDecoder> ArchiveDecoder::decodeObjectMap(const QString& key) const
{
    QMap<QString, ArchiveDecoder> out;
    const QCborMap m = m_data.value(key).toMap();
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        if (auto o = fromCbor(it.value()))
            out.insert(it.key().toString(), *o);
    return out;
}

QVariant ArchiveDecoder::decodeValue(const QString& key) const
{
    const QCborValue v = m_data.value(key);
    // An absent key gives an invalid QVariant, while a stored null goes on through toVariant.
    if (v.isUndefined())
        return {};
    return toVariant(v);
}

} // namespace platform

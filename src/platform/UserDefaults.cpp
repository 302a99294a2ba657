/*
 * Keeps the settings in a map in memory and mirrors it to a property list file. The constructor
 * and reload() fill the map from the file; a change to the map writes the whole map out before the
 * lock is released. The typed getters go through value(), which copies the entry under m_mutex,
 * and convert the copy after the lock is gone. Methods ending in Locked expect the caller to hold
 * m_mutex; it is not recursive, so code that holds it must not call a method that locks it again.
 */
#include "platform/UserDefaults.h"

#include "platform/ApplicationIdentity.h"
#include "platform/AtomicFile.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

QString UserDefaults::standardFilePath()
{
    return preferenceFilePath(preferencesFolderPath(), QStringLiteral(".VUZAVUZODZoriv2x64.plist"));
}

UserDefaults& UserDefaults::standard()
{
    // Loaded on the first call, which C++ makes safe against several threads arriving at once.
    static UserDefaults defaults(standardFilePath());
    return defaults;
}

UserDefaults::UserDefaults(const QString& path)
    : m_path(path)
{
    std::lock_guard lock(m_mutex);
    loadLocked();
}

void UserDefaults::loadLocked()
{
    m_values.clear();
    // A missing file is not an error: the map stays empty and nothing is set aside.
    if (!QFileInfo::exists(m_path))
        return;
    QString error;
    const auto root = PropertyList::readFile(m_path, &error);
    if (root && root->typeId() == QMetaType::QVariantMap) {
        m_values = root->toMap();
        return;
    }
    // Keep the unreadable file for the user rather than overwrite it on the next write.
    const QString aside = m_path + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
    // QFile::rename does not overwrite, so a file set aside within the same second has to go
    // first.
    QFile::remove(aside);
    if (!QFile::rename(m_path, aside))
        qWarning("user defaults %s unreadable (%s) and could not be set aside", qPrintable(m_path),
                 qPrintable(error));
    else
        qWarning("user defaults %s unreadable (%s); kept as %s", qPrintable(m_path), qPrintable(error),
                 qPrintable(aside));
}

bool UserDefaults::writeLocked(bool synced)
{
    QString error;
    bool written = false;
    if (synced) {
        written = PropertyList::writeFile(m_path, m_values, &error);
    } else if (const auto xml = PropertyList::toXml(m_values, &error)) {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        written = writeCacheFile(m_path, *xml, &error);
    }
    if (!written) {
        qWarning("cannot write user defaults %s: %s", qPrintable(m_path), qPrintable(error));
        return false;
    }
    return true;
}

bool UserDefaults::contains(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

QVariant UserDefaults::value(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.value(key);
}

QString UserDefaults::string(const QString& key) const
{
    const QVariant v = value(key);
    // Only a stored text counts: the number 5 gives an empty string, not "5".
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

// A missing key gives 0, while a stored text such as "42" converts to 42.
qint64 UserDefaults::integer(const QString& key) const { return value(key).toLongLong(); }
double UserDefaults::doubleValue(const QString& key) const { return value(key).toDouble(); }

bool UserDefaults::boolValue(const QString& key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QString) {
        // Texts get their own rule because QVariant::toBool takes "no" as true. Here " YES " and
        // "2" are true, "no", "0" and an empty text false.
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("yes") || s == QLatin1String("true") || s.toInt() != 0;
    }
    return v.toBool();
}

QVariantMap UserDefaults::dictionary(const QString& key) const { return value(key).toMap(); }

QVariantList UserDefaults::array(const QString& key) const
{
    const QVariant v = value(key);
    // A text gives an empty list, as does a missing key.
    return v.canConvert<QVariantList>() && v.typeId() != QMetaType::QString ? v.toList() : QVariantList();
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    std::lock_guard lock(m_mutex);
    return m_values;
}

bool UserDefaults::setValue(const QString& key, const QVariant& value) { return storeValue(key, value, true); }

bool UserDefaults::setValueUnsynced(const QString& key, const QVariant& value)
{
    return storeValue(key, value, false);
}

bool UserDefaults::storeValue(const QString& key, const QVariant& value, bool synced)
{
    if (!value.isValid()) {
        // An invalid value means removal. remove() locks the mutex itself, so this has to happen
        // before the lock below is taken.
        remove(key);
        return true;
    }
    // Checked before it joins the others: one value the file cannot hold must
    // neither cost the stored settings nor block every later write.
    QString error;
    if (!PropertyList::toXml(QVariantMap{{key, value}}, &error)) {
        qWarning("user default \"%s\" not stored: %s", qPrintable(key), qPrintable(error));
        return false;
    }
    std::lock_guard lock(m_mutex);
    m_values.insert(key, value);
    return writeLocked(synced);
}

void UserDefaults::remove(const QString& key)
{
    std::lock_guard lock(m_mutex);
    // A key that was not there changes nothing, so the file is not rewritten.
    if (m_values.remove(key))
        writeLocked();
}

bool UserDefaults::synchronize()
{
    std::lock_guard lock(m_mutex);
    return writeLocked();
}

void UserDefaults::reload()
{
    std::lock_guard lock(m_mutex);
    // If the file has gone in the meantime, the map ends up empty.
    loadLocked();
}

} // namespace platform

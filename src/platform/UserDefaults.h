#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <mutex>

namespace platform {

// The user defaults: a map of keys to nested QVariantMap / QVariantList / scalar
// values, persisted as an XML property list. Thread-safe. Every change is written
// through (beside the file, then renamed over it) so nothing is lost on a crash.
class UserDefaults {
public:
    // The standard defaults: "com.veldonet.VUZAVUZODZoriv2x64.plist" in the
    // preferences folder (ApplicationIdentity.h).
    static UserDefaults& standard();
    static QString standardFilePath();

    // Loads path now. A file that cannot be parsed is kept beside it under a
    // ".corrupt-<time>" suffix and the defaults start empty.
    explicit UserDefaults(const QString& path);

    QString filePath() const { return m_path; }

    bool contains(const QString& key) const;
    QVariant value(const QString& key) const; // invalid when missing
    QString string(const QString& key) const;
    qint64 integer(const QString& key) const;
    double doubleValue(const QString& key) const;
    bool boolValue(const QString& key) const;
    QVariantMap dictionary(const QString& key) const;
    QVariantList array(const QString& key) const;
    QVariantMap dictionaryRepresentation() const;

    // False when the value cannot be held in the file (a type a property list
    // has no element for, a text with a character XML cannot carry): it is not
    // stored, the key keeps its previous value and the file stays as it was.
    // Also false when the file could not be written; the value is then kept in
    // memory and goes to the file with the next write.
    bool setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    // The same write-through without waiting for the disk: the file is still
    // renamed into place whole, so it survives a crash of the process but not
    // necessarily one of the machine. For markers written many times a second.
    bool setValueUnsynced(const QString& key, const QVariant& value);

    // Writes the defaults atomically; false when the file could not be written.
    bool synchronize();
    // Forgets unsaved state and reads the file again.
    void reload();

private:
    bool storeValue(const QString& key, const QVariant& value, bool synced);
    void loadLocked();
    bool writeLocked(bool synced = true);

    QString m_path;
    mutable std::mutex m_mutex;
    QVariantMap m_values;
};

} // namespace platform

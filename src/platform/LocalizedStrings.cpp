/*
 * Looks up interface texts in JSON tables kept as Qt resources under ":/strings/", one per
 * language. The first lookup picks a language from the user's preferences unless setLanguage came
 * before it, and that choice stands until setLanguage is called again. A key is sought in the
 * chosen table, then in the English one. Both tables live in one process-wide state whose mutex
 * guards each access.
 */
#include "platform/LocalizedStrings.h"

#include "platform/UserDefaults.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <mutex>

namespace platform {

namespace {

struct Tables {
    std::mutex mutex;
    bool chosen = false;
    QString language;
    QHash<QString, QString> table;
    QHash<QString, QString> english;
};

Tables& tables()
{
    static Tables t;
    return t;
}

QHash<QString, QString> load(const QString& language)
{
    QHash<QString, QString> out;
    QFile f(QStringLiteral(":/strings/%1.json").arg(language));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QJsonObject obj = QJsonDocument::fromJson(f.readAll()).object();
    for (auto it = obj.begin(); it != obj.end(); ++it)
        out.insert(it.key(), it.value().toString());
    return out;
}

bool hasTable(const QString& language)
{
    return QFile::exists(QStringLiteral(":/strings/%1.json").arg(language));
}

// The caller must hold t.mutex. When the choice is English, both members share one hash instead of
// reading the file twice.
void chooseLocked(Tables& t, const QString& language)
{
    t.english = load(QStringLiteral("en"));
    t.language = hasTable(language) ? language : QStringLiteral("en");
    t.table = t.language == QLatin1String("en") ? t.english : load(t.language);
    t.chosen = true;
}

// "pt-BR" and "pt_BR" both give "pt".
QString twoLetter(const QString& tag)
{
    return tag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
}

} // namespace

QStringList LocalizedStrings::preferredLanguages()
{
    const QVariant v = UserDefaults::standard().value(QStringLiteral("AppleLanguages"));
    QStringList langs;
    if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList)
        langs = v.toStringList();
    else if (v.typeId() == QMetaType::QString && !v.toString().isEmpty())
        langs = QStringList{v.toString()};
    if (langs.isEmpty())
        langs = QLocale().uiLanguages();
    return langs;
}

QString LocalizedStrings::localized(const QString& key)
{
    Tables& t = tables();
    std::lock_guard lock(t.mutex);
    if (!t.chosen) {
        QString choice = QStringLiteral("en");
        // The order of preference decides: for "fr-CA", "ja-JP" with only a Japanese table, the
        // choice is "ja".
        for (const QString& tag : preferredLanguages()) {
            if (hasTable(twoLetter(tag))) {
                choice = twoLetter(tag);
                break;
            }
        }
        chooseLocked(t, choice);
    }
    auto it = t.table.constFind(key);
    if (it != t.table.constEnd())
        return *it;
    it = t.english.constFind(key);
    return it != t.english.constEnd() ? *it : key;
}

QString LocalizedStrings::language()
{
    // Called only so that a language gets chosen. It must come before the lock below, because
    // localized takes the same non-recursive mutex.
    localized(QString());
    Tables& t = tables();
    std::lock_guard lock(t.mutex);
    return t.language;
}

void LocalizedStrings::setLanguage(const QString& language)
{
    Tables& t = tables();
    std::lock_guard lock(t.mutex);
    chooseLocked(t, twoLetter(language));
}

} // namespace platform

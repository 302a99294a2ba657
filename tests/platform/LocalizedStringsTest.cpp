/*
 * Tests the lookup of localized texts and the string tables behind it. The first test goes through
 * the lookup and its fallbacks; the other two read the JSON tables directly from the Qt resources
 * under :/strings and do not depend on the chosen language. The last one also scans the source
 * tree for keys, so the sources must be present, at a fixed place relative to the test data, when
 * it runs.
 */
#include "platform/LocalizedStrings.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>

TEST(LocalizedStrings, FallsBackToEnglishThenToTheKey)
{
    platform::LocalizedStrings::setLanguage("ja");
    EXPECT_EQ(platform::LocalizedStrings::language(), "ja");
    EXPECT_EQ(platform::LocalizedStrings::localized("STR_CANCEL"), QStringLiteral("キャンセル"));
    EXPECT_EQ(platform::LocalizedStrings::localized("STR_APP_NAME"), "VuzavuzodZoriv") << "missing in ja";
    EXPECT_EQ(platform::LocalizedStrings::localized("STR_NO_SUCH_KEY"), "STR_NO_SUCH_KEY");
    // An unknown language is replaced, not remembered: language() reports "en" afterwards. The
    // setting is static and outlives the test, which therefore ends in English.
    platform::LocalizedStrings::setLanguage("xx-YY");
    EXPECT_EQ(platform::LocalizedStrings::language(), "en");
    EXPECT_EQ(platform::LocalizedStrings::localized("STR_CANCEL"), "Cancel");
}

TEST(LocalizedStrings, EveryShippedTableIsAJsonObject)
{
    const QStringList tables = QDir(":/strings").entryList({"*.json"}, QDir::Files);
    // Without this check an empty listing would skip the loop and the test would pass having
    // looked at nothing.
    ASSERT_TRUE(tables.contains("en.json"));
    for (const QString& name : tables) {
        QFile f(":/strings/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << name.toStdString() << ": " << error.errorString().toStdString();
        EXPECT_TRUE(doc.isObject()) << name.toStdString();
    }
}

TEST(LocalizedStrings, EveryKeyTheCodeNamesHasATextInEveryShippedTable)
{
    // Every literal of the sources that is a whole key ("STR_..." and its
    // closing quote); a literal ending in "_" is a prefix the code completes.
    const QRegularExpression literal(QStringLiteral("\"(STR_[A-Z0-9_]+)\""));
    // The first place a key is named is kept for the failure message; the sorted map makes that
    // message list the keys in alphabetical order.
    QMap<QString, QString> keys;   // key -> where it is first named
    QStringList prefixes;
    QDirIterator sources(testsupport::dataDir() + QStringLiteral("/../../src"), {"*.cpp", "*.h"}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (sources.hasNext()) {
        const QString path = sources.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (qsizetype n = 0; n < lines.size(); ++n) {
            for (const QRegularExpressionMatch& match : literal.globalMatch(lines.at(n))) {
                const QString key = match.captured(1);
                if (key.endsWith(QLatin1Char('_')))
                    prefixes << key;
                else if (!keys.contains(key))
                    keys.insert(key, QFileInfo(path).fileName() + QLatin1Char(':') + QString::number(n + 1));
            }
        }
    }
    // A wrong path makes the iterator find no files without any error, and every later check would
    // then hold for an empty set of keys. One key known to be in the sources guards against that.
    ASSERT_TRUE(keys.contains(QStringLiteral("STR_PDF_CREATE_ERR"))) << "the sources were not read";
    prefixes.removeDuplicates();

    const QStringList tables = QDir(":/strings").entryList({"*.json"}, QDir::Files);
    ASSERT_TRUE(tables.contains("en.json") && tables.contains("ja.json"));
    for (const QString& name : tables) {
        SCOPED_TRACE(name.toStdString());
        QFile f(":/strings/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // A table that does not parse yields an empty object, so all keys are reported as missing
        // from it.
        const QJsonObject table = QJsonDocument::fromJson(f.readAll()).object();
        QStringList missing;
        for (auto key = keys.cbegin(); key != keys.cend(); ++key) {
            // An absent key, a value that is not a string and an empty text all end up as an empty
            // string here, so one test covers the three.
            if (table.value(key.key()).toString().isEmpty())
                missing << key.key() + QStringLiteral(" (") + key.value() + QLatin1Char(')');
        }
        EXPECT_TRUE(missing.isEmpty()) << missing.size() << " keys without text: "
                                       << missing.join(QStringLiteral(", ")).toStdString();
        // The full key is put together only at run time, so the most that can be asked of a prefix
        // is that each table has at least one key beginning with it.
        for (const QString& prefix : std::as_const(prefixes)) {
            const QStringList all = table.keys();
            EXPECT_TRUE(std::any_of(all.cbegin(), all.cend(), [&](const QString& k) { return k.startsWith(prefix); }))
                << "no key begins with " << prefix.toStdString();
        }
    }
}

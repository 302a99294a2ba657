#include "platform/LocalizedStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <gtest/gtest.h>

TEST(LocalizedStrings, FallsBackToEnglishThenToTheKey)
{
    platform::LocalizedStrings::setLanguage("ja");
    EXPECT_EQ(platform::LocalizedStrings::language(), "ja");
    EXPECT_EQ(platform::LocalizedStrings::localized("STR_CANCEL"), QStringLiteral("キャンセル"));
    EXPECT_EQ(platform::LocalizedStrings::localized("STR_APP_NAME"), "VuzavuzodZoriv") << "missing in ja";
    EXPECT_EQ(platform::LocalizedStrings::localized("STR_NO_SUCH_KEY"), "STR_NO_SUCH_KEY");
    platform::LocalizedStrings::setLanguage("xx-YY");
    EXPECT_EQ(platform::LocalizedStrings::language(), "en");
    EXPECT_EQ(platform::LocalizedStrings::localized("STR_CANCEL"), "Cancel");
}

TEST(LocalizedStrings, EveryShippedTableIsAJsonObject)
{
    const QStringList tables = QDir(":/strings").entryList({"*.json"}, QDir::Files);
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

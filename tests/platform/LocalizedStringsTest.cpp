#include "platform/LocalizedStrings.h"
#include "platform/TemporaryFolder.h"
#include "platform/UiServices.h"

#include "ScriptedUiServices.h"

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

TEST(TemporaryFolder, IsPrivateAndNamesAreUnique)
{
    const QString dir = platform::TemporaryFolder::path();
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_EQ(dir, platform::TemporaryFolder::path());
    const QString a = platform::TemporaryFolder::uniqueFilePath("p-", ".jpg");
    const QString b = platform::TemporaryFolder::uniqueFilePath("p-", ".jpg");
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(dir + "/p-"));
    EXPECT_TRUE(a.endsWith(".jpg"));
    EXPECT_TRUE(QFileInfo(platform::TemporaryFolder::filePath("sub/x.txt")).dir().exists());
}

TEST(ScriptedUi, AnswersFromItsQueueInOrder)
{
    auto* ui = platform::UiServices::instance();
    ASSERT_EQ(ui, &scriptedUi());
    scriptedUi().expectAlert(1, true);
    scriptedUi().expectSavePanel("/tmp/out.vdproj");
    const auto answer = ui->alert({"Save?", "Changes", {"Save", "Don't Save", "Cancel"}, "Again", false});
    EXPECT_EQ(answer.button, 1);
    EXPECT_TRUE(answer.checkBoxState);
    EXPECT_EQ(ui->savePanel({}), "/tmp/out.vdproj");
    EXPECT_TRUE(scriptedUi().allAnswersUsed());
    EXPECT_EQ(scriptedUi().alerts().first().title, "Save?");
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

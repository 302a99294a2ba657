/*
 * Checks that settings reach their property list file and can be read back by another store on the
 * same path. Most tests write through one UserDefaults object and then open a second one, so the
 * values seen come from disk and not from memory. They also cover values that are refused, a file
 * that cannot be parsed, and the location of the standard file.
 */
#include "platform/UserDefaults.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(UserDefaults, ValueTheFileCannotHoldIsRefusedAndNothingElseIsLost)
{
    const QString path = testsupport::sandboxDir() + "/defaults/refused.plist";
    {
        // The inner block destroys this store before the next one opens the same path.
        platform::UserDefaults d(path);
        ASSERT_TRUE(d.setValue("office", QVariantMap{{"name", "A"}}));
        ASSERT_TRUE(d.setValue("OrganizerInfo", QVariantMap{{"folder", "old"}}));
        // The control character cannot be written as XML. The refusal must also leave the value in
        // memory as it was; otherwise each later write of the whole file would fail on it.
        EXPECT_FALSE(d.setValue("OrganizerInfo", QVariantMap{{"folder", "a\x01" "b"}}));
        EXPECT_EQ(d.dictionary("OrganizerInfo").value("folder").toString(), "old");
        EXPECT_TRUE(d.setValue("note", "line\r\nnext")) << "later writes still go through";
    }
    platform::UserDefaults again(path);
    EXPECT_EQ(again.dictionary("office").value("name").toString(), "A");
    EXPECT_EQ(again.dictionary("OrganizerInfo").value("folder").toString(), "old");
    EXPECT_EQ(again.string("note"), "line\r\nnext");
    // A file set aside as corrupt would mean that the store had written something it cannot read
    // back.
    EXPECT_TRUE(QDir(testsupport::sandboxDir() + "/defaults").entryList({"refused.plist.corrupt-*"}).isEmpty());
}

TEST(UserDefaults, SurviveRestartOfTheStore)
{
    const QString path = testsupport::sandboxDir() + "/defaults/restart.plist";
    {
        platform::UserDefaults d(path);
        d.setValue("DocumentWindowSetting", QVariantMap{{"office", "A"}, {"zoom", 1.5}});
        d.setValue("AppleLanguages", QVariantList{"ja", "en"});
        d.setValue("gone", 1);
        d.remove("gone");
    }
    platform::UserDefaults again(path);
    EXPECT_EQ(again.dictionary("DocumentWindowSetting").value("office").toString(), "A");
    EXPECT_DOUBLE_EQ(again.dictionary("DocumentWindowSetting").value("zoom").toDouble(), 1.5);
    EXPECT_EQ(again.array("AppleLanguages").size(), 2);
    EXPECT_FALSE(again.contains("gone"));
    EXPECT_FALSE(again.value("missing").isValid());
    // A missing key gives an invalid QVariant from value, but plain 0 from integer, so integer
    // alone cannot tell a missing key from a stored zero.
    EXPECT_EQ(again.integer("missing"), 0);
}

TEST(UserDefaults, AnUnsyncedValueIsInTheFileAtOnceWithTheOthers)
{
    const QString path = testsupport::sandboxDir() + "/defaults/unsynced.plist";
    // Removes what an earlier run may have left, so that the reader below sees only values written
    // here.
    QFile::remove(path);
    platform::UserDefaults d(path);
    ASSERT_TRUE(d.setValue("office", "A"));
    ASSERT_TRUE(d.setValueUnsynced("FontCombobox", QVariantMap{{"Invalid", true}, {"ErrorFontName", "Face"}}));
    // The writing store is still alive, so the value must be in the file when setValueUnsynced
    // returns, not only once the store is destroyed.
    platform::UserDefaults reader(path);
    EXPECT_TRUE(reader.dictionary("FontCombobox").value("Invalid").toBool());
    EXPECT_EQ(reader.dictionary("FontCombobox").value("ErrorFontName").toString(), "Face");
    EXPECT_EQ(reader.string("office"), "A");
    EXPECT_FALSE(d.setValueUnsynced("bad", QString("a\x01")));
    // The ? in the pattern requires at least one more character after the name, so it matches
    // leftovers beside the file but not the file itself.
    EXPECT_TRUE(QDir(testsupport::sandboxDir() + "/defaults").entryList({"unsynced.plist?*"}).isEmpty())
        << "nothing is left beside the file";
}

TEST(UserDefaults, CorruptFileIsKeptAsideNotOverwritten)
{
    const QString dir = testsupport::sandboxDir() + "/defaults-corrupt";
    QDir().mkpath(dir);
    const QString path = dir + "/prefs.plist";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The dict is never closed, so parsing fails. The store must then start empty, and its
        // first write must not destroy these bytes.
        f.write("<?xml version=\"1.0\"?><plist><dict><key>a</key>");
    }
    platform::UserDefaults d(path);
    EXPECT_TRUE(d.dictionaryRepresentation().isEmpty());
    d.setValue("fresh", true);
    const QStringList aside = QDir(dir).entryList({"prefs.plist.corrupt-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir + "/" + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The unfinished text is still there under the new name, while the original path now holds a
    // readable file with the fresh value.
    EXPECT_TRUE(kept.readAll().endsWith("<key>a</key>"));
    EXPECT_TRUE(platform::UserDefaults(path).boolValue("fresh"));
}

TEST(UserDefaults, StandardFileLivesInTheConfigFolder)
{
    // The expected path is built from XDG_CONFIG_HOME, so the test needs that variable to be set
    // in its environment.
    EXPECT_EQ(platform::UserDefaults::standardFilePath(),
              QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/Veldonet/com.veldonet.VUZAVUZODZoriv2x64.plist");
}

#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSizeF>
#include <QTimeZone>
#include <gtest/gtest.h>

using platform::PropertyList;

namespace {
QVariantMap everyType()
{
    return QVariantMap{
        {"string", QStringLiteral("a < b & \"c\" 日本")},
        {"empty", QString()},
        {"integer", qint64(-9007199254740993LL)},
        {"real", 0.1},
        {"yes", true},
        {"no", false},
        {"date", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), QTimeZone::utc())},
        {"data", QByteArray("\x00\x01\xff binary", 10)},
        {"array", QVariantList{1LL, QStringLiteral("two"), QVariantList{}, QVariantMap{}}},
        {"dict", QVariantMap{{"nested", QVariantMap{{"deep", 3.5}}}}},
    };
}
} // namespace

TEST(PropertyList, RoundTripsEveryType)
{
    const QVariantMap in = everyType();
    const auto xml = PropertyList::toXml(in);
    ASSERT_TRUE(xml);
    QString error;
    const auto out = PropertyList::fromXml(*xml, &error);
    ASSERT_TRUE(out) << error.toStdString();
    EXPECT_EQ(out->toMap(), in);
    EXPECT_EQ(out->toMap().value("integer").typeId(), QMetaType::LongLong);
}

TEST(PropertyList, RefusesMalformedInput)
{
    const char* head = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    const QList<QByteArray> bad = {
        "",
        "not xml at all",
        QByteArray(head) + "<dict><key>a</key>",                         // truncated
        QByteArray(head) + "<dict><key>a</key></dict></plist>",          // key without value
        QByteArray(head) + "<dict><string>x</string></dict></plist>",    // value without key
        QByteArray(head) + "<integer>12x</integer></plist>",
        QByteArray(head) + "<real>abc</real></plist>",
        QByteArray(head) + "<date>yesterday</date></plist>",
        QByteArray(head) + "<data>!!!</data></plist>",
        QByteArray(head) + "<widget/></plist>",
        QByteArray(head) + "<string>a</string><string>b</string></plist>", // two roots
        "<?xml version=\"1.0\"?><html/>",
        // An entity is never expanded: the reference is refused.
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e \"boom\">]>"
        "<plist version=\"1.0\"><string>&e;</string></plist>",
        // External entities are never fetched.
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<plist version=\"1.0\"><string>&x;</string></plist>",
    };
    for (const auto& input : bad) {
        QString error;
        EXPECT_FALSE(PropertyList::fromXml(input, &error)) << input.toStdString();
        EXPECT_FALSE(error.isEmpty()) << input.toStdString();
    }
    QByteArray deep(head);
    for (int i = 0; i < 2000; ++i)
        deep += "<array>";
    EXPECT_FALSE(PropertyList::fromXml(deep));
}

TEST(PropertyList, WritesOnlyWhatItReadsBack)
{
    const QString lone = QString(QChar(0xD800));
    const struct {
        const char* name;
        QVariant value;
        bool storable;
    } cases[] = {
        {"carriage return", QStringLiteral("a\rb\r\nc"), true},
        {"tab and line feed", QStringLiteral("a\tb\nc"), true},
        {"astral character", QStringLiteral("a\U0001F600b"), true},
        {"infinite real", -qInf(), true},
        {"control in a text", QStringLiteral("a\x01" "b"), false},
        {"nul in a text", QString(QChar(0)), false},
        {"form feed in a key", QVariantMap{{QStringLiteral("k\fy"), 1}}, false},
        {"non-character", QString(QChar(0xFFFF)), false},
        {"lone surrogate", lone, false},
        {"invalid date", QDateTime(), false},
        {"type without element", QSizeF(1, 2), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant root = QVariantList{c.value};
        QString error;
        const auto xml = PropertyList::toXml(root, &error);
        ASSERT_EQ(bool(xml), c.storable);
        if (!c.storable) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        const auto back = PropertyList::fromXml(*xml, &error);
        ASSERT_TRUE(back) << error.toStdString();
        EXPECT_EQ(*back, root);
    }
}

TEST(UserDefaults, ValueTheFileCannotHoldIsRefusedAndNothingElseIsLost)
{
    const QString path = testsupport::sandboxDir() + "/defaults/refused.plist";
    {
        platform::UserDefaults d(path);
        ASSERT_TRUE(d.setValue("office", QVariantMap{{"name", "A"}}));
        ASSERT_TRUE(d.setValue("OrganizerInfo", QVariantMap{{"folder", "old"}}));
        EXPECT_FALSE(d.setValue("OrganizerInfo", QVariantMap{{"folder", "a\x01" "b"}}));
        EXPECT_EQ(d.dictionary("OrganizerInfo").value("folder").toString(), "old");
        EXPECT_TRUE(d.setValue("note", "line\r\nnext")) << "later writes still go through";
    }
    platform::UserDefaults again(path);
    EXPECT_EQ(again.dictionary("office").value("name").toString(), "A");
    EXPECT_EQ(again.dictionary("OrganizerInfo").value("folder").toString(), "old");
    EXPECT_EQ(again.string("note"), "line\r\nnext");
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
    EXPECT_EQ(again.integer("missing"), 0);
}

TEST(UserDefaults, CorruptFileIsKeptAsideNotOverwritten)
{
    const QString dir = testsupport::sandboxDir() + "/defaults-corrupt";
    QDir().mkpath(dir);
    const QString path = dir + "/prefs.plist";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?><plist><dict><key>a</key>");
    }
    platform::UserDefaults d(path);
    EXPECT_TRUE(d.dictionaryRepresentation().isEmpty());
    d.setValue("fresh", true);
    const QStringList aside = QDir(dir).entryList({"prefs.plist.corrupt-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir + "/" + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().endsWith("<key>a</key>"));
    EXPECT_TRUE(platform::UserDefaults(path).boolValue("fresh"));
}

TEST(UserDefaults, StandardFileLivesInTheConfigFolder)
{
    EXPECT_EQ(platform::UserDefaults::standardFilePath(),
              QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/Veldonet/com.veldonet.VUZAVUZODZoriv2x64.plist");
}

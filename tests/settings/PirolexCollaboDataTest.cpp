/*
 * Checks how a collaboration file in JSON becomes the photo list, folder order, version and
 * product held in AppDelegateState. The fixture writes real JPEGs and a selection file, sets its
 * path on PirolexCollaboData, calls makePirolexFileData and reads the items back from the state's
 * info dictionary. A refused file leaves the previous dictionary as it was, and an accepted one
 * replaces its content. The remaining tests cover the stored path, the announced switch and the
 * codes for angle, label and rate.
 */
#include "settings/PirolexCollaboData.h"

#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRPirolexCollaboItem.h"
#include "settings/TKRSystemSettings.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QString rateKeyword(int rate)
{
    return platform::localized("STR_PIROLEX_RATE_KEYWORD") + platform::localized(QStringLiteral("STR_PIROLEX_RATE_%1").arg(rate));
}

QString labelKeyword(const char* colour)
{
    return platform::localized("STR_PIROLEX_LABEL_KEYWORD") + platform::localized(colour);
}

// A selection file over photos made in the sandbox.
class PirolexSelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testsupport::sandboxDir() + QStringLiteral("/photos");
        QDir().mkpath(folder);
    }

    // An RGB JPEG (or a grey one) in the photo folder; its path.
    QString photo(const QString& name, bool grey = false)
    {
        // A file that exists and is a JPEG can still be unusable: the folder test expects the grey
        // one to be dropped, so the pixel format chosen here decides.
        QImage image(8, 6, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        image.fill(grey ? Qt::gray : Qt::darkCyan);
        const QString path = folder + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path, "JPEG"));
        return path;
    }

    // Makes the text the collaboration file and reads it.
    bool read(const QString& text, const QString& name = QStringLiteral("s.pxv"))
    {
        const QString path = testsupport::sandboxDir() + QLatin1Char('/') + name;
        EXPECT_TRUE(testsupport::writeFile(path, text.toUtf8()));
        // The path goes in first because makePirolexFileData takes no argument and reads the file
        // set here. A second call with the default name overwrites the first file.
        data.setPirolexFilePath(path);
        return data.makePirolexFileData();
    }

    QList<TKRPirolexCollaboItem> items() const { return TKRPirolexCollaboItem::itemsOf(state.pirolexInfoDict()); }

    QString folder;
    // Members are built in declaration order: the state takes the settings and the data takes the
    // state, so the three must keep this order.
    TKRSystemSettings settings;
    AppDelegateState state{settings, platform::UserDefaults::standard()};
    settings::PirolexCollaboData data{state, platform::UserDefaults::standard()};
};

} // namespace

TEST_F(PirolexSelection, PhotosFollowFoldersAndTheirImageEntries)
{
    const QString a = photo("a.jpg");
    const QString b = photo("b.jpg");
    const QString c = photo("c.jpg");
    const QString hidden = photo(".h.jpg");
    const QString grey = photo("g.jpg", true);
    // %1 to %6 are a, b, c, the hidden photo, the grey one and a path with no file. From Trip's
    // seven entries just a and b survive; the dot file, the grey image, the relative path, the
    // number 7 and the missing file are passed over without refusing the selection.
    const QString text = QStringLiteral(R"({
        "AppVersion": "2.4",
        "ProductCode": [{"Booktype": "HC", "Size": "A4"}, {"Booktype": "SC"}],
        "Folder": {"FolderList": [
            {"Name": "Trip", "PhotoList": ["%1", "%2", "%4", "%5", "photos/a.jpg", 7, "%6"]},
            {"Name": "Best", "PhotoList": ["%1", "%3"]}]},
        "ImageFiles": [
            {"Path": "%1", "Label": 0, "Rate": 3, "Angle": 1},
            {"Path": "%2", "Label": 5, "Rate": "4", "Angle": 4},
            {"Path": "%2", "Label": "2", "Rate": 1e300, "Angle": -7},
            {"Path": "%4", "Label": 1}, {"Path": "%5", "Label": 1},
            {"Path": "%3", "Label": true, "Rate": null, "Angle": "3 turns"}]})")
                             .arg(a, b, c, hidden, grey, folder + "/missing.jpg");
    ASSERT_TRUE(read(text));

    // One row for each item in the result: folder by folder, then photo by photo, then one item
    // for each matching ImageFiles entry, which is how b appears twice.
    struct Expected {
        QString category;
        QString path;
        QStringList keywords;
        double angle;
    };
    // c is listed in "Best" only, a in both folders, b twice in "ImageFiles".
    const Expected expected[] = {
        {"Trip", a, {rateKeyword(3)}, 0.0},
        {"Trip", b, {rateKeyword(4)}, 270.0},
        {"Trip", b, {labelKeyword("STR_PIROLEX_LABEL_YELLOW")}, 0.0},
        {"Best", a, {rateKeyword(3)}, 0.0},
        {"Best", c, {}, 180.0},
    };
    const QList<TKRPirolexCollaboItem> photos = items();
    ASSERT_EQ(photos.size(), std::size(expected));
    for (qsizetype i = 0; i < photos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(photos[i].categoryName(), expected[i].category);
        EXPECT_EQ(photos[i].filePath(), expected[i].path);
        // Codes may be texts: "4" gives rate 4 and "3 turns" gives angle code 3, hence 180
        // degrees. Values outside the known codes, such as label 5, rate 1e300 or angle -7, give
        // no keyword or 0 degrees, and the JSON true is not taken as label 1, so c has no
        // keywords.
        EXPECT_EQ(photos[i].keywords(), expected[i].keywords);
        EXPECT_EQ(photos[i].angle(), expected[i].angle);
    }
    const QVariantMap info = state.pirolexInfoDict();
    EXPECT_EQ(info.value(settings::kPirolexOrder).toStringList(), (QStringList{"Trip", "Best"}));
    EXPECT_EQ(info.value(settings::kPirolexVersion).toString(), "2.4");
    // Taken from the first ProductCode entry, so the second one's SC does not show; keys that
    // entry lacks are stored as empty texts.
    EXPECT_EQ(info.value(settings::kPirolexProduct).toMap(),
              (QVariantMap{{"BookTypeKey", "HC"}, {"SizeKey", "A4"}, {"PageKey", ""}, {"FinishKey", ""}}));
}

TEST_F(PirolexSelection, AnAliasIsTakenAsItsTarget)
{
    const QString target = photo("t.jpg");
    const QString alias = folder + "/alias.jpg";
    ASSERT_TRUE(QFile::link(target, alias));
    // The list names the alias, but both the resulting path and the matching use the target: the
    // entry for the target gives rate 5, and the alias's own entry with rate 2 is not used.
    ASSERT_TRUE(read(QStringLiteral(R"({"AppVersion": 1, "Folder": {"FolderList": [{"Name": "F", "PhotoList": ["%1"]}]},
        "ImageFiles": [{"Path": "%1", "Rate": 2}, {"Path": "%2", "Rate": 5}]})")
                         .arg(alias, target)));
    const QList<TKRPirolexCollaboItem> photos = items();
    ASSERT_EQ(photos.size(), 1);
    EXPECT_EQ(photos[0].filePath(), target);
    EXPECT_EQ(photos[0].rate(), 5);
}

TEST_F(PirolexSelection, UnusableFilesAreRefusedAndKeepWhatWasRead)
{
    const QString a = photo("a.jpg");
    ASSERT_TRUE(read(QStringLiteral(R"({"AppVersion": "1", "Folder": {"FolderList": [{"Name": "F", "PhotoList": ["%1"]}]},
        "ImageFiles": [{"Path": "%1"}]})")
                         .arg(a)));
    const QVariantMap before = state.pirolexInfoDict();
    ASSERT_EQ(items().size(), 1);

    const QString folders = QStringLiteral(R"("Folder": {"FolderList": [{"Name": "F", "PhotoList": ["%1"]}]})").arg(a);
    // Most of these are valid JSON with one field missing or of the wrong shape. The case after a
    // good folder shows that F must not reach the state when G then fails, and the last one that a
    // usable photo makes ImageFiles necessary.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"not JSON", "{\"AppVersion\": "},
        {"an array", "[1, 2]"},
        {"a number", "3"},
        {"no version", "{" + folders + R"(, "ImageFiles": [{"Path": "x"}]})"},
        {"folder without photo list, after a good one",
         R"({"AppVersion": 1, "Folder": {"FolderList": [{"Name": "F", "PhotoList": []}, {"Name": "G"}]}})"},
        {"folder without name", R"({"AppVersion": 1, "Folder": {"FolderList": [{"PhotoList": []}]}})"},
        {"name a number", R"({"AppVersion": 1, "Folder": {"FolderList": [{"Name": 3, "PhotoList": []}]}})"},
        {"photo list a text", R"({"AppVersion": 1, "Folder": {"FolderList": [{"Name": "F", "PhotoList": "a"}]}})"},
        {"folder list an object", R"({"AppVersion": 1, "Folder": {"FolderList": {"Name": "F"}}})"},
        {"folder a list", R"({"AppVersion": 1, "Folder": []})"},
        {"folder entry a text", R"({"AppVersion": 1, "Folder": {"FolderList": ["F"]}})"},
        {"image files an object", "{\"AppVersion\": 1, " + folders + R"(, "ImageFiles": {"Path": "x"}})"},
        {"image entry a number", "{\"AppVersion\": 1, " + folders + R"(, "ImageFiles": [4]})"},
        {"a usable photo without image files", "{\"AppVersion\": 1, " + folders + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(read(c.text));
        EXPECT_EQ(state.pirolexInfoDict(), before);
    }

    // A missing file also ends the collaboration.
    state.setIsPirolexCollabo(true);
    data.setPirolexFilePath(folder + "/gone.pxv");
    EXPECT_FALSE(data.makePirolexFileData());
    EXPECT_FALSE(state.isPirolexCollabo());
}

TEST_F(PirolexSelection, ANewFileReplacesOrderAndPhotosOfTheLastOne)
{
    const QString a = photo("a.jpg");
    ASSERT_TRUE(read(QStringLiteral(R"({"AppVersion": "1", "ProductCode": [{"Page": "24"}],
        "Folder": {"FolderList": [{"Name": "F", "PhotoList": ["%1"]}]}, "ImageFiles": [{"Path": "%1"}]})")
                         .arg(a)));
    ASSERT_EQ(items().size(), 1);

    // No image entries and no usable photo: accepted, with the order only.
    ASSERT_TRUE(read(QStringLiteral(R"({"AppVersion": "2", "Folder": {"FolderList": [{"Name": "G", "PhotoList": ["%1"]}]}})")
                         .arg(folder + "/missing.jpg"),
                     QStringLiteral("t.pxv")));
    QVariantMap info = state.pirolexInfoDict();
    EXPECT_EQ(info.value(settings::kPirolexOrder).toStringList(), QStringList{"G"});
    EXPECT_FALSE(info.contains(settings::kPirolexFileArray));
    // The second file has no ProductCode, so the Page value 24 of the first must be gone and not
    // carried over.
    EXPECT_EQ(info.value(settings::kPirolexProduct).toMap().value("PageKey").toString(), "");

    // Without folders the order goes too.
    ASSERT_TRUE(read(R"({"AppVersion": "3"})"));
    info = state.pirolexInfoDict();
    EXPECT_FALSE(info.contains(settings::kPirolexOrder));
    EXPECT_EQ(info.value(settings::kPirolexVersion).toString(), "3");
}

TEST_F(PirolexSelection, PathAndSwitchAreStoredAndAnnounced)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    data.setPirolexFilePath("/sel/a.pxv");
    EXPECT_EQ(defaults.string(settings::kPirolexFilePath), "/sel/a.pxv");
    EXPECT_EQ(state.pirolexFilePath(), "/sel/a.pxv");
    data.setPirolexFilePath(QString());
    EXPECT_FALSE(defaults.contains(settings::kPirolexFilePath));
    EXPECT_TRUE(state.pirolexFilePath().isEmpty());

    QList<bool> announced;
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // Declared after the list it fills, so the guard is destroyed before the list the callback
    // refers to.
    const platform::ObserverGuard guard(center, center.addObserver(settings::kPirolexFlagNotification, &data,
                                                                   [&](const platform::Notification& n) {
                                                                       announced << n.userInfo.value("object").toBool();
                                                                   }));
    data.setPirolexFlag(true);
    EXPECT_TRUE(state.isPirolexCollabo());
    // Setting the same value again is announced again, so observers may get repeats; hence two
    // trues in the expected list.
    data.setPirolexFlag(true);
    data.setPirolexFlag(false);
    EXPECT_FALSE(state.isPirolexCollabo());
    EXPECT_EQ(announced, (QList<bool>{true, true, false}));
}

// One code goes through three tables that end in different places: 4 is the last one for labels, 5
// the last for rates, and angles turn 90 degrees a step from code 1, so code 3 gives (3 - 1) * 90
// = 180. The other codes tried give no text and 0 degrees.
TEST(PirolexCollaboItem, AnglesAndKeywordsOfEveryCode)
{
    const struct {
        qint64 code;
        double angle;
        bool label;
        bool rate;
    } cases[] = {{-1, 0.0, false, false}, {0, 0.0, false, false}, {1, 0.0, true, true}, {2, 90.0, true, true},
                 {3, 180.0, true, true},  {4, 270.0, true, true}, {5, 0.0, false, true}, {6, 0.0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TKRPirolexCollaboItem item;
        item.setAngle(c.code);
        EXPECT_EQ(item.angle(), c.angle);
        EXPECT_EQ(!TKRPirolexCollaboItem::getLabelString(c.code).isEmpty(), c.label);
        EXPECT_EQ(!TKRPirolexCollaboItem::getRateString(c.code).isEmpty(), c.rate);
    }
    TKRPirolexCollaboItem item;
    item.setLable(TKRPirolexCollaboItem::LabelBlue);
    item.setRate(5);
    // The label and rate are set first, and setKeywords then builds the list from both, label
    // before rate.
    item.setKeywords();
    EXPECT_EQ(item.keywords(), (QStringList{labelKeyword("STR_PIROLEX_LABEL_BLUE"), rateKeyword(5)}));
}

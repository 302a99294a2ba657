/*
 * Checks what a page takes from its surroundings rather than what is drawn on it: undo depth and
 * menu switches from the settings, flags and names from its spec dictionary, its data file path
 * from the definition folder and its ruler origin from the album's spec. The settings are put in
 * place before a page is made and are then seen through its getters. Missing or unusable values
 * have to give a defined result.
 */
#include "model/book/TKRPageObject.h"

#include "BookFixtures.h"

#include "foundation/FoundationKeys.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"

#include <QDir>

using namespace bookfixtures;

namespace {

class Page : public BookTest {};

// Two fill areas make a page with two background colours, which the colour checks rely on. An
// entry in extra replaces the one of the same key here.
QVariantMap pageInfoWith(const QVariantMap& extra = {})
{
    QVariantMap info{{book::kWhiteBase, QVariantMap{{book::kSize, "{3000, 2000}"}, {book::kDPI, "300"}}},
                     {book::kFillArea, QStringList{"{{0, 0}, {10, 10}}", "{{10, 0}, {10, 10}}"}}};
    info.insert(extra);
    return info;
}

} // namespace

TEST_F(Page, UndoLevelsComeFromTheSystemSettings)
{
    struct Case {
        const char* name;
        QVariant undoSection; // invalid: no section
        std::size_t levels;
    };
    // A missing section and a missing key differ: without the section the page falls back to 100
    // levels, with an empty section it gets 0, and a negative limit is raised to 0.
    const Case cases[] = {
        {"twenty", QVariantMap{{"UPPERLIMIT", "20"}}, 20},
        {"no section", QVariant(), 100},
        {"section without the key", QVariantMap{}, 0},
        {"negative", QVariantMap{{"UPPERLIMIT", "-3"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSystemSetting("UNDO", c.undoSection);
        TKRPageObject page;
        EXPECT_EQ(page.undoManager().levelsOfUndo(), c.levels);
    }
}

TEST_F(Page, FlagsAndNamesComeFromTheSpecDictionary)
{
    struct Case {
        const char* value;
        bool removable;
    };
    // The word true counts in upper and lower case, yes does not.
    for (const Case& c : {Case{"TRUE", true}, Case{"true", true}, Case{"false", false}, Case{"yes", false}}) {
        SCOPED_TRACE(c.value);
        TKRPageObject page(4, pageInfoWith({{book::kRemovable, c.value}}), nullptr);
        EXPECT_EQ(page.isRemovable(), c.removable);
    }

    TKRPageObject page(4, pageInfoWith({{book::kDataFileID, "P"}, {book::kDocumentName, "Cover"},
                                    {book::kDataFileName, "Front"}}),
                       nullptr);
    EXPECT_EQ(page.getPageNum(), 4);
    EXPECT_EQ(page.getOldPageNum(), 4);
    EXPECT_EQ(page.getPageFileId(), "P");
    EXPECT_EQ(page.getPageName(), "Cover");
    EXPECT_EQ(page.dataFileName(), "Front");
    EXPECT_TRUE(page.showFlag());
    EXPECT_TRUE(page.isFitRatio());
    EXPECT_EQ(page.getBackColorArray(), (QList<ColorRGB>(2, ColorRGB::whiteColorRGB())));
    // One colour for two areas replaces the first and leaves white in the second.
    page.setBackColorArray({ColorRGB(1, 2, 3)});
    EXPECT_EQ(page.getBackColorArray(), (QList<ColorRGB>{ColorRGB(1, 2, 3), ColorRGB::whiteColorRGB()}));
}

TEST_F(Page, DescriptionsShowOnlyWhenTheMenuOffersThem)
{
    AppDelegateState::sharedInstance().setIsDisplayMargin(true);
    EXPECT_TRUE(TKRPageObject().isDrawFinishArea());
    AppDelegateState::sharedInstance().setIsDisplayMargin(false);

    // The settings store reads the shipped language and office lists when first made.
    for (const char* name : {"language.xml", "office.xml"}) {
        const QString target = TKRUtils::xmlRootFolderPath() + '/' + name;
        // QFile::copy doesn't overwrite, so a file left at the target would make the copy fail.
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(TKRUtils::xmlOriginalRootFolderPath() + '/' + name, target)) << name;
    }
    struct Case {
        const char* menu;
        bool userSwitch;
        bool shown;
    };
    // Both the menu setting and the user's switch have to be on; either one off hides the
    // descriptions.
    for (const Case& c : {Case{"1", true, true}, Case{"1", false, false}, Case{"0", true, false}}) {
        SCOPED_TRACE(std::string(c.menu) + (c.userSwitch ? " on" : " off"));
        setSystemSetting("SHOW", QVariantMap{{"MENU_DESCRIPTION", c.menu}});
        platform::UserDefaults::standard().setValue(foundation::kDocumentWindowSetting,
                                                    QVariantMap{{"DrawDescription", c.userSwitch}});
        EXPECT_EQ(TKRPageObject().isDrawDescription(), c.shown);
    }
}

TEST_F(Page, TheDefaultPageFileStaysInTheDefinitionFolder)
{
    const QString root = QDir::cleanPath(TKRUtils::xmlRootFolderPath());
    struct Case {
        const char* filePath;
        QString expected;
    };
    // The path is joined to the folder and must still lie inside it once the dots are resolved:
    // "/pages/../../root2" climbs out to a neighbour of the folder and is refused, as is a path
    // without a leading slash. A refused path reads as no path, the same as an empty entry.
    const Case cases[] = {
        {"/pages/cover.vdpage", root + "/pages/cover.vdpage"},
        {"", QString()},
        {"/../elsewhere.vdpage", QString()},
        {"/pages/../../root2/x.vdpage", QString()},
        {"sibling.vdpage", QString()}, // would name "<folder>sibling.vdpage" beside the folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filePath);
        TKRPageObject page(0, pageInfoWith({{book::kDataFileFilePath, c.filePath}}), nullptr);
        EXPECT_EQ(page.pageDataFilePath(), c.expected);
    }
}

TEST_F(Page, TheRulerOriginComesFromTheAlbumsSpec)
{
    const QString path = writeSpec(
        "origin.xml",
        bookSpec("<files><datafile id=\"P\"><whitebase width=\"600\" height=\"300\" dpi=\"300\" origin-x=\"300\" "
                 "origin-y=\"150\"/></datafile></files>"
                 + pageSet("24", 2)));
    const auto album = TKRAlbumObject::albumWithSpecXml(path);
    ASSERT_TRUE(album);
    const auto page = album->getPageArray().at(1);
    // 300 pixels at 300 dpi are one inch, 25400 micrometres, and 150 are half of that.
    EXPECT_EQ(page->getDefaultOriginCoordPos(), QPointF(25400, 12700));
    EXPECT_EQ(page->originPoint(), QPointF(25400, 12700));
    // The origin is looked up by the current page number, so a number the spec doesn't have gives
    // (0, 0).
    page->setPageNum(9); // no spec dictionary at that place
    EXPECT_EQ(page->getDefaultOriginCoordPos(), QPointF(0, 0));
}

TEST_F(Page, IconsComeFromTheResources)
{
    EXPECT_FALSE(TKRPageObject::lockedIcon().isNull());
    EXPECT_FALSE(TKRPageObject::cautionIcon().isNull());
    EXPECT_FALSE(TKRPageObject::descriptionIcon().isNull());
    EXPECT_EQ(TKRPageObject::shiftPoint(QPointF(0, 0)), QPointF(100, 100));
}

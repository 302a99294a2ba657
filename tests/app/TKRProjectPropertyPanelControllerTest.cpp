/*
 * Checks the project property panel against a small product catalogue written for each test. The
 * fixture stores the catalogue's file name, writes the index and the book definition, makes that
 * book current and then adds the display texts. The panel shows those stored texts, and the
 * catalogue comes into play when a page code has to be turned into its text.
 */
#include "app/windows/TKRProjectPropertyPanelController.h"

#include "CatalogueFixtures.h"

#include "model/book/TKRAlbumObject.h"
#include "platform/LocalizedStrings.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace cataloguefixtures;

namespace {

class PropertyPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::UserDefaults::standard().setValue(
            foundation::kOffice, QVariantMap{{foundation::kOfficeBookIndex, "bookindex_panel.xml"}});
        // The type is called "Hard" here but "Hardcover" in the stored attributes, so a panel that
        // took its text from the index would be noticed.
        writeDefinition("bookindex_panel.xml", bookIndex(R"(
          <booktype><booktype-item val="HC">Hard</booktype-item></booktype>
          <size><size-set booktype="ALL"><size-item val="A4"/></size-set></size>
          <page><page-set booktype="HC" size="A4"><page-item val="p24">24 pages</page-item>
            <page-item val="p32">32 pages</page-item></page-set></page>
        )"));
        // Lists the page codes the book can be converted to; p24 and p32 are offered, p48 is not.
        writeDefinition("books/panel.xml", bookSpec(R"(
          <converts booktype="HC" size="A4"><conv booktype="HC" size="A4" page="p24,p32"/></converts>)"));
        setCurrentBook("HC", "A4", "p24", "", "", "/books/panel.xml");
        // The attributes are stored as one map, so it is read, extended and written back. Writing
        // just the texts would drop what setCurrentBook stored.
        QVariantMap attributes = platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
        attributes.insert(settings::kBookTypeValue, "Hardcover");
        attributes.insert(settings::kSizeValue, "A4");
        attributes.insert(settings::kPageValue, "24 pages");
        attributes.insert(settings::kColorSpaceValue, "sRGB");
        platform::UserDefaults::standard().setValue(foundation::kBookAttributes, attributes);
    }
    void TearDown() override
    {
        // The user defaults and the index file outlast a test and would otherwise reach the next
        // one.
        platform::UserDefaults::standard().remove(foundation::kBookAttributes);
        QFile::remove(TKRUtils::xmlRootFolderPath() + "/bookindex_panel.xml");
    }
};

} // namespace

TEST_F(PropertyPanel, ShowsTheStoredProductAndTheBookPath)
{
    TKRProjectPropertyPanelController panel(QStringLiteral("/books/My Book.vd2"));
    EXPECT_EQ(panel.filePathText()->text(), QStringLiteral("/books/My Book.vd2"));
    EXPECT_EQ(panel.bookTypeText()->text(), QStringLiteral("Hardcover"));
    EXPECT_EQ(panel.bookSizeText()->text(), QStringLiteral("A4"));
    EXPECT_EQ(panel.pageText()->text(), QStringLiteral("24 pages"));
    // No "FinishValue": an empty finish.
    EXPECT_EQ(panel.finishingText()->text(), QString());
    EXPECT_EQ(panel.colorSpaceText()->text(), QStringLiteral("sRGB"));
    EXPECT_TRUE(panel.bookTypeText()->isReadOnly());
    EXPECT_EQ(panel.windowTitle(), platform::LocalizedStrings::localized(QStringLiteral("STR_PROPERTY_TITLE")));

    // exec blocks, so the click is queued first and runs inside the dialog's own event loop. OK
    // ends it with 1.
    QTimer::singleShot(0, &panel, [&] { panel.okButton()->click(); });
    EXPECT_EQ(panel.exec(), 1);
}

TEST_F(PropertyPanel, ABookNeverSavedShowsTheUntitledText)
{
    const TKRAlbumObject book;
    TKRProjectPropertyPanelController panel(book.albumFilePath());
    EXPECT_EQ(panel.filePathText()->text(), platform::LocalizedStrings::localized(QStringLiteral("STR_COMMON_UNTITLED")));
}

TEST_F(PropertyPanel, TheAutolayoutsPageCountReplacesTheBooks)
{
    // The braces are needed: with parentheses around QString() the line would declare a function.
    TKRProjectPropertyPanelController panel{QString()};
    // Takes a page code, not a text; the panel looks up "32 pages" among the conversion targets.
    panel.setAutoLayoutPageNum(QStringLiteral("p32"));
    EXPECT_EQ(panel.pageText()->text(), QStringLiteral("32 pages"));
    // A code no target offers shows nothing.
    panel.setAutoLayoutPageNum(QStringLiteral("p48"));
    EXPECT_EQ(panel.pageText()->text(), QString());
}

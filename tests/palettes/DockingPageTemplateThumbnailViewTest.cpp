/*
 * Tests the page template palette with template files really written to disk, then the shipped
 * templates against the shipped book definitions. The palette tests share a fixture that writes a
 * book index and three small book files, opens a book of type HC and saves templates from all
 * three types. A test then activates pages, switches category, drops, deletes or overwrites files,
 * and compares the grid's cache and view with what should fit. After a change on disk it waits for
 * the grid before reading the result. The last test needs no palette: it applies the templates
 * directly to books of their own products.
 */
#include "SetPaletteFixtures.h"

#include "ScriptedUiServices.h"

#include "canvas/CanvasKeys.h"
#include "catalogue/BookIndexService.h"
#include "foundation/ColorRGB.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "palettes/DockingPageTemplateThumbnailItem.h"
#include "palettes/DockingPageTemplateThumbnailView.h"
#include "palettes/DockingPageTemplateView.h"
#include "foundation/TKRFileManager.h"
#include "project/CProject.h"
#include "platform/KeyedArchive.h"
#include "platform/Pasteboard.h"
#include "project/TKRProjectWrap.h"
#include "project/TTKRPageTemplateFiles.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"

#include <QDirIterator>

#include <QMimeData>
#include <QUrl>

using materialfixtures::Posts;

namespace {

// The size, page and finish lists of a conversion entry: every product.
const QByteArray kAllOf = "size=\"ALL\" page=\"ALL\" finish=\"ALL\"";

// The one fill area starts at 0,0 and has the page's own size, so filledPage("HC_PAGE", 1000, 800)
// is covered edge to edge. saveTemplate passes one colour to match that one area, and the
// overwrite test can then read the colour at the centre of the thumbnail.
QByteArray filledPage(const QByteArray& id, int width, int height)
{
    return bookfixtures::dataFile(id, width, height,
                                  "<fill-area x=\"0\" y=\"0\" width=\"" + QByteArray::number(width) + "\" height=\""
                                      + QByteArray::number(height) + "\"/>");
}

// The open book is of type HC. SC's book file maps its page (not its cover)
// onto HC's page; LF's has a page of HC's page ID but no rules towards HC.
class PageTemplatePalette : public setfixtures::SetPaletteTest {
protected:
    // The files must exist before the album is opened from them, and the office and product are
    // chosen in between. A failed assertion in SetUp keeps the test body from running, so the
    // tests can use shell.album without checking it.
    void SetUp() override
    {
        SetPaletteTest::SetUp();
        // Size, page count, finish and colour space have one value each, so two products here can
        // differ only in book type. The spec entries then lead each type to its own book file, for
        // example SC to /sc.xml.
        bookfixtures::writeSpec(
            QStringLiteral("bookindex_t.xml"),
            bookfixtures::bookSpec(
                "<booktype><booktype-item val=\"HC\">Hard</booktype-item><booktype-item val=\"SC\">Soft</booktype-item>"
                "<booktype-item val=\"LF\">Flat</booktype-item></booktype>"
                "<size><size-set booktype=\"ALL\"><size-item val=\"A4\">A4</size-item></size-set></size>"
                "<page><page-set booktype=\"ALL\" size=\"ALL\"><page-item val=\"p4\">4</page-item></page-set></page>"
                "<finish><finish-set booktype=\"ALL\" size=\"ALL\" page=\"ALL\"><finish-item val=\"F\">F</finish-item>"
                "</finish-set></finish><colorspace><colorspace-set booktype=\"ALL\" size=\"ALL\" page=\"ALL\" "
                "finish=\"ALL\"><colorspace-item val=\"srgb\" filepath=\"sRGB.icc\">sRGB</colorspace-item>"
                "</colorspace-set></colorspace>"
                "<spec booktype=\"HC\" size=\"ALL\" page=\"ALL\" finish=\"ALL\" colorspace=\"ALL\" filepath=\"/hc.xml\"/>"
                "<spec booktype=\"SC\" size=\"ALL\" page=\"ALL\" finish=\"ALL\" colorspace=\"ALL\" filepath=\"/sc.xml\"/>"
                "<spec booktype=\"LF\" size=\"ALL\" page=\"ALL\" finish=\"ALL\" colorspace=\"ALL\" filepath=\"/lf.xml\"/>",
                "id=\"t\" version=\"1\"", "bookindex"));
        // The office setting names the index file in use. The shipped-template test below changes
        // the same key to step from one office to the next.
        platform::UserDefaults::standard().setValue(foundation::kOffice,
                                                    QVariantMap{{foundation::kOfficeBookIndex, "bookindex_t.xml"}});
        // The page set puts the cover at index 0 and HC_PAGE at 1, 2 and 3. Pages 1 and 2 sharing
        // a data-file ID is what lets the filter test change page without changing ID.
        bookfixtures::writeSpec(
            QStringLiteral("hc.xml"),
            bookfixtures::bookSpec("<files>" + filledPage("HC_COVER", 3000, 2000) + filledPage("HC_PAGE", 1000, 800)
                                   + "</files>"
                                   + bookfixtures::pageSetOfFiles({"HC_COVER", "HC_PAGE", "HC_PAGE", "HC_PAGE"})
                                   + "<converts " + kAllOf + " booktype=\"HC\"><conv " + kAllOf
                                   + " booktype=\"HC\"><conv-rule from=\"HC_COVER\" to=\"HC_COVER\"/><conv-rule "
                                     "from=\"HC_PAGE\" to=\"HC_PAGE\"/></conv></converts>"));
        // The rule's target is written hc_page while the HC book calls its file HC_PAGE, so the
        // expected match also depends on letter case being ignored. SC_COVER has no rule, which
        // keeps the SC cover template out of every view.
        bookfixtures::writeSpec(
            QStringLiteral("sc.xml"),
            bookfixtures::bookSpec("<files>" + filledPage("SC_COVER", 3000, 2000) + filledPage("SC_PAGE", 1000, 800)
                                   + "</files>" + bookfixtures::pageSetOfFiles({"SC_COVER", "SC_PAGE"})
                                   + "<converts booktype=\"ALL\" " + kAllOf + "><conv " + kAllOf
                                   + " booktype=\"HC\"><conv-rule from=\"SC_PAGE\" to=\"hc_page\"/></conv></converts>"));
        // Without a converts section an equal page ID is not enough: the first test expects
        // Cat1/lf page to stay hidden although HC_PAGE is active.
        bookfixtures::writeSpec(QStringLiteral("lf.xml"),
                                bookfixtures::bookSpec("<files>" + filledPage("HC_PAGE", 1000, 800) + "</files>"
                                                       + bookfixtures::pageSetOfFiles({"HC_PAGE"})));
        useProduct("HC");
        shell.album = TKRAlbumObject::albumWithSpecXml(TKRUtils::xmlRootFolderPath() + "/hc.xml");
        ASSERT_TRUE(shell.album);
    }

    // Only the book type varies; the other four values are the sole ones the index offers. Another
    // value here would name a product without an entry.
    static void useProduct(const QString& bookType) { setProduct(bookType, "A4", "p4", "F", "srgb"); }
    static QString root() { return TKRUtils::pageTemplateRootFolderPath(); }
    // Takes a path below the template root without its extension: at("Cat1/hc page") ends in
    // /Cat1/hc page.vdpagetpl.
    static QString at(const QString& relative) { return root() + "/" + relative + ".vdpagetpl"; }

    // A page template written by the template save from page pageIndex of a
    // book of the type, its page in the colour given.
    static QString saveTemplate(const QString& relative, const QString& bookType, qint64 pageIndex,
                                const ColorRGB& colour = ColorRGB::whiteColorRGB())
    {
        // The current product has to be the template's own type while its book is loaded and
        // saved. It is set back to HC before returning, also when the load fails, because the open
        // book is HC.
        useProduct(bookType);
        const auto album = TKRAlbumObject::albumWithSpecXml(TKRUtils::xmlRootFolderPath() + "/"
                                                            + bookType.toLower() + ".xml");
        // ASSERT cannot be used in a function that returns a value, so a failed load is recorded
        // here and the condition below keeps the null album from being used.
        EXPECT_TRUE(album);
        const QString path = at(relative);
        if (album) {
            const auto page = album->getPageArray().at(pageIndex);
            page->setBackColorArray({colour});
            // The thumbnail is made after the colour is set, so it shows the new colour. In the
            // other order the overwrite test would still find the old one.
            page->setThumbnailData();
            QDir().mkpath(QFileInfo(path).path());
            TKRProjectWrap wrap;
            wrap.setAlbum(album);
            // The second argument is the same path without its last 10 characters, the extension.
            EXPECT_TRUE(wrap.savePageTemplateData(path, path.chopped(QStringLiteral(".vdpagetpl").size()), pageIndex,
                                                  nullptr, 3, 1, QString(), false))
                << qPrintable(wrap.errMsg());
        }
        useProduct("HC");
        return path;
    }

    // The templates of the table in the test's comment.
    void saveTheTemplates()
    {
        // The last argument is a page index in the template's own book: 0 is the cover in HC and
        // SC, but in LF it is the only page, with ID HC_PAGE.
        saveTemplate("Cat1/hc page", "HC", 1);
        saveTemplate("Cat1/sc page", "SC", 1);
        saveTemplate("Cat1/sc cover", "SC", 0);
        saveTemplate("Cat1/lf page", "LF", 0);
        saveTemplate("Cat2/hc cover", "HC", 0);
        saveTemplate("Favorite/fav only", "HC", 2);
        // QFile::copy does not create folders, so Favorite2 is made here. Favorite already exists,
        // since saving "fav only" created it.
        QDir().mkpath(root() + "/Favorite2");
        ASSERT_TRUE(QFile::copy(at("Cat1/hc page"), at("Favorite/hc page")));
        ASSERT_TRUE(QFile::copy(at("Cat1/hc page"), at("Favorite2/hc page")));
        // A changed thumbnail byte and a file cut short are not templates.
        QByteArray bytes = testsupport::readFile(at("Cat1/hc page"));
        QByteArray broken = bytes;
        // XOR with a non-zero value changes the byte whatever it held, so the damage does not
        // depend on the file's content. The length stays the same, unlike in the short file below.
        broken[300] = char(broken.at(300) ^ 0x5a);
        ASSERT_TRUE(testsupport::writeFile(at("Cat1/broken"), broken));
        ASSERT_TRUE(testsupport::writeFile(at("Cat1/short"), bytes.left(400)));
        ASSERT_TRUE(testsupport::writeFile(root() + "/Cat1/notes.txt", "no template"));
    }

    // The cast gives null when the pane holds another kind of grid, which is why the tests check
    // the pointer before using it.
    static DockingPageTemplateThumbnailView* templateGrid(const Pane& pane)
    {
        return dynamic_cast<DockingPageTemplateThumbnailView*>(pane.grid());
    }

    // The templates saved and a pane over the folder with the page active.
    DockingPageTemplateThumbnailView* showTemplates(const QString& folder, int page)
    {
        // The templates are saved before the pane is built, so its first load finds them all. The
        // returned grid belongs to holder and is valid only until that is reset. Page -1 stands
        // for no active page.
        saveTheTemplates();
        holder = std::make_unique<Pane>(palettes::kTabPageTemplate, folder);
        holder->activate(page);
        return templateGrid(*holder);
    }

    void TearDown() override
    {
        // The pane is dropped before the base fixture is torn down. Left to the member's own
        // destructor, it would outlive TearDown and whatever that takes away.
        holder.reset();
        SetPaletteTest::TearDown();
    }

    std::unique_ptr<Pane> holder;

    catalogue::BookIndexService books;
    // Declared after books because it takes that object's address; members are destroyed in
    // reverse order, so the slot is gone before the service it points to.
    ProjectBookIndexServices::Scoped booksSlot{&books};
};

} // namespace

// The templates, their products and page IDs:
//   Cat1/hc page      HC  HC_PAGE    Cat1/sc page   SC  SC_PAGE (a rule maps it onto HC_PAGE)
//   Cat1/sc cover     SC  SC_COVER   Cat1/lf page   LF  HC_PAGE (LF has no rules towards HC)
//   Cat2/hc cover     HC  HC_COVER   Favorite/fav only HC HC_PAGE
//   Favorite/hc page and Favorite2/hc page: copies of Cat1/hc page.
TEST_F(PageTemplatePalette, ShowsWhatFitsTheActivePageInEachView)
{
    DockingPageTemplateThumbnailView* grid = showTemplates(root(), -1);
    ASSERT_NE(grid, nullptr);
    // Six saved templates and two copies make 8. The text file is not counted either.
    EXPECT_EQ(grid->cache().size(), 8) << "the broken and the short file are left out";
    EXPECT_TRUE(grid->viewArray().isEmpty()) << "no active page";

    // Four of the eight pass: two with the page's own ID in an HC book, the SC page through its
    // rule, and the copy in Favorite2. The two covers and the LF page do not fit. Favorite/hc page
    // fits but is held back in the view of the whole root, where its namesake in Cat1 already
    // shows.
    holder->activate(1);
    // Favorite2 is a category: its namesake shows beside Cat1's.
    EXPECT_EQ(holder->shown(root()), QStringList({"Cat1/hc page.vdpagetpl", "Cat1/sc page.vdpagetpl",
                                                 "Favorite/fav only.vdpagetpl", "Favorite2/hc page.vdpagetpl"}));
    EXPECT_EQ(grid->getActivePageID(), QStringLiteral("HC_PAGE"));
    const auto* shownItem = dynamic_cast<const DockingPageTemplateThumbnailItem*>(grid->viewArray().first().get());
    ASSERT_NE(shownItem, nullptr);
    EXPECT_EQ(shownItem->bookType(), QStringLiteral("HC"));
    EXPECT_EQ(shownItem->bookSize(), QStringLiteral("A4"));
    EXPECT_FALSE(shownItem->thumbnailImage().isNull());

    // The HC cover alone is left: it has the ID of page 0, and the SC cover has no rule that leads
    // to it.
    holder->activate(0);
    EXPECT_EQ(holder->shown(root()), QStringList({"Cat2/hc cover.vdpagetpl"}));

    holder->activate(1);
    // The positions matter below, as showCategory takes an index into this list: 0 is the root, 1
    // Favorite, 2 Cat1. Favorite comes straight after the root, ahead of the other folders.
    EXPECT_EQ(holder->pane->categoryList(),
              QStringList({root(), root() + "/Favorite", root() + "/Cat1", root() + "/Cat2", root() + "/Favorite2"}));
    holder->showCategory(1);
    // Inside its own category the Favorite copy does show, unlike in the view of the whole root.
    EXPECT_EQ(holder->shown(root()), QStringList({"Favorite/fav only.vdpagetpl", "Favorite/hc page.vdpagetpl"}));
    holder->showCategory(2);
    EXPECT_EQ(holder->shown(root()), QStringList({"Cat1/hc page.vdpagetpl", "Cat1/sc page.vdpagetpl"}));
    EXPECT_EQ(grid->getActiveThumbPath(), root() + "/Cat1");

    // Apply names the current template.
    Posts posts({canvas::kApplyPageTemplate});
    // Index 1 counts within the Cat1 view just checked, where 0 is "hc page" and 1 is "sc page".
    // The same selection feeds both the apply and the drag below.
    grid->setSelIndexArrayPtr({1});
    grid->apply();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts.last().userInfo.value(canvas::kTemplateFilePath).toString(), at("Cat1/sc page"));
    // A drag carries the item under its class with the base keys only.
    QMimeData payload;
    grid->writeDragPayload(&payload);
    const auto list = platform::ArchiveDecoder::fromData(
        payload.data(platform::pasteboardMimeType(foundation::kPageTemplateThumbnailDrapping)),
        {foundation::kThumbnailListClassName, DockingPageTemplateThumbnailItem::kClassName});
    ASSERT_TRUE(list);
    const QList<platform::ArchiveDecoder> dragged = list->decodeObjectArray(foundation::kThumbnailListKey);
    ASSERT_EQ(dragged.size(), 1);
    EXPECT_EQ(dragged.first().className(), QStringLiteral("DockingPageTemplateThumbnailItem"));
    EXPECT_EQ(dragged.first().decodeString(QStringLiteral("_filePath")), at("Cat1/sc page"));

    // An unreadable book index shows nothing until it is back.
    const QByteArray index = testsupport::readFile(TKRUtils::xmlRootFolderPath() + "/bookindex_t.xml");
    ASSERT_TRUE(QFile::remove(TKRUtils::xmlRootFolderPath() + "/bookindex_t.xml"));
    holder->pane->updateFolder();
    ASSERT_TRUE(materialfixtures::waitForGrid(grid));
    EXPECT_TRUE(grid->viewArray().isEmpty());
    ASSERT_TRUE(testsupport::writeFile(TKRUtils::xmlRootFolderPath() + "/bookindex_t.xml", index));
    grid->reloadPageTemaplte(QString());
    ASSERT_TRUE(materialfixtures::waitForGrid(grid));
    // Cat1 is still the chosen category, so its two fitting templates return, not the four of the
    // whole root.
    EXPECT_EQ(grid->viewArray().size(), 2);
}

TEST_F(PageTemplatePalette, FiltersOnlyWhenThePageIdOrTheFolderChanges)
{
    DockingPageTemplateThumbnailView* grid = showTemplates(root(), 1);
    ASSERT_NE(grid, nullptr);
    // The load has already filtered, so the count is taken as a starting point and later checks
    // look only at the difference.
    const qint64 runs = grid->filterRunCount();
    EXPECT_EQ(grid->viewArray().size(), 4);

    holder->activate(2); // the same data-file ID
    EXPECT_EQ(grid->filterRunCount(), runs);
    EXPECT_EQ(grid->viewArray().size(), 4);
    holder->activate(0);
    EXPECT_EQ(grid->filterRunCount(), runs + 1);
    // Losing the active page empties the view without a filter run. The count is runs + 1 after
    // page 0, stays there now, and reaches runs + 2 when page 0 comes back.
    holder->activate(-1);
    EXPECT_TRUE(grid->viewArray().isEmpty());
    EXPECT_TRUE(grid->getActivePageID().isEmpty());
    // A page activated after none filters at once, even with the same ID as before.
    holder->activate(0);
    EXPECT_EQ(grid->filterRunCount(), runs + 2);
    EXPECT_EQ(holder->shown(root()), QStringList({"Cat2/hc cover.vdpagetpl"}));
}

TEST_F(PageTemplatePalette, DeletingAndSavingOverKeepTheCacheInStep)
{
    DockingPageTemplateThumbnailView* grid = showTemplates(root(), 1);
    ASSERT_NE(grid, nullptr);

    // Saving over a template replaces its item and thumbnail.
    const auto cachedItems = [grid](const QString& path) {
        QList<std::shared_ptr<DockingPageTemplateThumbnailItem>> found;
        for (const auto& item : grid->cache())
            if (item->filePath() == path)
                found.append(item);
        return found;
    };
    const QImage before = cachedItems(at("Cat1/hc page")).value(0)->thumbnailImage();
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(before.pixelColor(before.rect().center()), QColor(Qt::white));
    // The save goes straight to disk, past the grid. The notification that follows names the
    // changed file, so it must be posted after the write or the old content would be read again.
    saveTemplate("Cat1/hc page", "HC", 1, ColorRGB(255, 0, 0));
    platform::NotificationCenter::defaultCenter().post(canvas::kReloadPageTemplateData, nullptr,
                                                       {{canvas::kAddPageTemplatePath, at("Cat1/hc page")}});
    ASSERT_TRUE(materialfixtures::waitForGrid(grid));
    ASSERT_EQ(cachedItems(at("Cat1/hc page")).size(), 1);
    const QImage after = cachedItems(at("Cat1/hc page")).first()->thumbnailImage();
    // Limits leave room for small colour shifts in the thumbnail. Red alone would prove nothing,
    // since white has 255 there too; the low green is what tells the new page from the old one.
    EXPECT_GT(after.pixelColor(after.rect().center()).red(), 200);
    EXPECT_LT(after.pixelColor(after.rect().center()).green(), 60);
    // Still 4, so the overwritten template took its old place instead of being added.
    EXPECT_EQ(grid->viewArray().size(), 4);

    // One selection across two categories goes whole.
    materialfixtures::selectFiles(grid, {at("Cat1/hc page"), at("Favorite2/hc page")});
    // The answer to the alert is scripted before the call, because deleteSelectedFile asks while
    // it runs.
    scriptedUi().expectAlert(0);
    grid->deleteSelectedFile();
    ASSERT_TRUE(materialfixtures::waitForGrid(grid));
    // Two of the four shown templates go, yet three remain: with both namesakes deleted,
    // Favorite/hc page is no longer held back and appears.
    EXPECT_EQ(holder->shown(root()), QStringList({"Cat1/sc page.vdpagetpl", "Favorite/fav only.vdpagetpl",
                                                 "Favorite/hc page.vdpagetpl"}));
    EXPECT_TRUE(cachedItems(at("Cat1/hc page")).isEmpty());
    EXPECT_TRUE(cachedItems(at("Favorite2/hc page")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(at("Favorite2/hc page")));
}

TEST_F(PageTemplatePalette, DroppedTemplatesAreCopiedOnlyWhenNewAndRebuildEveryPalette)
{
    DockingPageTemplateThumbnailView* grid = showTemplates(root() + "/Cat1", 1);
    ASSERT_NE(grid, nullptr);
    const QString outside = testsupport::sandboxDir() + "/outside/new one.vdpagetpl";
    QDir().mkpath(QFileInfo(outside).path());
    // A copy of a template that fits page 1, so under its new name it must show as soon as it is
    // in the folder.
    ASSERT_TRUE(QFile::copy(at("Cat1/hc page"), outside));
    const QString photo = materialfixtures::writeImage(testsupport::sandboxDir() + "/outside/photo.jpg");

    Posts posts({palettes::kUpdatePageTemplate});
    // One usable file is enough for a true result. The photo is passed over without failing the
    // drop, and the two files together cause a single post.
    EXPECT_TRUE(grid->copyDroppedFiles({QUrl::fromLocalFile(outside), QUrl::fromLocalFile(photo)}));
    ASSERT_TRUE(materialfixtures::waitForGrid(grid));
    EXPECT_EQ(posts.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(root() + "/Cat1/photo.jpg"));
    // The 8 templates of the fixture and the new one: the cache covers the whole root even though
    // the pane is opened on Cat1.
    EXPECT_EQ(grid->cache().size(), 9);
    EXPECT_EQ(holder->shown(root()), QStringList({"Cat1/hc page.vdpagetpl", "Cat1/new one.vdpagetpl",
                                                 "Cat1/sc page.vdpagetpl"}));

    // The same name again copies nothing and posts nothing.
    EXPECT_FALSE(grid->copyDroppedFiles({QUrl::fromLocalFile(outside)}));
    // The recorder keeps counting across both drops, so 1 is still the post of the first.
    EXPECT_EQ(posts.size(), 1u);
}

// Every shipped template reads with its thumbnail, fits its page in a book of
// its sample product under an office that offers it, and goes onto that page.
TEST(ShippedPageTemplates, FitTheirSampleProductsAndApply)
{
    // The shipped definition files, as a fresh home gets them.
    QDir().mkpath(QFileInfo(TKRUtils::xmlRootFolderPath()).path());
    // Only the parent folder is made beforehand, which leaves the copy to create the definition
    // folder itself.
    ASSERT_TRUE(TKRFileManager::copyItemAtPath(TKRUtils::xmlOriginalRootFolderPath(), TKRUtils::xmlRootFolderPath()));
    catalogue::BookIndexService books;
    ProjectBookIndexServices::Scoped booksSlot(&books);
    // The settings are shared by the whole process, so the old dictionary is kept and put back at
    // the end; other tests would otherwise run with the two entries set below.
    const QVariantMap systemSettings = TKRSystemSettings::sharedInstance().systemSettingTKRDic();
    TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(
        {{settings::kDisplayDpiEntry, 72.0}, {QStringLiteral("UNDO"), QVariantMap{{"UPPERLIMIT", "100"}}}});
    // A shared_ptr runs its deleter even for a null pointer, so this acts as a scope guard. It
    // restores the settings on every way out, including the early return of a failed ASSERT.
    const std::shared_ptr<void> restore(nullptr, [&](void*) {
        TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(systemSettings);
    });

    const QString shippedRoot = TKRUtils::pageTemplateOriginalRootFolderPath();

    QDirIterator it(shippedRoot, {"*.vdpagetpl"}, QDir::Files, QDirIterator::Subdirectories);
    int templates = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        ++templates;
        TTKRPageTemplateFiles info;
        // An unreadable template ends the whole test, because everything below is built from info.
        // The EXPECT checks that follow only record their failure and let the loop go on.
        ASSERT_TRUE(CProject::GetPageTemplateInfo(path.toStdString(), info));
        EXPECT_FALSE(info.thumbnailImage.isNull());
        // The template's own product becomes the current one before any book is opened, in the
        // same order as in the fixture above.
        platform::UserDefaults::standard().setValue(
            foundation::kBookAttributes,
            QVariantMap{{"BookTypeKey", QString::fromStdString(info.bookType)},
                        {"SizeKey", QString::fromStdString(info.bookSize)},
                        {"PageKey", QString::fromStdString(info.bookNumber)},
                        {"FinishKey", QString::fromStdString(info.bookFinish)},
                        {"ColorSpaceKey", QString::fromStdString(info.bookColor)}});
        const CBookInfo product{info.bookType, info.bookSize, info.bookNumber, info.bookFinish, info.bookColor};
        int offices = 0;
        for (const QString& office : QDir(TKRUtils::xmlRootFolderPath()).entryList({"bookindex_*.xml"})) {
            platform::UserDefaults::standard().setValue(foundation::kOffice,
                                                        QVariantMap{{foundation::kOfficeBookIndex, office}});
            // Read anew in each round, after the office setting has changed, so that the index
            // belongs to this office.
            const std::unique_ptr<ProjectBookIndexReader> index = CProject::ReadBookIndex();
            ASSERT_TRUE(index);
            const QString spec = index->GetBookSpecFilePath(product);
            // An office need not sell this product. It is skipped without a failure, and the count
            // of offices below makes sure that not all of them were.
            if (spec.isEmpty())
                continue;
            const auto album = TKRAlbumObject::albumWithSpecXml(TKRUtils::xmlRootFilePath(spec));
            ASSERT_TRUE(album);
            if (album->getPageArray().isEmpty())
                continue; // the office's book file has no page set of this page count
            // Finds the first page that uses the template's data file; the loop stops once target
            // is no longer -1. The check after it must come before target is used as an index.
            qint64 target = -1;
            for (qint64 k = 0; k < album->getPageArray().size() && target < 0; ++k)
                if (album->getPageArray().at(k)->getPageFileId() == QString::fromStdString(info.pageFileID))
                    target = k;
            ASSERT_GE(target, 0);
            // The fit is asked while the album is still as loaded, since the load below changes
            // the same album.
            CProject engine;
            engine.m_album = album;
            EXPECT_TRUE(engine.isUsePageTemplateData(
                *index, path.toStdString(), target, QString::fromStdString(info.pageFileID),
                QString::fromStdString(info.bookType), QString::fromStdString(info.bookSize),
                QString::fromStdString(info.bookNumber), QString::fromStdString(info.bookFinish),
                QString::fromStdString(info.bookColor)))
                << office.toStdString();
            TKRProjectWrap wrap;
            wrap.setAlbum(album);
            EXPECT_TRUE(wrap.loadPageTemplateData(path, {target}, nullptr, 10)) << qPrintable(wrap.errMsg());
            // A reported success is not enough: the page must also hold objects afterwards.
            EXPECT_GT(album->getPageArray().at(target)->totalObjectCount(), 0);
            ++offices;
        }
        EXPECT_GE(offices, 1);
    }
    // With an empty folder the loop would never run and the test would pass without checking
    // anything; the minimum prevents that.
    EXPECT_GE(templates, 3);
}

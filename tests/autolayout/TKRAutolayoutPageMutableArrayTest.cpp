/*
 * Tests how TKRAutolayoutPageMutableArray shows and hides album pages so that the book fits the
 * number of photos. The album is built once at its largest step, and choosing a smaller step only
 * hides inside pages, so the album itself always has six. The array and the test hold the same
 * album, which is why flags and names are checked on the album after calls on the array. Automatic
 * counting needs both the constructor flag and an album that names its variable pages; several
 * tests take one of the two away. Thumbnail items are added separately, one per album page, shown
 * or not.
 */
#include "autolayout/TKRAutolayoutPageMutableArray.h"

#include "foundation/FoundationKeys.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

namespace {

// One page set per step: a cover ("C"), the step's variable inside pages
// ("V") and a back cover. Steps "3", "4" and "6" have 1, 2 and 4 inside pages.
QVariantMap pageSetOfStep(const QString& code, int insidePages)
{
    // The cover and back cover are in each step, so a step with n inside pages has n + 2 pages.
    QVariantList documents{QVariantMap{{book::kDocumentFile, "C"}, {book::kDocumentName, "Cover"}}};
    for (int i = 1; i <= insidePages; ++i)
        documents.append(
            QVariantMap{{book::kDocumentFile, "V"}, {book::kDocumentName, QStringLiteral("P%1").arg(i)}});
    documents.append(QVariantMap{{book::kDocumentFile, "C"}, {book::kDocumentName, "Back"}});
    // Type, size and finish accept everything, which leaves the page code as the one thing that
    // tells the steps apart.
    return {{book::kBookType, QStringList{"ALL"}}, {book::kSize, QStringList{"ALL"}},
            {book::kFinish, QStringList{"ALL"}},   {book::kPage, QStringList{code}},
            {book::kDocument, documents}};
}

// The id is what the documents of a page set refer to, so the spec needs one of these for "C" and
// one for "V".
QVariantMap dataFileOf(const QString& id)
{
    return {{book::kDataFileID, id},
            {book::kWhiteBase, QVariantMap{{book::kSize, "{300, 200}"}, {book::kDPI, "300"}}}};
}

// The book of the largest step "6": Cover, P1 ... P4, Back. Each inside page
// takes two photos; each cover one, beside a locked and a description box.
std::shared_ptr<TKRAlbumObject> sixPageAlbum(bool variablePages)
{
    // The attributes must be stored before initWithNewAlbum, as page code "6" makes it build the
    // largest set with all six pages. They are shared defaults and remain set after the test.
    platform::UserDefaults::standard().setValue(
        foundation::kBookAttributes, QVariantMap{{settings::kBookTypeKey, "A4"}, {settings::kSizeKey, "M"},
                                                 {settings::kPageKey, "6"}, {settings::kFinishKey, "F"}});
    QVariantMap spec{{book::kDataFile, QVariantList{dataFileOf("C"), dataFileOf("V")}},
                     {book::kPageSet, QVariantList{pageSetOfStep("3", 1), pageSetOfStep("4", 2),
                                                   pageSetOfStep("6", 4)}}};
    // This key names the file ids whose pages may be hidden. Without it the album has no steps to
    // choose from.
    if (variablePages)
        spec.insert(book::kAutoLayoutDelPageKey, QStringList{"V"});
    TKRAlbumObject::setRecoveringPageCash(true); // no recovery files for these
    auto album = std::make_shared<TKRAlbumObject>();
    album->initWithNewAlbum(spec);
    // The flag belongs to the class, not to this album, so it is put back for albums made later.
    TKRAlbumObject::setRecoveringPageCash(false);
    for (const TKRAlbumObject::PageRef& page : album->getPageArray()) {
        const bool cover = page->getPageFileId() == "C";
        // Countable boxes per step follow from this: two covers with one each, plus two per inside
        // page. Step "3" has 2 + 2 = 4, step "4" has 6 and step "6" has 10. The locked and
        // description boxes must not raise these sums.
        for (int i = 0; i < (cover ? 1 : 2); ++i)
            page->addObjectNotUpdate(std::make_shared<TKRBoxObject>());
        if (cover) {
            auto locked = std::make_shared<TKRBoxObject>();
            locked->setLocked(true);
            page->addObjectNotUpdate(locked);
            auto description = std::make_shared<TKRBoxObject>();
            description->setIsDescription(true);
            page->addObjectNotUpdate(description);
        }
    }
    return album;
}

// Each page's name when shown, "-" when hidden.
QStringList shownPageNames(const TKRAlbumObject& album)
{
    // A hidden page that still has its name gives "?", so expecting "-" also checks that hiding a
    // page clears its name.
    QStringList names;
    for (const TKRAlbumObject::PageRef& page : album.getPageArray())
        names.append(page->showFlag() ? page->getPageName() : (page->getPageName().isEmpty() ? "-" : "?"));
    return names;
}

// One item per album page, as the page area makes them.
void addPageAreaItems(TKRAutolayoutPageMutableArray& pages)
{
    // The item refers to the album's own page, so a later change of the show flag is seen through
    // the item too.
    for (const TKRAlbumObject::PageRef& page : pages.getOrgAlbumObject()->getPageArray()) {
        auto item = std::make_shared<TKRAutolayoutPageThumbnailPageItem>();
        item->setPageObj(page);
        item->setPageID(page->getPageFileId());
        pages.addObject(item);
    }
}

} // namespace

// The wanted step is the first one whose boxes hold the photos, or the last if none does. Inside
// pages are hidden from the end, while the back cover stays shown.
TEST(TKRAutolayoutPageMutableArray, TheStepFollowsThePhotoCount)
{
    const auto album = sixPageAlbum(true);
    ASSERT_EQ(album->getPageArray().size(), 6);
    ASSERT_EQ(album->getAutolayoutPagepageUpDownDataArray(), (QStringList{"3", "4", "6"}));
    TKRAutolayoutPageMutableArray pages(album, true, QString());
    EXPECT_TRUE(pages.useAudoPageCountChange());
    EXPECT_EQ(pages.selectedXmlPageName(), "3");
    EXPECT_EQ(pages.count(), 3);
    // The original count ignores hiding and stays at six while three pages are shown.
    EXPECT_EQ(pages.orignalPageCount(), 6);
    // Boxes: 4 on step "3", 6 on "4", 10 on "6".
    EXPECT_EQ(pages.nowShowPageSetBoxCount(), 4);

    struct Case {
        const char* name;
        qint64 photos;
        const char* step;
        qint64 shown;
        QStringList names;
    };
    const Case cases[] = {
        {"as many photos as boxes keeps the step", 4, "3", 3, {"Cover", "P1", "-", "-", "-", "Back"}},
        {"one more takes the next step", 5, "4", 4, {"Cover", "P1", "P2", "-", "-", "Back"}},
        {"the first step that holds them", 7, "6", 6, {"Cover", "P1", "P2", "P3", "P4", "Back"}},
        {"equal again: no smaller step is tried", 10, "6", 6, {"Cover", "P1", "P2", "P3", "P4", "Back"}},
        {"more than any step holds: the last", 11, "6", 6, {"Cover", "P1", "P2", "P3", "P4", "Back"}},
        {"no photos: the first", 0, "3", 3, {"Cover", "P1", "-", "-", "-", "Back"}},
        {"a smaller step would do, but the count is equal", 4, "3", 3, {"Cover", "P1", "-", "-", "-", "Back"}},
    };
    // The cases share one array, so each starts from the step the previous one left; their order
    // matters. Five photos, for example, are tried on step "3" with 4 boxes and move on to "4"
    // with 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pages.updateThumbnailItems(c.photos);
        EXPECT_EQ(pages.selectedXmlPageName(), c.step);
        EXPECT_EQ(pages.count(), c.shown);
        EXPECT_EQ(shownPageNames(*album), c.names);
    }
}

TEST(TKRAutolayoutPageMutableArray, WithoutAutomaticCountOnlyAStepCodeShowsPages)
{
    struct Case {
        const char* name;
        QString code;
        qint64 shown;
        QStringList names; // "-" hidden
    };
    const Case cases[] = {
        {"a step", "4", 4, {"Cover", "P1", "P2", "-", "-", "Back"}},
        {"ALL", "ALL", 0, {"Cover", "-", "P2", "P3", "P4", "Back"}},
        {"not a step", "5", 0, {"Cover", "-", "P2", "P3", "P4", "Back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, because showing a step changes flags and names in the album.
        const auto album = sixPageAlbum(true);
        // Pages keep the flags they have unless a step is shown.
        album->getPageArray().at(1)->setShowFlag(false);
        // Gives the page the state of a hidden one, flag and name. Step "4" must bring both back;
        // "ALL" and "5" must leave the page as it is.
        album->getPageArray().at(1)->setPageName(QString(QLatin1String("")));
        const QStringList before = shownPageNames(*album);
        TKRAutolayoutPageMutableArray pages(album, false, c.code);
        EXPECT_FALSE(pages.useAudoPageCountChange());
        EXPECT_EQ(pages.count(), c.shown);
        EXPECT_EQ(shownPageNames(*album), c.shown ? c.names : before);
        pages.updateThumbnailItems(100);
        EXPECT_EQ(pages.count(), c.shown) << "no automatic count";
    }
}

TEST(TKRAutolayoutPageMutableArray, WithoutVariablePagesNothingIsCounted)
{
    const auto album = sixPageAlbum(false);
    album->getPageArray().at(2)->setShowFlag(false);
    const QStringList before = shownPageNames(*album);
    QStringList logged;
    // The message handler is a plain function pointer, so its lambda cannot capture the local list
    // and reaches it through this static pointer.
    static QStringList* s_logged = nullptr;
    s_logged = &logged;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context,
                                                                const QString& message) {
        if (QLatin1String(context.category) == QLatin1String("vz.autolayout.pages"))
            s_logged->append(message);
    });
    TKRAutolayoutPageMutableArray pages(album, true, QString());
    // The handler is in place for the constructor and for this call, and between them the message
    // must be logged twice.
    EXPECT_FALSE(pages.changeAlbumPageShowHide("4")) << "no counts for any step";
    // Put back before the checks, as the handler swallows the messages of other categories and its
    // pointer is good only while this test runs.
    qInstallMessageHandler(previous);

    EXPECT_FALSE(pages.useAudoPageCountChange());
    // With nothing to count, the selected step is the page code of the book itself.
    EXPECT_EQ(pages.selectedXmlPageName(), "6");
    EXPECT_EQ(pages.count(), 0);
    EXPECT_EQ(shownPageNames(*album), before);
    EXPECT_EQ(logged, QStringList(2, "getAutolayoutPageDecreaseProcessDic err"));
    // Neither a very small nor a very large photo count may change the step or a page.
    pages.updateThumbnailItems(1);
    pages.updateThumbnailItems(100);
    EXPECT_EQ(pages.selectedXmlPageName(), "6");
    EXPECT_EQ(shownPageNames(*album), before);
}

TEST(TKRAutolayoutPageMutableArray, UnknownStepsChangeNoPage)
{
    const auto album = sixPageAlbum(true);
    TKRAutolayoutPageMutableArray pages(album, true, QString());
    const QStringList before = shownPageNames(*album);
    EXPECT_FALSE(pages.changeAlbumPageShowHide("9"));
    // The count drops from 3 to 0 although the pages keep their flags; the next valid step sets it
    // again.
    EXPECT_EQ(pages.count(), 0);
    EXPECT_EQ(shownPageNames(*album), before);
    EXPECT_TRUE(pages.changeAlbumPageShowHide("6"));
    EXPECT_EQ(pages.count(), 6);
}

TEST(TKRAutolayoutPageMutableArray, ShownItemsAndListOperations)
{
    const auto album = sixPageAlbum(true);
    TKRAutolayoutPageMutableArray pages(album, true, QString()); // step "3": pages 0, 1 and 5 shown
    addPageAreaItems(pages);
    ASSERT_EQ(pages.array().size(), 6);
    struct Case {
        qint64 index;
        qint64 expected; // -1: none
    };
    // The index is a position among all pages. A hidden page there passes the search on to the
    // next shown one, so 2 skips the hidden pages 2, 3 and 4 and gives 5. Positions outside the
    // list give nothing.
    const Case cases[] = {{0, 0}, {2, 5}, {5, 5}, {6, -1}, {100, -1}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const auto item = pages.objectAtIndexStateShowPage(c.index);
        EXPECT_EQ(item, c.expected < 0 ? nullptr : pages.objectAtIndex(c.expected));
    }
    // With the back cover hidden too, the search from 2 runs off the end of the list.
    album->getPageArray().at(5)->setShowFlag(false);
    EXPECT_EQ(pages.objectAtIndexStateShowPage(2), nullptr) << "only hidden pages follow";

    const auto first = pages.objectAtIndex(0);
    const auto last = pages.objectAtIndex(5);
    EXPECT_TRUE(pages.exchangeObjectAtIndex(0, 5));
    EXPECT_EQ(pages.objectAtIndex(0), last);
    // Six is one past the last item, so the exchange is refused.
    EXPECT_FALSE(pages.exchangeObjectAtIndex(0, 6));
    const auto fresh = std::make_shared<TKRAutolayoutPageThumbnailPageItem>();
    EXPECT_TRUE(pages.replacePageObjectAtIndex(5, fresh));
    EXPECT_EQ(pages.objectAtIndex(5), fresh);
    EXPECT_FALSE(pages.replacePageObjectAtIndex(6, fresh));
    // Inserting at the current size is allowed and appends, which makes seven items; 8 would leave
    // a gap and is refused.
    EXPECT_TRUE(pages.insertPageObjectAtIndex(6, first));
    EXPECT_FALSE(pages.insertPageObjectAtIndex(8, first));
    EXPECT_EQ(pages.getPageAreaArray().size(), 7);
    EXPECT_EQ(pages.objectAtIndex(7), nullptr);

    // A new item starts at the first photo arrangement and has no area until the page area is laid
    // out.
    const TKRAutolayoutPageThumbnailPageItem item;
    EXPECT_EQ(item.sortThumbCnt(), 0);
    EXPECT_TRUE(item.pageArea().isNull());
}

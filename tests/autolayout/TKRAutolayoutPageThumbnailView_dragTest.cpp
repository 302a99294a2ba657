/*
 * Drags pages and templates over the page area by handing the view payloads and points, and checks
 * its answer, the drop cursor, the notices and the album's order. The current page is written to
 * mime data, a hover returns the action and sets the cursor, and a drop carries the move out. The
 * view announces the new order, and PageMoveNotes applies it to the album from within that post.
 * The last argument of the two drag calls tells whether the drag began in this process.
 */
#include "autolayout/TKRAutolayoutPageThumbnailView.h"

#include "AutolayoutPageFixtures.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRSelectLayoutBoxWindowController.h"
#include "foundation/FoundationKeys.h"
#include "palettes/DockingBoxThumbnailItem.h"
#include "platform/KeyedArchive.h"
#include "platform/NotificationCenter.h"
#include "platform/Pasteboard.h"
#include "settings/AppDelegateState.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <functional>

#include <gtest/gtest.h>

namespace {

using Kinds = QStringList;

// What a page move posts, and the window's part: the album takes the new order.
struct PageMoveNotes {
    // The entry at a place is the old index of the page that goes there.
    QList<qint64> order;
    QStringList paths;
    int fills = 0;
    std::vector<platform::ObserverGuard> guards;

    // The callbacks write through this, so the object has to stay where it was built. The album is
    // captured by shared pointer and lives at least as long as the callback.
    explicit PageMoveNotes(const std::shared_ptr<TKRAlbumObject>& album)
    {
        auto& center = platform::NotificationCenter::defaultCenter();
        guards.emplace_back(center, center.addObserver(autolayout::kAutoReplacePageNotification, nullptr,
                                                       [this, album](const platform::Notification& n) {
                                                           order = n.userInfo.value(autolayout::kPageIndexArrayKey)
                                                                       .value<QList<qint64>>();
                                                           // Runs inside the view's post, so the album already
                                                           // has the new order when control returns to the
                                                           // view.
                                                           album->replacePageOfAutolayout(order);
                                                       }));
        guards.emplace_back(center, center.addObserver(autolayout::kAutoReplacePageThumbNotification, nullptr,
                                                       [this](const platform::Notification& n) {
                                                           paths = n.userInfo.value(autolayout::kThumbPathArrayKey)
                                                                       .toStringList();
                                                       }));
        guards.emplace_back(center, center.addObserver(autolayout::kAutoSetThumbnailsNotification, nullptr,
                                                       [this](const platform::Notification& n) {
                                                           // A post that carries photos is left out of the
                                                           // count.
                                                           if (n.userInfo.isEmpty())
                                                               ++fills;
                                                       }));
    }
};

class PageAreaDrags : public pagefixtures::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        AppDelegateState::sharedInstance().setIsMoveAutolayoutFromTemplate(false);
    }

    void TearDown() override
    {
        area.reset();
        PageTest::TearDown();
    }

    void showBook(const Kinds& kinds)
    {
        // The old area goes before its album is replaced, so no view is left showing pages of a
        // released album.
        area.reset();
        album = alpages::layoutsAlbumOfKinds(kinds);
        area = alpages::showPageAreaOf(album, 3000);
    }

    TKRAutolayoutPageThumbnailView& view() const { return *area->thumbView(); }
    QRectF areaOf(qint64 index) const { return view().pageAreaArray()->objectAtIndex(index)->pageArea(); }
    // With no page hidden, the left half of page n means the gap before it, cursor n, and the
    // right half the gap after it, cursor n + 1. The points sit a quarter of the width from either
    // edge, well away from the middle.
    QPointF leftHalf(qint64 index) const { return QPointF(areaOf(index).x() + areaOf(index).width() * 0.25, 50); }
    QPointF rightHalf(qint64 index) const { return QPointF(areaOf(index).x() + areaOf(index).width() * 0.75, 50); }

    // The payload of a drag of the page.
    std::unique_ptr<QMimeData> pageDrag(qint64 index)
    {
        // The payload is written for the current page, so asking for a drag also changes which
        // page is current.
        view().setCurrentPageNumber(index);
        auto data = std::make_unique<QMimeData>();
        view().writePageDragPayload(data.get());
        return data;
    }

    // The album's pages by their first names, in book order.
    QList<const TKRPageObject*> pages() const
    {
        // Raw pointers compare the pages by identity. The album owns them, so a list is good only
        // while that album lives.
        QList<const TKRPageObject*> out;
        for (const auto& page : album->getPageArray())
            out.append(page.get());
        return out;
    }

    std::shared_ptr<TKRAlbumObject> album;
    std::unique_ptr<TKRAutolayoutPageViewController> area;
};

} // namespace

TEST_F(PageAreaDrags, InnerPagesStayBetweenTheCoversAndAPageOnItsOwnPlaceIsRefused)
{
    showBook({"F", "P", "P", "P", "P", "B"});
    // The destination is the index the page would have after the move. The covers hold 0 and 5,
    // which leaves 1 to 4 for the inner pages.
    const struct {
        const char* name;
        qint64 source;
        qint64 destination;
        bool allowed;
    } moves[] = {
        {"inner page before the front cover", 1, 0, false},
        {"inner page after the back cover", 2, 5, false},
        {"the front cover among the inner pages", 0, 2, false},
        {"s = d", 3, 3, false},
        {"among the inner pages", 1, 4, true},
        {"back among them", 4, 1, true},
        {"an index outside the book", 1, 9, false},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        EXPECT_EQ(view().canDropPageItem(move.source, move.destination), move.allowed);
    }

    const auto drag = pageDrag(1);
    // Page 1 is dragged, so its left half and the right half of page 0 both mean gap 1, where it
    // already is. Gap 5, before the back cover, is allowed; gap 0 and gap 6 lie outside the
    // covers.
    const struct {
        const char* name;
        QPointF point;
        Qt::DropAction action;
        qint64 cursor;
    } hovers[] = {
        {"the front cover's left half", leftHalf(0), Qt::IgnoreAction, -1},
        {"the back cover's right half", rightHalf(5), Qt::IgnoreAction, -1},
        {"its own left half", leftHalf(1), Qt::IgnoreAction, -1},
        {"the right half of the page before it", rightHalf(0), Qt::IgnoreAction, -1},
        {"the back cover's left half", leftHalf(5), Qt::MoveAction, 5},
        {"the right half of the third inner page", rightHalf(3), Qt::MoveAction, 4},
        {"no page there", QPointF(areaOf(5).right() + 20, 50), Qt::IgnoreAction, -1},
    };
    for (const auto& hover : hovers) {
        SCOPED_TRACE(hover.name);
        // The hover sets the cursor that the next line reads. The last row follows an accepted
        // one, so its -1 shows that a refused hover clears the cursor.
        EXPECT_EQ(view().dragOperationAt(drag.get(), hover.point, true), hover.action);
        EXPECT_EQ(view().pageDraggedNumber(), hover.cursor);
    }
    const QList<const TKRPageObject*> before = pages();
    // The drop tests the place itself; the hover before it was at another point.
    EXPECT_FALSE(view().performDragOperationAt(drag.get(), leftHalf(0), true));
    EXPECT_EQ(pages(), before);
}

TEST_F(PageAreaDrags, APageDroppedOnAPagesRightHalfGoesAfterIt)
{
    showBook({"P", "P", "P", "P", "P", "P"});
    // One photo for each page lets the posted path list show the order of the pages.
    const QStringList photos = alpages::writeLayoutsPhotos(6);
    for (int i = 0; i < 6; ++i)
        alpages::fillLayoutsPage(*album->getPageArray().at(i), {photos.at(i)});
    PageMoveNotes notes(album);
    const QList<const TKRPageObject*> before = pages();

    // Page 2 on page 5's right half.
    const auto drag = pageDrag(1);
    // The right half of index 4 is gap 5. Taking page 1 out moves the later pages down by one, so
    // it ends at 5 - 1 = 4.
    ASSERT_EQ(view().dragOperationAt(drag.get(), rightHalf(4), true), Qt::MoveAction);
    ASSERT_TRUE(view().performDragOperationAt(drag.get(), rightHalf(4), true));
    EXPECT_EQ(notes.order, (QList<qint64>{0, 2, 3, 4, 1, 5}));
    EXPECT_EQ(pages(), (QList<const TKRPageObject*>{before[0], before[2], before[3], before[4], before[1], before[5]}));
    for (qint64 i = 0; i < 6; ++i)
        EXPECT_EQ(view().pageAreaArray()->objectAtIndex(i)->pageObj().get(), pages().at(i)) << "the page items follow";
    EXPECT_EQ(view().currentPageNumber(), 4) << "the moved page is current";
    EXPECT_EQ(notes.paths, (QStringList{photos[0], photos[2], photos[3], photos[4], photos[1], photos[5]}))
        << "the photo list follows the pages";
    // The pages hold photos, so their paths are posted and no fill without photos is.
    EXPECT_EQ(notes.fills, 0);
    EXPECT_EQ(view().pageDraggedNumber(), -1);
    EXPECT_TRUE(view().isEdited());

    // The last page's right half: the cursor at its right edge, the page goes last.
    const auto last = pageDrag(0);
    // Gap 6 lies after the last of six pages. Less the place that page 0 leaves, the page lands at
    // index 5.
    ASSERT_EQ(view().dragOperationAt(last.get(), rightHalf(5), true), Qt::MoveAction);
    EXPECT_EQ(view().pageDraggedNumber(), 6);
    // Grabbed before the drop, because a finished drop sets the cursor back to -1 and the bar goes
    // with it.
    const QImage drawn = view().grab().toImage();
    const int edge = int(areaOf(5).right());
    EXPECT_EQ(QColor(drawn.pixel(edge, 88)), QColor(92, 92, 92)) << "the cursor's bar";
    const auto* moved = pages().at(0);
    ASSERT_TRUE(view().performDragOperationAt(last.get(), rightHalf(5), true));
    EXPECT_EQ(pages().last(), moved);
}

// A page payload that carries no page index of the area (the key missing, not
// a whole number, a page outside the book) moves no page: read as page 0 it
// would move the first page.
TEST_F(PageAreaDrags, APagePayloadWithoutAPageIndexMovesNoPage)
{
    showBook({"P", "P", "P", "P"});
    const QString type = platform::pasteboardMimeType(autolayout::kAutoPageThumbnailDragging);
    const auto payload = [&type](const std::function<void(platform::ArchiveEncoder&)>& fill) {
        // A page index travels as an archived NSNumber with a whole number under the key "value";
        // the callback can leave that out or fill it with something else.
        platform::ArchiveEncoder number(QStringLiteral("NSNumber"));
        fill(number);
        auto data = std::make_unique<QMimeData>();
        data->setData(type, number.encodedData());
        return data;
    };
    // The last index of four pages is 3, so 4 is the nearest one outside the book.
    const struct {
        const char* name;
        std::function<void(platform::ArchiveEncoder&)> fill;
    } payloads[] = {
        {"no index", [](platform::ArchiveEncoder&) {}},
        {"a text", [](platform::ArchiveEncoder& a) { a.encodeString(QStringLiteral("value"), QStringLiteral("x")); }},
        {"past the last page", [](platform::ArchiveEncoder& a) { a.encodeInt64(QStringLiteral("value"), 4); }},
    };
    for (const auto& bad : payloads) {
        SCOPED_TRACE(bad.name);
        const auto data = payload(bad.fill);
        const QList<const TKRPageObject*> before = pages();
        // For page 0 this would be a permitted place, gap 3, so a bad payload read as 0 would be
        // accepted here and the test would fail.
        EXPECT_EQ(view().dragOperationAt(data.get(), rightHalf(2), true), Qt::IgnoreAction);
        EXPECT_EQ(view().pageDraggedNumber(), -1);
        EXPECT_FALSE(view().performDragOperationAt(data.get(), rightHalf(2), true));
        EXPECT_EQ(pages(), before);
    }
}

TEST_F(PageAreaDrags, PagesHiddenBeforeTheBackCoverNeitherTakeADropNorShiftIt)
{
    showBook({"F", "P", "P", "P", "P", "P", "B"});
    // The shown pages are then 0, 1, 2, 3 and 6, with the covers at 0 and 6.
    for (int hidden : {4, 5})
        album->getPageArray().at(hidden)->setShowFlag(false);
    // The flags were set on the album's pages and not through the view, so the areas are worked
    // out again before points are taken from them.
    view().calcThumbnailSizeRate();
    PageMoveNotes notes(album);
    const auto drag = pageDrag(1);
    EXPECT_EQ(view().dragOperationAt(drag.get(), rightHalf(6), true), Qt::IgnoreAction) << "past the back cover";
    ASSERT_EQ(view().dragOperationAt(drag.get(), leftHalf(6), true), Qt::MoveAction);
    // The cursor counts shown pages, among which the back cover has index 4. The posted order
    // counts the pages of the book, hidden ones included.
    EXPECT_EQ(view().pageDraggedNumber(), 4) << "before the back cover, the fifth shown page";
    ASSERT_TRUE(view().performDragOperationAt(drag.get(), leftHalf(6), true));
    // Page 1 lands behind page 3, and the hidden pages 4 and 5 keep their places ahead of the
    // cover.
    EXPECT_EQ(notes.order, (QList<qint64>{0, 2, 3, 1, 4, 5, 6})) << "after the last shown inner page";
    EXPECT_EQ(notes.fills, 1) << "no photo in the pages: a fill without photos";
    EXPECT_TRUE(notes.paths.isEmpty());
}

TEST_F(PageAreaDrags, TemplatesGoOnTheCurrentPageOnlyAndForeignPayloadsAreRefused)
{
    // Templates come from the chooser, open over the current page with its box area chosen.
    TKRAutolayoutLayoutBoxChooser::FactoryHook::install(TKRSelectLayoutBoxWindowController::factory());
    showBook({"P", "P", "P"});
    // The chooser is made while the area is built, so the hook can be emptied at once. An ASSERT
    // that fails further down then leaves no factory behind for other tests.
    TKRAutolayoutLayoutBoxChooser::FactoryHook::install({});
    const QString path = testsupport::sandboxDir() + "/drop/two.txt";
    ASSERT_TRUE(TKRBoxTemplate::writeBoxTemplateFile(path, alpages::layoutsTemplate("A", "L", 2), nullptr));
    // The payload has two levels: an archive for each item, and around them a list archive that
    // holds the items under the list key.
    const auto templateDrag = [](const QList<QString>& paths) {
        QList<platform::ArchiveEncoder> archived;
        for (const QString& file : paths) {
            DockingBoxThumbnailItem item;
            item.setBoxFilePath(file);
            platform::ArchiveEncoder coder(item.archiveClassName());
            item.encodeWithCoder(coder);
            archived.append(coder);
        }
        platform::ArchiveEncoder list(foundation::kThumbnailListClassName);
        list.encodeObjectArray(foundation::kThumbnailListKey, archived);
        auto data = std::make_unique<QMimeData>();
        data->setData(platform::pasteboardMimeType(autolayout::kAutoBoxThumbnailDragging), list.encodedData());
        return data;
    };
    const auto drag = templateDrag({path});
    view().setCurrentPageNumber(0);
    view().clickChangeLayoutBtn();
    ASSERT_TRUE(view().isVisibleSelectBoxWndCtrlFlag());
    // A hover over another page still answers with a move; whether it is the current page is
    // checked at the drop.
    EXPECT_EQ(view().dragOperationAt(drag.get(), leftHalf(2), true), Qt::MoveAction);
    EXPECT_FALSE(view().performDragOperationAt(drag.get(), leftHalf(2), true)) << "another page than the current one";
    EXPECT_TRUE(album->getPageArray().at(2)->boxObjectArray().isEmpty());
    // The temporary payload lives to the end of the full expression, so the raw pointer stays
    // valid during the call.
    EXPECT_FALSE(view().performDragOperationAt(templateDrag({}).get(), leftHalf(0), true)) << "an empty payload";
    EXPECT_FALSE(view().performDragOperationAt(drag.get(), leftHalf(0), false)) << "from another process";
    EXPECT_TRUE(album->getPageArray().at(0)->boxObjectArray().isEmpty());
    // The same payload, now on the current page and from this process, is taken, and the empty
    // page gets the template's two boxes.
    ASSERT_TRUE(view().performDragOperationAt(drag.get(), leftHalf(0), true));
    EXPECT_EQ(album->getPageArray().at(0)->boxObjectArray().size(), 2);
    EXPECT_TRUE(view().isEditedBoxLayoutSet());

    // Page payloads: from another process, naming a page outside the book, or not ours.
    PageMoveNotes notes(album);
    // Page 0 into gap 2 is a permitted move, so the place is no reason to refuse the two events
    // below.
    const auto page = pageDrag(0);
    QDragEnterEvent enter(leftHalf(2).toPoint(), Qt::MoveAction, page.get(), Qt::LeftButton, Qt::NoModifier);
    // Accepted beforehand, so that false afterwards is the view's own answer.
    enter.setAccepted(true);
    QCoreApplication::sendEvent(&view(), &enter);
    EXPECT_FALSE(enter.isAccepted()) << "Qt names no source for a drag from another process";
    // Qt hands a drop only to the widget that took the drag's entry: the drop goes
    // to the view itself, as it would if the entry had been taken.
    QDropEvent drop(rightHalf(1), Qt::MoveAction, page.get(), Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(true);
    // QWidget declares event as protected, QObject as public. The call through the base is virtual
    // and still reaches the view's handler.
    static_cast<QObject&>(view()).event(&drop);
    EXPECT_FALSE(drop.isAccepted());
    QMimeData outside;
    platform::ArchiveEncoder number(QStringLiteral("NSNumber"));
    // The book has three pages, so 7 is outside it. The calls below say the drag is from this
    // process, which leaves the index as the ground for refusal.
    number.encodeInt64(QStringLiteral("value"), 7);
    outside.setData(platform::pasteboardMimeType(autolayout::kAutoPageThumbnailDragging), number.encodedData());
    EXPECT_EQ(view().dragOperationAt(&outside, rightHalf(1), true), Qt::IgnoreAction);
    EXPECT_FALSE(view().performDragOperationAt(&outside, rightHalf(1), true));
    QMimeData garbage;
    // The type is the right one but the bytes are no archive, so the drop has to return false
    // instead of falling back on some page.
    garbage.setData(platform::pasteboardMimeType(autolayout::kAutoPageThumbnailDragging), "not an archive");
    EXPECT_FALSE(view().performDragOperationAt(&garbage, rightHalf(1), true));
    EXPECT_TRUE(notes.order.isEmpty()) << "no page moved";
}

TEST_F(PageAreaDrags, TheDragImageIsTheCurrentPageAtRestFaded)
{
    showBook({"P", "P"});
    EXPECT_TRUE(view().pageDraggImage().isNull()) << "no current page";
    view().setCurrentPageNumber(1);
    const QImage image = view().pageDraggImage();
    // The sizes have to agree before pixels are read: x 0 at half the height is then on the page's
    // frame, and the middle is well inside it.
    ASSERT_EQ(image.size(), areaOf(1).size().toSize());
    const QColor frame = QColor::fromRgba(image.pixel(0, image.height() / 2));
    // An opacity of 0.6 gives 0.6 * 255 = 153; the tolerance of 2 leaves room for rounding while
    // painting.
    EXPECT_NEAR(frame.alpha(), 153, 2) << "the frame at 0.6";
    EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 0) << "no preview, nothing behind";
}

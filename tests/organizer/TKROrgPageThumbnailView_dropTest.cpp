/*
 * Sends hand-built drag and drop events to a page strip and checks where photos, whole pages and
 * image files end up. A mouse press and move starts a drag, which DragStrip finishes at once
 * inside beginDraggingSession, feeding the drop back to the strip if dropAt is set and then
 * reporting the end. Drags from elsewhere go through moveOver and dropAt of the fixture, with
 * payloads from gridPhotos, pageDrag and files. The drop source is shared state on the strip: it
 * is set before the events and cleared after them. A test must therefore fill in dropAt and endAt
 * before it moves the mouse.
 */
#include "organizer/TKROrgPageThumbnailView.h"

#include "PageStripFixtures.h"
#include "FakeAppDelegate.h"

#include "foundation/FoundationKeys.h"
#include "organizer/OrgPageStripKeys.h"
#include "organizer/TKROrgBaseThumbnailView.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "platform/KeyedArchive.h"
#include "platform/Pasteboard.h"

#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace pagestrip;

// A strip whose drags run without Qt's drag loop: a drag that is dropped back
// is handed to the strip itself at dropAt, then it ends at endAt (strip
// coordinates) with what that drop answered.
class DragStrip : public TKROrgPageThumbnailView {
public:
    // Counts started sessions, so a test can tell a refused drag from one that began and changed
    // nothing.
    int drags = 0;
    QMimeData dragged;
    QImage dragImage;
    // Left empty, no drop event is sent and the session ends with IgnoreAction, as when no target
    // took the drag.
    std::optional<QPointF> dropAt;
    QPointF endAt{-500, -500};

    // Page and place of the insertion mark for photos; the tests read a page of -1 as no mark.
    std::pair<qint64, qint64> photoCursor() const { return {m_thumbDraggedPage, m_thumbDraggedLocal}; }
    qint64 pageCursor() const { return m_pageDraggedNumber; }

protected:
    // Runs the whole drag synchronously, so when the mouse move that started it returns, the drop
    // and its clean-up are done and a test can check the pages straight away.
    void beginDraggingSession(QDrag* drag) override
    {
        ++drags;
        // The payload is copied format by format because QDrag owns its mime data and is deleted
        // later, while tests read the copy after the session. Clearing first keeps formats of an
        // earlier drag out.
        dragged.clear();
        for (const QString& format : drag->mimeData()->formats())
            dragged.setData(format, drag->mimeData()->data(format));
        dragImage = drag->pixmap().toImage();
        Qt::DropAction operation = Qt::IgnoreAction;
        if (dropAt) {
            // The hand-built events name no source widget, so the strip is told that the drag is
            // its own; a photo move from another source is refused.
            setDropSourceForTesting(this);
            // Qt delivers a drop only to the widget that took the drag's entry.
            QDragEnterEvent enter(dropAt->toPoint(), Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton,
                                  Qt::NoModifier);
            QCoreApplication::sendEvent(this, &enter);
            QDropEvent drop(*dropAt, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(this, &drop);
            // A refused drop leaves IgnoreAction in place, and together with endAt this decides
            // whether the photo stays on its page.
            if (drop.isAccepted())
                operation = drop.dropAction();
            setDropSourceForTesting(nullptr);
        }
        drag->deleteLater();
        // Comes after the drop, as the end of a real drag does, and takes global coordinates,
        // hence the mapping of endAt from the strip.
        draggingSessionEndedAtPoint(mapToGlobal(endAt.toPoint()), operation);
    }
};

// Changes just the collaboration answer of the fake delegate, so the refusal it causes can be put
// down to that flag.
struct Collaborating : testsupport::FakeAppDelegate {
    bool isPirolexCollabo() const override { return true; }
};

class PageStripDropTest : public PageStripTest<DragStrip> {
protected:
    void SetUp() override
    {
        PageStripTest::SetUp();
        m_strip->setUpDragOperation();
    }

    // Whether a drag entering and moving over the point is taken.
    bool moveOver(const QMimeData& data, QPointF point, QObject* source)
    {
        // A null source stands for a drag from another program, as in Qt; a widget or object
        // stands for one inside this program.
        m_strip->setDropSourceForTesting(source);
        QDragEnterEvent enter(point.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_strip, &enter);
        QDragMoveEvent move(point.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_strip, &move);
        m_strip->setDropSourceForTesting(nullptr);
        // Reports the move event, not the entry, so a strip that takes the entry but refuses this
        // point yields false.
        return move.isAccepted();
    }

    // Enter, move and drop at the point; whether the drop was taken.
    bool dropAt(const QMimeData& data, QPointF point, QObject* source)
    {
        // Enters and moves first, so the strip has gone through the same steps as in a real drag.
        // moveOver clears the source on its way out, so it is set again for the drop.
        moveOver(data, point, source);
        m_strip->setDropSourceForTesting(source);
        QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_strip, &drop);
        m_strip->setDropSourceForTesting(nullptr);
        return drop.isAccepted();
    }

    // The entries are variants, not strings, so that a test can slip in one of a wrong type.
    static std::unique_ptr<QMimeData> gridPhotos(const QVariantList& entries)
    {
        platform::ArchiveEncoder list(foundation::kThumbnailListClassName);
        list.encodeValue(foundation::kThumbnailListKey, entries);
        auto data = std::make_unique<QMimeData>();
        data->setData(platform::pasteboardMimeType(organizer::kOrganizerImageThumbnailDragging), list.encodedData());
        return data;
    }

    // Class name and index are both open, which lets a test build a well-formed archive that the
    // strip still has to refuse.
    static std::unique_ptr<QMimeData> pageDrag(const QString& className, const QVariant& index)
    {
        platform::ArchiveEncoder archive(className);
        archive.encodeValue(organizer::kOrgPageIndexArchiveKey, index);
        auto data = std::make_unique<QMimeData>();
        data->setData(platform::pasteboardMimeType(organizer::kOrganizerPageThumbnailDragging), archive.encodedData());
        return data;
    }

    static std::unique_ptr<QMimeData> files(const QList<QUrl>& urls)
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(urls);
        return data;
    }

    // A drag of the photo at the place with the mouse.
    void dragPhoto(qint64 page, qint64 place, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The 20 pixel move is what turns the press into a drag. No release follows, because the
        // session has already ended inside the move.
        const QPointF from = cellOf(page, place).center();
        sendMouse(m_strip, QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
        sendMouse(m_strip, QEvent::MouseMove, from + QPointF(20, 0), Qt::LeftButton, modifiers);
    }

    // Fifteen pixels off the centre is enough to choose a side: the left half means the gap before
    // the photo, the right half the gap after it.
    QPointF leftHalf(qint64 page, qint64 place) const { return cellOf(page, place).center() - QPointF(15, 0); }
    QPointF rightHalf(qint64 page, qint64 place) const { return cellOf(page, place).center() + QPointF(15, 0); }
};

// Each row drops n and a. On page 0, which holds a and b, only n goes in: right of b gives a, b, n
// and left of b gives a, n, b. Page 1 is empty and takes both, in payload order.
TEST_F(PageStripDropTest, GridPhotosGoIntoTheGapUnderTheMouse)
{
    enum Target { RightOfLast, LeftOfLast, EmptyPage };
    const struct {
        const char* name;
        qint64 page;
        Target target;
        QStringList expected;
        bool cursor;
    } rows[] = {
        {"right half of the last photo", 0, RightOfLast, {"a", "b", "n"}, true},
        {"left half of the last photo", 0, LeftOfLast, {"a", "n", "b"}, true},
        {"a page without photos", 1, EmptyPage, {"n", "a"}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        buildWithPhotos({{"a", "b"}, {}});
        const QPointF point = row.target == RightOfLast  ? rightHalf(0, 1)
                              : row.target == LeftOfLast ? leftHalf(0, 1)
                                                         : m_strip->pageAreaArray().at(1)->pageArea().center();
        const QString n = photo("n");
        const auto data = gridPhotos({n, photo("a")});
        ASSERT_TRUE(moveOver(*data, point, m_strip));
        // The mark shows a gap beside a photo, so the page without photos is expected to have none
        // although the drag is taken.
        EXPECT_EQ(m_strip->photoCursor().first, row.cursor ? row.page : -1);
        EXPECT_TRUE(dropAt(*data, point, m_strip));
        // a is on page 0 already, and goes only to another page.
        EXPECT_EQ(namesOnPage(row.page), row.expected);
        EXPECT_EQ(m_strip->currentPageNumber(), row.page);
        EXPECT_EQ(m_strip->selectedFiles().first(), n) << "the inserted photos become the selection";
        // A mark left behind after the drop would keep showing a gap that is no longer offered.
        EXPECT_EQ(m_strip->photoCursor().first, -1);
    }
}

TEST_F(PageStripDropTest, PhotosMoveWithinAndBetweenPages)
{
    buildWithPhotos({{"a", "b", "c", "d"}});
    // The gap before d is place 3 while a still stands at place 0. Once a is lifted out, it lands
    // at place 2, giving b, c, a, d.
    m_strip->dropAt = leftHalf(0, 3);
    dragPhoto(0, 0);
    ASSERT_EQ(m_strip->drags, 1);
    EXPECT_TRUE(BaseThumbnailView::dataType(organizer::kOrganizerSortedImageThumbnailDragging, &m_strip->dragged));
    EXPECT_EQ(namesOnPage(0), (QStringList{"b", "c", "a", "d"}));

    // Page 1 holds x already: only y moves.
    build(2);
    const QString x = photo("x");
    m_strip->insertThumbnailItems({listItem(x), listItem(photo("y"))}, 0, 0);
    m_strip->insertThumbnailItem(listItem(x), 1, 0);
    m_strip->setRelatedDispArg(true);
    // Worked out before the drag begins, since the drop happens inside dragPhoto.
    m_strip->dropAt = rightHalf(1, 0);
    dragPhoto(0, 1);
    EXPECT_EQ(namesOnPage(0), QStringList{"x"});
    EXPECT_EQ(namesOnPage(1), (QStringList{"x", "y"}));
    EXPECT_EQ(m_strip->currentPageNumber(), 1);
}

// Dragging out removes a photo only if nobody took the drop and it ended outside the strip. The
// three rows vary these two conditions, with b as the dragged photo.
TEST_F(PageStripDropTest, APhotoDraggedOutLeavesItsPage)
{
    const struct {
        const char* name;
        std::optional<QPointF> dropAt;
        QPointF endAt;
        QStringList expected;
    } rows[] = {
        {"dropped nowhere, outside the strip", std::nullopt, {-500, -500}, {"a"}},
        {"dropped back on its page", QPointF(127, 42), {127, 42}, {"a", "b"}},
        {"refused inside the strip", std::nullopt, {400, 40}, {"a", "b"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        buildWithPhotos({{"a", "b"}});
        m_strip->dropAt = row.dropAt;
        m_strip->endAt = row.endAt;
        dragPhoto(0, 1);
        ASSERT_EQ(m_strip->drags, 1);
        EXPECT_FALSE(m_strip->dragImage.isNull());
        EXPECT_EQ(namesOnPage(0), row.expected);
        // The next row again expects exactly one drag, so the count goes back to zero.
        m_strip->drags = 0;
    }
}

// The kinds are A, B, B, B, C, so page 1 may go to 3 and page 3 to 1, but not to the places of the
// cover or the back. Its own place and index 5, one past the last page, are refused as well.
TEST_F(PageStripDropTest, PageAllocationsMoveOnlyAmongPagesOfTheirKind)
{
    show(albumOfPages({"cover", "p1", "p2", "p3", "back"}, {"A", "B", "B", "B", "C"}));
    EXPECT_TRUE(m_strip->canDropPageItem(1, 3));
    EXPECT_TRUE(m_strip->canDropPageItem(3, 1));
    EXPECT_FALSE(m_strip->canDropPageItem(1, 0));
    EXPECT_FALSE(m_strip->canDropPageItem(1, 4));
    EXPECT_FALSE(m_strip->canDropPageItem(1, 1));
    EXPECT_FALSE(m_strip->canDropPageItem(1, 5));

    // One photo with its own name per page shows afterwards which page's contents went where.
    for (qint64 p = 0; p < 5; ++p)
        m_strip->insertThumbnailItem(listItem(photo(QStringLiteral("on%1").arg(p))), p, 0);
    m_strip->setRelatedDispArg(true);
    const QRectF page1 = m_strip->pageAreaArray().at(1)->pageArea();
    const QRectF page3 = m_strip->pageAreaArray().at(3)->pageArea();
    // Before page 0 is no place for an inner page.
    const auto leftOfCover = pageDrag(organizer::kOrgPageIndexArchiveClass, qint64(1));
    EXPECT_FALSE(moveOver(*leftOfCover, m_strip->pageAreaArray().at(0)->pageArea().center() - QPointF(50, 0), m_strip));
    EXPECT_EQ(m_strip->pageCursor(), -1);

    // Page 1 dragged by its name band to the right half of page 3: final index 3.
    const QPointF band = m_strip->pageInfoArea(page1).center();
    // The gap after page 3 is position 4 while page 1 is still in its place; taking page 1 out
    // first makes it index 3.
    m_strip->dropAt = QPointF(page3.center().x() + 20, 40);
    sendMouse(m_strip, QEvent::MouseButtonPress, band, Qt::LeftButton);
    sendMouse(m_strip, QEvent::MouseMove, band + QPointF(20, -20), Qt::LeftButton);
    ASSERT_EQ(m_strip->drags, 1);
    EXPECT_EQ(m_strip->draggedPageIndex(&m_strip->dragged), 1);
    // The drag picture covers the whole page, although the press was on the name band alone.
    EXPECT_EQ(m_strip->dragImage.size(), page1.size().toSize());
    EXPECT_EQ(m_strip->currentPageNumber(), 3);
    QStringList photos, names;
    for (qint64 p = 0; p < 5; ++p) {
        photos.append(namesOnPage(p).join(QLatin1Char(',')));
        names.append(m_strip->pageAreaArray().at(p)->pageName());
    }
    // The photos travel with the page, from on1 at index 1 to index 3, while the names stay with
    // their positions.
    EXPECT_EQ(photos, (QStringList{"on0", "on2", "on3", "on1", "on4"}));
    EXPECT_EQ(names, (QStringList{"cover", "p1", "p2", "p3", "back"}));
    EXPECT_TRUE(m_strip->isEdited());
}

// Of the four addresses only the link adds a photo: the first is not local, the folder is no
// image, and a.jpg is on the page already.
TEST_F(PageStripDropTest, FileDropsTakeLocalUsableImages)
{
    buildWithPhotos({{"a"}});
    const QString target = photo("target");
    const QString link = m_dir.filePath(QStringLiteral("link.jpg"));
    ASSERT_TRUE(QFile::link(target, link));
    QDir(m_dir.path()).mkdir(QStringLiteral("folder"));
    // Has to exist before the drop, whose notification it records.
    PostedByStrip posted(m_strip);
    const auto data = files({QUrl(QStringLiteral("https://example.com/remote.jpg")), QUrl::fromLocalFile(link),
                             QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("folder"))),
                             QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("a.jpg")))});
    // Files come from any program.
    EXPECT_TRUE(dropAt(*data, rightHalf(0, 0), nullptr));
    EXPECT_EQ(namesOnPage(0), (QStringList{"a", "target"}));
    const auto* created = posted.last(organizer::kOrganizerCreateThumbnailNotification);
    ASSERT_NE(created, nullptr);
    const auto items = created->userInfo.value(organizer::kOrgThumbnailItemsKey).value<OrgItemList>();
    ASSERT_EQ(items.size(), 1);
    // The new item carries the path of the link's target, not that of the link itself.
    EXPECT_EQ(items.first()->filePath(), target);

    // In a collaboration the feedback stays, the drop is refused.
    Collaborating collaboration;
    // Declared after the delegate it points to, so it is destroyed first and the pointer does not
    // outlive the object.
    AppDelegateServices::Scoped installed(&collaboration);
    const auto more = files({QUrl::fromLocalFile(photo("more"))});
    EXPECT_TRUE(moveOver(*more, rightHalf(0, 1), nullptr));
    EXPECT_FALSE(dropAt(*more, rightHalf(0, 1), nullptr));
    EXPECT_EQ(namesOnPage(0), (QStringList{"a", "target"}));
}

// All rows share one strip, since a refusal must leave the counts at 2 and 1. Each pairs a payload
// with a source so that a single thing is wrong, such as index 7 on a strip of two pages.
TEST_F(PageStripDropTest, ForeignAndDamagedPayloadsAreRefused)
{
    buildWithPhotos({{"a", "b"}, {"c"}});
    const QString n = photo("n");
    QObject elsewhere;
    QMimeData ownMove;
    // The bytes are no archive, but the row that uses them is about the source: the move comes
    // from an object other than the strip.
    ownMove.setData(platform::pasteboardMimeType(organizer::kOrganizerSortedImageThumbnailDragging), "x");
    const struct {
        const char* name;
        std::unique_ptr<QMimeData> data;
        QObject* source;
    } rows[] = {
        {"grid photos from another process", gridPhotos({n}), nullptr},
        {"grid photos with an entry that is no text", gridPhotos({n, qint64(3)}), &elsewhere},
        {"a page index that is no page", pageDrag(organizer::kOrgPageIndexArchiveClass, qint64(7)), m_strip},
        {"a page index of another class", pageDrag(QStringLiteral("Other"), qint64(1)), m_strip},
        {"a page index that is no number", pageDrag(organizer::kOrgPageIndexArchiveClass, QStringLiteral("1")), m_strip},
        {"a photo move from another view", std::unique_ptr<QMimeData>(), &elsewhere},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A row without data of its own stands for the foreign photo move.
        const QMimeData& data = row.data ? *row.data : ownMove;
        EXPECT_FALSE(dropAt(data, rightHalf(1, 0), row.source));
        EXPECT_EQ(pageCounts(), (QList<qint64>{2, 1}));
    }
    // Off the pages nothing is taken.
    build(1);
    // The same kind of payload from the same source is taken over a page in the first test, so
    // here the point alone is the reason for the refusal.
    EXPECT_FALSE(dropAt(*gridPhotos({n}), QPointF(595, 40), m_strip));
    EXPECT_EQ(pageCounts(), QList<qint64>{0});
}

} // namespace

#include "output/PreviewThumbnailView.h"

#include "BookFixtures.h"

#include "output/PreviewThumbnailItem.h"

#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "palettes/DockingManager.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A book whose pages use the data files in the order given: "A" is twice as
// wide as high, "B" as high as "A" and half as wide.
std::shared_ptr<TKRAlbumObject> stripBook(const QByteArrayList& files)
{
    const QString path = bookfixtures::writeSpec(
        QStringLiteral("strip.xml"),
        bookfixtures::bookSpec("<files>" + bookfixtures::dataFile("A", 2000, 1000)
                               + bookfixtures::dataFile("B", 1000, 1000) + "</files>"
                               + bookfixtures::pageSetOfFiles(files)));
    return TKRAlbumObject::albumWithSpecXml(path);
}

// The strip noting, for every picture that arrives, how many turns of the
// event loop (ticks of a 0-ms timer) had been seen by then.
class RecordingStrip : public PreviewThumbnailView {
public:
    using PreviewThumbnailView::PreviewThumbnailView;
    void drawThumbnailAndInfoString(const ItemPtr& item) override
    {
        arrivals.push_back({item, ticks});
        PreviewThumbnailView::drawThumbnailAndInfoString(item);
        if (arrivals.size() == 1 && onFirstArrival)
            onFirstArrival();
    }
    struct Arrival {
        ItemPtr item;
        int ticks = 0;
    };
    std::vector<Arrival> arrivals;
    int ticks = 0;
    std::function<void()> onFirstArrival;
};

qsizetype drawnCount(const BaseThumbnailView& strip)
{
    qsizetype drawn = 0;
    for (const auto& item : strip.viewArray())
        drawn += item->smallThumbCGImage().isNull() ? 0 : 1;
    return drawn;
}

bool isPending(const BaseThumbnailView::ItemPtr& item)
{
    const auto* preview = dynamic_cast<const PreviewThumbnailItem*>(item.get());
    return preview && preview->isPending();
}

// The picture covers the page's box in the list, a part of a pixel counted whole.
void expectPictureOfItsBox(const BaseThumbnailItem& item)
{
    SCOPED_TRACE(item.thumbIndex());
    const QSize picture = item.smallThumbCGImage().size();
    EXPECT_NEAR(picture.width(), double(item.width()), 1.0);
    EXPECT_NEAR(picture.height(), double(item.height()), 1.0);
}

// Turns the event loop until the strip's pictures are all drawn.
void waitForFill(const BaseThumbnailView& strip)
{
    const QDeadlineTimer deadline(20000);
    while (strip.isListing() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    ASSERT_FALSE(strip.isListing());
}

// Turns the event loop until the strip has shown at least one picture.
void waitForFirstPicture(const RecordingStrip& strip)
{
    const QDeadlineTimer deadline(20000);
    while (strip.arrivals.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(strip.arrivals.empty());
}

class PreviewStripTest : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        manager = std::make_unique<DockingManager>();
        holder.resize(1500, 1000);
    }
    void TearDown() override
    {
        delete strip;
        manager.reset();
        BookTest::TearDown();
    }
    void load(const std::shared_ptr<TKRAlbumObject>& album)
    {
        ASSERT_TRUE(album);
        book = album;
        manager->setBookInfo(album.get());
        strip = new RecordingStrip(&holder);
        show(album, album->getPageArray());
        waitForFill(*strip);
    }
    // The strip starts filling with the pages; the album answers the largest page.
    void show(const std::shared_ptr<TKRAlbumObject>& album, const TKRAlbumObject::PageList& pages)
    {
        manager->setBookInfo(album.get());
        strip->setDockingManager(manager.get());
        strip->setAlbum(album);
        strip->setThumbnailSize(QRectF(0, 0, 1500, 1000), pages.size());
        strip->createPreviewThumbnail(pages);
        strip->setRelatedDispArg(true);
    }
    qint64 selected() const { return strip->selIndexes().isEmpty() ? -1 : strip->selIndexes().first(); }

    std::unique_ptr<DockingManager> manager;
    std::shared_ptr<TKRAlbumObject> book;
    QWidget holder;
    RecordingStrip* strip = nullptr;
};

TEST(PreviewStripCells, ColumnsAndRowsMakeEveryPageFitWithoutScrolling)
{
    const struct {
        qint64 pages;
        qint64 columns;
        qint64 rows;
    } rows[] = {{1, 2, 1}, {3, 2, 2}, {4, 3, 2}, {8, 3, 3}, {9, 4, 3}, {24, 5, 5}, {25, 6, 5}, {100, 11, 10}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pages);
        PreviewThumbnailView strip;
        strip.setThumbnailSize(QRectF(0, 0, 1500, 1000), row.pages);
        EXPECT_EQ(strip.columnCount(), row.columns);
        EXPECT_EQ(strip.rowCount(), row.rows);
    }

    PreviewThumbnailView five;
    five.setThumbnailSize(QRectF(0, 0, 1500, 1000), 5);
    EXPECT_EQ(five.metrics().addWidth, 25);
    EXPECT_EQ(five.metrics().addHeight, 25);
    EXPECT_EQ(five.thumbnailSize(), QSizeF(475, 459)) << "the name strip of 16 comes off each row";

    PreviewThumbnailView none;
    none.setThumbnailSize(QRectF(0, 0, 1500, 1000), 0);
    EXPECT_EQ(none.thumbnailSize(), QSizeF(320, 240)) << "no pages change nothing";
}

TEST_F(PreviewStripTest, PagesKeepTheirShapeAtTheScaleOfTheLargestPage)
{
    load(stripBook({"A", "B"}));
    const auto items = strip->viewArray();
    ASSERT_EQ(items.size(), 2);
    // The largest page (2000 x 1000) fills the width of a cell's image area.
    EXPECT_EQ(items[0]->width(), qRound64(strip->thumbnailSize().width()));
    EXPECT_NEAR(double(items[1]->width()), double(items[0]->width()) / 2, 1.0) << "half as wide";
    EXPECT_EQ(items[1]->height(), items[0]->height()) << "as high as the largest page";
    EXPECT_EQ(items[0]->thumbIndex(), 0);
    EXPECT_EQ(items[1]->thumbIndex(), 1);
    EXPECT_TRUE(strip->isValidFile(QStringLiteral("/any/thing.txt")));

    // Every cell holds its page's image inside its own rectangle.
    for (const auto& item : items) {
        const ThumbDisps disps = item->thumbnailDisps();
        EXPECT_TRUE(disps.backRect.contains(disps.thumbRect)) << item->thumbIndex();
        expectPictureOfItsBox(*item);
    }
}

TEST_F(PreviewStripTest, PicturesArriveOneByOneWhileTheEventLoopTurns)
{
    const auto album = stripBook(QByteArrayList(12, "A"));
    ASSERT_TRUE(album);
    book = album;
    strip = new RecordingStrip(&holder);
    holder.show();
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [this] { ++strip->ticks; });
    ticker.start(0);

    show(album, album->getPageArray());
    ASSERT_EQ(strip->viewArray().size(), 12) << "every page is listed at once";
    EXPECT_EQ(drawnCount(*strip), 0) << "no picture is drawn before the main thread is free again";
    for (const auto& item : strip->viewArray())
        EXPECT_TRUE(isPending(item)) << item->thumbIndex();
    // A pending page shows a dim box of its shape, its name under it.
    const ThumbDisps pending = strip->viewArray().at(0)->thumbnailDisps();
    EXPECT_FALSE(pending.thumbRect.isEmpty());
    EXPECT_EQ(strip->grab().toImage().pixelColor(pending.thumbRect.center().toPoint()), QColor(48, 48, 48));

    waitForFill(*strip);
    ASSERT_EQ(strip->arrivals.size(), 12u);
    EXPECT_EQ(drawnCount(*strip), 12);
    EXPECT_GT(strip->arrivals.back().ticks, strip->arrivals.front().ticks)
        << "the event loop turned between the first picture and the last";
    const ThumbDisps drawn = strip->viewArray().at(0)->thumbnailDisps();
    EXPECT_EQ(strip->grab().toImage().pixelColor(drawn.thumbRect.center().toPoint()), QColor(Qt::white))
        << "a page without objects is white";
}

TEST_F(PreviewStripTest, ClosingChangingTheBookOrLosingPagesMidFillIsClean)
{
    const auto first = stripBook(QByteArrayList(40, "A"));
    const auto second = stripBook({"B", "B", "B"});
    ASSERT_TRUE(first && second);

    {
        SCOPED_TRACE("the strip goes while it fills");
        strip = new RecordingStrip(&holder);
        show(first, first->getPageArray());
        waitForFirstPicture(*strip);
        delete strip;
        strip = nullptr;
        QCoreApplication::processEvents();
    }
    {
        SCOPED_TRACE("another book while it fills");
        strip = new RecordingStrip(&holder);
        show(first, first->getPageArray());
        waitForFirstPicture(*strip);
        show(second, second->getPageArray());
        waitForFill(*strip);
        const auto items = strip->viewArray();
        ASSERT_EQ(items.size(), 3);
        for (const auto& item : items) {
            SCOPED_TRACE(item->thumbIndex());
            EXPECT_FALSE(isPending(item));
            EXPECT_EQ(item->width(), item->height()) << "the square pages of the second book";
            expectPictureOfItsBox(*item);
        }
        delete strip;
        strip = nullptr;
    }
    {
        SCOPED_TRACE("the pages go while it fills");
        TKRAlbumObject::PageList pages;
        for (const auto& page : first->getPageArray())
            pages << page->drawingCopy();
        std::vector<std::weak_ptr<TKRPageObject>> gone(pages.cbegin(), pages.cend());
        strip = new RecordingStrip(&holder);
        // At the first picture no more pages were copied than there are workers.
        strip->onFirstArrival = [&pages] { pages.clear(); };
        show(first, pages);
        waitForFill(*strip);
        for (const auto& page : gone)
            EXPECT_TRUE(page.expired()) << "no worker keeps a page the book let go of";
        const auto items = strip->viewArray();
        ASSERT_EQ(items.size(), 40);
        EXPECT_LT(drawnCount(*strip), 40) << "pages gone before their turn get no picture";
        for (const auto& item : items)
            EXPECT_FALSE(isPending(item)) << item->thumbIndex();
    }
}

TEST_F(PreviewStripTest, StepsPassOverUnreadPagesAndAClickBetweenCellsEndsThem)
{
    load(stripBook(QByteArrayList(10, "A")));
    for (qsizetype k = 2; k < 10; ++k)
        book->getPageArray().at(k)->setIsReadPageData(false);

    strip->setSelectThumbnail(1);
    strip->selectPage(PreviewThumbnailView::NextPage, 0, 1);
    EXPECT_EQ(selected(), 9) << "no later page was read: the last page of the book";
    strip->setSelectThumbnail(1);
    strip->selectPage(PreviewThumbnailView::PrevPage, 0, 1);
    EXPECT_EQ(selected(), 0);
    strip->selectPage(PreviewThumbnailView::PrevPage, 0, 1);
    EXPECT_EQ(selected(), 0) << "nothing before the first page";
    strip->selectPage(PreviewThumbnailView::LastPage, 0, 1);
    EXPECT_EQ(selected(), 1);
    strip->selectPage(PreviewThumbnailView::FirstPage, 0, 1);
    EXPECT_EQ(selected(), 0);

    // 10 pages lie in 4 columns and 3 rows: the last two cells of the last row are empty.
    ASSERT_EQ(strip->columnCount(), 4);
    const QRectF cell = strip->viewArray().at(5)->thumbnailDisps().backRect;
    EXPECT_TRUE(strip->selectThumbnail(cell.center(), Qt::NoModifier, false));
    EXPECT_EQ(strip->selIndexes(), QList<qint64>{5});
    const QPointF empty(3.5 * cell.width(), 2.5 * cell.height());
    EXPECT_FALSE(strip->selectThumbnail(empty, Qt::NoModifier, false));
    EXPECT_TRUE(strip->selIndexes().isEmpty());
    for (auto step : {PreviewThumbnailView::NextPage, PreviewThumbnailView::PrevPage, PreviewThumbnailView::FirstPage,
                      PreviewThumbnailView::LastPage}) {
        strip->selectPage(step, 0, 1);
        EXPECT_TRUE(strip->selIndexes().isEmpty()) << step;
    }
}

TEST_F(PreviewStripTest, PressesDragsKeysAndMenusDoNothingAndCellsHaveNoBackground)
{
    load(stripBook(QByteArrayList(5, "A")));
    int opened = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    const platform::ObserverGuard openPage(
        center, center.addObserver(book::kOpenPage, nullptr, [&](const platform::Notification&) { ++opened; }));
    strip->setSelectThumbnail(1);
    const QPointF other = strip->viewArray().at(3)->thumbnailDisps().backRect.center();
    const auto mouse = [&](QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, strip->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &event);
    };

    mouse(QEvent::MouseButtonPress, other, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, other + QPointF(-300, -200), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonDblClick, other, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(strip->selIndexes(), QList<qint64>{1}) << "only a release selects";
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Right, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_A, Qt::ControlModifier}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.key);
        QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers);
        QCoreApplication::sendEvent(strip, &press);
        EXPECT_EQ(strip->selIndexes(), QList<qint64>{1});
    }
    QContextMenuEvent menu(QContextMenuEvent::Mouse, other.toPoint(), strip->mapToGlobal(other.toPoint()));
    QCoreApplication::sendEvent(strip, &menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(strip->selIndexes(), QList<qint64>{1});
    EXPECT_EQ(opened, 0) << "neither Return nor a double click opens a page";

    // The selected cell is black around its page, as every cell is.
    const QImage picture = strip->grab().toImage();
    const ThumbDisps selected = strip->viewArray().at(1)->thumbnailDisps();
    ASSERT_GT(selected.thumbRect.top() - selected.backRect.top(), 4);
    EXPECT_EQ(picture.pixelColor((selected.backRect.topLeft() + QPointF(4, 4)).toPoint()), QColor(Qt::black));
}

} // namespace

#include "output/PreviewThumbnailView.h"

#include "BookFixtures.h"

#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "palettes/DockingManager.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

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
        strip = new PreviewThumbnailView(&holder);
        strip->setDockingManager(manager.get());
        strip->setAlbum(album);
        strip->setThumbnailSize(QRectF(0, 0, 1500, 1000), album->getPageCount());
        strip->createPreviewThumbnail(album->getPageArray());
        strip->setRelatedDispArg(true);
        QCoreApplication::processEvents();
    }
    qint64 selected() const { return strip->selIndexes().isEmpty() ? -1 : strip->selIndexes().first(); }

    std::unique_ptr<DockingManager> manager;
    std::shared_ptr<TKRAlbumObject> book;
    QWidget holder;
    PreviewThumbnailView* strip = nullptr;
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

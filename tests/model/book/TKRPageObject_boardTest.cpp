#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "foundation/TKRImageCache.h"
#include "foundation/TKRUtils_folders.h"

using namespace pagefixtures;

namespace {

// A board whose every pixel tells where it lies: red 2x, green 4y.
QString writeBoard(const QString& name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor((2 * x) % 256, (4 * y) % 256, 128));
    }
    return boxtest::writePng(name, image);
}

class PageBoard : public PageTest {
protected:
    // A page of 250 x 150 pixels.
    void SetUp() override
    {
        PageTest::SetUp();
        page = std::make_unique<TKRPageObject>(
            0, QVariantMap{{book::kWhiteBase, QVariantMap{{book::kSize, "{250, 150}"}, {book::kDPI, "254"}}}},
            nullptr);
    }
};

} // namespace

TEST_F(PageBoard, TilesWholeBoardsFromTheBottomLeftCorner)
{
    page->setBoard(writeBoard(QStringLiteral("board.png"), 100, 60));
    ASSERT_EQ(page->getBoardImage().size(), QSize(100, 60));

    const QImage tiled = page->newDrawBoadImage(1);
    ASSERT_EQ(tiled.size(), QSize(250, 150));
    // Three rows of 60 over 150: whole ones from the bottom, the cut one along
    // the top (it starts at the board's row 30); whole columns from the left.
    const QPoint samples[] = {{0, 149}, {99, 90}, {100, 89}, {249, 0}, {0, 0}, {137, 31}, {210, 120}};
    for (const QPoint& p : samples) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        const QColor expected((2 * (p.x() % 100)) % 256, (4 * ((p.y() + 30) % 60)) % 256, 128);
        boxtest::expectColor(tiled.pixelColor(p), expected, 1);
        EXPECT_EQ(tiled.pixelColor(p).alpha(), 255);
    }

    // The page keeps a quarter-size copy: 62.5 x 37.5 rounded by the resize.
    EXPECT_EQ(page->getDrawBoardImage().size(), QSize(63, 38));
    EXPECT_EQ(page->newDrawBoadImage(0.5).size(), QSize(125, 75));
}

TEST_F(PageBoard, SettingAndRemovingWithUndo)
{
    const QString board = writeBoard(QStringLiteral("board.png"), 100, 60);
    page->setBoard(board);
    EXPECT_EQ(page->getBoardImagePath(), board); // the test's book links its images
    EXPECT_EQ(page->getBoardOriginalPath(), board);
    EXPECT_FALSE(page->isBoardTemplateImage());
    EXPECT_TRUE(undo().canUndo());

    // The board already shown changes nothing.
    undo().removeAllActions();
    page->setBoard(board, QStringLiteral("/elsewhere.png"), true);
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(page->getBoardOriginalPath(), board);

    page->setBoard(QString());
    EXPECT_TRUE(page->getBoardImagePath().isEmpty());
    EXPECT_TRUE(page->getBoardImage().isNull());
    EXPECT_TRUE(page->getDrawBoardImage().isNull());
    undo().undo();
    EXPECT_EQ(page->getBoardImagePath(), board);
    EXPECT_FALSE(page->getDrawBoardImage().isNull());
    undo().redo();
    EXPECT_TRUE(page->getBoardImagePath().isEmpty());

    // While a page is read: no undo step.
    undo().removeAllActions();
    page->setBoardFirst(board, QStringLiteral("/original.png"), true, true);
    EXPECT_EQ(page->getBoardImagePath(), board);
    EXPECT_EQ(page->getBoardOriginalPath(), QStringLiteral("/original.png"));
    EXPECT_TRUE(page->isBoardTemplateImage());
    EXPECT_FALSE(page->getDrawBoardImage().isNull());
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(PageBoard, ABookThatCopiesItsImagesUsesTheCachedBoard)
{
    const QString board = writeBoard(QStringLiteral("board.png"), 100, 60);
    const QString cached = TKRImageCache::sharedInstance().cachePath(board);
    ASSERT_NE(cached, board);

    m_album.mode = 1;
    page->setBoard(board);
    EXPECT_EQ(page->getBoardImagePath(), cached);
    EXPECT_EQ(page->getBoardOriginalPath(), board);
    undo().removeAllActions();
    page->setBoard(board); // the same copy: nothing
    EXPECT_FALSE(undo().canUndo());

    // Reading a page decides by its own flag, not by the book.
    page->setBoardFirst(QString(), QString(), false, false);
    page->setBoardFirst(board, board, false, true);
    EXPECT_EQ(page->getBoardImagePath(), board);
    m_album.mode = 3;
    page->setBoardFirst(board, board, false, false);
    EXPECT_EQ(page->getBoardImagePath(), cached);
}

TEST_F(PageBoard, AnUndecodableBoardLeavesNoBoard)
{
    const QString board = writeBoard(QStringLiteral("board.png"), 100, 60);
    const QString broken = boxtest::sandboxPath(QStringLiteral("broken.png"));
    ASSERT_TRUE(testsupport::writeFile(broken, QByteArray("not a picture")));
    page->setBoard(board);

    page->setBoard(broken);
    EXPECT_TRUE(page->getBoardImagePath().isEmpty());
    EXPECT_EQ(page->getBoardOriginalPath(), broken);
    EXPECT_TRUE(page->getDrawBoardImage().isNull());
    undo().undo();
    EXPECT_EQ(page->getBoardImagePath(), board);
    EXPECT_FALSE(page->getDrawBoardImage().isNull());

    // A page without a size gets no tiling.
    TKRPageObject empty;
    empty.setBoardFirst(board, board, false, true);
    EXPECT_FALSE(empty.getBoardImage().isNull());
    EXPECT_TRUE(empty.getDrawBoardImage().isNull());
    EXPECT_TRUE(TKRPageObject().newDrawBoadImage(1).isNull());
}

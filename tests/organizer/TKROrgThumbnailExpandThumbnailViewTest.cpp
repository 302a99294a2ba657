/*
 * Checks the one-row thumbnail strip inside a real expand view: its cell geometry, scrolling,
 * stepping, removal and drawing. The strip asks its delegate which photos are shown, how often
 * they are used and what to remove, and a recording delegate answers from plain lists that the
 * tests change. Selection posts from the strip are counted, which separates steps that changed the
 * selection from those that did not. Drawing is checked by rendering the strip into an image and
 * comparing pixels.
 */
#include "organizer/TKROrgThumbnailExpandThumbnailView.h"

#include "ExpandViewFixtures.h"
#include "TestSupport.h"

#include "foundation/FoundationKeys.h"
#include "foundation/PhotoGridCells.h"
#include "organizer/TKROrgThumbnailExpandImageView.h"
#include "organizer/TKROrgThumbnailExpandModeView.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Answers the strip from public fields and records its requests. A removal is only noted here, so
// the strip keeps its photos after a delete key, and a path without an entry counts as unused.
struct StripListDelegate : TKROrgBaseThumbnailViewDelegate {
    bool isVisibleThumbnail(const TKROrgThumbnailItem& item) const override
    {
        return !hidden.contains(item.filePath());
    }
    int usedCountOnPageThumbnail(const QString& path) const override { return used.value(path, 0); }
    bool containActivePageThumbnail(const QString& path) const override { return onActivePage.contains(path); }
    void removeThumbnails(const QStringList& paths) override { removed.append(paths); }
    void changedThumbnailCount() override { ++countReports; }

    QStringList hidden;
    QHash<QString, int> used;
    QStringList onActivePage;
    QList<QStringList> removed;
    int countReports = 0;
};

class TKROrgThumbnailExpandThumbnailViewTest : public ::testing::Test {
protected:
    TKROrgThumbnailExpandThumbnailViewTest()
    {
        // The strip's pane is 900 wide inside the view's 2-point edges.
        m_view.resize(904, 500);
        // The delegate is in place before the view is shown, so the first layout and painting can
        // already ask it.
        strip().setDelegate(&m_delegate);
        m_view.setActiveModeView(true);
        m_view.show();
        auto& center = platform::NotificationCenter::defaultCenter();
        // Registered after the setup, so posts made while the view was being built are not
        // counted. Naming the strip as sender keeps out selection posts of other views.
        m_selectObserver = platform::ObserverGuard(
            center, center.addObserver(foundation::kSelectThumbnail, &strip(),
                                       [this](const platform::Notification&) { ++m_selectPosts; }));
    }

    TKROrgThumbnailExpandThumbnailView& strip() { return *m_view.thumbnailView(); }

    QStringList fill(int count) { return expandfixtures::fill(m_view, count, QStringLiteral("e")); }

    QImage rendered()
    {
        // The image starts out transparent, so two renderings differ only where the strip painted
        // something different.
        QImage image(strip().size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        strip().render(&image);
        return image;
    }

    // Declared before the view, so it outlives the strip that holds a pointer to it.
    StripListDelegate m_delegate;
    TKROrgThumbnailExpandModeView m_view;
    int m_selectPosts = 0;
    platform::ObserverGuard m_selectObserver;
};

TEST_F(TKROrgThumbnailExpandThumbnailViewTest, OneRowOfFiftyPointCellsAsWideAsThePhotosOrThePane)
{
    EXPECT_EQ(strip().heightOfThumbnail(), 50);
    EXPECT_EQ(strip().widthOfThumbnail(), 50);
    fill(20);
    ASSERT_EQ(m_view.thumbScrollView()->viewport()->width(), 900);
    // 20 cells of 50 make 1000, which is wider than the pane, so the strip grows and can be
    // scrolled.
    EXPECT_EQ(strip().width(), 1000);
    EXPECT_EQ(strip().height(), 50);
    const auto shown = strip().viewArray();
    // Cell 3 starts at 3 * 50 = 150, and a margin of 4 on each side leaves 42 of its 50 points.
    EXPECT_EQ(shown.at(3)->thumbnailDisps().backRect, QRectF(154, 4, 42, 42));
    // No thumbnail yet: the 600 square fitted into 42 less 30r.
    EXPECT_EQ(shown.at(3)->thumbnailDisps().thumbRect, QRectF(158.6875, 8.6875, 32.625, 32.625));

    fill(12);
    // 12 cells need just 600, so the strip takes the pane's 900 instead. A second fill replaces
    // the photos, as 32 cells would need 1600.
    EXPECT_EQ(strip().width(), 900);

    // The list's size slider and strip switch leave the cells alone.
    m_view.setThumbnailSizeRateWrap(2.0);
    m_view.setInfoViewShowed(true);
    m_view.calcThumbnailViewFrame();
    EXPECT_EQ(strip().heightOfThumbnail(), 50);
    EXPECT_FALSE(strip().isInfoView());
}

TEST_F(TKROrgThumbnailExpandThumbnailViewTest, TheCurrentPhotoIsScrolledToTheMiddleOfTheStrip)
{
    const QStringList paths = fill(40);
    QScrollBar* scroller = m_view.thumbScrollView()->horizontalScrollBar();
    // The scroller's range is the strip's 2000 points less the 900 that the pane shows.
    ASSERT_EQ(scroller->maximum(), 2000 - 900);
    // Cell 20 is centred at 20 * 50 + 25; half the 900-point pane to its left.
    strip().selectThumbnail(QStringList{paths[20]});
    m_view.setScrollPointOfActiveThumbnail();
    EXPECT_EQ(scroller->value(), 1025 - 450);
    // Nothing selected: back to the start.
    strip().selectThumbnail(QStringList());
    m_view.setScrollPointOfActiveThumbnail();
    EXPECT_EQ(scroller->value(), 0);
}

TEST_F(TKROrgThumbnailExpandThumbnailViewTest, PreviousAndNextStopAtTheShownEnds)
{
    const QStringList paths = fill(5);
    // No current photo: nothing moves.
    strip().selectNextThumbnail();
    strip().selectPreviousThumbnail();
    EXPECT_TRUE(strip().selIndexes().isEmpty());
    EXPECT_EQ(m_selectPosts, 0);

    // With two photos selected, the step starts from the later one, so it goes from 2 to 3 and
    // leaves a single selection. Selecting by path posts nothing, and so the count below is 1.
    strip().selectThumbnail(QStringList{paths[0], paths[2]});
    strip().selectNextThumbnail();
    EXPECT_EQ(strip().selectedFilePathArray(), QStringList{paths[3]});
    EXPECT_EQ(m_selectPosts, 1);
    EXPECT_TRUE(strip().viewArray().at(3)->isSelected());
    EXPECT_FALSE(strip().viewArray().at(0)->isSelected());

    // Photos after the current one hidden by the filter: it is the last shown.
    m_delegate.hidden = {paths[4]};
    strip().applyFilter();
    // Taken after the filter ran, so a post made by the filter itself would not disturb the
    // comparison.
    const int posts = m_selectPosts;
    strip().selectNextThumbnail();
    EXPECT_EQ(strip().selectedFilePathArray(), QStringList{paths[3]});
    // A step that cannot move must not post either, or observers would handle the same photo again
    // as if it were new.
    EXPECT_EQ(m_selectPosts, posts);

    strip().selectThumbnail(QStringList{paths[0]});
    strip().selectPreviousThumbnail();
    EXPECT_EQ(strip().selectedFilePathArray(), QStringList{paths[0]});
    EXPECT_EQ(m_selectPosts, posts);
}

// The expand view tells the list of a new count itself; the strip posts the
// selection after a removal only while the expand view is the list's view.
TEST_F(TKROrgThumbnailExpandThumbnailViewTest, InsertionsAndRemovalsLeaveTheCountToTheExpandView)
{
    const QStringList paths = fill(3);
    auto added = std::make_shared<TKROrgThumbnailItem>();
    added->setFilePath(QStringLiteral("/photos/added.jpg"));
    // The index is the position the new photo takes, so the photo that was at 1 moves to 2.
    m_view.insertThumbnailItem(added, 1);
    EXPECT_EQ(strip().allFilePathArray(), (QStringList{paths[0], added->filePath(), paths[1], paths[2]}));

    const int posts = m_selectPosts;
    m_view.removeThumbnailItemFromFilePath(paths[0]);
    // The view is active, so removing one photo makes exactly one selection post.
    EXPECT_EQ(m_selectPosts, posts + 1);
    m_view.setActiveModeView(false);
    m_view.removeThumbnailItemFromFilePath(paths[1]);
    m_view.removeAllThumbnailItems();
    EXPECT_EQ(m_selectPosts, posts + 1);
    EXPECT_TRUE(strip().allFilePathArray().isEmpty());
    // The strip has a delegate that would count a report, so 0 shows that neither the insertion
    // nor the removals went through the strip to the list.
    EXPECT_EQ(m_delegate.countReports, 0);
}

TEST_F(TKROrgThumbnailExpandThumbnailViewTest, DeleteRemovesOnlyWhileThePictureIsFitted)
{
    const QStringList paths = fill(3);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_view));
    strip().selectThumbnail(QStringList{paths[1]});
    TKROrgThumbnailExpandImageView& picture = *m_view.imageView();
    picture.setImage(QImage(400, 300, QImage::Format_RGB32));

    // Holding the mouse on the picture takes it out of the fitted state, in which the strip must
    // ignore the delete key.
    QTest::mousePress(&picture, Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_FALSE(picture.isFit());
    strip().setFocus();
    QTest::keyClick(&strip(), Qt::Key_Delete);
    EXPECT_TRUE(m_delegate.removed.isEmpty());

    QTest::mouseRelease(&picture, Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_TRUE(picture.isFit());
    // The focus is set again because the strip was hidden during the press. The Backspace key now
    // asks the delegate to remove the selected photo, and the single entry shows that the earlier
    // Delete left nothing behind.
    strip().setFocus();
    QTest::keyClick(&strip(), Qt::Key_Backspace);
    EXPECT_EQ(m_delegate.removed, QList<QStringList>{QStringList{paths[1]}});
}

TEST_F(TKROrgThumbnailExpandThumbnailViewTest, BadgeAndSelectionAreDrawnIntoTheCell)
{
    const QStringList paths = fill(3);
    const QImage plain = rendered();

    // The count is read from the delegate while painting, so changing it here is enough for the
    // next rendering.
    m_delegate.used[paths[1]] = 2;
    QImage expected = plain;
    {
        // The expected image is the plain strip with the badge for a count of 2 painted over cell
        // 1. The painter lives in its own block because it must finish before the images are
        // compared.
        const QImage badge(QStringLiteral(":/images/maisuu_num_2.png"));
        ASSERT_FALSE(badge.isNull());
        const BaseThumbnailItem& item = *strip().viewArray().at(1);
        QPainter painter(&expected);
        painter.drawImage(
            QRectF(foundation::photogrid::badgeOrigin(item.thumbnailDisps().thumbRect, 0, 0, QSizeF(badge.size())),
                   QSizeF(badge.size())),
            badge);
    }
    // Comparing the whole image also shows that the cells without a count kept their look.
    EXPECT_EQ(rendered(), expected);

    // Selected: grey inside the cell's 2-point edge, not in the margin.
    m_delegate.used.clear();
    strip().selectThumbnail(QStringList{paths[2]});
    const QImage selected = rendered();
    const QRectF cell = strip().viewArray().at(2)->thumbnailDisps().backRect;
    // Cell 2 starts at x = 104, so x + 3 = 107 lies past its 2-point edge, and 5 points further
    // left, at 102, is the margin between the cells.
    const QPoint inside(int(cell.x()) + 3, int(cell.center().y()));
    EXPECT_EQ(selected.pixelColor(inside), QColor(170, 170, 170));
    EXPECT_EQ(selected.pixelColor(inside - QPoint(5, 0)), plain.pixelColor(inside - QPoint(5, 0)));

    // On the active page too: the border pieces over the grey edge.
    m_delegate.onActivePage = {paths[2]};
    const QImage bordered = rendered();
    // The border replaces the colour at the cell's outermost column, x = 104, while x = 109
    // further in keeps the selection's grey.
    EXPECT_NE(bordered.pixelColor(int(cell.x()), int(cell.center().y())),
              selected.pixelColor(int(cell.x()), int(cell.center().y())));
    EXPECT_EQ(bordered.pixelColor(inside + QPoint(2, 0)), QColor(170, 170, 170));
}

} // namespace

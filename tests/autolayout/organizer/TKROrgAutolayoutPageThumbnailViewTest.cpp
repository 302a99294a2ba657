/*
 * Tests the pane that shows one area per book page with the photos stored for it: the area sizes,
 * photos that cannot be used, the buttons, mouse and focus handling, and scrolling in step with
 * another strip. Each test makes a book, stores any photo records and only then makes the pane,
 * which takes its contents from the book at that moment. Geometry is read from the view, and
 * traffic with the outside is caught by a recorder of posted notifications.
 */
#include "autolayout/organizer/TKROrgAutolayoutPageThumbnailView.h"

#include "OrgAutolayoutFixtures.h"

#include "organizer/OrgPageStripKeys.h"
#include "organizer/TKROrgPageViewController.h"
#include "platform/LocalizedStrings.h"

#include <QFocusEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using orgauto::Shape;

// The names of the notifications posted meanwhile, with the last userInfo of each.
struct PaneNotes {
    // Each posting is appended in order, repeats included, whereas userInfo keeps just the latest
    // data for a name. Clearing the names therefore leaves old data behind.
    QStringList names;
    QMap<QString, QVariantMap> userInfo;
    // Declared last, so the guards are destroyed before the two containers their callbacks write
    // to.
    std::vector<platform::ObserverGuard> guards;

    // The callbacks capture this object's address, so it must stay where it was built and not be
    // copied or moved while it is listening.
    explicit PaneNotes(const QStringList& watched)
    {
        auto& center = platform::NotificationCenter::defaultCenter();
        for (const QString& name : watched)
            guards.emplace_back(center, center.addObserver(name, nullptr, [this](const platform::Notification& note) {
                names.append(note.name);
                userInfo.insert(note.name, note.userInfo);
            }));
    }
};

class OrgLayoutPane : public orgauto::PaneTest {};

} // namespace

TEST_F(OrgLayoutPane, AreasTakeTheStripsWidthsAndTheHeightSetsTheRate)
{
    makeBook(2);
    // Each photo has its own name because a path repeated on one page would be listed as missing.
    // The records go in before makePane, which would not see them otherwise.
    for (int i = 0; i < 9; ++i)
        storeRecord(1, orgauto::photo(QStringLiteral("nine-%1").arg(i), Shape::Square)->filePath());
    makePane();
    TKROrgAutolayoutPageThumbnailView& area = view();
    ASSERT_EQ(pane->scrollView()->viewport()->height(), 176);
    EXPECT_DOUBLE_EQ(area.thumbnailSizeRate(), 1.0);
    ASSERT_EQ(area.pageItemCount(), 2);
    EXPECT_EQ(area.orgPageItemAt(1)->thumbItems().size(), 9);
    // A cell is 70 wide and an area adds 14 of margin. The empty page is 4 * 70 + 14 = 294 wide,
    // so the next one starts at 294; nine photos in two rows need five columns, giving 364 and an
    // end at 658.
    EXPECT_EQ(area.orgPageItemAt(0)->pageArea(), QRectF(0, 0, 4 * 70 + 14, 176)) << "no photos: four columns";
    EXPECT_EQ(area.orgPageItemAt(1)->pageArea(), QRectF(294, 0, 5 * 70 + 14, 176)) << "nine photos in two rows";
    // 300 lies just inside the second area, and 700 is past the end at 658, so it belongs to no
    // page.
    EXPECT_EQ(area.pageAreaForPoint(QPointF(300, 50)), 1);
    EXPECT_EQ(area.pageAreaForPoint(QPointF(700, 50)), -1);
    EXPECT_TRUE(area.isWide());
    EXPECT_EQ(area.xDisp(), pane->scrollView()->viewport()->width() / 70);

    // Too low for any cell: rate 0, no columns, and the areas keep their margins only.
    makePane(20);
    // The pane was replaced, so the reference taken above is no longer valid and view() is asked
    // again.
    EXPECT_DOUBLE_EQ(view().thumbnailSizeRate(), 0.0);
    EXPECT_EQ(view().xDisp(), 0);
    EXPECT_EQ(view().orgPageItemAt(0)->pageArea().width(), 14);
}

TEST_F(OrgLayoutPane, AStoredPhotoThatCannotBeUsedIsListedMissing)
{
    makeBook(1);
    const QString usable = orgauto::photo("usable", Shape::Vertical)->filePath();
    // The picture is saved without colour on purpose: the file exists and can be read, but a photo
    // that is not RGB does not qualify.
    QImage grey(40, 30, QImage::Format_Grayscale8);
    grey.fill(128);
    const QString greyPath = alphotos::sandboxPath("grey.jpg");
    ASSERT_TRUE(grey.save(greyPath, "JPG"));
    // The order of these records is the order of the rows checked below. The last one repeats the
    // first path, and only the first use on the page counts as existing.
    storeRecord(0, usable, 90);
    storeRecord(0, alphotos::sandboxPath("gone.png"));
    storeRecord(0, greyPath);
    storeRecord(0, usable);
    makePane();

    const auto& photos = view().orgPageItemAt(0)->thumbItems();
    ASSERT_EQ(photos.size(), 4) << "every record is listed";
    const struct {
        const char* name;
        bool exists;
    } rows[] = {{"usable", true}, {"gone", false}, {"not RGB", false}, {"twice on the page", false}};
    for (qsizetype i = 0; i < photos.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(photos.at(i)->isExist(), rows[i].exists);
        // An unusable photo still keeps its place in the layout, so all four rows expect this
        // flag.
        EXPECT_TRUE(photos.at(i)->isLaytout());
    }
    EXPECT_EQ(photos.at(0)->rotate(), 90);
    EXPECT_FALSE(photos.at(0)->smallThumbCGImage().isNull()) << "its thumbnail is made";
    // The pane already counts as edited right after loading, before any user action, and
    // cancelEdited takes that back.
    EXPECT_TRUE(view().isEdited());
    pane->cancelEdited();
    EXPECT_FALSE(view().isEdited());
}

TEST_F(OrgLayoutPane, ButtonsNeedRoomAndATemplateHasNoChangeLayoutButton)
{
    makeBook(2);
    // The second row takes away both buttons through height alone, and the third takes away one
    // through the flag alone, so each cause is seen separately.
    const struct {
        const char* name;
        int height;
        bool templateFlag;
        bool layoutButton;
        bool thumbButton;
    } rows[] = {
        {"both buttons", 176, false, true, true},
        {"a narrow strip", 60, false, false, false},
        {"a template project", 176, true, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        makePane(row.height);
        // The flag belongs to the pane, and each round makes a new one, so it is set after
        // makePane.
        pane->setIsTemplateFlag(row.templateFlag);
        EXPECT_EQ(pane->isTemplateFlag(), row.templateFlag);
        TKROrgAutolayoutPageThumbnailView& area = view();
        // The other rectangles are derived from the page's area. They are read after the flag is
        // set because it changes which buttons get room.
        const QRectF page = area.orgPageItemAt(0)->pageArea();
        const QRectF info = area.pageInfoArea(page);
        const QRectF layout = area.changeLayoutButtonArea(page);
        const QRectF thumb = area.changeThumbButtonArea(page);
        EXPECT_EQ(!layout.isEmpty(), row.layoutButton);
        EXPECT_EQ(!thumb.isEmpty(), row.thumbButton);
        EXPECT_EQ(area.toolTipAtPoint(layout.center()).isEmpty(), !row.layoutButton);
        if (row.layoutButton) {
            EXPECT_EQ(area.toolTipAtPoint(layout.center()), platform::localized("STR_AUTO_CHANGE_LAYOUT"));
        }
        if (row.thumbButton) {
            EXPECT_EQ(area.toolTipAtPoint(thumb.center()), platform::localized("STR_AUTO_REPLACE_IMAGE"));
        }
        if (row.templateFlag) {
            // With the layout button gone, the remaining button sits at the right end of the
            // information strip, 12 short of its edge.
            EXPECT_DOUBLE_EQ(thumb.x() + thumb.width(), info.x() + info.width() - 12);
            EXPECT_EQ(area.textAreaRect(page).width(), info.width()) << "the name takes the whole strip";
        }
    }
}

TEST_F(OrgLayoutPane, APressOnAButtonIsNoSelectionAndItsReleaseIsAClick)
{
    makeBook(2);
    makePane();
    TKROrgAutolayoutPageThumbnailView& area = view();
    // The button is taken from the second page, so becoming current is a visible change to page 1.
    const QPoint button = area.changeThumbButtonArea(area.orgPageItemAt(1)->pageArea()).center().toPoint();

    PaneNotes notes({QStringLiteral("SelectThumbnail"), organizer::kOrgAutoChangedAutoActivePage});
    // Press and release are sent separately to show what each one posts: the press announces the
    // new current page, and the selection waits for the release.
    QTest::mousePress(&area, Qt::LeftButton, {}, button);
    EXPECT_EQ(area.currentPageNumber(), 1);
    ASSERT_EQ(notes.names, QStringList{organizer::kOrgAutoChangedAutoActivePage});
    EXPECT_EQ(notes.userInfo.value(organizer::kOrgAutoChangedAutoActivePage).value("currentPageNumber").toLongLong(), 1);

    QTest::mouseRelease(&area, Qt::LeftButton, {}, button);
    EXPECT_EQ(notes.names.last(), "SelectThumbnail") << "the release counts as a click on the page";

    // Losing the focus clears the current page and tells the strip nothing.
    notes.names.clear();
    // The event is sent directly, so the result does not depend on whether the test window really
    // has the focus.
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(&area, &focusOut);
    EXPECT_EQ(area.currentPageNumber(), -1);
    EXPECT_TRUE(notes.names.isEmpty());

    // A press beside every page makes none current, and nothing is announced.
    QTest::mouseClick(&area, Qt::LeftButton, {}, QPoint(1000, 50));
    // Two empty pages of 294 end at 588, so x = 1000 is beside both. The page was already cleared
    // by the lost focus, and the click must neither set nor announce one.
    EXPECT_EQ(area.currentPageNumber(), -1);
    EXPECT_FALSE(notes.names.contains(organizer::kOrgAutoChangedAutoActivePage));
}

TEST_F(OrgLayoutPane, ItScrollsWithThePageStripAndTellsItsOwnScrolling)
{
    makeBook(8);
    // Eight empty pages of 294 make 2352 pixels, far more than the 700 wide pane, so there is
    // something to scroll.
    makePane(176, 700);
    QScrollBar* bar = pane->scrollView()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    PaneNotes notes({organizer::kOrgAutodidChangeScrollOfAutoPageView});
    // The strip reports 900 to 1200, which lies outside the pane's first 700 pixels and forces it
    // to move.
    const QRectF stripVisible(900, 0, 300, 100);
    platform::NotificationCenter::defaultCenter().post(organizer::kOrgAutoDidChangeScrollOfPageView, nullptr,
                                                       {{organizer::kOrgVisibleRectKey, stripVisible}});
    // No events are processed between the posting and this check, so the pane has to scroll and
    // answer within the call. It need only contain the strip's rectangle, not start at the same
    // position.
    EXPECT_TRUE(view().visibleRect().contains(stripVisible));
    ASSERT_FALSE(notes.names.isEmpty());
    EXPECT_EQ(notes.userInfo.value(organizer::kOrgAutodidChangeScrollOfAutoPageView)
                  .value(organizer::kOrgVisibleRectKey)
                  .toRectF(),
              view().visibleRect());

    // A rectangle already shown moves nothing, so the exchange ends.
    notes.names.clear();
    platform::NotificationCenter::defaultCenter().post(organizer::kOrgAutoDidChangeScrollOfPageView, nullptr,
                                                       {{organizer::kOrgVisibleRectKey, stripVisible}});
    // If the pane answered here as well, two strips listening to each other could keep sending
    // positions back and forth.
    EXPECT_TRUE(notes.names.isEmpty());
}

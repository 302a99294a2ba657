/*
 * Drives the page area's thumbnail view with mouse, focus and help events, direct calls and
 * notifications, then compares the view's state, the album and the notices it posts. The fixture
 * installs a fake layout chooser before the area is built; the area owns the fake, while the
 * fixture keeps a shared record of what was asked of it. A test builds an album, shows its area,
 * acts and compares. The factory hook and the template flag belong to the whole process, so the
 * fixture puts both back afterwards.
 */
#include "autolayout/TKRAutolayoutPageViewController.h"

#include "AutolayoutPageFixtures.h"

#include "autolayout/TKRAutolayoutPageMutableArray.h"
#include "autolayout/TKRAutolayoutThumbnailItem.h"
#include "platform/LocalizedStrings.h"
#include "settings/AppDelegateState.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// A chooser that records what the page area asks of it.
struct FakeLayoutBoxChooser : TKRAutolayoutLayoutBoxChooser {
    // Held through a shared pointer because the chooser belongs to the area once the factory has
    // returned it, while the test still has to read the record. The numbers start at -1, so that a
    // recorded 0, such as page 0, differs from a setter that was not called.
    struct Record {
        int made = 0;
        QPointF topLeft;
        double arrowOffset = -1;
        qint64 activePage = -1;
        qint64 startingCount = -1;
        qint64 objectCount = -1;
        bool shown = false;
        QVariantMap boxArea;
    };
    explicit FakeLayoutBoxChooser(std::shared_ptr<Record> record) : record(std::move(record)) {}
    // A constant size makes the placing checkable: a chooser 200 high must have its top 200 above
    // the page to stand on it.
    QSizeF windowSize() const override { return {300, 200}; }
    void showAt(const QPointF& topLeft, double arrowOffset) override
    {
        record->topLeft = topLeft;
        record->arrowOffset = arrowOffset;
    }
    void orderOut() override {}
    void close() override {}
    void makeKey() override {}
    bool isShowDlgFlag() const override { return record->shown; }
    void setIsShowDlgFlag(bool shown) override { record->shown = shown; }
    void setActivePageNum(qint64 pageNumber) override { record->activePage = pageNumber; }
    void makeLayoutBoxList(const std::shared_ptr<TKRPageObject>&) override {}
    void makeSelectBoxNumber() override {}
    void setStartingObjectCnt(qint64 count) override { record->startingCount = count; }
    void setObjectCnt(qint64 count) override { record->objectCount = count; }
    // Reads the record at the moment of the call, so a test can choose the box area after the
    // chooser has opened.
    QVariantMap getSelectBoxAreaDict() const override { return record->boxArea; }
    void setApplyBoxFrag(bool) override {}

    std::shared_ptr<Record> record;
};

// The names of the notifications posted meanwhile, with the last userInfo of each.
struct PageAreaNotes {
    QStringList names;
    // A later notice replaces the entry under its name. Clearing the names leaves these entries in
    // place.
    QMap<QString, QVariantMap> userInfo;
    std::vector<platform::ObserverGuard> guards;

    PageAreaNotes()
    {
        auto& center = platform::NotificationCenter::defaultCenter();
        // The callbacks hold this, so the object has to stay where it was built: the observers of
        // a copy would go on writing to the first object.
        for (const char* name : {"SelectThumbnail", "AutoActivePageChanged", "AutoRedrawPageThumbnails"})
            guards.emplace_back(center, center.addObserver(QString::fromLatin1(name), nullptr,
                                                           [this](const platform::Notification& note) {
                                                               names.append(note.name);
                                                               userInfo.insert(note.name, note.userInfo);
                                                           }));
    }
};

class AutolayoutPageView : public pagefixtures::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        AppDelegateState::sharedInstance().setIsMoveAutolayoutFromTemplate(false);
        // Installed ahead of makeArea, since the chooser is made along with the area. The factory
        // holds its own reference to the record.
        TKRAutolayoutLayoutBoxChooser::FactoryHook::install(
            [record = chooser] {
                ++record->made;
                return std::make_unique<FakeLayoutBoxChooser>(record);
            });
        chooser->made = 0;
    }

    void TearDown() override
    {
        // The hook outlives the fixture; left installed, it would hand fakes to later tests as
        // well.
        TKRAutolayoutLayoutBoxChooser::FactoryHook::install({});
        AppDelegateState::sharedInstance().setIsMoveAutolayoutFromTemplate(false);
        PageTest::TearDown();
    }

    std::unique_ptr<TKRAutolayoutPageViewController> makeArea(alpages::LayoutsAlbum& book, int width)
    {
        return alpages::showPageArea(book, width);
    }

    // googletest builds a new fixture for each test, so counts and positions do not carry over
    // from one to the next.
    std::shared_ptr<FakeLayoutBoxChooser::Record> chooser = std::make_shared<FakeLayoutBoxChooser::Record>();
};

TEST_F(AutolayoutPageView, AreasFillTheHeightInOneRow)
{
    alpages::LayoutsAlbum book(3);
    auto area = makeArea(book, 500);
    TKRAutolayoutPageThumbnailView& view = *area->thumbView();
    // The pixel numbers below hold for this height, hence ASSERT. At 176 high a page is 294 wide,
    // so index 2 starts at 2 * 294 = 588 and the three pages end at 882.
    ASSERT_EQ(area->scrollView()->viewport()->height(), 176);
    EXPECT_DOUBLE_EQ(view.thumbnailSizeRate(), 1.0);
    EXPECT_EQ(view.pageAreaArray()->objectAtIndex(2)->pageArea(), QRectF(588, 0, 294, 176));
    EXPECT_EQ(view.width(), 882);
    // x 300 lies between 294 and 588, in the page with index 1. x 900 is past the end at 882, and
    // no page is reported as -1.
    EXPECT_EQ(view.pageAreaForPoint(QPointF(300, 50)), 1);
    EXPECT_EQ(view.pageAreaForPoint(QPointF(900, 50)), -1);
    EXPECT_EQ(chooser->made, 1);

    // The current page is framed over the view's height in the active blue.
    view.setCurrentPageNumber(0);
    const QImage drawn = view.grab().toImage();
    // x 1 is on the first page's frame. x 295 is equally far inside the second page, whose left
    // edge is at 294, and has to stay white.
    EXPECT_EQ(QColor(drawn.pixel(1, 50)), QColor(0, 156, 255));
    EXPECT_EQ(QColor(drawn.pixel(295, 50)), QColor(Qt::white)) << "not the second page";

    // A tool tip over each button.
    const QRectF first = view.pageAreaArray()->objectAtIndex(0)->pageArea();
    const QPoint layout = view.changeLayoutButtonArea(first).center().toPoint();
    // Sent straight to the view, so the test waits for no hover delay. The event carries the point
    // in view coordinates and in global ones.
    QHelpEvent overButton(QEvent::ToolTip, layout, view.mapToGlobal(layout));
    QCoreApplication::sendEvent(&view, &overButton);
    EXPECT_EQ(QToolTip::text(), platform::localized("STR_AUTO_CHANGE_LAYOUT"));
    const QPoint thumb = view.changeThumbButtonArea(first).center().toPoint();
    QHelpEvent overThumb(QEvent::ToolTip, thumb, view.mapToGlobal(thumb));
    QCoreApplication::sendEvent(&view, &overThumb);
    EXPECT_EQ(QToolTip::text(), platform::localized("STR_AUTO_REPLACE_IMAGE"));
}

// Selecting one photo marks the page that holds it, and the notice then covers that whole page:
// index 3 is posted, and 3 and 4 come back.
TEST_F(AutolayoutPageView, PhotosSelectedInThePaneMarkTheirPages)
{
    alpages::LayoutsAlbum book(3);
    auto area = makeArea(book, 1000);
    TKRAutolayoutPageThumbnailView& view = *area->thumbView();
    const QString photo = book.page(1).boxObjectArray().first()->imagePath();
    auto record = std::make_shared<TKRAutolayoutThumbnailItem>();
    record->setImageFilePath(photo);

    // Declared before the guard and so destroyed after it, which keeps the callback's reference
    // valid as long as the guard exists.
    QVariantMap marked;
    auto& center = platform::NotificationCenter::defaultCenter();
    platform::ObserverGuard guard(center, center.addObserver("AutoASelectThumbnailInPageThumbnailChanged", &view,
                                                             [&](const platform::Notification& note) {
                                                                 marked = note.userInfo;
                                                             }));
    // The selection is posted first and the multi-select switch second, and the marks are checked
    // after both. The view answers within post, so no event loop has to run.
    center.post("AutoSelectThumbnailChanged", nullptr,
                {{"ThumbnailItems", QVariant::fromValue(TKRAutolayoutPhotoRecordList{record})},
                 {"ThumnailIndex", QVariant::fromValue(QList<qint64>{3})}});
    center.post("AutoMutiSelectPageThumbnailChanged", nullptr, {{"MultiSelect", true}});
    EXPECT_EQ(view.selectedThumbFilePath(), std::optional<QStringList>(QStringList{photo}));
    EXPECT_TRUE(book.page(1).isMutiActive());
    EXPECT_EQ(marked.value("ThumbnailItemsIndex").value<QList<qint64>>(), QList<qint64>({3, 4}));

    // A click on a page clears every mark.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(view.currentPageNumber(), 0);
    EXPECT_FALSE(book.page(1).isMutiActive());
}

TEST_F(AutolayoutPageView, AButtonActsOnTheReleaseAndTheSelectionFollows)
{
    alpages::LayoutsAlbum book(3);
    auto area = makeArea(book, 1000);
    TKRAutolayoutPageThumbnailView& view = *area->thumbView();
    const QRectF second = view.pageAreaArray()->objectAtIndex(1)->pageArea();
    const QPoint button = view.changeThumbButtonArea(second).center().toPoint();
    // The list keeps the box objects themselves, so the exchange is seen as a changed path on the
    // same box, not as a new box in its place.
    const auto boxes = book.page(1).boxObjectArray();
    const QString firstPhoto = boxes.first()->imagePath();

    PageAreaNotes notes;
    QTest::mousePress(&view, Qt::LeftButton, {}, button);
    EXPECT_EQ(view.currentPageNumber(), 1);
    // The press makes the page current and announces it once. The button's action waits for the
    // release, so the photo path is still the old one here.
    EXPECT_EQ(notes.names, QStringList({"AutoActivePageChanged"}));
    EXPECT_EQ(notes.userInfo.value("AutoActivePageChanged").value("ThumbnailItemsIndex").value<QList<qint64>>(),
              QList<qint64>({3, 4}));
    EXPECT_EQ(boxes.first()->imagePath(), firstPhoto);

    QTest::mouseRelease(&view, Qt::LeftButton, {}, button);
    EXPECT_NE(boxes.first()->imagePath(), firstPhoto) << "the photos changed places";
    EXPECT_EQ(notes.names.last(), "SelectThumbnail");

    // The window giving the activation away (to the chooser) keeps the current page.
    notes.names.clear();
    // Opening the chooser can take the focus for these reasons. If that cleared the current page,
    // the template picked there would have no page to go to.
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent away(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(&view, &away);
    }
    EXPECT_EQ(view.currentPageNumber(), 1);
    EXPECT_TRUE(notes.names.isEmpty());

    // Losing the focus clears and announces the current page.
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(&view, &focusOut);
    EXPECT_EQ(view.currentPageNumber(), -1);
    // The press has already left an entry under this name. The names were cleared since, so this
    // ASSERT shows that a new post replaced the entry before its photo list is read.
    ASSERT_EQ(notes.names, QStringList({"AutoActivePageChanged"}));
    EXPECT_TRUE(notes.userInfo.value("AutoActivePageChanged").value("ThumbnailItems")
                    .value<TKRAutolayoutPhotoRecordList>()
                    .isEmpty());
}

TEST_F(AutolayoutPageView, ScrollingRightStopsWhenEveryLaterPageShows)
{
    alpages::LayoutsAlbum book(3);
    auto area = makeArea(book, 500);
    QScrollBar* bar = area->scrollView()->horizontalScrollBar();
    TKRAutolayoutPageThumbnailView& view = *area->thumbView();
    const int visible = area->scrollView()->viewport()->width();

    // Taking a viewport 500 wide: index 1 is cut off on the right, so the step scrolls to 588 -
    // 500 = 88. The end is 882 - 500 = 382, inside index 1, and a step left from there goes to
    // that page's start at 294.
    view.rightThumbnailPage();
    EXPECT_EQ(bar->value(), 588 - visible) << "the second page's right edge on the visible right edge";
    bar->setValue(bar->maximum());
    const int last = bar->value();
    // At the maximum the last page already shows whole, so a further step has to leave the bar
    // alone.
    view.rightThumbnailPage();
    EXPECT_EQ(bar->value(), last);
    // Scrolled to the end, the visible part starts inside the second page.
    ASSERT_EQ(view.getDisplayFirstPageNum(), 1);
    view.leftThumbnailPage();
    EXPECT_EQ(bar->value(), 294) << "the second page's left edge";
}

TEST_F(AutolayoutPageView, TheChooserOpensOverThePageAndItsPickIsPlaced)
{
    alpages::LayoutsAlbum book(3);
    auto area = makeArea(book, 1000);
    TKRAutolayoutPageThumbnailView& view = *area->thumbView();
    ASSERT_NE(view.layoutBoxChooser(), nullptr);
    // The chooser opens for the current page, so one has to be set before the click.
    view.setCurrentPageNumber(0);
    view.clickChangeLayoutBtn();
    EXPECT_TRUE(view.isVisibleSelectBoxWndCtrlFlag());
    EXPECT_EQ(chooser->activePage, 0);
    EXPECT_EQ(chooser->startingCount, 3);
    const QPointF pageTop = view.mapToGlobal(QPointF(0, 0));
    EXPECT_DOUBLE_EQ(chooser->topLeft.y(), pageTop.y() - 200) << "its bottom on the page's top";

    const QString root = testsupport::sandboxDir() + QStringLiteral("/page-view");
    QDir().mkpath(root);
    foundation::FileError error;
    // Two boxes in the template against three on the page make the placing visible in the counts.
    ASSERT_TRUE(TKRBoxTemplate::writeBoxTemplateFile(root + "/two.tmp", alpages::layoutsTemplate("A", "L", 2), &error));
    // The area to fill comes from the chooser, so the fake gets the page's own first area before
    // the pick is posted.
    chooser->boxArea = book.page(0).getBoxAreaArray().first().toMap();

    PageAreaNotes notes;
    TKRAutolayoutChosenTemplate chosen;
    chosen.templatePath = root + "/two.tmp";
    // The pick names its template by path, so the file has to be written by now.
    platform::NotificationCenter::defaultCenter().post(
        "layoutBoxThumbItem", nullptr,
        {{"boxThumbItem", QVariant::fromValue(chosen)}, {"boxAreaIndex", 1}});
    EXPECT_TRUE(view.isEditedBoxLayoutSet());
    EXPECT_TRUE(view.isEdited());
    EXPECT_EQ(chooser->objectCount, 2) << "the three boxes in the area gave way to the template's two";
    EXPECT_TRUE(notes.names.contains("AutoRedrawPageThumbnails"));

    // Undo has to bring back the boxes that the template replaced, which returns the count from
    // two to three.
    platform::NotificationCenter::defaultCenter().post("undoBoxThumbanil");
    EXPECT_EQ(book.page(0).boxObjectArray().size(), 3);
}

TEST_F(AutolayoutPageView, ATemplateProjectHasNoChooser)
{
    // Set before makeArea, because the chooser is made or left out while the area is built. The
    // fake factory is installed here too, so the null below is the flag's doing.
    AppDelegateState::sharedInstance().setIsMoveAutolayoutFromTemplate(true);
    alpages::LayoutsAlbum book(3);
    auto area = makeArea(book, 500);
    TKRAutolayoutPageThumbnailView& view = *area->thumbView();
    EXPECT_EQ(view.layoutBoxChooser(), nullptr);
    const QRectF page = view.pageAreaArray()->objectAtIndex(0)->pageArea();
    EXPECT_TRUE(view.changeLayoutButtonArea(page).isEmpty());
    const QRectF thumb = view.changeThumbButtonArea(page);
    // The page is inset by 3 on both sides and the button ends 12 before the inset edge: for a
    // page at 0 and 294 wide, 3 + 294 - 6 - 12 = 279.
    EXPECT_DOUBLE_EQ(thumb.x() + thumb.width(), page.x() + 3 + page.width() - 6 - 12);
}

} // namespace

/*
 * Exercises a page's main view from outside: its photo counter, status bar, zoom field, zoom
 * slider, scrollers, fit ratio and size text. Most tests build one or two shown views over the
 * fixture's two shared pages, then drive them through the process-wide notification center or
 * through the widgets, and read back the label texts or the page's scale ratio. Zoom travels as a
 * posted request, and a view applies it once its own page has been activated, so tests that expect
 * a change call activate first. Settings are stored before the view or the notification that reads
 * them.
 */
#include "app/windows/TKRMainView.h"

#include "PageFixtures.h"

#include "canvas/CanvasKeys.h"
#include "canvas/CanvasScrollView.h"
#include "canvas/TKRDocumentView.h"
#include "canvas/TKRSliderWindowController.h"
#include "foundation/ui/ImageSlider.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

using WindowKey = TKRConfigurationData::DocumentWindowSettingKey;

// Every zoom request posted while it lives.
struct ZoomRequests {
    // The observer's lambda holds this, so the object has to stay where it was built; the tests
    // keep it as a local. A null sender is given here and in post.
    ZoomRequests()
    {
        auto& center = platform::NotificationCenter::defaultCenter();
        guard = platform::ObserverGuard(center, center.addObserver(canvas::kChangeScaleDocumentWindow, nullptr,
                                                                   [this](const platform::Notification& n) {
                                                                       zooms.push_back(
                                                                           n.userInfo.value(platform::kNotificationObjectKey)
                                                                               .toDouble());
                                                                   }));
    }
    // Members are destroyed in reverse order, so with the guard declared last the observer goes
    // before the list it writes to.
    std::vector<double> zooms;
    platform::ObserverGuard guard;
};

void post(const QString& name, const QVariantMap& userInfo = {})
{
    platform::NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
}

// Writes to the shared configuration, which outlasts a single test. A view already on screen
// learns of the new value from a notification posted afterwards.
void setWindowSetting(int key, qint64 value)
{
    TKRConfigurationData::sharedInstance().setConfigurationIntData(value, TKRConfigurationData::kDocumentWindowSetting,
                                                                   key);
}

class TKRMainViewTest : public pagefixtures::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // Both values are put back for each test because the unit test leaves another ruler unit
        // in the shared configuration.
        setWindowSetting(WindowKey::DocumentWindowVisibleRuler, 0);
        setWindowSetting(WindowKey::DocumentWindowRulerUnit, 1);
        for (int i = 0; i < 2; ++i)
            pages.append(std::make_shared<TKRPageObject>(i, pagefixtures::pageInfo(), nullptr));
    }

    // A shown 600 x 400 view of page i, counting the photos of the test's pages.
    std::unique_ptr<TKRMainView> makeView(int i)
    {
        // The lambda hands out the list as it is at the time of each call. It refers to the
        // fixture, so the view must not outlive the test; as a local of the test body it is gone
        // before the fixture.
        auto view = std::make_unique<TKRMainView>([this] { return pages; });
        view->resize(600, 400);
        view->show();
        // The page comes last, when the view already has its size. The opposite order has its own
        // test below.
        view->setPageObject(pages[i]);
        return view;
    }

    // Makes the view of that page the target of later zoom requests. The value is the page number,
    // which for these pages equals their index.
    static void activate(qint64 pageNumber)
    {
        post(canvas::kActiveDocumentWindow, {{platform::kNotificationObjectKey, pageNumber}});
    }

    QList<std::shared_ptr<TKRPageObject>> pages;
};

TEST_F(TKRMainViewTest, PhotoCountCoversTheWholeBookInEveryView)
{
    auto rasterised = pagefixtures::photoBox();
    rasterised->setRasterization(true);
    // Page 0 gives two photos and page 1 one, which makes 3. The box built with false and the
    // rasterised photo box are left out of the count.
    ASSERT_TRUE(pages[0]->addObject(pagefixtures::photoBox()));
    ASSERT_TRUE(pages[0]->addObject(pagefixtures::photoBox(QRectF(70000, 20000, 40000, 30000))));
    ASSERT_TRUE(pages[0]->addObject(std::make_shared<TKRBoxObject>(false)));
    ASSERT_TRUE(pages[1]->addObject(pagefixtures::photoBox()));
    ASSERT_TRUE(pages[1]->addObject(rasterised));
    EXPECT_EQ(app::photoCount(pages), 3);

    auto first = makeView(0);
    auto second = makeView(1);
    EXPECT_EQ(first->imageCntText()->text(), QStringLiteral("Photos: 3"));
    EXPECT_EQ(second->imageCntText()->text(), QStringLiteral("Photos: 3"));
    // A change on one page is counted by the views of every page.
    ASSERT_TRUE(pages[1]->addObject(pagefixtures::photoBox(QRectF(70000, 20000, 40000, 30000))));
    EXPECT_EQ(first->imageCntText()->text(), QStringLiteral("Photos: 4"));
    EXPECT_EQ(second->imageCntText()->text(), QStringLiteral("Photos: 4"));

    // A fill task's page edit on its worker thread reaches the label only
    // through the event loop.
    std::thread worker([&] { ASSERT_TRUE(pages[0]->addObject(pagefixtures::photoBox())); });
    // After the join the photo is surely on the page, so a label still at 4 means that the update
    // is waiting in the event queue and not that the worker is late.
    worker.join();
    EXPECT_EQ(first->imageCntText()->text(), QStringLiteral("Photos: 4"));
    QCoreApplication::processEvents();
    EXPECT_EQ(first->imageCntText()->text(), QStringLiteral("Photos: 5"));
}

TEST_F(TKRMainViewTest, ZoomListAndProductLineAreSetUpOnce)
{
    // Stored before the view is built, since the view fills its list from it. Of the four levels,
    // -1 becomes the fit entry, 50 and 100 become percentages and 0 is dropped, leaving three
    // items.
    setSystemSetting(QStringLiteral("ZOOMLEVEL"), QVariantMap{{"LEVELCNT", "4"},
                                                              {"LEVEL0", "-1"},
                                                              {"LEVEL1", "50"},
                                                              {"LEVEL2", "100"},
                                                              {"LEVEL3", "0"}});
    platform::UserDefaults::standard().setValue(
        foundation::kBookAttributes,
        QVariantMap{{settings::kBookTypeValue, "Hardcover"}, {settings::kSizeValue, "A4"}, {settings::kPageValue, ""},
                    {settings::kFinishValue, "Matte"}});
    // Three values are left to show: the page value is empty and a fifth is not stored. They close
    // up to the left, and the four separators of five places remain, which is why the expected
    // text ends in two spaces.
    auto view = makeView(0);
    QStringList items;
    for (int i = 0; i < view->scaleCombo()->count(); ++i)
        items.append(view->scaleCombo()->itemText(i));
    EXPECT_EQ(items, QStringList({"Fit in Window", "50%", "100%"}));
    // Missing and empty values close up; the line keeps five places.
    EXPECT_EQ(view->bookInfoText()->text(), QStringLiteral("Hardcover A4 Matte  "));
    // The product line ends 10 points before the page size.
    EXPECT_EQ(view->bookInfoText()->geometry().right() + 1 + 10, view->pageSizeText()->geometry().x());
    EXPECT_EQ(view->focusPolicy(), Qt::NoFocus);
}

// The typed text is cut to a whole percent and divided by 100: "75.5" becomes 75 and posts 0.75.
// Text without a number and a zero post nothing, and the field goes back to what it showed before.
TEST_F(TKRMainViewTest, ZoomFieldPostsItsWholePercentOrFit)
{
    auto view = makeView(0);
    // Brings the field up to date before its text is kept for comparison. The page is not
    // activated here, so the posted 1.5 does not change the zoom and rejected entries return to
    // this same text.
    view->updateStatusBar();
    const QString shown = view->scaleCombo()->currentText();
    const struct {
        const char* name;
        const char* text;
        std::vector<double> posted;
    } cases[] = {{"percent", "150%", {1.5}}, {"fraction cut", "75.5", {0.75}}, {"letters", "abc", {}},
                 {"zero", "0%", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each case, so that requests of earlier cases are not counted.
        ZoomRequests requests;
        QLineEdit* field = view->scaleCombo()->lineEdit();
        field->clear();
        QTest::keyClicks(field, QString::fromUtf8(c.text));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(requests.zooms, c.posted);
        if (c.posted.empty()) {
            EXPECT_EQ(view->scaleCombo()->currentText(), shown);
        }
    }
    ZoomRequests requests;
    view->scaleCombo()->setCurrentIndex(0);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test emits it. The first entry posts -1, the request for a fitted page.
    emit view->scaleCombo()->activated(0);
    EXPECT_EQ(requests.zooms, std::vector<double>{-1});
}

TEST_F(TKRMainViewTest, SliderCoversTheZoomRangeAndOpensAtTheZoom)
{
    auto view = makeView(0);
    ZoomRequests requests;
    // A slider of the test's own: the handler works from the slider it is passed. The ends of its
    // range give 0.15 and 4, the limits that zoom requests are also held to.
    QSlider slider;
    slider.setRange(0, 100);
    for (int value : {0, 100}) {
        slider.setValue(value);
        view->movedThumbnailSlider(&slider);
    }
    ASSERT_EQ(requests.zooms.size(), 2u);
    EXPECT_NEAR(requests.zooms[0], 0.15, 1e-6);
    EXPECT_NEAR(requests.zooms[1], 4, 1e-6);

    // The ratio is set before opening, because the slider is placed at the current zoom when its
    // window opens. 0.85 / 3.85 is about 0.221, which gives 22 on the slider.
    view->documentView()->setScaleRatio(1);
    view->openScaleSliderWnd();
    auto& shared = TKRSliderWindowController::sharedInstance();
    EXPECT_EQ(shared.delegate(), view.get());
    EXPECT_EQ(shared.thumbnailSlider()->value(), 22); // (1 - 0.15) / 3.85 of the range
    // The slider window is shared and holds this view as its delegate, so it is taken off the
    // screen before the view is destroyed.
    shared.orderOut();
}

TEST_F(TKRMainViewTest, OnlyTheActivePagesViewAppliesZoomRequests)
{
    auto first = makeView(0);
    auto second = makeView(1);
    // Page 0 must keep exactly this ratio while page 1 is the active one.
    const double before = pages[0]->getScaleRatio();
    activate(1);
    // Requests outside 0.15 to 4 are moved to the nearer limit: 0.1 gives 0.15 and 5 gives 4,
    // while 2 passes unchanged.
    const struct {
        double request;
        double zoom;
    } cases[] = {{0.1, 0.15}, {5, 4}, {2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        post(canvas::kChangeScaleDocumentWindow, {{platform::kNotificationObjectKey, c.request}});
        EXPECT_NEAR(pages[1]->getScaleRatio(), c.zoom, 1e-6);
        EXPECT_EQ(pages[0]->getScaleRatio(), before);
    }
    EXPECT_EQ(second->scaleCombo()->currentText(), QStringLiteral("200%"));
    // -1 is no ratio to be limited to 0.15 but a switch back to fitting.
    post(canvas::kChangeScaleDocumentWindow, {{platform::kNotificationObjectKey, -1.0}});
    EXPECT_TRUE(pages[1]->isFitRatio());
    EXPECT_EQ(pages[0]->getScaleRatio(), before);

    // Activating the other page moves the zoom target.
    activate(0);
    post(canvas::kChangeScaleDocumentWindow, {{platform::kNotificationObjectKey, 3.0}});
    EXPECT_NEAR(pages[0]->getScaleRatio(), 3, 1e-6);
    EXPECT_TRUE(pages[1]->isFitRatio());
}

TEST_F(TKRMainViewTest, AFittedPageFollowsTheVisibleAreaAlsoWhenGivenBeforeLayout)
{
    // The reference: a page given to a view already shown at 600 x 400.
    auto shown = makeView(1);
    const double fitted = pages[1]->getScaleRatio();
    // A page starts out fitted even without a view, which the comparison below relies on.
    ASSERT_TRUE(pages[0]->isFitRatio());

    // A page window's first page reaches its view before the view is laid out.
    TKRMainView early([this] { return pages; });
    early.setPageObject(pages[0]);
    early.resize(600, 400);
    early.show();
    EXPECT_NEAR(pages[0]->getScaleRatio(), fitted, 1e-9);
    EXPECT_EQ(early.documentView()->size(), shown->documentView()->size());

    // A larger view fits a larger page; a chosen zoom stays as it is.
    early.resize(900, 600);
    // Both sides of the view grow by half. The bound of 1.3 asks for clear growth without fixing
    // the exact factor, as the parts around the page take room too.
    EXPECT_GT(pages[0]->getScaleRatio(), fitted * 1.3);
    // Choosing a ratio ends the fitting, so the next resize must leave 0.5 alone.
    pages[0]->setScaleRatio(0.5);
    early.resize(700, 500);
    EXPECT_DOUBLE_EQ(pages[0]->getScaleRatio(), 0.5);
}

TEST_F(TKRMainViewTest, CenterPointIsBroughtToTheMiddleWherePossible)
{
    auto view = makeView(0);
    activate(0);
    const QPointF centre(pagefixtures::kPageWidth / 2, pagefixtures::kPageHeight / 2);
    // At zoom 4 the page is larger than the visible area, so there is room to scroll its middle to
    // the middle of the view.
    post(canvas::kChangeScaleDocumentWindow, {{platform::kNotificationObjectKey, 4.0}, {canvas::kCenterPoint, centre}});
    const QRectF visible = view->documentView()->visibleRect();
    const QPointF inView = pages[0]->getViewPointFromLayerPoint(centre);
    // Scrollers stand at whole positions, hence the tolerance of 1.5 points.
    EXPECT_NEAR(visible.center().x(), inView.x(), 1.5);
    EXPECT_NEAR(visible.center().y(), inView.y(), 1.5);

    post(canvas::kChangeScaleDocumentWindow,
         {{platform::kNotificationObjectKey, 3.0}, {canvas::kCenterPoint, QPointF(1000, 1000)}});
    // A point this close to the corner cannot reach the middle, so the scrollers stop at their
    // start.
    EXPECT_EQ(view->documentView()->visibleRect().topLeft(), QPointF(0, 0));
}

TEST_F(TKRMainViewTest, PageAreaClicksMoveAFifthOfTheRange)
{
    // The request is a fraction of the scroller's range. A page step adds or takes 0.2 and may
    // leave the range: 0.9 gives 1.1 and 0.1 gives -0.1. A move passes its fraction on, and a
    // single step gives no request.
    const struct {
        int action;
        double fraction;
        std::optional<double> request;
    } cases[] = {{QAbstractSlider::SliderPageStepAdd, 0.9, 1.1},
                 {QAbstractSlider::SliderPageStepSub, 0.1, -0.1},
                 {QAbstractSlider::SliderMove, 0.4, 0.4},
                 {QAbstractSlider::SliderSingleStepAdd, 0.4, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        const auto request = app::scrollerRequest(c.action, c.fraction);
        ASSERT_EQ(request.has_value(), c.request.has_value());
        if (request) {
            EXPECT_NEAR(*request, *c.request, 1e-9);
        }
    }

    auto view = makeView(0);
    activate(0);
    post(canvas::kChangeScaleDocumentWindow, {{platform::kNotificationObjectKey, 4.0}});
    QScrollBar* scroller = view->scrollView()->horizontalScrollBar();
    // With too small a range a fifth of it would be lost in the rounding to whole positions.
    ASSERT_GT(scroller->maximum(), 100);
    scroller->setValue(int(scroller->maximum() * 0.9));
    scroller->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The request of 1.1 ends at the maximum: the range is enforced when the scroller is set.
    EXPECT_EQ(scroller->value(), scroller->maximum());
    scroller->setValue(int(scroller->maximum() * 0.5));
    scroller->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_NEAR(scroller->value(), scroller->maximum() * 0.3, 1);
}

TEST_F(TKRMainViewTest, RulerUnitChangesEverySizeText)
{
    auto first = makeView(0);
    auto second = makeView(1);
    // The order of the cases matters: units 0 and 7 leave the text alone, so they expect what the
    // pixel case wrote. The three units describe one page, as 254 mm are 10 inches, shown here as
    // 2540 pixels.
    const struct {
        const char* name;
        int unit;
        const char* text;
    } cases[] = {{"mm", 1, "254.0 × 177.8 mm"}, {"inch", 2, "10.00 × 7.00 in"}, {"pixel", 3, "2540 × 1778 px"},
                 {"no unit keeps the text", 0, "2540 × 1778 px"}, {"unknown unit", 7, "2540 × 1778 px"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setWindowSetting(WindowKey::DocumentWindowRulerUnit, c.unit);
        // The notification carries no unit; both views read the stored one, so it has to be set
        // first.
        post(canvas::kToggleRuler);
        EXPECT_EQ(first->pageSizeText()->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(second->pageSizeText()->text(), QString::fromUtf8(c.text));
    }
}

// Without rulers the area is the content size, whatever the offset. With rulers each side becomes
// content + offset - scroller: 500 + 16 - 15 = 501, and 500 - 15 = 485 when the offset is zero.
TEST(TKRMainViewArea, RulersTakeTheScrollersRoomNotCoveredByTheOffset)
{
    const QSizeF content(500, 300);
    EXPECT_EQ(app::visibleDocumentArea(content, QPointF(16, 16), 15, 15, false), QRectF(0, 0, 500, 300));
    EXPECT_EQ(app::visibleDocumentArea(content, QPointF(16, 16), 15, 15, true), QRectF(0, 0, 501, 301));
    EXPECT_EQ(app::visibleDocumentArea(content, QPointF(0, 0), 15, 15, true), QRectF(0, 0, 485, 285));
}

} // namespace

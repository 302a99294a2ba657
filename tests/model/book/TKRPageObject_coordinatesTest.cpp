/*
 * Checks the page's zoom, its fit mode and the conversion between layer coordinates in micrometres
 * and view coordinates. setScaleRatio chooses a fixed zoom or fit mode, calcScaleRatio then works
 * out zoom and offset for a view, and the conversions use that result, so the calls have to come
 * in this order.
 */
#include "model/book/TKRPageObject.h"

#include "BookFixtures.h"

#include "model/book/BookKeys.h"

using namespace bookfixtures;

namespace {

class PageCoordinates : public BookTest {};

// A page of 500 x 250 micrometres shown at 25400 display dpi: about 500 x 250
// view points at zoom 1.
QVariantMap pointPage()
{
    return {{book::kWhiteBase, QVariantMap{{book::kSize, "{500, 250}"}, {book::kDPI, "25400"}}}};
}

} // namespace

TEST_F(PageCoordinates, ZoomValuesAreClampedOrSwitchFitMode)
{
    TKRPageObject page;
    page.setScaleRatio(1.5);
    struct Case {
        double value;
        bool fit;
        double zoom;
    };
    // One page runs through the cases in turn, so -1 shows that entering fit mode keeps the
    // earlier 1.5. Other values are held between 0.15 and 4; 0 is raised like 0.1 and does not
    // mean fit. The long decimals are 0.15 in single precision.
    const Case cases[] = {
        {-1, true, 1.5}, {0.1, false, 0.15000000596046448}, {5, false, 4}, {0, false, 0.15000000596046448},
        {2, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        page.setScaleRatio(c.value);
        EXPECT_EQ(page.isFitRatio(), c.fit);
        EXPECT_EQ(page.getScaleRatio(), c.zoom);
    }
}

TEST_F(PageCoordinates, FitModeCentresThePageInTheView)
{
    setSystemSetting(settings::kDisplayDpiEntry, 25400.0);
    TKRPageObject page(0, pointPage(), nullptr);
    // The factor is about 1/25400, so one micrometre is about one view point here.
    EXPECT_NEAR(page.getpaperRatio(), 25400 * 3.937008061013588e-05, 1e-15);
    EXPECT_NEAR(page.getLayerRect().width() * page.getpaperRatio(), 500, 1e-3);

    struct Case {
        QRectF view;
        double zoom;
        QPointF offset;
    };
    // One point stays free on each side: (1002 - 2) / 500 gives 2, and so does (502 - 2) / 250.
    // The smaller ratio wins and the rest is shared out: in the second view (1202 - 1000) / 2 =
    // 101.
    for (const Case& c : {Case{QRectF(0, 0, 1002, 502), 2, QPointF(1, 1)},
                          Case{QRectF(0, 0, 1202, 502), 2, QPointF(101, 1)},
                          Case{QRectF(10, 20, 502, 1000), 1, QPointF(11, 21 + 374)}}) {
        SCOPED_TRACE(c.view.width());
        const QRectF shown = page.calcScaleRatio(c.view, false);
        EXPECT_NEAR(page.getScaleRatio(), c.zoom, 1e-6);
        EXPECT_NEAR(page.getViewPaperOffset().x(), c.offset.x(), 1e-3);
        EXPECT_NEAR(page.getViewPaperOffset().y(), c.offset.y(), 1e-3);
        EXPECT_NEAR(shown.left(), c.offset.x(), 1e-3);
        EXPECT_NEAR(shown.width(), 500 * c.zoom, 1e-3);
    }

    // Out of fit mode the zoom stays; a narrow view starts the page at its left edge.
    page.setScaleRatio(3);
    // At zoom 3 the page is 1500 wide; centring it in 100 would give a negative offset, so the
    // offset stops at the view's corner.
    page.calcScaleRatio(QRectF(5, 5, 100, 100), false);
    EXPECT_EQ(page.getScaleRatio(), 3);
    EXPECT_EQ(page.getViewPaperOffset(), QPointF(5, 5));
}

TEST_F(PageCoordinates, LayerAndViewConvertBothWays)
{
    TKRPageObject page(0, {{book::kWhiteBase, QVariantMap{{book::kSize, "{3000, 2000}"}, {book::kDPI, "300"}}}},
                       nullptr);
    page.setScaleRatio(1.75);
    page.calcScaleRatio(QRectF(40, 30, 200, 100), false);
    const QRectF layer(12345.5, 678.25, 2000, 3000);
    const QRectF view = page.getViewRectFromLayerRect(layer);
    EXPECT_NEAR(view.width(), 2000 * 1.75 * page.getpaperRatio(), 1e-9);
    const QRectF back = page.getLayerRectFromViewRect(view);
    EXPECT_NEAR(back.x(), layer.x(), 1e-6);
    EXPECT_NEAR(back.y(), layer.y(), 1e-6);
    EXPECT_NEAR(back.width(), layer.width(), 1e-6);
    EXPECT_NEAR(back.height(), layer.height(), 1e-6);
    EXPECT_EQ(page.getViewPointFromLayerPoint(QPointF(0, 0)), page.getViewPaperOffset());
}

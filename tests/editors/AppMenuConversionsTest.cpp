/*
 * Checks the conversions between the micrometre reports of the canvas and the numbers and texts of
 * the menu panes, in both directions. Most cases are table rows measured against one fixed page,
 * so the expected figures can be worked out by hand. A report is a map that the conversion
 * rewrites in place: lengths go in as micrometres and come out in the ruler unit. Typed text takes
 * the opposite way and gives no value when it is refused.
 */
#include "editors/AppMenuConversions.h"

#include "canvas/CanvasKeys.h"
#include "editors/EditorsKeys.h"
#include "foundation/TKRUtils_units.h"
#include "model/objects/ObjectsKeys.h"
#include "platform/UserDefaults.h"

#include <QLocale>
#include <QRectF>

#include <gtest/gtest.h>

#include <cmath>

using namespace editors;

namespace {

// 254 dpi: one pixel is 100 µm, so every figure below reads easily.
constexpr double kDpi = 254;
// 2000 by 1000 pixels is 200 by 100 mm at this resolution. The sides differ so that a percentage
// taken of the wrong one gives a wrong number.
const QSizeF kPage(2000, 1000);
const PageMetrics kMetrics{kDpi, kPage};

class AppMenuConversionsTest : public ::testing::Test {
protected:
    // The expected texts have a decimal point, so the default locale is pinned to US English. It
    // is process-wide, which is why TearDown sets the C locale again.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    static void setRulerUnit(int unit)
    {
        platform::UserDefaults::standard().setValue("DocumentWindowSetting",
                                                    QVariantMap{{"DocumentWindowRulerUnit", unit}});
    }
    // Lengths are micrometres and the angle is in degrees, but the page size is in pixels and
    // needs the dpi to become a length.
    static QVariantMap report(int type, const QRectF& micrometres, double angle = 0, double dpi = kDpi,
                              QSizeF page = kPage)
    {
        return {{objects::kAppMenuObjType, type},
                {canvas::kAppMenuRectangle, micrometres},
                {objects::kAppMenuAngle, angle},
                {canvas::kAppMenuDpi, dpi},
                {canvas::kAppMenuWbSize, page}};
    }
};

// The conversions go through floating point, so each coordinate may be off by a thousandth of the
// unit.
void expectPoint(const QPointF& actual, const QPointF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-3);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-3);
}

} // namespace

TEST_F(AppMenuConversionsTest, ReportTypesChooseTheirTabs)
{
    // Pairs of report type and tab. The value -1 means different things on the two sides: as a
    // type it belongs to tab 0, as a tab it says that the type has none, as for 10 and -2.
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 6}, {1, 5}, {2, 3}, {3, 1}, {4, 2}, {5, 4},
                                         {6, 7},  {7, 8}, {8, 9}, {9, 10}, {10, -1}, {-2, -1}};
    for (const auto& [type, tab] : cases) {
        SCOPED_TRACE(type);
        EXPECT_EQ(tabForReportType(type), tab);
        // The way back is checked just for real tabs; two types share the answer -1, so it could
        // not be reversed.
        if (tab >= 0) {
            EXPECT_EQ(reportTypeForTab(tab), type);
        }
    }
}

TEST_F(AppMenuConversionsTest, RectangleReportInPercentIsBasedOnThePage)
{
    // Half the page width (1000 px) right of the origin, a quarter of its height down.
    QVariantMap r = report(3, QRectF(100000, 25000, 20000, 10000));
    convertReport(r, foundation::Percent);
    expectPoint(r.value(kAppMenuRotatedPoint).toPointF(), QPointF(50, 25));
    // 20000 µm is 200 of 2000 pixels across and 10000 µm is 100 of 1000 pixels down, so two
    // different lengths both read 10 %.
    const QRectF shown = r.value(canvas::kAppMenuRectangle).toRectF();
    EXPECT_NEAR(shown.width(), 10, 1e-3);
    EXPECT_NEAR(shown.height(), 10, 1e-3);
}

TEST_F(AppMenuConversionsTest, RotatedRectangleShowsItsTurnedCorner)
{
    // The centre is at (30, 30) mm and the top-left corner lies (-20, -10) from it. A quarter turn
    // takes that offset to (10, -20), which puts the shown corner at (40, 10). The rectangle entry
    // itself is converted but keeps its unturned position.
    QVariantMap r = report(3, QRectF(10000, 20000, 40000, 20000), 90);
    convertReport(r, foundation::Millimetre);
    expectPoint(r.value(kAppMenuRotatedPoint).toPointF(), QPointF(40, 10));
    EXPECT_EQ(r.value(canvas::kAppMenuRectangle).toRectF(), QRectF(10, 20, 40, 20));
}

TEST_F(AppMenuConversionsTest, LineEndsAndPhotoBoxImage)
{
    // A line is measured by its two ends against the page: 100000 µm is 1000 pixels, which is 50 %
    // of the width but 100 % of the height.
    QVariantMap line = report(2, {});
    line.insert(canvas::kAppMenuStartPoint, QPointF(100000, 50000));
    line.insert(canvas::kAppMenuEndPoint, QPointF(0, 100000));
    convertReport(line, foundation::Percent);
    expectPoint(line.value(canvas::kAppMenuStartPoint).toPointF(), QPointF(50, 50));
    expectPoint(line.value(canvas::kAppMenuEndPoint).toPointF(), QPointF(0, 100));

    // A 200 px wide box at (100, 100) px holding an image twice as wide, 20 px left of it.
    QVariantMap box = report(1, QRectF(10000, 10000, 20000, 10000));
    box.insert(canvas::kAppMenuImageLeftTopPoint, QPointF(8000, 10000));
    box.insert(canvas::kAppMenuImageSize, QSizeF(40000, 10000));
    // The conversion overwrites the map, so the pixel case needs a copy taken while the values are
    // still micrometres.
    QVariantMap inPixels = box;
    convertReport(box, foundation::Percent);
    // In percent a photo is measured against its box, not the page: 400 pixels in a box 200 wide
    // is 200 %, and 20 pixels to the left is -10 %. Its corner also changes from a place on the
    // page to an offset from the box.
    EXPECT_NEAR(box.value(canvas::kAppMenuImageSize).toSizeF().width(), 200, 1e-3);
    EXPECT_NEAR(box.value(canvas::kAppMenuImageSize).toSizeF().height(), 100, 1e-3);
    expectPoint(box.value(canvas::kAppMenuImageLeftTopPoint).toPointF(), QPointF(-10, 0));
    convertReport(inPixels, foundation::Pixel);
    expectPoint(inPixels.value(canvas::kAppMenuImageLeftTopPoint).toPointF(), QPointF(-20, 0));
}

// A zero dpi or page size would be a divisor in the percent conversion. The result has to be plain
// zeros, not infinity or NaN, and a report holding nothing but its type has to survive the same
// way.
TEST_F(AppMenuConversionsTest, NoPageYetOrMissingKeysReadZero)
{
    struct Case {
        const char* name;
        QVariantMap report;
    } cases[] = {
        {"dpi 0", report(3, QRectF(1000, 1000, 1000, 1000), 30, 0)},
        {"page 0", report(3, QRectF(1000, 1000, 1000, 1000), 30, kDpi, QSizeF(0, 0))},
        {"nothing", {{objects::kAppMenuObjType, 4}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        convertReport(c.report, foundation::Percent);
        expectPoint(c.report.value(kAppMenuRotatedPoint).toPointF(), QPointF(0, 0));
        const QRectF r = c.report.value(canvas::kAppMenuRectangle).toRectF();
        EXPECT_TRUE(std::isfinite(r.width()) && std::isfinite(r.height()));
        EXPECT_EQ(r.size(), QSizeF(0, 0));
    }
}

// A number without a unit, or with an unknown one, counts in the ruler unit; a known unit is
// converted to it. On this page 10 % is 20 mm across but 10 mm down, and 20 mm is 200 pixels, so
// 10 % of the width or 20 % of the height. The text comes back with two decimals for millimetres
// and one for percent and pixels.
TEST_F(AppMenuConversionsTest, TypedLengths)
{
    struct Case {
        const char* name;
        int unit;
        const char16_t* text;
        // The first flag takes the page width as the base for percent, otherwise the height; the
        // second lets a minus through.
        bool isHorizon, negative;
        PageMetrics page;
        // Without a value the input is refused, which differs from the valid 0.0 % that a missing
        // page gives.
        std::optional<QString> expected;
    } cases[] = {
        {"plain", foundation::Millimetre, u"12.5", true, false, kMetrics, QStringLiteral("12.50 mm")},
        {"unknown unit text", foundation::Millimetre, u"12 xyz", true, false, kMetrics, QStringLiteral("12.00 mm")},
        {"percent of width", foundation::Millimetre, u"10 %", true, false, kMetrics, QStringLiteral("20.00 mm")},
        {"percent of height", foundation::Millimetre, u"10 %", false, false, kMetrics, QStringLiteral("10.00 mm")},
        {"mm into percent, X", foundation::Percent, u"20 mm", true, false, kMetrics, QStringLiteral("10.0 %")},
        {"mm into percent, Y", foundation::Percent, u"20 mm", false, false, kMetrics, QStringLiteral("20.0 %")},
        {"inch into pixels", foundation::Pixel, u"1 inch", true, false, kMetrics, QStringLiteral("254.0 pixel")},
        {"percent without a page", foundation::Percent, u"20 mm", true, false, PageMetrics{}, QStringLiteral("0.0 %")},
        {"minus allowed", foundation::Millimetre, u"-5", true, true, kMetrics, QStringLiteral("-5.00 mm")},
        {"minus refused", foundation::Millimetre, u"-5", true, false, kMetrics, std::nullopt},
        {"empty", foundation::Millimetre, u"", true, true, kMetrics, std::nullopt},
        {"letters", foundation::Millimetre, u"mm", true, true, kMetrics, std::nullopt},
        {"two separators", foundation::Millimetre, u"1.2.3", true, true, kMetrics, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convertLengthInput(QString::fromUtf16(c.text), c.isHorizon, c.negative, c.unit, c.page), c.expected);
    }
}

// Angles are not brought back into one turn, so 400 stays 400. Magnifications must lie above 0 and
// may reach 10000 inclusive. Both kinds come back with one decimal and their own unit, whatever
// unit was typed.
TEST_F(AppMenuConversionsTest, TypedAnglesAndMagnifications)
{
    struct Case {
        const char* name;
        bool magnification;
        const char* text;
        std::optional<QString> expected;
    } cases[] = {
        {"angle", false, "45", QStringLiteral("45.0°")},
        {"negative angle with unit", false, "-30 deg", QStringLiteral("-30.0°")},
        {"angle beyond a turn", false, "400", QStringLiteral("400.0°")},
        {"no angle", false, "x", std::nullopt},
        {"magnification", true, "150", QStringLiteral("150.0 %")},
        {"largest magnification", true, "10000", QStringLiteral("10000.0 %")},
        {"too large", true, "10001", std::nullopt},
        {"zero", true, "0", std::nullopt},
        {"negative", true, "-5", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(c.magnification ? convertMagnificationInput(text) : convertAngleInput(text), c.expected);
    }
}

TEST_F(AppMenuConversionsTest, SizesStopAtThePageDiagonal)
{
    // About 2236 pixels, or 223.6 mm. As a percentage it depends on the side: divided by 20 it is
    // 111.8 % of the width, divided by 10 it is 223.6 % of the height. The limit works upwards
    // only, so -50 passes unchanged.
    const double diagonal = std::hypot(2000.0, 1000.0);
    struct Case {
        const char* name;
        double value;
        int unit;
        bool isHorizon;
        double expected;
    } cases[] = {
        {"pixels within", 100, foundation::Pixel, true, 100},
        {"pixels beyond", 5000, foundation::Pixel, true, diagonal},
        {"mm beyond", 300, foundation::Millimetre, false, diagonal / 10},
        {"percent of width", 200, foundation::Percent, true, diagonal / 20},
        {"percent of height", 300, foundation::Percent, false, diagonal / 10},
        {"no lower limit", -50, foundation::Millimetre, true, -50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(possibleSize(c.value, c.unit, c.isHorizon, kMetrics), c.expected, 1e-2);
    }
}

// 50 % of 2000 pixels is 1000 pixels or 100000 µm, while 50 % of the height is half of that.
// Without page metrics a percentage has no base and gives zero.
TEST_F(AppMenuConversionsTest, RulerValuesBackToMicrometres)
{
    expectPoint(microMeterOrigin(50, 50, foundation::Percent, kMetrics), QPointF(100000, 50000));
    expectPoint(microMeterOrigin(10, 2.5, foundation::Millimetre, kMetrics), QPointF(10000, 2500));
    const QSizeF size = microMeterSize(10, 10, foundation::Pixel, kMetrics);
    EXPECT_NEAR(size.width(), 1000, 1e-3);
    expectPoint(microMeterOrigin(50, 50, foundation::Percent, PageMetrics{}), QPointF(0, 0));
}

TEST_F(AppMenuConversionsTest, TooltipsByKind)
{
    setRulerUnit(foundation::Millimetre);
    QVariantMap line = report(2, {});
    line.insert(canvas::kAppMenuStartPoint, QPointF(10000, 20000));
    line.insert(canvas::kAppMenuEndPoint, QPointF(30000, 40000));
    EXPECT_EQ(tooltipText(line, foundation::Millimetre),
              QStringLiteral("Start: X 10.00  Y 20.00 mm\nEnd: X 30.00  Y 40.00 mm"));

    // The position in the text is the turned corner, (40, 10) instead of (10, 20), while the size
    // stays that of the unturned rectangle.
    const QVariantMap shape = report(3, QRectF(10000, 20000, 40000, 20000), 90);
    EXPECT_EQ(tooltipText(shape, foundation::Millimetre),
              QStringLiteral("Position: X 40.00  Y 10.00 mm\nSize: X 40.00  Y 20.00 mm\nAngle: 90.0°"));

    QVariantMap box = report(1, QRectF(0, 0, 10000, 10000));
    // The path of a photo becomes the first line and its magnification the last.
    box.insert(kImagePath, QStringLiteral("/photos/a.jpg"));
    box.insert(kMagni, 80.0);
    EXPECT_EQ(tooltipText(box, foundation::Millimetre),
              QStringLiteral("/photos/a.jpg\nPosition: X 0.00  Y 0.00 mm\nSize: X 10.00  Y 10.00 mm\nAngle: "
                             "0.0°\nMagnification: 80.0 %"));
}

// Sends a photo to the shown values and back. The corner starts as a place on the page but returns
// as an offset from the box, so the box's origin is subtracted from the expected point. In the
// first case 5000 less 10000 is shown as -5 mm and returns as -5000.
TEST_F(AppMenuConversionsTest, PhotoFieldsGoBackToMicrometresAgainstTheBox)
{
    struct Case {
        int unit;
        QRectF box;   // micrometres
        QRectF photo; // micrometres, on the page
    };
    const Case cases[] = {
        {foundation::Millimetre, QRectF(10000, 20000, 50000, 30000), QRectF(5000, 15000, 60000, 40000)},
        {foundation::Inch, QRectF(10000, 20000, 50000, 30000), QRectF(12700, 20000, 25400, 30000)},
        {foundation::Pixel, QRectF(0, 0, 100000, 50000), QRectF(-10000, 0, 200000, 100000)},
        {foundation::Percent, QRectF(10000, 20000, 100000, 50000), QRectF(0, 10000, 200000, 50000)},
        {foundation::Percent, QRectF(30000, 0, 40000, 80000), QRectF(30000, -8000, 40000, 100000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.photo.x() << " " << c.photo.width());
        QVariantMap r = report(1, c.box);
        r.insert(canvas::kAppMenuImageLeftTopPoint, c.photo.topLeft());
        r.insert(canvas::kAppMenuImageSize, c.photo.size());
        convertReport(r, c.unit);
        const ImageRect shown{r.value(canvas::kAppMenuImageLeftTopPoint).toPointF(),
                              r.value(canvas::kAppMenuImageSize).toSizeF()};
        // The box size is read from the converted report, since the way back expects it in the
        // same unit as the photo values.
        const ImageRect back =
            imageMicroMeterRect(shown, r.value(canvas::kAppMenuRectangle).toRectF().size(), c.unit, kMetrics);
        EXPECT_NEAR(back.offset.x(), c.photo.x() - c.box.x(), 0.5);
        EXPECT_NEAR(back.offset.y(), c.photo.y() - c.box.y(), 0.5);
        EXPECT_NEAR(back.size.width(), c.photo.width(), 0.5);
        EXPECT_NEAR(back.size.height(), c.photo.height(), 0.5);
    }
    // In percent the photo of a box 50 % of the page wide moves by 10 % of the box: 100 pixels.
    const ImageRect tenPercent = imageMicroMeterRect({QPointF(10, 0), QSizeF(100, 100)}, QSizeF(50, 50),
                                                     foundation::Percent, kMetrics);
    EXPECT_NEAR(tenPercent.offset.x(), 10000, 1e-6);
    // The box is 50 % of the page high, 500 pixels, so 100 % of it is 50000 µm.
    EXPECT_NEAR(tenPercent.size.height(), 50000, 1e-6);
}

// A small negative value would round to -0.00, so the sign has to go once no digit is left. Values
// that stay negative after rounding keep it, as -12.345 does. Unit 0 gives an empty text.
TEST_F(AppMenuConversionsTest, PhotoValuesNeverShowANegativeZero)
{
    struct Case {
        double value;
        int unit;
        const char* text;
    };
    const Case cases[] = {{-0.001, foundation::Millimetre, "0.00 mm"}, {-0.01, foundation::Percent, "0.0 %"},
                          {-12.345, foundation::Millimetre, "-12.35 mm"}, {200, foundation::Percent, "200.0 %"},
                          {-0.0001, foundation::Inch, "0.000 inch"},   {1, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatImageValue(c.value, c.unit), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(magnificationText(10000), QStringLiteral("10000.0 %"));
    // Just above the upper limit and at zero there is no text at all, the same bounds as for typed
    // magnifications.
    EXPECT_FALSE(magnificationText(10000.5));
    EXPECT_FALSE(magnificationText(0));
}

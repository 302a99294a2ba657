/*
 * Builds pages and paths from the string values of a page description and checks the geometry that
 * comes out: pixels turned into micrometres, unusable numbers kept from spreading, and loose
 * segments joined into paths. Small helpers write the nested maps such a description uses and
 * unpack the joined result. Path joining is tested first through static methods alone, then
 * through a page constructed with lists of paths.
 */
#include "model/book/TKRPageObject.h"

#include "BookFixtures.h"

#include "model/book/BookKeys.h"

#include <cmath>

using namespace bookfixtures;

namespace {

class PageGeometry : public BookTest {};

QVariant segment(QPointF a, QPointF b) { return QVariantList{a, b}; }

QVariantMap path(const QVariantList& lines, const QVariantList& arcs = {})
{
    return {{book::kDash, "1"}, {book::kSColor, "FF0000"}, {book::kSOpacity, "50"}, {book::kFColor, "00FF00"},
            {book::kFOpacity, "0"}, {book::kLine, lines}, {book::kArc, arcs}};
}

// Gives the joined path as a list of point lists: two points for a line, four for an arc. A
// missing key yields an empty list.
QList<QVariantList> joints(const QVariantMap& info)
{
    QList<QVariantList> segments;
    for (const QVariant& s : info.value(book::kPathJointArray).toList())
        segments.append(s.toList());
    return segments;
}

bool finite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

} // namespace

TEST_F(PageGeometry, SpecPixelsBecomeMicrometres)
{
    // At 300 dpi a pixel is 25400 / 300, about 84.67 micrometres, so 3000 pixels become 254000 and
    // 30 become 2540.
    TKRPageObject page(0,
                       {{book::kWhiteBase, QVariantMap{{book::kSize, "{3000, 1500}"}, {book::kDPI, "300"},
                                                       {book::kOriginCoord, "{30, 0}"}}},
                        {book::kFinishArea, "{{30, 30}, {2940, 1440}}"},
                        {book::kHGuideLineStop, QStringList{"300", "150"}},
                        {book::kAdsorb, QVariantMap{{book::kLeft, "2.5"}, {book::kRight, "x"}}},
                        {book::kMaxImageSize, "{6000, 4000}"},
                        {book::kPDFPageSize, QVariantMap{{book::kSize, "{3100, 1600}"}, {book::kOffset, "{50, 50}"}}}},
                       nullptr);
    EXPECT_EQ(page.getDpi(), 300);
    EXPECT_EQ(page.getPageWidth(), 3000);
    EXPECT_EQ(page.getLayerRect(), QRectF(0, 0, 254000, 127000));
    EXPECT_EQ(page.originPoint(), QPointF(2540, 0));
    EXPECT_EQ(page.getFinishAreaRectOfCalcScaleRatio().topLeft(), QPointF(2540, 2540));
    ASSERT_TRUE(page.getHGuideLineStopArray());
    // The stops keep the order they were given in, 300 before 150; they are not sorted.
    EXPECT_EQ(*page.getHGuideLineStopArray(), (QList<double>{25400, 12700}));
    EXPECT_FALSE(page.getVGuideLineStopArray()) << "no key, no list";
    // These distances stay in pixels, and text that is no number counts as 0.
    EXPECT_EQ(page.getLeftAdsorb(), 2.5);
    EXPECT_EQ(page.getRightAdsorb(), 0);
    EXPECT_EQ(page.getMaxImageSize(), QSizeF(6000, 4000));
    EXPECT_EQ(page.getPdfPageOffset(), QPointF(50, 50));
    EXPECT_EQ(page.getThumbnailSize(), QSizeF(800, 400));
}

TEST_F(PageGeometry, UnusableResolutionsAndSizesGiveAnEmptyPageNeverNaN)
{
    // 1e999 is beyond the range of a double and abc is not a number at all. Each resolution meets
    // each size, so a usable {3000, 2000} is also tried without a usable dpi.
    for (const char* dpi : {"0", "-300", "nan", "1e999", "abc"}) {
        for (const char* size : {"{3000, 2000}", "{-5, 1e999}", "{0, 0}"}) {
            SCOPED_TRACE(std::string(dpi) + " " + size);
            TKRPageObject page(0,
                               {{book::kWhiteBase, QVariantMap{{book::kSize, size}, {book::kDPI, dpi},
                                                               {book::kOriginCoord, "{10, 10}"}}},
                                {book::kHGuideLineStop, QStringList{"300"}}},
                               nullptr);
            EXPECT_GE(page.getDpi(), 0);
            EXPECT_TRUE(finite(page.getLayerRect()));
            EXPECT_GE(page.getPageWidth(), 0);
            const QRectF view = page.calcScaleRatio(QRectF(0, 0, 500, 400), true);
            EXPECT_TRUE(finite(view));
            // The ratio has to stay above 0 because view points are converted back with it; a zero
            // could make the next check infinite or NaN.
            EXPECT_TRUE(std::isfinite(page.getScaleRatio()) && page.getScaleRatio() > 0);
            EXPECT_TRUE(std::isfinite(page.getLayerPointFromViewPoint(QPointF(3, 4)).x()));
            EXPECT_TRUE(std::isfinite(page.getHGuideLineStopArray()->first()));
            EXPECT_TRUE(std::isfinite(page.getThumbnailSize().width()));
        }
    }
}

TEST_F(PageGeometry, PathsChainTheirSegmentsOrAreDropped)
{
    const QPointF a(0, 0), b(10, 0), c(10, 10), d(0, 10);

    // A->B, B->C, D->C, D->A: the third is taken reversed.
    const auto square = TKRPageObject::getEllipseInfo(
        path({segment(a, b), segment(b, c), segment(d, c), segment(d, a)}));
    ASSERT_TRUE(square);
    // The chain stands at c after two segments. D->C fits by its end, so it is turned round to
    // continue to d, where the last segment starts.
    EXPECT_EQ(joints(*square), (QList<QVariantList>{{a, b}, {b, c}, {c, d}, {d, a}}));
    EXPECT_EQ(square->value(book::kPathLineColor), "FF0000");
    EXPECT_EQ(square->value(book::kPathLineOpacity), "50");
    EXPECT_EQ(square->value(book::kPathFillColor), "00FF00");
    EXPECT_EQ(square->value(book::kPathDash), "1");

    // A gap: nothing starts or ends where the chain stands.
    EXPECT_FALSE(TKRPageObject::getEllipseInfo(path({segment(a, b), segment(c, d)})));

    // An arc joins as a cubic segment; its type picks the quarter, any other is quarter 0.
    struct Case {
        const char* type;
        QPointF start;
    };
    // A null type leaves the key out of the map. Type 0 starts at the centre plus the x radius,
    // (15, 10), and type 1 at the centre minus the y radius, (10, 5).
    for (const Case& cs : {Case{"1", QPointF(10, 5)}, Case{"0", QPointF(15, 10)}, Case{"7", QPointF(15, 10)},
                           Case{nullptr, QPointF(15, 10)}}) {
        SCOPED_TRACE(cs.type ? cs.type : "missing");
        QVariantMap arc{{book::kCenterPoint, "{10, 10}"}, {book::kXRadius, "5"}, {book::kYRadius, "5"}};
        if (cs.type)
            arc.insert(book::kType, cs.type);
        const auto info = TKRPageObject::getEllipseInfo(path({}, {arc}));
        ASSERT_TRUE(info);
        ASSERT_EQ(joints(*info).size(), 1);
        EXPECT_EQ(joints(*info).first().size(), 4);
        EXPECT_EQ(joints(*info).first().first().toPointF(), cs.start);
    }

    // A line that ends where a quarter arc ends: the arc follows reversed, its
    // control points exchanged.
    const QVariantMap quarter{{book::kCenterPoint, "{0, 0}"}, {book::kXRadius, "10"}, {book::kYRadius, "10"}};
    const auto mixed = TKRPageObject::getEllipseInfo(path({segment(QPointF(0, 0), QPointF(0, -10))}, {quarter}));
    ASSERT_TRUE(mixed);
    ASSERT_EQ(joints(*mixed).size(), 2);
    const QVariantList arcBack = joints(*mixed).at(1);
    ASSERT_EQ(arcBack.size(), 4);
    EXPECT_EQ(arcBack.at(0).toPointF(), QPointF(0, -10));
    // The first control point after the turn is the one next to (0, -10). Its x is the radius 10
    // times 4/3 * (sqrt(2) - 1), about 0.5523, the usual factor for a quarter circle drawn as a
    // cubic curve.
    EXPECT_NEAR(arcBack.at(1).toPointF().x(), 5.522847498307935, 1e-12);
    EXPECT_EQ(arcBack.at(3).toPointF(), QPointF(10, 0));

    const QList<QList<QPointF>> pool{{a, d}, {c, b}, {b, a}};
    // {a, d} starts at a and comes before {b, a}, which also touches it. For b, {c, b} is found
    // first and returned reversed, with the searched point in front.
    EXPECT_EQ(TKRPageObject::searchLineAndArcArray(pool, a), (QList<QPointF>{a, d}));
    EXPECT_EQ(TKRPageObject::searchLineAndArcArray(pool, b), (QList<QPointF>{b, c})) << "the first in pool order";
    EXPECT_FALSE(TKRPageObject::searchLineAndArcArray(pool, QPointF(5, 5)));
    EXPECT_FALSE(TKRPageObject::searchLineAndArcArray({}, a));

    // The page keeps the paths that chain and leaves out the others.
    TKRPageObject page(0,
                       {{book::kWhiteBase, QVariantMap{{book::kSize, "{100, 100}"}, {book::kDPI, "300"}}},
                        {book::kWhiteBasePath, QVariantList{path({segment(a, b)}), path({segment(a, b), segment(c, d)})}},
                        {book::kPdfPath, QVariantList{path({segment(a, b), segment(b, c)})}}},
                       nullptr);
    // The second path breaks between b and c, so one of the two is left.
    EXPECT_EQ(page.getWbBezierDictArray().size(), 1);
    EXPECT_EQ(page.getPdfBezierDictArray().size(), 1);
}

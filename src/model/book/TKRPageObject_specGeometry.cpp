/*
 * Fills a page from its spec map and turns the vector paths in it into joined chains of points.
 * setPageInfo replaces broken numbers with 0, stores the fields, and ends by working out the scale
 * and the thumbnail size from them. Each path goes through getEllipseInfo, which pools its
 * straight segments and arcs and then links them end to end with findSegment. A path that cannot
 * be linked completely is left out of the page's lists. The dpi has to be stored before any length
 * is converted to micrometres.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/Geometry.h"
#include "foundation/GeometryText.h"
#include "foundation/TextValues.h"
#include "model/book/BookKeys.h"

#include <algorithm>
#include <cmath>

namespace {

using Segment = QList<QPointF>;

// Spec numbers that are not finite count as 0, so no length of the page ever
// becomes infinite or NaN; sizes are never negative.
double finiteNumber(double value) { return std::isfinite(value) ? value : 0.0; }

// Each side is cleaned on its own, so (-5, 20) becomes (0, 20). finiteNumber runs first because
// max alone would let positive infinity through.
QSizeF nonNegativeSize(const QSizeF& size)
{
    return QSizeF(std::max(0.0, finiteNumber(size.width())), std::max(0.0, finiteNumber(size.height())));
}

double specNumber(const QVariant& text) { return finiteNumber(foundation::floatValue(text)); }

// Chains join where points are exactly equal; QPointF's own == is fuzzy.
bool samePoint(const QPointF& a, const QPointF& b) { return a.x() == b.x() && a.y() == b.y(); }

// A match in the pool: the segment is a copy turned to start at the point searched for, while
// index names the unturned original and holds until the pool changes.
struct Found {
    qsizetype index;
    Segment segment;
};

// Returns the first segment in pool order that has the point at either end. Searching (5, 0) in a
// pool holding (0, 0)-(5, 0) gives the copy (5, 0)-(0, 0).
std::optional<Found> findSegment(const QList<Segment>& pool, const QPointF& point)
{
    for (qsizetype i = 0; i < pool.size(); ++i) {
        const Segment& segment = pool.at(i);
        // first() and last() need at least one point.
        if (segment.isEmpty())
            continue;
        if (samePoint(segment.first(), point))
            return Found{i, segment};
        if (samePoint(segment.last(), point)) {
            // Reversing all points of a cubic swaps its control points along with its ends, so the
            // curve keeps its shape.
            Segment reversed = segment;
            std::reverse(reversed.begin(), reversed.end());
            return Found{i, reversed};
        }
    }
    return std::nullopt;
}

// The straight segments of a spec path followed by its quarter arcs as cubic
// segments; nullopt when a straight segment is not a pair of points.
std::optional<QList<Segment>> segmentPool(const QVariantMap& pathInfo)
{
    QList<Segment> pool;
    for (const QVariant& line : pathInfo.value(book::kLine).toList()) {
        const QVariantList points = line.toList();
        // One malformed line rejects the whole path, since leaving it out would change the
        // outline.
        if (points.size() != 2)
            return std::nullopt;
        pool.append(Segment{points.at(0).toPointF(), points.at(1).toPointF()});
    }
    for (const QVariant& arcValue : pathInfo.value(book::kArc).toList()) {
        const QVariantMap arc = arcValue.toMap();
        const int type = foundation::intValue(arc.value(book::kType));
        // Types outside 1 to 3 fall back to quarter 0, so 4 and -1 are both drawn as quarter 0.
        const int quarter = (type >= 1 && type <= 3) ? type : 0;
        QPointF points[4];
        foundation::GetBezierPointForArc(quarter, points, foundation::pointFromString(arc.value(book::kCenterPoint).toString()),
                             specNumber(arc.value(book::kXRadius)), specNumber(arc.value(book::kYRadius)));
        pool.append(Segment{points[0], points[1], points[2], points[3]});
    }
    return pool;
}

} // namespace

// An empty map leaves the page as it was. Any other map overwrites all the fields set here, so an
// absent key does not keep its former value.
void TKRPageObject::setPageInfo(const QVariantMap& pageInfo)
{
    if (pageInfo.isEmpty())
        return;

    const QVariantMap whiteBase = pageInfo.value(book::kWhiteBase).toMap();
    m_whiteBaseSize = nonNegativeSize(foundation::sizeFromString(whiteBase.value(book::kSize).toString()));
    // Lengths are divided by the dpi: one that is not a positive number gives a
    // page without usable dpi, whose lengths all read 0.
    const double dpi = specNumber(whiteBase.value(book::kDPI));
    m_dpi = dpi > 0 ? dpi : 0.0;
    // The conversion depends on m_dpi, which is why it follows that assignment.
    m_originPoint = micrometresFromPixels(foundation::pointFromString(whiteBase.value(book::kOriginCoord).toString()));

    const QVariantMap pdfPageSize = pageInfo.value(book::kPDFPageSize).toMap();
    m_pdfPageSize = nonNegativeSize(foundation::sizeFromString(pdfPageSize.value(book::kSize).toString()));
    m_pdfPageOffset = foundation::pointFromString(pdfPageSize.value(book::kOffset).toString());
    m_finishAreaRect = foundation::rectFromString(pageInfo.value(book::kFinishArea).toString());

    m_pageFileId = pageInfo.value(book::kDataFileID).toString();
    m_pageName = pageInfo.value(book::kDocumentName).toString();
    m_dataFileName = pageInfo.value(book::kDataFileName).toString();
    m_pageFilePath = pageInfo.value(book::kDataFileFilePath).toString();
    // Only the word true, in any case, makes the page removable; an absent key or other text gives
    // false.
    m_removable = pageInfo.value(book::kRemovable).toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;

    const QVariantMap adsorb = pageInfo.value(book::kAdsorb).toMap();
    // These four stay in pixels; the snapping methods add half a pixel and convert them when they
    // test a page edge.
    m_leftAdsorb = specNumber(adsorb.value(book::kLeft));
    m_rightAdsorb = specNumber(adsorb.value(book::kRight));
    m_topAdsorb = specNumber(adsorb.value(book::kTop));
    m_bottomAdsorb = specNumber(adsorb.value(book::kBottom));

    m_wbLineArray = pageInfo.value(book::kWBLine).toList();
    m_wbQuadArray = pageInfo.value(book::kWBQuadrangle).toList();
    m_pdfLineArray = pageInfo.value(book::kPDFLine).toList();
    m_pdfQuadArray = pageInfo.value(book::kPDFQuadrangle).toList();

    m_fillAreaArray = pageInfo.value(book::kFillArea).toStringList();
    // One white entry per fill area, so both lists can be read with the same index.
    m_backColorArray = QList<ColorRGB>(m_fillAreaArray.size(), ColorRGB::whiteColorRGB());

    m_alBoxMountAreaDict = pageInfo.value(book::kAlBoxMountArea).toMap();
    m_boxAreaArray = pageInfo.value(book::kBoxArea).toList();
    m_flipInfoArray = pageInfo.value(book::kFlip).toList();
    m_proofAreaArray = pageInfo.value(book::kProof).toList();
    m_previewAreaArray = pageInfo.value(book::kPreview).toList();

    // Keeps an absent key (nullopt) apart from a key with an empty list. Stops are converted to
    // micrometres here, so adjustGuideLineStop can compare them directly.
    const auto guideStops = [&](const QString& key) -> std::optional<QList<double>> {
        const auto found = pageInfo.constFind(key);
        if (found == pageInfo.constEnd())
            return std::nullopt;
        QList<double> stops;
        for (const QVariant& stop : found->toList())
            stops.append(micrometresFromPixels(specNumber(stop)));
        return stops;
    };
    m_hGuideLineStopArray = guideStops(book::kHGuideLineStop);
    m_vGuideLineStopArray = guideStops(book::kVGuideLineStop);

    m_maxImageSize = nonNegativeSize(foundation::sizeFromString(pageInfo.value(book::kMaxImageSize).toString()));

    // Paths that cannot be chained are dropped without a gap: if the second of three fails, the
    // third becomes entry 1, so positions here need not match those in the spec.
    const auto drawablePaths = [&](const QString& key) {
        QVariantList paths;
        for (const QVariant& path : pageInfo.value(key).toList()) {
            if (const auto info = getEllipseInfo(path.toMap()))
                paths.append(*info);
        }
        return paths;
    };
    m_wbBezierDictArray = drawablePaths(book::kWhiteBasePath);
    m_pdfBezierDictArray = drawablePaths(book::kPdfPath);

    calcScaleRatio(QRectF(0, 0, 100, 100), true);
    // Reads m_whiteBaseSize, so it must run after that is set. It updates the size and leaves the
    // thumbnail image alone.
    setThumbnailSize();
}

// Returns nullopt for a path that does not form one chain. A path without any segments passes,
// with an empty joint array.
std::optional<QVariantMap> TKRPageObject::getEllipseInfo(const QVariantMap& pathInfo)
{
    std::optional<QList<Segment>> pool = segmentPool(pathInfo);
    if (!pool)
        return std::nullopt;

    // Each step continues where the chain stands, taking segments in either
    // direction; a path whose segments do not all join up is not drawn.
    const qsizetype count = pool->size();
    QVariantList chain;
    QPointF current(0, 0);
    // With (0, 0)-(10, 0) and (5, 5)-(10, 0) in the pool, step 0 takes the first as it stands and
    // moves to (10, 0); step 1 takes the second reversed and ends at (5, 5).
    for (qsizetype step = 0; step < count; ++step) {
        // The chain grows from the end of the first segment and not from its start, and where
        // several segments meet, the first in the pool is taken without going back to try another.
        std::optional<Found> next = step == 0 ? std::optional<Found>(Found{0, pool->first()})
                                              : findSegment(*pool, current);
        if (!next)
            break;
        QVariantList points;
        for (const QPointF& point : std::as_const(next->segment))
            points.append(point);
        chain.append(QVariant(points));
        current = next->segment.last();
        // Removal keeps a segment from being used twice. It comes last because index refers to the
        // pool as it was searched.
        pool->removeAt(next->index);
    }
    // Compares with the count taken before the pool shrank. Whether the chain returns to its start
    // is not checked, so open paths pass too.
    if (chain.size() != count)
        return std::nullopt;

    QVariantMap info;
    // Copies a style entry under its drawing key if the path has it, so absent entries stay absent
    // and gain no default.
    const auto copyKey = [&](const QString& from, const QString& to) {
        const auto found = pathInfo.constFind(from);
        if (found != pathInfo.constEnd())
            info.insert(to, *found);
    };
    copyKey(book::kDash, book::kPathDash);
    copyKey(book::kSColor, book::kPathLineColor);
    copyKey(book::kFColor, book::kPathFillColor);
    copyKey(book::kSOpacity, book::kPathLineOpacity);
    copyKey(book::kFOpacity, book::kPathFillOpacity);
    // Entries hold two points for a straight segment and four for a cubic, so their length tells
    // them apart.
    info.insert(book::kPathJointArray, chain);
    return info;
}

// Gives the turned copy without its index and leaves the pool as it is; a caller that consumes
// segments must remove them itself.
std::optional<QList<QPointF>> TKRPageObject::searchLineAndArcArray(const QList<QList<QPointF>>& pool,
                                                                   const QPointF& point)
{
    if (const auto found = findSegment(pool, point))
        return found->segment;
    return std::nullopt;
}

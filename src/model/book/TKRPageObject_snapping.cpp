/*
 * Pulls rectangles, single coordinates, guide lines and box images onto nearby targets, and leaves
 * a coordinate as it came when no target is in reach. Guide lines, stops, object edges and image
 * gaps share a reach of 15 view units, converted to layer size on each call; the page edges have a
 * reach of their own per side. Guide lines are tried before page edges, and target lists are
 * searched in order, so the first match wins even if a later one is nearer. The methods are const
 * and return the new position for the caller to apply.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/TKRUtils_geometry.h"
#include "model/objects/TKRBoxObject.h"

#include <cmath>

namespace {

// Every snap of this page is strict: a value on the edge of the reach stays.
bool withinReach(double value, double target, double reach) { return target - reach < value && value < target + reach; }

// The gap of smaller size, the second when both are equal; 0 when it is not
// within reach.
double nearerGap(double first, double second, double reach)
{
    // The sign is kept, so the result can be added to an offset as it stands: gaps 3 and -2 with
    // reach 15 give -2, but with reach 2 they give 0.
    const double gap = std::fabs(first) < std::fabs(second) ? first : second;
    return std::fabs(gap) < reach ? gap : 0.0;
}

} // namespace

// Moves the rectangle without resizing it, each axis on its own.
QRectF TKRPageObject::getAdsorbRect(const QRectF& rect, bool toPageEdge) const
{
    const QSizeF reach = getLayerSizeFromViewSize(QSizeF(15, 15));
    QRectF result = rect;
    bool snappedX = false;
    bool snappedY = false;
    // The Alt key switches off guide lines alone; page edges still attract.
    if (m_adsorbToGuideLine && !m_isPushAltKey) {
        // Near edge, middle, far edge: the first guide line any of them reaches.
        const auto snapAxis = [](const QList<double>& lines, double start, double length, double reach,
                                 double* snapped) {
            // Lines are the outer loop, so an earlier line that catches the middle beats a later
            // one lying exactly on the near edge. With start 90, length 20, reach 10 and a line at
            // 105, the near edge is too far off, but the middle at 100 matches and the start
            // becomes 95.
            for (const double line : lines) {
                // Rounding to float here and in getAdsorbValue makes both land on the same number
                // for the same line.
                const double g = float(line);
                if (withinReach(start, g, reach))
                    *snapped = g;
                else if (withinReach(start + length / 2, g, reach))
                    *snapped = g - length / 2;
                else if (withinReach(start + length, g, reach))
                    *snapped = g - length;
                else
                    continue;
                return true;
            }
            return false;
        };
        double y = 0;
        if ((snappedY = snapAxis(m_guideLineH, rect.y(), rect.height(), reach.height(), &y)))
            result.moveTop(y);
        double x = 0;
        if ((snappedX = snapAxis(m_guideLineV, rect.x(), rect.width(), reach.width(), &x)))
            result.moveLeft(x);
    }
    if (!toPageEdge)
        return result;

    const QRectF paper = m_basePaperRect;
    // An axis held by a guide line skips the page edges, which could otherwise pull it off that
    // line again.
    if (!snappedX) {
        // The extra half pixel widens the reach, so a setting of 0 does not mean a reach of zero
        // pixels. The left edge wins when both edges are in reach.
        if (withinReach(result.x(), paper.left(), micrometresFromPixels(m_leftAdsorb + 0.5)))
            result.moveLeft(paper.left());
        else if (withinReach(result.x() + result.width(), paper.right(), micrometresFromPixels(m_rightAdsorb + 0.5)))
            result.moveLeft(paper.right() - result.width());
    }
    if (!snappedY) {
        if (withinReach(result.y(), paper.top(), micrometresFromPixels(m_topAdsorb + 0.5)))
            result.moveTop(paper.top());
        else if (withinReach(result.y() + result.height(), paper.bottom(), micrometresFromPixels(m_bottomAdsorb + 0.5)))
            result.moveTop(paper.bottom() - result.height());
    }
    return result;
}

double TKRPageObject::getAdsorbValue(double value, bool toH, bool toPageEdge) const
{
    return getAdsorbValue(value, toH, toPageEdge, false, 0, false);
}

// The limit restricts the targets, not the value: with limitVal 100 and underOrOver false, a line
// at 98 may attract while lines at 100 and 104 are skipped. A value beyond the limit still comes
// back unchanged if nothing attracts it.
double TKRPageObject::getAdsorbValue(double value, bool toH, bool toPageEdge, bool useLimit, double limitVal,
                                     bool underOrOver) const
{
    if (m_adsorbToGuideLine && !m_isPushAltKey) {
        const QSizeF reachSize = getLayerSizeFromViewSize(QSizeF(15, 15));
        const double reach = toH ? reachSize.height() : reachSize.width();
        for (const double line : toH ? m_guideLineH : m_guideLineV) {
            const double g = float(line);
            if (useLimit && !(underOrOver ? g > limitVal : g < limitVal))
                continue;
            if (withinReach(value, g, reach))
                return g;
        }
    }
    if (!toPageEdge)
        return value;

    const double lo = toH ? m_basePaperRect.top() : m_basePaperRect.left();
    const double hi = toH ? m_basePaperRect.bottom() : m_basePaperRect.right();
    const double loReach = micrometresFromPixels((toH ? m_topAdsorb : m_leftAdsorb) + 0.5);
    const double hiReach = micrometresFromPixels((toH ? m_bottomAdsorb : m_rightAdsorb) + 0.5);
    // Under a limit only one page edge can count: the low one when looking below the limit, the
    // high one when looking above.
    const bool loCounts = !useLimit || (!underOrOver && lo < limitVal);
    const bool hiCounts = !useLimit || (underOrOver && limitVal < hi);
    if (loCounts && withinReach(value, lo, loReach))
        return lo;
    if (hiCounts && withinReach(value, hi, hiReach))
        return hi;
    return value;
}

double TKRPageObject::adjustGuideLineStop(double pos, bool isH) const
{
    const QSizeF reachSize = getLayerSizeFromViewSize(QSizeF(15, 15));
    const double reach = isH ? reachSize.height() : reachSize.width();
    const std::optional<QList<double>>& stops = isH ? m_hGuideLineStopArray : m_vGuideLineStopArray;
    // Stops from the page spec come before the selected objects; an absent list and an empty one
    // both fall through to the objects.
    if (stops) {
        for (const double stop : *stops) {
            if (withinReach(pos, stop, reach))
                return stop;
        }
    }
    for (const PlacedRef& object : selectedGroupObjectArray()) {
        const QRectF bounds = TKRUtils::circumscribedRect(object->getRect(), object->rotateDegree());
        const double candidates[] = {isH ? bounds.top() : bounds.left(), isH ? bounds.center().y() : bounds.center().x(),
                                     isH ? bounds.bottom() : bounds.right()};
        for (const double candidate : candidates) {
            if (withinReach(pos, candidate, reach))
                return candidate;
        }
    }
    return pos;
}

QPointF TKRPageObject::getImageOffsetForAdsorb(const TKRBoxObject& box) const
{
    const QSizeF reach = getLayerSizeFromViewSize(QSizeF(15, 15));
    const QRectF frame = box.getRectWithoutSloppyBorder();
    const QRectF image = TKRUtils::circumscribedRect(box.getImageRect(false),
                                                     box.imageRotationDegreeInBox() + double(box.offsetRotateDegree()));
    // Each gap is frame minus image, so adding it lays that image edge on the frame: frame left 10
    // and image left 13 give -3.
    const double x = nearerGap(frame.left() - image.left(), frame.right() - image.right(), reach.width());
    const double y = nearerGap(frame.top() - image.top(), frame.bottom() - image.bottom(), reach.height());
    return box.imageOffsetInBox() + QPointF(x, y);
}

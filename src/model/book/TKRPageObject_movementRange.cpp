#include "model/book/TKRPageObject.h"

#include "foundation/Geometry.h"
#include "foundation/TKRUtils_geometry.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRIllustObject.h"
#include "model/objects/TKRLineObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// The far point of a corner lies this far into the page on both axes (the
// largest single-precision value).
constexpr double kFarPoint = 3.4028234663852886e38;

// A page corner: its place, the direction into the page, and whether its
// factors take the sine first.
struct PageCorner {
    int number; // 1 top left, 2 top right, 3 bottom right, 4 bottom left
    QPointF point;
    QPointF inward;
    bool sineFirst;
};

// The four corners in their order of preference on equal distances.
std::array<PageCorner, 4> pageCorners(double width, double height)
{
    return {PageCorner{1, {0, 0}, {1, 1}, false}, PageCorner{2, {width, 0}, {-1, 1}, true},
            PageCorner{4, {0, height}, {1, -1}, true}, PageCorner{3, {width, height}, {-1, -1}, false}};
}

// The page corner nearest the point.
PageCorner nearestCorner(const QPointF& point, double width, double height)
{
    const auto corners = pageCorners(width, height);
    PageCorner nearest = corners.front();
    double best = std::hypot(point.x() - nearest.point.x(), point.y() - nearest.point.y());
    for (const PageCorner& corner : corners) {
        const double distance = std::hypot(point.x() - corner.point.x(), point.y() - corner.point.y());
        if (distance < best) {
            best = distance;
            nearest = corner;
        }
    }
    return nearest;
}

// Left and top edges inside, right and bottom outside.
bool liesIn(const QPointF& point, const QRectF& box)
{
    return point.x() >= box.left() && point.x() < box.right() && point.y() >= box.top() && point.y() < box.bottom();
}

// The corners of a rectangle turned as an object drawn at the angle, going
// round: (x, y), (x + w, y), (x + w, y + h), (x, y + h). Edge i runs from
// corner i to the next, so the edges are P1-P2, P2-P4, P4-P3 and P3-P1.
std::array<QPointF, 4> turnedCorners(const QRectF& rect, double angle)
{
    std::array<QPointF, 4> corners;
    TKRUtils::getRotatePointFromRect(rect, -angle, rect.center(), corners.data());
    return corners;
}

QRectF boundingBox(const std::array<QPointF, 4>& points)
{
    const auto [minX, maxX] = std::minmax({points[0].x(), points[1].x(), points[2].x(), points[3].x()});
    const auto [minY, maxY] = std::minmax({points[0].y(), points[1].y(), points[2].y(), points[3].y()});
    return {minX, minY, maxX - minX, maxY - minY};
}

// The angle reduced into (0, 90].
double reducedAngle(double angle)
{
    double b = angle;
    while (b > 90)
        b -= 90;
    return b;
}

// The shift that pushes the box off the corner when the corner is inside the
// box and nearer to the edge line than the margin.
QRectF pushedOffCorner(QRectF box, const PageCorner& corner, const QPointF& edgeStart, const QPointF& edgeEnd,
                       double angle, double margin, double marginX, double marginY, bool cornerInside)
{
    const QPointF far(corner.inward.x() * kFarPoint, corner.inward.y() * kFarPoint);
    const double d = foundation::GetDistanceFromLineWithDirection(corner.point, edgeStart, edgeEnd, far);
    if (!cornerInside || !(margin > d))
        return box;
    const double b = reducedAngle(angle) * std::numbers::pi / 180.0;
    const double fx = corner.sineFirst ? std::sin(b) : std::cos(b);
    const double fy = corner.sineFirst ? std::cos(b) : std::sin(b);
    box.translate(corner.inward.x() * std::fabs((marginX - d) * fx), corner.inward.y() * std::fabs((marginY - d) * fy));
    return box;
}

} // namespace

QRectF TKRPageObject::movingObjectRange(const objects::PlacedObject& object) const
{
    if (const auto* group = dynamic_cast<const TKRGroupObject*>(&object)) {
        // The member that went furthest off the page moves the whole group.
        QPointF shift;
        for (const TKRGroupObject::Member& member : group->containObjects()) {
            const QPointF correction = movingObjectRange(*member).topLeft() - member->getRect().topLeft();
            if (std::fabs(correction.x()) > std::fabs(shift.x()))
                shift.setX(correction.x());
            if (std::fabs(correction.y()) > std::fabs(shift.y()))
                shift.setY(correction.y());
        }
        return group->getRect().translated(shift);
    }
    if (const auto* line = dynamic_cast<const TKRLineObject*>(&object))
        return movingLineObjectRange(line->getStartPoint(), line->getEndPoint());
    return movingObjectRange(object.getRect(), object.rotateDegree());
}

QRectF TKRPageObject::movingObjectRange(const QRectF& rect, double angle) const
{
    const double width = m_basePaperRect.width();
    const double height = m_basePaperRect.height();
    const double margin = m_limitMarginMovement;
    const QRectF box = boundingBox(turnedCorners(rect, angle));
    const double marginX = std::min(margin, box.width());
    const double marginY = std::min(margin, box.height());

    QRectF clamped = rect;
    if (box.left() + marginX > width)
        clamped.translate(width - (box.left() + marginX), 0);
    if (box.top() + marginY > height)
        clamped.translate(0, height - (box.top() + marginY));
    if (box.right() - marginX < 0)
        clamped.translate(-(box.right() - marginX), 0);
    if (box.bottom() - marginY < 0)
        clamped.translate(0, -(box.bottom() - marginY));
    return movingObjectRangeOffset(clamped, angle, marginX, marginY);
}

QRectF TKRPageObject::movingObjectRangeOffset(const QRectF& rect, double angle, double limitMarginMovementX,
                                              double limitMarginMovementY) const
{
    // Upright and quarter-turned objects have no edge facing a corner.
    if (!std::isfinite(angle) || angle <= 0 || angle >= 360 || angle == 90 || angle == 180 || angle == 270)
        return rect;
    const std::array<QPointF, 4> p = turnedCorners(rect, angle);
    const QRectF box = boundingBox(p);
    const PageCorner corner = nearestCorner(rect.center(), m_basePaperRect.width(), m_basePaperRect.height());

    // The facing edge is the corner's own, or one to three further round.
    const int step = angle < 90 ? 1 : angle < 180 ? 0 : angle < 270 ? 3 : 2;
    const std::size_t edge = std::size_t((corner.number - 1 + step) % 4);

    return pushedOffCorner(rect, corner, p[edge], p[(edge + 1) % 4], angle, m_limitMarginMovement,
                           limitMarginMovementX, limitMarginMovementY, liesIn(corner.point, box));
}

QRectF TKRPageObject::movingLineObjectRange(const QPointF& startPoint, const QPointF& endPoint) const
{
    const double width = m_basePaperRect.width();
    const double height = m_basePaperRect.height();
    const double margin = m_limitMarginMovement;
    const QPointF low(std::min(startPoint.x(), endPoint.x()), std::min(startPoint.y(), endPoint.y()));
    const QPointF high(std::max(startPoint.x(), endPoint.x()), std::max(startPoint.y(), endPoint.y()));
    const QPointF size = high - low;
    // Which corner of the box the start point holds.
    const bool startRight = startPoint.x() > endPoint.x();
    const bool startBottom = startPoint.y() > endPoint.y();

    const double marginX = std::min(margin, size.x());
    const double marginY = std::min(margin, size.y());
    const auto clampAxis = [](double low, double high, double margin, double extent) {
        double origin = low;
        if (low + margin > extent)
            origin = low + (extent - (low + margin));
        if (high - margin < 0)
            origin -= high - margin;
        return origin;
    };
    const QPointF origin(clampAxis(low.x(), high.x(), marginX, width), clampAxis(low.y(), high.y(), marginY, height));

    const QPointF start(origin.x() + (startRight ? size.x() : 0), origin.y() + (startBottom ? size.y() : 0));
    const QPointF end(origin.x() + (startRight ? 0 : size.x()), origin.y() + (startBottom ? 0 : size.y()));
    return movingLineObjectRangeOffset(start, end, marginX, marginY);
}

QRectF TKRPageObject::movingLineObjectRangeOffset(const QPointF& startPoint, const QPointF& endPoint,
                                                  double limitMarginMovementX, double limitMarginMovementY) const
{
    const QRectF box(QPointF(std::min(startPoint.x(), endPoint.x()), std::min(startPoint.y(), endPoint.y())),
                     QPointF(std::max(startPoint.x(), endPoint.x()), std::max(startPoint.y(), endPoint.y())));
    const PageCorner corner = nearestCorner(box.center(), m_basePaperRect.width(), m_basePaperRect.height());
    double angle = std::atan2(endPoint.y() - startPoint.y(), endPoint.x() - startPoint.x()) * 180.0 / std::numbers::pi;
    if (angle < 0)
        angle += 360;
    if (angle >= 360)
        angle -= 360;
    return pushedOffCorner(box, corner, startPoint, endPoint, angle, m_limitMarginMovement, limitMarginMovementX,
                           limitMarginMovementY, liesIn(corner.point, box));
}

double TKRPageObject::magnificationOf(const QSizeF& placedSize, const QSizeF& ownSize)
{
    if (!(ownSize.width() > 0) || !(ownSize.height() > 0))
        return 0;
    return 50 * (placedSize.width() / ownSize.width() + placedSize.height() / ownSize.height());
}

double TKRPageObject::magnification(const TKRBoxObject& box) const
{
    if (!box.canReadImage())
        return 0;
    return magnificationOf(box.getImageRect(false).size(), micrometresFromPixels(box.imageSizeReal()));
}

float TKRPageObject::magnificationIllust(const TKRIllustObject& illust) const
{
    if (!illust.canReadImage())
        return 0;
    const QSizeF placed = illust.getImageRect(false).size();
    const QSizeF own = micrometresFromPixels(illust.imageSizeReal());
    return float(magnificationOf(QSizeF(float(placed.width()), float(placed.height())),
                                 QSizeF(float(own.width()), float(own.height()))));
}

/*
 * Snaps moved, resized or drawn objects to other objects and to the page's guide line stops, and
 * draws the alignments that are met. Both halves gather the attracting objects through candidates
 * and reduce a frame to its four corners and centre. Snapping works in layer coordinates with a
 * reach of 15 view points and returns a corrected rectangle, point or value. Drawing converts the
 * frames to view coordinates and marks just those pairs that already lie within kDrawReach, so it
 * follows the snapping rather than steering it. The page itself is not changed by either.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/TKRUtils_geometry.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRLineObject.h"
#include "settings/TKRConfigurationData.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <optional>
#include <set>

namespace {

using Points = std::array<QPointF, 5>;
// The values index Points and must match the order in which alignmentPoints fills it. Corners stay
// below 4, because the loops there and in the drawing use that bound to tell them from the centre.
enum Corner { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3, Centre = 4 };

// Alignments the drawing shows: within the single-precision 1.1 view points.
constexpr double kDrawReach = double(1.1f);
// A rotation closer to 0 than this leaves the corners where they are.
constexpr double kUnturned = 0.001;

// Brings an angle into one positive turn: -450 leaves -90 after fmod and becomes 270, and 725
// becomes 5. An infinite or undefined angle counts as unturned, so it cannot spoil the corner
// coordinates.
double normalised(double degree)
{
    if (!std::isfinite(degree))
        return 0;
    const double d = std::fmod(degree, 360.0);
    return d < 0 ? d + 360.0 : d;
}

bool isTurned(double degree) { return std::fabs(degree) > kUnturned; }

// The four corners of the frame as drawn (turned with the object) and its centre.
Points alignmentPoints(const QRectF& frame, double degree)
{
    const QPointF c = frame.center();
    Points points = {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight(), c};
    // The centre is the pivot and so is left out of the loop.
    if (isTurned(degree)) {
        for (int i = 0; i < 4; ++i)
            points[i] = TKRUtils::rotatePoint(points[i], -degree, c);
    }
    return points;
}

// What stands for an object in alignments: its outermost group, or itself.
struct Alignable {
    // The frame before turning; degree is applied later by alignmentPoints. It may be in layer or
    // view coordinates, so frame and offset must not be mixed between the two.
    QRectF frame;
    double degree = 0;
    // A line outside any group aligns by the corners on its diagonal only.
    std::optional<std::pair<int, int>> diagonal;
};

std::optional<std::pair<int, int>> lineDiagonal(const TKRBaseObject& object, bool inGroup)
{
    if (inGroup || object.objectType() != TKRBaseObject::LineType)
        return std::nullopt;
    const auto* line = dynamic_cast<const TKRLineObject*>(&object);
    if (!line)
        return std::nullopt;
    const QPointF s = line->getStartPoint();
    const QPointF e = line->getEndPoint();
    // Equal directions on both axes mean a line along the first diagonal, whichever end it starts
    // from: (10, 10) to (50, 40) and its reverse both give top left and bottom right. From (10,
    // 40) to (50, 10) x rises and y falls, which gives the other pair.
    if ((e.x() >= s.x()) == (e.y() >= s.y()))
        return std::make_pair(int(TopLeft), int(BottomRight));
    return std::make_pair(int(TopRight), int(BottomLeft));
}

// An object without a diagonal offers all five points; a line offers its two ends' corners and the
// centre.
bool usable(const Alignable& a, int index)
{
    return !a.diagonal || index == Centre || index == a.diagonal->first || index == a.diagonal->second;
}

// Which objects may attract: none unless objects are dragged (or, where
// asked, a shape is drawn); never the selection or its groups' members.
struct CandidateRules {
    // Callers fill these three by position, as in {false, true, false}, so their order must not
    // change. This one lets candidates answer while a temporary shape exists and no object is
    // dragged.
    bool whileShapeDrawn = false;
    bool skipPlaceholder = false;
    bool skipDescriptions = false;
};

// One match on one axis: the value the reference point r should take.
struct Match {
    // Callers move by target - reference, so both values have to come from the same pair. While
    // found is false the other two mean nothing.
    bool found = false;
    double target = 0;
    double reference = 0;
};

// A pair within reach becomes the best one: candidates take a tie from the
// earlier pair, stops leave it to the earlier pair.
void consider(Match& best, double r, double c, double target, double reach, bool tieToLater)
{
    // Reach is tested against the real point c, both ends included, while the standing best is
    // measured to its target, which may lie a pixel beside its own c.
    const double distance = r - c;
    if (distance < -reach || distance > reach)
        return;
    const double bestDistance = std::fabs(best.reference - best.target);
    if (!best.found || (tieToLater ? std::fabs(distance) <= bestDistance : std::fabs(distance) < bestDistance))
        best = {true, target, r};
}

// The points of a handle (1 to 8) that move with it, and the point the handle sits on.
QList<int> handleCorners(int handle)
{
    // The numbering runs row by row and skips the middle: 1 to 3 along the top, 4 left, 5 right, 6
    // to 8 along the bottom. Edge handles move two corners, corner handles one; another number
    // gives an empty list, which callers have to catch.
    switch (handle) {
    case 1: return {TopLeft};
    case 2: return {TopLeft, TopRight};
    case 3: return {TopRight};
    case 4: return {TopLeft, BottomLeft};
    case 5: return {TopRight, BottomRight};
    case 6: return {BottomLeft};
    case 7: return {BottomLeft, BottomRight};
    case 8: return {BottomRight};
    default: return {};
    }
}

bool isEdgeHandle(int handle) { return handle == 2 || handle == 4 || handle == 5 || handle == 7; }

// The mean of the moving corners: handle 5 with corners (80, 10) and (80, 50) sits at (80, 30).
// The handle must be 1 to 8, as an empty list would divide by 0.
QPointF handlePoint(const Points& points, int handle)
{
    const QList<int> corners = handleCorners(handle);
    QPointF sum;
    for (const int c : corners)
        sum += points[c];
    return sum / double(corners.size());
}

// Position is rounded down and size up. At ratio 0.5 and offset 10, a frame at 25 with width 31
// starts at 22 (from 22.5) and is 16 wide (from 15.5). Corners of unturned frames that agree in
// the layer can thus end up one point apart, which kDrawReach still covers.
QRectF viewFrame(const QRectF& frame, const QPointF& offset, double ratio)
{
    return QRectF(std::floor(frame.x() * ratio + offset.x()), std::floor(frame.y() * ratio + offset.y()),
                  std::ceil(frame.width() * ratio), std::ceil(frame.height() * ratio));
}

} // namespace

// ---- the objects that attract ----

namespace {

// Returns an empty list when nothing is being dragged, unless the rules admit a shape being drawn.
// Snapping can then still find the page's stops, as those are searched separately.
QList<Alignable> candidates(const TKRPageObject& page, const CandidateRules& rules)
{
    QList<Alignable> result;
    const bool shapeDrawn = page.tempShapeObject() != nullptr;
    if (!page.draggedObject() && !(rules.whileShapeDrawn && shapeDrawn))
        return result;

    // Members of a selected object's group are excluded even when they are not selected
    // themselves; otherwise a moving group would be attracted by its own frame.
    std::set<const TKRBaseObject*> excluded;
    for (const TKRPageObject::ObjectRef& selected : page.getSelectedObjectArray()) {
        excluded.insert(selected.get());
        if (const TKRPageObject::GroupRef group = page.groupObject(selected.get())) {
            for (const auto& member : group->allObjects())
                excluded.insert(member.get());
        }
    }

    // The empty box a photo was dragged out of stays where the photo was.
    std::optional<QRectF> placeholder;
    // The last selected box supplies the rectangle it had before. Further down, a box is passed
    // over if it has no image and has exactly this rectangle, so an ordinary empty box elsewhere
    // still attracts.
    if (rules.skipPlaceholder && !shapeDrawn) {
        const TKRPageObject::ObjectRef last = page.getLastSelectObject();
        if (last && last->objectType() == TKRBaseObject::BoxType) {
            if (const auto* box = dynamic_cast<const TKRBoxObject*>(last.get()))
                placeholder = box->getBeforeRect();
        }
    }

    for (const TKRPageObject::ObjectRef& object : page.getObjectArray()) {
        if (excluded.count(object.get()))
            continue;
        if (rules.skipDescriptions && object->isDescription() && !page.isDrawDescription())
            continue;
        if (placeholder && object->objectType() == TKRBaseObject::BoxType) {
            const auto* box = dynamic_cast<const TKRBoxObject*>(object.get());
            if (box && !box->hasImage() && box->getRect() == *placeholder)
                continue;
        }
        // Members of an unselected group stand for the group's frame, not their own. A group of
        // three enters three times with the same points, which adds no new position to align to.
        if (const TKRPageObject::GroupRef group = page.groupObject(object.get()))
            result.append({group->getRealRect(), normalised(group->rotateDegree()), std::nullopt});
        else
            result.append({object->getRealRect(), normalised(object->getDegree()), lineDiagonal(*object, false)});
    }
    return result;
}

} // namespace

namespace {

// The rotation the dragged frame aligns by: none for a line outside any group.
double referenceDegree(const TKRPageObject& page, double degree)
{
    // An ungrouped line is matched by its unturned frame; in a group it takes the angle passed in
    // like other objects.
    const TKRPageObject::ObjectRef last = page.getLastSelectObject();
    if (last && last->objectType() == TKRBaseObject::LineType && !page.groupObject(last.get()))
        return 0;
    return normalised(degree);
}

// The best match of the reference points on both axes: the candidates' points
// first (with the abutting step when asked), then the stops.
std::pair<Match, Match> bestMatches(const TKRPageObject& page, const QList<Alignable>& others, const Points& reference,
                                    const QList<int>& referenceIndexes, bool abutting)
{
    // Converting a fixed view distance keeps the reach the same on screen at any zoom, while the
    // comparison runs in layer units.
    const QSizeF reach = page.getLayerSizeFromViewSize(QSizeF(15, 15));
    // One page pixel in micrometres, the unit of the layer coordinates compared here. At 0 the
    // abutting step has no effect.
    const double pixel = abutting ? page.micrometresFromPixels(1.0) : 0.0;
    const auto isRight = [](int i) { return i == TopRight || i == BottomRight; };
    const auto isLeft = [](int i) { return i == TopLeft || i == BottomLeft; };
    const auto isBottom = [](int i) { return i == BottomLeft || i == BottomRight; };
    const auto isTop = [](int i) { return i == TopLeft || i == TopRight; };

    Match x;
    Match y;
    for (const Alignable& other : others) {
        const Points points = alignmentPoints(other.frame, other.degree);
        for (int ci = 0; ci < 5; ++ci) {
            const QPointF& c = points[ci];
            for (const int ri : referenceIndexes) {
                const QPointF& r = reference[ri];
                double tx = c.x();
                // Opposite sides meet one pixel apart instead of on the same coordinate. For a
                // neighbour's left side at 1000 and a pixel of 10, a right side is sent to 990; a
                // left side meeting a right side at 1000 goes to 1010. Equal sides and centres
                // align exactly.
                if (abutting && isRight(ri) && isLeft(ci))
                    tx = c.x() - pixel;
                else if (abutting && isLeft(ri) && isRight(ci))
                    tx = c.x() + pixel;
                // The axes are judged separately, so x and y may be taken from different objects.
                consider(x, r.x(), c.x(), tx, reach.width(), true);
                double ty = c.y();
                if (abutting && isBottom(ri) && isTop(ci))
                    ty = c.y() - pixel;
                else if (abutting && isTop(ri) && isBottom(ci))
                    ty = c.y() + pixel;
                consider(y, r.y(), c.y(), ty, reach.height(), true);
            }
        }
    }
    // Vertical stops hold x values, horizontal ones y values. They come after the objects and pass
    // false for ties, so a stop has to be strictly nearer to displace an object's point. No pixel
    // step applies to them.
    if (const auto& stops = page.getVGuideLineStopArray()) {
        for (const double stop : *stops) {
            for (const int ri : referenceIndexes)
                consider(x, reference[ri].x(), stop, stop, reach.width(), false);
        }
    }
    if (const auto& stops = page.getHGuideLineStopArray()) {
        for (const double stop : *stops) {
            for (const int ri : referenceIndexes)
                consider(y, reference[ri].y(), stop, stop, reach.height(), false);
        }
    }
    return {x, y};
}

} // namespace

// Returns the upright rectangle around the turned frame, moved to the match. An axis without a
// match keeps its position.
QRectF TKRPageObject::getAbsorbSmartGuideRect(const QRectF& rect, const QPointF& offset, double ratio,
                                              double degree) const
{
    Q_UNUSED(offset);
    Q_UNUSED(ratio);
    const double d = referenceDegree(*this, degree);
    QRectF result = TKRUtils::circumscribedRect(rect, d);
    const QList<Alignable> others = candidates(*this, {false, true, false});
    // The match is found on the turned frame's own points, but a shift moves them and the
    // enclosing rectangle alike: a reference of 1003 with a target of 990 moves the result by -13.
    const auto [x, y] = bestMatches(*this, others, alignmentPoints(rect, d), {0, 1, 2, 3, 4}, true);
    if (x.found)
        result.translate(x.target - x.reference, 0);
    if (y.found)
        result.translate(0, y.target - y.reference);
    return result;
}

// Corrects the point a resize handle is dragged to. An unknown handle gives byNewPoint back before
// handlePoint could divide by 0.
QPointF TKRPageObject::getAbsorbSmartGuidePoint(const QRectF& rect, double degree, int byResizeClip,
                                                const QPointF& byNewPoint) const
{
    const QList<int> moving = handleCorners(byResizeClip);
    if (moving.isEmpty())
        return byNewPoint;
    const double d = referenceDegree(*this, degree);
    Points points = alignmentPoints(rect, d);
    // The corners of a turned frame are moved together until the handle sits on byNewPoint. An
    // unturned frame is used as passed, so rect has to show the wanted position already.
    if (isTurned(d)) {
        const QPointF shift = byNewPoint - handlePoint(points, byResizeClip);
        for (QPointF& p : points)
            p += shift;
    }
    // With no rules set, hidden descriptions and empty boxes attract too, but a shape being drawn
    // does not open the list.
    const QList<Alignable> others = candidates(*this, {});
    const auto [x, y] = bestMatches(*this, others, points, moving, false);

    // An edge handle lies between two corners and the match belongs to one of them, so the target
    // replaces the coordinate outright. A corner handle has one moving point, from which the shift
    // is counted.
    const bool edge = isEdgeHandle(byResizeClip);
    const QPointF base = edge ? byNewPoint : points[moving.first()];
    QPointF result = base;
    if (x.found)
        result.setX(edge ? x.target : base.x() + (x.target - x.reference));
    if (y.found)
        result.setY(edge ? y.target : base.y() + (y.target - y.reference));
    return result;
}

// Works on a single coordinate: toH chooses y, the height of the reach and the horizontal stops;
// otherwise x, the width and the vertical stops are used. It also answers while a shape is drawn.
// With nothing in reach, value comes back unchanged.
double TKRPageObject::getAbsorbSmartGuideValue(double value, bool toH) const
{
    const QSizeF reachSize = getLayerSizeFromViewSize(QSizeF(15, 15));
    const double reach = toH ? reachSize.height() : reachSize.width();
    const auto inReach = [&](double c) { return -reach <= value - c && value - c <= reach; };
    double best = value;
    double result = value;
    for (const Alignable& other : candidates(*this, {true, false, false})) {
        for (const QPointF& point : alignmentPoints(other.frame, other.degree)) {
            const double c = toH ? point.y() : point.x();
            if (inReach(c) && (best == value || std::fabs(value - c) <= std::fabs(value - best))) {
                best = c;
                result = c;
            }
        }
    }
    if (const auto& stops = toH ? m_hGuideLineStopArray : m_vGuideLineStopArray) {
        for (const double stop : *stops) {
            if (inReach(stop) && (best == value || std::fabs(value - stop) < std::fabs(value - best))) {
                best = stop;
                result = stop;
            }
        }
    }
    return result;
}

void TKRPageObject::drawSmartGuideDraggedObject(QPainter& painter, const QPointF& offset, double ratio,
                                                const QRectF& baseRect) const
{
    // A shape being drawn takes precedence over the last selected object and is not looked up in a
    // group.
    const bool shapeDrawn = m_tempShapeObject != nullptr;
    const ObjectRef object = shapeDrawn ? m_tempShapeObject : getLastSelectObject();
    // Nothing follows an object while it is being turned.
    if (!object || object->isRotated())
        return;
    const GroupRef group = shapeDrawn ? nullptr : groupObject(object.get());
    Alignable reference;
    QList<QPointF> trackers;
    if (group) {
        reference = {group->getRealRect(), normalised(group->rotateDegree()), std::nullopt};
        trackers = group->getTrackerPointArray();
    } else {
        reference = {object->getRealRect(), normalised(object->getDegree()), lineDiagonal(*object, false)};
        trackers = object->getTrackerPointArray();
    }
    // Both sides of the later comparisons must go through viewFrame with the same offset and
    // ratio, or the rounding would differ.
    const Points r = alignmentPoints(viewFrame(reference.frame, offset, ratio), reference.degree);

    const ColorRGB colour = TKRConfigurationData::sharedInstance().smartGuideColorRGB();
    // The colour parts run from 0 to 255, while fromRgbF expects 0 to 1.
    const QColor penColour = QColor::fromRgbF(float(colour.selectColorRed()) / 255.0f,
                                              float(colour.selectColorGreen()) / 255.0f,
                                              float(colour.selectColorBlue()) / 255.0f, 1.0f);
    // Paired with restore at the end. The early return stands before this line, so the painter's
    // state stays balanced.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(penColour, 1, Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    const QList<double> vStops = m_vGuideLineStopArray.value_or(QList<double>());
    const QList<double> hStops = m_hGuideLineStopArray.value_or(QList<double>());
    // Writes to line just when a stop is within reach, so the caller's value stands otherwise; the
    // last such stop wins. A stop at 200 with ratio 0.5 and origin 10 lies at 110 in the view.
    const auto stopNear = [](const QList<double>& stops, double at, double origin, double ratio, double* line) {
        bool found = false;
        for (const double stop : stops) {
            const double view = stop * ratio + origin;
            if (std::fabs(view - at) <= kDrawReach) {
                *line = view;
                found = true;
            }
        }
        return found;
    };
    // Trackers are read by corner index, so the first four have to follow the Corner order. With
    // fewer than four, the computed corners are used instead.
    const bool useTrackers = !shapeDrawn && trackers.size() >= 4;

    QPainterPath lines;
    // Several alignments may mark the same point: the circles fill as one.
    QPainterPath circles;
    circles.setFillRule(Qt::WindingFill);
    for (const Alignable& other : candidates(*this, {true, true, true})) {
        const Points c = alignmentPoints(viewFrame(other.frame, offset, ratio), other.degree);
        for (int ci = 0; ci < 5; ++ci) {
            if (!usable(other, ci))
                continue;
            for (int ri = 0; ri < 5; ++ri) {
                if (!usable(reference, ri))
                    continue;
                if (std::fabs(r[ri].x() - c[ci].x()) <= kDrawReach) {
                    // The line's x is chosen in three steps, later ones overriding: the computed
                    // point, the tracker at that corner, then a stop within reach. With a stop the
                    // line falls exactly on the stop line drawn further down.
                    double x = useTrackers && ri < 4 ? trackers.at(ri).x() : r[ri].x();
                    stopNear(vStops, r[ri].x(), offset.x(), ratio, &x);
                    lines.moveTo(x, r[ri].y());
                    lines.lineTo(x, c[ci].y());
                    if (m_showSmartPointer) {
                        // Starting 3 before the point with a size of 7 leaves 3 on either side of
                        // the middle pixel. One circle marks the other object's point, the next
                        // the height of the dragged one.
                        circles.addEllipse(QRectF(c[ci].x() - 3, c[ci].y() - 3, 7, 7));
                        circles.addEllipse(QRectF(c[ci].x() - 3, r[ri].y() - 3, 7, 7));
                    }
                }
                // The same for a shared y: the line runs level between the two points. A pair that
                // agrees on both axes passes both tests.
                if (std::fabs(r[ri].y() - c[ci].y()) <= kDrawReach) {
                    double y = useTrackers && ri < 4 ? trackers.at(ri).y() : r[ri].y();
                    stopNear(hStops, r[ri].y(), offset.y(), ratio, &y);
                    lines.moveTo(r[ri].x(), y);
                    lines.lineTo(c[ci].x(), y);
                    if (m_showSmartPointer) {
                        circles.addEllipse(QRectF(c[ci].x() - 3, c[ci].y() - 3, 7, 7));
                        circles.addEllipse(QRectF(r[ri].x() - 3, c[ci].y() - 3, 7, 7));
                    }
                }
            }
        }
    }
    if (!lines.isEmpty())
        painter.drawPath(lines);
    if (!circles.isEmpty()) {
        painter.fillPath(circles, penColour);
        painter.drawPath(circles);
    }

    // The book's stops the dragged object meets, across the whole drawing.
    QPainterPath stopLines;
    // A stop is drawn once, however many points meet it, hence the break. The usable test keeps a
    // line's unused corners from raising a stop line.
    for (const double stop : vStops) {
        const double x = stop * ratio + offset.x();
        for (int ri = 0; ri < 5; ++ri) {
            if (usable(reference, ri) && std::fabs(x - r[ri].x()) <= kDrawReach) {
                stopLines.moveTo(x, baseRect.top());
                stopLines.lineTo(x, baseRect.bottom());
                break;
            }
        }
    }
    // Horizontal stops use the y offset and span the width of baseRect.
    for (const double stop : hStops) {
        const double y = stop * ratio + offset.y();
        for (int ri = 0; ri < 5; ++ri) {
            if (usable(reference, ri) && std::fabs(y - r[ri].y()) <= kDrawReach) {
                stopLines.moveTo(baseRect.left(), y);
                stopLines.lineTo(baseRect.right(), y);
                break;
            }
        }
    }
    if (!stopLines.isEmpty())
        painter.drawPath(stopLines);
    painter.restore();
}

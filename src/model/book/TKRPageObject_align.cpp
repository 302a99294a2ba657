// The align palette's commands on the selection: pull, fit, align and
// equalize.

#include "model/book/TKRPageObject.h"

#include "foundation/TKRUtils_geometry.h"
#include "model/objects/TKRBaseObject.h"
#include "model/objects/TKRLineObject.h"

#include <algorithm>
#include <cmath>

namespace {

using PlacedRef = TKRPageObject::PlacedRef;
using PlacedList = TKRPageObject::PlacedList;

// Changes this small are no change.
constexpr double kTolerance = 0.001;
// The test is strict, so a change of exactly kTolerance in either direction is still no change.
bool counts(double change) { return std::fabs(change) > kTolerance; }

// The values double as the command codes and as sort contexts 1 and 2: alignType and equalizeType
// are cast straight to Direction, so these numbers cannot be renumbered on their own.
enum Direction { Horizontal = 1, Vertical = 2 };

// What an object covers on the page: its frame turned about its centre; a
// line's frame already bounds it.
QRectF boundingRect(const objects::PlacedObject& object)
{
    if (object.objectType() == TKRBaseObject::LineType)
        return object.getRect();
    // A frame of 100 by 20 turned by 90 degrees covers 20 by 100 around the same centre.
    return TKRUtils::circumscribedRect(object.getRect(), object.rotateDegree());
}

// The rectangle the sort functions compare: turned by the rotation for
// contexts 3 and 4 (a line's being its direction), else the frame.
QRectF sortRect(const objects::PlacedObject& object, int context)
{
    if (context == 3 || context == 4)
        return TKRUtils::circumscribedRect(object.getRect(), object.rotateDegree());
    return object.getRect();
}

// Three-way result, -1, 0 or 1. Equal values give 0, which lets the stable sorts keep the
// selection's order for ties.
int order(double a, double b) { return a < b ? -1 : (b < a ? 1 : 0); }

// The working list without the entries that cannot move, the reference aside.
PlacedList movableWithReference(const PlacedList& list)
{
    PlacedList working = list;
    const PlacedRef reference = list.isEmpty() ? nullptr : list.last();
    // The reference is the list's last entry and is matched by identity, so it stays even when it
    // cannot move. The filter runs on a copy and keeps the order of the rest.
    working.removeIf([&](const PlacedRef& object) { return object != reference && !object->canMove(); });
    return working;
}

// Moves the object along one axis.
void shift(objects::PlacedObject& object, Direction direction, double by)
{
    object.setRect(object.getRect().translated(direction == Horizontal ? QPointF(by, 0) : QPointF(0, by)));
}

} // namespace

// Compares centres, on x for contexts 1 and 3 and on y for 2 and 4. Any other context makes all
// objects equal, so a stable sort would leave them as they were.
int TKRPageObject::compareObjectRect(const objects::PlacedObject& a, const objects::PlacedObject& b, int context)
{
    const QPointF ca = sortRect(a, context).center();
    const QPointF cb = sortRect(b, context).center();
    if (context == 1 || context == 3)
        return order(ca.x(), cb.x());
    if (context == 2 || context == 4)
        return order(ca.y(), cb.y());
    return 0;
}

// Compares top left corners along the main axis and settles ties on the other axis. Every context
// other than 1 and 3 is treated as vertical.
int TKRPageObject::compareequalizeObjectRect(const objects::PlacedObject& a, const objects::PlacedObject& b,
                                             int context)
{
    const QPointF oa = sortRect(a, context).topLeft();
    const QPointF ob = sortRect(b, context).topLeft();
    if (context == 1 || context == 3) {
        const int byX = order(oa.x(), ob.x());
        return byX != 0 ? byX : order(oa.y(), ob.y());
    }
    const int byY = order(oa.y(), ob.y());
    return byY != 0 ? byY : order(oa.x(), ob.x());
}

// Null entries are skipped, and a list without objects gives a null rectangle.
QRectF TKRPageObject::makeBesiegeObjectsRect(const PlacedList& objects)
{
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const PlacedRef& object : objects) {
        if (!object)
            continue;
        const QRectF r = boundingRect(*object);
        // The first object sets the extents instead of being merged with the zeros above.
        // Otherwise spans 10 to 20 and 30 to 50 would give 0 to 50, not 10 to 50.
        left = any ? std::min(left, r.left()) : r.left();
        top = any ? std::min(top, r.top()) : r.top();
        right = any ? std::max(right, r.right()) : r.right();
        bottom = any ? std::max(bottom, r.bottom()) : r.bottom();
        any = true;
    }
    return any ? QRectF(left, top, right - left, bottom - top) : QRectF();
}

// Types 1 to 3 bring objects to the left, centre or right of the common rectangle, 4 to 6 to its
// top, middle or bottom. The rectangle is computed once before the loop, so objects moved earlier
// do not shift the goal for later ones.
void TKRPageObject::pullObjects(int pullType)
{
    const PlacedList list = selectedGroupObjectArray();
    if (list.size() < 2)
        return;
    // Objects that may not move still count for the common rectangle.
    const QRectF common = makeBesiegeObjectsRect(list);
    QList<Placement> kept;
    bool moved = false;
    for (const PlacedRef& object : list) {
        if (!object->canMove())
            continue;
        // Recorded before setRect, because the undo needs the frame as it was.
        kept.append(framePlacement(object));
        // The distance is measured on the turned outline but applied to the frame. Both move by
        // the same amount, since a translation leaves the rotation alone.
        const QRectF b = boundingRect(*object);
        QPointF d;
        switch (pullType) {
        case 1:
            d.setX(common.left() - b.left());
            break;
        case 2:
            d.setX(common.center().x() - b.center().x());
            break;
        case 3:
            d.setX(common.right() - b.right());
            break;
        case 4:
            d.setY(common.top() - b.top());
            break;
        case 5:
            d.setY(common.center().y() - b.center().y());
            break;
        case 6:
            d.setY(common.bottom() - b.bottom());
            break;
        default:
            break;
        }
        if (counts(d.x()) || counts(d.y())) {
            object->setRect(object->getRect().translated(d));
            moved = true;
        }
    }
    if (!moved)
        return;
    thumbnailRedraw();
    registerRectUndo(kept);
}

// Type 1 fits the width, 2 the height and 3 both, taking the last selected object as the
// reference.
void TKRPageObject::fitSelectedObjects(int fitType)
{
    const PlacedList list = selectedGroupObjectArray();
    if (list.size() < 2)
        return;
    // The reference's size; a side it lacks (a straight line's) counts as 10 pixels.
    QSizeF target = list.last()->realObjectSize();
    const double tenPixels = TKRUtils::convertMicroMUnitFrom(Pixel, 10, m_dpi);
    if (!counts(target.width()))
        target.setWidth(tenPixels);
    if (!counts(target.height()))
        target.setHeight(tenPixels);

    QList<Placement> kept;
    bool changed = false;
    // Stops before the last entry, so the reference itself is never resized.
    for (qsizetype i = 0; i + 1 < list.size(); ++i) {
        const PlacedRef& object = list.at(i);
        if (!object->canResize() || object->objectType() == TKRBaseObject::TextType)
            continue;
        kept.append(framePlacement(object));
        const QSizeF size = object->realObjectSize();
        const double w = size.width();
        const double h = size.height();
        // A group keeps its proportions; without the side to divide by, the
        // proportional side stays as it is.
        const bool group = object->objectType() == TKRBaseObject::GroupType;
        // A group of 200 by 100 with a target of 50 by 80 becomes 50 by 25 for type 1 and 160 by
        // 80 for type 2. Other objects keep the side that is not being fitted.
        const double heightForWidth = group && w != 0 ? h * target.width() / w : h;
        const double widthForHeight = group && h != 0 ? w * target.height() / h : w;
        QSizeF fitted = size;
        switch (fitType) {
        case 1:
            fitted = QSizeF(target.width(), heightForWidth);
            break;
        case 2:
            fitted = QSizeF(widthForHeight, target.height());
            break;
        case 3:
            // A group cannot take both sides and keep its proportions, so the height decides and
            // the width follows.
            fitted = group ? QSizeF(widthForHeight, target.height()) : target;
            break;
        default:
            break;
        }
        if (counts(fitted.width() - w) || counts(fitted.height() - h)) {
            object->setRealObjectSize(fitted);
            changed = true;
        }
    }
    if (!changed)
        return;
    thumbnailRedraw();
    registerRectUndo(kept);
}

// Lays the objects in a row or column with the given distance between their outlines, in the order
// of their frame centres, then moves the whole row so that the reference is back where it was.
void TKRPageObject::alignSelectedObjects(int alignType, double distance)
{
    if (alignType != Horizontal && alignType != Vertical)
        return;
    const Direction direction = Direction(alignType);
    const PlacedList list = selectedGroupObjectArray();
    PlacedList working = movableWithReference(list);
    // An empty selection also leaves here, which list.last() below depends on.
    if (working.size() < 2)
        return;
    const PlacedRef reference = list.last();
    // Taken before the row is laid, as the reference is shifted too unless it comes first.
    const QPointF referenceCentre = reference->getRect().center();
    std::stable_sort(working.begin(), working.end(), [alignType](const PlacedRef& a, const PlacedRef& b) {
        return compareObjectRect(*a, *b, alignType) < 0;
    });

    QList<Placement> kept;
    for (const PlacedRef& object : std::as_const(working))
        kept.append(framePlacement(object));
    bool moved = false;
    // Each object is placed against its already shifted neighbour, so the order matters. With
    // distance 5, spans 0 to 10, 12 to 20 and 40 to 50 become 0 to 10, 15 to 23 and 28 to 38. If
    // the second is the reference, everything then goes back by 3.
    for (qsizetype i = 1; i < working.size(); ++i) {
        const QRectF p = boundingRect(*working.at(i - 1));
        const QRectF q = boundingRect(*working.at(i));
        const double by = direction == Horizontal ? p.right() + distance - q.left() : p.bottom() + distance - q.top();
        if (counts(by)) {
            shift(*working.at(i), direction, by);
            moved = true;
        }
    }
    if (!moved)
        return;

    // The row is laid around the reference's place.
    const QPointF back = referenceCentre - reference->getRect().center();
    for (const PlacedRef& object : std::as_const(working)) {
        object->setRect(object->getRect().translated(back));
        keepInRange(*object);
    }
    // Compares the final places with the recorded ones, after the move back and keepInRange, since
    // the shifts in between do not tell whether anything ended up elsewhere.
    const bool changed = std::any_of(kept.cbegin(), kept.cend(), [](const Placement& placement) {
        const QPointF from = placement.rect->topLeft();
        const QPointF to = placement.object->getRect().topLeft();
        return counts(to.x() - from.x()) || counts(to.y() - from.y());
    });
    if (!changed)
        return;
    thumbnailRedraw();
    registerRectUndo(kept);
}

// Spreads the objects between the first and last in sorted order so that the gaps are equal. Those
// two stay put, so at least three objects are needed.
void TKRPageObject::equalizeSelectedObjects(int equalizeType)
{
    if (equalizeType != Horizontal && equalizeType != Vertical)
        return;
    const Direction direction = Direction(equalizeType);
    PlacedList working = movableWithReference(selectedGroupObjectArray());
    const qsizetype n = working.size();
    if (n < 3)
        return;
    const int context = direction == Horizontal ? 3 : 4;
    std::stable_sort(working.begin(), working.end(), [context](const PlacedRef& a, const PlacedRef& b) {
        return compareequalizeObjectRect(*a, *b, context) < 0;
    });

    const QRectF first = boundingRect(*working.first());
    const QRectF last = boundingRect(*working.last());
    double freeSpace = direction == Horizontal ? last.left() - first.right() : last.top() - first.bottom();
    for (qsizetype i = 1; i + 1 < n; ++i) {
        const QRectF b = boundingRect(*working.at(i));
        freeSpace -= direction == Horizontal ? b.width() : b.height();
    }
    // A negative gap lets the middle objects overlap evenly.
    const double gap = freeSpace / double(n - 1);

    QList<Placement> kept;
    for (qsizetype i = 1; i + 1 < n; ++i) {
        const PlacedRef& object = working.at(i);
        kept.append(framePlacement(object));
        // A reference that may not move keeps its place; the next object
        // follows it from there.
        if (!object->canMove())
            continue;
        // Read afresh on each pass, so it includes the previous object's new place and anything
        // keepInRange did to it.
        const QRectF p = boundingRect(*working.at(i - 1));
        const double start = direction == Horizontal ? p.right() + gap : p.bottom() + gap;
        if (auto* line = dynamic_cast<TKRLineObject*>(object.get())) {
            // Both ends move together, the nearer one to the start.
            QPointF a = line->getStartPoint();
            QPointF b = line->getEndPoint();
            // With ends at x 40 and 10 and a start of 25, both move by 15 to 55 and 25, so the
            // line's length and slope are unchanged.
            const QPointF by = direction == Horizontal ? QPointF(start - std::min(a.x(), b.x()), 0)
                                                       : QPointF(0, start - std::min(a.y(), b.y()));
            line->setStartPoint(a + by, b + by);
        } else {
            const QRectF b = boundingRect(*object);
            shift(*object, direction, start - (direction == Horizontal ? b.left() : b.top()));
        }
        keepInRange(*object);
    }
    thumbnailRedraw();
    registerRectUndo(kept);
}

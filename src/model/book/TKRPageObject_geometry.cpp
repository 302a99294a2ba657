// Moving and resizing objects by value: frames given whole, the property
// window's position and size fields, and the arrow keys.

#include "model/book/TKRPageObject.h"

#include "foundation/TKRUtils_geometry.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRLineObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

using PlacedRef = TKRPageObject::PlacedRef;
using PlacedList = TKRPageObject::PlacedList;
using LineEnds = std::optional<std::pair<QPointF, QPointF>>;

// The property window's fields.
enum FieldKind { FieldX = 0, FieldEndX = 1, FieldY = 2, FieldEndY = 3, FieldWidth = 4, FieldHeight = 5 };

// The corner the X and Y fields address: the frame's origin where the object
// draws it, turned with the object about the frame's centre.
QPointF turnedOrigin(const QRectF& rect, double angle)
{
    return TKRUtils::rotatePoint(rect.topLeft(), -angle, rect.center());
}

// The new frame for one position or size field of an object that is no
// single line.
QRectF fieldRect(const objects::PlacedObject& object, const QPointF& position, const QSizeF& size, int kind)
{
    const QRectF old = object.getRect();
    const bool turns = object.canRotate();
    const double angle = object.rotateDegree();
    const QPointF origin = turns ? turnedOrigin(old, angle) : old.topLeft();
    const bool keepsProportions = object.objectType() == TKRBaseObject::GroupType;
    QRectF rect = old;
    switch (kind) {
    case FieldX:
        rect.moveLeft(old.x() + position.x() - origin.x());
        return rect;
    case FieldY:
        rect.moveTop(old.y() + position.y() - origin.y());
        return rect;
    case FieldWidth:
        rect.setWidth(size.width());
        // A group without width has no proportion to keep: its height stays.
        if (keepsProportions && old.width() != 0)
            rect.setHeight(size.width() / old.width() * old.height());
        break;
    case FieldHeight:
        rect.setHeight(size.height());
        if (keepsProportions && old.height() != 0)
            rect.setWidth(size.height() / old.height() * old.width());
        break;
    default:
        return rect;
    }
    // A turned object grows away from the corner the fields address.
    if (turns)
        rect.translate(origin - turnedOrigin(rect, angle));
    return rect;
}

// The line's end points after one field of the line pane.
std::pair<QPointF, QPointF> lineFieldEnds(const TKRLineObject& line, const QPointF& position,
                                          const QPointF& position2, int kind)
{
    QPointF start = line.getStartPoint();
    QPointF end = line.getEndPoint();
    switch (kind) {
    case FieldX:
        start.setX(position.x());
        break;
    case FieldEndX:
        end.setX(position2.x());
        break;
    case FieldY:
        start.setY(position.y());
        break;
    case FieldEndY:
        end.setY(position2.y());
        break;
    default:
        break;
    }
    return {start, end};
}

} // namespace

// ---- placements ----

TKRPageObject::Placement TKRPageObject::framePlacement(const PlacedRef& object)
{
    Placement placement{object, object->getRect(), std::nullopt, std::nullopt};
    if (const auto* line = dynamic_cast<const TKRLineObject*>(object.get()))
        placement.lineEnds = std::pair(line->getStartPoint(), line->getEndPoint());
    return placement;
}

TKRPageObject::Placement TKRPageObject::photoPlacement(const PlacedRef& object)
{
    Placement placement{object, std::nullopt, std::nullopt, std::nullopt};
    if (const auto* box = dynamic_cast<const TKRBoxObject*>(object.get()))
        placement.photoOffset = box->imageOffsetInBox();
    return placement;
}

void TKRPageObject::restorePlacements(const QList<Placement>& placements)
{
    QList<Placement> replaced;
    for (const Placement& placement : placements) {
        objects::PlacedObject* object = placement.object.get();
        if (!object)
            continue;
        if (placement.photoOffset) {
            if (auto* box = dynamic_cast<TKRBoxObject*>(object)) {
                replaced.append(photoPlacement(placement.object));
                box->setImageOffsetInBox(*placement.photoOffset);
            }
            continue;
        }
        replaced.append(framePlacement(placement.object));
        auto* line = dynamic_cast<TKRLineObject*>(object);
        if (line && placement.lineEnds)
            line->setStartPoint(placement.lineEnds->first, placement.lineEnds->second);
        else if (placement.rect)
            object->setRect(*placement.rect);
    }
    thumbnailRedraw();
    registerUndo([this, replaced] { restorePlacements(replaced); });
}

void TKRPageObject::registerRectUndo(const QList<Placement>& kept)
{
    PlacedList objects;
    QList<QRectF> rects;
    QList<LineEnds> lineEnds;
    for (const Placement& placement : kept) {
        objects.append(placement.object);
        rects.append(placement.rect.value_or(placement.object->getRect()));
        lineEnds.append(placement.lineEnds);
    }
    registerUndo([this, objects, rects, lineEnds] { setObjectRects(objects, rects, std::nullopt, lineEnds); });
}

// ---- frames given whole ----

void TKRPageObject::moveObject(const PlacedList& objects, const QList<QRectF>& toPosition,
                               const std::optional<QList<QVariantMap>>& withOption)
{
    setObjectRects(objects, toPosition, withOption, {});
}

void TKRPageObject::setObjectRects(const PlacedList& objects, const QList<QRectF>& rects,
                                   const std::optional<QList<QVariantMap>>& options,
                                   const QList<LineEnds>& lineEnds)
{
    PlacedList recorded;
    QList<QRectF> oldRects;
    QList<QVariantMap> oldAttributes;
    QList<LineEnds> oldLineEnds;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const PlacedRef& object = objects.at(i);
        if (!object)
            continue;
        // Every listed object is recorded, also one that cannot move.
        QVariantMap attributes;
        oldRects.append(object->getRectAndAttributes(&attributes));
        oldAttributes.append(attributes);
        oldLineEnds.append(framePlacement(object).lineEnds);
        recorded.append(object);
        if (!object->canMove() || i >= rects.size())
            continue;
        auto* line = dynamic_cast<TKRLineObject*>(object.get());
        if (line && i < lineEnds.size() && lineEnds.at(i))
            line->setStartPoint(lineEnds.at(i)->first, lineEnds.at(i)->second);
        else
            object->setRect(rects.at(i));
        const QRectF allowed = movingObjectRange(*object);
        if (options && i < options->size())
            object->setRect(allowed, options->at(i));
        else
            object->setRect(allowed);
    }
    thumbnailRedraw();
    registerUndo([this, recorded, oldRects, oldAttributes, oldLineEnds] {
        setObjectRects(recorded, oldRects, oldAttributes, oldLineEnds);
    });
}

// ---- the property window's position and size fields ----

void TKRPageObject::moveObject(const PlacedList& objects, const QPointF& toPosition, const QPointF& toPosition2,
                               const QSizeF& toSize, int paramKind, bool multiObject)
{
    if (paramKind < FieldX || paramKind > FieldHeight)
        return;
    const bool resizes = paramKind == FieldWidth || paramKind == FieldHeight;
    QList<Placement> kept;
    for (const PlacedRef& object : objects) {
        if (!object || !object->canMove())
            continue;
        if (resizes && object->objectType() == TKRBaseObject::TextType)
            continue;
        auto* line = multiObject ? nullptr : dynamic_cast<TKRLineObject*>(object.get());
        // The end-point fields belong to the line pane; other objects have none.
        if (!line && (paramKind == FieldEndX || paramKind == FieldEndY))
            continue;
        kept.append(framePlacement(object));
        if (line) {
            const auto [start, end] = lineFieldEnds(*line, toPosition, toPosition2, paramKind);
            line->setStartPoint(start, end);
        } else {
            object->setRect(fieldRect(*object, toPosition, toSize, paramKind));
        }
        keepInRange(*object);
    }
    if (kept.isEmpty())
        return;
    thumbnailRedraw();
    registerRectUndo(kept);
}

// ---- arrow keys ----

void TKRPageObject::moveObject(const PlacedList& objects, const QPointF& withDiff, bool moveImage, bool registUndo)
{
    m_isKeyMove = false;
    QList<Placement> before;
    if (!moveImage) {
        for (const PlacedRef& object : objects) {
            if (!object || !object->canMove())
                continue;
            before.append(framePlacement(object));
            object->setRect(object->getRect().translated(withDiff));
            keepInRange(*object);
            m_isKeyMove = true;
        }
    } else {
        // A grouped object stands for the members singled out in its group.
        PlacedList working;
        GroupList seen;
        for (const PlacedRef& object : objects) {
            if (!object)
                continue;
            const GroupRef group = groupObject(object.get());
            if (!group) {
                working.append(object);
            } else if (!seen.contains(group)) {
                seen.append(group);
                for (const auto& member : group->drawTrackerObjects())
                    working.append(member);
            }
        }
        for (const PlacedRef& object : std::as_const(working)) {
            auto* box = dynamic_cast<TKRBoxObject*>(object.get());
            if (!box || box->objectType() != TKRBaseObject::BoxType || !box->canControlInternalImage())
                continue;
            before.append(photoPlacement(object));
            // The key's direction along the box's own axes.
            const double a = box->rotateDegree() * std::numbers::pi / 180.0;
            const QPointF offset = box->imageOffsetInBox();
            box->setImageOffsetInBox(
                QPointF(offset.x() + withDiff.x() * std::cos(a) + withDiff.y() * std::sin(a),
                        offset.y() - withDiff.x() * std::sin(a) + withDiff.y() * std::cos(a)));
            m_isKeyMove = true;
        }
    }
    if (registUndo) {
        if (m_isKeyMove) {
            thumbnailRedraw();
            registerUndo([this, before] { restorePlacements(before); });
        }
        return;
    }
    // A step of a sequence: remember where each object or photo started.
    for (const Placement& placement : std::as_const(before)) {
        const bool known = std::any_of(m_keyMoveStart.cbegin(), m_keyMoveStart.cend(), [&](const Placement& start) {
            return start.object == placement.object && start.photoOffset.has_value() == placement.photoOffset.has_value();
        });
        if (!known)
            m_keyMoveStart.append(placement);
    }
}

void TKRPageObject::endMoveObject(const PlacedList& /*objects*/, const QPointF& /*withDiff*/, bool /*moveImage*/)
{
    // Undo puts back the state the sequence started from rather than moving
    // back by its total: where the page edge or a photo's limit cut a step,
    // the total would land elsewhere.
    const QList<Placement> start = std::exchange(m_keyMoveStart, {});
    if (!m_isKeyMove || start.isEmpty())
        return;
    thumbnailRedraw();
    registerUndo([this, start] { restorePlacements(start); });
}

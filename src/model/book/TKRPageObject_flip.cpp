/*
 * Mirrors objects inside a named flip area of the page. The area is looked up by name, the
 * unlocked objects whose centre lies in it are collected, and the flip then moves each one across
 * the area's middle axis and adjusts its angle. Areas come in pixels and objects lie in
 * micrometres, so both the search and the flip convert the area with the page's resolution.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/GeometryText.h"
#include "foundation/TKRUtils_units.h"
#include "model/book/BookKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRLineObject.h"
#include "settings/TKRSystemValues.h"

#include <cmath>

namespace {

// Minimum edges inside, maximum edges outside.
bool centreInArea(const objects::PlacedObject& object, const QRectF& area)
{
    // With these half-open edges, a centre on the border shared by two adjoining areas belongs to
    // just one of them.
    const QPointF c = object.getRect().center();
    return c.x() >= area.left() && c.x() < area.left() + area.width() && c.y() >= area.top()
           && c.y() < area.top() + area.height();
}

} // namespace

QRectF TKRPageObject::getFlipAreaRectFromName(const QString& name) const
{
    const TKRSystemValues& values = TKRSystemValues::sharedInstance();
    for (const QVariant& entry : m_flipInfoArray) {
        const QVariantMap info = entry.toMap();
        // Stored names are converted before comparing, so the caller passes the converted form.
        // The first match wins, and an unknown name gives an empty rectangle.
        if (values.stringFromCharset(info.value(book::kFlipName).toString()) == name)
            return foundation::rectFromString(info.value(book::kFlipArea).toString());
    }
    return {};
}

TKRPageObject::PlacedList TKRPageObject::getObjectArrayInFlipRect(const QRectF& area) const
{
    const QRectF micrometres = TKRUtils::convertMicroMUnitFrom(foundation::Pixel, area, m_dpi);
    PlacedList result;
    for (const PlacedRef& unit : groupObjectArray(m_objectArray)) {
        if (!unit->isLocked() && centreInArea(*unit, micrometres))
            result.append(unit);
    }
    return result;
}

QList<TKRPageObject::BoxRef> TKRPageObject::getBoxObjectArrayInFlipRect(const QRectF& area) const
{
    QList<BoxRef> boxes;
    for (const PlacedRef& unit : getObjectArrayInFlipRect(area)) {
        if (unit->objectType() != TKRBaseObject::BoxType || unit->isDescription())
            continue;
        if (auto box = std::dynamic_pointer_cast<TKRBoxObject>(unit))
            boxes.append(box);
    }
    return boxes;
}

// Gives the angle after a flip, from 0 up to but not including 360. 30 becomes -30 and so 330, and
// 330 turns back to 30; within the two steep ranges 60 becomes 180 - 60 = 120, and 120 becomes 60.
double TKRPageObject::flippedDegree(double degree)
{
    // fmod keeps the sign, so -20 stays negative and is raised to 340 before the ranges are
    // tested.
    double b = std::fmod(degree, 360.0);
    if (b < 0)
        b += 360;
    // The two ranges mirror each other, so a second flip turns back.
    const double d = ((b >= 45 && b <= 135) || (b >= 225 && b <= 315)) ? 180 : 0;
    double flipped = std::fmod(d - b, 360.0);
    if (flipped < 0)
        flipped += 360;
    return flipped;
}

void TKRPageObject::flipObjects(int flipKind, const QRectF& flipArea, const PlacedList& flipObjectsArray)
{
    if (flipObjectsArray.isEmpty())
        return;
    UndoGroup step(m_undoMan);
    const QRectF area = TKRUtils::convertMicroMUnitFrom(foundation::Pixel, flipArea, m_dpi);
    const bool vertical = flipKind == FlipVertical;
    // The mirror axis: a vertical flip changes y values only, the other kind x values only.
    const double c = vertical ? area.y() + area.height() / 2 : area.x() + area.width() / 2;

    for (const PlacedRef& object : flipObjectsArray) {
        if (!object || object->isLocked())
            continue;
        if (object->objectType() == TKRBaseObject::LineType) {
            if (auto line = std::dynamic_pointer_cast<TKRLineObject>(object)) {
                // A line's direction lies in its end points, so mirroring both is enough and no
                // angle is set. With the axis at 50, an end at 30 goes to 70.
                QPointF start = line->getStartPoint();
                QPointF end = line->getEndPoint();
                if (vertical) {
                    start.setY(2 * c - start.y());
                    end.setY(2 * c - end.y());
                } else {
                    start.setX(2 * c - start.x());
                    end.setX(2 * c - end.x());
                }
                line->setStartPoint(start, end);
            }
            continue;
        }
        // The frame keeps its size; moving it by twice the distance from centre to axis puts the
        // centre at its mirror image.
        QRectF rect = object->getRect();
        const QPointF centre = rect.center();
        if (vertical)
            rect.translate(0, 2 * (c - centre.y()));
        else
            rect.translate(2 * (c - centre.x()), 0);
        object->setRect(rect);
        const double degree = flippedDegree(object->rotateDegree());
        // A group turns through its own method, which also moves its members.
        if (auto group = std::dynamic_pointer_cast<TKRGroupObject>(object))
            group->setRotateDegreeAndObjectMove(degree);
        else
            object->setRotateDegree(degree);
    }
    thumbnailRedraw();
    // Mirroring twice about the same axis restores the places, so undo is the same call again, and
    // that call registers the redo.
    registerUndo([this, flipKind, flipArea, flipObjectsArray] { flipObjects(flipKind, flipArea, flipObjectsArray); });
}

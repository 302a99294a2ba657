/*
 * Changes flags, attributes and fill colours of what is on a page, and finds the fill area under a
 * point. The setters share one pattern: skip what may not be changed, note the old values, apply
 * the new ones and register an undo step that calls the same method with the old values. Values
 * are matched to objects by position, so the lists recorded for undo have to stay in step with
 * each other.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/GeometryText.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"

namespace {

// The keys that change a text's box when set.
bool resizesText(const QString& key)
{
    return key == objects::kAppMenuVerticalText || key == objects::kAppMenuFontFamily
        || key == objects::kAppMenuFontSize;
}

} // namespace

// ---- status flags ----

void TKRPageObject::setObjectDescriptionStatus(const ObjectList& objects, const QList<bool>& isFixed)
{
    setObjectStatus(StatusFlag::Description, objects, isFixed);
}

void TKRPageObject::setObjectLockedStatus(const ObjectList& objects, const QList<bool>& isFixed)
{
    setObjectStatus(StatusFlag::Locked, objects, isFixed);
}

void TKRPageObject::setBoxObjectFixedStatus(const ObjectList& objects, const QList<bool>& isFixed)
{
    setObjectStatus(StatusFlag::Fixed, objects, isFixed);
}

// Pairs objects and flags by position and ignores the surplus of the longer list. Null objects and
// members of groups are passed over, whichever flag is being set.
void TKRPageObject::setObjectStatus(StatusFlag flag, const ObjectList& objects, const QList<bool>& isFixed)
{
    UndoGroup step(m_undoMan);
    ObjectList recorded;
    QList<bool> recordedFlags;
    bool changed = false;
    for (qsizetype i = 0; i < objects.size() && i < isFixed.size(); ++i) {
        const ObjectRef& object = objects.at(i);
        if (!object)
            continue;
        const bool grouped = groupObject(object.get()) != nullptr;
        // Stays null for anything that is not a box. The cases below rely on that: Fixed skips
        // such objects, and Locked applies its picture test to boxes alone.
        auto* box = object->objectType() == TKRBaseObject::BoxType ? dynamic_cast<TKRBoxObject*>(object.get())
                                                                     : nullptr;
        bool current = false;
        switch (flag) {
        case StatusFlag::Description:
            // The continue belongs to the for loop, not the switch, so a refused object is neither
            // recorded nor changed.
            if (grouped || object->isLocked())
                continue;
            current = object->isDescription();
            break;
        case StatusFlag::Locked:
            // There is no test for a locked object here, since that would make unlocking
            // impossible. A box without a picture is refused either way.
            if (grouped || (box && !box->hasImage()))
                continue;
            current = object->isLocked();
            break;
        case StatusFlag::Fixed:
            if (grouped || object->isLocked() || !box)
                continue;
            current = box->isFixed();
            break;
        }
        const bool wanted = isFixed.at(i);
        // Description and Locked record unchanged objects as well, Fixed just those that change.
        // With current flags true and false and true wanted for both, Locked records both objects
        // and Fixed records the second alone.
        if (flag != StatusFlag::Fixed || current != wanted) {
            recorded.append(object);
            recordedFlags.append(current);
        }
        if (current == wanted)
            continue;
        changed = true;
        switch (flag) {
        case StatusFlag::Description:
            object->setIsDescription(wanted);
            break;
        case StatusFlag::Locked:
            object->setLocked(wanted);
            break;
        case StatusFlag::Fixed:
            box->setFixed(wanted);
            break;
        }
    }
    // Without a real change there is no undo step and no redraw.
    if (!changed)
        return;
    // Undoing runs this same method with the old flags, which registers the opposite step in turn.
    // The eligibility tests above apply again at that time.
    registerUndo([this, flag, recorded, recordedFlags] { setObjectStatus(flag, recorded, recordedFlags); });
    if (flag == StatusFlag::Description)
        thumbnailRedraw();
}

// ---- one property on several objects ----

void TKRPageObject::setAttribute(const PlacedList& objects, const QVariant& withAttribute, const QString& forKey,
                                 bool registerUndo)
{
    // One value for all, no frames to set: the undo form does exactly that.
    setAttribute(objects, QVariantList(objects.size(), withAttribute), {}, forKey, registerUndo);
}

// Sets one attribute, with a value per object and, for keys that resize text, an optional frame
// per object. Locked objects are skipped.
void TKRPageObject::setAttribute(const PlacedList& objects, const QVariantList& withAttributeArray,
                                 const QList<QRectF>& withRectArray, const QString& forKey, bool registerUndo)
{
    UndoGroup step(m_undoMan);
    PlacedList recorded;
    QVariantList values;
    QList<QRectF> rects;
    for (qsizetype i = 0; i < objects.size() && i < withAttributeArray.size(); ++i) {
        const PlacedRef& object = objects.at(i);
        if (!object || object->isLocked())
            continue;
        // An invalid value means the object has no such attribute, so it is left alone and not
        // recorded.
        const QVariant previous = object->attribute(forKey);
        if (!previous.isValid())
            continue;
        recorded.append(object);
        values.append(previous);
        // Read before the attribute is set, because setting it may already change the box.
        const QRectF noted = object->getRect();
        object->setAttribute(withAttributeArray.at(i), forKey);
        // A frame is noted for each recorded object or, with other keys, for none, so the frames
        // line up with the values. On undo the old frame is applied after the old attribute and so
        // overrides the size which that produced.
        if (resizesText(forKey)) {
            rects.append(noted);
            if (i < withRectArray.size())
                object->setRect(withRectArray.at(i));
        }
    }
    if (!registerUndo || recorded.isEmpty())
        return;
    thumbnailRedraw();
    // The parameter registerUndo hides the method of the same name, hence the explicit this.
    this->registerUndo([this, recorded, values, rects, forKey] { setAttribute(recorded, values, rects, forKey); });
}

// Returns one entry per object, with an invalid value for a null one, so positions still match the
// input.
QVariantList TKRPageObject::objectAttributes(const PlacedList& objects, const QString& forKey)
{
    QVariantList values;
    for (const PlacedRef& object : objects)
        values.append(object ? object->attribute(forKey) : QVariant());
    return values;
}

// ---- fill areas ----

qint64 TKRPageObject::pointOnFillArea(const QPointF& point) const
{
    // Fill areas are kept in pixels, so the point is converted first: 25400 micrometres are 25.4
    // mm or one inch, which at 300 dpi comes to about 300 pixels.
    const QPointF layer = getLayerPointFromViewPoint(point);
    const auto toPixels = [this](double micrometres) {
        const float millimetres = float(float(micrometres) / 1000.0f);
        return double(millimetres) / 25.4 * m_dpi;
    };
    const QPointF pixels(toPixels(layer.x()), toPixels(layer.y()));
    // Searches from the last area back, so where areas overlap the later one wins. Left and top
    // edges belong to an area, right and bottom edges do not: of two areas spanning 0 to 100 and
    // 100 to 200, a point at 100 falls in the second.
    for (qsizetype i = m_fillAreaArray.size() - 1; i >= 0; --i) {
        const QRectF area = foundation::rectFromString(m_fillAreaArray.at(i));
        if (pixels.x() >= area.left() && pixels.x() < area.right() && pixels.y() >= area.top()
            && pixels.y() < area.bottom())
            return i;
    }
    return kNotFound;
}

// An index outside the colour list is ignored. Setting the colour already there still registers an
// undo step, as the two are not compared.
void TKRPageObject::setFillRectColor(const ColorRGB& color, qint64 byIndex)
{
    if (byIndex < 0 || byIndex >= m_backColorArray.size())
        return;
    UndoGroup step(m_undoMan);
    const ColorRGB previous = m_backColorArray.at(byIndex);
    m_backColorArray[byIndex] = color;
    thumbnailRedraw();
    registerUndo([this, previous, byIndex] { setFillRectColor(previous, byIndex); });
}

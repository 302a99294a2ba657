// Turning and mirroring objects by command and by value.

#include "model/book/TKRPageObject.h"

#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"

#include <cmath>

namespace {

using PlacedRef = TKRPageObject::PlacedRef;
using PlacedList = TKRPageObject::PlacedList;

// A group turns its members with it.
void turnTo(objects::PlacedObject& object, double degree)
{
    // Callers pass the final angle, not a step, so a relative turn has to be added to rotateDegree
    // first.
    if (auto* group = dynamic_cast<TKRGroupObject*>(&object))
        group->setRotateDegreeAndObjectMove(degree);
    else
        object.setRotateDegree(degree);
}

// A photo box that cannot turn: a fixed one.
TKRBoxObject* fixedPhotoBox(objects::PlacedObject& object)
{
    // Gives null for anything that is not a box, for a box object of another type and for a box
    // that can turn, so the result doubles as the test.
    auto* box = dynamic_cast<TKRBoxObject*>(&object);
    return box && box->objectType() == TKRBaseObject::BoxType && !box->canRotate() ? box : nullptr;
}

// A fixed box keeps its frame and angle: its photo takes the quarter turn
// nearest to the photo's new turn on the page and is fitted to the turned frame.
void turnFixedPhoto(TKRBoxObject& box, double angle)
{
    const QVariantMap previous = box.getInsideInformation();
    QVariantMap turned = previous;
    // A box at 10 degrees with a step of 90 hands 100 to getDecoration beside the unchanged map,
    // so previous must stay a separate copy.
    turned.insert(objects::kInsideDegree, box.rotateDegree() + angle);
    const QVariantMap merged = TKRBoxObject::getDecoration(turned, previous);
    box.setInsideInformation(merged);

    const double scale = merged.value(objects::kImageScale).toDouble();
    double factor = merged.contains(objects::kInsideImageScaleFactor)
                        ? merged.value(objects::kInsideImageScaleFactor).toDouble()
                        : 1;
    // A factor of 0 comes from a photo that could not be measured: nothing to divide by.
    if (!std::isfinite(factor) || !(factor > 0))
        factor = 1;
    // Read after setInsideInformation, so that the fit is measured with the new turn in place.
    // With fit 1.5, scale 2 and factor 1.2 the zoom becomes 2.5 and the offset is multiplied by
    // 1.25.
    const double fit = box.fitImageToBoxFactor();
    double zoom = fit * scale / factor;
    double offsetFactor = fit / factor;
    const double minimum = box.getMinImageZooming();
    // A zoom held at a bound no longer follows fit / factor, so the offset is then taken unscaled:
    // 130 ends as 100 with an offset factor of 1.
    if (zoom < minimum || zoom > 100) {
        zoom = zoom < minimum ? minimum : 100;
        offsetFactor = 1;
    }
    box.setImageZoomingInBoxByDiagonalRatio(zoom);
    box.setImageOffsetInBox(merged.value(objects::kImageOffset).toPointF() * offsetFactor);
}

// Mirrors every object that may be mirrored; whether any could.
bool mirrorEach(const PlacedList& objects, bool horizontally)
{
    bool any = false;
    for (const PlacedRef& object : objects) {
        if (!object || !object->canReverse())
            continue;
        if (horizontally)
            object->reverceHorz();
        else
            object->reverceVert();
        any = true;
    }
    return any;
}

} // namespace

// Adds rotate to the present angle of unlocked objects. Entry i of handled belongs to entry i of
// previous, which mixes two kinds of value: a number for an object that turned, a map for a fixed
// box.
void TKRPageObject::rotateObjectConsideringReverse(const PlacedList& objects, double rotate)
{
    PlacedList handled;
    QVariantList previous;
    for (const PlacedRef& object : objects) {
        if (!object || object->isLocked())
            continue;
        if (object->canRotate()) {
            handled.append(object);
            previous.append(object->rotateDegree());
            turnTo(*object, object->rotateDegree() + rotate);
        } else if (TKRBoxObject* box = fixedPhotoBox(*object)) {
            handled.append(object);
            // The whole map is kept because turning back by -rotate could miss the old state: the
            // turn goes to a quarter and the zoom may have been held at a bound.
            previous.append(box->getInsideInformation());
            turnFixedPhoto(*box, rotate);
        }
    }
    if (handled.isEmpty())
        return;
    thumbnailRedraw();
    // The lists are copied into the callback, but this is a plain pointer, so the page has to
    // outlive the step.
    registerUndo([this, handled, previous] { rotateObject(handled, previous); });
}

void TKRPageObject::rotateObject(const PlacedList& objects, const QVariantList& propertyArray)
{
    PlacedList met;
    QVariantList recorded;
    for (qsizetype i = 0; i < objects.size() && i < propertyArray.size(); ++i) {
        const PlacedRef& object = objects.at(i);
        if (!object || object->isLocked())
            continue;
        const QVariant& value = propertyArray.at(i);
        // The value's type decides the branch: a map suits a fixed box, anything else a turning
        // object, and a mismatched pair is skipped. Recording just the changed objects keeps both
        // lists paired for the opposite step.
        const bool isInformation = value.metaType() == QMetaType::fromType<QVariantMap>();
        if (object->canRotate() && !isInformation) {
            met.append(object);
            recorded.append(object->rotateDegree());
            turnTo(*object, double(float(value.toDouble())));
        } else if (TKRBoxObject* box = fixedPhotoBox(*object); box && isInformation) {
            met.append(object);
            recorded.append(box->getInsideInformation());
            box->setInsideInformation(value.toMap());
        }
    }
    if (met.isEmpty())
        return;
    thumbnailRedraw();
    registerUndo([this, met, recorded] { rotateObject(met, recorded); });
}

// Sets angles outright up to the end of the shorter list. Unlike rotateObject it does not ask
// isLocked, and it passes over fixed boxes.
void TKRPageObject::rotateObjectDirect(const PlacedList& objects, const QList<double>& rotateArray)
{
    PlacedList changed;
    QList<double> previous;
    for (qsizetype i = 0; i < objects.size() && i < rotateArray.size(); ++i) {
        const PlacedRef& object = objects.at(i);
        if (!object || !object->canRotate())
            continue;
        changed.append(object);
        previous.append(object->rotateDegree());
        turnTo(*object, double(float(rotateArray.at(i))));
    }
    if (changed.isEmpty())
        return;
    thumbnailRedraw();
    registerUndo([this, changed, previous] { rotateObjectDirect(changed, previous); });
}

// Mirroring twice in one direction gives the angle back: each is its own undo.
void TKRPageObject::horzReverceObject(const PlacedList& objects)
{
    // With nothing mirrored there is neither a redraw nor an undo step. The callback keeps the
    // full list, as mirrorEach filters it again.
    if (!mirrorEach(objects, true))
        return;
    thumbnailRedraw();
    registerUndo([this, objects] { horzReverceObject(objects); });
}

void TKRPageObject::vertReverceObject(const PlacedList& objects)
{
    if (!mirrorEach(objects, false))
        return;
    thumbnailRedraw();
    registerUndo([this, objects] { vertReverceObject(objects); });
}

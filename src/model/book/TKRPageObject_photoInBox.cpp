// The photo inside photo boxes by value: its position and size fields, its
// rotation, zoom and offset, and the printed size of photos and
// illustrations.

#include "model/book/TKRPageObject.h"

#include "foundation/TKRUtils_geometry.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRIllustObject.h"

#include <cmath>

namespace {

using PlacedRef = TKRPageObject::PlacedRef;
using PlacedList = TKRPageObject::PlacedList;

// The photo fields.
enum PhotoField { PhotoX = 0, PhotoY = 2, PhotoWidth = 4, PhotoHeight = 5 };

// The object as a photo box (an illustration is none).
TKRBoxObject* boxShowingPhoto(const PlacedRef& object)
{
    auto* box = dynamic_cast<TKRBoxObject*>(object.get());
    return box && box->objectType() == TKRBaseObject::BoxType ? box : nullptr;
}

// Whether the box's photo may be placed: there is one, it can be read, and
// the box is not locked.
bool canPlacePhoto(const TKRBoxObject& box)
{
    return box.hasImage() && box.canReadImage() && box.canControlInternalImage();
}

QPointF photoTopLeft(const TKRBoxObject& box) { return box.imageRealPointWithRotate(true, true, false).leftTop; }

// The raw zoom a width or height field asks for, within what the box
// allows; nullopt for a box without that side or a value that is no number.
std::optional<double> fieldZoom(const TKRBoxObject& box, const QSizeF& size, int kind)
{
    const QRectF frame = box.getRect();
    const double side = kind == PhotoWidth ? frame.width() : frame.height();
    const double zoom = (kind == PhotoWidth ? size.width() : size.height()) / side;
    if (!(side > 0) || !std::isfinite(zoom))
        return std::nullopt;
    const double minimum = box.getMinImageZooming();
    if (zoom < minimum)
        return minimum;
    return zoom > 100 ? 100 : zoom;
}

// The rotation and zoom setters share one algorithm: each photo box of the
// list is recorded with its present value (100 for one whose photo cannot be
// placed, which is left as it is) and takes the value at its index.
struct InBoxValues {
    PlacedList boxes;
    QList<double> previous;
};

template <class Get, class Set>
InBoxValues setInBox(const PlacedList& objects, const QList<double>& values, Get get, Set set)
{
    InBoxValues step;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        TKRBoxObject* box = boxShowingPhoto(objects.at(i));
        if (!box)
            continue;
        step.boxes.append(objects.at(i));
        if (!canPlacePhoto(*box)) {
            step.previous.append(100);
            continue;
        }
        step.previous.append(get(*box));
        if (i < values.size())
            set(*box, double(float(values.at(i))));
    }
    return step;
}

// Scales the box's frame by k about its origin; false when k is no usable factor.
bool scaleFrame(TKRBoxObject& box, double k)
{
    if (!std::isfinite(k) || !(k > 0))
        return false;
    const QRectF frame = box.getRect();
    box.setRect(QRectF(frame.topLeft(), QSizeF(frame.width() * k, frame.height() * k)));
    return true;
}

} // namespace

// ---- position and size fields ----

QPointF TKRPageObject::moveObjectOffset(const TKRBoxObject& object, const QPointF& newOffset) const
{
    const QRectF rect = object.getRect().translated(-m_originPoint);
    QPointF origin = rect.topLeft();
    QPointF corner = photoTopLeft(object) - m_originPoint;
    if (object.canRotate()) {
        origin = TKRUtils::rotatePoint(origin, -object.rotateDegree(), rect.center());
        corner = TKRUtils::rotatePoint(corner, -object.rotateDegree(), rect.center());
    }
    return newOffset - (corner - origin);
}

void TKRPageObject::moveObjectInBox(const PlacedList& objects, const QPointF& newOffset, const QSizeF& newSize,
                                    int paramKind)
{
    // The photo fields are X, Y, width and height; the others have no photo value.
    if (paramKind != PhotoX && paramKind != PhotoY && paramKind != PhotoWidth && paramKind != PhotoHeight)
        return;
    PlacedList boxes;
    QList<QPointF> offsets;
    QList<double> zooms;
    for (const PlacedRef& object : objects) {
        TKRBoxObject* box = boxShowingPhoto(object);
        if (!box || !canPlacePhoto(*box))
            continue;
        const bool resizes = paramKind == PhotoWidth || paramKind == PhotoHeight;
        const std::optional<double> zoom = resizes ? fieldZoom(*box, newSize, paramKind) : std::nullopt;
        if (resizes && !zoom)
            continue;
        boxes.append(object);
        offsets.append(box->imageOffsetInBox());
        zooms.append(box->imageZoomingInBox());

        const QPointF corner = photoTopLeft(*box);
        QPointF shift;
        if (paramKind == PhotoX) {
            shift.setX(moveObjectOffset(*box, newOffset).x());
        } else if (paramKind == PhotoY) {
            shift.setY(moveObjectOffset(*box, newOffset).y());
        } else {
            // The photo's top-left corner stays where it was.
            box->setImageZoomingInBox(*zoom);
            shift = corner - photoTopLeft(*box);
        }
        box->setImageOffsetInBox(box->imageOffsetInBox() + shift);
    }
    if (boxes.isEmpty())
        return;
    registerUndo([this, boxes, offsets, zooms] { changeObjectOffsetAndRatioInBox(boxes, offsets, zooms); });
}

// ---- rotation, zoom and offset inside the box ----

void TKRPageObject::changeRotateInBox(const PlacedList& objects, const QList<double>& degreeArray)
{
    const InBoxValues step = setInBox(
        objects, degreeArray, [](const TKRBoxObject& box) { return box.imageRotationDegreeInBox(); },
        [](TKRBoxObject& box, double value) { box.setImageRotationDegreeInBox(value); });
    registerUndo([this, step] { changeRotateInBox(step.boxes, step.previous); });
}

void TKRPageObject::changeMagniInBox(const PlacedList& objects, const QList<double>& magniArray)
{
    const InBoxValues step = setInBox(
        objects, magniArray, [](const TKRBoxObject& box) { return box.imageZoomingInBox(); },
        [](TKRBoxObject& box, double value) { box.setImageZoomingInBox(value); });
    registerUndo([this, step] { changeMagniInBox(step.boxes, step.previous); });
}

void TKRPageObject::changeObjectOffsetAndRatioInBox(const PlacedList& objects, const QList<QPointF>& offsetArray,
                                                    const QList<double>& ratioArray)
{
    PlacedList boxes;
    QList<QPointF> offsets;
    QList<double> zooms;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        TKRBoxObject* box = boxShowingPhoto(objects.at(i));
        if (!box || box->isLocked())
            continue;
        boxes.append(objects.at(i));
        offsets.append(box->imageOffsetInBox());
        zooms.append(box->imageZoomingInBox());
        // The zoom first: the offset is limited by the zoom it is set under,
        // and a restored offset belongs to the restored zoom.
        if (i < ratioArray.size())
            box->setImageZoomingInBox(ratioArray.at(i));
        if (i < offsetArray.size())
            box->setImageOffsetInBox(offsetArray.at(i));
    }
    registerUndo([this, boxes, offsets, zooms] { changeObjectOffsetAndRatioInBox(boxes, offsets, zooms); });
}

// ---- printed size ----

void TKRPageObject::changeBoxObjectMagnification(const PlacedList& objects, const QList<double>& magniArray)
{
    QList<double> previous;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const PlacedRef& object = objects.at(i);
        const bool given = i < magniArray.size();
        const double percent = given ? magniArray.at(i) : 0;
        if (TKRBoxObject* box = boxShowingPhoto(object); box && canPlacePhoto(*box)) {
            previous.append(magnification(*box));
            if (!given)
                continue;
            // The box grows or shrinks with its photo; a photo without width
            // in the box has no factor and stays.
            const double newWidth = percent / 100 * micrometresFromPixels(box->imageSizeReal().width());
            const double k = newWidth / box->getImageRect(false).width();
            if (!scaleFrame(*box, k))
                continue;
            box->setImageWidth(newWidth);
            box->setImageOffsetInBox(box->imageOffsetInBox() * k);
            continue;
        }
        auto* illust = dynamic_cast<TKRIllustObject*>(object.get());
        if (illust && canPlacePhoto(*illust)) {
            previous.append(magnificationIllust(*illust));
            if (!given)
                continue;
            const float own = float(micrometresFromPixels(illust->imageSizeReal().width()));
            const float placed = float(illust->getImageRect(false).width());
            const float newWidth = float(float(percent / 100) * own);
            scaleFrame(*illust, double(newWidth / placed));
            continue;
        }
        previous.append(100);
    }
    thumbnailRedraw();
    registerUndo([this, objects, previous] { changeBoxObjectMagnification(objects, previous); });
}

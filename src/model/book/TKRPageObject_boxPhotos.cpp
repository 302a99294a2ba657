/*
 * Puts photo files into new boxes, exchanges photos between boxes, counts shapes and empties the
 * page of photos or objects. A photo change copies a box's inside information map, edits its path,
 * turn and placement entries and hands the map to one of the changeObjectInsideInfo methods. Most
 * walks over page objects go through photoBox, whose null result means "skip this one". The
 * removals that go through removeObjectAbsolutely first gather their targets in a separate list,
 * so the page's own list does not change under the loop.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/BoxShape.h"
#include "foundation/TKRUtils_watching.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRBoxTemplate.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"

#include <algorithm>
#include <cmath>

namespace {

using BoxRef = TKRPageObject::BoxRef;

bool isPhotoBox(const TKRBaseObject& object) { return object.objectType() == TKRBaseObject::BoxType; }

// Gives null both for a null object and for one of another type, so callers need a single test
// before they use the box.
BoxRef photoBox(const TKRPageObject::ObjectRef& object)
{
    if (!object || !isPhotoBox(*object))
        return nullptr;
    return std::dynamic_pointer_cast<TKRBoxObject>(object);
}

QString insidePath(const QVariantMap& info) { return info.value(objects::kInsidePath).toString(); }
QString insideOriginalPath(const QVariantMap& info) { return info.value(objects::kInsideOriginalPath).toString(); }

} // namespace

// Makes one box per file and adds them in a single addObjects call. With startIndex 5 and three
// files the boxes get the indices 5, 6 and 7 and start at leftTopPoint, one step further and two
// steps further.
void TKRPageObject::setEmptyBox(const QStringList& filePaths, const QPointF& leftTopPoint, qint64 startIndex)
{
    // Shifting the origin yields the bare shift, which is in pixels while box rectangles are in
    // micrometres. Without a positive page resolution the step is zero and the boxes start at the
    // same point.
    const QPointF step = micrometresFromPixels(shiftPoint(QPointF(0, 0)));
    QPointF point = leftTopPoint;
    ObjectList boxes;
    for (qsizetype i = 0; i < filePaths.size(); ++i) {
        auto box = std::make_shared<TKRBoxObject>(filePaths.at(i), false);
        box->setBoxAreaIndex(0);
        box->setBoxIndex(startIndex + i);
        // The step is added to point and not to the rectangle that movingObjectRange returns, so
        // an adjusted box does not displace the ones after it.
        box->setRect(movingObjectRange(QRectF(point, placementSize(*box, 0)), 0));
        point += step;
        boxes.append(box);
    }
    if (!boxes.isEmpty())
        addObjects(boxes);
}

// All three keys are in the result even when nothing was counted: an empty list gives three zeros.
QVariantMap TKRPageObject::shapeCounts(const QList<std::pair<QRectF, double>>& shapes)
{
    qint64 vertical = 0;
    qint64 horizontal = 0;
    qint64 square = 0;
    for (const auto& [rect, degree] : shapes) {
        switch (foundation::boxShape(rect, degree)) {
        case foundation::BoxShape::Square:
            ++square;
            break;
        case foundation::BoxShape::Vertical:
            ++vertical;
            break;
        case foundation::BoxShape::Horizontal:
            ++horizontal;
            break;
        }
    }
    return {{book::kShapeVertical, vertical}, {book::kShapeHorizontal, horizontal}, {book::kShapeSquare, square}};
}

// Counts by the box's own rectangle and angle, whether or not it holds a photo. Null entries are
// left out.
QVariantMap TKRPageObject::numberOfBoxImageCnt(const ObjectList& boxes)
{
    QList<std::pair<QRectF, double>> shapes;
    for (const ObjectRef& box : boxes) {
        if (box)
            shapes.append({box->getRect(), box->getDegree()});
    }
    return shapeCounts(shapes);
}

// Counts by the photo's rectangle and its offset turn instead of the box's. Boxes without a photo
// and objects of other types are left out, so the sum can be smaller than the number of objects
// passed in.
QVariantMap TKRPageObject::numberOfImageCnt(const ObjectList& objects)
{
    QList<std::pair<QRectF, double>> shapes;
    for (const ObjectRef& object : objects) {
        const BoxRef box = photoBox(object);
        if (box && box->hasImage())
            shapes.append({box->getImageRect(false), double(box->offsetRotateDegree())});
    }
    return shapeCounts(shapes);
}

namespace {

// Whether the box already shows the photo: same photo, same quarter turn, and
// the new original no newer or older than the file shown.
bool showsPhoto(const TKRBoxObject& box, const QString& imagePath, const QString& originalPath, double degree)
{
    const QVariantMap info = box.getInsideInformation();
    if (insideOriginalPath(info) != imagePath)
        return false;
    // photoInfo stores whole degrees, so the tolerance takes up small errors in the caller's
    // value: against a stored 90, 90.0005 is the same turn and 90.01 is not.
    if (std::abs(info.value(objects::kInsideOffsetDegree).toDouble() - degree) > 0.001)
        return false;
    // Without a separate original there is no second file date to compare, and the matching path
    // and turn decide.
    if (originalPath.isEmpty())
        return true;
    return TKRUtils::fileModificationDate(originalPath) == TKRUtils::fileModificationDate(insidePath(info));
}

// Starts from the box's present map, so entries not set here keep their values. Angle, offset and
// scale go back to neutral, or the new photo would take over the crop of the one before.
QVariantMap photoInfo(const TKRBoxObject& box, const QString& imagePath, const QString& originalPath, double degree)
{
    QVariantMap info = box.getInsideInformation();
    info.insert(objects::kInsidePath, imagePath);
    // A photo without a separate original counts as its own original, which is the path showsPhoto
    // compares on a repeated call.
    info.insert(objects::kInsideOriginalPath, originalPath.isEmpty() ? imagePath : originalPath);
    info.insert(objects::kInsideImageDegree, 0.0);
    info.insert(objects::kImageOffset, QPointF(0, 0));
    info.insert(objects::kImageScale, 1.0);
    // The fraction is cut towards zero: 90.9 becomes 90 and -90.9 becomes -90. NaN and infinity
    // become 0, since converting them to an integer is undefined.
    info.insert(objects::kInsideOffsetDegree, qint64(std::isfinite(degree) ? std::trunc(degree) : 0));
    return info;
}

} // namespace

void TKRPageObject::setThumbnailAtBox(const BoxRef& box, const QString& imagePath, const QString& originalPath,
                                      double degree)
{
    if (!box || showsPhoto(*box, imagePath, originalPath, degree))
        return;
    changeObjectInsideInfo(box, photoInfo(*box, imagePath, originalPath, degree), true);
}

// Makes the same test and the same map as setThumbnailAtBox, but applies it through the
// organizer's own change method.
void TKRPageObject::setThumbnailAtBoxFromOrganizer(const BoxRef& box, const QString& imagePath,
                                                   const QString& originalPath, double degree)
{
    if (!box || showsPhoto(*box, imagePath, originalPath, degree))
        return;
    changeObjectInsideInfoFromOrganizer(box, photoInfo(*box, imagePath, originalPath, degree));
}

// Each position of newOrder names the photo wanted there, and oldOrder names the one there now.
// Photos are exchanged pair by pair: from old 1, 2, 3 to new 3, 1, 2 the first exchange gives 3,
// 2, 1 and the second 3, 1, 2. The caller's oldOrder is changed along the way.
void TKRPageObject::sortPageThumbnails(const QList<qint64>& newOrder, QList<qint64>& oldOrder, bool isOffsetDegree)
{
    // Locked and description boxes are left out here, so they take no position in the two orders.
    // Boxes with equal area index keep their page order through the stable sort.
    QList<BoxRef> boxes = boxObjectArrayWithDescription(false);
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const BoxRef& a, const BoxRef& b) { return book::compareBoxAreaIndex(*a, *b) < 0; });

    // The flag stays false during the exchanges and gets its former value back before the closing
    // thumbnailRedraw. A return added in between would leave it false.
    const bool redraw = m_isThumbnailRedraw;
    m_isThumbnailRedraw = false;
    UndoGroup step(m_undoMan);
    // The shortest list sets the bound, so every at(i) below is in range: four boxes and six ids
    // handle the first four positions.
    const qsizetype count = std::min({boxes.size(), newOrder.size(), oldOrder.size()});
    for (qsizetype i = 0; i < count; ++i) {
        if (newOrder.at(i) == oldOrder.at(i))
            continue;
        qsizetype j = oldOrder.indexOf(newOrder.at(i));
        if (j < 0)
            j = 0;
        // Only another box of the list can give or take a photo.
        if (j == i || j >= count)
            continue;
        // The boxes stay where they are in this list and just their photo information moves, so
        // position i means the same box throughout the loop.
        const BoxRef& a = boxes.at(i);
        const BoxRef& b = boxes.at(j);
        QVariantMap infoA = a->getInsideInformation();
        QVariantMap infoB = b->getInsideInformation();
        const bool aPath = !insidePath(infoA).isEmpty();
        const bool aOriginal = !insideOriginalPath(infoA).isEmpty();
        const bool bPath = !insidePath(infoB).isEmpty();
        const bool bOriginal = !insideOriginalPath(infoB).isEmpty();
        const bool aEmpty = !aPath && !aOriginal;
        const bool bEmpty = !bPath && !bOriginal;

        if (aEmpty && bEmpty)
            continue;
        // Both boxes are filled: the two paths change places, while scale and offset stay with
        // their box.
        if (aPath && aOriginal && bPath && bOriginal) {
            std::swap(infoA[objects::kInsidePath], infoB[objects::kInsidePath]);
            std::swap(infoA[objects::kInsideOriginalPath], infoB[objects::kInsideOriginalPath]);
            // When set, the turn travels with the photo; otherwise each box keeps the turn it had.
            if (isOffsetDegree)
                std::swap(infoA[objects::kInsideOffsetDegree], infoB[objects::kInsideOffsetDegree]);
            changeObjectInsideInfoReplace(a, b, infoA, infoB);
        } else if (aEmpty || bEmpty) {
            // The photo moves into the empty box; the giving box empties in
            // the same undo step, so undo brings the photo back where it was.
            const BoxRef& giver = aEmpty ? b : a;
            const BoxRef& taker = aEmpty ? a : b;
            const QVariantMap giverInfo = aEmpty ? infoB : infoA;
            QVariantMap takerInfo = aEmpty ? infoA : infoB;
            // giverInfo was copied before the photo goes, so it still has the paths for undo. The
            // undo step also holds its own reference to the box.
            giver->removeImage();
            registerUndo([this, giver, giverInfo] { changeObjectInsideInfo(giver, giverInfo); });
            if (!insidePath(giverInfo).isEmpty())
                takerInfo.insert(objects::kInsidePath, insidePath(giverInfo));
            takerInfo.insert(objects::kInsideOriginalPath, insideOriginalPath(giverInfo));
            if (isOffsetDegree)
                takerInfo.insert(objects::kInsideOffsetDegree, giverInfo.value(objects::kInsideOffsetDegree));
            changeObjectInsideInfo(taker, takerInfo, true);
        }
        // Keeps the list in step with the photos, so that later searches find an id at the box its
        // photo has reached.
        oldOrder.swapItemsAt(i, j);
    }
    m_isThumbnailRedraw = redraw;
    thumbnailRedraw();
}

QList<TKRPageObject::BoxRef> TKRPageObject::boxObjectArray() const
{
    QList<BoxRef> boxes;
    for (const ObjectRef& object : m_objectArray) {
        if (BoxRef box = photoBox(object))
            boxes.append(box);
    }
    return boxes;
}

// Locked boxes count with the description boxes. Each photo box of the page thus falls into
// exactly one of the two lists, true or false.
QList<TKRPageObject::BoxRef> TKRPageObject::boxObjectArrayWithDescription(bool withDescription) const
{
    QList<BoxRef> boxes;
    for (const ObjectRef& object : m_objectArray) {
        BoxRef box = photoBox(object);
        if (box && (box->isDescription() || box->isLocked()) == withDescription)
            boxes.append(box);
    }
    return boxes;
}

// A negative start means the whole list, and a start past the end removes nothing but still
// redraws the thumbnail. Null entries and other object types are skipped.
void TKRPageObject::removeObjectImage(const ObjectList& objects, qint64 startIndex)
{
    for (qint64 i = std::max<qint64>(startIndex, 0); i < objects.size(); ++i) {
        const BoxRef box = photoBox(objects.at(i));
        if (box && box->hasImage())
            box->removeImage();
    }
    thumbnailRedraw();
}

// Spares locked and description boxes. The template mark is cleared on the remaining boxes even
// when they hold no photo.
void TKRPageObject::removeObjectImageWithoutDescription(const ObjectList& objects, qint64 startIndex)
{
    for (qint64 i = std::max<qint64>(startIndex, 0); i < objects.size(); ++i) {
        const BoxRef box = photoBox(objects.at(i));
        if (!box || box->isLocked() || box->isDescription())
            continue;
        if (box->hasImage())
            box->removeImageOnly();
        box->setTemplateImage(false);
    }
    thumbnailRedraw();
}

void TKRPageObject::removeAllTkrTextObject()
{
    ObjectList texts;
    for (const ObjectRef& object : m_objectArray) {
        if (object->objectType() == TKRBaseObject::TextType)
            texts.append(object);
    }
    // The removal renders the thumbnail itself.
    if (!texts.isEmpty())
        removeObjectAbsolutely(texts);
}

// Clears the page's lists directly instead of going through removeObjectAbsolutely, and asks for
// no redraw itself.
void TKRPageObject::removeAllObject()
{
    // Groups and a selection naming objects no longer on the page would reach
    // the next archive or drag.
    for (const ObjectRef& object : std::as_const(m_objectArray))
        object->setSelected(false);
    for (const GroupRef& group : std::as_const(m_groupObjects))
        group->setSelected(false);
    m_selectedObjectArray.clear();
    m_groupObjects.clear();
    m_objectArray.clear();
}

// Tests the description mark alone, so a locked object without it is removed too.
void TKRPageObject::removeAllObjectsWithoutDescription()
{
    ObjectList objects;
    for (const ObjectRef& object : m_objectArray) {
        if (!object->isDescription())
            objects.append(object);
    }
    if (!objects.isEmpty())
        removeObjectAbsolutely(objects, false);
}

// Locked boxes stay along with the description boxes, because the list used here leaves out both.
void TKRPageObject::removeAllBoxObjectWithOutDescriptionObject()
{
    const QList<BoxRef> boxes = boxObjectArrayWithDescription(false);
    if (!boxes.isEmpty())
        removeObjectAbsolutely(ObjectList(boxes.begin(), boxes.end()));
}

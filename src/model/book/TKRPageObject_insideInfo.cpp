/*
 * Puts new photo information into a page's boxes and makes each step undoable. A change reads what
 * the boxes hold, writes the maps it was given, adjusts zoom and offset where the step calls for
 * it, and registers a lambda that calls the same method or a matching restore method with the old
 * values. That call registers its own inverse in turn, which is how redo comes about. The old
 * state must therefore be read before the first write. The information maps can also carry an
 * object's position in m_objectArray under kObjectIndex, from a change to its restore.
 */
#include "model/book/TKRPageObject.h"

#include "model/book/BookKeys.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"

#include <cmath>

namespace {

// A frame of 300 by 400 gives 500; an empty one gives 0, which takeTransferredPlacement checks
// before it scales an offset.
double diagonal(const QRectF& rect) { return std::hypot(rect.width(), rect.height()); }

// The largest zoom (as a diagonal ratio) a transferred photo keeps.
constexpr double kMaxTransferredZoom = 100;

// Fits a photo that came with its own placement. The box's zoom fit also
// shrinks a photo that more than covers the box, which would throw away the
// zoom the photo brought; here the fit only grows a photo that leaves a gap.
void fitKeepingPlacement(TKRBoxObject& box)
{
    // With auto fit on, the placement the photo brought does not count and the fit decides alone.
    if (box.imageAutoFit()) {
        box.fitImageToBox();
        return;
    }
    const double zoom = box.imageZoomingInBox();
    const QPointF offset = box.imageOffsetInBox();
    box.fitImageToBox();
    // The fit overwrites zoom and offset, hence the copies taken above. With a zoom of 3 and a fit
    // of 1.5 the copies go back in; with a zoom of 1 the fit's 1.5 and its offset stand.
    if (box.imageZoomingInBox() < zoom) {
        box.setImageZoomingInBox(zoom);
        box.setImageOffsetInBox(offset);
    }
}

// Gives both boxes their informations; answers what they held before.
std::pair<QVariantMap, QVariantMap> takeInsideInfos(TKRBoxObject& from, TKRBoxObject& to, const QVariantMap& fromInfo,
                                                    const QVariantMap& toInfo)
{
    // Both maps are read before either box is written, so the pair is right even if both
    // references name one box.
    std::pair<QVariantMap, QVariantMap> previous{from.getInsideInformation(), to.getInsideInformation()};
    from.setInsideInformation(fromInfo);
    to.setInsideInformation(toInfo);
    return previous;
}

} // namespace

void TKRPageObject::takeTransferredPlacement(TKRBoxObject& box, const QVariantMap& info, double sourceDiagonal)
{
    // A missing factor counts as 1, while a missing scale reads as 0 and a missing offset as (0,
    // 0).
    const QVariant factor = info.value(objects::kInsideImageScaleFactor);
    const double f = factor.isValid() ? factor.toDouble() : 1.0;
    const QPointF o = info.value(objects::kImageOffset).toPointF();
    const double s = info.value(objects::kImageScale).toDouble();
    const double fit = box.fitImageToBoxFactor();
    const double boxDiagonal = diagonal(box.getRect());
    const double ratio = boxDiagonal / sourceDiagonal;

    // The photo keeps its size relative to the box it came from; a clamped zoom
    // scales the offset by the frames' sizes alone.
    double k = fit / f * ratio;
    // With fit 0.5, f 0.25, s 1.2 and a box twice the source's diagonal, zoom is 0.5 * 1.2 / 0.25
    // = 2.4 and k is 0.5 / 0.25 * 2 = 4, so an offset of (3, 1) becomes (12, 4).
    double zoom = fit * s / f;
    const double minimum = box.getMinImageZooming();
    // Written as a negation so that NaN, which 0 / 0 yields when f is 0, also ends at the minimum;
    // a plain "zoom < minimum" would let it through.
    if (!(zoom >= minimum)) {
        zoom = minimum;
        k = ratio;
    } else if (zoom > kMaxTransferredZoom) {
        zoom = kMaxTransferredZoom;
        k = ratio;
    }
    box.setImageZoomingInBoxByDiagonalRatio(zoom);
    // Without two diagonals to compare the offset stays as given.
    if (boxDiagonal > 0 && sourceDiagonal > 0 && std::isfinite(k))
        box.setImageOffsetInBox(o * k);
}

void TKRPageObject::changeObjectInsideInfo(const BoxRef& box, const QVariantMap& infoDict, bool fit)
{
    if (!box)
        return;
    UndoGroup step(m_undoMan);
    const QVariantMap previous = box->getInsideInformation();
    box->setInsideInformation(infoDict);
    // A box that is not in the page's list still gets its information and its undo step; only the
    // selection is left alone.
    if (const qsizetype index = m_objectArray.indexOf(box); index >= 0) {
        resetSelectedObjects();
        selectObject(index, false);
    }
    if (fit)
        box->fitImageToBox();
    makeToolTipOfFolderTab();
    thumbnailRedraw();
    registerUndo([this, box, previous] { changeObjectInsideInfo(box, previous); });
}

void TKRPageObject::changeObjectInsideInfoFromOrganizer(const BoxRef& box, const QVariantMap& infoDict)
{
    if (!box)
        return;
    UndoGroup step(m_undoMan);
    const QVariantMap previous = box->getInsideInformation();
    box->setInsideInformation(infoDict);
    if (const qsizetype index = m_objectArray.indexOf(box); index >= 0) {
        resetSelectedObjects();
        selectObject(index, false);
    }
    box->fitImageToBox();
    // Undo goes through changeObjectInsideInfo, which reads the box as it stands after the fit and
    // keeps that for the redo.
    registerUndo([this, box, previous] { changeObjectInsideInfo(box, previous); });
}

void TKRPageObject::changeObjectInsideInfoFromFloating(const BoxRef& box, const BoxRef& removeObject,
                                                       const QVariantMap& infoDict)
{
    if (!box || !removeObject || box == removeObject)
        return;
    UndoGroup step(m_undoMan);
    QVariantMap previous = box->getInsideInformation();
    box->setInsideInformation(infoDict);
    // The source's diagonal has to be measured here, because the next statement gives removeObject
    // another rectangle.
    takeTransferredPlacement(*box, infoDict, diagonal(removeObject->getRect()));
    // The restore method inserts the object without setting a rectangle, so it reappears with the
    // one given here.
    removeObject->setRect(removeObject->getBeforeRect());
    // Has to follow takeTransferredPlacement, since the zoom and offset it may keep are those set
    // there.
    fitKeepingPlacement(*box);

    if (const qsizetype index = m_objectArray.indexOf(removeObject); index >= 0) {
        // The box's old information doubles as carrier for the removed object's position. Without
        // this key the restore inserts nothing.
        previous.insert(book::kObjectIndex, qint64(index));
        // Deselecting works by index, so it must come before removeAt, after which the index means
        // another object or none.
        resetSelectedObject(index);
        removeObject->releaseWithoutMinimumInfo();
        m_objectArray.removeAt(index);
    }
    thumbnailRedraw();
    // The lambda's copy of removeObject shares ownership, so the object survives its removal from
    // the list for as long as the step is kept.
    registerUndo([this, box, removeObject, previous] {
        restoreChangeObjectInsideInfoFromFloating(box, removeObject, previous);
    });
    m_isDraggedObj = false;
}

void TKRPageObject::restoreChangeObjectInsideInfoFromFloating(const BoxRef& box, const BoxRef& restoreObject,
                                                              const QVariantMap& infoDict)
{
    if (!box || !restoreObject || box == restoreObject)
        return;
    UndoGroup step(m_undoMan);
    const QVariantMap current = box->getInsideInformation();
    // The map is the box's own earlier state, so it goes back without rescaling or fitting.
    box->setInsideInformation(infoDict);
    // Only an object that was on the page comes back to it.
    if (infoDict.contains(book::kObjectIndex))
        selectObject(insertAt(restoreObject, infoDict.value(book::kObjectIndex).toLongLong()), true);
    thumbnailRedraw();
    registerUndo([this, box, restoreObject, current] {
        changeObjectInsideInfoFromFloating(box, restoreObject, current);
    });
}

void TKRPageObject::changeObjectInsideInfoFromFixed(const BoxRef& fromObject, const BoxRef& toObject,
                                                    const QVariantMap& fromInfo, const QVariantMap& toInfo)
{
    if (!fromObject || !toObject || fromObject == toObject)
        return;
    UndoGroup step(m_undoMan);
    // Not const, because the position is added to previousFrom below.
    auto [previousFrom, previousTo] = takeInsideInfos(*fromObject, *toObject, fromInfo, toInfo);
    takeTransferredPlacement(*toObject, toInfo, diagonal(fromObject->getRect()));
    fitKeepingPlacement(*fromObject);
    fitKeepingPlacement(*toObject);

    // The box is taken out first, so the recorded index counts places in the list without it.
    if (const qsizetype from = m_objectArray.indexOf(fromObject); from >= 0 && fromInfo.contains(book::kObjectIndex)) {
        m_objectArray.removeAt(from);
        m_objectArray.insert(clampedIndex(fromInfo.value(book::kObjectIndex).toLongLong()), fromObject);
    }
    // Looked up only after the move, which can shift it: in [A, from, to], moving from to index 2
    // gives [A, to, from], and toObject goes from 2 to 1.
    const qsizetype to = m_objectArray.indexOf(toObject);
    previousFrom.insert(book::kObjectIndex, qint64(to));
    // previousFrom was read before this, so the undo step still has the information from before
    // the photo left.
    fromObject->removeImage();
    resetSelectedObject(to);

    thumbnailRedraw();
    // The captures are spelled out as copies because structured bindings cannot be captured by
    // plain name before C++20.
    registerUndo([this, fromObject, toObject, previousFrom = previousFrom, previousTo = previousTo] {
        restoreChangeObjectInsideInfoFromFixed(fromObject, toObject, previousFrom, previousTo);
    });
    m_isDraggedObj = false;
}

void TKRPageObject::restoreChangeObjectInsideInfoFromFixed(const BoxRef& fromObject, const BoxRef& toObject,
                                                           const QVariantMap& fromInfo, const QVariantMap& toInfo)
{
    if (!fromObject || !toObject || fromObject == toObject)
        return;
    UndoGroup step(m_undoMan);
    auto [currentFrom, currentTo] = takeInsideInfos(*fromObject, *toObject, fromInfo, toInfo);
    // Hands the recorded position on to the next inverse; no object changes its place in the list
    // here.
    if (fromInfo.contains(book::kObjectIndex))
        currentFrom.insert(book::kObjectIndex, fromInfo.value(book::kObjectIndex));
    thumbnailRedraw();
    // Giving both boxes back what they held is the inverse in either direction:
    // a redo of the move restores the very state the move left.
    registerUndo([this, fromObject, toObject, currentFrom = currentFrom, currentTo = currentTo] {
        restoreChangeObjectInsideInfoFromFixed(fromObject, toObject, currentFrom, currentTo);
    });
}

void TKRPageObject::changeObjectInsideInfoReplace(const BoxRef& fromObject, const BoxRef& toObject,
                                                  const QVariantMap& fromInfo, const QVariantMap& toInfo)
{
    if (!fromObject || !toObject)
        return;
    UndoGroup step(m_undoMan);
    // Unlike the move from a fixed box, this exchange does not rescale offsets by the frames'
    // diagonals, and neither box loses its image.
    const auto [previousFrom, previousTo] = takeInsideInfos(*fromObject, *toObject, fromInfo, toInfo);
    fitKeepingPlacement(*fromObject);
    fitKeepingPlacement(*toObject);
    thumbnailRedraw();
    registerUndo([this, fromObject, toObject, previousFrom = previousFrom, previousTo = previousTo] {
        restoreChangeObjectInsideInfoReplace(fromObject, toObject, previousFrom, previousTo);
    });
    m_isDraggedObj = false;
}

void TKRPageObject::restoreChangeObjectInsideInfoReplace(const BoxRef& fromObject, const BoxRef& toObject,
                                                         const QVariantMap& fromInfo, const QVariantMap& toInfo)
{
    if (!fromObject || !toObject)
        return;
    UndoGroup step(m_undoMan);
    const auto [currentFrom, currentTo] = takeInsideInfos(*fromObject, *toObject, fromInfo, toInfo);
    // Both boxes end up fixed whatever they were before, which is why this direction has a method
    // of its own. It does not refit either; a redo runs the fits again.
    fromObject->setFixed(true);
    toObject->setFixed(true);
    thumbnailRedraw();
    registerUndo([this, fromObject, toObject, currentFrom = currentFrom, currentTo = currentTo] {
        changeObjectInsideInfoReplace(fromObject, toObject, currentFrom, currentTo);
    });
}

void TKRPageObject::changeObjectTemplateImageFlag(const BoxRef& box, bool flag)
{
    if (!box)
        return;
    UndoGroup step(m_undoMan);
    const bool previous = box->isTemplateImage();
    box->setTemplateImage(flag);
    // The method is its own inverse, and a step is registered even when the flag does not change.
    registerUndo([this, box, previous] { changeObjectTemplateImageFlag(box, previous); });
}

void TKRPageObject::changeObjectTemplateImageFlag(const BoxRef& fromObject, const BoxRef& toObject, bool fromFlag,
                                                  bool toFlag)
{
    if (!fromObject || !toObject)
        return;
    UndoGroup step(m_undoMan);
    // Both flags are read before either is set, so passing one box twice still records its old
    // flag in both values and undo brings it back.
    const bool previousFrom = fromObject->isTemplateImage();
    const bool previousTo = toObject->isTemplateImage();
    fromObject->setTemplateImage(fromFlag);
    toObject->setTemplateImage(toFlag);
    registerUndo([this, fromObject, toObject, previousFrom = previousFrom, previousTo = previousTo] {
        changeObjectTemplateImageFlag(fromObject, toObject, previousFrom, previousTo);
    });
}

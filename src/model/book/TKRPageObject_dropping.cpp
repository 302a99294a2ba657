/*
 * Turns image payloads dropped on or applied to a page into box or illustration objects. Each of
 * the four entry points first checks the object limits, then builds a list of new objects with
 * their rotation, and hands it to one shared routine that sizes, positions, adds and selects them.
 * The drop variants start at the given point, while the notice variants centre the first image on
 * it. Limits are checked before anything is created, so a refused payload leaves the page as it
 * was.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/TextValues.h"
#include "model/book/BookKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRIllustObject.h"
#include "settings/TKRConfigurationData.h"

#include <algorithm>
#include <optional>

namespace {

// Palette tab types whose payload items are dictionaries.
constexpr int kOrganizerSource = 9;
constexpr int kCollaborationSource = 16;

struct PayloadItem {
    QString filePath;
    QString originalPath;
    int rotation = 0;
};

// The type is tested first because QVariant would also turn a number into text, 42 into "42".
// Anything but a string becomes an empty path, which callers treat as missing.
QString pathValue(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// One payload item: a path string, or with isDictionary a dictionary with the
// image's path, the photo's original path and the rotation under rotationKey.
// nullopt for an item of the other kind or one without a path.
std::optional<PayloadItem> payloadItem(const QVariant& item, bool isDictionary, const QString& rotationKey)
{
    PayloadItem result;
    if (isDictionary) {
        if (item.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        const QVariantMap map = item.toMap();
        result.filePath = pathValue(map.value(book::kDropFilePath));
        result.originalPath = pathValue(map.value(book::kDropOriginalPath));
        result.rotation = foundation::intValue(map.value(rotationKey));
    } else {
        result.filePath = pathValue(item);
    }
    if (result.filePath.isEmpty())
        return std::nullopt;
    return result;
}

// Only these exact values count, so -90 or 450 is treated as upright.
bool isSideways(int rotation) { return rotation == 90 || rotation == 270; }

// Shrinks (across, along) proportionally: across to the page's width first,
// then along to its height.
void shrinkToFit(double& across, double& along, const QSizeF& page)
{
    // The other side is computed before this one is overwritten. For 4000 x 3000 on a 2000 x 1000
    // page, the first step gives 2000 x 1500 and the second about 1333 x 1000. The second step can
    // only reduce the width further, so the first limit still holds, and a smaller image is never
    // enlarged.
    if (across > page.width()) {
        along = along * page.width() / across;
        across = page.width();
    }
    if (along > page.height()) {
        across = across * page.height() / along;
        along = page.height();
    }
}

} // namespace

bool TKRPageObject::dropFitsLimits(qsizetype count, qsizetype kindCount, qsizetype kindLimit,
                                   int* objOverStatus) const
{
    // The whole payload is accepted or refused at once, counting items that may later be skipped.
    // Reaching a limit exactly is allowed: with 48 of 50 in use, two more fit and three do not. If
    // both limits are exceeded, the total object limit is the one reported.
    const bool overObjects = totalObjectCount() + count > kMaxObjectCount;
    const bool overKind = kindCount + count > kindLimit;
    if (!overObjects && !overKind)
        return true;
    if (objOverStatus)
        *objOverStatus = overObjects ? LayoutObjectLimit : LayoutBoxLimit;
    return false;
}

QSizeF TKRPageObject::placementSize(const TKRBoxObject& object, int rotation) const
{
    double w = object.imageSizeReal().width();
    double h = object.imageSizeReal().height();
    // Written as a negation so that NaN is caught along with zero and negative sizes. The fallback
    // is a square with half the shorter paper edge as its side, returned without conversion.
    if (!(w > 0 && h > 0)) {
        const double side = std::min(m_basePaperRect.width(), m_basePaperRect.height()) / 2;
        return QSizeF(side, side);
    }
    using Key = TKRConfigurationData::DocumentWindowSettingKey;
    // Fitting happens in pixels, before the conversion to micrometres. On a 2000 x 3000 page, a
    // 4000 x 3000 image becomes 2000 x 1500 upright, but about 2667 x 2000 when sideways, since
    // its height then spans the page's width.
    if (TKRConfigurationData::sharedInstance().configurationBoolData(TKRConfigurationData::kDocumentWindowSetting,
                                                                     Key::AutoFittingOfImageSize)) {
        // A photo lying on its side runs its height along the page's width.
        if (isSideways(rotation))
            shrinkToFit(h, w, m_whiteBaseSize);
        else
            shrinkToFit(w, h, m_whiteBaseSize);
    }
    return micrometresFromPixels(QSizeF(w, h));
}

void TKRPageObject::placeNewImageObjects(const QList<NewImageObject>& images, QPointF start, bool centreFirst,
                                         bool refreshFolderTips)
{
    // Shifting the origin yields the bare offset between successive images, converted to the unit
    // used for the rectangles.
    const QPointF step = micrometresFromPixels(shiftPoint(QPointF(0, 0)));
    QPointF point = start;
    ObjectList added;
    for (const NewImageObject& image : images) {
        TKRBoxObject& object = *image.object;
        const QSizeF size = placementSize(object, image.rotation);
        const double w = size.width();
        const double h = size.height();
        // The point is moved once, by half the area the first image covers, with the halves
        // swapped when it lies sideways. Later images step on from that corrected point and are
        // not centred themselves.
        if (centreFirst && image.isFirstItem)
            point -= isSideways(image.rotation) ? QPointF(h / 2, w / 2) : QPointF(w / 2, h / 2);
        QRectF rect(point, size);
        // A turned box covers the area from the point onwards.
        const double degree = object.rotateDegree();
        // The stored rectangle is the unturned one, sharing its centre with the turned area. For
        // 400 x 200 at (0, 0) it moves by (-100, 100), so its centre is (100, 200) and the turned
        // box covers 200 x 400 from (0, 0).
        if (degree == 90 || degree == 270)
            rect.translate(-(w / 2 - h / 2), -(h / 2 - w / 2));
        object.setRect(movingObjectRange(rect, 0));
        // Advances from the unadjusted point, so a correction by movingObjectRange does not carry
        // over to the next image.
        point += step;
        added.append(image.object);
    }
    if (!added.isEmpty())
        addObjects(added);
    if (refreshFolderTips)
        makeToolTipOfFolderTab();
    // Selection looks up each object's index on the page, so it has to come after addObjects.
    for (const ObjectRef& object : added)
        selectObject(indexOfObject(object.get()), true);
}

void TKRPageObject::DropImageForThumbnail(const QVariantList& images, const QPointF& dropPoint, int sourceType,
                                          int* objOverStatus)
{
    if (!dropFitsLimits(images.size(), boxObjectCount(), kMaxBoxObjectCount, objOverStatus))
        return;
    const bool isOrganizer = sourceType == kOrganizerSource;
    const bool isDictionary = isOrganizer || sourceType == kCollaborationSource;
    QList<NewImageObject> made;
    for (const QVariant& value : images) {
        const std::optional<PayloadItem> item = payloadItem(value, isDictionary, book::kDropRotation);
        // Organizer items need both paths, because their box is built from the pair; one without
        // an original path is skipped.
        if (!item || (isOrganizer && item->originalPath.isEmpty()))
            continue;
        auto box = isOrganizer ? std::make_shared<TKRBoxObject>(item->filePath, item->originalPath, false)
                               : std::make_shared<TKRBoxObject>(item->filePath, false);
        if (isDictionary)
            box->setRotateDegree(item->rotation);
        checkImageSize(isOrganizer ? item->originalPath : item->filePath);
        made.append({box, isDictionary ? item->rotation : 0, false});
    }
    placeNewImageObjects(made, getLayerPointFromViewPoint(dropPoint), false, true);
    if (objOverStatus)
        *objOverStatus = LayoutDone;
}

void TKRPageObject::NoticeImageForThumbnail(const QVariantList& images, const QPointF& centerPoint, bool isOrg,
                                            int* objOverStatus)
{
    if (!dropFitsLimits(images.size(), boxObjectCount(), kMaxBoxObjectCount, objOverStatus))
        return;
    QList<NewImageObject> made;
    for (qsizetype i = 0; i < images.size(); ++i) {
        const std::optional<PayloadItem> item = payloadItem(images.at(i), isOrg, book::kApplyRotation);
        if (!item)
            continue;
        // The constructor is chosen per item, so a dictionary without an original path is handled
        // like a plain path string.
        auto box = item->originalPath.isEmpty()
                       ? std::make_shared<TKRBoxObject>(item->filePath, false)
                       : std::make_shared<TKRBoxObject>(item->filePath, item->originalPath, false);
        box->setRotateDegree(item->rotation);
        checkImageSize(item->filePath);
        made.append({box, item->rotation, i == 0});
    }
    placeNewImageObjects(made, getLayerPointFromViewPoint(centerPoint), true, true);
    if (objOverStatus)
        *objOverStatus = LayoutDone;
}

QList<TKRPageObject::NewImageObject> TKRPageObject::newIllustObjects(const QVariantList& images)
{
    QList<TKRPageObject::NewImageObject> made;
    for (qsizetype i = 0; i < images.size(); ++i) {
        const QString path = pathValue(images.at(i));
        if (path.isEmpty())
            continue;
        auto illust = std::make_shared<TKRIllustObject>();
        illust->setImagePath(path);
        // The first-item flag matters only to callers that ask for centring; the drop variant
        // ignores it.
        made.append({illust, 0, i == 0});
    }
    return made;
}

void TKRPageObject::DropIllustImageForThumbnail(const QVariantList& images, const QPointF& dropPoint,
                                                int* objOverStatus)
{
    // Illustrations have a limit of their own but share the total object limit with boxes.
    if (!dropFitsLimits(images.size(), illustObjectCount(), kMaxIllustObjectCount, objOverStatus))
        return;
    placeNewImageObjects(newIllustObjects(images), getLayerPointFromViewPoint(dropPoint), false, false);
    if (objOverStatus)
        *objOverStatus = LayoutDone;
}

void TKRPageObject::NoticeIllustImageForThumbnail(const QVariantList& images, const QPointF& centerPoint,
                                                  int* objOverStatus)
{
    if (!dropFitsLimits(images.size(), illustObjectCount(), kMaxIllustObjectCount, objOverStatus))
        return;
    placeNewImageObjects(newIllustObjects(images), getLayerPointFromViewPoint(centerPoint), true, false);
    if (objOverStatus)
        *objOverStatus = LayoutDone;
}

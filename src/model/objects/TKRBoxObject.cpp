/*
 * Keeps a photo in a box: its working and original paths, displayed size, placement, optional
 * border or stencil, and effect record. A preview is read unfiltered by createPreviewCGImage, and
 * refilterPreview derives the drawn one from it through the tone settings. The setters that swap
 * or clear the photo's path drop the previews first, because the watch on the photo is removed by
 * the path still stored. State leaves the box as variant maps: getInsideInformation takes a
 * snapshot, setInsideInformation applies one in an order that matters, and getDecoration combines
 * two of them without touching a box.
 */
#include "model/objects/TKRBoxObject.h"

#include "foundation/IslInterface.h"
#include "foundation/TKRBase64.h"
#include "foundation/TKRImageCache.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/TextValues.h"
#include "model/objects/BoxImageMethod.h"
#include "model/objects/EffectValues.h"
#include "model/objects/ObjectsAlbumServices.h"
#include "model/objects/ObjectsKeys.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

const QString TKRBoxObject::kClassName = QStringLiteral("TKRBoxObject");

namespace {

// A record on which every effect a photo may carry can be set.
std::shared_ptr<ImageEffect> newPhotoEffect()
{
    // The constructor and removeImage both start from this record, so a box emptied of its photo
    // accepts the same effects as a new one.
    auto effect = std::make_shared<ImageEffect>();
    effect->setCanSetDropShadow(true);
    effect->setCanSetKeyLine(true);
    effect->setCanSetTone(true);
    effect->setCanSetOverlay(true);
    effect->setCanSetInvisible(true);
    return effect;
}

// The path the box works with: the image cache's copy unless linked.
QString workingPath(const QString& path, bool isLink)
{
    return isLink ? path : TKRImageCache::sharedInstance().cachePath(path);
}

// EXIF orientations 5 to 8 include a quarter turn, so the stored sides trade places: 4000 by 3000
// with orientation 6 is shown as 3000 by 4000. The callers start from 0 or the value the read
// reports, and 0 leaves the size as it is.
QSizeF displayedSize(const QSizeF& stored, int orientation)
{
    return orientation > 4 ? stored.transposed() : stored;
}

} // namespace

TKRBoxObject::TKRBoxObject()
{
    // filteredImage and setInsideInformation use the record without testing it, so a box needs one
    // from the start.
    m_imageEffect = newPhotoEffect();
    // The first draw must build its caches.
    m_oldDisplayRatio = -1;
    m_oldScaleRatio = -1;
}

TKRBoxObject::TKRBoxObject(bool fixed)
    : TKRBoxObject()
{
    m_isFixedBox = fixed;
}

// One path serves as both the working source and the original.
TKRBoxObject::TKRBoxObject(const QString& imagePath, bool fixed)
    : TKRBoxObject(imagePath, imagePath, fixed)
{
}

// The delegated constructor has finished before the body runs, so setImagePath works on a box that
// already has its effect record. It also reads the file to learn the size.
TKRBoxObject::TKRBoxObject(const QString& imagePath, const QString& originalPath, bool fixed)
    : TKRBoxObject(fixed)
{
    setImagePath(imagePath, originalPath);
}

// Members are listed by hand: one added to the class must be added here too, or copies lose it.
// The border and stencil images and the mouse-down snapshot are not carried over. As the drawn
// preview is null in the copy, its dropPreviews does not remove a watch that the copy never set.
TKRBoxObject::TKRBoxObject(const TKRBoxObject& source)
    : TKRBaseObject(source)
    , m_isFixedBox(source.m_isFixedBox)
    , m_isBeforeFixedBox(source.m_isBeforeFixedBox)
    , m_imageFilePath(source.m_imageFilePath)
    , m_imageOriginalPath(source.m_imageOriginalPath)
    , m_imageSizeReal(source.m_imageSizeReal)
    , m_isEncodingBase64(source.m_isEncodingBase64)
    , m_showDropPointer(source.m_showDropPointer)
    , m_showOperationPointer(source.m_showOperationPointer)
    , m_offsetRotateDegree(source.m_offsetRotateDegree)
    , m_imageAutofit(source.m_imageAutofit)
    , m_imageOffsetInBox(source.m_imageOffsetInBox)
    , m_imageRotationDegreeInBox(source.m_imageRotationDegreeInBox)
    , m_imageZoomingInBox(source.m_imageZoomingInBox)
    , m_sloppyColor(source.m_sloppyColor)
    , m_sloppyPath(source.m_sloppyPath)
    , m_sloppyOriginalPath(source.m_sloppyOriginalPath)
    , m_isSloppyTemplateImage(source.m_isSloppyTemplateImage)
    , m_stencilPath(source.m_stencilPath)
    , m_stencilOriginalPath(source.m_stencilOriginalPath)
    , m_isStencilTemplateImage(source.m_isStencilTemplateImage)
    // The unfiltered preview travels; the drawn one is adjusted anew when drawn.
    , m_originalPreviewImage(source.m_originalPreviewImage)
    , m_previewScaleDenominator(source.m_previewScaleDenominator)
    , m_isTemplateImage(source.m_isTemplateImage)
    , m_isIllustObjectType(source.m_isIllustObjectType)
    , m_isRasterization(source.m_isRasterization)
    , m_boxAreaIndex(source.m_boxAreaIndex)
    , m_boxIndex(source.m_boxIndex)
{
    // This constructor does not run the default one, so the values that force the first draw to
    // build its caches are set again.
    m_oldDisplayRatio = -1;
    m_oldScaleRatio = -1;
}

std::shared_ptr<TKRBaseObject> TKRBoxObject::copy() const
{
    return std::shared_ptr<TKRBaseObject>(new TKRBoxObject(*this));
}

// ---- flags ----

void TKRBoxObject::setFixed(bool fixed)
{
    // An illustration is never fixed.
    m_isFixedBox = fixed && !m_isIllustObjectType;
    markRedraw();
}

// The degree is stored as given, not reduced to one turn; getDecoration normalizes the sum it
// builds from it.
void TKRBoxObject::setOffsetRotateDegree(qint64 degree)
{
    m_offsetRotateDegree = degree;
    markRedraw();
}

// Answers from the recorded size without opening the file. setImagePath and createPreviewCGImage
// record 0 by 0 when they find no usable size, which makes this false even though a path is set.
bool TKRBoxObject::canReadImage() const
{
    return hasImage() && m_imageSizeReal.width() > 0 && m_imageSizeReal.height() > 0;
}

// ---- image files ----

void TKRBoxObject::setImagePath(const QString& path) { setImagePath(path, path); }

// The size is read from the path as given, before the last overload may replace it with the
// cache's copy. Orientation starts at 0, so sides are swapped only if the read reports a turn.
void TKRBoxObject::setImagePath(const QString& path, const QString& originalPath)
{
    int orientation = 0;
    const QSizeF size = TKRUtils::getImageSize(path, &orientation);
    setImagePath(path, originalPath, displayedSize(size, orientation));
}

// Whether the file is linked or cached follows the album's save mode at the time of the call.
void TKRBoxObject::setImagePath(const QString& path, const QString& originalPath, const QSizeF& imageSize,
                                bool isEncoding)
{
    setImagePath(path, originalPath, imageSize, isEncoding, bookLinksImages());
}

// The shorter overloads end here. The size is stored as passed, so it must already be the
// displayed one, with any quarter turn applied. Offset, zoom and rotation in the box are left
// alone.
void TKRBoxObject::setImagePath(const QString& path, const QString& originalPath, const QSizeF& imageSize,
                                bool isEncoding, bool isLink)
{
    // Has to precede the new path: the watch is removed by m_imageFilePath, which here still names
    // the old photo.
    dropPreviews();
    m_imageFilePath = workingPath(path, isLink);
    m_imageOriginalPath = originalPath;
    // A size that is not a real one is no size: the photo counts as unreadable.
    const bool valid = std::isfinite(imageSize.width()) && std::isfinite(imageSize.height())
        && imageSize.width() > 0 && imageSize.height() > 0;
    // A default QSizeF, -1 by -1, fails the test and is recorded as 0 by 0. Infinity would pass
    // the comparison with 0, so the finite test is what stops it.
    m_imageSizeReal = valid ? imageSize : QSizeF(0, 0);
    m_isEncodingBase64 = isEncoding;
    markRedraw();
}

// Returns true when there is nothing to decode. If decoding fails, the path and the flag keep
// their values, so the box still points at the encoded file and the call can be repeated.
bool TKRBoxObject::decodeBase64()
{
    if (!m_isEncodingBase64 || !hasImage())
        return true;
    const QString decoded = TKRBase64::getDecodingPath(m_imageFilePath);
    if (!TKRBase64::DecodeBase64(m_imageFilePath, decoded))
        return false;
    m_imageFilePath = decoded;
    m_isEncodingBase64 = false;
    markRedraw();
    return true;
}

// Takes away the photo and its placement but leaves border, stencil and effects. The recorded size
// also stays, so a size alone does not prove there is a photo; canReadImage asks hasImage first.
void TKRBoxObject::removeImageOnly()
{
    dropPreviews();
    m_imageFilePath.clear();
    m_imageOriginalPath.clear();
    m_imageOffsetInBox = {};
    m_imageRotationDegreeInBox = 0;
    m_imageZoomingInBox = 1;
    markRedraw();
}

void TKRBoxObject::removeImage()
{
    cancelSloppyBorder();
    cancelStencil();
    // A new record replaces the old one instead of being reset in place, so another holder of the
    // old pointer sees no change.
    m_imageEffect = newPhotoEffect();
    removeImageOnly();
}

QVariantMap TKRBoxObject::allImageFilePath() const
{
    QVariantMap paths;
    // Empty paths are left out of the map. setAllImageFilePath reads a missing key as an empty
    // string, so the two methods round-trip.
    const auto put = [&paths](const QString& key, const QString& path) {
        if (!path.isEmpty())
            paths.insert(key, path);
    };
    put(objects::kOriginalPathKey, m_imageOriginalPath);
    put(objects::kImagePathKey, m_imageFilePath);
    put(objects::kSloppyOriginalPathKey, m_sloppyOriginalPath);
    put(objects::kSloppyPathKey, m_sloppyPath);
    put(objects::kStencilOriginalPathKey, m_stencilOriginalPath);
    put(objects::kStencilPathKey, m_stencilPath);
    return paths;
}

// Replaces the six paths together; a key missing from the map clears its path. Size, encoding flag
// and placement are not touched, so this suits paths that name the same pictures in another place.
void TKRBoxObject::setAllImageFilePath(const QVariantMap& paths)
{
    // Runs while the old photo path is still stored, since the watch is removed by that path.
    releaseWithoutMinimumInfo();
    const auto take = [&paths](const QString& key) { return paths.value(key).toString(); };
    m_imageOriginalPath = take(objects::kOriginalPathKey);
    m_imageFilePath = take(objects::kImagePathKey);
    m_sloppyOriginalPath = take(objects::kSloppyOriginalPathKey);
    m_sloppyPath = take(objects::kSloppyPathKey);
    m_stencilOriginalPath = take(objects::kStencilOriginalPathKey);
    m_stencilPath = take(objects::kStencilPathKey);
    markRedraw();
}

void TKRBoxObject::moveToCacheDirectoryForAllImageFile()
{
    releaseWithoutMinimumInfo();
    auto& cache = TKRImageCache::sharedInstance();
    // Only the working paths move to the cache. The originals stay as they are, which lets
    // linkAllImageFile point back to them.
    for (QString* path : {&m_imageFilePath, &m_sloppyPath, &m_stencilPath}) {
        if (!path->isEmpty())
            *path = cache.cachePath(*path);
    }
    markRedraw();
}

void TKRBoxObject::linkAllImageFile()
{
    releaseWithoutMinimumInfo();
    const std::pair<QString*, const QString*> pairs[] = {{&m_imageFilePath, &m_imageOriginalPath},
                                                         {&m_sloppyPath, &m_sloppyOriginalPath},
                                                         {&m_stencilPath, &m_stencilOriginalPath}};
    // A picture without a recorded original keeps its working path, because copying an empty
    // original over it would lose the picture.
    for (const auto& [path, original] : pairs) {
        if (!original->isEmpty())
            *path = *original;
    }
    markRedraw();
}

// Call this before changing m_imageFilePath. The drawn preview is tested before it is cleared, as
// it alone tells whether there is a watch to remove.
void TKRBoxObject::dropPreviews()
{
    // The photo is watched exactly while a drawn preview exists.
    if (!m_drawPreviewImage.isNull())
        removeObservedPath(m_imageFilePath);
    m_drawPreviewImage = QImage();
    m_originalPreviewImage = QImage();
    m_previewScaleDenominator = 0;
}

// Frees images while the paths, size and placement stay, so they can be made again from the files.
// The methods that rewrite paths call it first.
void TKRBoxObject::releaseWithoutMinimumInfo()
{
    dropPreviews();
    m_sloppyImage = QImage();
    m_sloppyMaskImage = QImage();
    m_stencilImage = QImage();
    TKRBaseObject::releaseWithoutMinimumInfo();
}

void TKRBoxObject::changeColorSpace(const platform::ColorSpaceRef& colorSpace)
{
    // Previews are read and filtered in the book's colour space, so those made for the previous
    // one cannot be kept.
    releaseWithoutMinimumInfo();
    TKRBaseObject::changeColorSpace(colorSpace);
}

// Drops only the cached drawing and shadow. Both previews stay, so the photo itself need not be
// read again.
void TKRBoxObject::removeCacheData()
{
    m_cachedDrawImage = QImage();
    m_cachedDropShadowImage = QImage();
}

// ---- previews ----

void TKRBoxObject::createPreviewCGImage(const QString& path)
{
    createPreviewCGImage(path, previewPixels());
}

// The path is taken as it stands, without going through workingPath, and the recorded size is
// replaced by what this read finds.
void TKRBoxObject::createPreviewCGImage(const QString& path, const QSize& pixels)
{
    m_imageFilePath = path;
    if (path.isEmpty()) {
        m_imageSizeReal = QSizeF(0, 0);
        return;
    }
    const TKRImageCache::Picture picture = TKRImageCache::sharedInstance().picture(path, m_bookColorSpace, pixels);
    m_originalPreviewImage = picture.image;
    m_previewScaleDenominator = picture.scaleDenominator;
    // The box records the size of the stored picture, not that of the preview image, so its
    // geometry does not depend on the pixels asked for.
    QSize stored = picture.storedSize;
    int orientation = picture.orientation;
    if (picture.image.isNull()) {
        // What the headers tell stays known when the pixels cannot be read.
        stored = TKRUtils::getImageSize(path, &orientation).toSize();
    }
    // QSize::isEmpty holds when either side is 0 or less, so a file whose size cannot be told ends
    // as 0 by 0 and canReadImage turns false.
    m_imageSizeReal = stored.isEmpty() ? QSizeF(0, 0) : displayedSize(QSizeF(stored), orientation);
    // Cleared first because refilterPreview does nothing without an unfiltered preview; otherwise
    // a failed read would leave the previous photo's drawing in place.
    m_drawPreviewImage = QImage();
    refilterPreview();
}

// Starts from the unfiltered preview each time, so repeated tone changes do not pile up on one
// another and the file is not read again.
void TKRBoxObject::refilterPreview()
{
    if (!m_originalPreviewImage.isNull())
        m_drawPreviewImage = filteredImage(m_originalPreviewImage);
}

QImage TKRBoxObject::filteredImage(const QImage& image) const
{
    if (image.isNull())
        return image;
    // Without an adjustment (tone off, or the kit could not make one) the
    // photo is drawn as read.
    const QImage filtered = IslInterface::newFilterImage(image, m_bookColorSpace, m_imageEffect->islToneSettings());
    return filtered.isNull() ? image : filtered;
}

bool TKRBoxObject::bookLinksImages()
{
    // Without an album service the answer is false, and photos go through the image cache.
    const auto* album = ObjectsAlbumServices::instance();
    return album && album->saveMode() == foundation::LinkedImages;
}

const QImage& TKRBoxObject::layoutBoxImage()
{
    // Built on the first call and shared by all boxes; the returned reference stays valid until
    // the program ends.
    static const QImage image = objects::initLayoutBoxImage();
    return image;
}

// ---- property dictionary ----

QVariantMap TKRBoxObject::attributes() const
{
    QVariantMap a = TKRBaseObject::attributes();
    a.insert(objects::kAppMenuIsFixd, m_isFixedBox);
    a.insert(objects::kImageOffset, m_imageOffsetInBox);
    // This is the raw zoom. getInsideInformation stores the diagonal ratio under the same key, so
    // the two kinds of map must not be exchanged.
    a.insert(objects::kImageScale, m_imageZoomingInBox);
    return a;
}

void TKRBoxObject::setAttributes(const QVariantMap& attributes)
{
    TKRBaseObject::setAttributes(attributes);
    // A key missing from the map leaves its member unchanged, so a partial map is allowed here.
    if (const QVariant fixed = attributes.value(objects::kAppMenuIsFixd); fixed.isValid())
        m_isFixedBox = foundation::boolValue(fixed);
    if (const QVariant offset = attributes.value(objects::kImageOffset); offset.canConvert<QPointF>()) {
        // Taken as it stands, only a coordinate that is not a number reads as 0.
        const QPointF p = offset.toPointF();
        // Each coordinate is judged by itself: an offset of NaN and 12 becomes 0 and 12.
        m_imageOffsetInBox = {std::isfinite(p.x()) ? p.x() : 0, std::isfinite(p.y()) ? p.y() : 0};
    }
    if (const QVariant scale = attributes.value(objects::kImageScale); scale.isValid())
        setImageZoomingInBox(double(foundation::floatValue(scale)));
    markRedraw();
}

// ---- the in-box image overlay ----

void TKRBoxObject::mouseDownEventsSupport() { m_previousInsideInfo = getInsideInformation(); }

// Returns the state reached by the drag but puts the box back to its mouse-down state. The caller
// has to apply the returned map for the change to last.
QVariantMap TKRBoxObject::mouseUpEventsSupport()
{
    // Must be taken before the rollback below overwrites the state it describes.
    const QVariantMap current = getInsideInformation();
    if (!m_previousInsideInfo.isEmpty()) {
        // The snapshot is emptied as it is taken, so a second mouse-up without a mouse-down rolls
        // nothing back.
        const QVariantMap previous = std::exchange(m_previousInsideInfo, {});
        setInsideInformation(previous);
    }
    return current;
}

// ---- inside information ----

QVariantMap TKRBoxObject::getInsideInformation() const
{
    QVariantMap info;
    // The record is copied by value, so later edits to the box's effects do not change a snapshot
    // already taken.
    if (m_imageEffect)
        info.insert(objects::kInsideImageEffect, QVariant::fromValue(ImageEffect(*m_imageEffect)));
    info.insert(objects::kInsideFixed, m_isFixedBox);
    if (!m_imageFilePath.isEmpty())
        info.insert(objects::kInsidePath, m_imageFilePath);
    if (!m_imageOriginalPath.isEmpty())
        info.insert(objects::kInsideOriginalPath, m_imageOriginalPath);
    info.insert(objects::kInsideRect, m_Rect);
    info.insert(objects::kInsideDegree, m_RotationDegree);
    info.insert(objects::kInsideFit, m_imageAutofit);
    info.insert(objects::kInsideOffsetDegree, m_offsetRotateDegree);
    info.insert(objects::kImageOffset, m_imageOffsetInBox);
    info.insert(objects::kInsideImageDegree, m_imageRotationDegreeInBox);
    info.insert(objects::kImageScale, imageZoomingInBoxByDiagonalRatio());
    info.insert(objects::kInsideImageScaleFactor, fitImageToBoxFactor());
    // The border and stencil keys are present only while one is applied. Their presence is the
    // signal that setInsideInformation, isDecoration and getDecoration test.
    if (isAppliedSloppyBorder()) {
        info.insert(objects::kInsideSloppyColor, QVariant::fromValue(m_sloppyColor));
        info.insert(objects::kInsideSloppyPath, m_sloppyPath);
    }
    if (isAppliedStencil())
        info.insert(objects::kInsideStencilPath, m_stencilPath);
    info.insert(objects::kInsideDescription, m_isDescription);
    info.insert(objects::kInsideRasterization, m_isRasterization);
    return info;
}

// A snapshot carries only the working path of a border or stencil, so the original is looked up:
// first the one the box already has for that path, then the first cache entry with that copy, and
// failing both the path itself.
QString TKRBoxObject::originalPathFor(const QString& path, const QString& currentPath,
                                      const QString& currentOriginal)
{
    if (path == currentPath && !currentOriginal.isEmpty())
        return currentOriginal;
    for (const TKRCacheData& entry : TKRImageCache::sharedInstance().imageCache()) {
        if (entry.cachePath() == path)
            return entry.originalPath();
    }
    return path;
}

// Expects a full snapshot, unlike setAttributes. Most values are read without testing for the key,
// so a missing rectangle becomes an empty one and a missing flag becomes false.
void TKRBoxObject::setInsideInformation(const QVariantMap& info)
{
    using namespace objects;
    setFixed(foundation::boolValue(info.value(kInsideFixed)));

    const QString path = info.value(kInsidePath).toString();
    // With the same path the photo is not set again, so its previews and size survive, for example
    // when mouse-up rolls back a drag that only moved the photo.
    if (path != m_imageFilePath)
        setImagePath(path, info.value(kInsideOriginalPath).toString());

    // The border comes before the frame and the placement: the placement is
    // measured in the photo area the border leaves, and a border removed
    // later (by the effect or the stencil) would shrink the restored frame.
    if (info.contains(kInsideSloppyPath)) {
        const QString sloppy = info.value(kInsideSloppyPath).toString();
        // A value of another type, or none, gives a default ColorRGB instead of a forced
        // conversion.
        const QVariant color = info.value(kInsideSloppyColor);
        setSloppyBorder(TKRUtils::sloppyBorderBaseImagePath(), sloppy,
                        originalPathFor(sloppy, m_sloppyPath, m_sloppyOriginalPath),
                        color.metaType() == QMetaType::fromType<ColorRGB>() ? color.value<ColorRGB>() : ColorRGB(),
                        false);
    } else {
        cancelSloppyBorder(false);
    }
    setRect(info.value(kInsideRect).toRectF());
    setOffsetRotateDegree(foundation::integerValue(info.value(kInsideOffsetDegree)));
    setRotateDegree(double(foundation::floatValue(info.value(kInsideDegree))));

    if (const QVariant effect = info.value(kInsideImageEffect); effect.metaType() == QMetaType::fromType<ImageEffect>()) {
        const ImageEffect stored = effect.value<ImageEffect>();
        // The two records are compared by their encoded bytes. If these match, the box keeps its
        // present record and setImageEffect is not called.
        platform::ArchiveEncoder a(ImageEffect::kClassName), b(ImageEffect::kClassName);
        stored.encodeWithCoder(a);
        m_imageEffect->encodeWithCoder(b);
        // The box gets a record of its own: the snapshot may be applied again.
        if (a.encodedData() != b.encodedData())
            setImageEffect(std::make_shared<ImageEffect>(stored));
    }

    // Mirrors getInsideInformation, which stored the diagonal ratio and not the raw zoom.
    setImageZoomingInBoxByDiagonalRatio(double(foundation::floatValue(info.value(kImageScale))));
    setImageRotationDegreeInBox(double(foundation::floatValue(info.value(kInsideImageDegree))));
    setImageOffsetInBox(info.value(kImageOffset).toPointF());

    if (info.contains(kInsideStencilPath)) {
        const QString stencil = info.value(kInsideStencilPath).toString();
        setStencil(stencil, originalPathFor(stencil, m_stencilPath, m_stencilOriginalPath));
    } else {
        cancelStencil();
    }
    setIsDescription(foundation::boolValue(info.value(kInsideDescription)));
    setRasterization(foundation::boolValue(info.value(kInsideRasterization)));
    markRedraw();
}

// One border, one stencil or one effect switched on is enough. Placement does not count, nor does
// an effect record whose flags are all off.
bool TKRBoxObject::isDecoration(const QVariantMap& info)
{
    if (info.contains(objects::kInsideSloppyPath) || info.contains(objects::kInsideStencilPath))
        return true;
    const QVariant effect = info.value(objects::kInsideImageEffect);
    if (effect.metaType() != QMetaType::fromType<ImageEffect>())
        return false;
    const ImageEffect e = effect.value<ImageEffect>();
    for (const qint64 flag : {e.isEnableDropShadow(), e.isEnableKeyLine(), e.isEnableTone(), e.isEnableOverlay(),
                              e.isEnableInvisible()}) {
        if (objects::isEffectOn(flag))
            return true;
    }
    return false;
}

// Ties go to the smaller turn: 45 gives 0, 135 gives 90, 225 gives 180 and 315 gives 270. Above
// 315 the nearest is the full turn, returned as 0.
qint64 TKRBoxObject::nearestQuarterTurn(double degree)
{
    const double turn = normalizedDegree(degree);
    if (turn > 45 && turn <= 135)
        return 90;
    if (turn > 135 && turn <= 225)
        return 180;
    if (turn > 225 && turn <= 315)
        return 270;
    return 0;
}

QVariantMap TKRBoxObject::getDecoration(const QVariantMap& source, const QVariantMap& target)
{
    using namespace objects;
    // Starting from the target keeps its photo path, rectangle and own rotation; only the keys set
    // below come from the source.
    QVariantMap result = target;
    // The quarter turn nearest to the source's turn of the photo on the page.
    const double turn = normalizedDegree(double(foundation::floatValue(source.value(kInsideDegree)))
                                         + double(foundation::integerValue(source.value(kInsideOffsetDegree))));
    // Box and photo turns are added first: 30 and 90 make 120, which gives 90, while 50 and 90
    // make 140, which gives 180.
    result.insert(kInsideOffsetDegree, nearestQuarterTurn(turn));
    for (const QString& key : {kInsideImageDegree, kImageOffset, kImageScale, kInsideImageScaleFactor}) {
        if (source.contains(key))
            result.insert(key, source.value(key));
    }
    // Placement has been carried over by now in any case. The look follows only from a decorated
    // source to an undecorated target, so a target with a look of its own keeps it.
    if (!isDecoration(source) || isDecoration(target))
        return result;
    if (source.contains(kInsideImageEffect))
        result.insert(kInsideImageEffect, source.value(kInsideImageEffect));
    // Border and stencil exclude each other in the result, so bringing in one removes the keys of
    // the other.
    if (source.contains(kInsideSloppyPath)) {
        result.insert(kInsideSloppyPath, source.value(kInsideSloppyPath));
        result.insert(kInsideSloppyColor, source.value(kInsideSloppyColor));
        result.remove(kInsideStencilPath);
    }
    // Tested after the border, so if a source held both, the stencil would win and the border keys
    // just inserted would go.
    if (source.contains(kInsideStencilPath)) {
        result.insert(kInsideStencilPath, source.value(kInsideStencilPath));
        result.remove(kInsideSloppyPath);
        result.remove(kInsideSloppyColor);
    }
    return result;
}

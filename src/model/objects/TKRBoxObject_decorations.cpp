/*
 * Applies effects, sloppy borders and stencils to a photo box and works out the frame that a
 * border adds. Border, stencil and key line exclude each other, and a drop shadow excludes the
 * border but not the stencil; each setter switches off what its own choice rules out, so the
 * latest call wins. Setting a decoration only stores its paths and empties its pictures, which the
 * drawing code then builds. A border can also resize m_Rect, so the order of storing the path and
 * computing the rectangle matters.
 */
#include "model/objects/TKRBoxObject.h"

#include "foundation/TKRImageCache.h"
#include "model/objects/EffectValues.h"

// A sloppy border frames the photo area B with F = B grown 1.15 times in width
// and 1.2 times in height, B sitting 0.075 and 0.1 of its size inside F. The
// factors are single-precision numbers, widened for the arithmetic.

namespace {

// 1.15f widens to about 1.14999998, so a plain double literal would give slightly different
// rectangles.
constexpr double kSloppyWidth = double(1.15f);
constexpr double kSloppyHeight = double(1.2f);
constexpr double kSloppyLeft = double(0.075f);
constexpr double kSloppyTop = double(0.1f);

// The margins are shares of the photo area, not of the frame, so the area's size is found first. A
// frame of 230 by 240 at (0, 0) gives 200 by 200 at (15, 20).
QRectF withoutBorder(const QRectF& frame)
{
    const double w = frame.width() / kSloppyWidth;
    const double h = frame.height() / kSloppyHeight;
    return {frame.x() + kSloppyLeft * w, frame.y() + kSloppyTop * h, w, h};
}

// The inverse of withoutBorder. The margins on opposite sides are equal, so the centre stays where
// it is when a border comes or goes.
QRectF withBorder(const QRectF& area)
{
    return {area.x() - kSloppyLeft * area.width(), area.y() - kSloppyTop * area.height(),
            kSloppyWidth * area.width(), kSloppyHeight * area.height()};
}

} // namespace

// ---- geometry ----

QRectF TKRBoxObject::sloppyRect(const QRectF& rect) const
{
    // Asks for the box's present state, so a border must be stored before this can grow a
    // rectangle for it.
    return isAppliedSloppyBorder() ? withBorder(rect) : rect;
}

QRectF TKRBoxObject::boxRectWithoutSloppyBorder(const QRectF& rect) const
{
    return isAppliedSloppyBorder() ? withoutBorder(rect) : rect;
}

// Unlike the overload above, this shrinks the rectangle without asking whether a border is
// applied.
QRectF TKRBoxObject::boxRectWithoutSloppyBorder(const QRectF& rect, int sloppyType)
{
    // Every type of border has the same proportions.
    Q_UNUSED(sloppyType)
    return withoutBorder(rect);
}

// Gives the margin on one side, not the size of the frame: a bordered rect of 230 by 240 gives 15
// by 20.
QSizeF TKRBoxObject::currentSloppyBorderSize(const QRectF& rect) const
{
    if (!isAppliedSloppyBorder())
        return {0, 0};
    return {rect.width() / kSloppyWidth * kSloppyLeft, rect.height() / kSloppyHeight * kSloppyTop};
}

// 1 is for clearly tall boxes, 0 for clearly wide ones and 2 for the rest. The difference must
// exceed 100: 300 by 401 gives 1, but 300 by 400 gives 2.
int TKRBoxObject::sloppyType(const QRectF& rect)
{
    if (rect.height() - rect.width() > 100)
        return 1;
    if (rect.width() - rect.height() > 100)
        return 0;
    return 2;
}

// ---- effects ----

void TKRBoxObject::setImageEffect(std::shared_ptr<ImageEffect> effect)
{
    if (!hasImage() || !effect)
        return;
    // The object is shared, not copied: when setSloppyBorder or setStencil later switches flags
    // off, whoever else holds it sees the change.
    m_imageEffect = std::move(effect);
    if (objects::isEffectOn(m_imageEffect->isEnableDropShadow()))
        cancelSloppyBorder();
    if (objects::isEffectOn(m_imageEffect->isEnableKeyLine())) {
        cancelSloppyBorder();
        cancelStencil();
    }
    refilterPreview();
    markRedraw();
}

void TKRBoxObject::setImageEffectParts(const ImageEffect& source)
{
    if (!hasImage())
        return;
    // -1 marks a group that the source leaves out. A source with only tone set therefore keeps the
    // box's border and stencil.
    if (source.isEnableDropShadow() != -1 && objects::isEffectOn(source.isEnableDropShadow()))
        cancelSloppyBorder();
    if (source.isEnableKeyLine() != -1 && objects::isEffectOn(source.isEnableKeyLine())) {
        cancelSloppyBorder();
        cancelStencil();
    }
    // Drop shadow, key line and transparency as every kind takes them.
    TKRBaseObject::setImageEffectParts(source);
    ImageEffect& e = *m_imageEffect;
    if (source.isEnableTone() != -1) {
        e.setIsEnableTone(source.isEnableTone());
        e.setToneColorExposure(source.toneColorExposure());
        e.setToneColorGamma(source.toneColorGamma());
        e.setToneColorTone(source.toneColorTone());
        e.setToneColorColor(source.toneColorColor());
        e.setToneColorBright(source.toneColorBright());
        e.setToneColorContrust(source.toneColorContrust());
        e.setToneColorSharpe(source.toneColorSharpe());
        e.setToneColorUnify(source.toneColorUnify());
        // Copied so that the two effects do not share one mixer. A source without a mixer leaves
        // the box's own in place.
        if (source.channelmixer())
            e.setChannelmixer(std::make_shared<Channelmixer>(*source.channelmixer()));
    }
    if (source.isEnableOverlay() != -1) {
        e.setIsEnableOverlay(source.isEnableOverlay());
        e.setOverlayColor(source.overlayColor());
        e.setOverlayApplyRate(source.overlayApplyRate());
        e.setOverlayIsGradation(source.overlayIsGradation());
        e.setOverlayAngles(source.overlayAngles());
        e.setOverlayGradationRate(source.overlayGradationRate());
        e.setOverlayFadeinRate(source.overlayFadeinRate());
    }
    refilterPreview();
    markRedraw();
}

// ---- sloppy border ----

void TKRBoxObject::setSloppyBorder(const QString& baseImagePath, const QString& path, const ColorRGB& color)
{
    setSloppyBorder(baseImagePath, path, color, !m_isFixedBox);
}

void TKRBoxObject::setSloppyBorder(const QString& baseImagePath, const QString& path, const ColorRGB& color,
                                   bool changeBoxSize)
{
    setSloppyBorder(baseImagePath, path, path, color, changeBoxSize);
}

void TKRBoxObject::setSloppyBorder(const QString& baseImagePath, const QString& path, const QString& originalPath,
                                   const ColorRGB& color, bool changeBoxSize)
{
    setSloppyBorder(baseImagePath, path, originalPath, color, changeBoxSize, bookLinksImages());
}

// The base image path is ignored; drawing takes it from TKRUtils. An empty path is handled before
// the photo is checked, so a border can be removed from a box without a photo.
void TKRBoxObject::setSloppyBorder(const QString&, const QString& path, const QString& originalPath,
                                   const ColorRGB& color, bool changeBoxSize, bool isLink)
{
    if (path.isEmpty()) {
        cancelSloppyBorder(changeBoxSize);
        return;
    }
    if (!hasImage())
        return;
    const QString working = isLink ? path : TKRImageCache::sharedInstance().cachePath(path);
    // Only a border whose two pictures are already built is skipped; otherwise the same path and
    // colour are simply set again.
    if (working == m_sloppyPath && color == m_sloppyColor && !m_sloppyImage.isNull() && !m_sloppyMaskImage.isNull())
        return;
    // When a border replaces another on a 230 by 240 box, the box goes back to 200 by 200 and out
    // to 230 by 240 again. Growing it directly would give 264.5 by 288.
    const bool grow = changeBoxSize && !m_isFixedBox;
    // A border replacing a border grows from the photo area, not twice.
    if (grow)
        m_Rect = photoArea();
    m_imageEffect->setIsEnableDropShadow(0);
    m_imageEffect->setIsEnableKeyLine(0);
    cancelStencil();
    m_sloppyColor = color;
    m_sloppyPath = working;
    m_sloppyOriginalPath = originalPath;
    m_sloppyImage = QImage();
    m_sloppyMaskImage = QImage();
    // Must come after the path is stored, as sloppyRect returns the rectangle unchanged for a box
    // without a border.
    if (grow)
        m_Rect = sloppyRect(m_Rect);
    markRedraw();
}

void TKRBoxObject::cancelSloppyBorder() { cancelSloppyBorder(!m_isFixedBox); }

void TKRBoxObject::cancelSloppyBorder(bool shrink)
{
    // With shadow and key line both switched on, the effect setters call this twice. The second
    // call stops here, so the box shrinks once.
    if (!isAppliedSloppyBorder())
        return;
    // Must come before the paths are emptied, while the box still counts as bordered.
    if (shrink)
        m_Rect = photoArea();
    m_sloppyColor = ColorRGB();
    m_sloppyPath.clear();
    m_sloppyOriginalPath.clear();
    m_sloppyImage = QImage();
    m_sloppyMaskImage = QImage();
    markRedraw();
}

// ---- stencil ----

void TKRBoxObject::setStencil(const QString& path) { setStencil(path, path); }

void TKRBoxObject::setStencil(const QString& path, const QString& originalPath)
{
    setStencil(path, originalPath, bookLinksImages());
}

// A stencil itself leaves m_Rect alone, but the border it replaces may shrink the box on its way
// out. A drop shadow stays on.
void TKRBoxObject::setStencil(const QString& path, const QString& originalPath, bool isLink)
{
    if (path.isEmpty()) {
        cancelStencil();
        return;
    }
    if (!hasImage())
        return;
    const QString working = isLink ? path : TKRImageCache::sharedInstance().cachePath(path);
    if (working == m_stencilPath && !m_stencilImage.isNull())
        return;
    m_imageEffect->setIsEnableKeyLine(0);
    cancelSloppyBorder();
    m_stencilPath = working;
    m_stencilOriginalPath = originalPath;
    // An empty picture makes the next draw read the new stencil; a kept one would be used again.
    m_stencilImage = QImage();
    markRedraw();
}

void TKRBoxObject::cancelStencil()
{
    if (!isAppliedStencil())
        return;
    m_stencilPath.clear();
    m_stencilOriginalPath.clear();
    m_stencilImage = QImage();
    markRedraw();
}

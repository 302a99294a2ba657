/*
 * Sets the picture that covers the page's background and prepares the two images made from it.
 * setBoard and setBoardFirst settle the working path and store it, then loadBoardImages reads the
 * picture and newDrawBoadImage tiles it over the paper and shrinks the result. The path must be
 * stored before loading, and a picture that fails to load leaves the page with no board path.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/TKRImageCache.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"
#include "model/objects/ObjectsAlbumServices.h"
#include "platform/ImageReader.h"

#include <QBrush>
#include <QPainter>

#include <cmath>

namespace {

// The scale of the copy the page keeps for the canvas and thumbnails.
constexpr double kDrawBoardScale = 0.25;
// The largest tiling bitmap, as for any picture the application reads.
constexpr qint64 kMaxBoardPixels = platform::ImageReader::kMaxPixels;

// Without an album the answer is no, and setBoard then takes the path from the image cache.
bool bookLinksImages()
{
    const auto* album = ObjectsAlbumServices::instance();
    return album && album->saveMode() == foundation::LinkedImages;
}

} // namespace

void TKRPageObject::setBoard(const QString& path)
{
    setBoard(path, path, false);
}

// Does nothing when the same working path is already set and its picture is loaded; the original
// path and template flag then keep their values too.
void TKRPageObject::setBoard(const QString& path, const QString& originalPath, bool templateFlag, bool registerUndo)
{
    const QString previousPath = m_boardImagePath;
    const QString previousOriginalPath = m_boardOriginalPath;
    const bool previousTemplateFlag = m_isBoardTemplateImage;

    // The stored path is the cached one unless the book links its images, so the comparison below
    // needs the path in that same form.
    const QString working = bookLinksImages() ? path : TKRImageCache::sharedInstance().cachePath(path);
    if (!m_boardImagePath.isEmpty() && !m_boardImage.isNull() && m_boardImagePath == working)
        return;

    UndoGroup step(m_undoMan);
    m_boardImagePath = working;
    m_boardOriginalPath = originalPath;
    m_isBoardTemplateImage = templateFlag;
    loadBoardImages();
    if (registerUndo) {
        this->registerUndo([this, previousPath, previousOriginalPath, previousTemplateFlag] {
            setBoard(previousPath, previousOriginalPath, previousTemplateFlag);
        });
    }
    thumbnailRedraw();
}

// Sets the board without an undo step or a thumbnail redraw. Here the caller says whether the
// picture is linked; the album is not asked.
void TKRPageObject::setBoardFirst(const QString& path, const QString& originalPath, bool templateFlag, bool isLink)
{
    const QString working = isLink ? path : TKRImageCache::sharedInstance().cachePath(path);
    if (!m_boardImagePath.isEmpty() && !m_boardImage.isNull() && m_boardImagePath == working)
        return;
    m_boardImagePath = working;
    m_boardOriginalPath = originalPath;
    m_isBoardTemplateImage = templateFlag;
    loadBoardImages();
}

void TKRPageObject::loadBoardImages()
{
    // Both images are dropped first, so a failed load cannot leave the previous board showing.
    m_boardImage = QImage();
    m_drawBoardImage = QImage();
    if (!m_boardImagePath.isEmpty()) {
        m_boardImage = TKRUtils::newPreviewImage(m_boardImagePath, false, true, 0, m_bookColorSpace, nullptr, nullptr);
        if (!m_boardImage.isNull())
            m_drawBoardImage = newDrawBoadImage(kDrawBoardScale);
    }
    // After this a path that is not empty means m_boardImage is loaded. The reduced copy can still
    // be null, for instance when the paper has no usable size.
    if (m_boardImage.isNull())
        m_boardImagePath.clear();
}

QImage TKRPageObject::newDrawBoadImage(double scale) const
{
    // Written as a negated comparison so that NaN is refused as well.
    if (m_boardImage.isNull() || !(scale > 0) || !std::isfinite(scale))
        return {};
    const double width = std::floor(m_whiteBaseSize.width());
    const double height = std::floor(m_whiteBaseSize.height());
    // Checked as doubles before the casts to int below, so a huge or NaN size never reaches them.
    if (!(width >= 1 && height >= 1) || width * height > double(kMaxBoardPixels))
        return {};

    QImage tiled(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (tiled.isNull())
        return {};
    // A new image holds undefined pixels, and transparent parts of the tile would let them show
    // through.
    tiled.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is returned or resized.
        QPainter painter;
        if (!painter.begin(&tiled))
            return {};
        // Tiles sit at their own pixel size, whole ones along the bottom and
        // left edges: the brush repeats from the tile at the bottom-left corner.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // For a paper 1000 pixels high and a tile of 300, the origin is at 700. Rows then start at
        // 700, 400 and 100, and the top 100 pixels show the lower part of a cut tile.
        painter.setBrushOrigin(QPointF(0, tiled.height() - m_boardImage.height()));
        painter.fillRect(tiled.rect(), QBrush(m_boardImage));
    }
    if (scale == 1)
        return tiled;
    // A paper of 2000 by 3000 pixels at a scale of 0.25 gives a copy of 500 by 750.
    return TKRUtils::newResizeCGImage(tiled, width * scale, height * scale);
}

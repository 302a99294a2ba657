/*
 * Chooses which picture an illustration draws and how it takes a frame. A draw asks drawSources,
 * which goes by the draw flags: an export uses the shared photo, a thumbnail goes through the
 * album's cache in sharedThumbnail, and other draws use the preview for the wanted size.
 */
#include "model/objects/TKRIllustObject.h"

#include "foundation/TKRUtils_imageReading.h"
#include "model/objects/ObjectsAlbumServices.h"

#include <QPainter>

const QString TKRIllustObject::kClassName = QStringLiteral("TKRIllustObject");

namespace {

constexpr int kSharedThumbnailSize = 100;

} // namespace

TKRIllustObject::TKRIllustObject()
    : TKRBoxObject(false)
{
    m_isIllustObjectType = true;
}

TKRIllustObject::TKRIllustObject(const TKRIllustObject& source)
    : TKRBoxObject(source)
{
}

std::shared_ptr<TKRBaseObject> TKRIllustObject::copy() const
{
    return std::shared_ptr<TKRBaseObject>(new TKRIllustObject(*this));
}

void TKRIllustObject::setLayoutBox(const QRectF& rect, double degree)
{
    setRect(rect);
    setRotateDegree(degree);
    markRedraw();
}

void TKRIllustObject::initWithCoder(const platform::ArchiveDecoder& coder)
{
    TKRBoxObject::initWithCoder(coder);
    // Runs after the base decoder, so whatever that leaves in the flag is overridden.
    m_isFixedBox = false;
}

TKRBoxObject::DrawSources TKRIllustObject::drawSources(const QSize& pixels)
{
    DrawSources sources;
    // Export is tested first and so wins when a thumbnail flag is set as well.
    if (m_isExportDraw)
        sources.photo = filteredImage(sharedPhoto(pixels));
    else if (m_isThumbnailDraw || m_isPreviewSmallThumbnailDraw)
        // Shared unadjusted; each illustration adjusts it for its own draw.
        sources.photo = filteredImage(sharedThumbnail());
    else
        sources.photo = drawnPreview(pixels);
    return sources;
}

QImage TKRIllustObject::sharedThumbnail() const
{
    ObjectsAlbumServices* album = ObjectsAlbumServices::instance();
    if (album) {
        const QImage cached = album->thumbImage(m_imageFilePath);
        // A null picture counts as a miss and falls through to reading the file.
        if (!cached.isNull())
            return cached;
    }
    const QImage picture = TKRUtils::newPreviewImage(m_imageFilePath, false, true, kSharedThumbnailSize,
                                                     m_bookColorSpace, nullptr, nullptr);
    // A failed read is not stored, so the next call tries the file again. Without an album, each
    // call reads the file.
    if (album && !picture.isNull())
        album->addThumbImage(picture, m_imageFilePath);
    return picture;
}

bool TKRIllustObject::drawStandIn(QPainter& painter, const QTransform& transform, const QRectF& frame,
                                  bool unreadable) const
{
    painter.save();
    painter.setTransform(transform, true);
    outlineStandIn(painter, frame, unreadable);
    painter.restore();
    return true;
}

#include "model/book/TKRPageObject.h"

#include "foundation/TKRUtils_geometry.h"
#include "model/book/BookKeys.h"
#include "platform/NotificationCenter.h"

#include <cmath>

namespace {

constexpr double kThumbnailSide = 800;

} // namespace

void TKRPageObject::setThumbnailSize()
{
    // A page without a size has no thumbnail (the fit would divide by zero).
    if (!(m_whiteBaseSize.width() > 0 && m_whiteBaseSize.height() > 0)) {
        m_thumbnailSize = QSizeF(0, 0);
        return;
    }
    const QRectF fitted = TKRUtils::CalcFittingRect(QRectF(0, 0, kThumbnailSide, kThumbnailSide),
                                                    QRectF(QPointF(0, 0), m_whiteBaseSize));
    m_thumbnailSize = QSizeF(std::floor(fitted.width()), std::floor(fitted.height()));
}

void TKRPageObject::thumbnailRedraw()
{
    if (!m_isThumbnailRedraw)
        return;
    setThumbnailData();
    // A book being read (a project open, the recovery) is built on its task's
    // worker before the main thread takes it; the palettes listen there.
    if (!m_thumbnailData.isNull())
        platform::NotificationCenter::defaultCenter().postOnMainThread(book::kUpdateThumbnailNotification, this);
}

void TKRPageObject::setThumbnailData()
{
    if (m_thumbnailSize.isEmpty())
        return;
    m_thumbnailData = thumbnailImageInRect(QRectF(QPointF(0, 0), m_thumbnailSize));
}

void TKRPageObject::setThumbnailData(const QImage& image)
{
    setThumbnailSize();
    m_thumbnailData = image.copy();
}

#include "output/PreviewOverlappingImageCache.h"

#include "foundation/GeometryText.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "output/PreviewImageCache.h"

namespace output {

PreviewOverlappingImageCache::PreviewOverlappingImageCache(Render render)
    : m_render(std::move(render))
{
    if (!m_render)
        m_render = [](TKRPageObject& page, const QRectF& rect, const QRectF& areaRect) {
            return page.previewImageInRectAtAreaRect(rect, true, areaRect);
        };
}

QImage PreviewOverlappingImageCache::image(TKRPageObject& page, qint64 pageIndex, const QString& areaId,
                                           double displayDpi)
{
    if (const auto entry = m_entries.constFind(pageIndex); entry != m_entries.constEnd()) {
        const QString path = entry->value(areaId);
        return path.isEmpty() ? QImage() : PreviewImageCache::loadImage(path);
    }
    const double pageDpi = page.getDpi() > 0 ? page.getDpi() : 72.0;
    QHash<QString, QString> paths;
    QImage requested;
    for (const QVariant& value : page.getPreviewAreaArray()) {
        const QVariantMap area = value.toMap();
        const QString id = area.value(book::kPreviewID).toString();
        // The first area of an id is the one the pairs find.
        if (paths.contains(id))
            continue;
        const QRectF areaRect = foundation::rectFromString(area.value(book::kPreviewArea).toString());
        const QImage rendered = m_render(page, QRectF(QPointF(), areaRect.size() / pageDpi * displayDpi), areaRect);
        if (rendered.isNull())
            continue;
        paths.insert(id, PreviewImageCache::storeImage(rendered));
        // The area's own rendering answers the request: reading its file back
        // at once would only cost time, and a failed read must not hand out
        // another area's image.
        if (id == areaId)
            requested = rendered;
    }
    m_entries.insert(pageIndex, paths);
    return requested;
}

} // namespace output

#pragma once

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>

class TKRPageObject;

namespace output {

// The images of the book's preview areas for the overlap mode, held like the
// page images as files of the preview's cache (PreviewImageCache): every area
// of a page is rendered at the display's resolution on the first request for
// any of them, and read back from its file after that.
class PreviewOverlappingImageCache {
public:
    // Draws the page's area areaRect (page pixels) into an image of rect's size.
    using Render = std::function<QImage(TKRPageObject& page, const QRectF& rect, const QRectF& areaRect)>;

    // Without a renderer the page's own preview drawing renders.
    explicit PreviewOverlappingImageCache(Render render = {});

    // The image of the area of that id of the page at pageIndex, at
    // displayDpi; none when the page has no such area or its file can no
    // longer be read.
    QImage image(TKRPageObject& page, qint64 pageIndex, const QString& areaId, double displayDpi);
    // Forgets every entry (the files go with the cache folder).
    void clear() { m_entries.clear(); }
    bool hasPage(qint64 pageIndex) const { return m_entries.contains(pageIndex); }

private:
    Render m_render;
    // Page index -> area id -> cache file.
    QHash<qint64, QHash<QString, QString>> m_entries;
};

} // namespace output

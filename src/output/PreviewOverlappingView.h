#pragma once

#include "output/PreviewSetInfo.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>

class TKRAlbumObject;

namespace output {

// Where the overlap view puts things, in the view's own coordinates with the
// origin at the bottom left and y upward (the numbers the layout is described
// in); the view turns them into widget coordinates when it draws.
struct PreviewOverlapLayout {
    QRectF overlappingRect; // the large box at the right: the back with the front over it
    QRectF backViewRect;    // the lower box of the left column
    QRectF frontViewRect;   // the upper box of the left column
    QRectF frontDrawRect, backDrawRect;         // the images in their side boxes
    QRectF overlaidFrontRect, overlaidBackRect; // the images in the overlap box
    // The front's scale in the overlap box, which the back is drawn at too.
    double overlaidScale = 0;

    // The three boxes for a view of that size: margins of 40, the left column
    // a sixth of the rest wide.
    void layBoxes(const QSizeF& bounds);
    // The front area (page pixels) fitted into its box and into the overlap box.
    void layFront(const QSizeF& frontArea);
    // The back area fitted into its box, and at the front's scale centred on
    // the overlaid front.
    void layBack(const QSizeF& backArea);
};

// The opacity of the front over the back: "OVERLAP" of the system settings'
// "PREVIEW" section in percent, one half without that section.
double previewOverlapOpacity();

} // namespace output

// Mode 3 of the book preview: the front and back area of one pair of the book
// spec's preview set side by side at the left, and in the large box the back
// with the front drawn over it at reduced opacity, both at the same scale and
// centred on each other. A pair whose area no page provides shows nothing
// for that side, one with fewer than two documents nothing at all.
class PreviewOverlappingView : public QWidget {
public:
    struct Hooks {
        // The image of a page's preview area (the controller's cache).
        std::function<QImage(qint64 pageIndex, const QString& areaId)> previewOverlappingImage;
        // The front's name goes to the page bar.
        std::function<void(const QString&)> setPageName;
        // The top of the page bar above the window's bottom.
        std::function<int()> heightOfPageChangeView;
    };

    explicit PreviewOverlappingView(QWidget* parent = nullptr);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // The book whose pages provide the areas.
    void setAlbum(const std::shared_ptr<TKRAlbumObject>& album) { m_album = album; }
    void setPreviewArray(const QList<output::PreviewPair>& previews) { m_previewSetArray = previews; }
    qsizetype previewCount() const { return m_previewSetArray.size(); }

    // Lays the view out for pair index and fetches its images; the caller
    // redraws.
    void setOverlappedImage(qint64 index);
    // The area of the pair's front or back in page pixels, the zero rectangle
    // when no page provides it; sets that side's name and image.
    QRectF getPreviewArea(qint64 index, bool isFrontImage);

    const output::PreviewOverlapLayout& layout() const { return m_layout; }
    QImage frontImage() const { return m_frontImage; }
    QImage backImage() const { return m_backImage; }
    QString frontImageString() const { return m_frontImageString; }
    QString backImageString() const { return m_backImageString; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The boxes for the view's size and the shown pair's areas in them.
    void layOut();
    // A rectangle of the layout in widget coordinates.
    QRectF widgetRect(const QRectF& layoutRect) const;

    Hooks m_hooks;
    std::shared_ptr<TKRAlbumObject> m_album;
    QList<output::PreviewPair> m_previewSetArray;
    QString m_frontImageString;
    QImage m_frontImage;
    QString m_backImageString;
    QImage m_backImage;
    // The shown pair's areas in page pixels; empty where not found.
    QSizeF m_frontArea;
    QSizeF m_backArea;
    output::PreviewOverlapLayout m_layout;
};

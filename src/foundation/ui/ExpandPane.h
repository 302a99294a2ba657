#pragma once

#include "platform/NotificationCenter.h"

#include <QWidget>

class ExpandPictureView;
class PhotoThumbnailView;
class QKeyEvent;
class QScrollArea;

// The pane of a photo list's expand mode: the active photo large above a
// one-row strip of every photo. While the picture is shown at full size the
// strip is hidden and the picture takes the whole pane. Space on the picture
// has the strip open the simple preview.
class ExpandPane : public QWidget {
public:
    ~ExpandPane() override;

    QScrollArea* thumbScrollView() const { return m_thumbScrolView; }
    PhotoThumbnailView* strip() const { return m_strip; }
    // The strip's height with its scroller.
    double stripHeight() const;
    // Picture above, strip along the bottom, both 2 points inside the pane;
    // the picture alone at full size. The strip lays its cells out again.
    void layOutPictureAndStrip();
    // Scrolls the strip so that the current photo's cell is in the middle.
    void scrollStripToCurrentPhoto();
    // An arrow key on the picture moves the strip's selection; whether it did.
    virtual bool moveStripSelection(QKeyEvent* event) = 0;
    // A double click on the picture: the photo list leaves the expand mode.
    virtual void leaveExpandMode() = 0;

protected:
    explicit ExpandPane(QWidget* parent = nullptr);
    // The picture becomes the pane's child and the strip its scroll area's;
    // the strip's cells become kStripCellSide points square, whatever the
    // list's size slider says later.
    void setParts(ExpandPictureView* picture, PhotoThumbnailView* strip);
    // Space on the picture: the strip's simple preview.
    virtual void showStripPreview() = 0;

    void resizeEvent(QResizeEvent* event) override;

private:
    ExpandPictureView* m_picture = nullptr;
    PhotoThumbnailView* m_strip = nullptr;
    QScrollArea* m_thumbScrolView = nullptr;
    platform::ObserverGuard m_previewObserver;
};

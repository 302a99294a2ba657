#pragma once

#include "organizer/TKROrgThumbnailModeView.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

// The pane the photo list shows while it is empty: a short message on a guide
// picture, the folder panel on a double click, and files and folders dropped
// from the file manager. Like the empty view it holds no photos and ignores
// the grid requests.
// Drops and double clicks are taken during a collaboration too.
class TKROrgThumbnailInitialModeView : public QWidget, public TKROrgEmptyModeView {
public:
    explicit TKROrgThumbnailInitialModeView(QWidget* parent = nullptr);
    ~TKROrgThumbnailInitialModeView() override;

    QWidget* modeWidget() override { return this; }
    void display() override { update(); }
    void setUpDragOperation() override { setAcceptDrops(true); }

    // Where the message and the guide picture are drawn in the pane.
    QRectF messageRect() const;
    QRectF guideRect() const;
    // Lists the photos of dropped local paths; false when there were none.
    bool dropFilePaths(const QStringList& paths);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QFont messageFont() const;

    QImage m_guideBackGroundImage;
};

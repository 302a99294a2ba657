#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

// The button that removes a photo from the organizer's page strip. The strip
// places and draws it itself; it is no widget. It starts hidden, with an empty
// frame and no photo.
class TKROrgPageThumbnailCloseButton {
public:
    TKROrgPageThumbnailCloseButton();

    const QRectF& frame() const { return m_frame; }
    void setFrame(const QRectF& frame) { m_frame = frame; }
    bool isHidden() const { return m_isHidden; }
    void setHidden(bool hidden) { m_isHidden = hidden; }
    // The flat position of the photo it removes; -1 for none.
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    bool isMouseOver() const { return m_isMouseOver; }
    void setIsMouseOver(bool over) { m_isMouseOver = over; }
    bool isPushed() const { return m_isPushed; }
    void setIsPushed(bool pushed) { m_isPushed = pushed; }

    // Pushed, else mouse over, else the normal image.
    const QImage& image() const;
    // Draws the current image into the frame, rounded to whole points;
    // nothing while hidden.
    void drawImage(QPainter& painter) const;

private:
    QRectF m_frame;
    bool m_isHidden = true;
    qint64 m_index = -1;
    bool m_isMouseOver = false;
    bool m_isPushed = false;
};

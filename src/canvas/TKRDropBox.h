#pragma once

#include <QPointF>
#include <QWidget>

// The drop indicator of a canvas: a 75 x 75 square with an image and a caption
// that the canvas shows centred on the photo box that would take a dragged
// photo. It keeps that box's index in the page's object list. Neither drops
// nor clicks stop at it: they reach the canvas underneath.
class TKRDropBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 75;
    static constexpr qint64 kNoTarget = -1;

    explicit TKRDropBox(QWidget* parent = nullptr);

    void setBoxObjectIndex(qint64 index) { m_boxObjectIndex = index; }
    qint64 boxObjectIndex() const { return m_boxObjectIndex; }
    // Whether the canvas point lies in the frame.
    bool containsPoint(const QPointF& canvasPoint) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_boxObjectIndex = kNoTarget;
    QString m_caption;
};

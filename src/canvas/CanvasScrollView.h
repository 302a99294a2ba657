#pragma once

#include <QPointF>
#include <QRectF>
#include <QScrollArea>

class TKRDocumentView;

// The scroll view a page tab shows its canvas in; it will carry the rulers.
// The canvas sizes itself (calcViewSize), so the area never resizes it.
class CanvasScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit CanvasScrollView(QWidget* parent = nullptr);

    // Takes the canvas as the scrolled widget (owned from then on).
    void setDocumentView(TKRDocumentView* view);
    TKRDocumentView* documentView() const;
    // The scroll view that shows the widget, or null.
    static CanvasScrollView* enclosingScrollView(const QWidget* widget);

    // The part of the canvas in sight, in its view points.
    QRectF documentVisibleRect() const;
    // Scrolls so that the canvas point is the visible area's top-left corner,
    // as far as the scroll range allows.
    void scrollToPoint(const QPointF& point);
};

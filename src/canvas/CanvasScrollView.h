#pragma once

#include <QPointF>
#include <QRectF>
#include <QScrollArea>

class SubRulerView;
class TKRDocumentView;

// The scroll view a page tab shows its canvas in, with the canvas's rulers
// along the top (spanning the corner square) and the left of its viewport.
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

    // Takes the two rulers (owned from then on); they start hidden.
    void setRulerViews(SubRulerView* horizontal, SubRulerView* vertical);
    SubRulerView* horizontalRulerView() const { return m_horizontalRuler; }
    SubRulerView* verticalRulerView() const { return m_verticalRuler; }
    // Shows or hides both rulers; the viewport gives them its room.
    void setRulersVisible(bool visible);
    bool rulersVisible() const { return m_rulersVisible; }

protected:
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void layoutRulers();

    SubRulerView* m_horizontalRuler = nullptr;
    SubRulerView* m_verticalRuler = nullptr;
    bool m_rulersVisible = false;
};

/*
 * Scrolls the canvas widget and holds two rulers against the top and left of its viewport. Showing
 * the rulers reserves a viewport margin, and layoutRulers fits them into it from the viewport's
 * geometry, so it runs again whenever the viewport moves or resizes. The rulers stay put while the
 * canvas scrolls, so every scroll repaints them.
 */
#include "canvas/CanvasScrollView.h"

#include "canvas/SubRulerView.h"
#include "canvas/TKRDocumentView.h"

#include <QEvent>

#include <QScrollBar>

#include <cmath>

CanvasScrollView::CanvasScrollView(QWidget* parent)
    : QScrollArea(parent)
{
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
}

void CanvasScrollView::setDocumentView(TKRDocumentView* view)
{
    setWidget(view);
}

TKRDocumentView* CanvasScrollView::documentView() const
{
    return qobject_cast<TKRDocumentView*>(widget());
}

CanvasScrollView* CanvasScrollView::enclosingScrollView(const QWidget* widget)
{
    // The scrolled widget's parent is the viewport, whose parent is the area.
    const QWidget* viewport = widget ? widget->parentWidget() : nullptr;
    auto* area = viewport ? qobject_cast<CanvasScrollView*>(viewport->parentWidget()) : nullptr;
    // Another child of the viewport would pass the cast too, so the area must also name this
    // widget as its scrolled one.
    return area && area->widget() == widget ? area : nullptr;
}

QRectF CanvasScrollView::documentVisibleRect() const
{
    const QWidget* view = widget();
    if (!view)
        return QRectF();
    // A scrolled canvas has a negative position: at (-30, -50) the visible part starts at (30,
    // 50). The intersection trims a viewport larger than the canvas.
    const QRect visible = QRect(-view->pos(), viewport()->size()).intersected(view->rect());
    return QRectF(visible);
}

void CanvasScrollView::scrollToPoint(const QPointF& point)
{
    horizontalScrollBar()->setValue(int(std::lround(point.x())));
    verticalScrollBar()->setValue(int(std::lround(point.y())));
}

void CanvasScrollView::setRulerViews(SubRulerView* horizontal, SubRulerView* vertical)
{
    m_horizontalRuler = horizontal;
    m_verticalRuler = vertical;
    for (SubRulerView* ruler : {horizontal, vertical}) {
        // Children of the area rather than of the viewport, so the rulers do not scroll away. Both
        // pointers must be non-null here.
        ruler->setParent(this);
        ruler->hide();
    }
    setRulersVisible(m_rulersVisible);
}

void CanvasScrollView::setRulersVisible(bool visible)
{
    m_rulersVisible = visible;
    const bool shown = visible && m_horizontalRuler && m_verticalRuler;
    const int thickness = shown ? SubRulerView::kRulerThickness : 0;
    // The margins come first because layoutRulers reads the viewport geometry they produce.
    setViewportMargins(thickness, thickness, 0, 0);
    layoutRulers();
    for (SubRulerView* ruler : {m_horizontalRuler, m_verticalRuler}) {
        if (ruler)
            ruler->setVisible(shown);
    }
}

void CanvasScrollView::layoutRulers()
{
    if (!m_horizontalRuler || !m_verticalRuler)
        return;
    const int thickness = SubRulerView::kRulerThickness;
    const QRect area = viewport()->geometry();
    // With the viewport at (15, 15) and 400 by 300, this ruler gets (0, 0, 415, 15) and the
    // vertical one (0, 15, 15, 300).
    m_horizontalRuler->setGeometry(area.left() - thickness, area.top() - thickness, area.width() + thickness,
                                   thickness);
    m_verticalRuler->setGeometry(area.left() - thickness, area.top(), thickness, area.height());
}

bool CanvasScrollView::viewportEvent(QEvent* event)
{
    // Scroll bars coming and going resize the viewport, not the area.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        layoutRulers();
    return QScrollArea::viewportEvent(event);
}

void CanvasScrollView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    if (m_rulersVisible) {
        for (SubRulerView* ruler : {m_horizontalRuler, m_verticalRuler}) {
            if (ruler)
                ruler->update();
        }
    }
}

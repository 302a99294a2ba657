#include "canvas/CanvasScrollView.h"

#include "canvas/TKRDocumentView.h"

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
    return area && area->widget() == widget ? area : nullptr;
}

QRectF CanvasScrollView::documentVisibleRect() const
{
    const QWidget* view = widget();
    if (!view)
        return QRectF();
    const QRect visible = QRect(-view->pos(), viewport()->size()).intersected(view->rect());
    return QRectF(visible);
}

void CanvasScrollView::scrollToPoint(const QPointF& point)
{
    horizontalScrollBar()->setValue(int(std::lround(point.x())));
    verticalScrollBar()->setValue(int(std::lround(point.y())));
}

/*
 * Keeps one child widget at the holder's rectangle less fixed insets, both when it is set and on
 * each resize, before onResized runs.
 */
#include "foundation/ui/PaneHolder.h"

PaneHolder::PaneHolder(const QMargins& insets, QWidget* parent)
    : QWidget(parent)
    , m_insets(insets)
{
}

void PaneHolder::setPane(QWidget* pane)
{
    m_pane = pane;
    if (!pane)
        return;
    // setParent() hides the widget, so show() has to follow.
    pane->setParent(this);
    pane->setGeometry(rect() - m_insets);
    pane->show();
}

void PaneHolder::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_pane)
        m_pane->setGeometry(rect() - m_insets);
    if (onResized)
        onResized();
}

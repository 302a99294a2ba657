/*
 * Creates the empty pane's widget on the first modeWidget call and keeps it; display does nothing
 * before then.
 */
#include "organizer/TKROrgThumbnailModeView.h"

#include <QWidget>

TKROrgEmptyModeView::TKROrgEmptyModeView() = default;
TKROrgEmptyModeView::~TKROrgEmptyModeView() = default;

QWidget* TKROrgEmptyModeView::modeWidget()
{
    if (!m_widget)
        m_widget = std::make_unique<QWidget>();
    return m_widget.get();
}

void TKROrgEmptyModeView::display()
{
    if (m_widget)
        m_widget->update();
}

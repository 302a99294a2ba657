#include "foundation/ui/PhotoListPane.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

namespace foundation {

void layoutPhotoListPane(QWidget* pane, const PhotoListPaneParts& parts, int toolbarBand, int statusBand)
{
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto* toolbar = new QWidget(pane);
    toolbar->setFixedHeight(toolbarBand);
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(6, 2, 6, 2);
    for (QWidget* control : parts.viewButtons)
        tools->addWidget(control);
    tools->addSpacing(10);
    for (QWidget* control : parts.commands)
        tools->addWidget(control);
    tools->addStretch();
    for (QWidget* control : parts.trailing)
        tools->addWidget(control);
    layout->addWidget(toolbar);
    layout->addWidget(parts.photos, 1);
    auto* status = new QWidget(pane);
    status->setFixedHeight(statusBand);
    auto* line = new QHBoxLayout(status);
    line->setContentsMargins(8, 2, 8, 2);
    line->addWidget(parts.statusText, 1);
    for (QWidget* control : parts.sizeControls)
        line->addWidget(control);
    layout->addWidget(status);
}

void drawPhotoListPaneBands(QWidget* pane, int toolbarBand, int statusBand)
{
    QPainter painter(pane);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1.0f));
    painter.drawRect(pane->rect().adjusted(0, 0, -1, -1));
    painter.drawLine(0, toolbarBand, pane->width(), toolbarBand);
    painter.drawLine(0, pane->height() - statusBand, pane->width(), pane->height() - statusBand);
}

} // namespace foundation

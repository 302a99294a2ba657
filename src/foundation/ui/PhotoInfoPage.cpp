#include "foundation/ui/PhotoInfoPage.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

PhotoInfoPage::PhotoInfoPage(QWidget* content, const QSize& minimumSize, QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(minimumSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

QWidget* PhotoInfoPage::scrollingPage(QWidget* page)
{
    // The page fills the visible part down to its minimum size, and scrolls below it.
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    return area;
}

void PhotoInfoPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

/*
 * Stretches a single content view to the page's edges and paints the whole page white, which shows
 * wherever the content leaves it uncovered or transparent.
 */
#include "organizer/OrgImageInfoPage.h"

#include <QPainter>
#include <QVBoxLayout>

namespace organizer {

OrgImageInfoPage::OrgImageInfoPage(QWidget* content, const QSize& minimumSize, QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(minimumSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

void OrgImageInfoPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

} // namespace organizer

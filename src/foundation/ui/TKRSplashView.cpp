/*
 * Paints a picture loaded once at construction, unscaled, on a widget with a translucent
 * background that lets mouse events through to whatever lies beneath it.
 */
#include "foundation/ui/TKRSplashView.h"

#include "foundation/UiPictures.h"

#include <QPainter>

TKRSplashView::TKRSplashView(QWidget* parent)
    : QWidget(parent)
    , m_splashImage(foundation::uiImage(QStringLiteral("TKR2_splash_image_non")))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TKRSplashView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.drawImage(QPointF(0, 0), m_splashImage);
}

/*
 * Draws the strip's background picture and keeps the two scroll arrows at its right end, leaving
 * the tabs and the scrolling itself to the derived class. A resize places the arrows first and
 * then calls layoutTabs(), while arrow clicks end in actionArrowLeft() and actionArrowRight(). The
 * arrows start hidden until the derived class shows them.
 */
#include "foundation/ui/TabStripBar.h"

#include "foundation/UiPictures.h"

#include <QPainter>
#include <QToolButton>

namespace {

constexpr int kTabStripArrowWidth = 16;

} // namespace

TabStripBar::TabStripBar(QWidget* parent)
    : QWidget(parent)
    , m_arrowBgButton(new QWidget(this))
    , m_arrowLeftButton(new QToolButton(this))
    , m_arrowRightButton(new QToolButton(this))
{
    setFocusPolicy(Qt::NoFocus);
    m_arrowLeftButton->setArrowType(Qt::LeftArrow);
    m_arrowRightButton->setArrowType(Qt::RightArrow);
    for (QToolButton* arrow : {m_arrowLeftButton, m_arrowRightButton}) {
        arrow->setAutoRaise(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setFixedWidth(kTabStripArrowWidth);
    }
    m_arrowBgButton->setAutoFillBackground(true);
    connect(m_arrowLeftButton, &QToolButton::clicked, this, [this] { actionArrowLeft(); });
    connect(m_arrowRightButton, &QToolButton::clicked, this, [this] { actionArrowRight(); });
    showArrows(false);
    setBgImage(QStringLiteral("tab_bg.png"));
    // Just the arrows are placed here: layoutTabs() is pure virtual and must not be called while
    // the base class is being constructed.
    placeArrows();
}

TabStripBar::~TabStripBar() = default;

void TabStripBar::setBgImage(const QString& name)
{
    m_bgImage = foundation::uiImage(name);
    update();
}

void TabStripBar::showArrows(bool shown)
{
    m_arrowBgButton->setVisible(shown);
    m_arrowLeftButton->setVisible(shown);
    m_arrowRightButton->setVisible(shown);
}

// The order matters: the background goes up first, so that the arrows raised after it end above it
// and not underneath.
void TabStripBar::raiseArrows()
{
    m_arrowBgButton->raise();
    m_arrowLeftButton->raise();
    m_arrowRightButton->raise();
}

// Hidden arrows count too: each has a fixed width of 16, so the sum is 32 whether or not they are
// shown.
double TabStripBar::arrowsWidth() const { return m_arrowLeftButton->width() + m_arrowRightButton->width(); }

void TabStripBar::paintEvent(QPaintEvent*)
{
    if (m_bgImage.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(rect(), m_bgImage);
}

void TabStripBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeArrows();
    layoutTabs();
}

// In a strip 200 wide the right arrow starts at 184, the left one at 168, and the background
// covers 168 to 200 behind both.
void TabStripBar::placeArrows()
{
    const int h = height();
    const int right = width();
    m_arrowRightButton->setGeometry(right - kTabStripArrowWidth, 0, kTabStripArrowWidth, h);
    m_arrowLeftButton->setGeometry(right - 2 * kTabStripArrowWidth, 0, kTabStripArrowWidth, h);
    m_arrowBgButton->setGeometry(right - 2 * kTabStripArrowWidth, 0, 2 * kTabStripArrowWidth, h);
}

/*
 * Lays out one tab from the size of its label: the label's text sets the tab size, which places
 * the close button and scales the two background pictures. Picture names are kept beside the
 * scaled images, so a new size can rebuild them. Names and sizes may be set in either order, since
 * a picture stays null until both are known. Painting then picks the active or the inactive image.
 */
#include "foundation/ui/TabStripItem.h"

#include "foundation/UiPictures.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineF>
#include <QPainter>
#include <QToolButton>

#include <cmath>

namespace {

constexpr double kTabStripLabelLeft = 6;
constexpr double kTabStripLabelBottom = 2;
constexpr double kTabStripCloseSide = 13;
constexpr double kTabStripCloseBottom = 3;

} // namespace

TabStripItem::TabStripItem(QWidget* parent)
    : QWidget(parent)
    , m_tabLabel(new QLabel(this))
    , m_closeButton(new QToolButton(this))
{
    m_tabLabel->setFont(labelFont());
    m_tabLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    // Mouse events over the label go to the tab itself, so the text does not block clicks or
    // drags.
    m_tabLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_closeButton->setAutoRaise(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setIcon(QIcon(foundation::uiPixmap(QStringLiteral("close_on"))));
    m_closeButton->setIconSize(QSize(int(kTabStripCloseSide), int(kTabStripCloseSide)));
    m_closeButton->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    m_closeButton->hide();
    connect(m_closeButton, &QToolButton::clicked, this, [this] { closeTabItem(); });
    setFocusPolicy(Qt::NoFocus);
    setActiveLook(false);
}

// Measures the straight-line distance; a move of exactly kDragThreshold does not count as a drag
// yet.
bool TabStripItem::isBeyondDragThreshold(const QPointF& from, const QPointF& to)
{
    return QLineF(from, to).length() > kDragThreshold;
}

QFont TabStripItem::labelFont()
{
    QFont font;
    font.setPointSize(13);
    return font;
}

// The height follows from the font alone, so it is known before any tab exists: a font 20 high
// gives 28.
int TabStripItem::tabHeight()
{
    return int(std::ceil(tabSizeForLabel(QSizeF(0, QFontMetricsF(labelFont()).height())).height()));
}

QSizeF TabStripItem::tabSizeForLabel(const QSizeF& labelSize)
{
    return {labelSize.width() + 35, labelSize.height() + 8};
}

// The y here counts from the tab's bottom edge, and setLabelLayout() turns it round. For a label
// 60 wide the tab is 95 wide and the button spans 76 to 89, leaving 6 at the right.
QRectF TabStripItem::closeButtonFrame(const QSizeF& labelSize)
{
    return {labelSize.width() + 16, kTabStripCloseBottom, kTabStripCloseSide, kTabStripCloseSide};
}

void TabStripItem::setLabelLayout(const QString& text)
{
    m_tabLabel->setText(text);
    // The label must take the size of its new text before that size is read, or the tab would be
    // laid out for the old text.
    m_tabLabel->adjustSize();
    const QSizeF labelSize = m_tabLabel->size();
    setTabSize(tabSizeForLabel(labelSize));
    // Frames are measured from the bottom left; Qt's children from the top left.
    const double height = m_tabSize.height();
    // With a label 20 high the tab is 28 high, so the label's top lands at 28 - 2 - 20 = 6 and the
    // close button's at 28 - 3 - 13 = 12.
    m_tabLabel->move(int(kTabStripLabelLeft), int(height - kTabStripLabelBottom - labelSize.height()));
    const QRectF close = closeButtonFrame(labelSize);
    m_closeButton->setGeometry(int(close.x()), int(height - close.y() - close.height()), int(close.width()),
                               int(close.height()));
}

// Changes the label's colour and asks for a repaint; which picture is drawn depends on m_isActive,
// which is not set here.
void TabStripItem::setActiveLook(bool active)
{
    // A quarter of 255 is 63.75, which rounds to a grey of 64.
    const int grey = int(std::lround(0.25 * 255));
    m_tabLabel->setStyleSheet(active ? QStringLiteral("color: black;")
                                     : QStringLiteral("color: rgb(%1, %1, %1);").arg(grey));
    update();
}

void TabStripItem::setTabSize(const QSizeF& size)
{
    m_tabSize = size;
    // The widget is rounded up to whole pixels so that a fractional size does not cut off its
    // content.
    resize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    // Both images are scaled afresh from their named pictures and not from the previous result, so
    // repeated size changes do not blur them.
    m_tabImageActive = scaledTabImage(m_tabImageActiveName);
    m_tabImageInactive = scaledTabImage(m_tabImageInactiveName);
}

QImage TabStripItem::scaledTabImage(const QString& name) const
{
    // Without a name or a size there is nothing to scale; the null image makes paintEvent() draw
    // no background.
    if (name.isEmpty() || m_tabSize.isEmpty())
        return {};
    const QImage image = foundation::uiImage(name);
    if (image.isNull())
        return {};
    return image.scaled(m_tabSize.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void TabStripItem::setTabImage(const QString& name)
{
    m_tabImageActiveName = name;
    m_tabImageActive = scaledTabImage(name);
    update();
}

void TabStripItem::setTabImageInactive(const QString& name)
{
    m_tabImageInactiveName = name;
    m_tabImageInactive = scaledTabImage(name);
    update();
}

QString TabStripItem::labelText() const { return m_tabLabel->text(); }

void TabStripItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& image = m_isActive ? m_tabImageActive : m_tabImageInactive;
    if (!image.isNull())
        painter.drawImage(QPointF(0, 0), image);
}

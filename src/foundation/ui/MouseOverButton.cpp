/*
 * Draws one current picture, m_image, and changes it by copying in one of the stored state
 * pictures when the pointer enters or leaves or the enabled state changes. The alternate picture
 * is chosen only while painting and never replaces m_image. When a context menu is set,
 * left-button presses bypass QAbstractButton: a press starts a single-shot timer, and whether it
 * still runs at release decides between a click and the menu.
 */
#include "foundation/ui/MouseOverButton.h"

#include "foundation/UiPictures.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QTimer>

MouseOverButton::MouseOverButton(QWidget* parent)
    : QAbstractButton(parent)
{
    // A click leaves the focus where it was (on the page, in a field).
    setFocusPolicy(Qt::TabFocus);
    // A precise timer is used because Qt's default coarse timers may be off by about five percent.
    m_longPress = new QTimer(this);
    m_longPress->setSingleShot(true);
    m_longPress->setTimerType(Qt::PreciseTimer);
    m_longPress->setInterval(kLongPressMilliseconds);
    connect(m_longPress, &QTimer::timeout, this, [this] { longPressElapsed(); });
}

MouseOverButton::~MouseOverButton() = default;

void MouseOverButton::setStatePictures(const QString& stem)
{
    const auto picture = [&](const char* state) {
        return foundation::uiPixmap(QStringLiteral("%1_%2").arg(stem, QLatin1String(state)));
    };
    // Needed twice: setNormalImage only stores the picture to return to, and setImage makes it the
    // one shown now.
    const QPixmap normal = picture("def");
    setNormalImage(normal);
    setImage(normal);
    setAlternateImage(picture("pus"));
    setMouseOverImage(picture("hov"));
    setDisabledImage(picture("dis"));
}

void MouseOverButton::setImage(const QPixmap& image)
{
    m_image = image;
    // The size hint follows m_image, so layouts must be told; the alternate image does not affect
    // it and needs only a repaint.
    updateGeometry();
    update();
}

void MouseOverButton::setAlternateImage(const QPixmap& image)
{
    m_alternateImage = image;
    update();
}

void MouseOverButton::setBordered(bool bordered)
{
    m_bordered = bordered;
    update();
}

void MouseOverButton::setContextMenu(QMenu* menu)
{
    // Setting the same menu again must stop here, or the delete below would destroy the menu being
    // installed.
    if (m_contextMenu == menu)
        return;
    // A menu that was given another parent in the meantime belongs to that parent and is left
    // alone. The QPointer is null if the menu was deleted elsewhere.
    if (m_contextMenu && m_contextMenu->parent() == this)
        delete m_contextMenu.data();
    m_contextMenu = menu;
    // Passing the window flags keeps the menu a popup; setParent with the parent alone would turn
    // it into an embedded child widget.
    if (menu)
        menu->setParent(this, menu->windowFlags());
}

QMenu* MouseOverButton::contextMenu() const
{
    return m_contextMenu.data();
}

QSize MouseOverButton::sizeHint() const
{
    QSize size = m_image.isNull() ? QSize(16, 16) : m_image.deviceIndependentSize().toSize();
    if (!text().isEmpty()) {
        // The text gets 12 by 6 of padding: a 20 by 20 picture with text of 40 by 14 gives 52 by
        // 20.
        const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text()) + QSize(12, 6);
        size = size.expandedTo(textSize);
    }
    return size;
}

void MouseOverButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_bordered) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        if (isChecked())
            option.state |= QStyle::State_On;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    }
    const bool alternate = (isDown() || (isCheckable() && isChecked())) && !m_alternateImage.isNull();
    const QPixmap& picture = alternate ? m_alternateImage : m_image;
    if (!picture.isNull()) {
        // Centred at its own size, smaller when the button is.
        QSizeF shown = picture.deviceIndependentSize();
        // Pictures shrink but never grow: 40 by 20 in a 20 by 20 button becomes 20 by 10, drawn 5
        // down from the top.
        if (shown.width() > width() || shown.height() > height())
            shown = shown.scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
        // Without a picture of its own a disabled button is drawn faded.
        if (!isEnabled() && m_disabledImage.isNull())
            painter.setOpacity(0.5);
        painter.drawPixmap(target, picture, QRectF(picture.rect()));
        // Fading applies to the picture only; the text and focus frame drawn next need full
        // opacity.
        painter.setOpacity(1);
    }
    if (!text().isEmpty())
        style()->drawItemText(&painter, rect(), Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), text(),
                              QPalette::ButtonText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void MouseOverButton::enterEvent(QEnterEvent* event)
{
    // A button without a mouse-over picture keeps the one it shows.
    if (isEnabled() && !m_mouseOverImage.isNull())
        setImage(m_mouseOverImage);
    QAbstractButton::enterEvent(event);
}

void MouseOverButton::leaveEvent(QEvent* event)
{
    if (!m_normalImage.isNull())
        setImage(m_normalImage);
    QAbstractButton::leaveEvent(event);
}

void MouseOverButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled()) {
            // Without a disabled image, disabling did not swap the picture, so there is nothing to
            // restore.
            if (!m_disabledImage.isNull() && !m_normalImage.isNull())
                setImage(m_normalImage);
        } else if (!m_disabledImage.isNull()) {
            setImage(m_disabledImage);
        }
    }
    QAbstractButton::changeEvent(event);
}

void MouseOverButton::mousePressEvent(QMouseEvent* event)
{
    if (!m_contextMenu || event->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    // The base class does not see this press, so the down state is set by hand; setDown emits no
    // pressed signal.
    setDown(true);
    // Kept in global coordinates, as popup expects.
    m_pressPosition = event->globalPosition().toPoint();
    m_longPress->start();
    event->accept();
}

void MouseOverButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_contextMenu || event->button() != Qt::LeftButton) {
        QAbstractButton::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (!m_longPress->isActive())
        return; // the menu took this press
    // The timer must stop before the click, or the menu would still open afterwards. A release
    // after 200 ms gets here; one after 400 ms returned above.
    m_longPress->stop();
    setDown(false);
    click();
}

void MouseOverButton::mouseMoveEvent(QMouseEvent* event)
{
    // Moves during a menu press are swallowed, so dragging neither cancels the timer nor changes
    // the down state.
    if (m_contextMenu && (m_longPress->isActive() || isDown())) {
        event->accept();
        return;
    }
    QAbstractButton::mouseMoveEvent(event);
}

void MouseOverButton::longPressElapsed()
{
    // The menu may have been removed during the wait. popup returns at once, so the button rises
    // while the menu is open.
    if (m_contextMenu)
        m_contextMenu->popup(m_pressPosition);
    setDown(false);
}

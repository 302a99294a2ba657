/*
 * Shows the about panel as one shared window whose warning text scrolls by itself. showPanel()
 * starts the scroll timer and the observer for page windows, and hidePanel() ends both; closing
 * and rejecting lead there as well, so the panel object is kept for the next time. While active
 * the panel floats above other windows, and it drops to the normal level when a page window
 * becomes active or the application resigns.
 */
#include "app/windows/TKRAboutPanelController.h"

#include "canvas/CanvasKeys.h"
#include "foundation/TextFormat.h"
#include "platform/LocalizedStrings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

TKRAboutPanelController* s_sharedInstance = nullptr;

using platform::localized;

} // namespace

// Created at the first request and then reused. The destructor clears the pointer, so a later
// request makes a new panel.
TKRAboutPanelController& TKRAboutPanelController::sharedInstance()
{
    if (!s_sharedInstance)
        s_sharedInstance = new TKRAboutPanelController;
    return *s_sharedInstance;
}

// Null while no panel exists, so a caller can ask without creating one.
TKRAboutPanelController* TKRAboutPanelController::existingInstance() { return s_sharedInstance; }

TKRAboutPanelController::TKRAboutPanelController()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(localized("STR_ABOUT_TITLE_MAC"));
    auto makeField = [this](const QString& text) {
        auto* field = new QLabel(text, this);
        field->setAlignment(Qt::AlignCenter);
        field->setWordWrap(true);
        // Keeps characters such as < in the localized texts from being read as markup.
        field->setTextFormat(Qt::PlainText);
        return field;
    };
    // If the localized pattern cannot be formatted, the bare version number is shown.
    const QString version =
        foundation::TextFormat::format(localized("STR_ABOUT_VERSION"),
                                       {foundation::TextFormat::Argument::ofText(QCoreApplication::applicationVersion())})
            .value_or(QCoreApplication::applicationVersion());
    m_versionField = makeField(version);
    m_copyrightField = makeField(localized("STR_ABOUT_COPYRIGHT"));
    m_powerdByField = makeField(localized("STR_ABOUT_POWERED_BY_LBL"));
    m_textView = new QTextEdit(this);
    m_textView->setReadOnly(true);
    // Together with the missing focus and the hidden scroll bars, this leaves the movement of the
    // text to the timer.
    m_textView->setTextInteractionFlags(Qt::NoTextInteraction);
    m_textView->setFocusPolicy(Qt::NoFocus);
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setFixedSize(360, 120);
    // The line breaks around the text add empty space above and below it, which lengthens the
    // scroll range.
    m_textView->setPlainText(QLatin1Char('\n') + localized("STR_ABOUT_WARNING") + QStringLiteral("\n\n"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);
    layout->addWidget(m_versionField);
    layout->addWidget(m_copyrightField);
    layout->addWidget(m_textView, 0, Qt::AlignHCenter);
    layout->addWidget(m_powerdByField);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TKRAboutPanelController::~TKRAboutPanelController()
{
    if (s_sharedInstance == this)
        s_sharedInstance = nullptr;
}

void TKRAboutPanelController::showPanel()
{
    // Each call starts the text from the top again, also when the panel is already visible and its
    // timer is running.
    m_textView->verticalScrollBar()->setValue(0);
    if (!m_scrollingTimer) {
        m_scrollingTimer = new QTimer(this);
        m_scrollingTimer->setInterval(kScrollingInterval);
        connect(m_scrollingTimer, &QTimer::timeout, this, [this] { scrollingTick(); });
        m_scrollingTimer->start();
    }
    // Shown as the active window, it floats at once.
    setFloating(true);
    if (!isVisible()) {
        // Centred on the screen the first time; where the user left it afterwards.
        show();
    }
    raise();
    activateWindow();
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // The assignment replaces the guard of an earlier call, and hidePanel() resets it, so a hidden
    // panel does not react to page windows.
    m_activeDocumentWindow = platform::ObserverGuard(
        center, center.addObserver(canvas::kActiveDocumentWindow, nullptr,
                                   [this](const platform::Notification&) { dropToNormalLevel(); }));
}

void TKRAboutPanelController::hidePanel()
{
    // Deleted and set to null, because showPanel() takes a null pointer as the sign to create and
    // start a new timer.
    delete m_scrollingTimer;
    m_scrollingTimer = nullptr;
    m_activeDocumentWindow.reset();
    hide();
}

void TKRAboutPanelController::prepareAppResignActive()
{
    if (isVisible())
        setFloating(false);
}

void TKRAboutPanelController::scrollingTick()
{
    QScrollBar* bar = m_textView->verticalScrollBar();
    // The scroll bar's maximum is the document's height less the view's; a
    // text shorter than the view has no range and stays at the top.
    int position = bar->value() + 1;
    // With a maximum of 50 the positions run 49, 50, 0. With a maximum of 0 the position 1 is
    // already too far and goes back to 0.
    if (position > bar->maximum())
        position = 0;
    bar->setValue(position);
    m_textView->viewport()->update();
}

bool TKRAboutPanelController::isFloating() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void TKRAboutPanelController::dropToNormalLevel()
{
    if (!isVisible())
        return;
    setFloating(false);
    // The page window that became active stays in front.
    if (QWidget* active = QApplication::activeWindow(); active && active != this)
        active->raise();
}

void TKRAboutPanelController::setFloating(bool floating)
{
    // Besides saving work this ends a circle: showing the floating panel can activate it, and
    // event() then calls here again with the level already set.
    if (isFloating() == floating)
        return;
    // Both are read before the flag changes, because setWindowFlag() hides the window. A panel
    // that was hidden stays hidden and only keeps the new level.
    const bool visible = isVisible();
    const QPoint position = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, floating);
    if (!visible)
        return;
    // Changing the level re-creates the window; put it back where it was
    // without taking the activation from the window that has it.
    move(position);
    const bool withoutActivating = testAttribute(Qt::WA_ShowWithoutActivating);
    // Only lowering avoids the activation; raising shows the panel normally. The earlier attribute
    // value is put back after show().
    setAttribute(Qt::WA_ShowWithoutActivating, !floating);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, withoutActivating);
}

bool TKRAboutPanelController::event(QEvent* event)
{
    // Covers activation by a click as well as by showPanel(), so a panel that had dropped floats
    // again.
    if (event->type() == QEvent::WindowActivate)
        setFloating(true);
    return QDialog::event(event);
}

void TKRAboutPanelController::closeEvent(QCloseEvent* event)
{
    // Ignored so that Qt does not close the window itself; hidePanel() also stops the timer and
    // the observer.
    event->ignore();
    hidePanel();
}

// QDialog calls this for the Escape key, which therefore ends the timer and the observer too.
void TKRAboutPanelController::reject() { hidePanel(); }

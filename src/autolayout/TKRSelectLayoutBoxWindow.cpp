/*
 * A frameless tool window around the chooser's frame view, to which it forwards the page, album
 * and box data. Most of its own logic is closing: losing activation schedules a delayed orderOut,
 * the end button calls it at once, and orderOut may ask a question before closePanel hides the
 * window. The flags m_isRunMsg (close pending), m_isShowMsg (close in progress) and m_isPushEndBtn
 * keep these paths from overlapping.
 */
#include "autolayout/TKRSelectLayoutBoxWindow.h"

#include "autolayout/TKRSelectLayoutBoxFrameView.h"
#include "autolayout/TKRSelectLayoutBoxThumbnailView.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/UiServices.h"

#include <QEvent>
#include <QTimer>

TKRSelectLayoutBoxWindow::TKRSelectLayoutBoxWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    m_arrowView = new TKRSelectLayoutBoxFrameView(this);
    m_arrowView->move(0, 0);
    // The window takes its size from the frame view, which must therefore have its final size once
    // constructed.
    setFixedSize(m_arrowView->size());
    m_arrowView->setEndButtonAction([this] { endButton(); });
}

TKRSelectLayoutBoxWindow::~TKRSelectLayoutBoxWindow() = default;

void TKRSelectLayoutBoxWindow::setArrowPoint(double x)
{
    m_arrowPoint = x;
    m_arrowView->setArrowPoint(x);
}

void TKRSelectLayoutBoxWindow::setAlbumObject(const std::shared_ptr<TKRAlbumObject>& album)
{
    m_arrowView->setAlbumObject(album);
}

void TKRSelectLayoutBoxWindow::setActivePageNum(qint64 page)
{
    m_arrowView->thumbnailView()->setActivePageNum(page);
}

void TKRSelectLayoutBoxWindow::makeLayoutBoxList(const std::shared_ptr<TKRPageObject>& page)
{
    m_arrowView->makeLayoutBoxList(page);
}

void TKRSelectLayoutBoxWindow::makeSelectBoxNumber()
{
    m_arrowView->makeSelectBoxNumber();
}

void TKRSelectLayoutBoxWindow::setStartingObjectCnt(qint64 count)
{
    // Both counts start equal, so orderOut asks only after the current one has dropped to 0: 5
    // then 0 asks, a start of 0 never does.
    m_startingObjectCnt = count;
    m_objectCnt = count;
}

void TKRSelectLayoutBoxWindow::setIsShowDlgFlag(bool shown)
{
    m_isShowDlg = shown;
    if (shown)
        m_arrowView->initWithFlag();
}

QVariantMap TKRSelectLayoutBoxWindow::getSelectBoxAreaDict() const
{
    return m_arrowView->getSelectBoxAreaDict();
}

void TKRSelectLayoutBoxWindow::makeKeyAndOrderFront()
{
    show();
    raise();
    activateWindow();
}

bool TKRSelectLayoutBoxWindow::event(QEvent* event)
{
    // A deactivation that arrives when the window is already hidden starts no close.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        resignKeyWindow();
    return QWidget::event(event);
}

void TKRSelectLayoutBoxWindow::resignKeyWindow()
{
    if (m_isRunMsg || m_isPushEndBtn || m_applySelectBox)
        return;
    m_isRunMsg = true;
    // Having this as context cancels the call if the window is destroyed first.
    QTimer::singleShot(kResignCloseDelayMs, this, [this] {
        // Closed meanwhile (its button, the page area): nothing is pending.
        if (m_isRunMsg)
            orderOut();
    });
}

void TKRSelectLayoutBoxWindow::orderOut()
{
    // A second call during an unfinished one, such as the timer firing while the question is open,
    // is dropped.
    if (m_isShowMsg) {
        m_isRunMsg = false;
        return;
    }
    m_isShowMsg = true;
    if (m_startingObjectCnt != 0 && m_objectCnt == 0 && m_isShowDlg) {
        const int answer = platform::alertWithButtonKeys(
            QString(), platform::localized(QStringLiteral("STR_AUTO_BOX_SELECT_MSG_NOTHING_LAYOUT")),
            {QStringLiteral("STR_COMMON_YES_BTN"), QStringLiteral("STR_COMMON_CANCEL_BTN"),
             QStringLiteral("STR_COMMON_NO_BTN")});
        // Answer 2 keeps the chooser open and clears both flags, so the next loss of activation
        // can close it again. Answer 1 posts the undo before closing; other answers just close.
        if (answer == 2) {
            makeKeyAndOrderFront();
            m_isShowMsg = false;
            m_isRunMsg = false;
            return;
        }
        if (answer == 1)
            platform::NotificationCenter::defaultCenter().post(QStringLiteral("undoBoxThumbanil"), this);
    }
    closePanel();
}

void TKRSelectLayoutBoxWindow::closePanel()
{
    // Clearing m_isRunMsg also turns a timer still waiting into a no-op.
    m_isShowMsg = false;
    m_isRunMsg = false;
    hide();
    m_isShowDlg = false;
}

void TKRSelectLayoutBoxWindow::endButton()
{
    // Set around the whole call so that activation lost to the question does not schedule another
    // close.
    m_isPushEndBtn = true;
    orderOut();
    m_isPushEndBtn = false;
}

/*
 * Runs a single server request on a worker thread behind a modal window with a busy bar. run()
 * blocks in exec() until the worker has stored the reply and error number and endThread() has
 * closed the window. Cancel only raises flags; the window goes once the request has returned.
 */
#include "server/ProofRequestPIController.h"

#include "platform/LocalizedStrings.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

ProofRequestPIController::ProofRequestPIController(Request request, QWidget* parent)
    : PIController(parent)
    , m_request(std::move(request))
{
}

ProofRequestPIController::~ProofRequestPIController()
{
    // The flag goes up before the wait, so that a request still under way gives up instead of
    // holding the destructor.
    m_cancelFlag = true;
    stopWorker();
}

bool ProofRequestPIController::run(const Request& request, std::optional<QVariantMap>& reply, qint64& errNum)
{
    ProofRequestPIController task(request);
    task.exec();
    // Both results are filled in even after a cancel, so callers must look at the return value
    // first.
    reply = task.reply();
    errNum = task.errNum();
    return !task.wasCancelled();
}

void ProofRequestPIController::awakeFromNib()
{
    PIController::awakeFromNib();
    // How long the server takes is unknown: a busy bar.
    m_createStatePI->setRange(0, 0);
}

void ProofRequestPIController::setControllTitlrString()
{
    if (m_windowTitleString.isEmpty())
        m_windowTitleString = platform::localized("STR_LINK_PROGRESS_TITLE");
    if (m_cancelButtonTitleString.isEmpty())
        m_cancelButtonTitleString = platform::localized("STR_COMMON_CANCEL_BTN");
    if (m_okButtonTitleString.isEmpty())
        m_okButtonTitleString = platform::localized("STR_COMMON_OK_BTN");
    if (m_stateString.isEmpty())
        m_stateString = platform::localized("STR_LINK_CONNECTING_LBL");
    PIController::setControllTitlrString();
}

void ProofRequestPIController::startThread()
{
    m_cancelFlag = false;
    m_stopPIFlag = false;
    m_runThreadFlag = true;
    setThreadStateFlag(kThreadRun);
    m_okButton->hide();
    m_otherButton->hide();
    startWorker([this] { runThread({}); });
}

void ProofRequestPIController::runThread(std::any)
{
    qint64 error = 0;
    // An empty request function gives no reply and error number 0.
    std::optional<QVariantMap> reply = m_request ? m_request(&error, &m_cancelFlag) : std::nullopt;
    m_reply = std::move(reply);
    m_errNum = error;
    // Signalled after both results are stored, since run() reads them as soon as exec() returns.
    performEndThread();
}

void ProofRequestPIController::endThread()
{
    done(m_userCancelled ? 1 : 0);
    hide();
    m_cancelFlag = m_userCancelled;
    m_runThreadFlag = false;
    setThreadStateFlag(kThreadEnded);
}

void ProofRequestPIController::onCancelButton()
{
    // Once the run has ended a late press must not turn a finished request into a cancelled one.
    if (!m_runThreadFlag)
        return;
    m_userCancelled = true;
    m_cancelFlag = true;
    m_cancelButton->setEnabled(false);
    setThreadStateFlag(kThreadStop);
}

void ProofRequestPIController::reject()
{
    // The base reject() is left out on purpose: it would close the dialog while the worker is
    // still running.
    onCancelButton();
}

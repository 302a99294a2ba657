/*
 * Carries out one proof-book upload on a worker thread while a modal window shows its progress.
 * The caller sets the book, the link type and that type's data before exec(). startThread() resets
 * the flags and installs the observers, the worker runs the size step and then the link step, and
 * endThread() turns the outcome into an alert, a dialog result and the cancel flag. The worker
 * leaves its results in m_output, m_errMsg and the two link texts before it signals the end, and
 * endThread() reads them only after that.
 */
#include "server/ProofBookAPIPIController.h"

#include "foundation/UiPictures.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"
#include "server/ProofAPI.h"
#include "server/ServerKeys.h"

#include <QEventLoop>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

using platform::localized;

// The index of the button answered; 0 (the first) when nobody can be asked.
int proofTaskAlert(const QString& message, const QStringList& buttonKeys)
{
    // Without a user interface the answer counts as OK, unlike server::proofAlert, which gives -1.
    platform::UiServices* ui = platform::UiServices::instance();
    if (!ui)
        return 0;
    platform::AlertRequest request;
    request.message = message;
    for (const QString& key : buttonKeys)
        request.buttons.append(localized(key));
    return ui->alert(request).button;
}

} // namespace

ProofBookAPIPIController::ProofBookAPIPIController(QWidget* parent)
    : PIController(parent)
{
}

ProofBookAPIPIController::~ProofBookAPIPIController()
{
    // A request under way ends at once instead of waiting for the server; the
    // end then only settles the state, since the window is going.
    m_destroying = true;
    m_cancelFlag = true;
    // The worker uses this object's fields, so it has to be stopped while they still exist.
    stopWorker();
}

// For NextLinkage. It shares the queue number and edit flag with setIndexList(), so whichever of
// the two is called last decides them.
void ProofBookAPIPIController::setBookQueueID(qint64 bookQueueID, bool isCheckEditFlag,
                                              const QVariantMap& oldLinkOptionData)
{
    m_bookQueueID = bookQueueID;
    m_isCheckEditFlag = isCheckEditFlag;
    m_oldLinkOptionData = oldLinkOptionData;
}

void ProofBookAPIPIController::setIndexList(const QList<qint64>& indexList, qint64 bookQueueID, bool isCheckEditFlag)
{
    m_indexList = indexList;
    m_bookQueueID = bookQueueID;
    m_isCheckEditFlag = isCheckEditFlag;
}

void ProofBookAPIPIController::awakeFromNib()
{
    PIController::awakeFromNib();
    m_imageIcon->setPixmap(foundation::uiPixmap(QStringLiteral("zidod_48x48")));
}

// Fills only the texts that are still empty, so one set beforehand is kept. The base call comes
// last so that it finds them filled.
void ProofBookAPIPIController::setControllTitlrString()
{
    if (m_windowTitleString.isEmpty())
        m_windowTitleString = localized("STR_LINK_PROGRESS_TITLE");
    if (m_cancelButtonTitleString.isEmpty())
        m_cancelButtonTitleString = localized("STR_LINK_PROGRESS_CANSEL_BTN");
    if (m_okButtonTitleString.isEmpty())
        m_okButtonTitleString = localized("STR_COMMON_OK_BTN");
    if (m_stateString.isEmpty())
        m_stateString = localized("STR_LINK_PROGRESS_STATE_LBL");
    PIController::setControllTitlrString();
}

void ProofBookAPIPIController::startThread()
{
    // The flags are reset before the worker starts, because it reads them; a stop left over from
    // an earlier run would end the new one.
    m_cancelFlag = false;
    m_stopPIFlag = false;
    m_runThreadFlag = true;
    setThreadStateFlag(kThreadRun);
    m_errMsg.clear();
    m_okButton->setEnabled(false);
    m_otherButton->hide();

    // Both observers are in place before the worker starts, so its first progress and state
    // notifications are not lost.
    m_incrementObserver = observeIncrementPI();
    auto& center = platform::NotificationCenter::defaultCenter();
    // The steps post it on the main thread.
    m_stateObserver = platform::ObserverGuard(
        center, center.addObserver(server::kSetStateStringPINotification, nullptr, [this](const platform::Notification& n) {
            m_stateString = n.userInfo.value(server::kProgressStateStringValue).toString();
            m_guidanceLabel->setText(m_stateString);
        }));
    startWorker([this, param = m_inputParam] { runThread(param); });
}

void ProofBookAPIPIController::runThread(std::any inputParam)
{
    switch (m_linkType) {
    case NewLinkage:
        m_output = updateBookQueueDataNew(inputParam);
        break;
    case NextLinkage:
        m_output = updateBookQueueDataNext(inputParam);
        break;
    // Any value other than the two whole-book types is run as a page linkage.
    default:
        m_output = updateBookQueueDataPage(inputParam);
        break;
    }
    // Must stay last: endThread() relies on m_output and m_errMsg being complete.
    performEndThread();
}

std::any ProofBookAPIPIController::updateBookQueueDataNew(const std::any&)
{
    return runLinkStep(NewLinkage);
}

std::any ProofBookAPIPIController::updateBookQueueDataNext(const std::any&)
{
    return runLinkStep(NextLinkage);
}

std::any ProofBookAPIPIController::updateBookQueueDataPage(const std::any&)
{
    return runLinkStep(PageLinkage);
}

// Runs on the worker. It shows nothing itself: a failure leaves its text in m_errMsg, which
// endThread() tests before it looks at the output.
bool ProofBookAPIPIController::runLinkStep(int linkType)
{
    // Takes the first 5% of the bar before any request; with a maximum of 100 that is about 5.
    requestIncrementPI(double(0.05f) * piMaxValue());
    m_errMsg = QLatin1String("");
    const auto stopped = [this] { return waitWhilePaused() == kThreadStop; };
    // This text is one of the two that endThread() shows with OK alone, so a missing book does not
    // lead to the user settings.
    if (!m_book) {
        m_errMsg = localized("STR_ERROR_PROOFBOOK_EXPORT_JPEG_MSG");
        return false;
    }

    // The run gets the addresses of the live flags, not copies, so a stop or cancel raised on the
    // main thread is seen inside the calls below.
    ProofUploadRun run;
    run.book = m_book;
    run.threadStateFlag = threadStateFlagAddress();
    run.cancel = &m_cancelFlag;
    run.piMaxValue = piMaxValue();

    QString text;
    QString webUrl;
    if (!ProofAPI::getJpegSizeAndWebUrl(run, webUrl, text)) {
        m_errMsg = text;
        return stopped();
    }
    // Kept before the link step, so the owner is known even if that step fails.
    m_linkURLOwner = webUrl;
    if (stopped())
        return false;

    QString key;
    bool linked = false;
    switch (linkType) {
    case NewLinkage:
        linked = ProofAPI::newLinkage(run, m_clientName, key, text);
        break;
    case NextLinkage:
        linked = ProofAPI::nextLinkage(run, m_bookQueueID, m_isCheckEditFlag, m_oldLinkOptionData, key, text);
        break;
    default:
        linked = ProofAPI::pageLinkage(run, m_indexList, m_bookQueueID, m_isCheckEditFlag, text);
        break;
    }
    if (!linked) {
        m_errMsg = text;
        return stopped();
    }
    // pageLinkage() yields no key, so m_bookQueueKey stays as it was for pages.
    if (linkType != PageLinkage)
        m_bookQueueKey = key;
    return !stopped();
}

// Common to all the ends of a run. Dropping the observers keeps later notifications from reaching
// this window.
void ProofBookAPIPIController::settleRunState()
{
    m_runThreadFlag = false;
    setThreadStateFlag(kThreadEnded);
    m_incrementObserver.reset();
    m_stateObserver.reset();
}

void ProofBookAPIPIController::endThread()
{
    if (m_destroying) {
        settleRunState();
        return;
    }
    // An error text takes precedence over the output. The window is closed first, and the alert
    // follows once the run is settled.
    if (!m_errMsg.isEmpty()) {
        done(1);
        hide();
        m_cancelFlag = false;
        settleRunState();
        // Searched with contains(), so a message with further details still matches. Changing the
        // user settings would not cure these two failures, so the cancel flag is raised and the
        // flow ends without offering them.
        if (m_errMsg.contains(localized("STR_ERROR_PROOFBOOK_EXPORT_JPEG_MSG"))
            || m_errMsg.contains(localized("STR_UPDATE_FAIL_CONNECT"))) {
            proofTaskAlert(m_errMsg, {QStringLiteral("STR_COMMON_OK_BTN")});
            m_cancelFlag = true;
        } else if (proofTaskAlert(m_errMsg, {QStringLiteral("STR_COMMON_OK_BTN"), QStringLiteral("STR_COMMON_CANCEL_BTN")})
                   != 0) {
            // OK leaves the flag down, so that the flow offers the user settings.
            m_cancelFlag = true;
        }
        return;
    }
    // The pointer cast guards the second one, which would throw if the output held no bool.
    if (std::any_cast<bool>(&m_output) && std::any_cast<bool>(m_output)) {
        setValuePI(piMaxValue());
        // The full bar stays in sight a moment before the window goes.
        QEventLoop hold;
        // 0.3f times 1000 is slightly above 300 and is cut to 300 ms. The local event loop keeps
        // the window painting meanwhile, which a sleep would not.
        QTimer::singleShot(int(double(0.3f) * 1000), &hold, &QEventLoop::quit);
        hold.exec();
    }
    done(m_cancelFlag ? 1 : 0);
    hide();
    settleRunState();
}

QString ProofBookAPIPIController::stopQuestionMessage() const
{
    return localized("STR_LINK_PROGRESS_CANSEL_WARNING");
}

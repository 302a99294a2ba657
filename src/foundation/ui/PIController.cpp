/*
 * Runs one job on a worker thread while a modal dialog shows its progress, and turns the job's end
 * into the dialog's result. The first show or loadWindow() sets up the controls and starts the
 * worker, which stores its result and then has endThread run on the main thread. There a confirmed
 * cancel closes the dialog, while a normal end enables OK and waits for the click. Buttons, worker
 * end and destructor meet in m_runThreadFlag, m_cancelFlag and m_closing, so the order in which
 * these are set and cleared matters.
 */
#include "foundation/ui/PIController.h"

#include "foundation/FoundationKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/UiServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The bar counts in hundredths so that fractional steps of 0 to 100 add up.
constexpr int kBarScale = 100;

// One value for the whole process, shared by all task windows.
int g_finishedBarHoldMs = 300;

QString progressText(const char* key)
{
    return platform::LocalizedStrings::localized(QString::fromLatin1(key));
}

} // namespace

// The window hints ask for a title bar without a close button, so a running job is left through
// Cancel.
PIController::PIController(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setModal(true);
    m_imageIcon = new QLabel(this);
    m_guidanceLabel = new QLabel(this);
    m_guidanceLabel->setWordWrap(true);
    m_guidanceLabel->setMinimumWidth(360);
    m_createStatePI = new QProgressBar(this);
    m_createStatePI->setTextVisible(false);
    m_okButton = new QPushButton(this);
    m_cancelButton = new QPushButton(this);
    m_otherButton = new QPushButton(this);
    m_okButton->setDefault(true);

    auto* texts = new QVBoxLayout;
    texts->addWidget(m_guidanceLabel);
    texts->addWidget(m_createStatePI);
    auto* top = new QHBoxLayout;
    top->addWidget(m_imageIcon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_otherButton);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(m_okButton, &QPushButton::clicked, this, [this] { onOKButton(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { onCancelButton(); });
    connect(m_otherButton, &QPushButton::clicked, this, [this] { onOtherButton(); });
}

PIController::~PIController()
{
    // The worker may still be waiting for an end that would show things in a
    // window about to go: from here on the end only settles the state.
    m_closing = true;
    // Has to happen before the members go, since the job still uses m_method and stores into
    // m_output.
    stopWorker();
}

void PIController::loadWindow()
{
    if (m_windowLoaded)
        return;
    // Set before the two calls below, so that a show during them cannot start the job a second
    // time.
    m_windowLoaded = true;
    awakeFromNib();
    windowDidLoad();
}

void PIController::showEvent(QShowEvent* event)
{
    loadWindow();
    QDialog::showEvent(event);
}

// The base reject() is not called, so Escape does not close the dialog by itself; after a yes to
// the question endThread closes it.
void PIController::reject()
{
    if (m_cancelButton->isEnabled() && m_cancelButton->isVisible())
        onCancelButton();
}

// The worker calls m_method without a lock, so these must be set before the window loads and left
// alone while a job runs.
void PIController::setObj(std::shared_ptr<void> obj, Method method, std::any inputParam)
{
    m_obj = std::move(obj);
    m_method = std::move(method);
    m_inputParam = std::move(inputParam);
}

void PIController::awakeFromNib()
{
    // With a maximum of 100 the bar runs from 0 to 10000.
    m_createStatePI->setRange(0, int(piMaxValue()) * kBarScale);
    // Naming the base version skips the override's immediate repaint; showBarValue then moves the
    // bar.
    foundation::ProgressTask::setValuePI(0);
    showBarValue();
    // During the job Cancel is the one enabled button; endThread reverses all three states.
    m_okButton->setEnabled(false);
    m_otherButton->setEnabled(false);
    m_cancelButton->setEnabled(true);
    setControllTitlrString();
}

void PIController::windowDidLoad()
{
    startThread();
}

const QString& PIController::shownText(QString& text)
{
    if (text.isEmpty())
        text = progressText("No String...");
    return text;
}

void PIController::setControllTitlrString()
{
    setWindowTitle(shownText(m_windowTitleString));
    m_okButton->setText(shownText(m_okButtonTitleString));
    m_cancelButton->setText(shownText(m_cancelButtonTitleString));
    // Tested directly, because shownText would fill in an unset title and the button would then
    // appear.
    if (m_otherButtonTitleString.isEmpty()) {
        m_otherButton->hide();
    } else {
        m_otherButton->setText(m_otherButtonTitleString);
        m_otherButton->show();
    }
    m_guidanceLabel->setText(shownText(m_stateString));
}

void PIController::setControllStateEndString()
{
    m_guidanceLabel->setText(shownText(m_stateEndString));
}

void PIController::startThread()
{
    m_cancelFlag = false;
    m_stopPIFlag = false;
    m_runThreadFlag = true;
    if (!m_obj || !m_method)
        return;
    setThreadStateFlag(kThreadRun);
    // The closure holds its own copy of the parameter, so the worker does not read m_inputParam.
    startWorker([this, param = m_inputParam] { runThread(param); });
}

void PIController::runThread(std::any inputParam)
{
    m_output = m_method(inputParam);
    performEndThread();
}

void PIController::performEndThread()
{
    // m_closing is tested when the end runs on the main thread, not when the worker asks for it,
    // so a destructor that began in between is noticed.
    platform::runOnMainThread([this] {
        if (m_closing)
            clearRunState();
        else
            endThread();
    }, true);
}

void PIController::endThread()
{
    // The flag must be read before clearRunState() resets it.
    if (m_cancelFlag) {
        // The results 1 for cancel and 0 for OK are the reverse of QDialog::Accepted and
        // QDialog::Rejected, so callers must compare with the numbers.
        done(1);
        hide();
    } else {
        m_okButton->setEnabled(true);
        m_otherButton->setEnabled(true);
        m_cancelButton->setEnabled(false);
        setValuePI(piMaxValue());
        setControllStateEndString();
    }
    clearRunState();
}

void PIController::clearRunState()
{
    m_cancelFlag = false;
    m_runThreadFlag = false;
    setThreadStateFlag(kThreadEnded);
}

void PIController::onOKButton()
{
    done(0);
    hide();
}

void PIController::onCancelButton()
{
    // Stays set while the question is open and is cleared at the end whatever the answer.
    m_stopPIFlag = true;
    setThreadStateFlag(kThreadPause);

    platform::AlertRequest request;
    request.title = progressText("STR_PRG_STOP_TITLE");
    request.message = stopQuestionMessage();
    request.buttons = {progressText("STR_PRG_STOP_YES_BTN"), progressText("STR_PRG_STOP_NO_BTN")};
    auto* ui = platform::UiServices::instance();
    // Without anyone to ask, the job goes on.
    const int answer = ui ? ui->alert(request).button : 1;

    // The job may have ended while the question was open; its end state stays.
    if (m_runThreadFlag) {
        // Button 0 is the yes button, first in request.buttons. It only marks the job as
        // cancelled; the dialog stays open until endThread finds m_cancelFlag set.
        if (answer == 0) {
            m_cancelFlag = true;
            m_cancelButton->setEnabled(false);
            m_guidanceLabel->setText(progressText("STR_PRG_MESSAGE_STOP"));
            setThreadStateFlag(kThreadStop);
        } else {
            setThreadStateFlag(kThreadRun);
        }
    }
    m_stopPIFlag = false;
}

QString PIController::stopQuestionMessage() const
{
    return progressText("STR_PRG_STOP_MSG");
}

void PIController::onOtherButton()
{
}

void PIController::showErrorAlert()
{
    platform::AlertRequest request;
    request.title = progressText("STR_PRG_ERR_EXPORT_JPEG_TITLE");
    request.message = progressText("STR_PRG_ERR_EXPORT_JPEG_MSG");
    request.buttons = {progressText("STR_PRG_ERR_EXPORT_JPEG_OK_BTN")};
    request.style = platform::AlertStyle::Critical;
    if (auto* ui = platform::UiServices::instance())
        ui->alert(request);
}

void PIController::incrementPI(double amount)
{
    foundation::ProgressTask::incrementPI(amount);
    showBarValue();
    // repaint() paints at once, so the step shows even when the event loop is not reached for a
    // while.
    if (auto* superview = m_createStatePI->parentWidget())
        superview->repaint();
}

int PIController::finishedBarHoldMs() { return g_finishedBarHoldMs; }

void PIController::setFinishedBarHoldMs(int ms) { g_finishedBarHoldMs = ms; }

void PIController::closeAfterFullBar(std::function<void()> close)
{
    setValuePI(piMaxValue());
    // With this as the context object, the call is dropped if the window is destroyed first. Even
    // a hold of 0 ms lets this method return before close runs.
    QTimer::singleShot(g_finishedBarHoldMs, this, std::move(close));
}

void PIController::setValuePI(double value)
{
    foundation::ProgressTask::setValuePI(value);
    showBarValue();
    if (auto* superview = m_createStatePI->parentWidget())
        superview->repaint();
}

void PIController::showBarValue()
{
    // Rounding matters: 0.29 * 100 is slightly below 29 in floating point, and plain truncation
    // would show 28.
    m_createStatePI->setValue(int(std::lround(valuePI() * kBarScale)));
}

platform::ObserverGuard PIController::observeIncrementPI()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    // The callback captures this, so the returned guard must not outlive the task.
    const auto token = center.addObserver(foundation::kIncrementPINotification, nullptr,
        [this](const platform::Notification& n) {
            requestIncrementPI(n.userInfo.value(foundation::kProgressIndicatorValue).toDouble());
        });
    return platform::ObserverGuard(center, token);
}

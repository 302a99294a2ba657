#include "foundation/ui/PIController.h"

#include "foundation/FoundationKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/UiServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The bar counts in hundredths so that fractional steps of 0 to 100 add up.
constexpr int kBarScale = 100;

QString localized(const char* key)
{
    return platform::LocalizedStrings::localized(QString::fromLatin1(key));
}

} // namespace

PIController::PIController(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setModal(true);
    _imageIcon = new QLabel(this);
    _guidanceLabel = new QLabel(this);
    _guidanceLabel->setWordWrap(true);
    _guidanceLabel->setMinimumWidth(360);
    _createStatePI = new QProgressBar(this);
    _createStatePI->setTextVisible(false);
    _okButton = new QPushButton(this);
    _cancelButton = new QPushButton(this);
    _otherButton = new QPushButton(this);
    _okButton->setDefault(true);

    auto* texts = new QVBoxLayout;
    texts->addWidget(_guidanceLabel);
    texts->addWidget(_createStatePI);
    auto* top = new QHBoxLayout;
    top->addWidget(_imageIcon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(_otherButton);
    buttons->addStretch(1);
    buttons->addWidget(_cancelButton);
    buttons->addWidget(_okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(_okButton, &QPushButton::clicked, this, [this] { onOKButton(); });
    connect(_cancelButton, &QPushButton::clicked, this, [this] { onCancelButton(); });
    connect(_otherButton, &QPushButton::clicked, this, [this] { onOtherButton(); });
}

PIController::~PIController()
{
    // The worker may still be waiting for an end that would show things in a
    // window about to go: from here on the end only settles the state.
    m_closing = true;
    stopWorker();
}

void PIController::loadWindow()
{
    if (m_windowLoaded)
        return;
    m_windowLoaded = true;
    awakeFromNib();
    windowDidLoad();
}

void PIController::showEvent(QShowEvent* event)
{
    loadWindow();
    QDialog::showEvent(event);
}

void PIController::reject()
{
    if (_cancelButton->isEnabled() && _cancelButton->isVisible())
        onCancelButton();
}

void PIController::setObj(std::shared_ptr<void> obj, Method method, std::any inputParam)
{
    _obj = std::move(obj);
    _method = std::move(method);
    _inputParam = std::move(inputParam);
}

void PIController::awakeFromNib()
{
    _createStatePI->setRange(0, int(piMaxValue()) * kBarScale);
    foundation::ProgressTask::setValuePI(0);
    showBarValue();
    _okButton->setEnabled(false);
    _otherButton->setEnabled(false);
    _cancelButton->setEnabled(true);
    setControllTitlrString();
}

void PIController::windowDidLoad()
{
    startThread();
}

const QString& PIController::shownText(QString& text)
{
    if (text.isEmpty())
        text = localized("No String...");
    return text;
}

void PIController::setControllTitlrString()
{
    setWindowTitle(shownText(_windowTitleString));
    _okButton->setText(shownText(_okButtonTitleString));
    _cancelButton->setText(shownText(_cancelButtonTitleString));
    if (_otherButtonTitleString.isEmpty()) {
        _otherButton->hide();
    } else {
        _otherButton->setText(_otherButtonTitleString);
        _otherButton->show();
    }
    _guidanceLabel->setText(shownText(_stateString));
}

void PIController::setControllStateEndString()
{
    _guidanceLabel->setText(shownText(_stateEndString));
}

void PIController::startThread()
{
    _cancelFlag = false;
    _stopPIFlag = false;
    _runThreadFlag = true;
    if (!_obj || !_method)
        return;
    setThreadStateFlag(kThreadRun);
    startWorker([this, param = _inputParam] { runThread(param); });
}

void PIController::runThread(std::any inputParam)
{
    _output = _method(inputParam);
    performEndThread();
}

void PIController::performEndThread()
{
    platform::runOnMainThread([this] {
        if (m_closing)
            clearRunState();
        else
            endThread();
    }, true);
}

void PIController::endThread()
{
    if (_cancelFlag) {
        done(1);
        hide();
    } else {
        _okButton->setEnabled(true);
        _otherButton->setEnabled(true);
        _cancelButton->setEnabled(false);
        setValuePI(piMaxValue());
        setControllStateEndString();
    }
    clearRunState();
}

void PIController::clearRunState()
{
    _cancelFlag = false;
    _runThreadFlag = false;
    setThreadStateFlag(kThreadEnded);
}

void PIController::onOKButton()
{
    done(0);
    hide();
}

void PIController::onCancelButton()
{
    _stopPIFlag = true;
    setThreadStateFlag(kThreadPause);

    platform::AlertRequest request;
    request.title = localized("STR_PRG_STOP_TITLE");
    request.message = localized("STR_PRG_STOP_MSG");
    request.buttons = {localized("STR_PRG_STOP_YES_BTN"), localized("STR_PRG_STOP_NO_BTN")};
    auto* ui = platform::UiServices::instance();
    // Without anyone to ask, the job goes on.
    const int answer = ui ? ui->alert(request).button : 1;

    // The job may have ended while the question was open; its end state stays.
    if (_runThreadFlag) {
        if (answer == 0) {
            _cancelFlag = true;
            _cancelButton->setEnabled(false);
            _guidanceLabel->setText(localized("STR_PRG_MESSAGE_STOP"));
            setThreadStateFlag(kThreadStop);
        } else {
            setThreadStateFlag(kThreadRun);
        }
    }
    _stopPIFlag = false;
}

void PIController::onOtherButton()
{
}

void PIController::showErrorAlert()
{
    platform::AlertRequest request;
    request.title = localized("STR_PRG_ERR_EXPORT_JPEG_TITLE");
    request.message = localized("STR_PRG_ERR_EXPORT_JPEG_MSG");
    request.buttons = {localized("STR_PRG_ERR_EXPORT_JPEG_OK_BTN")};
    request.style = platform::AlertStyle::Critical;
    if (auto* ui = platform::UiServices::instance())
        ui->alert(request);
}

void PIController::incrementPI(double amount)
{
    foundation::ProgressTask::incrementPI(amount);
    showBarValue();
    if (auto* superview = _createStatePI->parentWidget())
        superview->repaint();
}

void PIController::setValuePI(double value)
{
    foundation::ProgressTask::setValuePI(value);
    showBarValue();
    if (auto* superview = _createStatePI->parentWidget())
        superview->repaint();
}

void PIController::showBarValue()
{
    _createStatePI->setValue(int(std::lround(valuePI() * kBarScale)));
}

platform::ObserverGuard PIController::observeIncrementPI()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto token = center.addObserver(foundation::kIncrementPINotification, nullptr,
        [this](const platform::Notification& n) {
            requestIncrementPI(n.userInfo.value(foundation::kProgressIndicatorValue).toDouble());
        });
    return platform::ObserverGuard(center, token);
}

/*
 * Runs a BookConversion on the progress window's worker and keeps its result readable afterwards.
 * The input is collected first; startThread() then makes the conversion from it and hands it to
 * the base class as the work, and convPageArray() asks that same object for the pages, giving an
 * empty list before any start. Silent mode changes the titles, the buttons and the way endThread()
 * closes.
 */
#include "catalogue/ui/ConvertBookPIController.h"

#include "platform/LocalizedStrings.h"

#include <QPushButton>

namespace {

using platform::localized;

// Sets the text unless one was given before.
void setIfEmpty(QString& text, const char* key)
{
    if (text.isEmpty())
        text = localized(key);
}

} // namespace

ConvertBookPIController::ConvertBookPIController(QWidget* parent)
    : PIController(parent)
{
}

ConvertBookPIController::~ConvertBookPIController()
{
    // The worker writes the album this task holds.
    stopWorker();
}

void ConvertBookPIController::updateForcingSetting()
{
    // The flag lets awakeFromNib() disable the button again when the window is loaded after this
    // call.
    m_forcing = true;
    m_cancelButton->setEnabled(false);
}

QList<qint64> ConvertBookPIController::convPageArray() const
{
    return m_conversion ? m_conversion->convPageArray() : QList<qint64>();
}

void ConvertBookPIController::awakeFromNib()
{
    PIController::awakeFromNib();
    if (m_forcing)
        m_cancelButton->setEnabled(false);
}

void ConvertBookPIController::setControllTitlrString()
{
    // Filled in before the base method runs, and only where still empty, so a text given by the
    // caller wins.
    setIfEmpty(m_windowTitleString, m_isCutFinishMsg ? "STR_COMMON_TITLE" : "STR_PRG_CONV_TITLE");
    setIfEmpty(m_okButtonTitleString, "STR_PRG_CONV_OK_BTN");
    setIfEmpty(m_cancelButtonTitleString, "STR_PRG_CONV_CANCEL_BTN");
    setIfEmpty(m_stateString, m_isCutFinishMsg ? "STR_AUTO_BOOK_CONVERT_MSG" : "STR_PRG_CONV_MSG");
    PIController::setControllTitlrString();
}

void ConvertBookPIController::setControllStateEndString()
{
    setIfEmpty(m_stateEndString, "STR_CONV_OK");
    PIController::setControllStateEndString();
}

void ConvertBookPIController::startThread()
{
    if (m_isCutFinishMsg) {
        m_okButton->hide();
        m_cancelButton->hide();
        m_otherButton->hide();
    }
    auto conversion = std::make_shared<catalogue::BookConversion>(m_input);
    m_conversion = conversion;
    // The work holds its own shared pointer, so the conversion lives as long as the callable does.
    setObj(conversion, [this, conversion](const std::any&) -> std::any { return conversion->convertBook(this); }, {});
    PIController::startThread();
}

void ConvertBookPIController::endThread()
{
    if (!m_isCutFinishMsg) {
        PIController::endThread();
        return;
    }
    // The caller goes on at once: the window closes itself.
    done(0);
    hide();
    m_cancelFlag = false;
    m_runThreadFlag = false;
    setThreadStateFlag(kThreadEnded);
}

/*
 * Starts the worker behind a window without buttons and, once it ends, closes either after filling
 * the bar or at once, depending on the result in m_output.
 */
#include "model/book/ui/SelfClosingPIController.h"

#include <QPushButton>

SelfClosingPIController::SelfClosingPIController(QWidget* parent)
    : PIController(parent)
{
}

void SelfClosingPIController::startThread()
{
    m_cancelFlag = false;
    m_stopPIFlag = false;
    m_runThreadFlag = true;
    m_okButton->hide();
    m_cancelButton->hide();
    m_otherButton->hide();
    setThreadStateFlag(kThreadRun);
    // Started last, so the worker finds the flags and the running state already set.
    startWorker([this] { runThread(m_inputParam); });
}

void SelfClosingPIController::endThread()
{
    // The pointer form of any_cast gives null for an empty or non-bool result, which then closes
    // at once.
    const bool* done = std::any_cast<bool>(&m_output);
    if (done && *done) {
        closeAfterFullBar([this] { finish(); });
    } else {
        finish();
    }
}

void SelfClosingPIController::finish()
{
    done(0);
    hide();
    m_cancelFlag = false;
    m_runThreadFlag = false;
    setThreadStateFlag(kThreadEnded);
}

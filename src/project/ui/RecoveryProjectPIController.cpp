/*
 * Runs the recovery of a book on the worker of a self-closing progress window. Texts are filled in
 * first, the worker then stores the rebuilt album and signals the end, and the end step raises an
 * alert if there is no album before the base class finishes.
 */
#include "project/ui/RecoveryProjectPIController.h"

#include "model/book/TKRAlbumObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"

namespace {

QString recoveryText(const char* key) { return platform::LocalizedStrings::localized(QString::fromLatin1(key)); }

} // namespace

RecoveryProjectPIController::RecoveryProjectPIController(QWidget* parent)
    : SelfClosingPIController(parent)
{
}

// Stopping has to happen here, because m_album is destroyed before the base destructor runs.
RecoveryProjectPIController::~RecoveryProjectPIController()
{
    // The worker writes this task's album.
    stopWorker();
}

void RecoveryProjectPIController::setControllTitlrString()
{
    // Only empty texts are filled, so a title or state set earlier stays.
    if (m_windowTitleString.isEmpty())
        m_windowTitleString = recoveryText("STR_PRG_TITLE_LOAD_BOOK");
    if (m_stateString.isEmpty())
        m_stateString = recoveryText("STR_PRG_MESSAGE");
    SelfClosingPIController::setControllTitlrString();
}

void RecoveryProjectPIController::runThread(std::any)
{
    m_album = TKRAlbumObject::loadProjectWithCashData();
    // Both results are stored before performEndThread(), as the end step reads m_album.
    m_output = m_album != nullptr;
    performEndThread();
}

void RecoveryProjectPIController::endThread()
{
    if (!m_album) {
        platform::AlertRequest request;
        request.title = recoveryText("STR_ERROR_PROJECT_TITLE");
        request.message = recoveryText("STR_ERROR_PROJECT_OPEN");
        request.buttons = {recoveryText("STR_ERROR_PROJECT_OK_BTN")};
        // Without installed UI services the alert is skipped and the task still ends.
        if (auto* ui = platform::UiServices::instance())
            ui->alert(request);
    }
    SelfClosingPIController::endThread();
}

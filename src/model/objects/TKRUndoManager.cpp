/*
 * Wraps the platform's undo stack so that a registration also sets the page's two change flags and
 * updates the palette buttons. The registration calls end in registered(), while undo, redo and
 * the removals refresh the buttons after the base class has done its work. Button changes are
 * handed to the main thread.
 */
#include "model/objects/TKRUndoManager.h"

#include "model/objects/ObjectsKeys.h"
#include "model/objects/ObjectsToolPaletteServices.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"

void TKRUndoManager::prepareWithInvocationTarget(const void* target, Action action)
{
    // With registration switched off, nothing is recorded, so flags, buttons and observers must
    // stay untouched too. The base method is called directly because this class's registerUndo
    // would run registered() a second time.
    if (!isUndoRegistrationEnabled())
        return;
    platform::UndoManager::registerUndo(target, std::move(action));
    registered(true);
}

void TKRUndoManager::registerUndoWithTarget(const void* target, Action action)
{
    registerUndo(target, std::move(action));
}

void TKRUndoManager::registerUndo(const void* target, Action action)
{
    if (!isUndoRegistrationEnabled())
        return;
    platform::UndoManager::registerUndo(target, std::move(action));
    registered(false);
}

void TKRUndoManager::registered(bool postObjectsChange)
{
    // Set before the notification, so an observer of it already finds the page edited.
    m_isEditedFlag = true;
    enableButton(ObjectsToolPaletteServices::UndoButton, true);
    enableButton(ObjectsToolPaletteServices::RedoButton, false);
    if (postObjectsChange)
        platform::NotificationCenter::defaultCenter().post(objects::kObjectsChangeNotification);
    setProofBookEditFlag(true);
}

void TKRUndoManager::undo()
{
    platform::UndoManager::undo();
    // Read after the base call, since registrations made during the undo switch the redo button
    // off and the real state is known only now.
    enableButton(ObjectsToolPaletteServices::UndoButton, canUndo());
    enableButton(ObjectsToolPaletteServices::RedoButton, canRedo());
}

void TKRUndoManager::redo()
{
    platform::UndoManager::redo();
    enableButton(ObjectsToolPaletteServices::UndoButton, canUndo());
    enableButton(ObjectsToolPaletteServices::RedoButton, canRedo());
}

void TKRUndoManager::removeAllActions()
{
    platform::UndoManager::removeAllActions();
    enableButton(ObjectsToolPaletteServices::UndoButton, false);
    enableButton(ObjectsToolPaletteServices::RedoButton, false);
}

void TKRUndoManager::removeAllActionsWithTarget(const void* target)
{
    platform::UndoManager::removeAllActionsWithTarget(target);
    enableButton(ObjectsToolPaletteServices::UndoButton, false);
    enableButton(ObjectsToolPaletteServices::RedoButton, false);
}

void TKRUndoManager::setProofBookEditFlag(bool flag)
{
    if (m_isProofBookEditFlag == flag)
        return;
    // Stored before posting, so a handler that reads the flag sees the new value.
    m_isProofBookEditFlag = flag;
    platform::NotificationCenter::defaultCenter().post(objects::kChangeProofEditFlagNotification);
}

void TKRUndoManager::cancelProofBookEditFlag() { setProofBookEditFlag(false); }

// The lambda copies its arguments because it may run after this call has returned, and it looks
// the palette up only then, when there may be none.
void TKRUndoManager::enableButton(int button, bool enable)
{
    // Registrations may come while the palette is busy; the buttons follow later.
    platform::runOnMainThread(
        [button, enable] {
            if (auto* palette = ObjectsToolPaletteServices::instance())
                palette->enableButton2(button, enable);
        },
        false);
}

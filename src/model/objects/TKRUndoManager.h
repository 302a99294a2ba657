#pragma once

#include "platform/UndoManager.h"

// The undo manager every page owns. Besides the undo stack it tracks whether the
// page changed since it was last saved (edited) and since the book was last sent
// for proof, and keeps the tool palette's undo and redo buttons in step.
//
// Every registration, also one made while undoing or redoing, marks the page
// edited and changed for proof.
class TKRUndoManager : public platform::UndoManager {
public:
    // The registration page operations use: also posts "ObjectsChange".
    void prepareWithInvocationTarget(const void* target, Action action);
    // The same without "ObjectsChange".
    void registerUndoWithTarget(const void* target, Action action);
    void registerUndo(const void* target, Action action) override;

    void undo() override;
    void redo() override;
    void removeAllActions() override;
    void removeAllActionsWithTarget(const void* target) override;

    bool isEdited() const { return m_isEditedFlag; }
    void setEdited(bool edited) { m_isEditedFlag = edited; }
    void cancelEditedFlag() { m_isEditedFlag = false; }

    bool isProofBookEditFlag() const { return m_isProofBookEditFlag; }
    // Posts "ChangeProofEditFlag" only when the flag really changes.
    void setProofBookEditFlag(bool flag);
    void cancelProofBookEditFlag();

private:
    void registered(bool postObjectsChange);
    static void enableButton(int button, bool enable);

    bool m_isEditedFlag = false;
    bool m_isProofBookEditFlag = false;
};

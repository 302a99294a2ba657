#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

namespace platform {

// An undo stack of closures. Steps are collected into groups; one undo or redo
// runs one whole group, its steps in reverse order of registration. A step
// registered while a group is being undone lands on the redo stack, one
// registered while redoing lands on the undo stack, so an operation that
// registers its own inverse gets redo for free. A registration outside undo and
// redo forgets the redo stack.
//
// Grouping: between beginUndoGrouping and the matching endUndoGrouping (nested
// pairs count as one), all registrations form one group. A registration made with
// no group open forms a group of its own: there is no event loop pass to group by.
//
// Not thread-safe: use it from the thread that owns the model it changes.
class UndoManager {
public:
    using Action = std::function<void()>;

    UndoManager() = default;
    virtual ~UndoManager() = default;
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // target identifies the owner of the step for removeAllActionsWithTarget; it
    // is never dereferenced.
    virtual void registerUndo(const void* target, Action action);

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return m_groupingLevel; }

    // Between disableUndoRegistration and the matching enableUndoRegistration
    // (nested pairs count as one) registrations are dropped: for changes
    // shown for a moment and taken back unrecorded.
    void disableUndoRegistration() { ++m_disabledLevel; }
    void enableUndoRegistration()
    {
        if (m_disabledLevel > 0)
            --m_disabledLevel;
    }
    bool isUndoRegistrationEnabled() const { return m_disabledLevel == 0; }

    bool canUndo() const;
    bool canRedo() const;
    bool isUndoing() const { return m_state == State::Undoing; }
    bool isRedoing() const { return m_state == State::Redoing; }

    // An open top-level group is closed first (it becomes the group undone).
    virtual void undo();
    virtual void redo();

    virtual void removeAllActions();
    // Drops the target's steps from every group; groups left empty go too.
    virtual void removeAllActionsWithTarget(const void* target);

    // The number of groups kept on the undo stack; 0 keeps all. Lowering it
    // drops the oldest groups at once.
    void setLevelsOfUndo(std::size_t levels);
    std::size_t levelsOfUndo() const { return m_levels; }

    // Called on the registering thread each time a step of the model is
    // complete: a group closed with steps in it, a registration made with no
    // group open, an undo or a redo that ran. Not while a group is open.
    void setStepEndHandler(Action handler) { m_stepEnded = std::move(handler); }

private:
    struct Step {
        const void* target;
        Action action;
    };
    using Group = std::vector<Step>;
    enum class State { Idle, Undoing, Redoing };

    void closeOpenGroup();
    void trim(std::deque<Group>& stack);
    void runGroup(std::deque<Group>& from, State state);
    void stepEnded() const;

    std::deque<Group> m_undoStack; // back is the newest
    std::deque<Group> m_redoStack;
    Group m_open;                  // the group being collected (grouping level > 0)
    Group m_replay;                // steps registered while undoing or redoing
    int m_groupingLevel = 0;
    int m_disabledLevel = 0;
    std::size_t m_levels = 0;
    State m_state = State::Idle;
    Action m_stepEnded;
};

} // namespace platform

/*
 * Keeps undo and redo as two stacks of step groups. A registration goes to m_open while grouping
 * is on, or straight to the undo stack as a group of one. During an undo or redo it goes to
 * m_replay instead, which then becomes one group on the opposite stack. m_state picks between
 * these paths and also turns an undo or redo called from inside a running one into a no-op.
 */
#include "platform/UndoManager.h"

#include <algorithm>
#include <utility>

namespace platform {

void UndoManager::registerUndo(const void* target, Action action)
{
    if (!action || !isUndoRegistrationEnabled())
        return;
    Step step{target, std::move(action)};
    // Returns before the redo stack is cleared: with two groups undone in turn, the second undo
    // would otherwise wipe the redo of the first.
    if (m_state != State::Idle) {
        m_replay.push_back(std::move(step));
        return;
    }
    m_redoStack.clear();
    if (m_groupingLevel > 0) {
        m_open.push_back(std::move(step));
        return;
    }
    m_undoStack.push_back(Group{std::move(step)});
    trim(m_undoStack);
    stepEnded();
}

void UndoManager::beginUndoGrouping() { ++m_groupingLevel; }

void UndoManager::endUndoGrouping()
{
    if (m_groupingLevel == 0)
        return;
    if (--m_groupingLevel == 0 && m_state == State::Idle && !m_open.empty()) {
        m_undoStack.push_back(std::move(m_open));
        m_open.clear();
        trim(m_undoStack);
        stepEnded();
    }
}

void UndoManager::closeOpenGroup()
{
    if (m_groupingLevel == 0)
        return;
    // Collapses nested levels so that one call closes the group: 3 becomes 1, then 0. The callers'
    // own later endUndoGrouping calls find 0 and do nothing.
    m_groupingLevel = 1;
    endUndoGrouping();
}

bool UndoManager::canUndo() const { return !m_undoStack.empty() || !m_open.empty(); }

bool UndoManager::canRedo() const { return !m_redoStack.empty(); }

void UndoManager::undo()
{
    if (m_state != State::Idle)
        return;
    closeOpenGroup();
    runGroup(m_undoStack, State::Undoing);
}

void UndoManager::redo()
{
    if (m_state != State::Idle)
        return;
    closeOpenGroup();
    runGroup(m_redoStack, State::Redoing);
}

void UndoManager::runGroup(std::deque<Group>& from, State state)
{
    if (from.empty())
        return;
    // Moved into a local first, so an action that clears the stacks leaves the group being run
    // intact.
    Group group = std::move(from.back());
    from.pop_back();
    m_state = state;
    m_replay.clear();
    for (auto it = group.rbegin(); it != group.rend(); ++it)
        it->action();
    m_state = State::Idle;
    if (!m_replay.empty()) {
        std::deque<Group>& to = state == State::Undoing ? m_redoStack : m_undoStack;
        to.push_back(std::move(m_replay));
        m_replay.clear();
        trim(to);
    }
    stepEnded();
}

void UndoManager::stepEnded() const
{
    if (m_stepEnded)
        m_stepEnded();
}

void UndoManager::removeAllActions()
{
    m_undoStack.clear();
    m_redoStack.clear();
    m_open.clear();
    m_replay.clear();
}

void UndoManager::removeAllActionsWithTarget(const void* target)
{
    const auto dropTarget = [target](Group& g) {
        g.erase(std::remove_if(g.begin(), g.end(), [target](const Step& s) { return s.target == target; }),
                g.end());
    };
    for (auto* stack : {&m_undoStack, &m_redoStack}) {
        for (Group& g : *stack)
            dropTarget(g);
        stack->erase(std::remove_if(stack->begin(), stack->end(), [](const Group& g) { return g.empty(); }),
                     stack->end());
    }
    dropTarget(m_open);
    dropTarget(m_replay);
}

void UndoManager::setLevelsOfUndo(std::size_t levels)
{
    m_levels = levels;
    trim(m_undoStack);
    trim(m_redoStack);
}

void UndoManager::trim(std::deque<Group>& stack)
{
    // With m_levels at 2 and three groups, the front one, the oldest, goes.
    while (m_levels > 0 && stack.size() > m_levels)
        stack.pop_front();
}

} // namespace platform

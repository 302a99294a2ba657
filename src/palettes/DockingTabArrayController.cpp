/*
 * Gives bounds-checked access to a window's tab entries: a read outside the list yields a default
 * entry, a replace or remove there does nothing, and an insert appends.
 */
#include "palettes/DockingTabArrayController.h"

#include "settings/SettingsKeys.h"

QVariantMap DockingTabEntry::toDictionary() const
{
    return {{settings::kTabType, qint64(tabType)},
            {settings::kTabPath, tabPath},
            {settings::kTabThumbSizeRate, tabThumbSizeRate}};
}

DockingTabEntry DockingTabArrayController::entryAt(qsizetype index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index) : DockingTabEntry();
}

void DockingTabArrayController::replaceEntry(qsizetype index, const DockingTabEntry& entry)
{
    if (index >= 0 && index < m_entries.size())
        m_entries[index] = entry;
}

void DockingTabArrayController::insertEntry(qsizetype index, const DockingTabEntry& entry)
{
    if (index < 0 || index >= m_entries.size())
        m_entries.append(entry);
    else
        m_entries.insert(index, entry);
}

// The selection index is not shifted: with 2 selected, removing entry 0 leaves it at 2 until a
// caller sets it.
void DockingTabArrayController::removeEntry(qsizetype index)
{
    if (index >= 0 && index < m_entries.size())
        m_entries.removeAt(index);
}

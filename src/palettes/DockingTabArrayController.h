#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// One tab of a palette window as its tab list and the stored layout hold it.
struct DockingTabEntry {
    int tabType = -1;
    QString tabPath;
    double tabThumbSizeRate = 1.0;

    // {"tabType", "tabPath", "tabThumbSizeRate"}.
    QVariantMap toDictionary() const;
    bool operator==(const DockingTabEntry&) const = default;
};

// The tab list of one palette window and its selection: entry i describes tab i
// of the bar and pane i of the tab view. A pane that changes its folder or rate
// replaces its entry here and then tells the window (updateTabArrayController).
class DockingTabArrayController {
public:
    const QList<DockingTabEntry>& arrangedObjects() const { return m_entries; }
    qsizetype count() const { return m_entries.size(); }
    // The entry at index; a default entry outside the list.
    DockingTabEntry entryAt(qsizetype index) const;
    void replaceEntry(qsizetype index, const DockingTabEntry& entry);

    // An index outside the list (negative or past the end) appends.
    void insertEntry(qsizetype index, const DockingTabEntry& entry);
    void removeEntry(qsizetype index);

    // -1 when nothing is selected.
    qsizetype selectionIndex() const { return m_selectionIndex; }
    void setSelectionIndex(qsizetype index) { m_selectionIndex = index; }

private:
    QList<DockingTabEntry> m_entries;
    qsizetype m_selectionIndex = -1;
};

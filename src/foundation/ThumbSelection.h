#pragma once

#include <QList>

#include <optional>

namespace foundation {

// The selection rules of a thumbnail grid, without the grid: indexes into the
// shown items, the current item first, an anchor for ranges, and the selection
// of an open context menu, which commands use instead while it exists.
class ThumbSelection {
public:
    enum class Arrow { Right, Down, Left, Up };
    // How a cell is drawn.
    enum class CellState { Plain, Active, Selected };

    struct ClickResult {
        bool hit = false;      // the point lay in a cell
        bool changed = false;  // the selection is another one now
        bool notify = false;   // "SelectThumbnail" is to be posted
    };

    const QList<qint64>& selIndexes() const { return m_selIndexes; }
    // Becomes the selection; without multiple selection only its first entry.
    void setSelIndexArray(const QList<qint64>& indexes);
    void removeSelIndexes() { m_selIndexes.clear(); }
    qint64 selectCount() const { return m_selIndexes.size(); }
    bool isSelected(qint64 index) const { return m_selIndexes.contains(index); }

    // The current item; -1 with nothing selected.
    qint64 currentIndex() const { return m_selIndexes.isEmpty() ? -1 : m_selIndexes.first(); }
    // Moves an index that is selected to the front; others change nothing.
    void setCurrentIndex(qint64 index);

    qint64 baseIndex() const { return m_baseIndex; }
    void setBaseIndex(qint64 index) { m_baseIndex = index; }
    bool allowMutiSelect() const { return m_allowMutiSelect; }
    void setAllowMutiSelect(bool allow) { m_allowMutiSelect = allow; }

    // A click on the shown item hitIndex (-1: on no item). Without the drag
    // flag or Command (with multiple selection) the selection starts empty.
    ClickResult click(qint64 hitIndex, bool isDrag, bool shiftDown, bool commandDown);
    // Arrow keys over count shown items laid out in columns; false when the key
    // is not handled here (the platform's default applies).
    bool arrowKey(Arrow arrow, bool optionDown, bool shiftDown, qint64 columns, bool isWide, qint64 count);
    void selectAll(qint64 count);

    // The context menu opened at the shown item hitIndex (-1: off the items):
    // its selection is the selection when that item is selected, else the item.
    void selectInContextMenu(qint64 hitIndex);
    // The same for grids whose menu adds an unselected item to the selection.
    void setContextMenuSelection(std::optional<QList<qint64>> indexes)
    {
        m_rightClickNow = true;
        m_tmpSelIndexes = std::move(indexes);
    }
    // Drops the context-menu selection; false when there was none.
    bool dropContextMenuSelection();
    const std::optional<QList<qint64>>& tmpSelIndexes() const { return m_tmpSelIndexes; }
    bool rightClickNow() const { return m_rightClickNow; }
    qint64 rightClickCount() const { return m_tmpSelIndexes ? m_tmpSelIndexes->size() : 0; }

    // What commands work on: the context-menu selection when it is not empty,
    // else the selection.
    QList<qint64> selectIndexesArray() const;
    CellState cellState(qint64 index) const;
    // The same from what the caller knows of the cell, for drawing many cells:
    // whether it is selected, whether it is in the context-menu selection, and
    // contextMenuIsSelection() taken once.
    CellState cellState(bool selected, bool inContextMenu, bool menuIsSelection) const;
    // The context-menu selection (none counting as empty) equals the selection.
    bool contextMenuIsSelection() const;

private:
    QList<qint64> m_selIndexes;
    qint64 m_baseIndex = -1;
    bool m_allowMutiSelect = true;
    std::optional<QList<qint64>> m_tmpSelIndexes;
    bool m_rightClickNow = false;
};

} // namespace foundation

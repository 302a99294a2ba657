/*
 * Keeps a grid's selection as a list of indexes whose first entry is the current item, next to an
 * anchor from which ranges are stretched. Clicks and arrow keys build a new list, then move the
 * item they reached to the front, so order carries meaning and lists with the same indexes in
 * another order differ. A context menu's selection is held apart and leaves the real one
 * untouched; commands and cell states consult both.
 */
#include "foundation/ThumbSelection.h"

#include <QSet>

#include <algorithm>

namespace foundation {

namespace {

// Every index from first to last (both included), skipping those below 0.
QList<qint64> indexRange(qint64 first, qint64 last)
{
    QList<qint64> range;
    // An anchor or current index of -1 thus starts the range at item 0.
    first = std::max<qint64>(first, 0);
    if (last >= first)
        range.reserve(last - first + 1);
    for (qint64 k = first; k <= last; ++k)
        range.append(k);
    return range;
}

void moveToFront(QList<qint64>& list, qint64 index)
{
    // An index not found (-1) and one already in front (0) both leave the list alone.
    const qsizetype at = list.indexOf(index);
    if (at > 0)
        list.move(at, 0);
}

} // namespace

void ThumbSelection::setSelIndexArray(const QList<qint64>& indexes)
{
    m_selIndexes = !m_allowMutiSelect && indexes.size() > 1 ? indexes.mid(0, 1) : indexes;
}

void ThumbSelection::setCurrentIndex(qint64 index)
{
    moveToFront(m_selIndexes, index);
}

ThumbSelection::ClickResult ThumbSelection::click(qint64 hitIndex, bool isDrag, bool shiftDown, bool commandDown)
{
    QList<qint64> work = m_selIndexes;
    bool changed = false;
    if (!(isDrag || (commandDown && m_allowMutiSelect))) {
        // Emptied first, so the contains test below fails and a plain click on 5 in {2, 5} selects
        // 5 alone instead of toggling it off.
        work.clear();
        changed = true;
    }
    const bool hit = hitIndex >= 0;
    if (hit) {
        if (shiftDown && m_allowMutiSelect) {
            const qint64 anchor = m_baseIndex;
            // Indexes above the anchor go and those below stay, then the range is added. With
            // Command, anchor 3 and {3, 7}, a hit on 5 gives 3, 4, 5, then 5 moves to the front.
            // The anchor stays for the next Shift-click.
            work.removeIf([anchor](qint64 k) { return k > anchor; });
            QSet<qint64> present(work.cbegin(), work.cend());
            for (const qint64 k : indexRange(std::min(hitIndex, anchor), std::max(hitIndex, anchor)))
                if (!present.contains(k))
                    work.append(k);
            changed = true;
        } else if (!work.contains(hitIndex)) {
            work.append(hitIndex);
            m_baseIndex = hitIndex;
            changed = true;
        } else if (!shiftDown) {
            work.removeAll(hitIndex);
            // Deselecting moves the anchor to the nearest selected index above, else the nearest
            // below, else -1: taking 5 out of {2, 5, 9} gives 9.
            qint64 above = -1;
            qint64 below = -1;
            for (const qint64 k : work) {
                if (k > hitIndex && (above < 0 || k < above))
                    above = k;
                if (k < hitIndex && k > below)
                    below = k;
            }
            m_baseIndex = above >= 0 ? above : below;
            changed = true;
        }
    }
    // The lists decide, not the flag alone: clicking the only selected item rebuilds the same
    // list, which is reported as unchanged but still notifies.
    if (changed && work != m_selIndexes) {
        m_selIndexes = work;
        if (hit)
            moveToFront(m_selIndexes, hitIndex);
        return {hit, true, true};
    }
    return {hit, false, hit};
}

bool ThumbSelection::arrowKey(Arrow arrow, bool optionDown, bool shiftDown, qint64 columns, bool isWide,
                              qint64 count)
{
    if (count <= 0)
        return false;
    const bool extending = shiftDown && m_allowMutiSelect;
    const bool forward = arrow == Arrow::Right || arrow == Arrow::Down;
    const qint64 last = count - 1;
    const qint64 current = currentIndex();

    if (optionDown) {
        if (!extending) {
            if (m_selIndexes.isEmpty())
                return false;
            const qint64 target = forward ? last : 0;
            m_selIndexes = {target};
            m_baseIndex = target;
        } else {
            // The anchor is taken before the list is replaced. With 10 items and current 4,
            // forward selects 4 to 9 with 9 as the current item.
            m_baseIndex = current;
            if (forward) {
                m_selIndexes = indexRange(current, last);
                moveToFront(m_selIndexes, last);
            } else {
                m_selIndexes = indexRange(0, current);
                moveToFront(m_selIndexes, current);
            }
        }
        return true;
    }

    if (!extending) {
        const bool byRow = !isWide && (arrow == Arrow::Down || arrow == Arrow::Up);
        const qint64 step = byRow ? std::max<qint64>(1, columns) : 1;
        // Held within the items: with 10 items in 4 columns, Down from 7 aims at 11 and lands on
        // 9, and Up from 2 lands on 0.
        const qint64 target = forward ? std::min(current + step, last) : std::max<qint64>(current - step, 0);
        m_selIndexes = {target};
        m_baseIndex = target;
        return true;
    }

    if (m_selIndexes.isEmpty())
        return false;
    qint64 end = current;
    if (forward && current < last)
        end = current + 1;
    else if (!forward && current > 0)
        end = current - 1;
    // Rebuilt from the anchor, so stepping back shrinks the range: anchor 4 and current 6 with
    // Left leave 4 and 5, 5 being current. Selected indexes outside the range are dropped.
    m_selIndexes = indexRange(std::min(m_baseIndex, end), std::max(m_baseIndex, end));
    moveToFront(m_selIndexes, end);
    return true;
}

void ThumbSelection::selectAll(qint64 count)
{
    m_selIndexes = indexRange(0, count - 1);
}

void ThumbSelection::selectInContextMenu(qint64 hitIndex)
{
    m_rightClickNow = true;
    m_tmpSelIndexes.reset();
    if (hitIndex < 0)
        return;
    if (m_selIndexes.contains(hitIndex))
        m_tmpSelIndexes = m_selIndexes;
    else
        m_tmpSelIndexes = QList<qint64>{hitIndex};
}

bool ThumbSelection::dropContextMenuSelection()
{
    if (!m_tmpSelIndexes)
        return false;
    m_tmpSelIndexes.reset();
    m_rightClickNow = false;
    return true;
}

QList<qint64> ThumbSelection::selectIndexesArray() const
{
    if (m_tmpSelIndexes && !m_tmpSelIndexes->isEmpty())
        return *m_tmpSelIndexes;
    return m_selIndexes;
}

ThumbSelection::CellState ThumbSelection::cellState(qint64 index) const
{
    const bool selected = m_selIndexes.contains(index);
    const bool inMenu = m_tmpSelIndexes && m_tmpSelIndexes->contains(index);
    return cellState(selected, inMenu, contextMenuIsSelection());
}

bool ThumbSelection::contextMenuIsSelection() const
{
    // Compares order too, so {3, 5} and {5, 3} are not equal.
    return m_tmpSelIndexes.value_or(QList<qint64>()) == m_selIndexes;
}

ThumbSelection::CellState ThumbSelection::cellState(bool selected, bool inContextMenu, bool menuIsSelection) const
{
    // With {2, 5} selected, a menu on 7 leaves 2 and 5 Selected and makes 7 Active; a menu on 5
    // covers the whole selection and turns both Active.
    if (selected && !(m_rightClickNow && menuIsSelection))
        return CellState::Selected;
    if ((m_rightClickNow && inContextMenu) || selected)
        return CellState::Active;
    return CellState::Plain;
}

} // namespace foundation

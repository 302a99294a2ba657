/*
 * Lays out the frame fields for selections treated as one object and fills them from reports.
 */
#include "editors/SelectionMenuViews.h"

#include "canvas/CanvasKeys.h"

#include <QHBoxLayout>

namespace editors {

SelectionMenuView::SelectionMenuView(int objectType, QWidget* parent)
    : RectMenuPane(objectType, EntryPaths::Shared, parent)
{
    auto* layout = new QHBoxLayout(this);
    addRectFields(layout);
    layout->addStretch(1);
}

void SelectionMenuView::resetLocate()
{
    clearFields();
    setCreateObjectMenuEditable(false);
}

void HeteroMenuView::setDataInfo(const QVariantMap& info)
{
    // Enabling comes first because an earlier locked report may have left the fields disabled; the
    // lock is applied after the values are shown, and the grouped look last.
    setCreateObjectMenuEditable(true);
    showRect(info);
    if (info.value(canvas::kAppMenuIsLocked).toBool())
        setCreateObjectMenuEditable(false);
    setGroupedLook(info.value(canvas::kAppMenuIsGrouped).toBool());
}

void GroupMenuView::setDataInfo(const QVariantMap& info)
{
    // Lock and grouping are not looked at: a group's fields stay usable.
    setCreateObjectMenuEditable(true);
    showRect(info);
}

} // namespace editors

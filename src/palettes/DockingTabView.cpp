/*
 * Builds and holds the panes of a palette window as pages of a stacked widget, where page index
 * and tab index are meant to agree. A new pane is set up from the tab controller's entry at its
 * own index, so the controller has to be set before panes are made; a pane from elsewhere is
 * handed over as an owned pointer. Panes are told when they join the stack and before they leave
 * it. A tab-change notification ends in followSelection, which turns the stack to the controller's
 * selection.
 */
#include "palettes/DockingTabView.h"

#include "foundation/ui/BaseThumbnailView.h"
#include "foundation/ui/WindowNumber.h"
#include "palettes/DockingTabArrayController.h"
#include "palettes/DockingView.h"
#include "palettes/PalettesKeys.h"
#include "platform/MainThread.h"

DockingTabView::DockingTabView(QWidget* parent)
    : QStackedWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    auto& center = platform::NotificationCenter::defaultCenter();
    m_tabChanged = platform::ObserverGuard(
        center, center.addObserver(palettes::kDockingTabChanged, nullptr, [this](const platform::Notification& note) {
            const qint64 winNo = note.userInfo.value(palettes::kWinNo).toLongLong();
            // The window number is taken from the note beforehand, but this widget is touched
            // inside the main-thread block.
            platform::runOnMainThread(
                [this, winNo] {
                    if (winNo >= 0 && winNo == foundation::windowNumber(this))
                        followSelection();
                },
                true);
        }));
}

DockingTabView::~DockingTabView() = default;

DockingView* DockingTabView::makePane(qsizetype index)
{
    const DockingTabEntry entry = m_tabArrayController ? m_tabArrayController->entryAt(index) : DockingTabEntry();
    DockingView* pane = palettes::makeDockingView(entry.tabType);
    // A type that is not allowed gives null; the placeholder keeps page and tab indexes in step.
    if (!pane)
        pane = new PlaceholderDockingView;
    // The type comes before the path, because setFolderPath may start a listing and makeCategory
    // picks its root by type.
    pane->setViewType(entry.tabType);
    switch (entry.tabType) {
    case palettes::kTabBox:
        pane->setFolderPath(entry.tabPath);
        pane->makeCategory();
        pane->makeSelectBoxNumber();
        break;
    case palettes::kTabStencil:
    case palettes::kTabSloppyBorder:
    case palettes::kTabBoard:
    case palettes::kTabIllust:
    case palettes::kTabGuideLine:
    case palettes::kTabPageTemplate:
        pane->setFolderPath(entry.tabPath);
        pane->makeCategory();
        break;
    case palettes::kTabFolder:
        pane->setFolderPath(entry.tabPath);
        pane->makeChildFolder();
        break;
    default:
        pane->setFolderPath(entry.tabPath);
        break;
    }
    pane->setTabArrayController(m_tabArrayController);
    pane->setThumbRate(entry.tabThumbSizeRate);
    insertWidget(int(index), pane);
    pane->addedTabView();
    return pane;
}

DockingView* DockingTabView::addDockingTabViewItem() { return makePane(count()); }

DockingView* DockingTabView::insertDockingTabViewItem(qsizetype index)
{
    if (index < 0 || index > count())
        index = count();
    return makePane(index);
}

bool DockingTabView::insertDockingTabViewItem(std::unique_ptr<DockingView> owned, qsizetype index)
{
    // index == count() is refused here; appending goes through insertDockingTabViewItemLast. On
    // false the pane is deleted with the owned pointer.
    if (!owned || index < 0 || index >= count())
        return false;
    DockingView* pane = owned.release();
    insertWidget(int(index), pane);
    pane->addedTabView();
    return true;
}

void DockingTabView::insertDockingTabViewItemLast(std::unique_ptr<DockingView> owned)
{
    if (!owned)
        return;
    DockingView* pane = owned.release();
    addWidget(pane);
    pane->addedTabView();
}

std::unique_ptr<DockingView> DockingTabView::takeDockingTabViewItem(qsizetype index)
{
    std::unique_ptr<DockingView> pane(paneAt(index));
    if (!pane)
        return nullptr;
    pane->removedTabView();
    removeWidget(pane.get());
    // removeWidget leaves the pane a child of the stack. Clearing the parent makes the returned
    // pointer the sole owner.
    pane->setParent(nullptr);
    return pane;
}

bool DockingTabView::delDockingTabViewItem(qsizetype index)
{
    // The returned pointer is a temporary, so the pane is deleted when this statement ends.
    return takeDockingTabViewItem(index) != nullptr;
}

DockingView* DockingTabView::paneAt(qsizetype index) const
{
    return index >= 0 && index < count() ? qobject_cast<DockingView*>(widget(int(index))) : nullptr;
}

DockingView* DockingTabView::selectedPane() const { return qobject_cast<DockingView*>(currentWidget()); }

void DockingTabView::followSelection()
{
    const qsizetype index = m_tabArrayController ? m_tabArrayController->selectionIndex() : -1;
    // Without a valid selection the current page stays, and it is still adjusted below.
    if (index >= 0 && index < count())
        setCurrentIndex(int(index));
    if (DockingView* pane = selectedPane()) {
        pane->adjustThumbnaiView();
        if (BaseThumbnailView* grid = pane->thumbnailView())
            grid->update();
    }
}

/*
 * Puts the collaboration grid into a photo pane, fills the pane menu and lists the photos again
 * when a reload is announced. The constructor hands a new grid to the base class, adds the menu
 * parts, and sorts once the grid and the status bar are in place. A reload may be announced on any
 * thread but reaches the grid on the main thread.
 */
#include "palettes/DockingPirolexFolderView.h"

#include "foundation/ui/MouseOverButton.h"
#include "palettes/DockingPirolexThumbnailView.h"
#include "palettes/PalettesKeys.h"
#include "platform/MainThread.h"
#include "project/ui/ProjectFlowKeys.h"

#include <QComboBox>
#include <QMenu>
#include <QToolButton>

DockingPirolexFolderView::DockingPirolexFolderView(QWidget* parent)
    : DockingPhotoView(new DockingPirolexThumbnailView, parent)
    , m_grid(static_cast<DockingPirolexThumbnailView*>(photoGrid()))
{
    QMenu* menu = myMenu();
    addSortMenus(menu);
    addOtherApplicationsItem(menu);
    addPropertiesItem(menu);
    menu->addSeparator();

    setViewType(palettes::kTabPirolexFolder);
    setThumbnailGrid(m_grid);
    createStatusBar();
    executionSort();

    auto& center = platform::NotificationCenter::defaultCenter();
    m_reloadObserver = platform::ObserverGuard(
        center, center.addObserver(project::kReloadPirolexFolder, nullptr, [this](const platform::Notification&) {
            // A project task's worker posts it too; the pane is the main thread's.
            if (platform::isMainThread())
                reloadPirolexFolderNotification();
            else
                platform::queueOnMainThread(this, [this] { reloadPirolexFolderNotification(); });
        }));
}

DockingPirolexFolderView::~DockingPirolexFolderView()
{
    // Ends the observation before the rest of the pane is taken apart, so a late notification does
    // not reach a half-destroyed object.
    m_reloadObserver = {};
}

void DockingPirolexFolderView::reloadPirolexFolderNotification()
{
    m_grid->reloadPirolexFolder();
}

void DockingPirolexFolderView::showMenu()
{
    // Has to come before prepareFileMenuItems, which switches the two file items off when nothing
    // is selected and would otherwise be overruled.
    enableAllMenuItems(myMenu());
    prepareFileMenuItems();
    DockingView::showMenu();
}

void DockingPirolexFolderView::setToolBarFrame()
{
    if (!m_grid) {
        DockingView::setToolBarFrame();
        return;
    }
    QWidget* sortTypes = sortTypePopup();
    QWidget* sortOrder = sortOrderButton();
    QWidget* slider = thumbnailSliderButton();
    // With the widths set by the constructor this is kMarginR + 130 + 26 + 26; a pane of exactly
    // that width still keeps one line.
    if (width() < kMarginR + sortTypes->width() + sortOrder->width() + slider->width())
        layoutToolbarLines({{sortTypes}, {sortOrder, slider}});
    else
        layoutToolbarLines({{sortTypes, sortOrder, slider}});
}

double DockingPirolexFolderView::sliderThumbRate(double value) const
{
    // Slider 0 gives 0.5, 50 gives 1.25 and 100 gives 2.0.
    return value * 1.5 / 100 + 0.5;
}

double DockingPirolexFolderView::sliderValueOfThumbRate(double rate) const
{
    // The exact inverse of sliderThumbRate, so the two must change together: factor 1.25 gives 50.
    return (rate - 0.5) / 1.5 * 100;
}

/*
 * Keeps an ordered row of tab widgets, places them left to right from the first shown one, and
 * scrolls the row with two arrows when it outgrows the bar. Inserting, taking or scrolling changes
 * the vector or m_firstTabIndex and then runs updateDockingTab, which positions the tabs, sums
 * their widths and lets controlArrow settle the arrows. Selecting a tab marks it active, moves the
 * controller's selection and posts a notification. New tabs read their type and path from the
 * controller, so the entry has to be in its list before the tab is made.
 */
#include "palettes/DockingTab.h"

#include "foundation/ui/WindowNumber.h"
#include "palettes/DockingTabArrayController.h"
#include "palettes/DockingTabItem.h"
#include "palettes/DockingWindowController.h"
#include "palettes/PalettesKeys.h"
#include "platform/NotificationCenter.h"
#include "settings/AppDelegateState.h"

#include <QToolButton>

#include <cmath>

namespace {

const QString kDockingTabOnImage = QStringLiteral("tab_on.png");
const QString kDockingTabOffImage = QStringLiteral("tab_off.png");

bool dockingTabFolderDisplayOn() { return AppDelegateState::sharedInstance().isFolderReference(); }

} // namespace

DockingTab::DockingTab(QWidget* parent)
    : TabStripBar(parent)
{
}

DockingTab::~DockingTab() = default;

DockingManager* DockingTab::dockingManager() const { return m_window ? m_window->dockingManager() : nullptr; }

DockingTabItem* DockingTab::makeTabItem(qsizetype index)
{
    // Without a controller, or with no entry at index, the tab gets the default entry: type -1 and
    // an empty path.
    const DockingTabEntry entry = m_tabArrayController ? m_tabArrayController->entryAt(index) : DockingTabEntry();
    auto* item = new DockingTabItem(this);
    item->setDockingTab(this);
    item->setTabImage(kDockingTabOnImage);
    item->setTabImageInactive(kDockingTabOffImage);
    item->setTabType(entry.tabType, entry.tabPath);
    item->setTabIndex(int(index));
    m_dockingTabItemArray.insert(m_dockingTabItemArray.begin() + index, item);
    item->show();
    // Selection looks the tab up in the vector, so this has to follow the insert.
    selectDockingTabItem(item);
    updateDockingTab();
    return item;
}

DockingTabItem* DockingTab::addDockingTabItem()
{
    return makeTabItem(countDockingTabItem());
}

DockingTabItem* DockingTab::insertDockingTabItem(qsizetype index)
{
    if (index < 0 || index > countDockingTabItem())
        index = countDockingTabItem();
    return makeTabItem(index);
}

bool DockingTab::insertDockingTabItem(std::unique_ptr<DockingTabItem> owned, qsizetype index)
{
    // With three tabs, index 3 is refused here; insertDockingTabItemLast handles the end of the
    // row. A refused tab is destroyed when owned goes out of scope.
    if (!owned || index < 0 || index >= countDockingTabItem())
        return false;
    // Ownership passes from the pointer to the Qt parent set on the next line; the vector only
    // refers to the tab.
    DockingTabItem* item = owned.release();
    item->setParent(this);
    item->setDockingTab(this);
    item->setTabIndex(int(index));
    m_dockingTabItemArray.insert(m_dockingTabItemArray.begin() + index, item);
    item->show();
    updateDockingTab();
    return true;
}

void DockingTab::insertDockingTabItemLast(std::unique_ptr<DockingTabItem> owned)
{
    if (!owned)
        return;
    DockingTabItem* item = owned.release();
    item->setParent(this);
    item->setDockingTab(this);
    item->setTabIndex(int(countDockingTabItem()));
    m_dockingTabItemArray.push_back(item);
    item->show();
    updateDockingTab();
}

std::unique_ptr<DockingTabItem> DockingTab::takeDockingTabItem(qsizetype index)
{
    if (index < 0 || index >= countDockingTabItem())
        return nullptr;
    // Runs before the erase, while the old positions still hold: taking tab 1 of four lowers the
    // stored numbers of tabs 2 and 3 by one.
    for (qsizetype i = index + 1; i < countDockingTabItem(); ++i)
        m_dockingTabItemArray[size_t(i)]->setTabIndex(m_dockingTabItemArray[size_t(i)]->tabIndex() - 1);
    std::unique_ptr<DockingTabItem> item(m_dockingTabItemArray[size_t(index)]);
    m_dockingTabItemArray.erase(m_dockingTabItemArray.begin() + index);
    item->hide();
    // Detaching from the parent leaves the returned pointer as the sole owner; otherwise the bar
    // would delete the tab as well.
    item->setParent(nullptr);
    item->setDockingTab(nullptr);
    // Keeps the row from starting past its end: with four tabs and the first shown at 3, taking
    // one leaves three tabs and the start moves to 2.
    if (m_firstTabIndex > 0 && m_firstTabIndex >= countDockingTabItem())
        m_firstTabIndex = std::max<qsizetype>(0, countDockingTabItem() - 1);
    updateDockingTab();
    if (!m_dockingTabItemArray.empty())
        selectDockingTabItemAtIndex(index < countDockingTabItem() ? index : 0);
    return item;
}

bool DockingTab::delDockingTabItem(qsizetype index)
{
    // The returned pointer is a temporary, so the tab is deleted at the end of this statement.
    return takeDockingTabItem(index) != nullptr;
}

void DockingTab::selectDockingTabItem(DockingTabItem* item)
{
    selectDockingTabItemAtIndex(indexOfTabItem(item));
}

void DockingTab::selectDockingTabItemAtIndex(qsizetype index)
{
    // The loop runs ahead of the range check, which is how an unmatched index clears the active
    // tab yet leaves the controller's selection alone.
    for (qsizetype i = 0; i < countDockingTabItem(); ++i)
        m_dockingTabItemArray[size_t(i)]->setIsActive(i == index);
    if (index < 0 || index >= countDockingTabItem())
        return;
    if (m_tabArrayController)
        m_tabArrayController->setSelectionIndex(index);
    platform::NotificationCenter::defaultCenter().post(palettes::kDockingTabChanged, this,
                                                       {{palettes::kWinNo, foundation::windowNumber(this)}});
}

DockingTabItem* DockingTab::tabItemAt(qsizetype index) const
{
    return index >= 0 && index < countDockingTabItem() ? m_dockingTabItemArray[size_t(index)] : nullptr;
}

qsizetype DockingTab::indexOfTabItem(const DockingTabItem* item) const
{
    if (!item)
        return -1;
    const auto found = std::find(m_dockingTabItemArray.begin(), m_dockingTabItemArray.end(), item);
    return found == m_dockingTabItemArray.end() ? -1 : qsizetype(found - m_dockingTabItemArray.begin());
}

qsizetype DockingTab::getInsertIndex(double x) const
{
    double sum = 0;
    for (qsizetype i = std::max<qsizetype>(m_firstTabIndex, 0); i < countDockingTabItem(); ++i) {
        // With three tabs 100 wide and the first at 0, x = 150 gives 1, the tab under the pointer,
        // and x = 350 gives 3, the end of the row.
        sum += m_dockingTabItemArray[size_t(i)]->tabSize().width();
        if (sum > x)
            return i;
    }
    return countDockingTabItem();
}

bool DockingTab::isFolderTabHidden(qsizetype index) const
{
    const DockingTabItem* item = tabItemAt(index);
    return item && item->tabType() == palettes::kTabFolder && !dockingTabFolderDisplayOn();
}

void DockingTab::updateDockingTab()
{
    const bool folderDisplay = dockingTabFolderDisplayOn();
    qint64 sum = 0;
    for (qsizetype i = 0; i < countDockingTabItem(); ++i) {
        DockingTabItem* item = m_dockingTabItemArray[size_t(i)];
        if (i < m_firstTabIndex || (!folderDisplay && item->tabType() == palettes::kTabFolder)) {
            item->hide();
            continue;
        }
        item->move(int(sum), 0);
        item->show();
        // Truncating after each tab keeps the sum equal to the whole-pixel position used by move:
        // widths 80.6 and 70.6 give 80, then 150.
        sum = qint64(std::trunc(double(sum) + item->tabSize().width()));
    }
    // Covers placed tabs only. Scrolled-out tabs add nothing, so code testing whether one more
    // would fit adds that tab's width itself.
    m_tabWidthSum = sum;
    raiseArrows();
    if (!window()->isVisible())
        updateFirstTabIndexOfHiddenWindow();
    // controlArrow may call scrollBackOne, which comes back here. The flag lets that inner call
    // place the tabs without entering controlArrow again, so the two cannot recurse.
    if (!m_inLayout) {
        m_inLayout = true;
        controlArrow();
        m_inLayout = false;
    }
    update();
}

void DockingTab::controlArrow()
{
    const double w = width();
    const qsizetype n = countDockingTabItem();
    // A single tab gets no arrows however wide it is, as there is nothing to scroll to.
    if (double(m_tabWidthSum) >= w && n >= 2) {
        showArrows(true);
        arrowBgButton()->setEnabled(true);
        arrowLeftButton()->setEnabled(true);
        arrowRightButton()->setEnabled(true);
    } else {
        if (m_firstTabIndex == 0) {
            showArrows(false);
        } else if (m_firstTabIndex == 1) {
            // Going back from 1 to 0 shows the whole row, so no room for arrows is counted: in a
            // bar 300 wide, 180 shown plus a first tab of 100 is 280, which fits, and the arrows
            // go.
            if (double(m_tabWidthSum) + m_dockingTabItemArray[0]->tabSize().width() < w) {
                scrollBackOne();
                showArrows(false);
            }
        } else if (m_firstTabIndex >= 2 && m_firstTabIndex <= n) {
            // Tabs remain to the left after this step, so the arrows stay and their width counts
            // too.
            if (double(m_tabWidthSum) + m_dockingTabItemArray[size_t(m_firstTabIndex - 1)]->tabSize().width()
                    + arrowsWidth()
                < w)
                scrollBackOne();
        }
        if (m_firstTabIndex >= 1)
            arrowRightButton()->setEnabled(w < double(m_tabWidthSum) + arrowsWidth());
    }
    // The ends of the row override the states set above: nothing further to the right, or no
    // showable tab further to the left.
    if (m_firstTabIndex >= n - 1)
        arrowRightButton()->setEnabled(false);
    else if (m_firstTabIndex <= currentFirstTabIndexWithoutHiddenFolderReferenceTab())
        arrowLeftButton()->setEnabled(false);
}

void DockingTab::scrollBackOne()
{
    --m_firstTabIndex;
    // Steps over hidden folder tabs. With the folder display off and the row folder, A, B starting
    // at A, the search runs to -1 and the start returns to 1.
    while (m_firstTabIndex >= 0 && isFolderTabHidden(m_firstTabIndex))
        --m_firstTabIndex;
    if (m_firstTabIndex < 0)
        m_firstTabIndex = currentFirstTabIndexWithoutHiddenFolderReferenceTab();
    updateDockingTab();
}

qsizetype DockingTab::currentFirstTabIndexWithoutHiddenFolderReferenceTab() const
{
    if (dockingTabFolderDisplayOn())
        return 0;
    for (qsizetype i = 0; i < countDockingTabItem(); ++i)
        if (m_dockingTabItemArray[size_t(i)]->tabType() != palettes::kTabFolder)
            return i;
    // Reached when the row is empty or holds only hidden folder tabs.
    return countDockingTabItem();
}

void DockingTab::updateFirstTabIndexOfHiddenWindow()
{
    const double w = width();
    const qsizetype n = countDockingTabItem();
    // Goes on only if the shown tabs fit, or there are fewer than two, and a tab is scrolled out
    // on the left.
    if (!(w > double(m_tabWidthSum) || n < 2) || m_firstTabIndex <= 0 || m_firstTabIndex > n)
        return;
    double needed = double(m_tabWidthSum) + m_dockingTabItemArray[size_t(m_firstTabIndex - 1)]->tabSize().width();
    // Stepping back from 1 leaves nothing scrolled out, so arrow room is needed only from 2 on.
    if (m_firstTabIndex >= 2)
        needed += arrowsWidth();
    if (w > needed)
        --m_firstTabIndex;
}

void DockingTab::actionArrowLeft()
{
    // Enabled before the scroll, because the layout it triggers may disable the arrow again; the
    // other order would undo that decision.
    arrowRightButton()->setEnabled(true);
    scrollBackOne();
}

void DockingTab::actionArrowRight()
{
    arrowLeftButton()->setEnabled(true);
    const qsizetype last = countDockingTabItem() - 1;
    if (m_firstTabIndex < last)
        ++m_firstTabIndex;
    // Both steps stop at the last tab, so the row cannot start past its end.
    while (m_firstTabIndex < last && isFolderTabHidden(m_firstTabIndex))
        ++m_firstTabIndex;
    updateDockingTab();
}

void DockingTab::dockingTabUpdate()
{
    if (!m_tabArrayController)
        return;
    const qsizetype index = m_tabArrayController->selectionIndex();
    DockingTabItem* item = tabItemAt(index);
    if (!item)
        return;
    const DockingTabEntry entry = m_tabArrayController->entryAt(index);
    item->setTabType(entry.tabType, entry.tabPath);
    item->setTabImage(kDockingTabOnImage);
    item->setTabImageInactive(kDockingTabOffImage);
    // A new title can change the tab's width, so the tabs after it have to be placed again.
    updateDockingTab();
}

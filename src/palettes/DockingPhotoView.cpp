/*
 * Builds the sort, size and menu controls of a photo pane and turns what is chosen in them into
 * settings of the grid, which does the sorting and filtering. The sort pop-up and the sort submenu
 * both lead to changeSortType, the order button and the order submenu to changeSortOrder, and both
 * methods end with executionSort and a repaint. The menu parts come from separate calls, so their
 * pointers stay null until a concrete pane adds them, and the code here tests for that.
 */
#include "palettes/DockingPhotoView.h"

#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/TKRUtils_menus.h"
#include "foundation/UiPictures.h"
#include "palettes/DockingPhotoThumbnailView.h"
#include "platform/LocalizedStrings.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>

#include <array>

namespace {

// The position is the entry's index everywhere: in the pop-up, in the sort submenu, in setSortedBy
// and in setDisplayType, which takes 3 as unused and 4 as used. Reordering the keys would change
// what an index means.
constexpr std::array<const char*, 5> kPhotoSortEntries = {
    "STR_MENU_F_SORT_TYPE_FILENAME", "STR_MENU_F_SORT_TYPE_FILESIZE", "STR_MENU_F_SORT_TYPE_DAY",
    "STR_PAIN_FOLDER_FILENAME_ONLY_UNUSED", "STR_PAIN_FOLDER_FILENAME_ONLY_USED"};

QString photoPaneText(const char* key) { return platform::localized(QString::fromLatin1(key)); }

} // namespace

DockingPhotoView::DockingPhotoView(DockingPhotoThumbnailView* grid, QWidget* parent)
    : DockingView(parent)
    , m_photoGrid(grid)
{
    m_sortTypePopUp = new QComboBox(this);
    m_sortTypePopUp->resize(kSortPopupWidth, kControlHeight);
    for (const char* key : kPhotoSortEntries)
        m_sortTypePopUp->addItem(photoPaneText(key));
    m_sortOrderButton = imageButton(this, QStringLiteral("imgwin_btn_03"), QStringLiteral("imgwin_btn_03_hov"),
                                    QStringLiteral("\u2191"));
    QToolButton* slider = thumbnailSliderButton();
    slider->setParent(this);
    slider->resize(kButtonWidth, kControlHeight);
    menuButton()->setParent(this);
    menuButton()->resize(kButtonWidth, kControlHeight);

    m_sortTypePopUp->setToolTip(photoPaneText("STR_MENU_F_P_FOLDER_SORT_TYPE"));
    m_sortOrderButton->setToolTip(photoPaneText("STR_MENU_F_P_SORT_ASCENDING"));
    slider->setToolTip(photoPaneText("STR_MENU_F_P_THUMB_SIZE"));
    menuButton()->setToolTip(photoPaneText("STR_MENU_F_P_SORT_MENU_BTN"));

    // QComboBox::activated also fires when the entry already shown is picked again, which is how
    // the pop-up turns the direction. It does not fire for setCurrentIndex, so changeSortType can
    // set the pop-up without calling itself.
    connect(m_sortTypePopUp, &QComboBox::activated, this, [this](int index) { changeSortType(index); });
    connect(m_sortOrderButton, &QAbstractButton::clicked, this, [this] { changeSortOrder(-1); });
    // Kept for the life of the pane and refilled by prepareFileMenuItems; it is a submenu only
    // while the item points to it.
    m_otherApplications = new QMenu(this);
}

DockingPhotoView::~DockingPhotoView() = default;

MouseOverButton* DockingPhotoView::imageButton(QWidget* parent, const QString& image, const QString& hover,
                                               const QString& title)
{
    auto* button = new MouseOverButton(parent);
    const QPixmap normal = foundation::uiPixmap(image);
    button->setNormalImage(normal);
    button->setMouseOverImage(foundation::uiPixmap(hover));
    button->setImage(normal);
    // A null pixmap would leave nothing to see, so the border and the short title take its place.
    if (normal.isNull()) {
        button->setBordered(true);
        button->setTitle(title);
    }
    button->resize(kButtonWidth, kControlHeight);
    return button;
}

// ---- the pane menu ----

void DockingPhotoView::addSortMenus(QMenu* menu)
{
    m_sortTypeMenu = menu->addMenu(photoPaneText("STR_MENU_F_SORT_TYPE"));
    for (int i = 0; i < int(kPhotoSortEntries.size()); ++i) {
        QAction* entry = m_sortTypeMenu->addAction(photoPaneText(kPhotoSortEntries[size_t(i)]), this,
                                                   [this, i] { changeSortType(i); });
        entry->setCheckable(true);
        // The first entry, the file name, starts out checked; changeSortType moves the mark
        // afterwards.
        entry->setChecked(i == 0);
    }
    m_sortOrderMenu = menu->addMenu(photoPaneText("STR_MENU_F_SORT_CONTEXT"));
    const std::array<const char*, 2> orders = {"STR_MENU_F_SORT_CONTEXT_ASCENDING", "STR_MENU_F_SORT_CONTEXT_DESCENDING"};
    // The position is the menuIndex of changeSortOrder: 0 ascending, 1 descending.
    for (int i = 0; i < 2; ++i)
        m_sortOrderMenu->addAction(photoPaneText(orders[size_t(i)]), this, [this, i] { changeSortOrder(i); })
            ->setCheckable(true);
}

void DockingPhotoView::addOtherApplicationsItem(QMenu* menu)
{
    // No slot is connected, because the item only carries the submenu that prepareFileMenuItems
    // attaches.
    m_otherApplicationsItem = menu->addAction(photoPaneText("STR_MENU_F_OPEN_OTHER_APPLICATIONS"));
}

void DockingPhotoView::addPropertiesItem(QMenu* menu)
{
    m_propertiesItem = menu->addAction(photoPaneText("STR_MENU_F_PROPERTIES"), this, [this] { openProperty(); });
}

void DockingPhotoView::prepareFileMenuItems()
{
    if (!m_otherApplicationsItem || !m_propertiesItem)
        return;
    // The submenu is taken off the item first, so an early return below leaves no list of a former
    // selection behind.
    m_otherApplicationsItem->setMenu(nullptr);
    m_otherApplications->clear();
    const QStringList files = m_photoGrid->selectedFiles();
    if (files.isEmpty()) {
        // Nothing here switches the items on again; the caller has to enable the menu's items
        // before this call.
        m_otherApplicationsItem->setEnabled(false);
        m_propertiesItem->setEnabled(false);
        return;
    }
    // The list belongs to this function and is deleted at its end, which would take its actions
    // along. Each action is therefore given to m_otherApplications as its new parent before it is
    // added there.
    std::unique_ptr<QMenu> list =
        TKRUtils::otherApplicationList(files.first(), this, [this](QAction* item) { openOtherApplication(item); });
    if (list)
        for (QAction* item : list->actions()) {
            item->setParent(m_otherApplications);
            m_otherApplications->addAction(item);
        }
    m_otherApplicationsItem->setMenu(m_otherApplications);
}

// ---- sorting ----

void DockingPhotoView::changeSortType(int index)
{
    if (index < 0 || index >= int(kPhotoSortEntries.size()))
        return;
    // With entry 1 active, choosing 1 again turns the direction, while choosing 2 sorts by 2 and
    // keeps the direction.
    if (index == m_photoGrid->sortedBy())
        m_photoGrid->setIsAscending(!m_photoGrid->isAscending());
    else
        m_photoGrid->setSortedBy(index);
    m_photoGrid->setDisplayType(index);
    m_sortTypePopUp->setCurrentIndex(index);
    // Without a sort submenu the list is empty and no marks are set.
    const QList<QAction*> entries = m_sortTypeMenu ? m_sortTypeMenu->actions() : QList<QAction*>();
    for (qsizetype i = 0; i < entries.size(); ++i)
        entries[i]->setChecked(i == index);
    // Also after a filter change, which sorted already: the same entry chosen
    // again only turns the direction.
    executionSort();
    m_photoGrid->update();
}

void DockingPhotoView::changeSortOrder(int menuIndex)
{
    // The button's -1 reverses the present direction; from the menu 0 gives true and 1 gives
    // false.
    const bool ascending = menuIndex < 0 ? !m_photoGrid->isAscending() : menuIndex == 0;
    if (ascending == m_photoGrid->isAscending())
        return;
    m_photoGrid->setIsAscending(ascending);
    executionSort();
    m_sortOrderButton->setToolTip(
        photoPaneText(ascending ? "STR_MENU_F_P_SORT_ASCENDING" : "STR_MENU_F_P_SORT_DESCENDING"));
    m_photoGrid->update();
}

void DockingPhotoView::executionSort()
{
    const bool ascending = m_photoGrid->isAscending();
    // Panes without the order submenu are still sorted, just without the button and menu being
    // updated.
    if (m_sortOrderMenu)
        showSortOrder(m_sortOrderButton, m_sortOrderMenu, ascending);
    m_photoGrid->doSort(false, true, true);
}

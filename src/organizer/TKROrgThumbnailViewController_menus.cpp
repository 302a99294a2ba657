/*
 * Builds the photo, grid and category menus once and picks one of them for each right click or
 * menu key press. makeMenu first lets the grid update its selection, then chooses by what lies
 * under the point and sets the entries that depend on it. It leaves the category under the click
 * in m_selectTabIndex, and the category commands read it from there when an entry is chosen. The
 * commands that act on files take the selection of the shown view instead. Each command stops the
 * queue's worker before it acts and starts it again at the end.
 */
#include "organizer/TKROrgThumbnailViewController.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/TKRUtils_system.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/TKRUtils_menus.h"
#include "foundation/ui/TKRUtils_reveal.h"
#include "organizer/OrgContextMenuGrid.h"
#include "platform/LocalizedStrings.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

#include <array>

namespace {

QString orgMenuTitle(const char* key)
{
    return platform::localized(QLatin1String(key));
}

QString orgMenuCategoryTitle(const QString& name)
{
    using Arg = foundation::TextFormat::Argument;
    const QString format = orgMenuTitle("STR_ORG_THUMBNAIL_MENU_DELETE_IN_CATEGORY");
    // If the format cannot be filled in, its raw text becomes the title, so the entry is still
    // labelled.
    return foundation::TextFormat::format(format, {Arg::ofText(name)}).value_or(format);
}

} // namespace

// Must run before the first pop-up: makeMenu returns no menu while m_photoMenu is null, and
// otherwise uses the entries stored here without testing them. The three menus are children of
// this pane, so Qt deletes them with it.
void TKROrgThumbnailViewController::buildMenus()
{
    m_photoMenu = new QMenu(this);
    m_photoMenu->addAction(orgMenuTitle("STR_ORG_THUMBNAIL_MENU_ROTATE_RIGHT"), this, [this] { turnRight(); });
    m_photoMenu->addAction(orgMenuTitle("STR_ORG_THUMBNAIL_MENU_ROTATE_LEFT"), this, [this] { turnLeft(); });
    m_photoMenu->addSeparator();
    m_photoMenu->addAction(orgMenuTitle("STR_ORG_THUMBNAIL_MENU_DELETE"), this, [this] { deleteThumbnail(); });
    m_photoMenu->addSeparator();
    // Has no handler of its own; makeMenu hangs a fresh submenu of programs on it before each
    // pop-up.
    m_editWithItem = m_photoMenu->addAction(orgMenuTitle("STR_ORG_THUMBNAIL_MENU_EDIT_WITH"));
    m_openFileLocationItem = m_photoMenu->addAction(orgMenuTitle("STR_ORG_THUMBNAIL_MENU_OPEN_FILE_LOCATION"), this,
                                                    [this] { openFileLocation(); });
    m_photoMenu->addAction(orgMenuTitle("STR_ORG_THUMBNAIL_MENU_REFRESH"), this, [this] { updateFolder(); });
    m_photoMenu->addAction(orgMenuTitle("STR_ORG_THUMBNAIL_MENU_GET_INFO"), this, [this] { openProperty(); });

    m_gridMenu = new QMenu(this);
    const std::array<const char*, 4> modeTitles = {"STR_ORG_THUMBNAIL_MENU_THUMBNAIL_VIEW",
                                                   "STR_ORG_THUMBNAIL_MENU_KEYWORD_VIEW",
                                                   "STR_ORG_THUMBNAIL_MENU_FOLDER_VIEW",
                                                   "STR_ORG_THUMBNAIL_MENU_EXPAND_VIEW"};
    // The mode is the index into both the titles and m_viewModeItems, so the titles must stay in
    // the order of ViewMode. The lambda copies mode, as the loop variable is gone by the time an
    // entry is chosen.
    for (int mode = kAllMode; mode <= kExpandMode; ++mode) {
        QAction* item = m_gridMenu->addAction(orgMenuTitle(modeTitles[size_t(mode)]), this,
                                              [this, mode] { changeViewMode(mode); });
        item->setCheckable(true);
        m_viewModeItems[size_t(mode)] = item;
    }
    m_gridMenu->addSeparator();
    // Left without a title here, since the title names the clicked category; makeMenu fills it in
    // whenever it shows the entry.
    m_gridDeleteInCategoryItem = m_gridMenu->addAction(QString(), this, [this] { deleteInCategory(); });
    m_gridMenu->addAction(orgMenuTitle("STR_ORG_THUMBNAIL_MENU_DELETE_ALL"), this, [this] { deleteAll(); });

    m_categoryMenu = new QMenu(this);
    m_categoryMenu->addAction(orgMenuTitle("STR_ORG_THUMBNAIL_MENU_SELECT_ALL"), this, [this] { selectAll(); });
    m_unselectAllItem =
        m_categoryMenu->addAction(orgMenuTitle("STR_ORG_THUMBNAIL_MENU_UNSELECT_ALL"), this, [this] { unselectAll(); });
    m_openFolderSeparator = m_categoryMenu->addSeparator();
    m_openFolderItem =
        m_categoryMenu->addAction(orgMenuTitle("STR_ORG_THUMBNAIL_MENU_OPEN_FOLDER"), this, [this] { openFolder(); });
    m_categoryMenu->addSeparator();
    m_categoryDeleteInCategoryItem = m_categoryMenu->addAction(QString(), this, [this] { deleteInCategory(); });
}

// Photos under the click win over categories, and a header tag wins over the rest of the grid.
// Null is returned when there is no event, no shown view or no grid to ask.
QMenu* TKROrgThumbnailViewController::makeMenu(QContextMenuEvent* event)
{
    if (!event || !m_photoMenu)
        return nullptr;
    TKROrgThumbnailModeView* view = selectedThumbnailModeView();
    organizer::OrgContextMenuGrid* grid = view ? view->contextMenuGrid() : nullptr;
    if (!grid)
        return nullptr;
    // A context-menu event is a right press or the menu key: it always passes
    // the modifier rule.
    const QPointF point = grid->gridPointFromGlobal(event->globalPos());
    // Has to come before the selection is read below, because this call may change which photos
    // are selected.
    const qint64 underClick = grid->selectForContextMenu(point);

    if (underClick > 0) {
        const QStringList files = view->selectedFilePathArray();
        // The programs are looked up for the first selected file only. Assigning the new menu
        // deletes the one from the last pop-up; the member has to own it because QAction::setMenu
        // does not take ownership.
        m_editWithMenu = files.isEmpty() ? std::make_unique<QMenu>()
                                         : TKRUtils::otherApplicationList(
                                               files.first(), this, [this](QAction* item) { openOtherApplication(item); });
        m_editWithItem->setMenu(m_editWithMenu.get());
        // With no program to offer, the entry is greyed out instead of opening an empty submenu.
        m_editWithItem->setEnabled(!m_editWithMenu->isEmpty());
        // Offered for exactly one photo under the click, as openFileLocation shows just one file.
        m_openFileLocationItem->setEnabled(underClick == 1);
        return m_photoMenu;
    }

    const bool categoryView = m_viewMode == kTagMode || m_viewMode == kFolderMode;
    if (categoryView && grid->hasCategories()) {
        // Kept even when the click misses the header tag. A click on free space in category 2
        // stores 2, finds no tag, and goes on to the grid menu, which can then offer to delete in
        // category 2.
        m_selectTabIndex = grid->categoryFrameIndexOfPoint(point);
        if (grid->categoryTabIndexOfPoint(point) >= 0) {
            const QString name = grid->categoryNameOfIndex(m_selectTabIndex);
            m_unselectAllItem->setEnabled(grid->selectThumbnailCountForCategoryIndex(m_selectTabIndex) > 0);
            // Opening a folder makes sense only in folder mode, where a category's name serves as
            // the folder's path. The separator is hidden along with the entry.
            m_openFolderSeparator->setVisible(m_viewMode == kFolderMode);
            m_openFolderItem->setVisible(m_viewMode == kFolderMode);
            m_categoryDeleteInCategoryItem->setText(orgMenuCategoryTitle(name));
            return m_categoryMenu;
        }
    }

    // Set before each pop-up, because Qt flips a checkable entry by itself when it is chosen,
    // whatever mode is then shown.
    for (int mode = kAllMode; mode <= kExpandMode; ++mode)
        m_viewModeItems[size_t(mode)]->setChecked(mode == m_viewMode);
    // The category view is tested again because m_selectTabIndex keeps its old value in the other
    // modes; without the test the entry could name a category from an earlier click. An index of
    // -1 means the click lay in no category.
    const bool withCategory = categoryView && grid->hasCategories() && m_selectTabIndex >= 0;
    m_gridDeleteInCategoryItem->setVisible(withCategory);
    if (withCategory)
        m_gridDeleteInCategoryItem->setText(orgMenuCategoryTitle(grid->categoryNameOfIndex(m_selectTabIndex)));
    return m_gridMenu;
}

// Gives the selection at the moment a command runs, and an empty list when no view is shown.
QStringList TKROrgThumbnailViewController::contextSelectedFiles() const
{
    const TKROrgThumbnailModeView* view = selectedThumbnailModeView();
    return view ? view->selectedFilePathArray() : QStringList();
}

// Works on the category of the last pop-up, so m_selectTabIndex must still fit the grid. Without a
// grid nothing is deleted, but the worker is started again all the same.
void TKROrgThumbnailViewController::deleteInCategory()
{
    m_queue->cancelOperateThumbnailItemThread();
    TKROrgThumbnailModeView* view = selectedThumbnailModeView();
    if (organizer::OrgContextMenuGrid* grid = view ? view->contextMenuGrid() : nullptr)
        grid->deleteThumbnailOfIndex(m_selectTabIndex);
    m_queue->operateThumbnailItem();
}

void TKROrgThumbnailViewController::selectAll()
{
    m_queue->cancelOperateThumbnailItemThread();
    TKROrgThumbnailModeView* view = selectedThumbnailModeView();
    // Selects within the clicked category, not in the whole list.
    if (organizer::OrgContextMenuGrid* grid = view ? view->contextMenuGrid() : nullptr)
        grid->selectAllThumbnails(m_selectTabIndex);
    m_queue->operateThumbnailItem();
}

void TKROrgThumbnailViewController::unselectAll()
{
    m_queue->cancelOperateThumbnailItemThread();
    TKROrgThumbnailModeView* view = selectedThumbnailModeView();
    if (organizer::OrgContextMenuGrid* grid = view ? view->contextMenuGrid() : nullptr)
        grid->unselectAllThumbnails(m_selectTabIndex);
    m_queue->operateThumbnailItem();
}

void TKROrgThumbnailViewController::openFolder()
{
    m_queue->cancelOperateThumbnailItemThread();
    TKROrgThumbnailModeView* view = selectedThumbnailModeView();
    // Hands the category's name over as a path, which is why makeMenu shows this entry in folder
    // mode only.
    if (organizer::OrgContextMenuGrid* grid = view ? view->contextMenuGrid() : nullptr)
        TKRUtils::revealFolder(grid->categoryNameOfIndex(m_selectTabIndex));
    m_queue->operateThumbnailItem();
}

void TKROrgThumbnailViewController::openFileLocation()
{
    m_queue->cancelOperateThumbnailItemThread();
    const QStringList files = contextSelectedFiles();
    // Of several selected photos only the first is shown in its folder; first() must not be called
    // on an empty list.
    if (!files.isEmpty())
        TKRUtils::revealFile(files.first());
    m_queue->operateThumbnailItem();
}

void TKROrgThumbnailViewController::openProperty()
{
    m_queue->cancelOperateThumbnailItemThread();
    TKRUtils::openInformationWindow(contextSelectedFiles());
    m_queue->operateThumbnailItem();
}

void TKROrgThumbnailViewController::openOtherApplication(QAction* item)
{
    m_queue->cancelOperateThumbnailItemThread();
    // The program is read from the "url" value in the entry's data. A null item or an entry
    // without that value gives an empty string, and nothing is opened.
    const QString application = item ? item->data().toMap().value(QStringLiteral("url")).toString() : QString();
    // Passes on the whole selection, although the list of programs was made for its first file.
    if (AppDelegateServices* delegate = AppDelegateServices::instance(); delegate && !application.isEmpty())
        delegate->openFilesAtProgram(application, contextSelectedFiles(), false);
    m_queue->operateThumbnailItem();
}

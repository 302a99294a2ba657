/*
 * Builds and runs the pane around a material grid: its toolbar, its menu and its list of
 * categories, all shaped by the palette's row. The constructor makes the optional cancel button
 * and the menu first and lays out the toolbar last, because the layout depends on which controls
 * exist. The category pop-up and the category submenu show the same list in the same order and
 * share its indexes, so both are rebuilt together. Menu items and buttons end in a few methods
 * that hand the work to the grid or post a notification.
 */
#include "palettes/DockingMaterialView.h"

#include "foundation/ui/MouseOverButton.h"
#include "foundation/UiPictures.h"
#include "palettes/DockingMaterialThumbnailView.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationKeys.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>

namespace {

// The pane's buttons stand at this size; their images are resources.
constexpr int kMaterialPaneButtonWidth = 30;
constexpr int kMaterialPaneButtonHeight = 26;
constexpr int kMaterialPaneCategoryWidth = 150;
constexpr int kMaterialPaneCategoryHeight = 22;

QPixmap materialPaneImage(const QString& name)
{
    return foundation::uiPixmap(name);
}

} // namespace

// The grid must not be null, as it is used at once and again in the destructor. The row is kept by
// reference and has to outlive the pane.
DockingMaterialView::DockingMaterialView(const palettes::DockingMaterialKind& kind,
                                         DockingMaterialThumbnailView* grid, QWidget* parent)
    : DockingView(parent)
    , m_kind(kind)
    , m_grid(grid)
{
    setViewType(kind.type);
    setThumbnailGrid(grid);
    // The root entry also shows the files of every category.
    grid->setIsRecursive(true);

    QWidget* tools = toolView();
    // A palette without a cancel notification gets no button, and setToolBarFrame() then leaves no
    // gap for it.
    if (!kind.cancelNotification.isEmpty()) {
        m_cancelButton = new MouseOverButton(tools);
        m_cancelButton->setNormalImage(materialPaneImage(kind.cancelImage));
        m_cancelButton->setImage(materialPaneImage(kind.cancelImage));
        m_cancelButton->setMouseOverImage(materialPaneImage(kind.cancelImage + QStringLiteral("_hov")));
        m_cancelButton->setDisabledImage(materialPaneImage(kind.cancelImage + QStringLiteral("_dis")));
        // Without its picture the button would be blank, so it shows a cross as text instead.
        if (m_cancelButton->image().isNull())
            m_cancelButton->setTitle(QStringLiteral("\u2715"));
        m_cancelButton->setToolTip(platform::localized(kind.cancelToolTipKey));
        m_cancelButton->setFixedSize(kMaterialPaneButtonWidth, kMaterialPaneButtonHeight);
        connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { cancel(); });
    }
    categoryListPopUp()->setToolTip(platform::localized(kind.categoryToolTipKey));
    categoryListPopUp()->setFixedSize(kMaterialPaneCategoryWidth, kMaterialPaneCategoryHeight);
    thumbnailSliderButton()->setToolTip(platform::localized(kind.sizeToolTipKey));
    thumbnailSliderButton()->setFixedSize(kMaterialPaneButtonWidth, kMaterialPaneButtonHeight);
    menuButton()->setToolTip(platform::localized(kind.menuToolTipKey));
    menuButton()->setFixedSize(kMaterialPaneButtonWidth, kMaterialPaneButtonHeight);

    // Called from a constructor, makeMenu() and setToolBarFrame() run in this class's version even
    // if a subclass has its own. A subclass with another menu or layout has to call its version
    // itself.
    makeMenu();
    createStatusBar();
    setToolBarFrame();
}

DockingMaterialView::~DockingMaterialView()
{
    // Dropped before the wait below, so that a notification arriving during it finds no handler of
    // this pane.
    m_tabObservers.clear();
    // The grid's workers are stopped while the pane around the grid is whole:
    // waiting for them serves events, which must not reach half-gone widgets.
    m_grid->stopThumbnailThreads();
}

// ---- menu ----

void DockingMaterialView::makeMenu()
{
    QMenu* menu = myMenu();
    for (const palettes::MaterialMenuEntry& entry : m_kind.menu) {
        // The category entry becomes an empty submenu here; makeCategory() fills it and returns
        // early for a pane that has none.
        if (entry.action == palettes::MaterialMenuAction::Category) {
            m_categoryListMenu = menu->addMenu(platform::localized(entry.titleKey));
            m_categoryListMenu->menuAction()->setData(entry.titleKey);
            continue;
        }
        QAction* item = menu->addAction(platform::localized(entry.titleKey));
        // The title key does not change with the language, unlike the text. updateMenuStates()
        // looks items up by this key.
        item->setData(entry.titleKey);
        const palettes::MaterialMenuAction action = entry.action;
        connect(item, &QAction::triggered, this, [this, action] { runMenuAction(action); });
    }
}

void DockingMaterialView::runMenuAction(palettes::MaterialMenuAction action)
{
    switch (action) {
    case palettes::MaterialMenuAction::Color: showColorSelectWindow(); break;
    case palettes::MaterialMenuAction::Favorite: m_grid->addSelectedFileToFavorites(); break;
    case palettes::MaterialMenuAction::Cancel: cancel(); break;
    // makeMenu() connects no item to this action, as it becomes a submenu; the case keeps the
    // switch complete.
    case palettes::MaterialMenuAction::Category: break;
    case palettes::MaterialMenuAction::OpenFolder: openReferenceFolder(); break;
    case palettes::MaterialMenuAction::Update: updateFolder(); break;
    case palettes::MaterialMenuAction::Delete: deleteSelectedFile(); break;
    }
}

void DockingMaterialView::updateMenuStates()
{
    // Everything is switched on first and then single items off, so nothing stays disabled from an
    // earlier opening.
    enableAllMenuItems(myMenu());
    if (m_categoryListMenu) {
        const QList<QAction*> categories = m_categoryListMenu->actions();
        for (qsizetype i = 0; i < categories.size(); ++i)
            categories.at(i)->setChecked(i == categoryListPopUp()->currentIndex());
    }
    const auto disable = [this](palettes::MaterialMenuAction action) {
        // A row without the entry gives an empty key, so the lookup may find no item and is tested
        // before use.
        if (QAction* item = menuAction(m_kind.menuKey(action)))
            item->setEnabled(false);
    };
    // Palettes without favourites have a null function here, which must be tested before the call.
    const bool showingFavorites = m_kind.favoriteFolder && folderPath() == m_kind.favoriteFolder();
    if (folderPath().isEmpty()) {
        disable(palettes::MaterialMenuAction::OpenFolder);
        disable(palettes::MaterialMenuAction::Favorite);
    }
    if (showingFavorites)
        disable(palettes::MaterialMenuAction::Favorite);
    // Deleting and copying to the favourites both need files. With nothing selected and a folder
    // shown, these two go off and OpenFolder stays on.
    if (m_grid->selectCount() < 1) {
        disable(palettes::MaterialMenuAction::Delete);
        disable(palettes::MaterialMenuAction::Favorite);
    }
}

void DockingMaterialView::showMenu()
{
    // Worked out at the moment of opening, so selection and folder changes need not keep the menu
    // up to date.
    updateMenuStates();
    DockingView::showMenu();
}

// ---- categories ----

void DockingMaterialView::makeCategory()
{
    // The order counts: the base class makes the list, the favourites are put in, and then the
    // submenu copies the result. Copying earlier would leave its indexes one off from the
    // pop-up's.
    DockingView::makeCategory();
    if (m_kind.favoriteFolder)
        putFavoritesSecond();
    if (!m_categoryListMenu)
        return;
    // Clearing also deletes the old actions the menu owns, and their connections with them, so no
    // item with an outdated index remains.
    m_categoryListMenu->clear();
    const QStringList paths = categoryList();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QAction* item = m_categoryListMenu->addAction(categoryListPopUp()->itemText(int(i)));
        item->setCheckable(true);
        item->setChecked(i == categoryListPopUp()->currentIndex());
        // The index is captured by value and stays right until the list changes, which is when
        // this method has to run again.
        connect(item, &QAction::triggered, this, [this, i] { selectCategory(int(i)); });
    }
}

void DockingMaterialView::putFavoritesSecond()
{
    QStringList paths = categoryList();
    // Without a root entry there is no second place, and inserting at 1 into an empty list would
    // be out of range.
    if (paths.isEmpty())
        return;
    QStringList titles;
    for (int i = 0; i < categoryListPopUp()->count(); ++i)
        titles.append(categoryListPopUp()->itemText(i));
    const QString favorites = m_kind.favoriteFolder();
    // The favourites are a category of their own even before the folder exists.
    if (const qsizetype at = paths.indexOf(favorites); at > 0) {
        paths.removeAt(at);
        titles.removeAt(at);
    }
    paths.insert(1, favorites);
    titles.insert(1, platform::localized(m_kind.favoriteTitleKey));
    setCategories(paths, titles);
}

// ---- cancel ----

void DockingMaterialView::cancel()
{
    // The button and the menu item both come here; a row without a cancel notification has nothing
    // to post.
    if (m_kind.cancelNotification.isEmpty())
        return;
    auto& center = platform::NotificationCenter::defaultCenter();
    if (m_kind.cancelNamesPaneOnly)
        center.post(m_kind.cancelNotification, this);
    else
        center.post(m_kind.cancelNotification, this, {{platform::kNotificationObjectKey, m_grid->cancelPaths()}});
}

// ---- notifications while in a tab ----

void DockingMaterialView::observeWhileInTab(const QString& name,
                                            std::function<void(const platform::Notification&)> handler)
{
    auto& center = platform::NotificationCenter::defaultCenter();
    // Kept in one list so that leaving the tab or destroying the pane drops them all at once. A
    // pane put into a tab again has to register its observers anew.
    m_tabObservers.emplace_back(center, center.addObserver(name, nullptr, std::move(handler)));
}

void DockingMaterialView::removedTabView()
{
    DockingView::removedTabView();
    m_tabObservers.clear();
}

// ---- toolbar ----

void DockingMaterialView::placeToolbarControls(const std::vector<ToolbarPlace>& places, int lines)
{
    for (const ToolbarPlace& place : places) {
        QWidget* control = place.control;
        control->move(place.x, place.line * kToolbarH + (kToolbarH - control->height()) / 2 - place.lift);
        control->raise();
    }
    // Centres the button in the right margin: for a pane 300 wide, a margin of 40 and a button of
    // 30, x is 300 - 40 + 5 = 265. The lower bound of 0 keeps it from leaving a very narrow pane
    // on the left.
    menuButton()->move(std::max(0, width() - kMarginR + (kMarginR - menuButton()->width()) / 2),
                       (kToolbarH - menuButton()->height()) / 2);
    menuButton()->raise();
    // Set before the geometry, which reads lineCount() for the height of the toolbar.
    setLineCount(lines);
    toolView()->setGeometry(0, 0, width(), lineCount() * kToolbarH);
    // The base version is named explicitly; a plain call would reach the override below, which
    // calls this method again without end.
    DockingView::setToolBarFrame();
}

void DockingMaterialView::setToolBarFrame()
{
    QWidget* category = categoryListPopUp();
    QWidget* size = thumbnailSliderButton();
    const int w = width();
    std::vector<QWidget*> rest;
    if (m_cancelButton)
        rest.push_back(m_cancelButton);
    rest.push_back(size);
    int restWidth = 0;
    for (const QWidget* control : rest)
        restWidth += control->width();

    // With a cancel button the controls need 150 + 30 + 30 = 210 besides the right margin, without
    // one 180. A pane of exactly that width still keeps one line.
    const bool twoLines = w < kMarginR + category->width() + restWidth;
    std::vector<ToolbarPlace> places{{category, 0, 0, 0}};
    // On one line the buttons follow the pop-up, at 150 and 180; on two they start at the left
    // edge of the second line, at 0 and 30.
    int x = twoLines ? 0 : category->width();
    for (QWidget* control : rest) {
        places.push_back({control, x, twoLines ? 1 : 0, 0});
        x += control->width();
    }
    placeToolbarControls(places, twoLines ? 2 : 1);
}

void DockingMaterialView::adjustThumbnaiView()
{
    DockingView::adjustThumbnaiView();
    // The line break depends on the pane's width, so it is worked out again here, and the window
    // size follows once the number of lines is known.
    setToolBarFrame();
    updateWindowSize();
}

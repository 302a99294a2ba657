/*
 * Builds the seven top menus from the rows of mainMenuRows and routes a chosen item to its
 * command. Items carry a tag, a title key and an action name as properties, and the action name
 * leads back to the table row with the handlers. When a menu opens, when a key press matches a
 * shortcut, and again before a command runs, a fresh snapshot of the application's state decides
 * what is enabled and ticked; Edit items ask the canvas or text editor in focus instead. Menus
 * made elsewhere can be adopted and then share these commands and checks.
 */
#include "app/windows/MainMenu.h"
#include "app/windows/MainMenuTable.h"

#include "app/services/AppAutolayoutServices.h"
#include "app/services/AppOrganizerServices.h"
#include "app/services/AppOutputGuidanceServices.h"
#include "app/services/AppPaletteServices.h"
#include "app/services/AppPdfOutputServices.h"
#include "app/services/AppPreferencesServices.h"
#include "app/services/AppPreviewServices.h"
#include "app/services/AppUpdateServices.h"
#include "app/windows/AppKeys.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "app/windows/TKRDocument.h"
#include "app/windows/TKRMainView.h"
#include "app/windows/TKRWindow.h"
#include "canvas/TKRAlignButtonsPanel.h"
#include "canvas/TKRDocumentView.h"
#include "canvas/ToolButtonsPanel.h"
#include "editors/AppMenuWindow.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TextFormat.h"
#include "foundation/TextValues.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBaseObject.h"
#include "model/objects/ui/TKRImplaceTextView.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"
#include "settings/TKRSystemValues.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

#include <algorithm>

namespace app {

namespace {


// Item properties: the tag within its menu, the title's key, the action name;
// items of the dynamic lists are marked so that a rebuild finds them.
const char* const kMainMenuTag = "mainMenuTag";
const char* const kMainMenuTitleKey = "mainMenuTitleKey";
const char* const kMainMenuAction = "mainMenuAction";
const char* const kMainMenuDynamic = "mainMenuDynamic";
const char* const kMainMenuZoom = "mainMenuZoom";

// History entries all share this tag, since the path in the action's data tells them apart. Page
// and folder entries are dynamic as well but use an index from 0 as their tag.
constexpr int kDynamicTag = -1;

// The object name follows the action name only when there is one. Callers that make many items
// with one action clear the name again afterwards, so that it does not stand for several of them.
void markMainMenuItem(QAction* item, int tag, const QString& titleKey, const QString& action)
{
    item->setProperty(kMainMenuTag, tag);
    item->setProperty(kMainMenuTitleKey, titleKey);
    item->setProperty(kMainMenuAction, action);
    if (!action.isEmpty())
        item->setObjectName(action);
}

QString mainMenuTitleKeyOf(const QAction* item) { return item->property(kMainMenuTitleKey).toString(); }

bool isMainMenuDynamic(const QAction* item) { return item->property(kMainMenuDynamic).toBool(); }

// The page window the menu's page commands work on: the active window when
// it is one; while the menu row (in the property window) or no window of the
// application is active, the main window when it is a page window.
TKRWindow* mainMenuKeyPageWindow()
{
    QWidget* active = QApplication::activeWindow();
    if (active && active->inherits("TKRWindow"))
        return static_cast<TKRWindow*>(active);
    const bool menuRow = !active || qobject_cast<AppMenuWindow*>(active) || qobject_cast<QMenu*>(active);
    QWidget* main = TKRWindow::mainWindow();
    if (menuRow && main && main->inherits("TKRWindow") && main->isVisible())
        return static_cast<TKRWindow*>(main);
    return nullptr;
}

// Who answers the Edit items: a canvas or a text editor.
struct MainMenuEditTarget {
    TKRDocumentView* canvas = nullptr;
    QTextEdit* text = nullptr;
    bool found() const { return canvas || text; }
};

// Walks from the focused widget outwards, so an editor placed inside a canvas is met first and
// wins over it. The walk ends at the window itself: a dialog never reaches the canvas of the
// window that is its parent. A null focus gives an empty target.
MainMenuEditTarget mainMenuEditTargetFrom(QWidget* focus)
{
    for (QWidget* widget = focus; widget; widget = widget->parentWidget()) {
        if (auto* editor = qobject_cast<TKRImplaceTextView*>(widget))
            return {nullptr, editor};
        if (auto* canvas = qobject_cast<TKRDocumentView*>(widget))
            return {canvas, nullptr};
        if (widget->isWindow())
            break;
    }
    return {};
}

// Three places are tried in order: the focus of the active window, the focus of the main window,
// and last the canvas of the main window's selected view. The later steps let Edit items work
// while a window without canvas or editor, such as the one with the menu row, is active.
MainMenuEditTarget mainMenuEditTarget()
{
    if (QWidget* active = QApplication::activeWindow()) {
        const MainMenuEditTarget target = mainMenuEditTargetFrom(active->focusWidget());
        if (target.found())
            return target;
    }
    QWidget* main = TKRWindow::mainWindow();
    if (!main)
        return {};
    const MainMenuEditTarget target = mainMenuEditTargetFrom(main->focusWidget());
    if (target.found())
        return target;
    if (auto* window = qobject_cast<TKRWindow*>(main))
        if (TKRMainView* view = window->getSelectedView())
            return {view->documentView(), nullptr};
    return {};
}

bool mainMenuWindowFlag(int key)
{
    return TKRConfigurationData::sharedInstance().configurationBoolData(TKRConfigurationData::kDocumentWindowSetting,
                                                                        key);
}

} // namespace

MainMenu::MainMenu(TKRAppllicationDelegate& delegate, ProjectCommands& project)
    : m_delegate(delegate)
    , m_state(delegate.state())
    , m_project(project)
{
    build();
    // A shortcut reaches only an enabled item, and items are validated as
    // their menu opens: every key press that matches an item's shortcut
    // validates that item first, so the shortcut follows the book's state.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

MainMenu::~MainMenu() = default;

QMenu* MainMenu::menu(int tag) const { return tag >= 0 && tag < 7 ? m_menus[tag].get() : nullptr; }

QAction* MainMenu::item(std::initializer_list<int> tags) const { return itemAt(QList<int>(tags)); }

// Follows the tags down from a top menu: {3} gives the menu action of menu 3, and {3, 4} the item
// tagged 4 inside it. The result is null for an empty list, an unknown tag, or a path that goes on
// below an item without a submenu.
QAction* MainMenu::itemAt(const QList<int>& tags) const
{
    if (tags.isEmpty())
        return nullptr;
    QMenu* current = menu(tags.first());
    if (!current)
        return nullptr;
    QAction* found = current->menuAction();
    for (qsizetype n = 1; n < tags.size(); ++n) {
        if (!current)
            return nullptr;
        const QList<QAction*> actions = current->actions();
        const auto at = std::find_if(actions.cbegin(), actions.cend(), [tag = tags[n]](const QAction* action) {
            // Separators carry no tag property and would read as tag 0, and the tags of dynamic
            // entries are indexes that can equal those of fixed items. Both are left out so that a
            // tag finds the fixed item.
            return !isMainMenuDynamic(action) && !action->isSeparator() && action->property(kMainMenuTag).toInt() == tag;
        });
        if (at == actions.cend())
            return nullptr;
        found = *at;
        current = found->menu();
    }
    return found;
}

QString MainMenu::actionOf(const QAction* item) { return item ? item->property(kMainMenuAction).toString() : QString(); }

void MainMenu::adoptItem(QAction* item, const QString& action)
{
    markMainMenuItem(item, tagOf(item), {}, action);
    QObject::connect(item, &QAction::triggered, this, [this, item] { perform(item); });
}

// Connects the items of a menu made elsewhere to the commands of this one. itemTagOf names the
// matching item within main menu menuTag, and an action from ownAction takes precedence over that
// item's action. The shortcut and role still come from the matching item. Items without any action
// are left alone, and items added after this call are not connected.
void MainMenu::adoptMenu(QMenu* menu, int menuTag, const std::function<int(const QAction*)>& itemTagOf,
                         const std::function<QString(const QAction*)>& ownAction)
{
    if (!menu)
        return;
    for (QAction* item : menu->actions()) {
        if (item->isSeparator())
            continue;
        const QAction* command = this->item({menuTag, itemTagOf(item)});
        QString action = ownAction ? ownAction(item) : QString();
        if (action.isEmpty())
            action = actionOf(command);
        if (action.isEmpty())
            continue;
        adoptItem(item, action);
        if (command) {
            item->setShortcut(command->shortcut());
            item->setMenuRole(command->menuRole());
        }
    }
    // The first check below covers the time before the menu is opened; from then on each opening
    // checks it again. The menu is also remembered so that shortcut presses reach its items.
    QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateMenu(menu); });
    m_adoptedMenus.append(menu);
    validateMenu(menu);
}

int MainMenu::tagOf(const QAction* item) { return item ? item->property(kMainMenuTag).toInt() : 0; }

// The table must hold a menu row for every tag from 0 to 6: the lines after the loop and the
// localizing methods use those menus without a null check.
void MainMenu::build()
{
    for (const MainMenuRow& row : mainMenuRows())
        buildRow(row);
    m_menus[0]->setObjectName(QStringLiteral("applicationMenu"));
    m_menus[0]->setTitle(QGuiApplication::applicationDisplayName());
    // As the settings read so far say; the launch builds both again once it has read them.
    buildZoomMenu();
    showDescriptionItem();
}

// A row finds its parent by its place among the items built so far, so a parent has to come
// earlier in the table than its children. A row whose parent is not found adds nothing.
void MainMenu::buildRow(const MainMenuRow& row)
{
    const QString titleKey = QString::fromLatin1(row.titleKey);
    const auto validatesAsItOpens = [this](QMenu* menu) {
        QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateMenu(menu); });
    };
    if (row.kind == MainMenuRow::Menu) {
        const int tag = row.place.first();
        m_menus[tag] = std::make_unique<QMenu>(platform::localized(titleKey));
        markMainMenuItem(m_menus[tag]->menuAction(), tag, titleKey, {});
        validatesAsItOpens(m_menus[tag].get());
        return;
    }
    if (row.place.isEmpty())
        return;
    // A separator's place names the menu it goes into, while an item's place ends with its own
    // tag. So {3} on a separator adds to menu 3, and {3, 4} on an item looks up {3} as parent and
    // takes 4 as tag.
    QAction* parentItem = itemAt(row.kind == MainMenuRow::Separator ? row.place : row.place.first(row.place.size() - 1));
    QMenu* parent = parentItem ? parentItem->menu() : nullptr;
    // The table's own test sees every placed row built.
    if (!parent)
        return;
    if (row.kind == MainMenuRow::Separator) {
        parent->addSeparator();
        return;
    }
    const QString action = QString::fromLatin1(row.action);
    if (row.kind == MainMenuRow::Submenu) {
        auto* submenu = new QMenu(platform::localized(titleKey), parent);
        markMainMenuItem(submenu->menuAction(), row.place.last(), titleKey, action);
        parent->addMenu(submenu);
        validatesAsItOpens(submenu);
        return;
    }
    QAction* item = parent->addAction(platform::localized(titleKey));
    markMainMenuItem(item, row.place.last(), titleKey, action);
    if (!row.keys.isEmpty()) {
        // The keys reach the commands from every window of the application;
        // a focused text field keeps its own editing keys.
        item->setShortcut(row.keys);
        item->setShortcutContext(Qt::ApplicationShortcut);
    }
    item->setMenuRole(row.role);
    QObject::connect(item, &QAction::triggered, this, [this, item] { perform(item); });
}

// Can be called again at any time, because clear drops the earlier entries first. Tags count all
// entries in the order zoomMenuEntries gives them, so the third entry gets tag 2 whatever its
// kind. These entries are not marked dynamic, so item and validateMenu treat them like fixed ones.
void MainMenu::buildZoomMenu()
{
    QAction* zoomItem = item({3, 4});
    QMenu* zoom = zoomItem ? zoomItem->menu() : nullptr;
    if (!zoom)
        return;
    zoom->clear();
    int index = 0;
    for (const ZoomMenuEntry& entry : zoomMenuEntries(TKRSystemSettings::sharedInstance())) {
        QAction* level = nullptr;
        switch (entry.kind) {
        case ZoomMenuEntry::Fit:
            level = zoom->addAction(platform::localized("STR_MENU_M_RATE_FIT"));
            markMainMenuItem(level, index, QStringLiteral("STR_MENU_M_RATE_FIT"), QStringLiteral("magFit:"));
            break;
        case ZoomMenuEntry::Input:
            level = zoom->addAction(platform::localized("STR_MENU_M_RATE_INPUT"));
            markMainMenuItem(level, index, QStringLiteral("STR_MENU_M_RATE_INPUT"), QStringLiteral("magInput:"));
            break;
        case ZoomMenuEntry::Level:
            level = zoom->addAction(entry.level + QLatin1Char('%'));
            // A level shows its number as text, so it has no title key, and the selected level has
            // to be read from the item itself.
            markMainMenuItem(level, index, {}, QStringLiteral("selectScaleMenuItem:"));
            break;
        }
        level->setObjectName(QString());
        level->setProperty(kMainMenuZoom, true);
        QObject::connect(level, &QAction::triggered, this, [this, level] { perform(level); });
        ++index;
    }
}

// Goes down into submenus. Items without a title key, such as zoom levels, keep their text, as do
// dynamic entries, which get theirs when their list is rebuilt.
void MainMenu::retitle(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        const QString key = mainMenuTitleKeyOf(action);
        if (!key.isEmpty() && !isMainMenuDynamic(action))
            action->setText(platform::localized(key));
        if (QMenu* sub = action->menu())
            retitle(sub);
    }
}

// Starts at 1 because menu 0 carries the application's display name, which has no entry among the
// localized titles used here.
void MainMenu::localizeMenu()
{
    for (int tag = 1; tag < 7; ++tag) {
        const QString text = platform::localized(mainMenuTitleKeyOf(m_menus[tag]->menuAction()));
        m_menus[tag]->setTitle(text);
    }
}

// Handles what lies inside the menus, while localizeMenu handles the titles of the top menus; a
// change of language needs both. The zoom menu is made anew so that it also follows the current
// settings.
void MainMenu::localizeSubMenu()
{
    for (int tag = 0; tag < 7; ++tag)
        retitle(m_menus[tag].get());
    buildZoomMenu();
    showDescriptionItem();
}

// Only the exact text "1" shows the item; a missing or different value hides it.
void MainMenu::showDescriptionItem()
{
    const bool description = TKRSystemSettings::sharedInstance().value(QStringLiteral("SHOW"),
                                                                       QStringLiteral("MENU_DESCRIPTION"))
                             == QLatin1String("1");
    if (QAction* descriptionItem = item({4, 8}))
        descriptionItem->setVisible(description);
}

// Removes the extra entries of the export and replace submenus when their setting is absent or
// reads as 0. The items are really deleted, so a later change of the setting does not bring them
// back. Position decides here, not the tag: index 0 stays and everything from index 1 goes.
void MainMenu::setShowExportAndReplaceJPEG()
{
    const TKRSystemSettings& settings = TKRSystemSettings::sharedInstance();
    const auto keepsJpeg = [&settings](const char* key) {
        const QString value = settings.value(QStringLiteral("JPEG"), QString::fromLatin1(key));
        return !value.isNull() && foundation::intValue(value) != 0;
    };
    // Only the page-data item, the first, stays; for the rest of the run.
    for (const auto& [tag, key] : {std::pair{5, "EXPORT"}, std::pair{6, "REPLACE"}}) {
        if (keepsJpeg(key))
            continue;
        QAction* parent = item({3, tag});
        QMenu* sub = parent ? parent->menu() : nullptr;
        if (!sub)
            continue;
        const QList<QAction*> items = sub->actions();
        for (qsizetype i = 1; i < items.size(); ++i) {
            sub->removeAction(items[i]);
            // The menu action of a submenu belongs to its QMenu, so the QMenu is deleted and takes
            // the action with it; a plain item is deleted directly.
            if (QMenu* nested = items[i]->menu())
                nested->deleteLater();
            else
                items[i]->deleteLater();
        }
    }
}

void MainMenu::setMainMenu()
{
    setMenuBarHidden(false);
}

// All bars show the same QMenu objects, and a bar does not take ownership of them, so they stay
// with m_menus. The bars are held by QPointer, which turns null when a window is destroyed with
// its bar.
void MainMenu::addMenusTo(QMenuBar& bar)
{
    for (int tag = 0; tag < 7; ++tag)
        bar.addMenu(m_menus[tag].get());
    m_bars.append(QPointer<QMenuBar>(&bar));
}

// The choice is not stored: a bar added later keeps its own visibility until the next call.
void MainMenu::setMenuBarHidden(bool hidden)
{
    for (const QPointer<QMenuBar>& bar : std::as_const(m_bars))
        if (bar)
            bar->setVisible(!hidden);
}

// Gathers in one pass all that the item rules read, so that the items of one menu are judged by
// the same state. Without a book, the fields read from the album keep their defaults. The palettes
// and the document are looked up through their "existing" accessors, and a null answer counts as
// not visible or not open.
MenuSnapshot MainMenu::snapshot() const
{
    MenuSnapshot s;
    s.modal = QApplication::activeModalWidget() != nullptr;
    const std::shared_ptr<TKRAlbumObject> album = m_delegate.getAlbumObject();
    s.book = album != nullptr;
    s.edited = m_delegate.editedFlag();
    s.testMode = m_state.isTestMode();
    if (album) {
        s.allRead = album->isReadAllPage();
        s.textForAllPage = album->isTextForAllPage();
        s.linkedImages = album->saveMode() == 3;
        // Stops at the first page whose data is read, since one is enough; places without a page
        // object are passed over.
        for (qint64 n = 0; n < album->getPageCount() && !s.somePageRead; ++n)
            if (const std::shared_ptr<TKRPageObject> page = album->getPageObjectAtPage(n))
                s.somePageRead = page->isReadPageData();
    }
    if (TKRWindow* key = mainMenuKeyPageWindow()) {
        s.pageWindowKey = true;
        if (TKRMainView* view = key->getSelectedView())
            if (const std::shared_ptr<TKRPageObject>& page = view->getPageObject())
                s.keyPageHasText = page->objectCount(TKRBaseObject::TextType) > 0;
    }
    s.twoStageOrganizer = m_delegate.orgWindowController() && !m_state.isFirstDisplayThreeType();
    if (const AppAutolayoutServices::Window* autolayout = m_delegate.autolayoutWindowController()) {
        s.autolayoutOpen = true;
        s.autolayoutBusy = !autolayout->isCanOperateThumbnail();
    }
    const TKRDocument* document = TKRDocument::existingDocument();
    s.pageWindowOpen = document && document->isOpendWindowController();
    s.pagesAsTabs = m_state.documentWindowIsTab();
    s.displayMargin = m_state.isDisplayMargin();

    using Key = TKRConfigurationData::DocumentWindowSettingKey;
    s.visibleRuler = mainMenuWindowFlag(Key::DocumentWindowVisibleRuler);
    s.visibleGuide = mainMenuWindowFlag(Key::DocumentWindowVisibleGuide);
    s.absorbGuide = mainMenuWindowFlag(Key::DocumentWindowAbsorbGuide);
    s.visibleSmartGuide = mainMenuWindowFlag(Key::DocumentWindowVisibleSmartGuide);
    s.autoFitting = mainMenuWindowFlag(Key::AutoFittingOfImageSize);
    s.drawDescription = mainMenuWindowFlag(Key::DrawDescription);
    s.rulerUnit = foundation::intValue(platform::UserDefaults::standard()
                                           .dictionary(foundation::kDocumentWindowSetting)
                                           .value(foundation::kDocumentWindowRulerUnit));

    s.paletteFixed = m_state.isPaletteFixed();
    s.folderReference = m_state.isFolderReference();
    // Without a stored layout the flag keeps its default. With one, version 6 sets it to true and
    // version 7 to false.
    if (const std::optional<QVariantMap> stored = m_state.paletteInfoDictionary())
        s.paletteLayoutReturnable = foundation::intValue(stored->value(settings::kLayoutVersion)) < 7;
    const ToolButtonsPanel* tools = ToolButtonsPanel::existingInstance();
    s.toolPaletteVisible = tools && tools->isVisible();
    const TKRAlignButtonsPanel* alignment = TKRAlignButtonsPanel::existingInstance();
    s.alignPaletteVisible = alignment && alignment->isVisible();

    const AppPaletteServices* palettes = m_delegate.dockingManager();
    s.hasPaletteManager = palettes != nullptr;
    // Only rows with a palette tab of 0 or more are asked about; other rows have no tab to look
    // up.
    if (palettes)
        for (const MainMenuRow& row : mainMenuRows())
            if (row.paletteTab >= 0 && palettes->isVisibleTab(row.paletteTab, {}))
                s.openPaletteTabs.insert(row.paletteTab);
    s.hasPreferences = AppPreferencesServices::instance() != nullptr;
    s.hasUpdates = AppUpdateServices::instance() != nullptr;
    s.hasPdfOutput = AppPdfOutputServices::instance() != nullptr;
    s.hasOutputGuidance = AppOutputGuidanceServices::instance() != nullptr;
    s.hasPreview = AppPreviewServices::instance() != nullptr;
    s.hasOrganizer = AppOrganizerServices::instance() != nullptr;
    s.hasAutolayout = AppAutolayoutServices::instance() != nullptr;
    s.hasLinkImageList = true;
    return s;
}

// The item's text is set here as well as its state. A canvas may supply its own title, and
// whenever it gives none, or a text editor answers, the localized title is put back so that an
// earlier canvas title does not linger. With no target, the text stays and the validation keeps
// its defaults.
MenuItemValidation MainMenu::validateEditItem(const MainMenuRow& row, QAction* item) const
{
    const MainMenuEditTarget target = mainMenuEditTarget();
    MenuItemValidation validation;
    if (target.canvas) {
        const TKRDocumentView::MenuItemState state = target.canvas->validateMenuItem(actionOf(item));
        validation.enabled = state.enabled;
        item->setText(state.title.isEmpty() ? platform::localized(mainMenuTitleKeyOf(item)) : state.title);
    } else if (target.text) {
        // A row without a textEnabled test is not offered to text editors.
        validation.enabled = row.textEnabled && row.textEnabled(*target.text);
        item->setText(platform::localized(mainMenuTitleKeyOf(item)));
    }
    return validation;
}

// An item whose rule gives no tick is made uncheckable, so a tick from before no longer shows.
// Checkable is set before checked because a tick has no effect on an uncheckable item. Setting the
// tick emits toggled but not triggered, so no command runs from here.
void MainMenu::applyValidation(QAction* item, const MenuItemValidation& validation)
{
    item->setEnabled(validation.enabled);
    item->setCheckable(validation.ticked.has_value());
    if (validation.ticked)
        item->setChecked(*validation.ticked);
}

// Checks just the items of this menu, since a submenu is checked when it opens itself. Items
// without an action name keep their state.
void MainMenu::validateMenu(QMenu* menu)
{
    if (!menu)
        return;
    const MenuSnapshot state = snapshot();
    // The loop runs over a copy of the action list, so the list functions may add and remove
    // entries meanwhile. Removed entries are deleted later by the event loop, and the copy's
    // pointers to them stay valid until then.
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || isMainMenuDynamic(action))
            continue;
        const QString name = actionOf(action);
        if (name.isEmpty())
            continue;
        validateItem(action, state);
        if (const MainMenuRow* row = mainMenuRow(name); row && row->list)
            row->list(*this, menu, action, state);
    }
}

// Edit items depend on who has the focus, the others on the snapshot alone. A busy autolayout
// window overrides what the canvas or editor answered.
void MainMenu::validateItem(QAction* item, const MenuSnapshot& state)
{
    const QString name = actionOf(item);
    if (const MainMenuRow* row = mainMenuRow(name); row && row->kind == MainMenuRow::Edit) {
        MenuItemValidation validation = validateEditItem(*row, item);
        if (state.autolayoutBusy)
            validation.enabled = false;
        applyValidation(item, validation);
        return;
    }
    applyValidation(item, validateMenuItem(name, state));
}

bool MainMenu::eventFilter(QObject* watched, QEvent* event)
{
    // The override comes before the application looks for a shortcut, so an
    // item enabled here takes the key press itself.
    if (event->type() == QEvent::ShortcutOverride)
        validateShortcutItems(*static_cast<const QKeyEvent*>(event));
    // The event is only observed: the base class answers false, so the key press goes on to its
    // receiver.
    return QObject::eventFilter(watched, event);
}

// Covers the main menus and the adopted ones that still exist, down through their submenus. The
// snapshot is taken only after a shortcut has matched, so ordinary typing costs no more than the
// search.
void MainMenu::validateShortcutItems(const QKeyEvent& key)
{
    // Keys on the number pad arrive with an extra modifier that shortcuts do not contain. Without
    // it, Ctrl and the pad's 1 match a shortcut of Ctrl+1.
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    if (key.key() == 0 || key.key() == Qt::Key_unknown)
        return;
    QList<QAction*> matching;
    QList<QMenu*> menus;
    for (const std::unique_ptr<QMenu>& menu : m_menus)
        menus.append(menu.get());
    for (const QPointer<QMenu>& menu : std::as_const(m_adoptedMenus))
        if (menu)
            menus.append(menu);
    while (!menus.isEmpty()) {
        for (QAction* action : menus.takeLast()->actions()) {
            if (QMenu* submenu = action->menu())
                menus.append(submenu);
            else if (!action->isSeparator() && !actionOf(action).isEmpty()
                     && std::any_of(action->shortcuts().cbegin(), action->shortcuts().cend(),
                                    [&pressed](const QKeySequence& shortcut) {
                                        return shortcut.matches(pressed) == QKeySequence::ExactMatch;
                                    }))
                matching.append(action);
        }
    }
    if (matching.isEmpty())
        return;
    const MenuSnapshot state = snapshot();
    for (QAction* action : std::as_const(matching))
        validateItem(action, state);
}

// The anchor must be in the menu and must be its last fixed item. If it were absent, indexOf would
// give -1, the loop would start at 0 and the whole menu would be emptied. With an empty history
// not even the separator is added.
void MainMenu::rebuildHistory(QMenu* menu, QAction* anchor, bool free)
{
    // Everything after the anchor goes.
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = actions.indexOf(anchor) + 1; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        // Deletion waits for the event loop, as the caller may still be going through a list that
        // holds these actions.
        actions[i]->deleteLater();
    }
    const QStringList history = m_delegate.openedBookHistoryArray();
    if (history.isEmpty())
        return;
    QAction* separator = menu->addSeparator();
    separator->setProperty(kMainMenuDynamic, true);
    for (const QString& path : history) {
        QAction* entry = menu->addAction(path);
        markMainMenuItem(entry, kDynamicTag, {}, QStringLiteral("openProjectHistory:"));
        entry->setObjectName(QString());
        entry->setProperty(kMainMenuDynamic, true);
        entry->setData(path);
        // validateMenu skips dynamic entries, so their enabled state has to be set here.
        entry->setEnabled(free);
        QObject::connect(entry, &QAction::triggered, this, [this, entry] { perform(entry); });
    }
}

// Lists the pages that have an open window or tab, in book order, and ticks the active one. As
// with the history, everything after the anchor is replaced. Without an open page window or a book
// the old entries go and none are added.
void MainMenu::rebuildOpenPages(QMenu* menu, QAction* anchor, bool free)
{
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = actions.indexOf(anchor) + 1; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    TKRDocument* document = TKRDocument::existingDocument();
    const std::shared_ptr<TKRAlbumObject> album = m_delegate.getAlbumObject();
    if (!document || !document->isOpendWindowController() || !album)
        return;
    QAction* separator = menu->addSeparator();
    separator->setProperty(kMainMenuDynamic, true);
    const qint64 active = document->activePage();
    for (qint64 index = 0; index < album->getPageCount(); ++index) {
        const std::shared_ptr<TKRPageObject> page = album->getPageObjectAtPage(index);
        if (!page || !document->isOpendWindowControllersWithPage(index))
            continue;
        const QString title = TKRSystemValues::sharedInstance().stringFromCharset(page->getPageName());
        QAction* entry = menu->addAction(title);
        // The tag is the page's index in the book, not its position in the menu: with pages 0, 2
        // and 5 open, the three entries carry 0, 2 and 5.
        markMainMenuItem(entry, int(index), {}, QStringLiteral("openPage:"));
        entry->setObjectName(QString());
        entry->setProperty(kMainMenuDynamic, true);
        entry->setToolTip(title);
        entry->setCheckable(true);
        entry->setChecked(index == active);
        entry->setEnabled(free);
        QObject::connect(entry, &QAction::triggered, this, [this, entry] { perform(entry); });
    }
}

// Unlike the other two lists, this one ends at the next separator, so fixed items below that
// separator survive. The anchor and the separator must therefore enclose nothing but folder
// entries.
void MainMenu::rebuildFolders(QMenu* menu, QAction* anchor, const MenuSnapshot& state)
{
    const QList<QAction*> actions = menu->actions();
    qsizetype i = actions.indexOf(anchor) + 1;
    for (; i < actions.size() && !actions[i]->isSeparator(); ++i) {
        menu->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    const AppPaletteServices* palettes = m_delegate.dockingManager();
    if (!palettes)
        return;
    // New entries go in front of the separator that ended the loop, which keeps them in the order
    // of the paths. When nothing follows, the null pointer makes insertAction append at the end.
    QAction* before = i < actions.size() ? actions[i] : nullptr;
    const QStringList paths = palettes->folderPathList();
    const bool enabled = validateMenuItem(QStringLiteral("folderPath:"), state).enabled;
    for (qsizetype index = 0; index < paths.size(); ++index) {
        const QString& path = paths[index];
        // Takes the last part of the path that is not empty: "/Pictures/Trip/" gives "Trip". A
        // path of slashes alone leaves nothing, and the localized placeholder is used.
        QString name = path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
        if (name.isEmpty())
            name = platform::localized("STR_PAIN_FOLDER_NOTHING");
        const std::optional<QString> title = foundation::TextFormat::format(
            platform::localized("STR_MENU_M_FOLDER_PATH"), {foundation::TextFormat::Argument::ofText(name)});
        // If the localized pattern cannot be filled in, the bare folder name serves as the title.
        auto* entry = new QAction(title.value_or(name), menu);
        markMainMenuItem(entry, int(index), {}, QStringLiteral("folderPath:"));
        entry->setObjectName(QString());
        entry->setProperty(kMainMenuDynamic, true);
        entry->setToolTip(path);
        entry->setEnabled(enabled);
        menu->insertAction(before, entry);
        QObject::connect(entry, &QAction::triggered, this, [this, entry] { perform(entry); });
    }
}

// Checks the item once more before running it, because the state may have changed since the menu
// was opened. An item that is no longer allowed is only shown as disabled. An action without a
// table row, or whose row has no run function, does nothing.
void MainMenu::perform(QAction* item)
{
    const QString action = actionOf(item);
    if (action.isEmpty())
        return;
    const MainMenuRow* row = mainMenuRow(action);
    const MenuSnapshot state = snapshot();
    if (row && row->kind == MainMenuRow::Edit) {
        MenuItemValidation validation = validateEditItem(*row, item);
        if (state.autolayoutBusy)
            validation.enabled = false;
        applyValidation(item, validation);
        if (validation.enabled)
            runEdit(*row);
        return;
    }
    const MenuItemValidation validation = validateMenuItem(action, state);
    // The command reads the item's tick as validation gives it, not as the
    // click toggled it.
    applyValidation(item, validation);
    if (validation.enabled && row && row->run)
        row->run(*this, item);
}

// The target is looked up anew by the same search that validated the item, and the canvas is tried
// first. A row that has no function for the kind of target found does nothing.
void MainMenu::runEdit(const MainMenuRow& row)
{
    const MainMenuEditTarget target = mainMenuEditTarget();
    if (target.canvas && row.canvasRun)
        row.canvasRun(*target.canvas);
    else if (target.text && row.textRun)
        row.textRun(*target.text);
}

} // namespace app

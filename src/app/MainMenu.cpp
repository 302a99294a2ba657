/*
 * Builds the application's seven menus, keeps their items enabled, ticked and titled to match the
 * book and the windows, and runs the command of a chosen item. A command item carries its tag,
 * title key and action name as properties, and the action name decides how it is validated and
 * what runs. Opening a menu, pressing a shortcut and choosing an item each take a fresh
 * MenuSnapshot, so a command is judged by the state at that moment. Edit items also depend on the
 * canvas or text editor in focus. Menus adopted from other windows follow the same path.
 */
#include "app/MainMenu.h"

#include "app/AppAutolayoutServices.h"
#include "app/AppOrganizerServices.h"
#include "app/AppOutputGuidanceServices.h"
#include "app/AppPaletteServices.h"
#include "app/AppPdfOutputServices.h"
#include "app/AppPreferencesServices.h"
#include "app/AppPreviewServices.h"
#include "app/AppUpdateServices.h"
#include "app/AppKeys.h"
#include "app/TKRAppllicationDelegate.h"
#include "app/TKRDocument.h"
#include "app/TKRMainView.h"
#include "app/TKRWindow.h"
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
// Kept so that retitle can translate the item again. It is empty where the text comes from data,
// such as a page name or a zoom level, and such text is then left alone.
const char* const kMainMenuTitleKey = "mainMenuTitleKey";
const char* const kMainMenuAction = "mainMenuAction";
// Marks the entries of the history, open page and folder lists, and the separators added with
// them. Lookup by tag, retitling and validation pass over marked items, because the rebuild
// methods set them up afresh.
const char* const kMainMenuDynamic = "mainMenuDynamic";
const char* const kMainMenuZoom = "mainMenuZoom";

// Shared by the history entries, which are told apart by the path in their data. Open page and
// folder entries carry an index as their tag instead.
constexpr int kDynamicTag = -1;

// Validation and perform recognise a command by these properties alone; both pass over an item
// whose action name is empty.
void markMainMenuItem(QAction* item, int tag, const QString& titleKey, const QString& action)
{
    item->setProperty(kMainMenuTag, tag);
    item->setProperty(kMainMenuTitleKey, titleKey);
    item->setProperty(kMainMenuAction, action);
    // Entries of rebuilt lists clear the object name again after this call, since several of them
    // share one action.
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
    // The cast relies on the class name found by inherits, so TKRWindow has to keep that name in
    // its meta-object.
    if (active && active->inherits("TKRWindow"))
        return static_cast<TKRWindow*>(active);
    // Another active window, such as a dialog, gives null even with a page window visible behind
    // it, so page commands do not act on a window the user has left.
    const bool menuRow = !active || qobject_cast<AppMenuWindow*>(active) || qobject_cast<QMenu*>(active);
    QWidget* main = TKRWindow::mainWindow();
    if (menuRow && main && main->inherits("TKRWindow") && main->isVisible())
        return static_cast<TKRWindow*>(main);
    return nullptr;
}

// Who answers the Edit items: a canvas or a text editor.
struct MainMenuEditTarget {
    // At most one of the two is set. With both null nobody answers the Edit items.
    TKRDocumentView* canvas = nullptr;
    QTextEdit* text = nullptr;
    bool found() const { return canvas || text; }
};

// Climbs from the focused widget to its window and takes the first match, so an in-place editor
// inside a canvas answers before that canvas. The window itself is still tested before the loop
// ends. Other text widgets do not count: a plain QTextEdit is passed over on the way up. A null
// focus gives an empty target.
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

// Tries three places in turn: the focus of the active window, the focus of the main window, and
// the canvas of the main window's selected view. With the focus in a palette that holds neither a
// canvas nor an editor, Copy therefore still reaches the page.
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
    // The menus have to be complete before the event filter goes in, because the filter walks them
    // on a key press.
    build();
    // A shortcut reaches only an enabled item, and items are validated as
    // their menu opens: every key press that matches an item's shortcut
    // validates that item first, so the shortcut follows the book's state.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

MainMenu::~MainMenu() = default;

// The tags are 0 application, 1 File, 2 Edit, 3 document, 4 tool, 5 window and 6 Help. A number
// outside that range gives null, so callers may pass a tag unchecked.
QMenu* MainMenu::menu(int tag) const { return tag >= 0 && tag < 7 ? m_menus[tag].get() : nullptr; }

// Follows one tag per level, starting at the top menus: {3, 4} is the item that opens the zoom
// submenu, and {3, 5, 1} the JPEG submenu inside the export one. A single tag gives the top menu's
// own action. An empty list, a tag that is not found or a step below an item without a submenu
// gives null.
QAction* MainMenu::item(std::initializer_list<int> tags) const
{
    QMenu* current = nullptr;
    QAction* found = nullptr;
    bool first = true;
    for (int tag : tags) {
        if (first) {
            current = menu(tag);
            first = false;
            if (!current)
                return nullptr;
            found = current->menuAction();
            continue;
        }
        if (!current)
            return nullptr;
        found = nullptr;
        for (QAction* action : current->actions()) {
            // Separators have to be left out explicitly: they carry no tag, and a missing property
            // reads as 0, which is a real tag. List entries are left out because their index tags
            // could equal the tag of a built item.
            if (!isMainMenuDynamic(action) && !action->isSeparator() && action->property(kMainMenuTag).toInt() == tag) {
                found = action;
                break;
            }
        }
        if (!found)
            return nullptr;
        current = found->menu();
    }
    return found;
}

QString MainMenu::actionOf(const QAction* item) { return item ? item->property(kMainMenuAction).toString() : QString(); }

// Adopt an item once: a second call would add a second connection, and one click would then run
// the command twice. The connection ends by itself when either the item or this object is
// destroyed.
void MainMenu::adoptItem(QAction* item, const QString& action)
{
    markMainMenuItem(item, tagOf(item), {}, action);
    QObject::connect(item, &QAction::triggered, this, [this, item] { perform(item); });
}

// The name from ownAction comes first, then the action of the main menu's item with the same tag;
// with neither, the item stays as its window made it. A window can therefore name a command of its
// own and still take the shortcut and menu role of the main item with that tag.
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
    QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateMenu(menu); });
    // The menu belongs to its window and may be destroyed before this object, so the shortcut
    // search tests each stored pointer before using it.
    m_adoptedMenus.append(menu);
    // Validated now as well, because until the menu is first opened its items would stay as the
    // window made them.
    validateMenu(menu);
}

// Gives 0 for a null item and for one without a tag, which is also the tag of real items, so a 0
// does not prove that the item was marked.
int MainMenu::tagOf(const QAction* item) { return item ? item->property(kMainMenuTag).toInt() : 0; }

// Tags and not positions identify the built items, so a tag has to be unique within its menu while
// the order on screen is free: File starts with 0, 8, 10, 1. item() and adoptMenu find items by
// these numbers, so changing one here means changing the tag lists that refer to it.
void MainMenu::build()
{
    const auto connectMenu = [this](QMenu* menu) {
        QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateMenu(menu); });
    };
    const auto add = [this](QMenu* menu, int tag, const char* titleKey, const char* action,
                            const QKeySequence& shortcut = {}) {
        QAction* item = menu->addAction(platform::localized(titleKey));
        markMainMenuItem(item, tag, QString::fromLatin1(titleKey), QString::fromLatin1(action));
        // A standard key can have no binding on a platform; its sequence is then empty and the
        // item goes without a shortcut.
        if (!shortcut.isEmpty()) {
            // The keys reach the commands from every window of the
            // application; a focused text field keeps its own editing keys.
            item->setShortcut(shortcut);
            item->setShortcutContext(Qt::ApplicationShortcut);
        }
        QObject::connect(item, &QAction::triggered, this, [this, item] { perform(item); });
        return item;
    };
    // The tag and action name go on the submenu's own menuAction, so the item that opens it is
    // validated with its parent menu. The contents are validated when the submenu itself is about
    // to show.
    const auto submenu = [this, connectMenu](QMenu* parent, int tag, const char* titleKey, const char* action) {
        auto* menu = new QMenu(platform::localized(titleKey), parent);
        markMainMenuItem(menu->menuAction(), tag, QString::fromLatin1(titleKey), QString::fromLatin1(action));
        parent->addMenu(menu);
        connectMenu(menu);
        return menu;
    };
    // Indexed by menu tag. The first entry is not used as a title, since the application menu
    // takes the application's display name below.
    const char* const topTitles[] = {"", "STR_MENU_M_FILE", "STR_MENU_M_EDIT", "STR_MENU_M_DOC",
                                     "STR_MENU_M_TOOL", "STR_MENU_M_WIND", "STR_MENU_M_HELP"};
    for (int tag = 0; tag < 7; ++tag) {
        m_menus[tag] = std::make_unique<QMenu>();
        markMainMenuItem(m_menus[tag]->menuAction(), tag, QString::fromLatin1(topTitles[tag]), {});
        if (tag > 0)
            m_menus[tag]->setTitle(platform::localized(topTitles[tag]));
        connectMenu(m_menus[tag].get());
    }
    m_menus[0]->setObjectName(QStringLiteral("applicationMenu"));
    m_menus[0]->setTitle(QGuiApplication::applicationDisplayName());

    QMenu* application = m_menus[0].get();
    add(application, 0, "STR_MENU_M_ABOUT", "showAbout:");
    add(application, 1, "STR_MENU_M_PREFERENCES", "openPreferneces:");
    add(application, 2, "STR_MENU_M_UPDATE", "checkUpdate:");
    application->addSeparator();
    add(application, 4, "STR_MENU_M_HIDE_ME", "hide:");
    application->addSeparator();
    // The role lets macOS move the item to its own application menu whatever its text says.
    add(application, 7, "STR_MENU_M_EXIT", "terminate:", QKeySequence::Quit)->setMenuRole(QAction::QuitRole);

    QMenu* file = m_menus[1].get();
    add(file, 0, "STR_MENU_M_NEW", "createNewProject:", QKeySequence::New);
    add(file, 8, "STR_MENU_M_OPEN_ORGANIZER", "createNewProjectByOrganizer:");
    add(file, 10, "STR_MENU_M_OPEN_AUTOLAYOUT", "createNewProjectByAutolayout:");
    add(file, 1, "STR_MENU_M_OPEN", "openProject:", QKeySequence::Open);
    file->addSeparator();
    add(file, 4, "STR_MENU_M_CLOSE", "closeProject:");
    add(file, 2, "STR_MENU_M_SAVE", "saveProject:", QKeySequence::Save);
    add(file, 3, "STR_MENU_M_SAVE_AS", "saveProjectAsOtherName:", QKeySequence::SaveAs);
    add(file, 9, "STR_MENU_M_TEMPLATE_SAVE", "saveTemplateProject:");
    file->addSeparator();
    // Has to stay last in this menu: rebuildHistory removes whatever follows it, so an item added
    // below would disappear when the menu first opens.
    add(file, 5, "STR_MENU_M_PROPERTY", "openBookProperty:");

    QMenu* edit = m_menus[2].get();
    add(edit, 0, "STR_MENU_M_UNDO", "undo:", QKeySequence::Undo);
    add(edit, 1, "STR_MENU_M_REDO", "redo:", QKeySequence::Redo);
    edit->addSeparator();
    add(edit, 2, "STR_MENU_M_CUT", "cut:", QKeySequence::Cut);
    add(edit, 3, "STR_MENU_M_COPY", "copy:", QKeySequence::Copy);
    add(edit, 4, "STR_MENU_M_PASTE", "paste:", QKeySequence::Paste);
    add(edit, 5, "STR_MENU_M_EFFECT_PASTE", "pasteImageEffectOnly:");
    add(edit, 6, "STR_MENU_M_DELL", "delete:", QKeySequence::Delete);
    add(edit, 7, "STR_MENU_M_SELECT_ALL", "selectAll:", QKeySequence::SelectAll);

    QMenu* document = m_menus[3].get();
    add(document, 0, "STR_MENU_M_RULER", "showRuler:");
    add(document, 1, "STR_MENU_M_GUIDE", "showGuideLine:");
    add(document, 2, "STR_MENU_M_GUIDELINE", "stickFastGuideLine:");
    add(document, 10, "STR_MENU_M_SMART_GUIDE", "showSmartGuide:");
    QMenu* units = submenu(document, 3, "STR_MENU_M_RULER_UNIT", "unitOfRuler:");
    add(units, 0, "STR_MENU_M_INCH", "unitByInch:");
    add(units, 1, "STR_MENU_M_MM", "unitByMM:");
    add(units, 2, "STR_MENU_M_PIXEL", "unitByPixel:");
    add(units, 3, "STR_MENU_M_PERCENT", "unitByPercent:");
    submenu(document, 4, "STR_MENU_M_RATE", "magRatio:");
    document->addSeparator();
    QMenu* rasterize = submenu(document, 9, "STR_MENU_M_RASTERIZE", "rasterizeText:");
    add(rasterize, 0, "STR_MENU_M_RASTERIZE_PAGE", "rasterizePageText:");
    add(rasterize, 1, "STR_MENU_M_RASTERIZE_ALL_PAGES", "rasterizeAllPages:");
    QMenu* exports = submenu(document, 5, "STR_MENU_M_EXPORT", "export:");
    add(exports, 0, "STR_MENU_M_PAGE_OUTPUT", "exportAsData:");
    QMenu* jpeg = submenu(exports, 1, "STR_MENU_M_JPEG_OUTPUT", "exportJpegText:");
    add(jpeg, 0, "STR_MENU_M_JPEG_OUTPUT_HIGH", "exportAsJPEG:");
    add(jpeg, 1, "STR_MENU_M_JPEG_OUTPUT_LOW", "exportAsJPEGLow:");
    QMenu* allPages = submenu(exports, 2, "STR_MENU_M_ALL_OUTPUT", "exportAllPageJpegText:");
    add(allPages, 0, "STR_MENU_M_ALL_OUTPUT_HIGH", "exportAllPageAsJPEG:");
    add(allPages, 1, "STR_MENU_M_ALL_OUTPUT_LOW", "exportAllPageAsJPEGLow:");
    add(exports, 3, "STR_MENU_M_PDF_OUTPUT", "exportPdf:");
    QMenu* replace = submenu(document, 6, "STR_MENU_M_REPLACE", "replace:");
    add(replace, 0, "STR_MENU_M_PAGE_REPLACE", "replaceByData:");
    add(replace, 1, "STR_MENU_M_JPEG_REPLACE", "replaceByJPEG:");
    add(replace, 2, "STR_MENU_M_ALL_REPLACE", "replaceAllPageByJPEG:");
    document->addSeparator();
    add(document, 12, "STR_MENU_M_OUTPUT_PAGE_TEMPLATE", "saveAsPageTemplate:");
    add(document, 7, "STR_MENU_M_OUTPUTBOX", "saveAsBox:");
    add(document, 11, "STR_MENU_M_OUTPUT_GUIDELINE", "saveAsGuideLine:");
    document->addSeparator();
    add(document, 8, "STR_MENU_M_AUTO_ADJUST_SIZE", "autoFittingOfImageSize:");

    QMenu* tool = m_menus[4].get();
    add(tool, 0, "STR_MENU_M_PREVIRE", "preview:");
    add(tool, 1, "STR_MENU_M_PDF_OUT", "makePDF:");
    tool->addSeparator();
    add(tool, 2, "STR_MENU_M_BOOK_CONVERT", "convertBookType:");
    add(tool, 5, "STR_MENU_M_DISPLAY_MARGIN", "displayMargin:");
    add(tool, 8, "STR_MENU_M_DIAPLAY_DESCRIPTION", "displayDescription:");
    tool->addSeparator();
    add(tool, 6, "STR_MENU_M_ORGANIZER_EDIT", "organizerEdit:");
    add(tool, 7, "STR_MENU_M_LAYOUT_EDIT", "autolayoutEdit:");
    add(tool, 9, "STR_MENU_M_LINK_IMAGE_LIST", "linkImageList:");
    tool->addSeparator();
    // Titled by the menu itself (tags of their own, past the described ones).
    add(tool, 100, "STR_MENU_M_USER_INFO", "showUserInfo:");
    add(tool, 101, "STR_MENU_M_OFFICE", "showOption:");

    QMenu* window = m_menus[5].get();
    QMenu* pageWindows = submenu(window, 0, "STR_MENU_M_DOC_WIND", "unitDocumentWindow:");
    add(pageWindows, 0, "STR_MENU_M_SHOW_TAB", "showTab:");
    add(pageWindows, 1, "STR_MENU_M_SHOW_TILE_VERT", "showArrange:");
    add(pageWindows, 2, "STR_MENU_M_SHOW_CASCADE", "showStack:");
    // Has to stay last in this submenu, because rebuildOpenPages clears everything after it.
    add(pageWindows, 3, "STR_MENU_M_CLOSE_ALL", "allClose:");
    window->addSeparator();
    add(window, 1, "STR_MENU_M_TOOLBTN", "toolButton:");
    add(window, 12, "STR_MENU_M_SHOW_ALIGNMENT", "align:");
    window->addSeparator();
    add(window, 2, "STR_MENU_M_PAGE", "page:");
    add(window, 3, "STR_MENU_M_BOX", "box:");
    add(window, 15, "STR_MENU_M_ILLUST", "illust:");
    add(window, 4, "STR_MENU_M_SLOPY", "sloppyBorder:");
    add(window, 5, "STR_MENU_M_STENCIL", "customShape:");
    add(window, 14, "STR_MENU_M_MOUNT", "board:");
    add(window, 13, "STR_MENU_M_ORGANIZER", "organizer:");
    add(window, 17, "STR_MENU_M_GUIDE_LINE", "guideLine:");
    add(window, 18, "STR_MENU_M_PAGE_TEMPLATE", "pageTemplate:");
    window->addSeparator();
    add(window, 16, "STR_MENU_M_DISPLAY_FOLDER", "displayFolderReference:");
    // The folder entries are inserted between this item and the next separator, and rebuildFolders
    // removes what it finds there, so no fixed item may be placed in between.
    add(window, 6, "STR_MENU_M_NEW_FOLDER", "createNewFolderReference:");
    // The folder list ends at this separator.
    window->addSeparator();
    add(window, 7, "STR_MENU_M_PALETTE_FIXED", "paletteFix:");
    add(window, 8, "STR_MENU_M_PALETTE_SAVE", "paletteSave:");
    add(window, 9, "STR_MENU_M_PALETTE_LOAD", "paletteReturn:");
    add(window, 10, "STR_MENU_M_PALETTE_FORMAT", "paletteInit:");

    QMenu* help = m_menus[6].get();
    add(help, 0, "STR_MENU_M_ONLINE_HELP", "showOnlineHelp:");
    add(help, 1, "STR_MENU_M_GLOBALSITE", "showVuzavuzodGlobalSite:");

    // As the settings read so far say; the launch builds both again once it has read them.
    buildZoomMenu();
    showDescriptionItem();
}

// Can be called again whenever the settings change, since clear() first drops the earlier items.
// An entry's tag is its position in the list whatever its kind: with a list of Fit, Input, 50 and
// 100, the item for 100% gets tag 3.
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
            markMainMenuItem(level, index, {}, QStringLiteral("selectScaleMenuItem:"));
            break;
        }
        // Levels share one action name, so the object name set from it could not tell them apart.
        level->setObjectName(QString());
        level->setProperty(kMainMenuZoom, true);
        QObject::connect(level, &QAction::triggered, this, [this, level] { perform(level); });
        ++index;
    }
}

// Works down through the submenus. A submenu's title is the text of its menuAction, so setting the
// item's text here renames the submenu too.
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

// Covers the top row alone, starting at 1 because the application menu's title is not a localized
// string. The items inside are done by localizeSubMenu, so a change of language needs both calls.
void MainMenu::localizeMenu()
{
    for (int tag = 1; tag < 7; ++tag) {
        const QString text = platform::localized(mainMenuTitleKeyOf(m_menus[tag]->menuAction()));
        m_menus[tag]->setTitle(text);
    }
}

void MainMenu::localizeSubMenu()
{
    for (int tag = 0; tag < 7; ++tag)
        retitle(m_menus[tag].get());
    // Rebuilt after the retitling, so the zoom levels also follow the settings as they are now.
    buildZoomMenu();
    showDescriptionItem();
}

void MainMenu::showDescriptionItem()
{
    // Nothing but the exact text 1 shows the item; a missing setting hides it.
    const bool description = TKRSystemSettings::sharedInstance().value(QStringLiteral("SHOW"),
                                                                       QStringLiteral("MENU_DESCRIPTION"))
                             == QLatin1String("1");
    if (QAction* descriptionItem = item({4, 8}))
        descriptionItem->setVisible(description);
}

// Trims the export and replace submenus when their JPEG setting is missing or 0. Everything after
// the first item goes, so with EXPORT at 0 the PDF item leaves together with the two JPEG
// submenus. The items are deleted and not hidden, so calling this again after the setting has
// changed does not bring them back.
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
        // A separate list is walked because removeAction changes the submenu's own list during the
        // loop.
        const QList<QAction*> items = sub->actions();
        for (qsizetype i = 1; i < items.size(); ++i) {
            sub->removeAction(items[i]);
            // A nested submenu owns the action that opens it, so the menu is what gets deleted and
            // the action goes with it.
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

// The same QMenu objects are put on each bar, so an item validated once looks the same on all of
// them. The bar does not take ownership; the menus stay with m_menus. Bars are remembered through
// guarded pointers, and one that has been destroyed is skipped when the bars are hidden or shown.
void MainMenu::addMenusTo(QMenuBar& bar)
{
    for (int tag = 0; tag < 7; ++tag)
        bar.addMenu(m_menus[tag].get());
    m_bars.append(QPointer<QMenuBar>(&bar));
}

void MainMenu::setMenuBarHidden(bool hidden)
{
    for (const QPointer<QMenuBar>& bar : std::as_const(m_bars))
        if (bar)
            bar->setVisible(!hidden);
}

// Gathers in one pass what the validation rules ask about, so that the items of a menu are judged
// by the same moment and the rules need not reach into the windows themselves. Documents and tool
// panels are looked up through their existing instances and tested for null: a panel that has not
// been made counts as not visible.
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
        // One page that has been read is enough, so the loop stops there: with the third of ten
        // pages read it makes three lookups. A null page is passed over.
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
        // Busy means that the open autolayout window does not let its thumbnails be worked on at
        // present. It disables the Edit items and the entries of the history and open page lists.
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
    if (const std::optional<QVariantMap> stored = m_state.paletteInfoDictionary())
        s.paletteLayoutReturnable = foundation::intValue(stored->value(settings::kLayoutVersion)) < 7;
    const ToolButtonsPanel* tools = ToolButtonsPanel::existingInstance();
    s.toolPaletteVisible = tools && tools->isVisible();
    const TKRAlignButtonsPanel* alignment = TKRAlignButtonsPanel::existingInstance();
    s.alignPaletteVisible = alignment && alignment->isVisible();

    const AppPaletteServices* palettes = m_delegate.dockingManager();
    s.hasPaletteManager = palettes != nullptr;
    if (palettes)
        for (int type : {0, 1, 2, 3, 9, 11, 12, 13, 14})
            if (palettes->isVisibleTab(type, {}))
                s.openPaletteTabs.insert(type);
    // These flags record just whether a service has an instance, not whether its command could run
    // now.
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

// This list splits the commands in two: names in it are judged and run on the focused canvas or
// editor, the rest go through validateMenuItem and run. A new Edit command needs an entry here as
// well as branches in validateEditItem and runEdit.
bool MainMenu::isEditAction(const QString& action) const
{
    static const QStringList editActions = {
        QStringLiteral("undo:"),  QStringLiteral("redo:"),  QStringLiteral("cut:"),
        QStringLiteral("copy:"),  QStringLiteral("paste:"), QStringLiteral("pasteImageEffectOnly:"),
        QStringLiteral("delete:"), QStringLiteral("selectAll:"),
    };
    return editActions.contains(action);
}

// A canvas decides for itself and may supply a title of its own; when it gives none the localized
// title is put back, so a title from an earlier focus does not linger. For a text editor the rules
// are here. Without a target, the initial validation is returned and the title stays as it was.
MenuItemValidation MainMenu::validateEditItem(QAction* item) const
{
    const QString action = actionOf(item);
    const MainMenuEditTarget target = mainMenuEditTarget();
    MenuItemValidation validation;
    if (target.canvas) {
        const TKRDocumentView::MenuItemState state = target.canvas->validateMenuItem(action);
        validation.enabled = state.enabled;
        item->setText(state.title.isEmpty() ? platform::localized(mainMenuTitleKeyOf(item)) : state.title);
    } else if (QTextEdit* text = target.text) {
        // Copy needs a selection alone, so it also works in a read-only editor, while cut and
        // delete need a writable one as well.
        const bool selection = text->textCursor().hasSelection();
        const bool writable = !text->isReadOnly();
        if (action == QLatin1String("undo:"))
            validation.enabled = writable && text->document()->isUndoAvailable();
        else if (action == QLatin1String("redo:"))
            validation.enabled = writable && text->document()->isRedoAvailable();
        else if (action == QLatin1String("cut:") || action == QLatin1String("delete:"))
            validation.enabled = writable && selection;
        else if (action == QLatin1String("copy:"))
            validation.enabled = selection;
        else if (action == QLatin1String("paste:"))
            validation.enabled = writable && text->canPaste();
        else if (action == QLatin1String("selectAll:"))
            validation.enabled = !text->document()->isEmpty();
        item->setText(platform::localized(mainMenuTitleKeyOf(item)));
    }
    return validation;
}

// No value in ticked means an item without a tick, which is not the same as an item that is ticked
// off: the first is made uncheckable. setChecked emits toggled but not triggered, so applying a
// tick does not run the command through perform.
void MainMenu::applyValidation(QAction* item, const MenuItemValidation& validation)
{
    item->setEnabled(validation.enabled);
    item->setCheckable(validation.ticked.has_value());
    if (validation.ticked)
        item->setChecked(*validation.ticked);
}

void MainMenu::validateMenu(QMenu* menu)
{
    if (!menu)
        return;
    // One snapshot serves the whole menu, so its items cannot contradict each other.
    const MenuSnapshot state = snapshot();
    // actions() returns a list of its own, so the rebuilds below may add and remove items while
    // the loop runs. Entries they remove are still visited afterwards; that works because they are
    // deleted later and not at once, and their dynamic mark makes the loop pass over them.
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || isMainMenuDynamic(action))
            continue;
        const QString name = actionOf(action);
        if (name.isEmpty())
            continue;
        validateItem(action, state);
        if (isEditAction(name))
            continue;
        // While a modal dialog is up, the list under openBookProperty: is left as it stands. The
        // one under openBookPropertyForAuto: is rebuilt even then, with its entries disabled.
        if (name == QLatin1String("openBookProperty:") && !state.modal)
            rebuildHistory(menu, action, !state.modal && !state.autolayoutBusy);
        else if (name == QLatin1String("openBookPropertyForAuto:"))
            rebuildHistory(menu, action, !state.modal && !state.autolayoutBusy);
        else if (name == QLatin1String("allClose:"))
            rebuildOpenPages(menu, action, !state.modal && !state.autolayoutBusy);
        else if (name == QLatin1String("createNewFolderReference:"))
            rebuildFolders(menu, action, state);
    }
}

// Shared by menu opening and shortcuts. A busy autolayout overrules the canvas or editor, so Edit
// items are disabled then wherever the focus is. The focus itself is read now and is not part of
// the snapshot.
void MainMenu::validateItem(QAction* item, const MenuSnapshot& state)
{
    const QString name = actionOf(item);
    if (isEditAction(name)) {
        MenuItemValidation validation = validateEditItem(item);
        if (state.autolayoutBusy)
            validation.enabled = false;
        applyValidation(item, validation);
        return;
    }
    applyValidation(item, validateMenuItem(name, state));
}

// The filter watches and does not consume: the base class returns false, so the key press goes on
// to its receiver.
bool MainMenu::eventFilter(QObject* watched, QEvent* event)
{
    // The override comes before the application looks for a shortcut, so an
    // item enabled here takes the key press itself.
    if (event->type() == QEvent::ShortcutOverride)
        validateShortcutItems(*static_cast<const QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}

void MainMenu::validateShortcutItems(const QKeyEvent& key)
{
    // The keypad flag is taken out because shortcuts are stored without it: Delete pressed on the
    // keypad would otherwise not equal the plain Delete of the Edit menu.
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
    // Uses the list as a stack: a menu is taken from the end and its submenus are put back on,
    // until none is left. An item that opens a submenu is not compared itself, only the items
    // inside it are.
    while (!menus.isEmpty()) {
        for (QAction* action : menus.takeLast()->actions()) {
            if (QMenu* submenu = action->menu())
                menus.append(submenu);
            else if (!action->isSeparator() && !actionOf(action).isEmpty()
                     && std::any_of(action->shortcuts().cbegin(), action->shortcuts().cend(),
                                    [&pressed](const QKeySequence& shortcut) {
                                        // An exact match is needed, so a shortcut of two strokes
                                        // is not picked by its first key alone.
                                        return shortcut.matches(pressed) == QKeySequence::ExactMatch;
                                    }))
                matching.append(action);
        }
    }
    // Taking a snapshot goes through the book's pages and the palettes, so ordinary typing ends
    // here, before that cost.
    if (matching.isEmpty())
        return;
    const MenuSnapshot state = snapshot();
    for (QAction* action : std::as_const(matching))
        validateItem(action, state);
}

// Replaces the list of recently opened books below the anchor, which has to be an item of this
// menu: for a foreign one indexOf gives -1, the loop starts at 0 and the whole menu is emptied.
// free tells whether the entries may be chosen.
void MainMenu::rebuildHistory(QMenu* menu, QAction* anchor, bool free)
{
    // Everything after the anchor goes.
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = actions.indexOf(anchor) + 1; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        // Deleted later, since validateMenu may still hold this entry in the list it is walking.
        actions[i]->deleteLater();
    }
    const QStringList history = m_delegate.openedBookHistoryArray();
    // Leaves before the separator is added, so an empty history does not end the menu with a bare
    // line.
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
        entry->setEnabled(free);
        QObject::connect(entry, &QAction::triggered, this, [this, entry] { perform(entry); });
    }
}

// Lists the pages that have an open window below the anchor and ticks the active one. As with the
// history, the anchor has to belong to this menu.
void MainMenu::rebuildOpenPages(QMenu* menu, QAction* anchor, bool free)
{
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = actions.indexOf(anchor) + 1; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    TKRDocument* document = TKRDocument::existingDocument();
    const std::shared_ptr<TKRAlbumObject> album = m_delegate.getAlbumObject();
    // Comes after the removal, so the entries of a closed book disappear even though no new ones
    // are made.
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
        // The tag is the page's index in the book and not its place in this list: with windows
        // open on pages 0 and 3, the two entries carry 0 and 3.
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

// Unlike the other two rebuilds, this one stops removing at the next separator, because the
// palette items that follow it are fixed.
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
    // Normally the separator that ends the list. Inserting each new entry before the same item
    // keeps the folders in the order of paths; if the menu ended here, before would be null and
    // insertAction would append.
    QAction* before = i < actions.size() ? actions[i] : nullptr;
    const QStringList paths = palettes->folderPathList();
    // Asked once, since the rule goes by the action name and the state, which are the same for
    // each folder.
    const bool enabled = validateMenuItem(QStringLiteral("folderPath:"), state).enabled;
    for (qsizetype index = 0; index < paths.size(); ++index) {
        const QString& path = paths[index];
        // Takes the last part that is not empty, so a trailing slash does no harm: /photos/trip/
        // gives trip. A bare slash or an empty path leaves no name and gets the placeholder text.
        QString name = path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
        if (name.isEmpty())
            name = platform::localized("STR_PAIN_FOLDER_NOTHING");
        const std::optional<QString> title = foundation::TextFormat::format(
            platform::localized("STR_MENU_M_FOLDER_PATH"), {foundation::TextFormat::Argument::ofText(name)});
        // When the localized pattern cannot be formatted, the plain folder name serves as the
        // title.
        auto* entry = new QAction(title.value_or(name), menu);
        // The tag is the folder's index in folderPathList at the time of this rebuild, and the
        // full path stays readable in the tooltip.
        markMainMenuItem(entry, int(index), {}, QStringLiteral("folderPath:"));
        entry->setObjectName(QString());
        entry->setProperty(kMainMenuDynamic, true);
        entry->setToolTip(path);
        entry->setEnabled(enabled);
        menu->insertAction(before, entry);
        QObject::connect(entry, &QAction::triggered, this, [this, entry] { perform(entry); });
    }
}

// The single way from a chosen item to its command, for built, adopted and list items alike. The
// item is validated again with a new snapshot, because the state may have changed since its menu
// was opened; if it is no longer enabled, nothing runs and the item is left showing its new state.
void MainMenu::perform(QAction* item)
{
    const QString action = actionOf(item);
    if (action.isEmpty())
        return;
    const MenuSnapshot state = snapshot();
    if (isEditAction(action)) {
        MenuItemValidation validation = validateEditItem(item);
        if (state.autolayoutBusy)
            validation.enabled = false;
        applyValidation(item, validation);
        if (validation.enabled)
            runEdit(action);
        return;
    }
    const MenuItemValidation validation = validateMenuItem(action, state);
    // The command reads the item's tick as validation gives it, not as the
    // click toggled it.
    applyValidation(item, validation);
    if (validation.enabled)
        run(item, action);
}

// Looks up the target again instead of receiving it. perform calls this directly after
// validateEditItem, with nothing in between that moves the focus, so both find the same one. The
// branches do not repeat the checks for selection or read-only text, so call this only for an
// action that has just been validated as enabled.
void MainMenu::runEdit(const QString& action)
{
    const MainMenuEditTarget target = mainMenuEditTarget();
    if (TKRDocumentView* canvas = target.canvas) {
        if (action == QLatin1String("undo:"))
            canvas->undo();
        else if (action == QLatin1String("redo:"))
            canvas->redo();
        else if (action == QLatin1String("cut:"))
            canvas->cut();
        else if (action == QLatin1String("copy:"))
            canvas->copy();
        else if (action == QLatin1String("paste:"))
            // The Edit item's paste keeps the copies in place.
            canvas->paste(4);
        else if (action == QLatin1String("pasteImageEffectOnly:"))
            canvas->pasteImageEffectOnly();
        else if (action == QLatin1String("delete:"))
            canvas->deleteObjects();
        else if (action == QLatin1String("selectAll:"))
            canvas->selectAll();
    } else if (QTextEdit* text = target.text) {
        // Delete works through a copy of the text cursor, which still edits the editor's document.
        // A cursor does not look at the editor's read-only state, so validateEditItem has to rule
        // that case out beforehand. pasteImageEffectOnly: has no branch here and does nothing in a
        // text editor.
        if (action == QLatin1String("undo:"))
            text->undo();
        else if (action == QLatin1String("redo:"))
            text->redo();
        else if (action == QLatin1String("cut:"))
            text->cut();
        else if (action == QLatin1String("copy:"))
            text->copy();
        else if (action == QLatin1String("paste:"))
            text->paste();
        else if (action == QLatin1String("delete:"))
            text->textCursor().removeSelectedText();
        else if (action == QLatin1String("selectAll:"))
            text->selectAll();
    }
}

} // namespace app

/*
 * Builds the rows of the main menu once, as one constant list, and finds a row by its action name.
 * A function per menu appends the heading and then the items, using small builders for the kinds
 * of row and shared rules for the common conditions. A rule judges a MenuSnapshot and says whether
 * an item is enabled and ticked, while the run callback gets the live MainMenu when the item is
 * chosen. Row order matters, since separators carry no position of their own and the lists of
 * books, pages and folders are tied to the rows beside them. The lookup index points into the
 * list, so the list must stay unchanged once it is built.
 */
#include "app/windows/MainMenu.h"
#include "app/windows/MainMenuTable.h"

#include "app/windows/AppKeys.h"
#include "app/services/AppPaletteServices.h"
#include "app/services/AppPreferencesServices.h"
#include "app/windows/ProjectCommands.h"
#include "app/windows/TKRAboutPanelController.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "app/windows/TKRDocument.h"
#include "app/windows/TKRWindow.h"
#include "canvas/CanvasKeys.h"
#include "canvas/TKRDocumentView.h"
#include "model/book/BookKeys.h"
#include "palettes/PalettesKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"
#include "server/LanguageSelectWindowController.h"
#include "server/ServerQueries.h"
#include "server/UserInfoInputWindowController.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QTextEdit>
#include <QWidget>

namespace app {

// The rows, a function per menu; a friend of the menu, so that the commands
// reach its parts.
struct MainMenuTable {
    using Row = MainMenuRow;
    using Rows = std::vector<MainMenuRow>;
    using S = MenuSnapshot;
    using WindowKey = TKRConfigurationData::DocumentWindowSettingKey;

    // The empty second value reports no tick at all. That differs from tickedIf with false, which
    // reports an item that can be ticked and currently is not.
    static MenuItemValidation enabledIf(bool enabled) { return {enabled, std::nullopt}; }
    static MenuItemValidation tickedIf(bool enabled, bool ticked) { return {enabled, ticked}; }

    // Rules that several rows share.
    static MenuItemValidation freeOfModal(const S& s) { return enabledIf(!s.modal); }
    // Ignores the snapshot, so rows with this rule, such as hide, quit and the help links, stay
    // enabled even under a modal window or without a book.
    static MenuItemValidation always(const S&) { return enabledIf(true); }
    // The usual rule for commands on the open book: it needs a book and no modal window in the
    // way.
    static MenuItemValidation bookFree(const S& s) { return enabledIf(s.book && !s.modal); }
    // Does not look at modal. The rows for exporting and replacing all pages sit in submenus whose
    // own rule is bookFree, and that one does.
    static MenuItemValidation bookRead(const S& s) { return enabledIf(s.book && s.allRead); }
    // Weaker than bookRead on purpose of nesting: the rows that use it lie in the all-pages export
    // submenu, whose own rule already asks for allRead.
    static MenuItemValidation bookOnly(const S& s) { return enabledIf(s.book); }
    static MenuItemValidation pageKey(const S& s) { return enabledIf(s.pageWindowKey); }
    // Shared by saving under another name and saving as a template. Plain saving has its own rule
    // in fileMenu, because it depends on edited instead.
    static MenuItemValidation saveAs(const S& s)
    {
        return enabledIf(s.book && s.allRead && !s.modal && !s.twoStageOrganizer && !s.autolayoutOpen);
    }
    // Tiling and cascading need pages in separate windows. With pageWindowOpen and pagesAsTabs
    // both true the result is disabled.
    static MenuItemValidation arrange(const S& s) { return enabledIf(s.pageWindowOpen && !s.pagesAsTabs); }
    // Used both by the new-folder item and by the folder entries listed after it, so the two are
    // enabled and disabled together.
    static MenuItemValidation folderList(const S& s)
    {
        return enabledIf(!s.modal && s.folderReference && s.hasPaletteManager);
    }
    // Makes a rule for one ruler unit. With rulerUnit at 1, unit(1) reports a tick while unit(2),
    // unit(3) and unit(4) report none, so at most one of the four items is ticked. The value is
    // captured by copy because the rule outlives this call.
    static Row::Rule unit(int value)
    {
        return [value](const S& s) { return tickedIf(true, s.rulerUnit == value); };
    }

    // The kinds of row.
    static Row menu(int tag, const char* titleKey) { return titled(Row::Menu, {tag}, titleKey, ""); }
    // The base of the other builders. Fields not set here keep the defaults of the row, so a
    // builder has to add whatever its kind needs. The action is held as a character pointer, so
    // pass a string literal or something else that lives as long as the table.
    static Row titled(Row::Kind kind, QList<int> place, const char* titleKey, const char* action)
    {
        Row row;
        row.kind = kind;
        row.place = std::move(place);
        row.titleKey = titleKey;
        row.action = action;
        return row;
    }
    // A submenu has a rule but no run callback. Its place is the prefix of the places of its
    // items: {3, 5, 1} holds {3, 5, 1, 0} and {3, 5, 1, 1}. Changing the place of a submenu means
    // changing its items too.
    static Row submenu(QList<int> place, const char* titleKey, const char* action, Row::Rule rule)
    {
        Row row = titled(Row::Submenu, std::move(place), titleKey, action);
        row.rule = std::move(rule);
        return row;
    }
    // The keys are optional; without them the row keeps an empty key sequence, which means no
    // shortcut.
    static Row command(QList<int> place, const char* titleKey, const char* action, Row::Rule rule, Row::Run run,
                       const QKeySequence& keys = {})
    {
        Row row = titled(Row::Command, std::move(place), titleKey, action);
        row.rule = std::move(rule);
        row.run = std::move(run);
        row.keys = keys;
        return row;
    }
    // An action with no item of its own.
    static Row itemless(const char* action, Row::Rule rule, Row::Run run)
    {
        // With an empty place and title the row names no spot in a menu, but its action is still
        // indexed, so mainMenuRow finds the rule and the callback for items that are made at run
        // time, such as the listed books and pages.
        return command({}, "", action, std::move(rule), std::move(run));
    }
    // The place is that of the menu that holds the separator, with no number of its own, so only
    // its position among the rows tells where it belongs. The empty action keeps it out of the
    // lookup index.
    static Row separator(QList<int> menu) { return titled(Row::Separator, std::move(menu), "", ""); }
    // An edit row serves two targets, the canvas and a text field, and gets neither rule nor run.
    // The two text callbacks may be left out, as for pasteImageEffectOnly:, which works on the
    // canvas alone. Calling an empty std::function throws, so test textRun and textEnabled before
    // use.
    static Row edit(QList<int> place, const char* titleKey, const char* action, const QKeySequence& keys,
                    std::function<void(TKRDocumentView&)> canvasRun, std::function<void(QTextEdit&)> textRun = {},
                    std::function<bool(const QTextEdit&)> textEnabled = {})
    {
        Row row = titled(Row::Edit, std::move(place), titleKey, action);
        row.keys = keys;
        row.canvasRun = std::move(canvasRun);
        row.textRun = std::move(textRun);
        row.textEnabled = std::move(textEnabled);
        return row;
    }
    // The same type goes into the rule, the callback and the row itself, so the tick, the click
    // and the stored tab number cannot drift apart. The item is enabled when there is a palette
    // manager and ticked when openPaletteTabs contains the type.
    static Row paletteTab(QList<int> place, const char* titleKey, const char* action, int type)
    {
        Row row = command(
            std::move(place), titleKey, action,
            [type](const S& s) { return tickedIf(s.hasPaletteManager, s.openPaletteTabs.contains(type)); },
            [type](MainMenu& menu, QAction* item) { menu.paletteTab(item, type); });
        row.paletteTab = type;
        return row;
    }
    // For commands that only announce themselves: the notification goes out with its name alone,
    // without the menu or the clicked item. The name is captured by copy, as the callback lives on
    // in the table after this call returns.
    static Row::Run posts(const QString& notification)
    {
        return [notification](MainMenu&, QAction*) { platform::NotificationCenter::defaultCenter().post(notification); };
    }
    // For the show and hide settings of the document window. The key says which setting to switch
    // and the notification belongs to that same setting, so the two must be given as a matching
    // pair.
    static Row::Run switches(int key, const QString& notification)
    {
        return [key, notification](MainMenu& menu, QAction* item) {
            menu.switchDocumentWindowSetting(item, key, notification);
        };
    }

    // The save question of a closing book sits over the active window; from
    // the menu row that is the property window. The book's page window comes
    // forward first, so the question is asked over the book.
    static void bringBookForward()
    {
        // Nothing is done when there is no main window, when it is hidden, or when it is already
        // active. In these cases the command runs at once without any wait.
        QWidget* book = TKRWindow::mainWindow();
        if (!book || !book->isVisible() || book->isActiveWindow())
            return;
        book->raise();
        book->activateWindow();
        // activateWindow only asks the window system for the change, which arrives later as an
        // event. So events are handled here until the window is active, at most about 300 ms in
        // all and up to 20 ms per pass. User input is held back meanwhile, so that a click or key
        // press cannot start a second command in the middle of this one. If the time runs out, the
        // caller simply goes on.
        const QDeadlineTimer deadline(300);
        while (!book->isActiveWindow() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
    // A command that may ask about the open book, asked over the book.
    static Row::Run overTheBook(std::function<void(MainMenu&, QAction*)> run)
    {
        // The wrapped command is moved into the new callback and owned by it. The order inside
        // counts: bringing the window forward after the command had run would be too late for its
        // question.
        return [run = std::move(run)](MainMenu& menu, QAction* item) {
            bringBookForward();
            run(menu, item);
        };
    }

    // Each function adds its Menu row first and its items after it. The tags run from 0 to 6 in
    // the order below, and a place that is not empty begins with the tag of its menu, so an item
    // moved to another menu needs a new first number.
    static void applicationMenu(Rows& rows);
    static void fileMenu(Rows& rows);
    static void editMenu(Rows& rows);
    static void documentMenu(Rows& rows);
    static void toolMenu(Rows& rows);
    static void windowMenu(Rows& rows);
    static void helpMenu(Rows& rows);
};

// The quit row is added after the others, which puts it behind the last separator.
void MainMenuTable::applicationMenu(Rows& rows)
{
    rows.insert(rows.end(), {
        // Titled by the application's name.
        menu(0, ""),
        command({0, 0}, "STR_MENU_M_ABOUT", "showAbout:", freeOfModal,
                [](MainMenu&, QAction*) { TKRAboutPanelController::sharedInstance().showPanel(); }),
        command({0, 1}, "STR_MENU_M_PREFERENCES", "openPreferneces:",
                [](const S& s) { return enabledIf(!s.modal && s.hasPreferences); },
                [](MainMenu&, QAction*) {
                    // The rule has only seen hasPreferences in the snapshot, so the pointer is
                    // checked again here. Without the service the click does nothing.
                    if (AppPreferencesServices* preferences = AppPreferencesServices::instance())
                        preferences->openPreferneces();
                }),
        command({0, 2}, "STR_MENU_M_UPDATE", "checkUpdate:",
                [](const S& s) { return enabledIf(!s.modal && s.hasUpdates); },
                [](MainMenu& menu, QAction*) { menu.checkUpdate(); }),
        separator({0}),
        command({0, 4}, "STR_MENU_M_HIDE_ME", "hide:", always, [](MainMenu& menu, QAction*) { menu.hideApplication(); }),
        separator({0}),
    });
    // Built apart from the list because command has no parameter for the menu role. Quitting is
    // wrapped in overTheBook, since it may have to ask about the open book first.
    Row quit = command({0, 7}, "STR_MENU_M_EXIT", "terminate:", always,
                       overTheBook([](MainMenu& menu, QAction*) { menu.m_delegate.terminate(); }), QKeySequence::Quit);
    // On macOS, Qt uses this role to put the item at the standard Quit position of the application
    // menu.
    quit.role = QAction::QuitRole;
    rows.push_back(std::move(quit));
}

void MainMenuTable::fileMenu(Rows& rows)
{
    // Rebuilds the list of opened books behind the given anchor item. The last argument is true
    // only when there is neither a modal window nor a busy autolayout. Two rows share this
    // function, each with its own anchor.
    const auto history = [](MainMenu& menu, QMenu* list, QAction* anchor, const S& s) {
        menu.rebuildHistory(list, anchor, !s.modal && !s.autolayoutBusy);
    };
    // Built before the list of rows because it also carries a list callback, which command does
    // not take.
    Row property = command({1, 5}, "STR_MENU_M_PROPERTY", "openBookProperty:", bookFree,
                           [](MainMenu& menu, QAction*) { menu.m_project.openBookProperty(); });
    // Under a modal window the list stays as it was.
    property.list = [history](MainMenu& menu, QMenu* list, QAction* anchor, const S& s) {
        // Because of this test, history is reached here only with modal false, so its last
        // argument then depends on autolayoutBusy alone.
        if (!s.modal)
            history(menu, list, anchor, s);
    };
    // The autolayout window's File menu ends with its own property item.
    Row autoProperty = itemless("openBookPropertyForAuto:", bookFree,
                                [](MainMenu& menu, QAction*) { menu.m_project.openBookPropertyForAuto(); });
    // Used without the modal test of the row above: here the list is rebuilt under a modal window
    // too, with false as the last argument.
    autoProperty.list = history;
    // The numbers in the places are tags and do not follow the row order; {1, 8} and {1, 10} come
    // before {1, 1}, for example. To move an item, move its row and leave the tag alone. Commands
    // that can lead to a question about the open book go through overTheBook; a new command of
    // that sort should do the same.
    rows.insert(rows.end(), {
        menu(1, "STR_MENU_M_FILE"),
        command({1, 0}, "STR_MENU_M_NEW", "createNewProject:", freeOfModal,
                [](MainMenu& menu, QAction*) { menu.m_delegate.newBook(); }, QKeySequence::New),
        command({1, 8}, "STR_MENU_M_OPEN_ORGANIZER", "createNewProjectByOrganizer:",
                [](const S& s) { return enabledIf(!s.modal && s.hasOrganizer); },
                [](MainMenu& menu, QAction*) { menu.m_project.createNewProjectWith(1); }),
        command({1, 10}, "STR_MENU_M_OPEN_AUTOLAYOUT", "createNewProjectByAutolayout:",
                [](const S& s) { return enabledIf(!s.modal && s.hasAutolayout); },
                [](MainMenu& menu, QAction*) { menu.m_delegate.newAutolayoutBook(); }),
        command({1, 1}, "STR_MENU_M_OPEN", "openProject:", freeOfModal,
                overTheBook([](MainMenu& menu, QAction*) { menu.m_project.openProject(); }), QKeySequence::Open),
        separator({1}),
        command({1, 4}, "STR_MENU_M_CLOSE", "closeProject:", bookFree,
                overTheBook([](MainMenu& menu, QAction*) { menu.m_project.closeProject(); })),
        command({1, 2}, "STR_MENU_M_SAVE", "saveProject:",
                [](const S& s) {
                    // Asks for edited where saveAs asks for book and allRead. With nothing edited,
                    // saving is disabled while saving under another name may still be enabled.
                    return enabledIf(s.edited && !s.modal && !s.twoStageOrganizer && !s.autolayoutOpen);
                },
                overTheBook([](MainMenu& menu, QAction*) { menu.m_project.saveProject(); }), QKeySequence::Save),
        command({1, 3}, "STR_MENU_M_SAVE_AS", "saveProjectAsOtherName:", saveAs,
                overTheBook([](MainMenu& menu, QAction*) { menu.m_project.saveProjectAsOtherName(); }),
                QKeySequence::SaveAs),
        command({1, 9}, "STR_MENU_M_TEMPLATE_SAVE", "saveTemplateProject:", saveAs,
                overTheBook([](MainMenu& menu, QAction*) { menu.m_project.saveTemplateProject(); })),
        separator({1}),
        std::move(property),
        // The opened books listed after the property item.
        itemless("openProjectHistory:", freeOfModal, overTheBook([](MainMenu& menu, QAction* item) {
                     // One row serves all the listed books, so the book to open is read from the
                     // data of the clicked item. An item without data would yield an empty string.
                     menu.m_project.openProjectHistory(item->data().toString());
                 })),
        std::move(autoProperty),
    });
}

void MainMenuTable::editMenu(Rows& rows)
{
    // These two helpers are copied into the callbacks below, not referenced, because the callbacks
    // stay in the table long after this function has returned.
    const auto writable = [](const QTextEdit& text) { return !text.isReadOnly(); };
    // Copying asks only for a selection and so works in read-only text as well. Cutting and
    // deleting also ask for writable, as they change the text.
    const auto selection = [](const QTextEdit& text) { return text.textCursor().hasSelection(); };
    // Most callbacks are plain member pointers. Paste on the canvas needs a lambda to pass its
    // argument, and deleting text needs one because it works through the cursor. textCursor
    // returns a copy, yet removing the selected text through that copy still changes the document.
    // Undo and redo ask the document whether a step is available, so their items are disabled when
    // there is nothing to undo or redo.
    rows.insert(rows.end(), {
        menu(2, "STR_MENU_M_EDIT"),
        edit({2, 0}, "STR_MENU_M_UNDO", "undo:", QKeySequence::Undo, &TKRDocumentView::undo, &QTextEdit::undo,
             [writable](const QTextEdit& text) { return writable(text) && text.document()->isUndoAvailable(); }),
        edit({2, 1}, "STR_MENU_M_REDO", "redo:", QKeySequence::Redo, &TKRDocumentView::redo, &QTextEdit::redo,
             [writable](const QTextEdit& text) { return writable(text) && text.document()->isRedoAvailable(); }),
        separator({2}),
        edit({2, 2}, "STR_MENU_M_CUT", "cut:", QKeySequence::Cut, &TKRDocumentView::cut, &QTextEdit::cut,
             [=](const QTextEdit& text) { return writable(text) && selection(text); }),
        edit({2, 3}, "STR_MENU_M_COPY", "copy:", QKeySequence::Copy, &TKRDocumentView::copy, &QTextEdit::copy,
             selection),
        // The Edit item's paste keeps the copies in place.
        edit({2, 4}, "STR_MENU_M_PASTE", "paste:", QKeySequence::Paste,
             [](TKRDocumentView& canvas) { canvas.paste(4); }, &QTextEdit::paste,
             [writable](const QTextEdit& text) { return writable(text) && text.canPaste(); }),
        edit({2, 5}, "STR_MENU_M_EFFECT_PASTE", "pasteImageEffectOnly:", {}, &TKRDocumentView::pasteImageEffectOnly),
        edit({2, 6}, "STR_MENU_M_DELL", "delete:", QKeySequence::Delete, &TKRDocumentView::deleteObjects,
             [](QTextEdit& text) { text.textCursor().removeSelectedText(); },
             [=](const QTextEdit& text) { return writable(text) && selection(text); }),
        edit({2, 7}, "STR_MENU_M_SELECT_ALL", "selectAll:", QKeySequence::SelectAll, &TKRDocumentView::selectAll,
             &QTextEdit::selectAll, [](const QTextEdit& text) { return !text.document()->isEmpty(); }),
    });
}

// Commands here take one of three ways: switches for the window settings, posts for work announced
// by notification, and direct calls on the menu where more than a notification is needed.
void MainMenuTable::documentMenu(Rows& rows)
{
    // Takes a unit and returns the callback that sets it. A row must give unit and unitBy the same
    // number, or the tick would show on a different item from the one clicked. The number is not
    // the position: inches stand at {3, 3, 0} but use 2.
    const auto unitBy = [](int unit) { return [unit](MainMenu& menu, QAction* item) { menu.unitBy(item, unit); }; };
    // Some rules here combine several states. Snapping to guides is enabled only while guides are
    // visible, so with visibleGuide false and absorbGuide true the item is disabled and shown
    // unticked. The rasterize submenu asks only for a book in test mode, and otherwise for both
    // pageWindowKey and textForAllPage. The zoom rows without an item serve the entries made
    // elsewhere: fitting posts a scale of -1, and a listed scale is read back from the title of
    // the clicked item, so the titles must remain readable by scaleOfZoomTitle.
    rows.insert(rows.end(), {
        menu(3, "STR_MENU_M_DOC"),
        command({3, 0}, "STR_MENU_M_RULER", "showRuler:", [](const S& s) { return tickedIf(true, s.visibleRuler); },
                switches(WindowKey::DocumentWindowVisibleRuler, canvas::kToggleRuler)),
        command({3, 1}, "STR_MENU_M_GUIDE", "showGuideLine:", [](const S& s) { return tickedIf(true, s.visibleGuide); },
                switches(WindowKey::DocumentWindowVisibleGuide, canvas::kToggleGuideLine)),
        command({3, 2}, "STR_MENU_M_GUIDELINE", "stickFastGuideLine:",
                [](const S& s) { return tickedIf(s.visibleGuide, s.visibleGuide && s.absorbGuide); },
                switches(WindowKey::DocumentWindowAbsorbGuide, canvas::kToggleAbsorbGuide)),
        command({3, 10}, "STR_MENU_M_SMART_GUIDE", "showSmartGuide:",
                [](const S& s) { return tickedIf(true, s.visibleSmartGuide); },
                switches(WindowKey::DocumentWindowVisibleSmartGuide, canvas::kToggleSmartbGuide)),
        submenu({3, 3}, "STR_MENU_M_RULER_UNIT", "unitOfRuler:", always),
        command({3, 3, 0}, "STR_MENU_M_INCH", "unitByInch:", unit(2), unitBy(2)),
        command({3, 3, 1}, "STR_MENU_M_MM", "unitByMM:", unit(1), unitBy(1)),
        command({3, 3, 2}, "STR_MENU_M_PIXEL", "unitByPixel:", unit(3), unitBy(3)),
        command({3, 3, 3}, "STR_MENU_M_PERCENT", "unitByPercent:", unit(4), unitBy(4)),
        // Its items come from the system settings (MainMenu::buildZoomMenu).
        submenu({3, 4}, "STR_MENU_M_RATE", "magRatio:", pageKey),
        itemless("magFit:", pageKey, [](MainMenu& menu, QAction*) { menu.postScale(-1); }),
        itemless("magInput:", pageKey, [](MainMenu& menu, QAction*) { menu.magInput(); }),
        itemless("selectScaleMenuItem:", pageKey,
                 [](MainMenu& menu, QAction* item) { menu.postScale(double(scaleOfZoomTitle(item->text()))); }),
        separator({3}),
        submenu({3, 9}, "STR_MENU_M_RASTERIZE", "rasterizeText:",
                [](const S& s) { return enabledIf(s.testMode ? s.book : s.pageWindowKey && s.textForAllPage); }),
        command({3, 9, 0}, "STR_MENU_M_RASTERIZE_PAGE", "rasterizePageText:",
                [](const S& s) { return enabledIf(s.pageWindowKey && s.keyPageHasText); },
                posts(canvas::kRasterizePageText)),
        command({3, 9, 1}, "STR_MENU_M_RASTERIZE_ALL_PAGES", "rasterizeAllPages:", bookRead,
                posts(book::kRasterizeAllPageText)),
        submenu({3, 5}, "STR_MENU_M_EXPORT", "export:", bookFree),
        command({3, 5, 0}, "STR_MENU_M_PAGE_OUTPUT", "exportAsData:", pageKey, posts(canvas::kExportActivePageData)),
        submenu({3, 5, 1}, "STR_MENU_M_JPEG_OUTPUT", "exportJpegText:", pageKey),
        command({3, 5, 1, 0}, "STR_MENU_M_JPEG_OUTPUT_HIGH", "exportAsJPEG:", pageKey,
                posts(canvas::kExportActiveJpegData)),
        command({3, 5, 1, 1}, "STR_MENU_M_JPEG_OUTPUT_LOW", "exportAsJPEGLow:", pageKey,
                posts(canvas::kExportActiveJpegLowData)),
        submenu({3, 5, 2}, "STR_MENU_M_ALL_OUTPUT", "exportAllPageJpegText:", bookRead),
        command({3, 5, 2, 0}, "STR_MENU_M_ALL_OUTPUT_HIGH", "exportAllPageAsJPEG:", bookOnly,
                [](MainMenu& menu, QAction*) { menu.exportAllPages(book::kExportAllPageJpegData); }),
        command({3, 5, 2, 1}, "STR_MENU_M_ALL_OUTPUT_LOW", "exportAllPageAsJPEGLow:", bookOnly,
                [](MainMenu& menu, QAction*) { menu.exportAllPages(book::kExportAllPageJpegLowData); }),
        command({3, 5, 3}, "STR_MENU_M_PDF_OUTPUT", "exportPdf:",
                [](const S& s) { return enabledIf(s.book && !s.modal && s.hasPdfOutput); },
                [](MainMenu& menu, QAction*) { menu.exportPdf(); }),
        submenu({3, 6}, "STR_MENU_M_REPLACE", "replace:", bookFree),
        command({3, 6, 0}, "STR_MENU_M_PAGE_REPLACE", "replaceByData:", pageKey, posts(canvas::kReplaceActivePageData)),
        command({3, 6, 1}, "STR_MENU_M_JPEG_REPLACE", "replaceByJPEG:", pageKey, posts(canvas::kReplaceActiveJpegData)),
        command({3, 6, 2}, "STR_MENU_M_ALL_REPLACE", "replaceAllPageByJPEG:", bookRead,
                posts(book::kReplaceAllPageJpegData)),
        separator({3}),
        command({3, 12}, "STR_MENU_M_OUTPUT_PAGE_TEMPLATE", "saveAsPageTemplate:", pageKey,
                [](MainMenu&, QAction*) {
                    // Asks the view of the active page directly instead of posting a notification.
                    // Without a document, or without a view for that page, nothing happens.
                    if (TKRDocument* document = TKRDocument::existingDocument())
                        if (TKRDocumentView* canvas = document->documentViewWithPage(document->activePage()))
                            canvas->handleOutputPageTemplate({});
                }),
        command({3, 7}, "STR_MENU_M_OUTPUTBOX", "saveAsBox:", pageKey, posts(canvas::kOutputBox)),
        command({3, 11}, "STR_MENU_M_OUTPUT_GUIDELINE", "saveAsGuideLine:", pageKey, posts(canvas::kOutputGuideLine)),
        separator({3}),
        command({3, 8}, "STR_MENU_M_AUTO_ADJUST_SIZE", "autoFittingOfImageSize:",
                [](const S& s) { return tickedIf(true, s.autoFitting); },
                [](MainMenu& menu, QAction* item) { menu.autoFittingOfImageSize(item); }),
    });
}

// Most rules here add a has... flag to the state of the book, so a command whose service or window
// is not available is disabled even when the book itself is ready.
void MainMenuTable::toolMenu(Rows& rows)
{
    rows.insert(rows.end(), {
        menu(4, "STR_MENU_M_TOOL"),
        command({4, 0}, "STR_MENU_M_PREVIRE", "preview:",
                [](const S& s) { return enabledIf(s.book && !s.modal && s.somePageRead && s.hasPreview); },
                [](MainMenu&, QAction* item) {
                    // The clicked item is sent along with the notification, which posts does not
                    // do, so that helper cannot be used here or for the PDF command below.
                    platform::NotificationCenter::defaultCenter().post(appkeys::kToolPreview, item);
                }),
        command({4, 1}, "STR_MENU_M_PDF_OUT", "makePDF:",
                [](const S& s) { return enabledIf(s.book && !s.modal && s.allRead && s.hasOutputGuidance); },
                [](MainMenu&, QAction* item) { platform::NotificationCenter::defaultCenter().post(appkeys::kToolPdf, item); }),
        separator({4}),
        command({4, 2}, "STR_MENU_M_BOOK_CONVERT", "convertBookType:",
                [](const S& s) { return enabledIf(s.book && !s.modal && s.allRead); },
                [](MainMenu& menu, QAction*) { menu.m_project.convertBookType(); }),
        command({4, 5}, "STR_MENU_M_DISPLAY_MARGIN", "displayMargin:",
                [](const S& s) { return tickedIf(s.book && !s.modal, s.displayMargin); },
                [](MainMenu& menu, QAction* item) { menu.displayMargin(item); }),
        // Shown only where the system settings offer it (MainMenu::showDescriptionItem).
        command({4, 8}, "STR_MENU_M_DIAPLAY_DESCRIPTION", "displayDescription:",
                [](const S& s) { return tickedIf(s.book && !s.modal, s.drawDescription); },
                [](MainMenu& menu, QAction* item) { menu.displayDescription(item); }),
        separator({4}),
        command({4, 6}, "STR_MENU_M_ORGANIZER_EDIT", "organizerEdit:",
                [](const S& s) { return enabledIf(s.book && !s.modal && s.allRead && s.hasOrganizer); },
                [](MainMenu& menu, QAction*) { menu.m_delegate.runTwoStageOrganizerMode(); }),
        command({4, 7}, "STR_MENU_M_LAYOUT_EDIT", "autolayoutEdit:",
                [](const S& s) { return enabledIf(s.book && !s.modal && s.allRead && s.hasAutolayout); },
                [](MainMenu& menu, QAction*) {
                    // The flag is raised only around the call and is false again afterwards. The
                    // code reached by createNewProjectWith has to read it during the call;
                    // anything it puts off until later would see false.
                    menu.m_state.setEditAutolayout(true);
                    menu.m_project.createNewProjectWith(2);
                    menu.m_state.setEditAutolayout(false);
                }),
        command({4, 9}, "STR_MENU_M_LINK_IMAGE_LIST", "linkImageList:",
                [](const S& s) { return enabledIf(!s.modal && s.linkedImages && s.hasLinkImageList); },
                [](MainMenu& menu, QAction*) { menu.linkImageList(); }),
        separator({4}),
        // Titled by the menu itself (tags of their own, past the described ones).
        command({4, 100}, "STR_MENU_M_USER_INFO", "showUserInfo:", freeOfModal,
                [](MainMenu&, QAction*) {
                    // The controller lives only for this click and is destroyed when the callback
                    // returns.
                    UserInfoInputWindowController controller;
                    controller.modifyUserInfo();
                }),
        command({4, 101}, "STR_MENU_M_OFFICE", "showOption:", freeOfModal,
                [](MainMenu& menu, QAction*) {
                    // The argument tells the controller whether an album object exists at the
                    // moment of the click.
                    LanguageSelectWindowController controller;
                    controller.modifyLanguageSelect(menu.m_delegate.getAlbumObject() != nullptr);
                }),
    });
}

// Two rows are built ahead of the list because they carry list callbacks: closeAll anchors the
// open pages and newFolder anchors the folder tabs.
void MainMenuTable::windowMenu(Rows& rows)
{
    using namespace palettes;
    Row closeAll = command({5, 0, 3}, "STR_MENU_M_CLOSE_ALL", "allClose:",
                           [](const S& s) { return enabledIf(s.pageWindowOpen); },
                           [](MainMenu&, QAction*) {
                               // Closing is skipped when there is no document.
                               if (TKRDocument::existingDocument())
                                   TKRDocument::closeDocument();
                           });
    // The last argument follows the same condition as the book history in fileMenu: no modal
    // window and no busy autolayout.
    closeAll.list = [](MainMenu& menu, QMenu* list, QAction* anchor, const S& s) {
        menu.rebuildOpenPages(list, anchor, !s.modal && !s.autolayoutBusy);
    };
    Row newFolder = command({5, 6}, "STR_MENU_M_NEW_FOLDER", "createNewFolderReference:", folderList,
                            [](MainMenu& menu, QAction*) {
                                // A missing palette manager makes the command do nothing. Its rule
                                // checks hasPaletteManager as well, but from the snapshot.
                                if (AppPaletteServices* palettes = menu.m_delegate.dockingManager())
                                    palettes->displayTab(kTabFolder, {}, -1);
                            });
    // Gets the whole snapshot, unlike the lists of books and pages, which are handed a single yes
    // or no.
    newFolder.list = [](MainMenu& menu, QMenu* list, QAction* anchor, const S& s) {
        menu.rebuildFolders(list, anchor, s);
    };
    // Keep the row for openPage: behind closeAll and the one for folderPath: behind newFolder, and
    // keep the separator that ends the folder list. Showing pages as tabs and arranging them
    // exclude each other: with pagesAsTabs true the first item is ticked and the tile and cascade
    // items are disabled. Again the tags do not give the order, as {5, 15} stands between {5, 3}
    // and {5, 4}.
    rows.insert(rows.end(), {
        menu(5, "STR_MENU_M_WIND"),
        submenu({5, 0}, "STR_MENU_M_DOC_WIND", "unitDocumentWindow:", freeOfModal),
        command({5, 0, 0}, "STR_MENU_M_SHOW_TAB", "showTab:", [](const S& s) { return tickedIf(true, s.pagesAsTabs); },
                [](MainMenu& menu, QAction* item) { menu.showTab(item); }),
        command({5, 0, 1}, "STR_MENU_M_SHOW_TILE_VERT", "showArrange:", arrange,
                [](MainMenu&, QAction*) {
                    // Without a document there is nothing to arrange; the same check guards the
                    // cascade command.
                    if (TKRDocument* document = TKRDocument::existingDocument())
                        document->showArrange();
                }),
        command({5, 0, 2}, "STR_MENU_M_SHOW_CASCADE", "showStack:", arrange,
                [](MainMenu&, QAction*) {
                    if (TKRDocument* document = TKRDocument::existingDocument())
                        document->showStack();
                }),
        std::move(closeAll),
        // The open pages listed after the close item, each tagged with its page index.
        itemless("openPage:", freeOfModal,
                 [](MainMenu& menu, QAction* item) {
                     // The page index travels as a list with one element: an item tagged 3 posts a
                     // list holding just 3 under kNotificationObjectKey. The cast fixes the stored
                     // type as a 64-bit integer whatever tagOf returns.
                     platform::NotificationCenter::defaultCenter().post(
                         book::kOpenPage, &menu,
                         {{platform::kNotificationObjectKey, QVariantList{qint64(MainMenu::tagOf(item))}}});
                 }),
        separator({5}),
        command({5, 1}, "STR_MENU_M_TOOLBTN", "toolButton:", [](const S& s) { return tickedIf(true, s.toolPaletteVisible); },
                [](MainMenu& menu, QAction* item) { menu.toolButton(item); }),
        command({5, 12}, "STR_MENU_M_SHOW_ALIGNMENT", "align:",
                [](const S& s) { return tickedIf(true, s.alignPaletteVisible); },
                [](MainMenu& menu, QAction* item) { menu.align(item); }),
        separator({5}),
        paletteTab({5, 2}, "STR_MENU_M_PAGE", "page:", kTabPage),
        paletteTab({5, 3}, "STR_MENU_M_BOX", "box:", kTabBox),
        paletteTab({5, 15}, "STR_MENU_M_ILLUST", "illust:", kTabIllust),
        paletteTab({5, 4}, "STR_MENU_M_SLOPY", "sloppyBorder:", kTabSloppyBorder),
        paletteTab({5, 5}, "STR_MENU_M_STENCIL", "customShape:", kTabStencil),
        paletteTab({5, 14}, "STR_MENU_M_MOUNT", "board:", kTabBoard),
        paletteTab({5, 13}, "STR_MENU_M_ORGANIZER", "organizer:", kTabOrganizer),
        paletteTab({5, 17}, "STR_MENU_M_GUIDE_LINE", "guideLine:", kTabGuideLine),
        paletteTab({5, 18}, "STR_MENU_M_PAGE_TEMPLATE", "pageTemplate:", kTabPageTemplate),
        separator({5}),
        command({5, 16}, "STR_MENU_M_DISPLAY_FOLDER", "displayFolderReference:",
                [](const S& s) { return tickedIf(!s.modal, s.folderReference); },
                [](MainMenu& menu, QAction* item) { menu.displayFolderReference(item); }),
        std::move(newFolder),
        // The folder tabs listed after the new-folder item, each tagged with its place in the list.
        itemless("folderPath:", folderList, [](MainMenu& menu, QAction* item) { menu.folderPath(item); }),
        // The folder list ends at this separator.
        separator({5}),
        command({5, 7}, "STR_MENU_M_PALETTE_FIXED", "paletteFix:",
                [](const S& s) { return tickedIf(!s.modal, s.paletteFixed); },
                [](MainMenu& menu, QAction* item) { menu.paletteFix(item); }),
        command({5, 8}, "STR_MENU_M_PALETTE_SAVE", "paletteSave:", freeOfModal,
                [](MainMenu& menu, QAction*) { menu.m_delegate.savePaletteInfoPlist(); }),
        command({5, 9}, "STR_MENU_M_PALETTE_LOAD", "paletteReturn:",
                [](const S& s) { return enabledIf(!s.modal && s.paletteLayoutReturnable); },
                [](MainMenu& menu, QAction*) { menu.paletteReturn(); }),
        command({5, 10}, "STR_MENU_M_PALETTE_FORMAT", "paletteInit:", freeOfModal,
                [](MainMenu& menu, QAction*) { menu.paletteInit(); }),
    });
}

// Both links are open at all times, as they depend on no book or window. The pages are chosen by
// strings, not numbers, so the leading zeros are part of the key.
void MainMenuTable::helpMenu(Rows& rows)
{
    rows.insert(rows.end(), {
        menu(6, "STR_MENU_M_HELP"),
        command({6, 0}, "STR_MENU_M_ONLINE_HELP", "showOnlineHelp:", always,
                [](MainMenu&, QAction*) { server::openLinkPage(QStringLiteral("0000")); }),
        command({6, 1}, "STR_MENU_M_GLOBALSITE", "showVuzavuzodGlobalSite:", always,
                [](MainMenu&, QAction*) { server::openLinkPage(QStringLiteral("0001")); }),
    });
}

// Returns the same list on every call. Callers may keep pointers and references to its rows,
// because the vector is constant and lives until the program ends.
const std::vector<MainMenuRow>& mainMenuRows()
{
    // Filled on the first call; C++ guarantees that a static local is initialized only once, even
    // if several threads arrive together.
    static const std::vector<MainMenuRow> rows = [] {
        std::vector<MainMenuRow> all;
        // The order of the functions here is the order of the menus in the list. A new menu needs
        // its declaration in MainMenuTable and an entry here; without the entry its rows would
        // never be added.
        for (void (*menu)(MainMenuTable::Rows&) : {&MainMenuTable::applicationMenu, &MainMenuTable::fileMenu,
                                                    &MainMenuTable::editMenu, &MainMenuTable::documentMenu,
                                                    &MainMenuTable::toolMenu, &MainMenuTable::windowMenu,
                                                    &MainMenuTable::helpMenu})
            menu(all);
        return all;
    }();
    return rows;
}

// Returns null for an empty or unknown action, so test the result before use. The match is exact,
// with case and the final colon: undo: is found, undo is not.
const MainMenuRow* mainMenuRow(const QString& action)
{
    // Built on the first lookup, which also builds the rows if nothing has asked for them yet.
    static const QHash<QString, const MainMenuRow*> byAction = [] {
        QHash<QString, const MainMenuRow*> index;
        // Bound by reference, so that the stored addresses are those of the rows in the table and
        // not of a temporary copy. Headings and separators have an empty action and are skipped.
        // Actions must be unique, since a second insert under the same key replaces the first and
        // would hide the earlier row.
        for (const MainMenuRow& row : mainMenuRows())
            if (*row.action)
                index.insert(QString::fromLatin1(row.action), &row);
        return index;
    }();
    // For a key that is not there, value returns a default pointer, which is null.
    return action.isEmpty() ? nullptr : byAction.value(action);
}

} // namespace app

/*
 * Builds the window's menu row and keeps its items in step with the focus, the photo pane's mode
 * and any modal window. makeMenus creates the menus through one helper that stores them by tag in
 * m_autolayoutMenus, and later code finds an item by menu tag and item tag, never by position. The
 * view-mode and Edit items are validated when their menu opens and once more when they are
 * triggered, because the state may have changed in between. Edit commands go to a focused text
 * field first and to the photo grid only when there is no such field.
 */
#include "autolayout/TKRAutolayoutWindowController.h"

#include "autolayout/TKRAutolayoutBaseThumbnailView.h"
#include "autolayout/TKRAutolayoutWindow.h"
#include "foundation/ui/TaggedMenus.h"
#include "platform/LocalizedStrings.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace {

// An item's tag within its menu, a menu's among the menus, and the command an item stands for.
const char* const kAutolayoutMenuTagProperty = "autolayoutMenuTag";
// Both property names are handed to addTaggedMenu and read back by the lookups below, so writing
// and reading must share these constants.
const char* const kAutolayoutMenuActionProperty = "autolayoutMenuAction";


// The values serve as item tags and as indexes into keys[] in makeEditMenu, so the order here and
// there must match: EditDelete is 6 and picks the seventh key, Delete.
enum AutolayoutEditTag { EditUndo, EditRedo, EditCut, EditCopy, EditPaste, EditPasteEffect, EditDelete, EditSelectAll };

// Climbs from the focused widget through its parents, so a field is also found when the focus is
// on a child of it. The window itself is not tested. Null when nothing has the focus or no field
// is on the way.
QLineEdit* autolayoutFocusedField(QWidget* window)
{
    for (QWidget* widget = QApplication::focusWidget(); widget && widget != window; widget = widget->parentWidget())
        if (auto* field = qobject_cast<QLineEdit*>(widget))
            return field;
    return nullptr;
}

} // namespace

// The window and the photo pane must exist before this runs: the menu bar comes from the one, and
// validateViewModeItems asks the other for its mode.
void TKRAutolayoutWindowController::makeMenus()
{
    QMenuBar* bar = m_window->menuBar();
    const auto addMenu = [this, bar](int tag, const QString& title,
                                     std::initializer_list<foundation::TaggedMenuItem> items, bool commands) {
        // Stored before the helper returns, because autolayoutMenuItem searches this array in the
        // very next statements. The tag is the array index, so it must stay between 0 and 6.
        m_autolayoutMenus[tag] = foundation::addTaggedMenu(
            *bar, {kAutolayoutMenuTagProperty, kAutolayoutMenuActionProperty}, tag, title, items, commands);
        return m_autolayoutMenus[tag];
    };
    // Services, Hide Others and Show All have no counterpart on this desktop.
    QMenu* application = addMenu(0, QGuiApplication::applicationDisplayName(),
                                 {{0, "STR_AUTO_MENU_M_ABOUT", "showAbout:"},
                                  {1, "STR_AUTO_MENU_M_PREFERENCES", "openPreferneces:"},
                                  {2, "STR_AUTO_MENU_M_UPDATE", "checkUpdate:"},
                                  {4, "STR_AUTO_MENU_M_HIDE_ME", "hide:"},
                                  {7, "STR_AUTO_MENU_EXIT", "terminate:"}},
                                 true);
    // insertSeparator puts the line above the given item, here above Hide and below above Exit.
    application->insertSeparator(autolayoutMenuItem(0, 4));
    application->insertSeparator(autolayoutMenuItem(0, 7));
    QMenu* file = addMenu(1, platform::localized("STR_AUTO_MENU_FILE"),
                          {{0, "STR_AUTO_MENU_NEW", "createNewProject:"},
                           {8, "STR_AUTO_MENU_ORGANIZER", "createNewProjectByOrganizer:"},
                           {10, "STR_AUTO_MENU_AUTOLAYOUT", "createNewProjectByAutolayout:"},
                           {1, "STR_AUTO_MENU_OPEN", "openProject:"},
                           {2, "STR_AUTO_MENU_SAVE", "saveProject:"},
                           {3, "STR_AUTO_MENU_SAVE_AS", "saveProjectAsOtherName:"},
                           {9, "STR_AUTO_MENU_M_TEMPLATE_SAVE", "saveTemplateProject:"},
                           {4, "STR_AUTO_MENU_CLOSE", "closeProject:"},
                           {5, "STR_AUTO_MENU_PROPERTY", "openBookPropertyForAuto:"}},
                          true);
    // Item tags are identities, not positions: the item tagged 8 stands second in this menu. The
    // separators go above Save (2) and Property (5).
    file->insertSeparator(autolayoutMenuItem(1, 2));
    file->insertSeparator(autolayoutMenuItem(1, 5));
    addMenu(2, platform::localized("STR_AUTO_MENU_EDIT"),
            {{EditUndo, "STR_AUTO_MENU_UNDO", "undo:"},
             {EditRedo, "STR_AUTO_MENU_REDO", "redo:"},
             {EditCut, "STR_AUTO_MENU_CUT", "cut:"},
             {EditCopy, "STR_AUTO_MENU_COPY", "copy:"},
             {EditPaste, "STR_AUTO_MENU_PASTE", "paste:"},
             {EditPasteEffect, "STR_AUTO_MENU_EFFECT_PASTE", "pasteImageEffectOnly:"},
             {EditDelete, "STR_AUTO_MENU_DELL", "delete:"},
             {EditSelectAll, "STR_AUTO_MENU_SELECT_ALL", "selectAll:"}},
            false);
    // Has to follow the Edit menu's creation, since it looks the menu and its items up by tag.
    makeEditMenu();
    // The Tool menu keeps its title; nothing of it applies to the autolayout.
    addMenu(4, platform::localized("STR_MENU_M_TOOL"), {}, false)->menuAction()->setEnabled(false);
    QMenu* window = addMenu(5, platform::localized("STR_AUTO_MENU_WIND"),
                            {{0, "STR_AUTO_MENU_THUMBNAIL_VIEW", "changeThumbnailView:"},
                             {1, "STR_AUTO_MENU_EXPAND_VIEW", "changeExpandView:"}},
                            false);
    // The number is both the item's tag and the photo pane's mode: 0 for all photos, 1 for the
    // expanded view.
    for (int mode : {0, 1}) {
        QAction* item = autolayoutMenuItem(5, mode);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, mode] {
            // Triggering a checkable item flips its tick by itself. Validating first sets the tick
            // back to the pane's real mode and refuses the command if the item is no longer
            // enabled.
            validateViewModeItems();
            if (!autolayoutMenuItem(5, mode)->isEnabled())
                return;
            if (mode == 0)
                changeThumbnailView();
            else
                changeExpandView();
        });
    }
    connect(window, &QMenu::aboutToShow, this, [this] { validateViewModeItems(); });
    validateViewModeItems();
    addMenu(6, platform::localized("STR_AUTO_MENU_M_HELP"),
            {{0, "STR_AUTO_MENU_M_ONLINE_HELP", "showOnlineHelp:"},
             {1, "STR_AUTO_MENU_M_GLOBALSITE", "showVuzavuzodGlobalSite:"}},
            true);
}

void TKRAutolayoutWindowController::makeEditMenu()
{
    QMenu* edit = autolayoutMenu(2);
    edit->insertSeparator(autolayoutMenuItem(2, EditCut));
    const QKeySequence::StandardKey keys[] = {QKeySequence::Undo,  QKeySequence::Redo,  QKeySequence::Cut,
                                              QKeySequence::Copy,  QKeySequence::Paste, QKeySequence::UnknownKey,
                                              QKeySequence::Delete, QKeySequence::SelectAll};
    // Covers all eight tags in enum order. The effect paste has UnknownKey in its place and so
    // gets no shortcut, but it is connected like the others.
    for (int tag = EditUndo; tag <= EditSelectAll; ++tag) {
        QAction* item = autolayoutMenuItem(2, tag);
        if (keys[tag] != QKeySequence::UnknownKey)
            item->setShortcut(keys[tag]);
        connect(item, &QAction::triggered, this, [this, tag] { runEditCommand(tag); });
    }
    connect(edit, &QMenu::aboutToShow, this, [this] { validateEditItems(); });
    validateEditItems();
}

QMenu* TKRAutolayoutWindowController::autolayoutMenu(int tag) const
{
    // Tags outside 0 to 6 give null, and so does 3, which is in range but has no menu made for it.
    return tag >= 0 && tag < 7 ? m_autolayoutMenus[tag] : nullptr;
}

QAction* TKRAutolayoutWindowController::autolayoutMenuItem(int menuTag, int itemTag) const
{
    return foundation::taggedMenuItem(autolayoutMenu(menuTag), kAutolayoutMenuTagProperty, itemTag);
}

int TKRAutolayoutWindowController::autolayoutMenuItemTag(const QAction* item)
{
    return foundation::menuItemTag(item, kAutolayoutMenuTagProperty);
}

QString TKRAutolayoutWindowController::autolayoutMenuItemAction(const QAction* item)
{
    // Empty for a null item and for one that does not carry the property.
    return item ? item->property(kAutolayoutMenuActionProperty).toString() : QString();
}

void TKRAutolayoutWindowController::validateViewModeItems()
{
    // Both view items depend on this: a modal window or an unsettled photo list disables them,
    // while the ticks still show the current mode.
    const bool free = !QApplication::activeModalWidget() && isCanOperateThumbnail();
    const int mode = m_thumbViewCtrl->selectedThumbnailViewMode();
    QAction* all = autolayoutMenuItem(5, 0);
    QAction* expand = autolayoutMenuItem(5, 1);
    all->setChecked(mode == 0);
    all->setEnabled(free);
    expand->setChecked(mode == 1);
    // A pane without the expand view has nothing to switch to.
    expand->setEnabled(free && m_thumbViewCtrl->thumbnailModeView(1));
}

void TKRAutolayoutWindowController::validateEditItems()
{
    // With a modal window open both field and grid stay null, which disables every Edit item
    // below.
    QLineEdit* field = QApplication::activeModalWidget() ? nullptr : autolayoutFocusedField(m_window);
    const TKRAutolayoutBaseThumbnailView* grid = nullptr;
    // The grid is searched for only without a field, so that with a text field inside a grid
    // Delete and Select All act on the text, not on the photos.
    if (!QApplication::activeModalWidget() && !field)
        for (QWidget* widget = QApplication::focusWidget(); widget && widget != m_window; widget = widget->parentWidget())
            if ((grid = dynamic_cast<const TKRAutolayoutBaseThumbnailView*>(widget)))
                break;
    const bool hasText = field && !field->text().isEmpty();
    const bool writable = field && !field->isReadOnly();
    autolayoutMenuItem(2, EditUndo)->setEnabled(writable && field->isUndoAvailable());
    autolayoutMenuItem(2, EditRedo)->setEnabled(writable && field->isRedoAvailable());
    autolayoutMenuItem(2, EditCut)->setEnabled(writable && field->hasSelectedText());
    // Copying changes nothing, so a read-only field will do; cutting the same selection needs a
    // writable one.
    autolayoutMenuItem(2, EditCopy)->setEnabled(field && field->hasSelectedText());
    autolayoutMenuItem(2, EditPaste)->setEnabled(writable);
    autolayoutMenuItem(2, EditPasteEffect)->setEnabled(false);
    // Delete has two sources: selected text in a writable field, or a focused grid for which the
    // photo pane allows "delete:".
    autolayoutMenuItem(2, EditDelete)->setEnabled((writable && field->hasSelectedText())
                                                  || (grid && m_thumbViewCtrl->validateMenuItem(QStringLiteral("delete:"))));
    // A field needs some text; a grid must allow multiple selection and have at least one view.
    autolayoutMenuItem(2, EditSelectAll)->setEnabled(hasText || (grid && grid->allowMutiSelect()
                                                                 && !grid->viewArray().isEmpty()));
}

void TKRAutolayoutWindowController::runEditCommand(int tag)
{
    // Chosen by its key, the item is checked again.
    validateEditItems();
    if (!autolayoutMenuItem(2, tag)->isEnabled())
        return;
    // Same precedence as in validateEditItems; the order must stay the same in both, or the
    // command would reach another target than the one it was enabled for.
    if (QLineEdit* field = autolayoutFocusedField(m_window)) {
        switch (tag) {
        case EditUndo: field->undo(); break;
        case EditRedo: field->redo(); break;
        case EditCut: field->cut(); break;
        case EditCopy: field->copy(); break;
        case EditPaste: field->paste(); break;
        // del() removes the selection if there is one. The item is enabled for a field only with
        // selected text, so a single character after the cursor is not removed here.
        case EditDelete: field->del(); break;
        case EditSelectAll: field->selectAll(); break;
        default: break;
        }
        return;
    }
    // The nearest grid above the focus takes the command and ends the search. Deleting goes
    // through the photo pane, which also decided whether it was allowed; selecting all goes to the
    // grid itself.
    for (QWidget* widget = QApplication::focusWidget(); widget && widget != m_window; widget = widget->parentWidget()) {
        auto* grid = dynamic_cast<TKRAutolayoutBaseThumbnailView*>(widget);
        if (!grid)
            continue;
        if (tag == EditDelete)
            m_thumbViewCtrl->deleteThumbnail();
        else if (tag == EditSelectAll)
            grid->selectAll();
        return;
    }
}

/*
 * Runs the Edit menu's commands on the current page, removes objects, reloads photos of a given
 * file and hosts the in-place text editor. Copy and cut send the selection out as a dictionary in
 * a notification; both paste commands read the dictionary the current album holds. The page object
 * makes the changes, and the view then usually sends the selection info and repaints. Text editing
 * is a pair of calls: the start fills three members with editor, text object and former wording,
 * the stop empties them and settles what becomes of the text.
 */
#include "canvas/TKRDocumentView.h"

#include "canvas/CanvasKeys.h"
#include "canvas/CanvasShellServices.h"
#include "canvas/TKRBoxOperation.h"
#include "canvas/TKRCoordPosWindowController.h"
#include "canvas/ToolButtonsPanel.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRIllustObject.h"
#include "model/objects/TKRTextObject.h"
#include "model/objects/ui/TKRImplaceTextView.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QSet>

namespace {

// The Edit menu's paste item: its copies keep their places, shifted further
// at every paste; any other paste puts them at the mouse.
constexpr int kMenuPasteTag = 4;

// Null both when the shell services are not there and when the shell has no album, so callers need
// a single check.
std::shared_ptr<TKRAlbumObject> currentAlbum()
{
    const CanvasShellServices* shell = CanvasShellServices::instance();
    return shell ? shell->currentAlbum() : nullptr;
}

void postCopy(const QVariantMap& copyDict)
{
    platform::NotificationCenter::defaultCenter().post(book::kCopyModeNotification, nullptr, copyDict);
}

// A photo or illustration whose printed size the position readout warns about.
bool showsMagnificationCaution(const TKRPageObject& page, const TKRBaseObject& object)
{
    const int type = object.objectType();
    if (type != TKRBaseObject::BoxType && type != TKRBaseObject::IllustType)
        return false;
    // An illustration is a box object too, so this one cast serves both types; an object whose
    // image cannot be read has no magnification worth warning about.
    const auto* box = dynamic_cast<const TKRBoxObject*>(&object);
    if (!box || !box->canReadImage())
        return false;
    const TKRConfigurationData& store = TKRConfigurationData::sharedInstance();
    const int minimum = store.defaultConfigurationIntData(settings::kCautionLimitRatioSection,
                                                          settings::kCautionMinLimitKey);
    const int maximum = store.defaultConfigurationIntData(settings::kCautionLimitRatioSection,
                                                          settings::kCautionMaxLimitKey);
    float magnification = 0;
    if (const auto* illust = dynamic_cast<const TKRIllustObject*>(box); illust && type == TKRBaseObject::IllustType)
        magnification = page.magnificationIllust(*illust);
    else
        magnification = float(page.magnification(*box));
    // The limits themselves still pass: with 50 and 200 as limits, 50 and 200 give false, while
    // 49.5 and 201 give true.
    return magnification < float(minimum) || magnification > float(maximum);
}

} // namespace

// ---- commands ----

void TKRDocumentView::undo() { stepUndoManager(false); }

void TKRDocumentView::redo() { stepUndoManager(true); }

void TKRDocumentView::stepUndoManager(bool redo)
{
    if (!m_pageObject)
        return;
    TKRUndoManager& steps = m_pageObject->undoManager();
    // Asked here as well as in validateMenuItem, so a call that does not come through an enabled
    // menu item leaves an empty history alone.
    if (!(redo ? steps.canRedo() : steps.canUndo()))
        return;
    redo ? steps.redo() : steps.undo();
    sendSelectedObjectInfo();
    update();
}

void TKRDocumentView::copy()
{
    if (!m_pageObject)
        return;
    postCopy(m_pageObject->getSelectedSortObjectDict(false));
}

void TKRDocumentView::cut()
{
    if (!m_pageObject)
        return;
    TKRPageObject& page = *m_pageObject;
    // Taken before the removal, because it is built from the selected objects that the next step
    // takes off the page.
    const QVariantMap copyDict = page.getSelectedSortObjectDict(true);
    // Cut removes what delete removes: every locked object stays where it is.
    page.removeObject(page.selectedObjectAndGroupArray());
    update();
    postCopy(copyDict);
}

void TKRDocumentView::paste(int tag)
{
    const std::shared_ptr<TKRAlbumObject> album = currentAlbum();
    if (!album || !m_pageObject)
        return;
    TKRPageObject& page = *m_pageObject;
    QPointF point;
    const bool menuFlag = tag == kMenuPasteTag;
    if (menuFlag) {
        const QPointF pixels = album->getCopyOffsetPoint();
        const double dpi = page.getDpi();
        // Pixels become micrometres by way of inches: 30 pixels at 300 dpi are 0.1 inch, or 2540
        // micrometres. A dpi of zero or less gives no shift instead of a division by zero.
        auto micrometres = [dpi](double value) { return dpi > 0 ? double(float(value / dpi * 25.4 * 1000)) : 0.0; };
        point = QPointF(micrometres(pixels.x()), micrometres(pixels.y()));
    } else {
        point = page.getLayerPointFromViewPoint(m_lastMousePosition);
    }
    // The status only chooses an alert; the selection info and the repaint follow whatever it
    // says.
    const TKRPageObject::ObjOverStatus status = page.pasteObjects(album->storedInfoDict(), point, visibleRect(), menuFlag);
    if (status == TKRPageObject::ObjOverObjectLimit)
        showObjectMaxAlert(0);
    else if (status == TKRPageObject::ObjOverBoxLimit)
        showObjectMaxAlert(1);
    sendSelectedObjectInfo();
    update();
}

void TKRDocumentView::pasteImageEffectOnly()
{
    const std::shared_ptr<TKRAlbumObject> album = currentAlbum();
    if (!album || !m_pageObject)
        return;
    m_pageObject->pasteCopyInfoDic(album->storedInfoDict());
    sendSelectedObjectInfo();
    update();
}

void TKRDocumentView::deleteObjects()
{
    // Does nothing without a selection, whereas the two calls after it run in any case.
    removeActiveObject();
    sendSelectedObjectInfo();
    update();
}

void TKRDocumentView::selectAll()
{
    if (!m_pageObject || m_pageObject->draggingObject())
        return;
    TKRPageObject& page = *m_pageObject;
    // Starting from an empty selection matters because selectObject toggles below: an object that
    // was already selected would otherwise be switched off.
    page.resetSelectedObjects();
    // A group is selected through its first member; the toggling select must
    // see each group once.
    QSet<const objects::PlacedObject*> groups;
    const TKRPageObject::ObjectList objects = page.getObjectArray();
    for (const TKRPageObject::ObjectRef& object : objects) {
        if (const TKRPageObject::GroupRef group = page.groupObject(object.get())) {
            // The outermost group is the key, so members of nested groups count as one. Three
            // members of one group and a loose object lead to two selectObject calls.
            const objects::PlacedObject* outer = page.upperGroupObject(group).get();
            if (groups.contains(outer))
                continue;
            groups.insert(outer);
        }
        page.selectObject(page.getObjectIndex(object.get()), true);
    }
    sendSelectedObjectInfo();
    update();
}

TKRDocumentView::MenuItemState TKRDocumentView::validateMenuItem(const QString& action) const
{
    MenuItemState state;
    // Titles are set before any of the early returns, so the undo and redo items keep their text
    // even when the rest of the state stays at its default.
    if (action == QLatin1String("undo:"))
        state.title = platform::LocalizedStrings::localized(QStringLiteral("STR_MENU_M_UNDO"));
    else if (action == QLatin1String("redo:"))
        state.title = platform::LocalizedStrings::localized(QStringLiteral("STR_MENU_M_REDO"));
    if (textEditing())
        return state;
    // Decided ahead of the page check, so this item is enabled even without a page or during a
    // drag.
    if (action == QLatin1String("handleMenuOpenApplications:")) {
        state.enabled = true;
        return state;
    }
    if (!m_pageObject || m_pageObject->draggingObject())
        return state;
    TKRPageObject& page = *m_pageObject;
    if (action == QLatin1String("undo:")) {
        state.enabled = page.undoManager().canUndo();
    } else if (action == QLatin1String("redo:")) {
        state.enabled = page.undoManager().canRedo();
    } else if (action == QLatin1String("copy:")) {
        // Test mode accepts any selection for copying; otherwise the page's description check
        // decides.
        state.enabled = AppDelegateState::sharedInstance().isTestMode() ? page.objectSelecting()
                                                                                   : page.objectSelectingWithDescription(false);
    } else if (action == QLatin1String("cut:") || action == QLatin1String("delete:")) {
        state.enabled = page.objectSelectingWithUnlock();
    } else if (action == QLatin1String("paste:")) {
        const std::shared_ptr<TKRAlbumObject> album = currentAlbum();
        state.enabled = album && album->copyMode();
    } else if (action == QLatin1String("pasteImageEffectOnly:")) {
        const std::shared_ptr<TKRAlbumObject> album = currentAlbum();
        state.enabled = album && page.objectSelectingWithUnlock() && album->copyModeEffect();
    } else if (action == QLatin1String("selectAll:")) {
        state.enabled = page.objectCount() > 0;
    }
    return state;
}

// ---- page operations ----

void TKRDocumentView::removeActiveObject()
{
    if (!m_pageObject || !m_pageObject->objectSelecting())
        return;
    TKRPageObject& page = *m_pageObject;
    const TKRPageObject::ObjectList selected = page.selectedObjectAndGroupArray();
    // Built by walking the page's own array, so the list follows the page's order and leaves out
    // whatever selectedObjectAndGroupArray returns that is not in that array.
    TKRPageObject::ObjectList removed;
    for (const TKRPageObject::ObjectRef& object : page.getObjectArray()) {
        if (selected.contains(object))
            removed.append(object);
    }
    // Has to run before removeObject, since the magnification is worked out by the page. One hit
    // is enough, as there is a single shared window to hide.
    for (const TKRPageObject::ObjectRef& object : removed) {
        // The readout shows the caution of a photo that is going away.
        if (showsMagnificationCaution(page, *object)) {
            TKRCoordPosWindowController::sharedInstance().orderOut();
            break;
        }
    }
    page.removeObject(removed);
    sendSelectedObjectInfo();
    update();
}

void TKRDocumentView::clearPage()
{
    if (!m_pageObject)
        return;
    m_pageObject->clearPage();
    sendSelectedObjectInfo();
    rulerViewSetNeedDisplay();
}

bool TKRDocumentView::reloadThumbnailFromFilePath(const QString& path)
{
    if (!m_pageObject)
        return false;
    TKRPageObject& page = *m_pageObject;
    bool matched = false;
    for (const TKRPageObject::ObjectRef& object : page.getObjectArray()) {
        if (object->objectType() != TKRBaseObject::BoxType)
            continue;
        const auto* box = dynamic_cast<const TKRBoxObject*>(object.get());
        // The paths are compared as plain strings, so another spelling of the same file does not
        // match, and the caller gets false if no photo box does.
        if (!box || box->imagePath() != path)
            continue;
        matched = true;
        page.releaseWithoutMinimumInfo();
        page.thumbnailRedraw();
        sendSelectedObjectInfo();
    }
    return matched;
}

// ---- in-place text editing ----

void TKRDocumentView::startEditingTextObject(const std::shared_ptr<TKRTextObject>& textObject)
{
    // One editor at a time: a further request is ignored until stopEditing has cleared both
    // members.
    if (m_editingTextObject || m_editingTextView || !textObject || !m_pageObject)
        return;
    const QRectF viewRect = m_pageObject->getViewRectFromLayerRect(textObject->getRect());
    TKRImplaceTextView* editor = TKRImplaceTextView::newEditingView(textObject, viewRect, this);
    if (!editor)
        return;
    // The members are set only once the editor exists, so a failed creation leaves the view as it
    // was. The wording kept here is what stopEditing restores or passes on as the earlier text.
    m_editingTextView = editor;
    m_editingTextObject = textObject;
    m_textBeginEditing = textObject->text();
    editor->setFocus(Qt::OtherFocusReason);
    update();
}

// Ends the editing in one of four ways: a new text is dropped or placed on the page, and an
// existing one gets its old wording back, keeps the new one, or is removed if it was left blank.
// Without an open editor the call does nothing, so repeated calls do no harm.
void TKRDocumentView::stopEditing(bool cancel)
{
    if (!m_editingTextView)
        return;
    TKRImplaceTextView* editor = m_editingTextView;
    const std::shared_ptr<TKRTextObject> text = m_editingTextObject;
    const QString before = m_textBeginEditing;
    // Read from the editor while it is still there; a text of spaces and line breaks alone counts
    // as empty.
    const bool empty = editor->toPlainText().trimmed().isEmpty();
    // Cleared first: taking the focus back from the editor may ask again.
    m_editingTextView = nullptr;
    m_editingTextObject.reset();
    m_textBeginEditing.clear();
    editor->hide();
    setFocus(Qt::OtherFocusReason);

    bool keepTextTool = false;
    if (m_pageObject && text) {
        TKRPageObject& page = *m_pageObject;
        if (text->isFirstEditing()) {
            // A new text that comes to nothing leaves the text tool active, so the user can place
            // another at once.
            keepTextTool = empty || cancel;
            if (keepTextTool)
                page.clearTextObject();
            else
                page.setTextObject();
        } else if (cancel) {
            text->setText(before);
        } else if (!empty) {
            page.endTextObjectEditing(text, before);
        } else {
            // The old wording goes back first, so the object that is removed carries its former
            // text and not the blank one.
            text->setText(before);
            page.removeObject({text});
        }
    }
    // Left until the text's fate is settled, and reached through the local pointer because the
    // member is already null.
    editor->finalizeEditingView();

    m_boxOperation->changeDefMouseCursor();
    if (ToolButtonsPanel* palette = ToolButtonsPanel::existingInstance()) {
        if (keepTextTool)
            palette->changeToolMode(canvas::kToolModeText);
        else
            palette->changeSelectMode();
    }
    if (m_pageObject) {
        TKRPageObject& page = *m_pageObject;
        // The text may have left the page in the branches above, so it is looked up afresh and
        // selected only if it is found.
        const qint64 index = text ? page.getObjectIndex(text.get()) : TKRPageObject::kNotFound;
        if (index != TKRPageObject::kNotFound)
            page.selectObject(index, false);
        sendSelectedObjectInfo();
        page.thumbnailRedraw();
    }
    update();
}

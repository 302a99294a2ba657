/*
 * Connects the canvas to the notification center through two tables, a standing set and an editing
 * set, whose entries pair a notification name with the member function that answers it. When the
 * active document window changes, the editing observers are dropped, and they are registered again
 * only if the announced page number is that of this canvas's page. A canvas showing another page
 * therefore stops answering editing commands. The handlers forward to an operation of the view, or
 * change the page or the pointer. Where the selection or its data may have changed, they then send
 * a selection report, so listeners see the state after the change.
 */
#include "canvas/TKRDocumentView.h"

#include "canvas/CanvasKeys.h"
#include "canvas/TKRBoxOperation.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "platform/NotificationKeys.h"

#include <QCursor>

// The table is built on the first call and shared by the canvases, which works because an entry
// holds a member function pointer and no view. Background colour and magnifier are listed here
// under their tool names and in editingSet under their menu names, with the same handlers, so a
// change to either handler affects both routes.
const std::vector<TKRDocumentView::Observation>& TKRDocumentView::standingSet()
{
    // "ApplyImage" stands in this set too; it is registered on its own, since
    // the first change of the active page drops it.
    static const std::vector<Observation> set = {
        {&canvas::kActiveDocumentWindow, &TKRDocumentView::activeDocumentWindowNotification},
        {&canvas::kToolSelect, &TKRDocumentView::handleSelect},
        {&canvas::kToolShape, &TKRDocumentView::handleShape},
        {&canvas::kToolText, &TKRDocumentView::handleText},
        {&canvas::kToolBackColor, &TKRDocumentView::handleBackColor},
        {&canvas::kToolLupe, &TKRDocumentView::handleLupe},
        {&canvas::kToolPalm, &TKRDocumentView::handlePalm},
        {&canvas::kBoxObjCursor, &TKRDocumentView::handleChangeMouseCursor},
        {&canvas::kChnageValueFromShow, &TKRDocumentView::handleChangeValueFromShow},
    };
    return set;
}

const std::vector<TKRDocumentView::Observation>& TKRDocumentView::editingSet()
{
    // Several names may share one handler: the shape and text variants of the select, temp and
    // reset colour notifications arrive at the same three functions. kApplyImage is listed here as
    // well, which is why the separate standing observer has to be gone by the time this table is
    // registered; two observers of one name would both answer a single post.
    static const std::vector<Observation> set = {
        {&canvas::kToolUndo, &TKRDocumentView::handleUndo},
        {&canvas::kToolRedo, &TKRDocumentView::handleRedo},
        {&canvas::kToolTrash, &TKRDocumentView::handleTrash},
        {&canvas::kToolRotateR, &TKRDocumentView::handleRotateR},
        {&canvas::kToolRotateL, &TKRDocumentView::handleRotateL},
        {&canvas::kExtensionMenuSelectShapeColor, &TKRDocumentView::handleShapeColor},
        {&canvas::kExtensionMenuSelectTextColor, &TKRDocumentView::handleShapeColor},
        {&canvas::kExtensionMenuLineSize, &TKRDocumentView::handleShapeLineSize},
        {&canvas::kExtensionMenuFontFamily, &TKRDocumentView::handleTextFontFamily},
        {&canvas::kExtensionMenuFontSize, &TKRDocumentView::handleTextFontSize},
        {&canvas::kExtensionMenuVertical, &TKRDocumentView::handleTextVertical},
        {&canvas::kExtensionMenuBold, &TKRDocumentView::handleTextBold},
        {&canvas::kExtensionMenuItalic, &TKRDocumentView::handleTextItalic},
        {&canvas::kExtensionMenuUnderline, &TKRDocumentView::handleTextUnderLine},
        {&canvas::kExtensionMenuKerning, &TKRDocumentView::handleTextKerning},
        {&canvas::kExtensionMenuAlign, &TKRDocumentView::handleTextAlign},
        {&canvas::kExtensionMenuEffect, &TKRDocumentView::handleEffect},
        {&canvas::kExtensionMenuMagni, &TKRDocumentView::handleMagni},
        {&canvas::kExtensionMenuBgColor, &TKRDocumentView::handleBackColor},
        {&canvas::kExtensionMenuLupe, &TKRDocumentView::handleLupe},
        {&canvas::kExtensionMenuLupeExpand, &TKRDocumentView::handleLupeExpand},
        {&canvas::kExtensionMenuLupeReduction, &TKRDocumentView::handleLupeReduction},
        {&canvas::kExtensionMenuSelectTempShapeColor, &TKRDocumentView::handleTempShapeColor},
        {&canvas::kExtensionMenuSelectTempTextColor, &TKRDocumentView::handleTempShapeColor},
        {&canvas::kExtensionMenuSelectResetShapeColor, &TKRDocumentView::handleResetShapeColor},
        {&canvas::kExtensionMenuSelectResetTextColor, &TKRDocumentView::handleResetShapeColor},
        {&canvas::kApplySloppyBorder, &TKRDocumentView::handleApplySloppyBorder},
        {&canvas::kCancelSloppyBorder, &TKRDocumentView::handleCancelSloppyBorder},
        {&canvas::kApplyKatanuki, &TKRDocumentView::handleApplyStencil},
        {&canvas::kCancelKatanuki, &TKRDocumentView::handleCancelStencil},
        {&canvas::kApplyBoard, &TKRDocumentView::handleApplyBoard},
        {&canvas::kCancelBoard, &TKRDocumentView::handleCancelBoard},
        {&canvas::kApplyIllust, &TKRDocumentView::handleApplyIllust},
        {&canvas::kApplyBoxNotification, &TKRDocumentView::handleApplyBox},
        {&canvas::kCancelBoxNotification, &TKRDocumentView::handleCancelBox},
        {&canvas::kApplyGuideLine, &TKRDocumentView::handleApplyGuideLine},
        {&canvas::kApplyPageTemplate, &TKRDocumentView::handleApplyPageTemplate},
        {&canvas::kImageEffectNotification, &TKRDocumentView::handleImageEffect},
        {&canvas::kExportActiveJpegData, &TKRDocumentView::handleExportJpegData},
        {&canvas::kExportActiveJpegLowData, &TKRDocumentView::handleExportJpegDataLow},
        {&canvas::kReplaceActiveJpegData, &TKRDocumentView::handleReplaceJpegData},
        {&canvas::kChangeObjectInsideInfo, &TKRDocumentView::handleChangeObjectInsideInfo},
        {&canvas::kApplyImage, &TKRDocumentView::handleApplyImage},
        {&canvas::kChangeObjectRectNotification, &TKRDocumentView::handleChangeObjectRect},
        {&canvas::kChangeObjectAngleNotification, &TKRDocumentView::handleChangeObjectAngle},
        {&canvas::kChangeObjectMagniNotification, &TKRDocumentView::handleChangeObjectMagni},
        {&canvas::kChangeObjectRectInBoxNotification, &TKRDocumentView::handleChangeObjectRectInBox},
        {&canvas::kChangeObjectAngleInBoxNotification, &TKRDocumentView::handleChangeObjectAngleInBox},
        {&canvas::kChangeObjectMagniInBoxNotification, &TKRDocumentView::handleChangeObjectMagniInBox},
        {&canvas::kRasterizePageText, &TKRDocumentView::handleRasterizePageText},
        {&canvas::kExportActivePageData, &TKRDocumentView::handleExportPageData},
        {&canvas::kReplaceActivePageData, &TKRDocumentView::handleReplacePageData},
        {&canvas::kOutputPageTemplate, &TKRDocumentView::handleOutputPageTemplate},
        {&canvas::kOutputBox, &TKRDocumentView::handleOutputBox},
        {&canvas::kOutputGuideLine, &TKRDocumentView::handleOutputGuideLine},
        {&canvas::kPullObjects, &TKRDocumentView::handlePullObjects},
        {&canvas::kFitObjects, &TKRDocumentView::handleFitObjects},
        {&canvas::kAlignObjects, &TKRDocumentView::handleAlignObjects},
        {&canvas::kEquazlizeObjects, &TKRDocumentView::handleEqualizeObjects},
        {&canvas::kResignFirstResponder, &TKRDocumentView::handleResignFirstResponder},
    };
    return set;
}

// Reads the names from the table itself, in table order, so a new entry in editingSet shows up
// here without a second list to maintain.
QStringList TKRDocumentView::editingNotificationNames()
{
    QStringList names;
    for (const Observation& o : editingSet())
        names.append(*o.name);
    return names;
}

// Decides whether this canvas is the one being edited. With page 3 shown, a notification carrying
// 3 registers the editing set, while one carrying 4 leaves the canvas with no editing observers. A
// notification without the number reads as 0, since an invalid QVariant converts to that.
void TKRDocumentView::activeDocumentWindowNotification(const Notification& notification)
{
    const qint64 pageNum = notification.userInfo.value(platform::kNotificationObjectKey).toLongLong();
    // Clearing comes before the page test for two reasons: a canvas that loses the active state
    // must end up with no editing observers, and one that is activated twice in a row must not
    // answer each command twice.
    m_editingObservers.clear();
    m_standingApplyImage.reset();
    if (!m_pageObject || pageNum != m_pageObject->getPageNum())
        return;
    const auto& set = editingSet();
    m_editingObservers.reserve(set.size());
    for (const Observation& o : set) {
        // The editor of this moment is the only sender heard; without one, any.
        const void* sender = *o.name == canvas::kResignFirstResponder ? m_editingTextView : nullptr;
        m_editingObservers.push_back(observe(*o.name, o.handler, sender));
    }
    // The newly active canvas takes the keyboard focus and then reports its own selection, so that
    // listeners stop showing what was selected on the page before.
    setFocus(Qt::OtherFocusReason);
    sendSelectedObjectInfo();
}

// ---- tools ----

void TKRDocumentView::deselectReportRedraw(bool report)
{
    // Without a page there is nothing to deselect, yet the report and the redraw still take place;
    // selectedObjectInfo then describes an empty selection.
    if (m_pageObject)
        m_pageObject->resetSelectedObjects();
    // The report has to follow the reset, because it is built from the selection as it stands at
    // that moment.
    if (report)
        sendSelectedObjectInfo();
    update();
}

// Unlike the shape and text tools, this one keeps the current selection and reports it again.
void TKRDocumentView::handleSelect(const Notification&)
{
    sendSelectedObjectInfo();
    update();
    m_boxOperation->changeDefMouseCursor();
}

// Changes the pointer alone: the selection stays, and neither a report nor a redraw is requested.
void TKRDocumentView::handlePalm(const Notification&)
{
    m_boxOperation->changeOpenHandCursor();
}

void TKRDocumentView::handleShape(const Notification&)
{
    // Objects are deselected before the crosshair appears, so the tool starts with an empty
    // selection and listeners have been told so.
    deselectReportRedraw(true);
    m_boxOperation->changeCrosshairCursor();
}

void TKRDocumentView::handleText(const Notification&)
{
    deselectReportRedraw(true);
    m_boxOperation->changeIBeamCursor();
}

void TKRDocumentView::handleBackColor(const Notification&)
{
    // The property window shows its background pane on the same notification.
    deselectReportRedraw(false);
    // The selection has been cleared without a report, so listeners to kDocWndSelectObject learn
    // nothing from this handler.
    m_boxOperation->changeDrawBackgroundCursor();
}

void TKRDocumentView::handleLupe(const Notification&)
{
    deselectReportRedraw(false);
    // The mode kept in the view picks the cursor, so choosing the tool again brings back the
    // pointer for the current mode and does not reset it.
    m_boxOperation->changeLupeCursor(m_lupeMode);
}

void TKRDocumentView::handleChangeMouseCursor(const Notification& notification)
{
    // A cursor notification can reach canvases in several windows; those whose window is not the
    // active one leave their pointer alone.
    if (!window()->isActiveWindow())
        return;
    // A missing entry gives an invalid QVariant, which cannot convert to a QCursor, so the present
    // pointer stays.
    const QVariant shape = notification.userInfo.value(canvas::kCursorKey);
    if (shape.canConvert<QCursor>())
        setCursor(shape.value<QCursor>());
}

void TKRDocumentView::handleChangeValueFromShow(const Notification&)
{
    makeTooltip();
}

// ---- the editing set ----

void TKRDocumentView::handleUndo(const Notification&)
{
    undo();
}

void TKRDocumentView::handleRedo(const Notification&)
{
    redo();
}

void TKRDocumentView::handleTrash(const Notification&)
{
    deleteObjects();
}

void TKRDocumentView::handleCancelSloppyBorder(const Notification&) { handleMenuCancelSloppyBorder(); }

void TKRDocumentView::handleCancelStencil(const Notification&) { handleMenuCancelStencil(); }

void TKRDocumentView::handleCancelBoard(const Notification&)
{
    // An empty path means the page has no board. The handler then returns without calling setBoard
    // or asking for a redraw.
    if (!m_pageObject || m_pageObject->getBoardImagePath().isEmpty())
        return;
    // An empty string clears the board path; there is no separate call for removal here.
    m_pageObject->setBoard(QString());
    update();
}

void TKRDocumentView::handleApplyBox(const Notification&)
{
    // Layout boxes reach a page only by drag and drop, where they land.
}

void TKRDocumentView::handleCancelBox(const Notification&)
{
    if (!m_pageObject)
        return;
    // The report below is sent after the removal, so it describes the selection that is left and
    // not a box that has gone.
    m_pageObject->removeEmptyFixedBox();
    update();
    sendSelectedObjectInfo();
}

void TKRDocumentView::handleApplyGuideLine(const Notification& notification)
{
    // The whole userInfo map is the guide line data here, whereas handleChangeObjectInsideInfo
    // looks for its map under kNotificationObjectKey.
    setGuideLineData(notification.userInfo);
    update();
    sendSelectedObjectInfo();
}

void TKRDocumentView::handleChangeObjectInsideInfo(const Notification& notification)
{
    // The overlay already put the box back as it was at the press; the page
    // applies the finished change once, with undo.
    if (!m_pageObject || !m_boxOperation->isModified())
        return;
    // The shared pointer is copied so that the box stays alive through the change. The index test
    // then refuses a box that is not in this page's object list, for instance one deleted since
    // the overlay took it up.
    const std::shared_ptr<TKRBoxObject> box = m_boxOperation->boxObject();
    if (!box || m_pageObject->indexOfObject(box.get()) < 0)
        return;
    // An entry that is missing or is not a map arrives as an empty map.
    m_pageObject->changeObjectInsideInfo(box, notification.userInfo.value(platform::kNotificationObjectKey).toMap());
    update();
    sendSelectedObjectInfo();
}

void TKRDocumentView::handleRasterizePageText(const Notification&)
{
    if (!m_pageObject)
        return;
    // Description texts stay texts; the rest keep their stacking order.
    TKRPageObject::ObjectList texts;
    // The texts are gathered first and handed over in one call, so the loop over the page's list
    // has ended before the page changes anything. For a list of text A, a box, a description text
    // and text B, the page receives A and B in that order. With no matching text it receives an
    // empty list.
    for (const TKRPageObject::ObjectRef& object : m_pageObject->getObjectArray()) {
        if (object->objectType() == TKRBaseObject::TextType && !object->isDescription())
            texts.append(object);
    }
    m_pageObject->rasterizeText(texts);
    sendSelectedObjectInfo();
    update();
}

void TKRDocumentView::handleResignFirstResponder(const Notification&)
{
    stopEditing(false);
}

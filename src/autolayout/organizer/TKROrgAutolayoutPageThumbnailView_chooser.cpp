/*
 * Runs the template chooser over the current page and turns its notices into changes of that page.
 * clickChangeLayoutBtn saves the page's photo boxes and opens the chooser modally; during that run
 * the observed notices show a template, lay one out or delete boxes. A template merely shown stays
 * out of the undo history, while a pick or a deletion first restores the saved boxes and then
 * registers one undo step. The saved boxes, the chooser pointer and its page number are valid
 * together, for that run only. The photo shuffle works without the chooser, by a counter kept in
 * the page item.
 */
#include "autolayout/organizer/TKROrgAutolayoutPageThumbnailView.h"

#include "autolayout/TKRAutolayoutPageGeometry.h"
#include "autolayout/TKRAutolayoutPageLayouts.h"
#include "autolayout/TKRAutolayoutUserOptionData.h"
#include "autolayout/organizer/TKROrgAutoSelectLayoutBoxFrameView.h"
#include "autolayout/organizer/TKROrgAutoSelectLayoutBoxWindow.h"
#include "foundation/AppDelegateServices.h"
#include "foundation/TKRUtils_layoutChoice.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRBoxTemplate.h"
#include "model/objects/TKRBoxObject.h"
#include "organizer/OrgPageStripKeys.h"
#include "organizer/TKROrgThumbnailItem.h"
#include "palettes/DockingBoxThumbnailItem.h"

#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

using ChooserList = TKROrgAutoSelectLayoutBoxThumbnailView;

// The page's first box area: where the chooser's templates go.
QVariantMap firstBoxArea(const TKRPageObject& page)
{
    // first() needs a non-empty list, so a page without box areas answers with an empty map.
    const QVariantList& areas = page.getBoxAreaArray();
    return areas.isEmpty() ? QVariantMap() : areas.first().toMap();
}

QRectF wholeMountArea(const TKRPageObject& page)
{
    return TKRBoxTemplate::getAllBoxMountArea(firstBoxArea(page).value(book::kBoxMountArea).toList());
}

TKRPageObject::ObjectList photoBoxesInMountArea(const TKRPageObject& page)
{
    // The result is a list of its own, so it stays complete while the page's boxes are being
    // removed.
    TKRPageObject::ObjectList boxes;
    for (const auto& box : page.getBoxObjectArrayInFlipRect(wholeMountArea(page)))
        boxes.append(box);
    return boxes;
}

TKRPageObject::ObjectList allPhotoBoxes(const TKRPageObject& page)
{
    // Unlike photoBoxesInMountArea this takes the boxes wherever they lie on the page; the saved
    // state needs them all.
    TKRPageObject::ObjectList boxes;
    for (const auto& box : page.boxObjectArray())
        boxes.append(box);
    return boxes;
}

// Drops the undo registrations of a change shown for a moment.
class UnrecordedChange {
public:
    // Registration is off for exactly the lifetime of this object, so an early return cannot leave
    // it off. The page is held by reference and must outlive it.
    explicit UnrecordedChange(TKRPageObject& page) : m_page(page) { m_page.undoManager().disableUndoRegistration(); }
    ~UnrecordedChange() { m_page.undoManager().enableUndoRegistration(); }
    // A copy would enable the registration a second time at its end.
    UnrecordedChange(const UnrecordedChange&) = delete;
    UnrecordedChange& operator=(const UnrecordedChange&) = delete;

private:
    TKRPageObject& m_page;
};

// Whatever the page registers meanwhile is undone in one go.
class OneUndoStep {
public:
    // Open this only after restoreSavedBoxes has returned: its changes then stay outside the
    // group, and undoing the group ends at the restored boxes.
    explicit OneUndoStep(TKRPageObject& page) : m_page(page) { m_page.undoManager().beginUndoGrouping(); }
    ~OneUndoStep() { m_page.undoManager().endUndoGrouping(); }
    OneUndoStep(const OneUndoStep&) = delete;
    OneUndoStep& operator=(const OneUndoStep&) = delete;

private:
    TKRPageObject& m_page;
};

} // namespace

void TKROrgAutolayoutPageThumbnailView::observeChooserNotifications()
{
    // Only the chooser this view runs is listened to.
    const auto fromChooser = [this](const platform::Notification& note) {
        // Without a running chooser the window is null and the notice is dropped, so the handlers
        // observed here see only notices that arrive during the modal run.
        const TKROrgAutoSelectLayoutBoxWindow* window = m_selectBoxWndCtrl ? m_selectBoxWndCtrl->window() : nullptr;
        return window
               && (note.sender == window->arrowView() || note.sender == window->arrowView()->thumbnailView());
    };
    // A template notice: its box-area index first, then the handler.
    const auto observeTemplate = [this, &fromChooser](const QString& name, void (TKROrgAutolayoutPageThumbnailView::*handler)(
                                                              const DockingBoxThumbnailItem&)) {
        // fromChooser is copied into the observer because the local one is gone when the first
        // notice arrives.
        observe(name, [this, fromChooser, handler](const platform::Notification& note) {
            const auto item =
                note.userInfo.value(ChooserList::kBoxThumbItemKey).value<std::shared_ptr<DockingBoxThumbnailItem>>();
            if (!fromChooser(note) || !item)
                return;
            // Has to be stored before the handler runs, since placeTemplate hands it to
            // setLayoutBox. A notice without the key gives index 0.
            m_currentBoxAreaIndex = note.userInfo.value(ChooserList::kBoxAreaIndexKey).toLongLong();
            (this->*handler)(*item);
        });
    };
    observeTemplate(ChooserList::kDisplayBoxThumbItem, &TKROrgAutolayoutPageThumbnailView::displaySelectBoxThumbItem);
    observeTemplate(ChooserList::kLayoutBoxThumbItem, &TKROrgAutolayoutPageThumbnailView::layoutSelectBoxThumbItem);
    observe(TKROrgAutoSelectLayoutBoxFrameView::kDeletedBoxThumbnail, [this, fromChooser](const platform::Notification& note) {
        if (fromChooser(note))
            deletedBoxThumbanilNotification();
    });
}

qint64 TKROrgAutolayoutPageThumbnailView::chooserBoxNumber(const TKRPageObject& page, qsizetype photoCount)
{
    // Both the class and the object type must match to count. Three photo boxes on a page with
    // five photos give 3; with no photo box there the answer is 5.
    qint64 boxes = 0;
    for (const auto& placed : page.getObjectArrayInFlipRect(wholeMountArea(page))) {
        const auto* box = dynamic_cast<const TKRBoxObject*>(placed.get());
        if (box && box->objectType() == TKRBaseObject::BoxType)
            ++boxes;
    }
    return boxes > 0 ? boxes : qint64(photoCount);
}

// ---- opening the chooser ----

void TKROrgAutolayoutPageThumbnailView::clickChangeLayoutBtn()
{
    // Kept in a local because the current page may change while the chooser is open; the whole run
    // stays with this page.
    const qint64 pageNumber = m_currentPageNumber;
    TKROrgAutolayoutPageThumbnailPageItem* item = orgPageItemAt(pageNumber);
    const std::shared_ptr<TKRPageObject> page = item ? item->pageObj() : nullptr;
    if (!page || m_disposedThumbsArray.isEmpty() || m_selectBoxWndCtrl)
        return;
    // The chooser gets its catalogue once, further down, so a build still under way has to be
    // swapped in before that.
    waitForBoxThumbnailItems();

    TKROrgAutoSelectLayoutBoxWindowController controller;
    TKROrgAutoSelectLayoutBoxWindow* chooser = controller.window();
    // As wide as the organizer window and at its x; without one, this
    // view's window stands in.
    const AppDelegateServices* services = AppDelegateServices::instance();
    // A missing service leaves a rectangle of width 0, which is what makes the fallback below take
    // over.
    QRectF frame = services ? services->organizerWindowRect() : QRectF();
    if (frame.width() <= 0 && window())
        frame = window()->frameGeometry();
    chooser->setTrackingArea(QRect(int(std::lround(frame.x())), chooser->y(), int(std::lround(frame.width())),
                                   chooser->height()));

    if (QScrollArea* scroll = enclosingScrollArea())
        scroll->horizontalScrollBar()->setValue(
            int(std::lround(autolayout::scrollXToReveal(item->pageArea(), visibleRect()))));
    // The panel's lower edge on the page's top edge.
    const QPoint pageTop = mapToGlobal(item->pageArea().topLeft().toPoint());
    // Read after the scrolling, since that moves the page on the screen. With the page's top at y
    // 500 and a panel 180 high, the panel goes to y 320.
    chooser->move(int(std::lround(frame.x())), pageTop.y() - chooser->height());
    chooser->setArrowPoint(chooser->width() / 2.0);

    chooser->setBoxThumbnailDict(boxThumbItemDict());
    chooser->setActivePageNum(pageNumber, m_disposedThumbsArray);
    chooser->makeLayoutBoxList(page);
    chooser->makeSelectBoxNumber(chooserBoxNumber(*page, m_disposedThumbsArray.size()));
    chooser->setBoxFilePath(page->boxTemplateFilePath());
    chooser->setSelectTemplateState(m_selectTemplateState);
    chooser->initArrowView();
    // Must be taken before exec, because the first template shown already removes boxes from the
    // page.
    m_boxObjArray = allPhotoBoxes(*page);

    // The controller lives on this function's stack, so the pointer may not outlast the call.
    // While it is set, a second click on the button does nothing.
    m_selectBoxWndCtrl = &controller;
    m_chooserPageNumber = pageNumber;
    const int result = chooser->exec();
    if (result == 1)
        m_selectTemplateState = chooser->selectTemplateState();
    else
        undoBoxThumbanil();
    // Cleared only after undoBoxThumbanil, which finds the chooser's page through it; cleared
    // earlier, the current page would be restored instead, and that may be another one.
    m_selectBoxWndCtrl = nullptr;
    // The catalogue's templates are the pane's own choice too: none stays mirrored.
    chooser->arrowView()->resetMirrors();
    chooser->hide();
    m_boxObjArray.clear();
}

// ---- placing a template ----

void TKROrgAutolayoutPageThumbnailView::placeTemplate(TKRPageObject& page, const DockingBoxThumbnailItem& item)
{
    // Removal and placement use whatever undo scope the caller has opened: inside OneUndoStep they
    // are undone together, inside UnrecordedChange neither is registered.
    page.removeObjectAbsolutely(photoBoxesInMountArea(page));
    const QPointF insertPoint = autolayout::boxAreaMountRect(page, firstBoxArea(page)).center();
    int status = 0;
    page.setLayoutBox(item.boxInfoDic(), insertPoint, item.horizontalReverse(), item.verticalReverse(), item.dispose(),
                      &status, m_currentBoxAreaIndex);
}

void TKROrgAutolayoutPageThumbnailView::restoreSavedBoxes(TKRPageObject& page)
{
    // Needs the saved list of a running chooser. With an empty list the page would lose its photo
    // boxes and get none back.
    UnrecordedChange unrecorded(page);
    page.removeObjectAbsolutelyFromOrg(allPhotoBoxes(page));
    page.addObjects(m_boxObjArray, false);
}

void TKROrgAutolayoutPageThumbnailView::pageAreaChanged(qint64 pageIndex)
{
    // The preview is a copy of the page's thumbnail data, so call this after the page has changed.
    // toAlignedRect rounds outwards: an area from x 10.4 to 110.2 is repainted from 10 to 111,
    // leaving no stale edge.
    if (TKROrgAutolayoutPageThumbnailPageItem* item = orgPageItemAt(pageIndex); item && item->pageObj()) {
        item->setPagePreview(item->pageObj()->thumbnailData());
        update(item->pageArea().toAlignedRect());
    }
}

void TKROrgAutolayoutPageThumbnailView::displaySelectBoxThumbItem(const DockingBoxThumbnailItem& item)
{
    const qint64 pageNumber = chooserPageNumber();
    TKROrgAutolayoutPageThumbnailPageItem* pageItem = orgPageItemAt(pageNumber);
    const std::shared_ptr<TKRPageObject> page = pageItem ? pageItem->pageObj() : nullptr;
    if (!page)
        return;
    {
        // The scope reaches past the fill as well, so trying out several templates leaves nothing
        // to undo.
        UnrecordedChange unrecorded(*page);
        // With the flag off while boxes go and come, one explicit redraw afterwards serves the
        // preview.
        page->setThumbnailRedrawFlag(false);
        placeTemplate(*page, item);
        page->setThumbnailRedrawFlag(true);
        page->thumbnailRedraw();
        pageAreaChanged(pageNumber);
        setBoxThumbnails(pageItem->thumbItems(), pageNumber);
    }
    update();
}

void TKROrgAutolayoutPageThumbnailView::layoutSelectBoxThumbItem(const DockingBoxThumbnailItem& item)
{
    const qint64 pageNumber = chooserPageNumber();
    TKROrgAutolayoutPageThumbnailPageItem* pageItem = orgPageItemAt(pageNumber);
    const std::shared_ptr<TKRPageObject> page = pageItem ? pageItem->pageObj() : nullptr;
    if (!page)
        return;
    page->setBoxTemplateFilePath(item.filePath());
    // Undoing the pick brings back the page as the chooser found it, not the
    // last template shown on the way.
    if (m_selectBoxWndCtrl)
        restoreSavedBoxes(*page);
    {
        // Begins from the restored boxes, so the group holds just the removal of those and the new
        // template's boxes.
        OneUndoStep step(*page);
        placeTemplate(*page, item);
    }
    pageAreaChanged(pageNumber);
    // The same list serves the fill and the search for surplus photos below.
    const OrgItemList photos = pageItem->thumbItems();
    {
        // The photos go into the new boxes as part of the pick itself.
        UnrecordedChange unrecorded(*page);
        setBoxThumbnails(photos, pageNumber);
    }
    // The counter belonged to the boxes just replaced; the next shuffle starts from arrangement 0.
    pageItem->setSortThumbCnt(0);
    m_isEdited = true;
    postChangedActivePage();
    // Collected after the fill, which settles which photos have a box. The list is posted even
    // when it is empty, so a receiver also learns that no photo is left over.
    OrgItemList surplus;
    for (const OrgItemRef& photo : photos)
        if (photo && !photo->isLayoutInAutolayout())
            surplus.append(photo);
    platform::NotificationCenter::defaultCenter().post(organizer::kOrgAutoSetOddObject, nullptr,
                                                       {{organizer::kOrgOddObjectKey, QVariant::fromValue(surplus)}});
    update();
    if (m_isApplyOptionSettings && TKRAutolayoutUserOptionData().captionIndex() == 3)
        setCaptionTextOfAllPage();
}

void TKROrgAutolayoutPageThumbnailView::deletedBoxThumbanilNotification()
{
    const qint64 pageNumber = chooserPageNumber();
    TKROrgAutolayoutPageThumbnailPageItem* pageItem = orgPageItemAt(pageNumber);
    const std::shared_ptr<TKRPageObject> page = pageItem ? pageItem->pageObj() : nullptr;
    if (!page)
        return;
    // Saved boxes exist only while the chooser runs, hence the test. With them back, undoing the
    // deletion returns what the chooser found and not a template that was merely shown.
    if (m_selectBoxWndCtrl)
        restoreSavedBoxes(*page);
    {
        OneUndoStep step(*page);
        page->removeObjectAbsolutely(photoBoxesInMountArea(*page));
    }
    pageAreaChanged(pageNumber);
    pageItem->setSortThumbCnt(0);
}

void TKROrgAutolayoutPageThumbnailView::undoBoxThumbanil()
{
    const qint64 pageNumber = chooserPageNumber();
    const TKROrgAutolayoutPageThumbnailPageItem* pageItem = orgPageItemAt(pageNumber);
    const std::shared_ptr<TKRPageObject> page = pageItem ? pageItem->pageObj() : nullptr;
    if (!page)
        return;
    // Used when the chooser ends with a code other than 1. It relies on the saved list, which
    // clickChangeLayoutBtn clears only afterwards.
    restoreSavedBoxes(*page);
    page->thumbnailRedraw();
    pageAreaChanged(pageNumber);
}

// ---- the photo shuffle ----

void TKROrgAutolayoutPageThumbnailView::clickChangeThumbBtn()
{
    TKROrgAutolayoutPageThumbnailPageItem* item = orgPageItemAt(m_currentPageNumber);
    const std::shared_ptr<TKRPageObject> page = item ? item->pageObj() : nullptr;
    if (!page)
        return;
    // Fewer than two photo boxes leave nothing to exchange.
    const int count = int(page->objectCountCutDescription(TKRBaseObject::BoxType));
    if (count < 2)
        return;
    const int current = int(std::max<qint64>(0, item->sortThumbCnt()));
    // Steps through 0 to the maximum less one and then wraps. With a maximum of 6, counter 4 goes
    // to 5 and counter 5 goes back to 0.
    const int next = current < TKRUtils::getMaxNumber(count) - 1 ? current + 1 : 0;
    item->setSortThumbCnt(next);
    // The order in force is worked out from the old counter value, so the page can be told both
    // where the photos are and where they go.
    const QList<int> oldOrder = TKRUtils::sortIndexArray(current, count);
    if (oldOrder.isEmpty())
        return;
    const QList<int> newOrder = TKRUtils::sortIndexArray2(next, count);
    if (newOrder.isEmpty())
        return;
    QList<qint64> oldIndexes(oldOrder.begin(), oldOrder.end());
    page->sortPageThumbnails(QList<qint64>(newOrder.begin(), newOrder.end()), oldIndexes, true);
    pageAreaChanged(m_currentPageNumber);
    setOptionOfCurrentPage();
}

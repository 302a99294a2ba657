/*
 * Turns mouse, keyboard and context menu input on the page strip into selection changes and photo
 * actions. Photos have two addresses, a flat index across the strip and a place on a page;
 * pageAndPlaceOf and selectPlaces convert between them. Clicks, right-clicks and arrow keys keep
 * the selection on a single page by deselecting elsewhere or by selecting places of one page.
 * Hovering positions the close button, and a press on it is held back from the ordinary selection
 * and drag handling. A right-click first builds its own set of photos, which the menu is then
 * built from.
 */
#include "organizer/TKROrgPageThumbnailView.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/TKRUtils_system.h"
#include "foundation/ui/TKRUtils_menus.h"
#include "model/book/TKRAlbumObject.h"
#include "organizer/OrgPageStripKeys.h"
#include "organizer/TKROrgThumbnailItem.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"
#include "settings/AppDelegateState.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace {

QString orgStripMenuTitle(const char* key)
{
    return platform::localized(QLatin1String(key));
}

// The places from one place to another, both included, in place order.
QList<qint64> orgStripPlacesBetween(qint64 a, qint64 b)
{
    QList<qint64> places;
    for (qint64 place = std::min(a, b); place <= std::max(a, b); ++place)
        places.append(place);
    return places;
}

} // namespace

// ---- selection ----

bool TKROrgPageThumbnailView::deselectOutsidePage(qint64 pageNumber)
{
    // Changes only the flags on the photos, so a caller that gets true must call rebuildSelIndexes
    // to bring the index list into line. A page number of -1 matches no page and so deselects the
    // whole strip.
    bool any = false;
    for (qsizetype p = 0; p < m_pageAreaArray.size(); ++p) {
        if (p == pageNumber)
            continue;
        for (const OrgItemPtr& item : m_pageAreaArray.at(p)->thumbItems()) {
            if (item && item->isSelected()) {
                item->setSelect(false);
                any = true;
            }
        }
    }
    return any;
}

std::pair<qint64, qint64> TKROrgPageThumbnailView::pageAndPlaceOf(qint64 index) const
{
    qint64 place = -1;
    const qint64 page = pageNumberOfViewIndex(index, &place);
    // The place is forced to -1 when the index lies on no page, so callers need not test both
    // values.
    return {page, page >= 0 ? place : -1};
}

void TKROrgPageThumbnailView::selectPlaces(qint64 pageNumber, const QList<qint64>& places)
{
    // Replaces the selection rather than adding to it. Places that have no flat index are dropped,
    // and the rest keep the order they were given in.
    QList<qint64> indexes;
    for (const qint64 place : places)
        if (const qint64 index = indexOfPageNumber(pageNumber, place); index >= 0)
            indexes.append(index);
    setSelIndexArrayPtr(indexes);
}

// Control toggles a photo and Shift selects a range, both only where multiple selection is
// allowed. Shift works as a range only on the page that was current before the click. The result
// is false when the click met no page and there was nothing to deselect; otherwise the selection
// change is announced.
bool TKROrgPageThumbnailView::selectThumbnail(const QPointF& point, Qt::KeyboardModifiers modifiers, bool)
{
    const bool multi = allowMutiSelect();
    const bool command = modifiers.testFlag(Qt::ControlModifier) && multi;
    const bool extending = modifiers.testFlag(Qt::ShiftModifier) && multi;
    QList<qint64> working = command ? selIndexes() : QList<qint64>();
    const bool startedEmpty = !command;

    const qint64 pageNumber = pageAreaForPoint(point, nullptr);
    const bool deselected = deselectOutsidePage(pageNumber);
    // The flags have changed, so the copy of the index list taken above is out of date and is read
    // again.
    if (deselected) {
        rebuildSelIndexes();
        working = selIndexes();
    }
    if (pageNumber >= 0) {
        const qint64 hit = indexOfThumbnailAtPoint(point);
        const auto [hitPage, hitPlace] = pageAndPlaceOf(hit);
        if (hitPage == pageNumber) {
            if (extending && pageNumber == m_currentPageNumber) {
                // -1 is "no anchor": flat position 0 is a photo like any other.
                const qint64 anchorPlace = std::max<qint64>(0, pageAndPlaceOf(baseIndex()).second);
                // The range replaces the working set and leaves the anchor alone. With the anchor
                // at place 1, a Shift-click on place 4 selects 1 to 4, and a second one on place 0
                // selects 0 and 1.
                working.clear();
                for (const qint64 place : orgStripPlacesBetween(anchorPlace, hitPlace))
                    if (const qint64 index = indexOfPageNumber(pageNumber, place); index >= 0)
                        working.append(index);
            } else if (command) {
                if (working.contains(hit)) {
                    working.removeAll(hit);
                    // The anchor must not stay on a photo just toggled off, so it passes to the
                    // last one left. Toggling 5 out of {3, 5} puts it on 3, and toggling out the
                    // only photo leaves none.
                    m_selection.setBaseIndex(working.isEmpty() ? -1 : working.last());
                } else {
                    working.append(hit);
                    m_selection.setBaseIndex(hit);
                }
            } else {
                if (!working.contains(hit))
                    working.append(hit);
                m_selection.setBaseIndex(hit);
            }
        }
        // Comes after the range test above, which needs the page that was current before this
        // click.
        setCurrentPageNumber(pageNumber);
    }

    const bool onPage = pageNumber >= 0;
    if (onPage || startedEmpty || deselected) {
        setSelIndexArrayPtr(working);
        setThumbnailDisps(false);
        update();
    }
    if (!onPage && !deselected)
        return false;
    postSelectThumbnail();
    return true;
}

// Prepares the set of photos the context menu acts on, kept apart from the ordinary selection.
// Selected photos on other pages are dropped first. With 2 and 4 selected on this page, a
// right-click on 6 gives the set 2, 4, 6, while the selection itself stays 2 and 4.
void TKROrgPageThumbnailView::selectThumbnailInContextMenu(const QPointF& point)
{
    if (m_openedContextMenu)
        menuClose();
    setFocus(Qt::PopupFocusReason);
    const qint64 pageNumber = pageAreaForPoint(point, nullptr);
    bool changed = deselectOutsidePage(pageNumber);
    if (pageNumber != m_currentPageNumber) {
        setCurrentPageNumber(pageNumber);
        changed = true;
    }
    if (changed) {
        rebuildSelIndexes();
        update();
    }
    // Stays without a value when no photo is under the mouse; menuForEvent then offers the menu
    // for the whole page.
    std::optional<QList<qint64>> rightClick;
    if (const qint64 hit = indexOfThumbnailAtPoint(point); hit >= 0) {
        QList<qint64> set = selIndexes();
        if (!set.contains(hit))
            set.append(hit);
        rightClick = set;
    }
    m_selection.setContextMenuSelection(rightClick);
    update();
    postSelectThumbnail();
}

void TKROrgPageThumbnailView::selectAll()
{
    // Works on the current page alone, not on the whole strip.
    const PageItemPtr page = pageAt(m_currentPageNumber);
    if (!page)
        return;
    selectPlaces(m_currentPageNumber, orgStripPlacesBetween(0, page->thumbItems().size() - 1));
    postSelectThumbnail();
    update();
}

void TKROrgPageThumbnailView::deleteSelectedFile()
{
    removeSelectedThumbnail();
    setRelatedDispArg(true);
    update();
}

QRectF TKROrgPageThumbnailView::dragSelectionRect() const
{
    if (!m_isDrag)
        return {};
    const PageItemPtr page = pageAt(pageAreaForPoint(m_seletionPoint, nullptr));
    if (!page)
        return {};
    // The frame is kept to the page where the press began, one unit inside its edges. On a page
    // from x = 100 to 300, a drag from 150 to 400 gives a frame that ends at 299.
    return QRectF(m_seletionPoint, m_currentMousePoint)
        .normalized()
        .intersected(page->pageArea().adjusted(1, 1, -1, -1));
}

// ---- hover and the close button ----

void TKROrgPageThumbnailView::mouseMoveEvent(QMouseEvent* event)
{
    // A move with no button down is hovering; with a button down it goes on to the base class.
    if (event->buttons() == Qt::NoButton) {
        mouseMoved(event->position());
        return;
    }
    BaseThumbnailView::mouseMoveEvent(event);
}

void TKROrgPageThumbnailView::leaveEvent(QEvent* event)
{
    BaseThumbnailView::leaveEvent(event);
    mouseExited();
}

void TKROrgPageThumbnailView::mouseMoved(const QPointF& point)
{
    // The old hover state is kept so that the end of the method can compare it and repaint only on
    // a real change, not on every mouse move.
    const qint64 oldPage = m_mouseOverPageNumber;
    const bool oldPreview = m_drawPagePreview;
    const bool oldOver = m_deleteBtn.isMouseOver();
    const bool oldHidden = m_deleteBtn.isHidden();
    const QRectF oldFrame = m_deleteBtn.frame();
    m_deleteBtn.setIsMouseOver(false);

    if (QRectF(rect()).contains(point)) {
        const qint64 pageNumber = pageAreaForPoint(point, nullptr);
        const PageItemPtr page = pageAt(pageNumber);
        OrgItemPtr under;
        if (page) {
            m_mouseOverPageNumber = pageNumber;
            m_drawPagePreview = !isThreeStage() && previewButtonArea(page->pageArea()).contains(point);
            for (const OrgItemPtr& item : page->thumbItems())
                if (item && item->thumbnailDisps().backRect.contains(point))
                    under = item;
        } else {
            m_mouseOverPageNumber = -1;
            m_drawPagePreview = false;
        }
        const QSizeF button = QSizeF(m_deleteBtn.image().size());
        const QRectF cell = under ? under->thumbnailDisps().backRect : QRectF();
        // The button appears only on cells more than twice its size in both directions, so that it
        // does not cover a small photo. A 16 by 16 button needs a cell larger than 32 by 32.
        if (under && cell.width() > 2 * button.width() && cell.height() > 2 * button.height()) {
            QRectF shown = under->thumbnailDisps().thumbRect;
            // thumbRect has the unturned shape, so a quarter turn swaps width and height around
            // the same centre. A 60 by 40 rectangle at (10, 20) becomes 40 by 60 at (20, 10), and
            // a 16 wide button then sits at (43, 11), just inside the top right corner.
            if (under->rotate() == 90 || under->rotate() == 270) {
                const QPointF centre = shown.center();
                shown.setSize(shown.size().transposed());
                shown.moveCenter(centre);
            }
            m_mouseOverThumbNumber = viewArray().indexOf(under);
            m_deleteBtn.setFrame(QRectF(shown.x() + shown.width() - button.width() - 1, shown.y() + 1,
                                        button.width(), button.height()));
            m_deleteBtn.setHidden(false);
            // The button remembers the photo's flat position, which clickDeleteBtn later uses to
            // remove it.
            m_deleteBtn.setIndex(m_mouseOverThumbNumber);
            m_deleteBtn.setIsMouseOver(m_deleteBtn.frame().contains(point));
        } else {
            m_mouseOverThumbNumber = -1;
            m_deleteBtn.setHidden(true);
        }
    }

    if (oldPage != m_mouseOverPageNumber || oldPreview != m_drawPagePreview || oldOver != m_deleteBtn.isMouseOver()
        || oldHidden != m_deleteBtn.isHidden() || oldFrame != m_deleteBtn.frame())
        update();
}

void TKROrgPageThumbnailView::mouseExited()
{
    // Once the mouse has left there are no more hover moves to clear these fields, so they are
    // reset together here.
    m_deleteBtn.setHidden(true);
    m_mouseOverThumbNumber = -1;
    m_mouseOverPageNumber = -1;
    m_drawPagePreview = false;
    update();
}

void TKROrgPageThumbnailView::clickDeleteBtn()
{
    removeThumbnailAtViewIndex(m_deleteBtn.index());
    setRelatedDispArg(true);
    update();
}

// ---- press, drag and release ----

void TKROrgPageThumbnailView::mouseDown(QMouseEvent* event, int clickCount)
{
    setFocus(Qt::MouseFocusReason);
    // A hidden button keeps its old frame, so the hidden test is needed as well as the position
    // test. Returning early keeps the press from the base class, so it neither selects a photo nor
    // prepares a drag.
    if (!m_deleteBtn.isHidden() && m_deleteBtn.frame().contains(event->position())) {
        m_deleteBtn.setIsPushed(true);
        update();
        return;
    }
    BaseThumbnailView::mouseDown(event, clickCount);
}

void TKROrgPageThumbnailView::mouseDragged(QMouseEvent* event)
{
    if (m_deleteBtn.isPushed()) {
        // The pushed button follows the mouse, as a button does; nothing is
        // dragged from it.
        m_deleteBtn.setIsMouseOver(m_deleteBtn.frame().contains(event->position()));
        update();
        return;
    }
    m_isDrag = true;
    if (m_isDown) {
        // Where the press happened decides the kind of drag, not where the mouse is now. A press
        // in the page's info area drags the whole page; one elsewhere is left to the base class.
        const qint64 pageNumber = pageAreaForPoint(m_seletionPoint, nullptr);
        if (const PageItemPtr page = pageAt(pageNumber)) {
            setCurrentPageNumber(pageNumber);
            if (pageInfoArea(page->pageArea()).contains(m_seletionPoint)) {
                preparePageDragImage(event->position());
                return;
            }
        }
    }
    BaseThumbnailView::mouseDragged(event);
}

void TKROrgPageThumbnailView::mouseUp(QMouseEvent* event)
{
    if (m_deleteBtn.isPushed()) {
        // The photo is removed only if the mouse is still on the button at release, so sliding off
        // it first cancels the click.
        m_deleteBtn.setIsPushed(false);
        if (m_deleteBtn.frame().contains(event->position())) {
            clickDeleteBtn();
            m_deleteBtn.setHidden(true);
        }
        update();
    }
    BaseThumbnailView::mouseUp(event);
}

// ---- keys ----

bool TKROrgPageThumbnailView::performKeyEquivalent(QKeyEvent* event)
{
    if (event->type() != QEvent::KeyPress || !isFirstResponder(this))
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    switch (event->key()) {
    case Qt::Key_A:
        // A plain A, or Control+A without multiple selection, is passed on to the base class.
        if (!modifiers.testFlag(Qt::ControlModifier) || !allowMutiSelect())
            break;
        selectAll();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        arrowKey(event->key(), modifiers.testFlag(Qt::AltModifier),
                 modifiers.testFlag(Qt::ShiftModifier) && allowMutiSelect());
        return true;
    default:
        break;
    }
    // Delete keys remove the selection through deleteSelectedFile.
    return BaseThumbnailView::performKeyEquivalent(event);
}

// Without modifiers the selection moves by one step. Option alone jumps to the first or last photo
// of the page, extending alone stretches the range from the anchor by one step, and both together
// select from the current photo to the end of the page. An empty page leaves the selection as it
// is.
void TKROrgPageThumbnailView::arrowKey(int key, bool option, bool extending)
{
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
    const bool byRow = key == Qt::Key_Up || key == Qt::Key_Down;
    const qint64 current = currentIndex();
    const auto [currentPage, currentPlace] = pageAndPlaceOf(current);
    // One step is one photo, or one row of the page.
    const auto target = [&](qint64 page, qint64 start) {
        const qint64 count = thumbnailCountForPageNumber(page);
        const qint64 step = byRow ? organizer::pageStripColumns(count, pageMetrics()) : 1;
        // The step stops at the ends of the page. With 3 columns and 5 photos, Down from place 1
        // gives 4, and Down from place 3 also gives 4 and not 6. The count must be at least 1 for
        // the limits to be valid, which is why the callers below test it first.
        return std::clamp(forward ? start + step : start - step, qint64(0), count - 1);
    };

    if (option && !extending) {
        m_selection.setBaseIndex(current);
        if (const qint64 count = thumbnailCountForPageNumber(currentPage); currentPage >= 0 && count > 0) {
            selectPlaces(currentPage, {forward ? count - 1 : 0});
            m_selection.setBaseIndex(currentIndex());
        }
    } else {
        if (m_currentPageNumber < 0)
            setCurrentPageNumber(0);
        const bool anySelected = currentPage >= 0;
        const qint64 page = anySelected ? currentPage : m_currentPageNumber;
        const qint64 count = thumbnailCountForPageNumber(page);
        if (count > 0 && option) {
            // With nothing selected, the range shrinks to a single photo: the last one going
            // forward, the first one going back.
            const qint64 start = anySelected ? currentPlace : (forward ? count - 1 : 0);
            selectPlaces(page, forward ? orgStripPlacesBetween(start, count - 1) : orgStripPlacesBetween(0, start));
            m_selection.setBaseIndex(currentIndex());
        } else if (count > 0 && !extending) {
            selectPlaces(page, {target(page, anySelected ? currentPlace : 0)});
            m_selection.setBaseIndex(currentIndex());
        } else if (count > 0) {
            const auto [anchorPage, anchorPlace] = pageAndPlaceOf(baseIndex());
            const qint64 fromPage = anchorPage >= 0 ? anchorPage : m_currentPageNumber;
            // A range cannot span pages, so an anchor on another page leaves the selection
            // unchanged.
            if (fromPage == page) {
                const qint64 to = target(page, anySelected ? currentPlace : 0);
                selectPlaces(page, orgStripPlacesBetween(anchorPage >= 0 ? anchorPlace : 0, to));
                // The next key press starts from the current index, so the moving end is recorded
                // there. With the anchor at place 3, Left selects 2 and 3 and makes 2 current, so
                // that another Left reaches 1. The anchor itself is not moved.
                setCurrentIndex(indexOfPageNumber(page, to));
            }
        }
    }

    postSelectThumbnail();
    setRelatedDispArg(false);
    update();
    // Brings the photo that is now current into view; the bounds test covers the case where
    // nothing is current.
    if (const qint64 now = currentIndex(); now >= 0 && now < viewArray().size())
        scrollRectToVisible(viewArray().at(now)->thumbnailDisps().backRect);
}

// ---- the context menu ----

bool TKROrgPageThumbnailView::isLinkSaveMode() const
{
    // The album is held weakly, so it may be gone; that counts as not being in link save mode.
    const std::shared_ptr<TKRAlbumObject> album = m_albumObj.lock();
    return album && album->saveMode() == int(TKRAlbumObject::LinkedImages);
}

void TKROrgPageThumbnailView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    QMenu* menu = menuForEvent(event);
    if (!menu || menu->isEmpty()) {
        // No menu comes up that would drop the right-click set.
        if (m_selection.dropContextMenuSelection())
            update();
        return;
    }
    addObseverMenuNotification(menu);
    // popup returns at once while the menu is still open, so the menu has to outlive this call;
    // m_contextMenu owns it.
    menu->popup(event->globalPos());
}

// The returned menu belongs to m_contextMenu and is valid until the next call replaces it. It is
// empty when the click was on no page, which contextMenuEvent takes as nothing to show.
QMenu* TKROrgPageThumbnailView::menuForEvent(QContextMenuEvent* event)
{
    // Must come first, since it sets both the current page and the right-click set that decide
    // which entries are added.
    selectThumbnailInContextMenu(QPointF(event->pos()));
    // The submenu goes after the menu that shows it.
    m_contextMenu.reset();
    m_editWithMenu.reset();
    m_contextMenu = std::make_unique<QMenu>();
    QMenu* menu = m_contextMenu.get();
    const PageItemPtr page = pageAt(m_currentPageNumber);
    if (!page)
        return menu;
    if (!m_selection.tmpSelIndexes()) {
        QAction* all =
            menu->addAction(orgStripMenuTitle("STR_ORG_PAGE_MENU_REMOVE_ALL"), this, [this] { removeAll(); });
        all->setEnabled(!page->thumbItems().isEmpty());
        return menu;
    }
    menu->addAction(orgStripMenuTitle("STR_ORG_PAGE_MENU_ROTATE_RIGHT"), this, [this] { rotateRight(); });
    menu->addAction(orgStripMenuTitle("STR_ORG_PAGE_MENU_ROTATE_LEFT"), this, [this] { rotateLeft(); });
    menu->addSeparator();
    menu->addAction(orgStripMenuTitle("STR_ORG_PAGE_MENU_REMOVE"), this, [this] { removeThumb(); });
    menu->addSeparator();
    QAction* edit = menu->addAction(orgStripMenuTitle("STR_ORG_PAGE_MENU_EDIT_WITH"));
    QAction* reload = menu->addAction(orgStripMenuTitle("STR_ORG_PAGE_MENU_REFRESH"), this, [this] { refresh(); });
    QAction* info = menu->addAction(orgStripMenuTitle("STR_ORG_PAGE_MENU_GET_INFO"), this, [this] { getInfo(); });
    // Outside link save mode a photo made from stored page data shows the
    // book's own copy, which no other program is to touch.
    if (!isLinkSaveMode() && layoutThumbnailsFromSelectedFiles().isEmpty()) {
        // Rotating and removing stay enabled, as they were added before this point.
        edit->setEnabled(false);
        reload->setEnabled(false);
        info->setEnabled(false);
        return menu;
    }
    const QStringList files = selectedFiles();
    if (!files.isEmpty()) {
        m_editWithMenu =
            TKRUtils::otherApplicationList(files.first(), this, [this](QAction* item) { editWith(item); });
        edit->setMenu(m_editWithMenu.get());
    }
    return menu;
}

// Asks first and goes on only for answer 0, the OK button, which is first in the list of keys. It
// then empties the current page whatever is selected on it.
void TKROrgPageThumbnailView::removeAll()
{
    const PageItemPtr page = pageAt(m_currentPageNumber);
    if (!page)
        return;
    const int answer = platform::alertWithButtonKeys(orgStripMenuTitle("STR_ORG_PAGE_MENU_REMOVE_ALERT_TITLE"),
                                                     orgStripMenuTitle("STR_ORG_PAGE_MENU_REMOVE_ALERT"),
                                                     {QStringLiteral("STR_COMMON_OK_BTN"),
                                                      QStringLiteral("STR_COMMON_CANCEL_BTN")});
    if (answer != 0)
        return;
    QList<qint64> indexes;
    for (qint64 place = 0; place < page->thumbItems().size(); ++place)
        indexes.append(indexOfPageNumber(m_currentPageNumber, place));
    // From the highest flat position down, so that each still names its photo.
    std::sort(indexes.begin(), indexes.end(), std::greater<>());
    for (const qint64 index : std::as_const(indexes))
        removeThumbnailAtViewIndex(index);
    setRelatedDispArg(true);
    update();
}

void TKROrgPageThumbnailView::rotateRight()
{
    turnRightClickPhotos(90);
}

void TKROrgPageThumbnailView::rotateLeft()
{
    // A quarter turn to the left is expressed as 270 degrees to the right.
    turnRightClickPhotos(270);
}

// The turn is applied by file path, through the files of the current selection, and not by flat
// position. In three-stage mode a notification with the current page number follows, once the
// photos have been turned.
void TKROrgPageThumbnailView::turnRightClickPhotos(qint64 degree)
{
    setEdited();
    rotateThumbnail(selectedFiles(), degree);
    setRelatedDispArg(true);
    update();
    if (isThreeStage())
        platform::NotificationCenter::defaultCenter().post(organizer::kOrgAutoChangeBoxesOfPageView, this,
                                                           {{organizer::kOrgPageNumberKey, m_currentPageNumber}});
}

void TKROrgPageThumbnailView::removeThumb()
{
    // Sorting downwards keeps the lower positions valid while higher ones are removed, and it puts
    // equal positions side by side, as std::unique needs. {2, 5, 2} becomes 5, 2; a repeated 2
    // would otherwise take the photo that had moved into that position.
    QList<qint64> indexes = selectIndexesArray();
    std::sort(indexes.begin(), indexes.end(), std::greater<>());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (const qint64 index : std::as_const(indexes))
        removeThumbnailAtViewIndex(index);
    setRelatedDispArg(true);
    update();
}

void TKROrgPageThumbnailView::editWith(const QAction* item)
{
    // The menu action carries the program's location in its data map. A null action or a missing
    // entry gives an empty string, and then nothing is opened.
    const QString application = item ? item->data().toMap().value(QStringLiteral("url")).toString() : QString();
    if (AppDelegateServices* delegate = AppDelegateServices::instance(); delegate && !application.isEmpty())
        delegate->openFilesAtProgram(application, selectedFiles(), false);
}

void TKROrgPageThumbnailView::refresh()
{
    // Photos are reloaded by path first, and the layout and repaint follow once for the whole set.
    for (const QString& path : selectedFiles())
        reloadThumbnailFromFilePath(path);
    setRelatedDispArg(true);
    update();
}

void TKROrgPageThumbnailView::getInfo()
{
    // The files the item was enabled for: in link save mode the book's photos
    // are the user's own files.
    TKRUtils::openInformationWindow(isLinkSaveMode() ? selectedFiles() : layoutThumbnailsFromSelectedFiles());
}

/*
 * Keeps an item for each album page, lays the pages in use out side by side, and links them with
 * the photo pane and the layout chooser. Notifications and button clicks lead to methods that
 * change the current page's boxes; pageLayoutChanged then refreshes that page's preview, and the
 * outcome is posted for other views. The current page is only an index, -1 for none, into a page
 * list that does not exist until makePageThumbnailArea gets an album, hence the many early
 * returns. The chosen box area, the photo pane's selection and the roll-back boxes survive between
 * calls, and undo relies on clickChangeLayoutBtn having saved those boxes.
 */
#include "autolayout/TKRAutolayoutPageThumbnailView.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutolayoutLayoutSets.h"
#include "autolayout/TKRAutolayoutPageMutableArray.h"
#include "autolayout/TKRAutolayoutThumbnailItem.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_geometry.h"
#include "foundation/TKRUtils_text.h"
#include "foundation/TKRUtils_units.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

// Returns null when no factory has been set in the hook, so a view can exist without a chooser and
// m_selectBoxWndCtrl has to be tested before each use.
std::unique_ptr<TKRAutolayoutLayoutBoxChooser> TKRAutolayoutLayoutBoxChooser::make()
{
    const Factory& factory = FactoryHook::instance();
    return factory ? factory() : nullptr;
}

TKRAutolayoutPageThumbnailView::TKRAutolayoutPageThumbnailView(QWidget* parent)
    : TKRAutolayoutPageAreaView(parent)
{
    observePageAreaNotifications();
    setUpDragOperation();
    // A template project continuing in the autolayout keeps its layouts: no chooser.
    if (!isFromTemplate()) {
        m_selectBoxWndCtrl = TKRAutolayoutLayoutBoxChooser::make();
        if (m_selectBoxWndCtrl) {
            m_selectBoxWndCtrl->setIsShowDlgFlag(false);
            m_selectBoxWndCtrl->orderOut();
        }
    }
}

TKRAutolayoutPageThumbnailView::~TKRAutolayoutPageThumbnailView()
{
    // Runs first because the observers' lambdas capture this: a notification handled later in the
    // teardown would reach a view that is already closing its chooser and threads.
    stopObserving();
    cancelOperateThumbnailItemThread();
    if (m_selectBoxWndCtrl)
        m_selectBoxWndCtrl->close();
    stopThumbnailThreads();
}

void TKRAutolayoutPageThumbnailView::observePageAreaNotifications()
{
    observe(QStringLiteral("AutoSelectThumbnailChanged"), [this](const platform::Notification& note) {
        QStringList paths;
        // Null entries are skipped. An item that is part of a layout is known by its original
        // path, any other by its file path.
        for (const auto& item : note.userInfo.value(QStringLiteral("ThumbnailItems")).value<TKRAutolayoutPhotoRecordList>())
            if (item)
                paths.append(item->isLaytout() ? item->originalPath() : item->filePath());
        // The assignment gives the optional a value even when the list is empty, so "nothing
        // selected" stays distinct from "no selection reported yet".
        m_selectedThumbFilePath = paths;
        m_selectedThumbIndex = note.userInfo.value(QStringLiteral("ThumnailIndex")).value<QList<qint64>>();
        update();
    });
    observe(QStringLiteral("AutoMutiSelectPageThumbnailChanged"), [this](const platform::Notification& note) {
        changeMultiSelect(note.userInfo.value(QStringLiteral("MultiSelect")).toBool());
    });
    observe(QStringLiteral("layoutBoxThumbItem"), [this](const platform::Notification& note) {
        // Without a usable template the notification is dropped here, before the box area index
        // changes.
        const QVariant chosen = note.userInfo.value(QStringLiteral("boxThumbItem"));
        if (!chosen.canConvert<TKRAutolayoutChosenTemplate>())
            return;
        // Must be stored before the call below, since layoutSelectBoxThumbItem hands
        // m_currentBoxAreaIndex on to the page. A missing value counts as area 0.
        m_currentBoxAreaIndex = note.userInfo.value(QStringLiteral("boxAreaIndex")).toInt();
        layoutSelectBoxThumbItem(chosen.value<TKRAutolayoutChosenTemplate>());
        m_isEditedBoxLayoutSet = true;
    });
    observe(QStringLiteral("deletedBoxThumbnail"),
            [this](const platform::Notification&) { deletedBoxThumbanilNotification(); });
    observe(QStringLiteral("undoBoxThumbanil"),
            [this](const platform::Notification&) { undoBoxThumbanilNotification(); });
    observe(QStringLiteral("kAutoSelectBoxLayoutPreset"), [this](const platform::Notification& note) {
        // Replaces the flag rather than adding to it: a retCode of false, or none at all, marks
        // the layout set as not edited again.
        m_isEditedBoxLayoutSet = note.userInfo.value(QStringLiteral("retCode")).toBool();
    });
    // The view also hears its own post from movePage, which carries no user info; the lookups then
    // give an empty photo list and no progress window.
    observe(autolayout::kAutoSetThumbnailsNotification, [this](const platform::Notification& note) {
        handleSetBoxThumbnails(
            note.userInfo.value(autolayout::kThumbArrayKey).value<TKRAutolayoutThumbnailItem::ItemList>(),
            note.userInfo.value(autolayout::kShowProgressIndicatorKey).toBool());
    });
    observe(autolayout::kAutoSaveCustomLayOutSetting,
            [this](const platform::Notification& note) { saveCustomLayoutXMLNotification(note.userInfo); });
    observe(QStringLiteral("AutoRightThumbnailPage"), [this](const platform::Notification&) { rightThumbnailPage(); });
    observe(QStringLiteral("AutoLeftThumbnailPage"), [this](const platform::Notification&) { leftThumbnailPage(); });
}

bool TKRAutolayoutPageThumbnailView::isFromTemplate() const
{
    return AppDelegateState::sharedInstance().isMoveAutolayoutFromTemplate();
}

// ---- the page list ----

void TKRAutolayoutPageThumbnailView::makePageThumbnailArea(const std::shared_ptr<TKRAlbumObject>& album,
                                                           bool autoCount)
{
    // The old list and both page numbers go before the album is checked, so a null album leaves no
    // page list and no index pointing into the former one.
    setThumbnailArray(nullptr);
    m_pageAreaArray.reset();
    m_currentPageNumber = -1;
    m_mouseOverPageNumber = -1;
    if (!album)
        return;
    // Stays empty when the count follows the photos; the stored book attributes are read only for
    // a chosen page count.
    QString pageCount;
    if (!autoCount) {
        const QVariantMap attributes = platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
        pageCount = TKRUtils::extractFomIdPageAndPageNumber(attributes.value(settings::kPageValue).toString());
        // Book attributes without a page count fall back to the "ALL" step.
        if (pageCount.isEmpty())
            pageCount = QStringLiteral("ALL");
    }
    m_pageAreaArray = std::make_unique<TKRAutolayoutPageMutableArray>(album, autoCount, pageCount);
    const auto& pages = album->getPageArray();
    // Puts an item made here at each page's index, replacing what the list already has there or
    // appending where it has nothing yet.
    for (qsizetype i = 0; i < pages.size(); ++i)
        setPageThumbnailArea(pages.at(i), i);
    update();
    announcePageCount();
}

// An index inside the list replaces that item, and one past the end is cut down to the list's size
// and so appends: with 3 items, index 1 replaces the second, while index 7 inserts at 3. A null
// page, a negative index or a missing page list changes nothing.
void TKRAutolayoutPageThumbnailView::setPageThumbnailArea(const std::shared_ptr<TKRPageObject>& page, qint64 index)
{
    if (!m_pageAreaArray || !page || index < 0)
        return;
    auto item = std::make_shared<TKRAutolayoutPageThumbnailPageItem>();
    item->showPage(page);
    if (index < qint64(m_pageAreaArray->array().size())) {
        // The area stays where it was drawn until the next layout.
        item->setPageArea(m_pageAreaArray->objectAtIndex(index)->pageArea());
        m_pageAreaArray->replacePageObjectAtIndex(index, item);
    } else {
        m_pageAreaArray->insertPageObjectAtIndex(std::min<qint64>(index, m_pageAreaArray->array().size()), item);
    }
}

// The list adapts its page count to the photos first; only then are the items rebuilt from the
// album's pages, so that they reflect the pages as they are after the change. The size rate is
// worked out afterwards, and the listener hears of the new step last.
void TKRAutolayoutPageThumbnailView::updateIncreaseOrDecreasePage(qint64 photoCount)
{
    if (!m_pageAreaArray)
        return;
    m_pageAreaArray->updateThumbnailItems(photoCount);
    if (const auto album = m_pageAreaArray->getOrgAlbumObject()) {
        const auto& pages = album->getPageArray();
        for (qsizetype i = 0; i < pages.size(); ++i)
            setPageThumbnailArea(pages.at(i), i);
    }
    calcThumbnailSizeRate();
    update();
    announcePageCount();
}

QString TKRAutolayoutPageThumbnailView::xmlPageSetCount() const
{
    return m_pageAreaArray ? m_pageAreaArray->selectedXmlPageName() : QString();
}

// The listener is optional. It gets an empty string when there is no page list.
void TKRAutolayoutPageThumbnailView::announcePageCount()
{
    if (m_pageCountListener)
        m_pageCountListener(xmlPageSetCount());
}

qint64 TKRAutolayoutPageThumbnailView::shownPageCount() const
{
    // Counted from the pages themselves: a page list that shows no step (a
    // book without page-count steps) leaves every page as it was.
    if (!m_pageAreaArray)
        return 0;
    const auto& items = m_pageAreaArray->array();
    return std::count_if(items.begin(), items.end(),
                         [](const auto& item) { return item && item->pageObj() && item->pageObj()->showFlag(); });
}

// The null result stands for "no current page" too, so callers test the item, and then its page
// object, before they touch either.
TKRAutolayoutPageMutableArray::ItemRef TKRAutolayoutPageThumbnailView::currentItem() const
{
    return m_pageAreaArray ? m_pageAreaArray->objectAtIndex(m_currentPageNumber) : nullptr;
}

// ---- geometry ----

qsizetype TKRAutolayoutPageThumbnailView::pageItemCount() const
{
    return m_pageAreaArray ? m_pageAreaArray->array().size() : 0;
}

TKRAutolayoutPageThumbnailPageItem* TKRAutolayoutPageThumbnailView::pageItemAt(qint64 index) const
{
    return m_pageAreaArray ? m_pageAreaArray->objectAtIndex(index).get() : nullptr;
}

// The same test as in shownPageCount and setThumbnailDisps. The three have to agree, or the row's
// width, the areas laid out and the pages treated as shown would no longer match.
bool TKRAutolayoutPageThumbnailView::isPageAreaShown(const book::PageAreaItem& item) const
{
    return item.pageObj() && item.pageObj()->showFlag();
}

bool TKRAutolayoutPageThumbnailView::isChangeLayoutButtonHidden() const
{
    return isFromTemplate();
}

// A page gets its frame either as the active one or through its own multi-selection mark, so
// several pages can be framed at once.
bool TKRAutolayoutPageThumbnailView::isPageAreaFramed(const TKRAutolayoutPageThumbnailPageItem& item,
                                                      bool isActive) const
{
    return isActive || (item.pageObj() && item.pageObj()->isMutiActive());
}

QSizeF TKRAutolayoutPageThumbnailView::pageAreaSize() const
{
    return autolayout::pageAreaSize(thumbnailSizeRate(), pageMetrics());
}

// Sizes the view before placing the areas. The width is the larger of the row and the visible
// part, the height that of the visible part: with areas 150 wide and a viewport of 500 by 200,
// four shown pages give 600 by 200, two give 500 by 200. Outside a scroll area the view's own size
// stands in for the viewport, so the width can grow there but not shrink.
void TKRAutolayoutPageThumbnailView::setRelatedDispArg(bool withImageRects)
{
    QScrollArea* area = enclosingScrollArea();
    const QSizeF visible = area ? QSizeF(area->viewport()->size()) : QSizeF(size());
    const qint64 shown = shownPageCount();
    const double rowWidth = pageAreaSize().width() * double(shown);
    const QSize frame(int(std::ceil(std::max(rowWidth, visible.width()))), int(std::ceil(visible.height())));
    if (frame != size())
        resize(frame);
    setThumbnailDisps(withImageRects);
    makeToolTip();
}

void TKRAutolayoutPageThumbnailView::setThumbnailDisps(bool)
{
    if (!m_pageAreaArray)
        return;
    const auto& items = m_pageAreaArray->array();
    QList<bool> shown;
    QList<QRectF> previous;
    // Both lists get an entry for a null item as well, which keeps them in step with the items:
    // the areas that come back are assigned by the same index.
    for (const auto& item : items) {
        shown.append(item && item->pageObj() && item->pageObj()->showFlag());
        previous.append(item ? item->pageArea() : QRectF());
    }
    const QList<QRectF> areas = autolayout::layoutPageAreas(shown, previous, thumbnailSizeRate(), pageMetrics());
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i))
            items.at(i)->setPageArea(areas.at(i));
}

// ---- mouse and focus ----

void TKRAutolayoutPageThumbnailView::mouseDragged(QMouseEvent* event)
{
    TKRAutolayoutPageAreaView::mouseDragged(event);
    // Not after a press on a page's button.
    if (m_isDrag)
        startPageDrag();
}

void TKRAutolayoutPageThumbnailView::resignCurrentPage()
{
    // Spares setCurrentPageNumber a call when no page is current.
    if (m_currentPageNumber != -1)
        setCurrentPageNumber(-1);
}

void TKRAutolayoutPageThumbnailView::pageDoubleClicked()
{
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("AutoThumbnailScrollChange"), this);
}

// A plain click on a page runs the selection marking again with the mark off, which also posts the
// outcome and repaints.
void TKRAutolayoutPageThumbnailView::pageClicked()
{
    changeMultiSelect(false);
}

// ---- links with the photo pane ----

void TKRAutolayoutPageThumbnailView::postChangedActivePage()
{
    // Without a page list the report stays empty but is posted all the same, so that receivers
    // learn there are no photos to show for an active page.
    autolayout::ActivePageReport report;
    if (m_pageAreaArray)
        report = autolayout::activePageReport(*m_pageAreaArray, m_currentPageNumber);
    platform::NotificationCenter::defaultCenter().post(
        QStringLiteral("AutoActivePageChanged"), this,
        {{QStringLiteral("ThumbnailItems"), QVariant::fromValue(TKRAutolayoutPhotoRecordList(report.items))},
         {QStringLiteral("ThumbnailItemsIndex"), QVariant::fromValue(report.indexes)}});
}

void TKRAutolayoutPageThumbnailView::changeMultiSelect(bool mark)
{
    // Posts even when there is no page list, then with empty lists. The paths and indexes passed
    // on are the ones last stored by the AutoSelectThumbnailChanged observer, so the result
    // depends on that notification having come first.
    autolayout::PageSelectionMarks marks;
    if (m_pageAreaArray)
        marks = autolayout::changeMultiSelect(*m_pageAreaArray, mark, m_selectedThumbFilePath,
                                              m_selectedThumbIndex);
    platform::NotificationCenter::defaultCenter().post(
        QStringLiteral("AutoASelectThumbnailInPageThumbnailChanged"), this,
        {{QStringLiteral("ThumbnailItems"), QVariant::fromValue(TKRAutolayoutPageBoxList(marks.boxes))},
         {QStringLiteral("ThumbnailItemsIndex"), QVariant::fromValue(marks.indexes)}});
    update();
}

// ---- layouts ----

void TKRAutolayoutPageThumbnailView::pageLayoutChanged(TKRAutolayoutPageThumbnailPageItem& item,
                                                       bool announceRedraw)
{
    // Fetches the preview from the page anew, so call this after the boxes have changed, not
    // before.
    if (const auto page = item.pageObj())
        item.setPagePreview(page->thumbnailData());
    // Repaints this page's area only. The rectangle is rounded outwards so that fractional edges
    // are covered: one from 10.4 to 50.6 becomes 10 to 51.
    update(item.pageArea().toAlignedRect());
    if (announceRedraw)
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("AutoRedrawPageThumbnails"), this);
}

// Opens the chooser beside the current page and saves that page's boxes for undo. Does nothing
// without a current page or without a chooser, as in a project that came from a template.
void TKRAutolayoutPageThumbnailView::clickChangeLayoutBtn()
{
    const auto item = currentItem();
    if (!item || !item->pageObj() || !m_selectBoxWndCtrl)
        return;
    QScrollArea* scroll = enclosingScrollArea();
    const QRectF area = item->pageArea();
    // Scrolling comes before mapToGlobal below: it moves this view inside the scroll area, and a
    // position mapped earlier would place the chooser where the page used to be.
    if (scroll)
        scroll->horizontalScrollBar()->setValue(int(std::lround(autolayout::scrollXToReveal(area, visibleRect()))));

    const QRectF global(mapToGlobal(area.topLeft()), area.size());
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen to ask, the page's own rectangle serves as the bounds.
    const QRectF screenRect = screen ? QRectF(screen->geometry()) : QRectF(global);
    const autolayout::ChooserPlacement placement =
        autolayout::placeChooser(global, m_selectBoxWndCtrl->windowSize(), screenRect);
    m_selectBoxWndCtrl->showAt(placement.topLeft, placement.arrowOffset);
    m_selectBoxWndCtrl->setAlbumObject(m_pageAreaArray->getOrgAlbumObject());
    m_selectBoxWndCtrl->setActivePageNum(m_currentPageNumber);
    m_selectBoxWndCtrl->makeLayoutBoxList(item->pageObj());
    m_selectBoxWndCtrl->makeSelectBoxNumber();
    // The box count before any template is tried. Later changes report theirs through
    // setObjectCnt, which leaves this starting value alone.
    m_selectBoxWndCtrl->setStartingObjectCnt(item->pageObj()->boxObjectArray().size());
    m_selectBoxWndCtrl->setIsShowDlgFlag(true);
    // The roll-back snapshot.
    m_boxObjArray.clear();
    // Copied as a separate list each time the chooser opens, so undo returns to the boxes from
    // before the first template tried, not just to the state before the latest one.
    for (const auto& box : item->pageObj()->boxObjectArray())
        m_boxObjArray.append(box);
}

void TKRAutolayoutPageThumbnailView::clickChangeThumbBtn()
{
    // A false answer from the rearrangement leaves the preview as it is. After a success the page
    // is repainted, but AutoRedrawPageThumbnails is not posted.
    const auto item = currentItem();
    if (!item || !autolayout::changePagePhotoArrangement(*item))
        return;
    pageLayoutChanged(*item, false);
}

void TKRAutolayoutPageThumbnailView::setLayoutBoxThumbnail(const QList<autolayout::LayoutSetEntry>& entries)
{
    if (!m_pageAreaArray || !m_pageAreaArray->getOrgAlbumObject())
        return;
    // When the entries could not be applied, nothing is repainted or posted. On success the redraw
    // notice goes out before the report on the active page's photos.
    if (!autolayout::setLayoutBoxThumbnail(m_pageAreaArray->getOrgAlbumObject()->getPageArray(), *m_pageAreaArray, entries))
        return;
    update();
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("AutoRedrawPageThumbnails"), this);
    postChangedActivePage();
}

void TKRAutolayoutPageThumbnailView::setBoxOfOrganizer(const QList<QStringList>& allotment)
{
    if (!m_pageAreaArray)
        return;
    // The user's autolayout templates and layout-box templates come from separate folders and are
    // passed on as separate lists.
    const autolayout::BoxTemplateList autolayoutTemplates =
        autolayout::boxArrayOfFolderPath(TKRUtils::boxALRootFolderPath());
    const autolayout::BoxTemplateList boxTemplates = autolayout::boxArrayOfFolderPath(TKRUtils::boxRootFolderPath());
    if (shownPageCount() == 0)
        return;
    autolayout::setBoxOfOrganizer(*m_pageAreaArray, allotment, autolayoutTemplates, boxTemplates);
    update();
}

// Without a chooser the box area is an empty map and the mount area is worked out from an empty
// list. The boxes found are gathered in a list of their own before the removal, and the area is
// returned so that a new template can go exactly where the old boxes were.
QVariantMap TKRAutolayoutPageThumbnailView::removeChooserAreaBoxes(TKRPageObject& page)
{
    const QVariantMap boxArea = m_selectBoxWndCtrl ? m_selectBoxWndCtrl->getSelectBoxAreaDict() : QVariantMap();
    const QRectF pixels = TKRBoxTemplate::getAllBoxMountArea(boxArea.value(book::kBoxMountArea).toList());
    TKRPageObject::ObjectList removed;
    for (const auto& box : page.getBoxObjectArrayInFlipRect(pixels))
        removed.append(box);
    page.removeObjectAbsolutely(removed);
    return boxArea;
}

// Puts a template into the chosen box area of the current page; reached from the chooser's
// notification and from a template drop.
void TKRAutolayoutPageThumbnailView::layoutSelectBoxThumbItem(const TKRAutolayoutChosenTemplate& chosen)
{
    const auto item = currentItem();
    if (!item || !item->pageObj())
        return;
    TKRPageObject& page = *item->pageObj();
    foundation::FileError error;
    // The file is read before anything is removed, so an unreadable template leaves the page's
    // boxes untouched.
    const std::optional<TKRBoxTemplate::Template> info = TKRBoxTemplate::readBoxTemplateFile(chosen.templatePath, &error);
    if (!info)
        return;
    const QVariantMap boxArea = removeChooserAreaBoxes(page);
    // The template is centred on the area that was just cleared. The page is asked for it with the
    // same map that chose the boxes to remove, so removal and placement refer to one area.
    const QRectF mount = autolayout::boxAreaMountRect(page, boxArea);
    int status = TKRPageObject::LayoutDone;
    page.setLayoutBox(*info, mount.center(), chosen.horizontalReverse, chosen.verticalReverse, chosen.relocation,
                      &status, m_currentBoxAreaIndex);
    // Back to 0 as in deletedBoxThumbanilNotification, because the page no longer holds the boxes
    // the count was kept for.
    item->setSortThumbCnt(0);
    pageLayoutChanged(*item, true);
    if (m_selectBoxWndCtrl)
        m_selectBoxWndCtrl->setObjectCnt(page.boxObjectArray().size());
    m_isEdited = true;
    // Replacing boxes can change which photos the page holds, so the photo pane is told again.
    postChangedActivePage();
    update();
}

void TKRAutolayoutPageThumbnailView::deletedBoxThumbanilNotification()
{
    const auto item = currentItem();
    if (!item || !item->pageObj())
        return;
    TKRPageObject& page = *item->pageObj();
    // Only the boxes in the chosen area go; the returned area is not needed, as nothing takes
    // their place.
    removeChooserAreaBoxes(page);
    item->setSortThumbCnt(0);
    pageLayoutChanged(*item, true);
    if (m_selectBoxWndCtrl)
        m_selectBoxWndCtrl->setObjectCnt(page.boxObjectArray().size());
}

// Takes all boxes off the page, not just those in the chosen area, and adds the saved ones. If the
// page had 3 boxes and a template replaced 2 of them with 4, it now holds 5; all 5 go and the 3
// come back. This works only with the full list that clickChangeLayoutBtn saved from the same
// page.
void TKRAutolayoutPageThumbnailView::undoBoxThumbanilNotification()
{
    const auto item = currentItem();
    if (!item || !item->pageObj())
        return;
    TKRPageObject& page = *item->pageObj();
    // A copy, so that the removal does not walk the page's own array while shrinking it.
    TKRPageObject::ObjectList boxes;
    for (const auto& box : page.boxObjectArray())
        boxes.append(box);
    page.removeObjectAbsolutely(boxes);
    page.addObjects(m_boxObjArray);
    pageLayoutChanged(*item, true);
}

void TKRAutolayoutPageThumbnailView::saveCustomLayoutXMLNotification(const QVariantMap& userInfo)
{
    const auto album = m_pageAreaArray ? m_pageAreaArray->getOrgAlbumObject() : nullptr;
    if (!album)
        return;
    // The album also keeps pages beyond the current page count; only those with their show flag
    // set belong in the saved set, in album order.
    QList<std::shared_ptr<TKRPageObject>> shownPages;
    for (const auto& page : album->getPageArray())
        if (page && page->showFlag())
            shownPages.append(page);
    autolayout::writeCustomLayoutSet(autolayout::layoutSetFromUserInfo(userInfo), shownPages);
}

TKRPageObject::ObjectList TKRAutolayoutPageThumbnailView::allThumbnailBoxObject() const
{
    const auto album = m_pageAreaArray ? m_pageAreaArray->getOrgAlbumObject() : nullptr;
    return album ? autolayout::allThumbnailBoxObject(album->getPageArray()) : TKRPageObject::ObjectList();
}

// Empty without an album. movePage relies on an empty result to tell that the pages hold no
// photos.
QStringList TKRAutolayoutPageThumbnailView::allThumbnailFilePathArray() const
{
    const auto album = m_pageAreaArray ? m_pageAreaArray->getOrgAlbumObject() : nullptr;
    return album ? autolayout::allThumbnailFilePathArray(album->getPageArray()) : QStringList();
}

QList<QList<std::shared_ptr<TKROrganizerData>>> TKRAutolayoutPageThumbnailView::sortedThumbnailsAtOrganizerData() const
{
    const auto album = m_pageAreaArray ? m_pageAreaArray->getOrgAlbumObject() : nullptr;
    return album ? autolayout::sortedThumbnailsAtOrganizerData(album->getPageArray())
                 : QList<QList<std::shared_ptr<TKROrganizerData>>>();
}

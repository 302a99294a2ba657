/*
 * Groups the organizer's photos into categories and lays out, draws and selects them category by
 * category. Items pass the delegate's filter, join the shown list and are then filed through
 * addToCategories and fileIntoCategory, which keep the categories and the photos inside them in
 * order. Selection and keys work on view indexes, so the code keeps translating between those and
 * pairs of category and local index, helped by lazily built caches. Code that changes the shown
 * list or the set of categories must call shownListChanged() afterwards, or lookups may answer
 * from old positions. Layout must have given the cells and tags their rectangles before hit tests,
 * rubber bands and drawing can find them.
 */
#include "organizer/TKRCategoryThumbnailView.h"

#include "foundation/FoundationKeys.h"
#include "foundation/PhotoGridCells.h"
#include "foundation/ui/CategoryGrid.h"
#include "foundation/ui/CategoryTagDrawing.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The collaboration's folder names in the order of its file.
QStringList categoryGridPirolexOrder()
{
    // Read anew at each call, so a changed order applies to the next category that is created. A
    // missing entry reads as an empty list.
    return AppDelegateState::sharedInstance().pirolexInfoDict().value(settings::kPirolexOrder).toStringList();
}

} // namespace

TKRCategoryThumbnailView::TKRCategoryThumbnailView(QWidget* parent) : TKROrgBaseThumbnailView(parent) {}

TKRCategoryThumbnailView::~TKRCategoryThumbnailView()
{
    // Stopped in the destructor's body, while the categories and caches still exist: members are
    // destroyed as soon as the body ends, before the base class destructor runs.
    stopThumbnailThreads();
}

// ---- index caches ----

void TKRCategoryThumbnailView::shownListChanged()
{
    // Nothing is computed here. The flags only go down, and the next query that needs a cache
    // fills it, so several changes in a row cost one rebuild.
    m_places.shownListChanged();
    m_places.categoriesChanged();
    m_namesValid = false;
    m_pathsValid = false;
}

// Fills the name lookup on demand. It can run inside const queries because the hash and its flag
// are mutable.
void TKRCategoryThumbnailView::nameCache() const
{
    if (m_namesValid)
        return;
    // The loop below runs from the back because a later insert replaces an earlier one. With the
    // same name at 0 and 3, 3 goes in first and 0 then overwrites it.
    m_categoryOfName.clear();
    // The first category of a name wins, as the list's search finds it.
    for (qsizetype c = m_viewCategoryArray.size() - 1; c >= 0; --c)
        m_categoryOfName.insert(m_viewCategoryArray.at(c).category(), c);
    m_namesValid = true;
}

// One path can belong to several shown items, so each path keeps a list of view indexes. The
// forward loop makes that list ascending, which gives shownItemsOfPath() its shown order.
void TKRCategoryThumbnailView::pathCache() const
{
    if (m_pathsValid)
        return;
    m_viewIndexesOfPath.clear();
    const ItemList shown = viewArray();
    for (qsizetype k = 0; k < shown.size(); ++k)
        m_viewIndexesOfPath[shown.at(k)->filePath()].append(k);
    m_pathsValid = true;
}

BaseThumbnailView::ItemList TKRCategoryThumbnailView::shownItemsOfPath(const QString& path) const
{
    // The check below finds only entries that no longer fit. A path missing from a cache still
    // marked valid yields an empty list, so additions to the shown list depend on
    // shownListChanged().
    pathCache();
    const ItemList shown = viewArray();
    ItemList items;
    for (const qint64 k : m_viewIndexesOfPath.value(path)) {
        // The cache is checked against the list, and made again when it changed.
        if (k >= shown.size() || shown.at(k)->filePath() != path) {
            // With the flag down, the repeated call rebuilds the cache from the current list. Its
            // entries then match, so the recursion goes one level deep.
            m_pathsValid = false;
            return shownItemsOfPath(path);
        }
        items.append(shown.at(k));
    }
    return items;
}

// ---- building the groups ----

bool TKRCategoryThumbnailView::passesFilter(const OrgItemPtr& item) const
{
    // Without a delegate every item passes. The answer is also written to the item, so asking has
    // a side effect.
    const bool visible = !delegate() || delegate()->isVisibleThumbnail(*item);
    item->setIsVisible(visible);
    return visible;
}

void TKRCategoryThumbnailView::makeThumbnailViewArray()
{
    // The categories and the shown list come first, because the selection consists of view indexes
    // and these are renumbered by the rebuild.
    rebuildCategories();
    rebuildSelIndexes();
}

void TKRCategoryThumbnailView::rebuildCategories()
{
    // The caches are dropped twice in this method: here, because filing looks up names in the list
    // just emptied, and at the end, because the new shown list is only then in place. During the
    // loop viewArray() still returns the old list, so the new one is collected in a local.
    m_viewCategoryArray.clear();
    shownListChanged();
    ItemList shown;
    shown.reserve(thumbnailArray().size());
    for (const OrgItemPtr& item : orgThumbnailArray())
        addToCategories(item, shown);
    setViewArray(shown);
    shownListChanged();
}

void TKRCategoryThumbnailView::addThumbnailViewArray(const OrgItemPtr& item)
{
    if (!item)
        return;
    // A rejected item leaves this copy as it was, so setting it back then changes nothing in the
    // list.
    ItemList shown = viewArray();
    addToCategories(item, shown);
    setViewArray(shown);
    shownListChanged();
}

// Finds the category by its exact name and adds the item, or creates the category. newAt is called
// only when the name is new, and before the insertion, so it sees the list without the new
// category. Its answer is clamped to 0 up to the list's size.
void TKRCategoryThumbnailView::fileIntoCategory(const QString& name, const ItemPtr& item,
                                                const std::function<qsizetype()>& newAt)
{
    const qint64 at = categoryIndexOfName(name);
    if (at == kNotFound) {
        TKRCategory category(name);
        category.addViewArray(item);
        m_viewCategoryArray.insert(std::clamp<qsizetype>(newAt(), 0, m_viewCategoryArray.size()), category);
        // Categories behind the new one move up by one, so the name cache is out of date as well
        // as the places.
        shownListChanged();
        return;
    }
    // Both references point into the category list, and isAfter reads through them. Nothing may be
    // inserted or removed until the position is settled.
    TKRCategory& category = m_viewCategoryArray[at];
    const TKRCategory::ItemList& list = category.viewArray();
    // Every item of the grids is a photo item.
    const auto& photo = static_cast<const TKROrgThumbnailItem&>(*item);
    // Asks whether the new photo belongs after the one at k. No value means there is no delegate
    // or it gives no order.
    const auto isAfter = [this, &photo, &list](qint64 k) {
        return delegate() ? delegate()->isBackwordThumbnailItem(photo, static_cast<const TKROrgThumbnailItem&>(*list.at(k)))
                          : std::nullopt;
    };
    // The end is the default. It stands for an empty category, for a photo that belongs last and
    // for one without an order.
    qsizetype position = list.size();
    // Rebuilds add in sort order, so most items belong after the last one:
    // one question instead of a search.
    if (!list.isEmpty()) {
        // Take photos sorting as 1, 3, 5. A new 6 belongs after 5, so position stays 3 and no
        // search runs. A new 4 gets a definite no, and only then is the insertion point searched.
        // Inside the search a missing answer counts as no.
        if (const std::optional<bool> last = isAfter(list.size() - 1); last.has_value() && !*last)
            position = foundation::photogrid::insertIndex(list.size(),
                                                          [&isAfter](qint64 k) { return isAfter(k).value_or(false); });
    }
    category.insertViewArray(item, position);
    // No category moved or changed its name, so the name cache stays valid. Only the places of
    // items inside the categories are out of date.
    m_places.categoriesChanged();
}

// The item joins the shown list before it is filed, so the view index comes from the order of
// adding and not from the category. Overrides must append to shown themselves, since the callers
// only install the list they get back.
void TKRCategoryThumbnailView::addToCategories(const OrgItemPtr& item, ItemList& shown)
{
    if (!passesFilter(item))
        return;
    shown.append(item);
    if (isPirolexCollabo()) {
        const QString name = item->pirolexCategoryName();
        // Counted in the shown list, but in no category: never drawn.
        if (name.isEmpty())
            return;
        fileIntoCategory(name, item, [this, &name]() -> qsizetype {
            // A folder the collaboration file does not list goes last.
            return foundation::categorygrid::collaborationIndex(m_viewCategoryArray, categoryGridPirolexOrder(), name,
                                                                m_viewCategoryArray.size());
        });
        return;
    }
    // Outside a collaboration the new folder goes before the first category whose name is greater
    // without regard to case: "berlin" between "Alps" and "Rome" gets index 1. Names differing
    // only in case compare as equal here, so the newcomer goes behind its twin, yet they stay two
    // categories because the name lookup is case-sensitive.
    const QString name = TKRCategory::folderPath(*item);
    fileIntoCategory(name, item, [this, &name]() -> qsizetype {
        for (qsizetype c = 0; c < m_viewCategoryArray.size(); ++c)
            if (m_viewCategoryArray.at(c).category().compare(name, Qt::CaseInsensitive) > 0)
                return c;
        return m_viewCategoryArray.size();
    });
}

void TKRCategoryThumbnailView::removeThumbnailAllObject()
{
    m_viewCategoryArray.clear();
    TKROrgBaseThumbnailView::removeThumbnailAllObject();
    shownListChanged();
}

void TKRCategoryThumbnailView::removeThumbnailObject(const ItemPtr& item)
{
    // A null item skips the categories but is still passed to the base class. A category left
    // empty is removed, which shifts the later ones down, so the caches are dropped at the end.
    qint64 local = 0;
    const qint64 at = item ? categoryIndexOfThumbItem(item.get(), &local) : kNotFound;
    if (at != kNotFound) {
        TKRCategory& category = m_viewCategoryArray[at];
        category.removeViewArrayItem(item.get());
        if (category.isEmpty())
            m_viewCategoryArray.removeAt(at);
    }
    TKROrgBaseThumbnailView::removeThumbnailObject(item);
    shownListChanged();
}

void TKRCategoryThumbnailView::removeThumbnailViewArrayFromFilePath(const QString& path)
{
    // Runs from the back, so removing an emptied category does not shift those still to be
    // visited. The shown list below is walked the same way.
    for (qsizetype c = m_viewCategoryArray.size() - 1; c >= 0; --c) {
        TKRCategory& category = m_viewCategoryArray[c];
        category.removeViewArrayFromFilePath(path);
        if (category.isEmpty())
            m_viewCategoryArray.removeAt(c);
    }
    ItemList shown = viewArray();
    for (qsizetype k = shown.size() - 1; k >= 0; --k)
        if (shown.at(k)->filePath() == path)
            shown.removeAt(k);
    setViewArray(shown);
    shownListChanged();
}

void TKRCategoryThumbnailView::sortThumbnailArray(int sortType, bool ascending)
{
    // Sort types outside the range from SortFileName to SortKeyword are ignored, and the current
    // order stays.
    if (sortType < TKROrgThumbnailItem::SortFileName || sortType > TKROrgThumbnailItem::SortKeyword)
        return;
    setSortOrder(sortType, ascending);
    // Held as an item and not as an index, and taken before the lists are replaced, so that the
    // selection can be rebuilt around the same photo at the end.
    const ItemPtr active = activeItem();
    ItemList all = thumbnailArray();
    sortShownItems(all);
    setThumbnailItems(all);
    for (TKRCategory& category : m_viewCategoryArray) {
        TKRCategory::ItemList items = category.viewArray();
        sortShownItems(items);
        category.setViewArray(items);
    }
    shownListChanged();
    rebuildSelectionKeepingActive(active);
}

// ---- queries ----

qint64 TKRCategoryThumbnailView::categoryIndexOfName(const QString& name) const
{
    // A cached index is used only if it still lies in the list and carries that name. Otherwise
    // the cache is rebuilt once and its answer is taken as final.
    nameCache();
    const qint64 c = m_categoryOfName.value(name, kNotFound);
    if (c != kNotFound && (c >= m_viewCategoryArray.size() || m_viewCategoryArray.at(c).category() != name)) {
        m_namesValid = false;
        nameCache();
        return m_categoryOfName.value(name, kNotFound);
    }
    return c;
}

QString TKRCategoryThumbnailView::categoryNameOfIndex(qint64 index) const
{
    return index >= 0 && index < m_viewCategoryArray.size() ? m_viewCategoryArray.at(index).category() : QString();
}

qint64 TKRCategoryThumbnailView::categoryIndexOfThumbItem(const BaseThumbnailItem* item, qint64* localIndex) const
{
    return m_places.categoryOfItem(m_viewCategoryArray, item, localIndex);
}

qint64 TKRCategoryThumbnailView::categoryIndexOfViewIndex(qint64 viewIndex, qint64* localIndex) const
{
    // Goes through the item itself, since a view index says nothing about the category. A shown
    // item that was filed nowhere gives kNotFound.
    const ItemList shown = viewArray();
    if (viewIndex < 0 || viewIndex >= shown.size())
        return kNotFound;
    return categoryIndexOfThumbItem(shown.at(viewIndex).get(), localIndex);
}

qint64 TKRCategoryThumbnailView::indexOfCategoryIndex(qint64 category, qint64 local) const
{
    return m_places.viewIndexOf(m_viewCategoryArray, viewArray(), category, local);
}

QList<qint64> TKRCategoryThumbnailView::indexesOfCategoryIndex(qint64 category, qint64 first, qint64 last) const
{
    // A negative first is raised to 0. Callers pass count - 1 as last, so an empty category gives
    // -1, the loop does not run and the list stays empty. Items without a view index are left out.
    QList<qint64> indexes;
    for (qint64 l = std::max<qint64>(first, 0); l <= last; ++l) {
        const qint64 k = indexOfCategoryIndex(category, l);
        if (k != kNotFound)
            indexes.append(k);
    }
    return indexes;
}

qint64 TKRCategoryThumbnailView::thumbnailCountForCategory(const QString& name) const
{
    return thumbnailCountForCategoryIndex(categoryIndexOfName(name));
}

qint64 TKRCategoryThumbnailView::thumbnailCountForCategoryIndex(qint64 index) const
{
    // An index out of range counts as 0, so callers can pass on the kNotFound of a failed lookup
    // unchecked.
    return index >= 0 && index < m_viewCategoryArray.size() ? m_viewCategoryArray.at(index).count() : 0;
}

qint64 TKRCategoryThumbnailView::selectThumbnailCountForCategoryIndex(qint64 index) const
{
    const qint64 count = thumbnailCountForCategoryIndex(index);
    if (count == 0)
        return 0;
    // The selection becomes a set, so each photo of the category costs one hash lookup instead of
    // a walk through the selection.
    const QList<qint64> list = selIndexes();
    const QSet<qint64> selected(list.begin(), list.end());
    qint64 n = 0;
    for (const qint64 k : indexesOfCategoryIndex(index, 0, count - 1))
        if (selected.contains(k))
            ++n;
    return n;
}

qint64 TKRCategoryThumbnailView::categoryTabIndexOfPoint(const QPointF& point) const
{
    // Tests the whole header strip. Presses and double clicks are kept from the photos by this
    // test, while toggling needs the smaller label rectangle.
    for (qsizetype c = 0; c < m_viewCategoryArray.size(); ++c)
        if (m_viewCategoryArray.at(c).tagRect().contains(point))
            return c;
    return -1;
}

QRectF TKRCategoryThumbnailView::categoryLabelRect(qint64 index) const
{
    if (index < 0 || index >= m_viewCategoryArray.size())
        return {};
    // The label's size depends on its text, so it is measured with the same font that
    // drawCategoryTag() uses. With another font the clickable area would no longer match what is
    // drawn.
    return m_viewCategoryArray.at(index).tagDrawRect(QFontMetricsF(drawCategoryTagAttribute()));
}

qint64 TKRCategoryThumbnailView::categoryDrawAreaIndexOfPoint(const QPointF& point) const
{
    const QFontMetricsF metrics(drawCategoryTagAttribute());
    for (qsizetype c = 0; c < m_viewCategoryArray.size(); ++c)
        if (m_viewCategoryArray.at(c).tagDrawRect(metrics).contains(point))
            return c;
    return -1;
}

qint64 TKRCategoryThumbnailView::categoryFrameIndexOfPoint(const QPointF& point) const
{
    for (qsizetype c = 0; c < m_viewCategoryArray.size(); ++c)
        if (m_viewCategoryArray.at(c).frameRect().contains(point))
            return c;
    // Because of this fallback, a rubber band started outside the frames is still assigned to a
    // category. -1 is left for a view without categories.
    return m_viewCategoryArray.isEmpty() ? -1 : m_viewCategoryArray.size() - 1;
}

// ---- the category menu's commands ----

void TKRCategoryThumbnailView::selectCategoryItems(const QList<qint64>& viewIndexes)
{
    // Replaces the whole selection, including photos of other categories. Callers that want to
    // keep some must pass their indexes too.
    setSelIndexArrayPtr(viewIndexes);
    setSelectState();
    postSelectThumbnail();
    update();
}

void TKRCategoryThumbnailView::selectAllThumbnails(qint64 index)
{
    if (index < 0)
        return;
    selectCategoryItems(indexesOfCategoryIndex(index, 0, thumbnailCountForCategoryIndex(index) - 1));
}

void TKRCategoryThumbnailView::unselectAllThumbnails(qint64 index)
{
    if (index < 0)
        return;
    // Takes the category's view indexes out of the present selection. What is selected in other
    // categories stays, in its order.
    const QList<qint64> items = indexesOfCategoryIndex(index, 0, thumbnailCountForCategoryIndex(index) - 1);
    const QSet<qint64> category(items.begin(), items.end());
    QList<qint64> kept = selIndexes();
    kept.removeIf([&category](qint64 k) { return category.contains(k); });
    selectCategoryItems(kept);
}

void TKRCategoryThumbnailView::deleteThumbnailOfIndex(qint64 index)
{
    if (index < 0 || index >= m_viewCategoryArray.size())
        return;
    // The paths are gathered before anything is removed, because a removal can change the category
    // list this loop walks. Photos used on a page are skipped; without a delegate no use is known
    // and each path is taken.
    QStringList paths;
    for (const ItemPtr& item : m_viewCategoryArray.at(index).viewArray())
        if (!delegate() || delegate()->usedCountOnPageThumbnail(item->filePath()) < 1)
            paths.append(item->filePath());
    removeSharedThumbnails(paths);
}

// ---- layout ----

void TKRCategoryThumbnailView::setRelatedDispArg(bool withImageRects)
{
    const double pitch = widthOfThumbnail();
    const QSizeF pane = paneSize();
    // A pane 500 wide with slots of 120 leaves 485 after the scroller, so 4 columns. A pane
    // narrower than one slot gives 0, and the outer test keeps a zero pitch out of the division.
    const qint64 columns = pitch > 0 ? qint64(std::max(0.0, std::floor((pane.width() - kScrollerRoom) / pitch))) : 0;
    qint64 rows = 0;
    // Each category is rounded up on its own, since its photos begin on a new row. With 4 columns,
    // categories of 5, 4 and 1 photos take 2 + 1 + 1 = 4 rows, where 10 photos in one run would
    // take 3.
    for (const TKRCategory& category : std::as_const(m_viewCategoryArray))
        rows += columns > 0 ? (category.count() + columns - 1) / columns : category.count(); // 0: one per row
    double photos = double(rows) * heightOfThumbnail();
    if (isPirolexCollabo())
        photos += kCollaborationExtraHeight;
    const double height = std::trunc(photos + categoryTagHeight() * double(m_viewCategoryArray.size()));
    // The grid is at least as large as the pane, so a short list still fills it.
    applyGridLayout(columns, QSizeF(std::max(widthOfThumbnail(), pane.width()), std::max(height, pane.height())),
                    withImageRects);
    makeToolTip();
}

void TKRCategoryThumbnailView::setThumbnailDisps(bool withImageRects)
{
    // Uses the column count in xDisp(), so that must be current before the cells are placed.
    foundation::categorygrid::CellLayout layout;
    layout.slotWidth = widthOfThumbnail();
    layout.slotHeight = heightOfThumbnail();
    layout.columns = xDisp();
    layout.width = visibleRect().width();
    layout.gap = isPirolexCollabo() ? kCollaborationGap : 0;
    // Without image rectangles an empty function is passed in place of the calculation.
    foundation::categorygrid::placeCells(
        m_viewCategoryArray, layout,
        withImageRects ? [this](const QRectF& cell, const BaseThumbnailItem& item) { return calcThumbnailRect(cell, item); }
                       : std::function<QRectF(const QRectF&, const BaseThumbnailItem&)>());
    // This class files an item into at most one category, so a smaller sum means that some shown
    // items have no cell. With 20 shown and 18 filed, the search below clears the rectangles of
    // the remaining 2.
    qsizetype placed = 0;
    for (const TKRCategory& category : std::as_const(m_viewCategoryArray))
        placed += category.count();
    const ItemList shown = viewArray();
    if (placed < shown.size()) {
        // Photos in no category have no cell: nothing may hit or draw them.
        for (const ItemPtr& item : shown) {
            if (categoryIndexOfThumbItem(item.get()) != kNotFound)
                continue;
            // Works on a copy and sets it back, so the other layout values of the item survive.
            ThumbDisps disps = item->thumbnailDisps();
            disps.backRect = QRectF();
            disps.thumbRect = QRectF();
            item->setThumbDisps(disps);
        }
    }
    // The first photo on display, which need not be the first of the shown list. It stays null
    // when there is no photo in a category.
    ItemPtr first;
    for (const TKRCategory& category : std::as_const(m_viewCategoryArray))
        if (!category.isEmpty()) {
            first = category.viewArray().first();
            break;
        }
    makeLayoutPictures(first);
}

qint64 TKRCategoryThumbnailView::indexOfThumbnailAtPoint(const QPointF& point) const
{
    // The hit is found as category and local index, and the callback turns it into the view index
    // that the selection uses.
    return foundation::categorygrid::indexAtPoint(m_viewCategoryArray, point,
                                                  [this](qint64 c, qint64 l) { return indexOfCategoryIndex(c, l); });
}

QList<qint64> TKRCategoryThumbnailView::indexesOfThumbnailsInRect(const QRectF& rect) const
{
    return foundation::categorygrid::indexesInRect(m_viewCategoryArray, rect,
                                                   [this](qint64 c, qint64 l) { return indexOfCategoryIndex(c, l); });
}

BaseThumbnailView::ItemList TKRCategoryThumbnailView::itemsMeetingRect(const QRectF& rect) const
{
    ItemList items;
    // The empty argument takes the place of the tag callback, so headers are passed over and only
    // photos are collected.
    foundation::categorygrid::forEachMeeting(m_viewCategoryArray, rect, {},
                                             [&items](const ItemPtr& item) { items.append(item); });
    return items;
}

QRectF TKRCategoryThumbnailView::dragSelectionRect() const
{
    if (!m_isDrag)
        return {};
    // The point where the drag began decides the category, however far the mouse has gone since. A
    // band begun on a header is empty.
    const qint64 c = categoryFrameIndexOfPoint(m_seletionPoint);
    if (c < 0 || categoryTabIndexOfPoint(m_seletionPoint) >= 0)
        return {};
    const TKRCategory& category = m_viewCategoryArray.at(c);
    const QRectF frame = category.frameRect();
    const QRectF tag = category.tagRect();
    // Leaves a margin of 1 on each side and starts below the tag. A frame at y 100 with height 300
    // and a tag of 20 at its top gives 121 to 399. The band is normalized first, because dragging
    // up or left gives negative sizes.
    const QRectF inside(frame.x() + 1, tag.bottom() + 1, frame.width() - 2, frame.height() - tag.height() - 2);
    return QRectF(m_seletionPoint, m_currentMousePoint).normalized().intersected(inside);
}

// ---- drawing ----

void TKRCategoryThumbnailView::drawByDrawRect(QPainter& painter, const QRectF& rect)
{
    m_prevViewRect = rect;
    m_mouseUpOperation = false;
    // The background goes first, since tags and photos are painted over it. Each photo's info
    // string follows its picture for the same reason.
    drawAllBackRect(painter, rect);
    foundation::categorygrid::forEachMeeting(
        m_viewCategoryArray, visibleRect().intersected(rect),
        [&](const TKRCategory& category) { drawCategoryTag(painter, category); },
        [&](const ItemPtr& item) {
            drawThumbnail(painter, *item);
            drawInfoString(painter, *item);
        });
}

void TKRCategoryThumbnailView::drawCategoryTag(QPainter& painter, const TKRCategory& category)
{
    // One font serves both the label's measurement and the text, so the label fits the name.
    const QFont font = drawCategoryTagAttribute();
    foundation::categorytag::drawTag(painter, category.tagRect(), category.tagDrawRect(QFontMetricsF(font)),
                                     QStringLiteral("thum_tab_textbg"), category.category(), font,
                                     TKRCategory::tagTextColor());
}

// ---- mouse ----

void TKRCategoryThumbnailView::mouseDown(QMouseEvent* event, int clickCount)
{
    const QPointF point = event->position();
    if (categoryTabIndexOfPoint(point) >= 0) {
        // A press on a tag acts at its release; no drag and no band start
        // here. A double press does nothing, its release neither.
        setFocus(Qt::MouseFocusReason);
        m_tagPress = clickCount == 1 ? TagPress::Toggle : TagPress::Swallow;
        m_isDown = false;
        m_isDrag = false;
        return;
    }
    // Clears what an earlier tag press may have left, so the drag and release that follow reach
    // the base class.
    m_tagPress = TagPress::None;
    TKROrgBaseThumbnailView::mouseDown(event, clickCount);
}

void TKRCategoryThumbnailView::mouseDragged(QMouseEvent* event)
{
    // The base class never saw a press on a tag, so it must not get the drag that belongs to it.
    if (m_tagPress == TagPress::None)
        TKROrgBaseThumbnailView::mouseDragged(event);
}

void TKRCategoryThumbnailView::mouseUp(QMouseEvent* event)
{
    // The state is reset before anything is handled, so each press is used up by one release. A
    // swallowed press ends here without effect.
    const TagPress press = std::exchange(m_tagPress, TagPress::None);
    if (press == TagPress::None)
        TKROrgBaseThumbnailView::mouseUp(event);
    else if (press == TagPress::Toggle)
        toggleCategoryAt(event->position());
}

void TKRCategoryThumbnailView::toggleCategoryAt(const QPointF& point)
{
    // The release point picks the category, not the press point. Beside the label, on the rest of
    // the strip, nothing happens.
    const qint64 c = categoryDrawAreaIndexOfPoint(point);
    if (c < 0)
        return;
    const QList<qint64> items = indexesOfCategoryIndex(c, 0, thumbnailCountForCategoryIndex(c) - 1);
    const QList<qint64> list = selIndexes();
    const QSet<qint64> selected(list.begin(), list.end());
    // For a category with view indexes 2, 5, 7 and a selection of 2, 5 this is false, and the
    // selection becomes 2, 5, 7. The next click finds it whole and clears the selection, photos of
    // other categories included.
    const bool whole = std::all_of(items.begin(), items.end(), [&selected](qint64 k) { return selected.contains(k); });
    selectCategoryItems(whole ? QList<qint64>() : items);
}

void TKRCategoryThumbnailView::doubleClick(const QPointF& point)
{
    // The tag's own presses are dealt with in mouseDown(), so a double click there must not act on
    // a photo.
    if (categoryTabIndexOfPoint(point) >= 0)
        return;
    TKROrgBaseThumbnailView::doubleClick(point);
}

// ---- keys ----

bool TKRCategoryThumbnailView::performKeyEquivalent(QKeyEvent* event)
{
    // Keys count only while this view has the focus. The handlers are then asked in turn and the
    // first that returns true ends the chain, so the category's arrows take precedence over those
    // of the base class.
    if (!isFirstResponder(this))
        return false;
    if (event->type() != QEvent::KeyPress)
        return TKROrgBaseThumbnailView::performKeyEquivalent(event);
    return previewOrDeleteKey(event) || categoryKey(event) || TKROrgBaseThumbnailView::performKeyEquivalent(event);
}

bool TKRCategoryThumbnailView::categoryKey(QKeyEvent* event)
{
    // Without a current photo, category 0 and local index 0 stand in, so the arrows act on the
    // first category.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const qint64 current = currentIndex();
    qint64 local = 0;
    qint64 category = 0;
    if (current >= 0)
        category = categoryIndexOfViewIndex(current, &local);
    // An item in no category finds a count of 0: nothing changes.
    const qint64 count = thumbnailCountForCategoryIndex(category);

    if (event->key() == Qt::Key_A && modifiers.testFlag(Qt::ControlModifier) && allowMutiSelect()) {
        // Returns true although nothing is selected, which keeps the key from the base class and
        // whatever it would do with it.
        if (current < 0 || count == 0) {
            update();
            return true;
        }
        setSelIndexArrayPtr(indexesOfCategoryIndex(category, 0, count - 1));
        postSelectThumbnail();
        setRelatedDispArg(false);
        update();
        return true;
    }

    // Zero columns lay one photo per row: a row is then one photo.
    const qint64 row = std::max<qint64>(xDisp(), 1);
    qint64 step = 0;
    switch (event->key()) {
    case Qt::Key_Up: step = -row; break;
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Down: step = row; break;
    case Qt::Key_Right: step = 1; break;
    default:
        return false;
    }
    const bool backward = event->key() == Qt::Key_Up || event->key() == Qt::Key_Left;
    const bool extending = modifiers.testFlag(Qt::ShiftModifier) && allowMutiSelect();
    const bool option = modifiers.testFlag(Qt::AltModifier);
    // Stops at the category's ends instead of moving into the next one. With 10 photos in 4
    // columns, Down from 7 gives min(11, 9) = 9 and Up from 2 gives max(-2, 0) = 0. With a count
    // of 0 a forward step gives -1, so the uses below check the count first.
    const qint64 moved = backward ? std::max<qint64>(local + step, 0) : std::min(local + step, count - 1);
    // A photo without a view index clears the selection instead of putting kNotFound into it.
    auto selectOnly = [this, category](qint64 at) {
        const qint64 k = indexOfCategoryIndex(category, at);
        setSelIndexArrayPtr(k == kNotFound ? QList<qint64>() : QList<qint64>{k});
    };

    if (!extending && !option) {
        if (count > 0) {
            selectOnly(moved);
            // The anchor follows a plain move, so a later Shift and arrow extends from this photo.
            m_selection.setBaseIndex(currentIndex());
        }
    } else if (!extending) {
        m_selection.setBaseIndex(current);
        if (current >= 0 && count > 0) {
            // Alt jumps to the category's first or last photo.
            selectOnly(backward ? 0 : count - 1);
            m_selection.setBaseIndex(currentIndex());
        }
    } else if (!option) {
        // Shift selects from the anchor to the new place. With the anchor at 2 and the current
        // photo at 4, Right selects 2 to 5; Up in 4 columns then gives 1 and selects 1 to 2. An
        // anchor in another category leaves the selection as it is.
        qint64 anchorLocal = 0;
        const qint64 anchorCategory = categoryIndexOfViewIndex(baseIndex(), &anchorLocal);
        if (count > 0 && anchorCategory != kNotFound && anchorCategory == category) {
            setSelIndexArrayPtr(
                indexesOfCategoryIndex(category, std::min(anchorLocal, moved), std::max(anchorLocal, moved)));
            // The moving end has to be the current photo, as the next key press counts its step
            // from there.
            setCurrentIndex(indexOfCategoryIndex(category, moved));
            setSelectState();
        }
    } else {
        // Shift with Alt selects from the current photo to the category's start or end, or just
        // the outermost photo when none is current.
        m_selection.setBaseIndex(current);
        if (count > 0) {
            if (current < 0)
                selectOnly(backward ? 0 : count - 1);
            else
                setSelIndexArrayPtr(backward ? indexesOfCategoryIndex(category, 0, local)
                                             : indexesOfCategoryIndex(category, local, count - 1));
            m_selection.setBaseIndex(currentIndex());
        }
    }
    postSelectThumbnail();
    // Laid out before the scrolling below, which reads the current photo's rectangle.
    setRelatedDispArg(false);
    update();
    if (const qint64 now = currentIndex(); now >= 0 && now < viewArray().size())
        scrollRectToVisible(viewArray().at(now)->thumbnailDisps().backRect);
    return true;
}

// ---- what the photo list asks ----

void TKRCategoryThumbnailView::applyFilter()
{
    // A changed filter changes which items have a view index, so the lists and the selection are
    // remade before the selection is announced.
    makeThumbnailViewArray();
    rebuildSelIndexes();
    postSelectThumbnail();
}

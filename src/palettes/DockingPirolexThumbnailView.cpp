/*
 * Lists the photos named by the collaboration file, groups them by category and lays out, draws
 * and selects them group by group. A worker makes one item per usable photo;
 * makeThumbnailViewArray then filters the items on the main thread and files them into
 * m_viewCategoryArray. Selection and current photo are kept as indexes of the flat view array,
 * while layout and arrow keys work with a category and a local place, so the index queries
 * translate between the two. Changes to the categories are followed by categoriesChanged.
 */
#include "palettes/DockingPirolexThumbnailView.h"

#include "canvas/CanvasKeys.h"
#include "foundation/AppDelegateServices.h"
#include "foundation/FoundationKeys.h"
#include "foundation/PhotoGridCells.h"
#include "foundation/TKRFileManager.h"
#include "foundation/TKRUtils_drawing.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_text.h"
#include "foundation/TextFormat.h"
#include "foundation/ThumbListing.h"
#include "foundation/ui/CategoryGrid.h"
#include "foundation/ui/CategoryTagDrawing.h"
#include "model/book/BookKeys.h"
#include "palettes/DockingPirolexFolderThumbnailItem.h"
#include "palettes/DockingView.h"
#include "palettes/PalettesKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRPirolexCollaboItem.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

const QColor kPirolexGridSelectedStrip = QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3);
// The rating and the tag text.
const QColor kPirolexGridGrey = QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1.0f);
const QString kPirolexGridLabelPicture = QStringLiteral("thum_tab_pirolex_textbg");
// A category's tip stops this far short of the end of its tag.
constexpr double kPirolexGridTagTipShortening = 16;

// Also false while no application services exist. Both layOut and setThumbnailDisps take the gap
// between categories from this answer, so frame height and cell places agree.
bool pirolexGridCollaborating()
{
    const AppDelegateServices* app = AppDelegateServices::instance();
    return app && app->isPirolexCollabo();
}

// A code of the collaboration file as the item keeps it.
qint32 pirolexGridCode(qint64 value)
{
    // Clamped rather than cut off: 3000000000 becomes 2147483647, where a plain cast would give a
    // negative code.
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

QStringList pirolexGridColourTexts()
{
    // The order has to match kColourKeys in colorLabelCode, since the two lists are handed over
    // together.
    return {platform::localized("STR_PIROLEX_LABEL_RED"), platform::localized("STR_PIROLEX_LABEL_YELLOW"),
            platform::localized("STR_PIROLEX_LABEL_GREEN"), platform::localized("STR_PIROLEX_LABEL_BLUE")};
}

// A bold font of the size in grid points (device-independent pixels).
QFont pirolexGridFont(const QWidget& grid, double size)
{
    QFont font = grid.font();
    font.setBold(true);
    // A point is 1/72 inch, so 10 pixels at 96 dpi become 10 * 72 / 96 = 7.5 points. Both lower
    // bounds keep the size positive and the division defined.
    font.setPointSizeF(std::max(1.0, size) * 72.0 / std::max(1, grid.logicalDpiY()));
    return font;
}

} // namespace

DockingPirolexThumbnailView::DockingPirolexThumbnailView(QWidget* parent)
    : DockingPhotoThumbnailView(parent)
{
    setType(palettes::kTabPirolexFolder);
    setThumnailFontSize(kNameFontSize);
}

DockingPirolexThumbnailView::~DockingPirolexThumbnailView()
{
    // The listing and layout of this class must not run once it is going.
    stopThumbnailThreads();
}

// ---- listing ----

bool DockingPirolexThumbnailView::isValidFile(const QString& path) const
{
    // The plain file tests come first, so folders, missing files and names with a leading dot
    // never reach the base class's check of the picture.
    return QFileInfo(path).isFile() && !foundation::lastPathComponent(path).startsWith(QLatin1Char('.'))
           && DockingPhotoThumbnailView::isValidFile(path);
}

void DockingPirolexThumbnailView::threadSub_BackgroundImageArray(const QString& path, bool isParent)
{
    // As the folder listing: a listing already overtaken by a newer one
    // leaves the grid to it.
    if (isListingCancelled())
        return;
    // The path is the collaboration file's; what is listed is what the
    // application read from it.
    if (isParent)
        emptyItemsForListing();
    const QList<TKRPirolexCollaboItem> photos =
        TKRPirolexCollaboItem::itemsOf(AppDelegateState::sharedInstance().pirolexInfoDict());
    // Cancellation is asked before each photo, so an overtaken listing stops after at most the
    // photo in hand.
    for (const TKRPirolexCollaboItem& photo : photos) {
        if (isListingCancelled())
            break;
        const QFileInfo listed(photo.filePath());
        // Tests the path as listed; once an alias is resolved, isValidFile tests the file it leads
        // to.
        if (!listed.exists() || listed.isDir())
            continue;
        const QString file = TKRFileManager::resolveAliasPath(photo.filePath());
        if (!isValidFile(file))
            continue;
        // The angle is rounded to whole degrees, 89.6 to 90. A result of 1 ends the loop, but the
        // photos made so far are still published below.
        if (createPirolexThumbnailItem(file, photo.categoryName(), pirolexGridCode(photo.rate()),
                                       pirolexGridCode(photo.label()), qint32(std::lround(photo.angle())),
                                       photo.keywords())
            == 1)
            break;
    }
    // A cancelled listing leaves what it made to the one that replaced it.
    if (!isParent || isListingCancelled())
        return;
    // Reached only by a parent listing that is still current; a nested call leaves publishing to
    // its caller.
    publishListing(path);
}

int DockingPirolexThumbnailView::createPirolexThumbnailItem(const QString& path, const QString& categoryName,
                                                            qint32 rate, qint32 label, qint32 angle,
                                                            const QStringList& keywords)
{
    // Memory running out is caught here because it happens on the worker, where an escaping
    // exception would not reach the main thread; the result of alertOutOfMemory tells the listing
    // whether to go on.
    try {
        auto item = std::make_shared<DockingPirolexFolderThumbnailItem>();
        item->setImageFilePath(path);
        item->setModificationDate(BaseThumbnailItem::modificationDateText(
            item->fileAttributes().value(foundation::kFileModificationDateKey).toDateTime()));
        // The angle goes to two places: the base item's rotation, which drawing and apply use, and
        // the item's own info.
        item->setRotate(angle);
        item->setThumbnailInfo(categoryName, rate, label, angle, keywords);
        // Added last, when the item is completely filled.
        addThumbnailObjects({item});
    } catch (const std::bad_alloc&) {
        return alertOutOfMemory();
    }
    return 0;
}

void DockingPirolexThumbnailView::reloadPirolexFolder()
{
    QString path = thumbnailParentPath();
    // Before a first listing the grid may have no path of its own, so the pane's folder path
    // stands in.
    if (path.isEmpty() && pane())
        path = pane()->folderPath();
    makeBackgroundImageArray(path, true);
    if (DockingView* owner = pane()) {
        owner->updateTumbnail();
        owner->horizonScrollUpdate();
    }
}

// ---- the shown list and the categories ----

void DockingPirolexThumbnailView::makeThumbnailViewArray()
{
    // The categories are the main thread's, and so is the book the filter asks.
    platform::runOnMainThread(
        [this] {
            const ItemList shown = itemsOfDisplayType(thumbnailArray());
            // The order of the categories comes from the collaboration file, not from the order in
            // which the photos were listed.
            const QStringList order =
                AppDelegateState::sharedInstance().pirolexInfoDict().value(settings::kPirolexOrder).toStringList();
            m_viewCategoryArray.clear();
            // Maps a category name to its place in m_viewCategoryArray for the time of this run,
            // which saves a search through the categories for each photo.
            QHash<QString, qint64> byName;
            for (const ItemPtr& item : shown)
                fileIntoCategory(item, order, byName);
            setViewArray(shown);
            // Comes after both the categories and the view array hold the new photos, so nothing
            // is worked out from a mixture of old and new.
            categoriesChanged();
        },
        true);
}

// Puts a photo into the category of its name, at the place the sort order gives it, and creates
// the category when the name is met for the first time. byName must hold the place of each
// category made so far. An item of another class counts as having an empty category name.
void DockingPirolexThumbnailView::fileIntoCategory(const ItemPtr& item, const QStringList& order,
                                                   QHash<QString, qint64>& byName)
{
    const auto* photo = dynamic_cast<const DockingPirolexFolderThumbnailItem*>(item.get());
    const QString name = photo ? photo->categoryName() : QString();
    if (const auto found = byName.constFind(name); found != byName.cend()) {
        TKRCategory& category = m_viewCategoryArray[*found];
        category.insertViewArray(item, insertIndexOfThumbnailItem(*item, category.viewArray()));
        return;
    }
    // A folder the collaboration file does not list goes to the front.
    const qsizetype at = foundation::categorygrid::collaborationIndex(m_viewCategoryArray, order, name, 0);
    TKRCategory category(name);
    category.addViewArray(item);
    m_viewCategoryArray.insert(at, category);
    // Categories from the insertion point on have moved up by one. With A at 0 and B at 1, a new
    // category at 0 makes them 1 and 2; without this step the next photo of A would be filed into
    // the wrong category.
    for (auto it = byName.begin(); it != byName.end(); ++it)
        if (*it >= at)
            ++*it;
    byName.insert(name, at);
}

void DockingPirolexThumbnailView::removeThumbnailAllObject()
{
    platform::runOnMainThread(
        [this] {
            // The categories hold shared pointers to the items too, so they are emptied along with
            // the base class's lists.
            m_viewCategoryArray.clear();
            categoriesChanged();
        },
        true);
    DockingPhotoThumbnailView::removeThumbnailAllObject();
}

// ---- index queries ----

qint64 DockingPirolexThumbnailView::categoryIndexOfName(const QString& name) const
{
    for (qsizetype c = 0; c < m_viewCategoryArray.size(); ++c)
        if (m_viewCategoryArray.at(c).category() == name)
            return c;
    // Names are compared exactly, including case.
    return kNotFound;
}

qint64 DockingPirolexThumbnailView::categoryIndexOfThumbItem(const BaseThumbnailItem* item, qint64* localIndex) const
{
    return m_places.categoryOfItem(m_viewCategoryArray, item, localIndex);
}

// Goes by the item itself, since the flat view array and the categories are ordered separately. If
// the view array is X, Y, Z and a category holds X and Z in that order, view index 2 is local
// place 1 of that category.
qint64 DockingPirolexThumbnailView::categoryIndexOfViewIndex(qint64 viewIndex, qint64* localIndex) const
{
    const ItemList shown = viewArray();
    if (viewIndex < 0 || viewIndex >= shown.size())
        return kNotFound;
    return categoryIndexOfThumbItem(shown.at(viewIndex).get(), localIndex);
}

qint64 DockingPirolexThumbnailView::thumbnailCountForCategoryIndex(qint64 index) const
{
    // An index outside the categories counts 0 photos, which lets callers pass on a failed search
    // without testing it first.
    return index >= 0 && index < m_viewCategoryArray.size() ? m_viewCategoryArray.at(index).count() : 0;
}

qint64 DockingPirolexThumbnailView::indexOfCategoryIndex(qint64 category, qint64 local) const
{
    return m_places.viewIndexOf(m_viewCategoryArray, viewArray(), category, local);
}

QList<qint64> DockingPirolexThumbnailView::indexesOfCategoryIndex(qint64 category, qint64 first, qint64 last) const
{
    QList<qint64> indexes;
    // A negative first is raised to 0 and the loop ends at the first place without a photo, so
    // last may lie past the end. With last at -1, as for an empty category, the list is empty.
    for (qint64 l = std::max<qint64>(first, 0); l <= last; ++l) {
        const qint64 k = indexOfCategoryIndex(category, l);
        if (k == kNotFound)
            break;
        indexes.append(k);
    }
    return indexes;
}

bool DockingPirolexThumbnailView::isBackwordThumbnailItem(const BaseThumbnailItem& item,
                                                          const BaseThumbnailItem& other) const
{
    int order = 0;
    switch (shownSortKey()) {
    case foundation::ThumbSortByName: order = item.compareFileName(other); break;
    case foundation::ThumbSortBySize: order = item.compareFileSize(other); break;
    case foundation::ThumbSortByDate: order = item.compareShootingDate(other); break;
    // The keys no sort entry chooses: at the end when ascending, at the
    // front when descending.
    default: return isAscending();
    }
    // Ascending, a comparison of -1 gives false and 0 or 1 gives true; descending, -1 gives true
    // and 0 or 1 gives false. Equal photos thus count as behind when ascending and as in front
    // when descending.
    return (order < 0) != isAscending();
}

qint64 DockingPirolexThumbnailView::insertIndexOfThumbnailItem(const BaseThumbnailItem& item,
                                                               const TKRCategory::ItemList& list) const
{
    // The list must already be in the present sort order, which holds while a category is built up
    // from nothing through this method.
    return foundation::photogrid::insertIndex(
        list.size(), [&](qint64 k) { return isBackwordThumbnailItem(item, *list.at(k)); });
}

QString DockingPirolexThumbnailView::categoryTagText(const TKRCategory& category)
{
    const QString format = platform::localized(QStringLiteral("STR_PIROLEX_WINDOW_TAB_TITLE"));
    // When the localized format cannot be filled in, the bare category name is shown.
    return foundation::TextFormat::format(format, {foundation::TextFormat::Argument::ofText(category.category()),
                                                   foundation::TextFormat::Argument::ofInteger(category.count())})
        .value_or(category.category());
}

QRectF DockingPirolexThumbnailView::categoryLabelRect(qint64 index) const
{
    if (index < 0 || index >= m_viewCategoryArray.size())
        return {};
    const TKRCategory& category = m_viewCategoryArray.at(index);
    // Measured with the same font and text that drawCategoryTag uses, so the rectangle fits the
    // tag as drawn.
    return category.tagDrawRect(QFontMetricsF(drawCategoryTagAttribute()), categoryTagText(category));
}

// ---- sorting ----

void DockingPirolexThumbnailView::sortUsingDescriptorsThumbnailArray()
{
    if (viewArray().isEmpty())
        return;
    const bool hasSelection = !selIndexes().isEmpty();
    // The selection is kept as indexes, which a new order can make wrong. It is therefore recorded
    // before the lists change, and the indexes are rebuilt after the sorted lists are in place.
    if (hasSelection)
        setSelectState();
    const qint64 key = shownSortKey();
    // Each category is sorted by itself; photos do not change category, and the categories keep
    // their order.
    for (TKRCategory& category : m_viewCategoryArray) {
        TKRCategory::ItemList items = category.viewArray();
        foundation::sortThumbnailItems(items, key, isAscending());
        category.setViewArray(items);
    }
    categoriesChanged();
    if (hasSelection)
        rebuildSelIndexes();
}

// ---- layout ----

void DockingPirolexThumbnailView::setRelatedDispArg(bool withImageRects)
{
    platform::runOnMainThread(
        [this, withImageRects] {
            // Applying the frame may show the scroller, which lays the grid out
            // again from inside: that layout is done after this one.
            if (m_inLayout) {
                // The inner call only leaves this mark; the outer one sees it after layOut returns
                // and runs another pass.
                m_layoutAgain = true;
                return;
            }
            m_inLayout = true;
            // The limit matters because a scroller that appears narrows the port and may change
            // the column count, which can make the scroller vanish again; without a limit that
            // could go on for ever.
            for (int pass = 0; pass < 3; ++pass) {
                m_layoutAgain = false;
                layOut(withImageRects);
                if (!m_layoutAgain)
                    break;
            }
            m_inLayout = false;
        },
        true);
}

// One layout pass: column count from the width, frame height from the rows of the categories, then
// the frame, the cells and the tool tips. The geometry is set before the cells are placed, as
// setThumbnailDisps asks the grid for its columns and visible rectangle.
void DockingPirolexThumbnailView::layOut(bool withImageRects)
{
    const double cw = widthOfThumbnail();
    const double ch = heightOfThumbnail();
    const QScrollArea* area = enclosingScrollArea();
    // The space to fill is the scroll area's viewport, without one the parent's size, and without
    // a parent the grid's own.
    const QSizeF port = area ? QSizeF(area->viewport()->size()) : parentWidget() ? QSizeF(parentWidget()->size())
                                                                                  : QSizeF(size());
    qint64 columns = 1;
    // Room for the scroller is set aside whether it shows or not. At least one column remains
    // however narrow the port is, which also keeps the row division below from dividing by zero.
    if (cw > 0)
        columns = std::max<qint64>(1, qint64(std::floor((port.width() - kScrollerRoom) / cw)));
    const double gap = pirolexGridCollaborating() ? kCollaborationGap : 0;
    double bottom = 0;
    for (qsizetype c = 0; c < m_viewCategoryArray.size(); ++c) {
        // Rounds up: 7 photos in 3 columns give (7 + 2) / 3 = 3 rows.
        const qint64 rows = (m_viewCategoryArray.at(c).count() + columns - 1) / columns;
        // The gap stands between categories, so the first one has none above it.
        bottom += categoryTagHeight() + double(rows) * ch - kCellInset + (c > 0 ? gap : 0);
    }
    foundation::ThumbGridGeometry g;
    g.cellWidth = cw;
    g.cellHeight = ch;
    g.columns = columns;
    g.isWide = false;
    // The frame is never smaller than the port, so the grid also covers the empty space below a
    // short list.
    g.frameSize = QSizeF(std::max(cw, port.width()), std::max(port.height(), std::trunc(bottom)));
    setLayoutGeometry(g);
    setFrameSizeWrap();
    setThumbnailDisps(withImageRects);
    makeToolTip();
}

void DockingPirolexThumbnailView::setThumbnailDisps(bool withImageRects)
{
    platform::runOnMainThread(
        [this, withImageRects] {
            foundation::categorygrid::CellLayout layout;
            layout.slotWidth = widthOfThumbnail();
            layout.slotHeight = heightOfThumbnail();
            layout.columns = std::max<qint64>(1, xDisp());
            layout.width = visibleRect().width();
            layout.heightLoss = 3 * kCellInset;
            // Must be the same gap as in layOut, or the last cells would not end where the frame
            // does.
            layout.gap = pirolexGridCollaborating() ? kCollaborationGap : 0;
            foundation::categorygrid::placeCells(
                m_viewCategoryArray, layout,
                withImageRects
                    ? [this](const QRectF& cell, const BaseThumbnailItem& item) { return calcThumbnailRect(cell, item); }
                    : std::function<QRectF(const QRectF&, const BaseThumbnailItem&)>());
        },
        true);
}

QFont DockingPirolexThumbnailView::ratingFont() const
{
    // Grows slowly with the zoom: 10 at factor 0.5, 11 at 1.0 and 13 at 2.0.
    return pirolexGridFont(*this, (thumbnailSizeRate() - 0.5) * 2 + 10);
}

qint64 DockingPirolexThumbnailView::indexOfThumbnailAtPoint(const QPointF& point) const
{
    // The hit test finds a category and a local place; the callback turns them into the view index
    // that the selection works with.
    return foundation::categorygrid::indexAtPoint(m_viewCategoryArray, point,
                                                  [this](qint64 c, qint64 l) { return indexOfCategoryIndex(c, l); });
}

QList<qint64> DockingPirolexThumbnailView::indexesOfThumbnailsInRect(const QRectF& rect) const
{
    return foundation::categorygrid::indexesInRect(m_viewCategoryArray, rect,
                                                   [this](qint64 c, qint64 l) { return indexOfCategoryIndex(c, l); });
}

// ---- tool tips ----

void DockingPirolexThumbnailView::makeToolTip()
{
    // The old rectangles go first, since those of photos that were scrolled away or moved would
    // still answer.
    removeAllToolTips();
    // Only photos meeting the visible rectangle get a tip, which keeps this cheap for long lists.
    foundation::categorygrid::forEachMeeting(m_viewCategoryArray, visibleRect(), {}, [this](const ItemPtr& item) {
        if (const QString text = toolTipOfItem(*item); !text.isEmpty())
            addToolTipRect(item->thumbnailDisps().backRect, text);
    });
    const QFontMetricsF metrics(drawCategoryTagAttribute());
    for (const TKRCategory& category : std::as_const(m_viewCategoryArray)) {
        const QRectF label = category.tagDrawRect(metrics);
        // The tip shows the plain category name, without the count that stands in the tag.
        addToolTipRect(QRectF(label.x(), label.y(), category.tagRect().width() - kPirolexGridTagTipShortening,
                              label.height()),
                       category.category());
    }
}

bool DockingPirolexThumbnailView::event(QEvent* event)
{
    // The tips cover the visible part only and scrolling changes it, so they are made anew just
    // before the base class looks one up.
    if (event->type() == QEvent::ToolTip)
        makeToolTip();
    return DockingPhotoThumbnailView::event(event);
}

// ---- drawing ----

void DockingPirolexThumbnailView::drawByDrawRect(QPainter& painter, const QRectF& rect)
{
    m_prevViewRect = rect;
    m_mouseUpOperation = false;
    drawAllBackRect(painter, rect);
    foundation::categorygrid::forEachMeeting(
        m_viewCategoryArray, visibleRect().intersected(rect),
        [&](const TKRCategory& category) { drawCategoryTag(painter, category); },
        [&](const ItemPtr& item) {
            drawThumbnail(painter, *item);
            drawInfoString(painter, *item);
        });
}

void DockingPirolexThumbnailView::drawCategoryTag(QPainter& painter, const TKRCategory& category)
{
    const QFont font = drawCategoryTagAttribute();
    const QString text = categoryTagText(category);
    foundation::categorytag::drawTag(painter, category.tagRect(), category.tagDrawRect(QFontMetricsF(font), text),
                                     kPirolexGridLabelPicture, text, font, TKRCategory::tagTextColor());
}

QString DockingPirolexThumbnailView::ratingString(const BaseThumbnailItem& item)
{
    const auto* photo = dynamic_cast<const DockingPirolexFolderThumbnailItem*>(&item);
    if (!photo || photo->prxKeywords().isEmpty())
        return {};
    // The star texts are the one-star text repeated: the rating is counted.
    const int stars =
        foundation::photogrid::pirolexRate(photo->prxKeywords(), platform::localized("STR_PIROLEX_RATE_1"));
    return stars > 0 ? TKRUtils::getRateString(stars) : QString();
}

// Gives 0 for no label and 1 to 4 for red, yellow, green and blue: the key "yellow" stands at
// index 1 and gives 2. A key outside the four gives 5. The code is derived from the keywords, not
// from thumbLabel.
int DockingPirolexThumbnailView::colorLabelCode(const BaseThumbnailItem& item)
{
    static const QStringList kColourKeys{QStringLiteral("red"), QStringLiteral("yellow"), QStringLiteral("green"),
                                         QStringLiteral("blue")};
    const auto* photo = dynamic_cast<const DockingPirolexFolderThumbnailItem*>(&item);
    if (!photo)
        return 0;
    const QString key = foundation::photogrid::pirolexLabelKey(
        photo->prxKeywords(), platform::localized("STR_PIROLEX_RATE_KEYWORD"),
        platform::localized("STR_PIROLEX_LABEL_KEYWORD"), pirolexGridColourTexts(), kColourKeys);
    if (key.isEmpty())
        return 0;
    const qsizetype colour = kColourKeys.indexOf(key);
    return colour >= 0 ? int(colour) + 1 : 5;
}

QImage DockingPirolexThumbnailView::colorLabelBgImage(const BaseThumbnailItem& item, const QSizeF& size) const
{
    const int code = colorLabelCode(item);
    if (code == 0 || !(size.width() > 0 && size.height() > 0))
        return {};
    // Capped at 65535 so that each side fits its 16 bits of the key below.
    const auto w = quint64(std::min(size.width(), 65535.0));
    const auto h = quint64(std::min(size.height(), 65535.0));
    // Code, width and height have separate bits, so different bands cannot share a key. Code 2 at
    // 100 by 15 gives 2 << 32, plus 100 << 16 = 6553600, plus 15.
    const quint64 key = (quint64(code) << 32) | (w << 16) | h;
    // A band is painted once for each colour and size and then reused, as many photos share both.
    auto found = m_labelBands.find(key);
    if (found == m_labelBands.end())
        found = m_labelBands.insert(key, TKRUtils::createDesColorLabelBgImage(QSizeF(double(w), double(h)), code));
    return *found;
}

// Draws what stands below the picture: the label band with the rating, the strip with the name in
// up to two lines, and last the use badge over the picture. Sizes follow the zoom, and positions
// are measured up from the lower edge of the cell.
void DockingPirolexThumbnailView::drawInfoString(QPainter& painter, const BaseThumbnailItem& item)
{
    if (!isInfoView())
        return;
    const foundation::ThumbGridMetrics& m = metrics();
    const double zoom = m.thumbnailSizeRate;
    const QRectF cell = item.thumbnailDisps().backRect;
    // With addHeight 30, infoViewAddBottomHeight 15 and zoom 2 this lies (15 + 15) * 2 = 60 above
    // the cell's lower edge.
    const double top = cell.y() + cell.height() - (m.addHeight * 0.5 + double(m.infoViewAddBottomHeight)) * zoom;
    const double sw = cell.width() - 2 * kCellInset;
    const double sh = zoom * double(m.infoViewAddBottomHeight);
    const QPointF origin(cell.x() + kCellInset, top - 3);
    if (!(sw > 0) || !(sh > 0))
        return;
    painter.save();
    // The size is rounded down to whole pixels, so nearly equal cells share one cached band;
    // drawing stretches it to the exact size.
    const QImage band = colorLabelBgImage(item, QSizeF(std::floor(sw), std::floor(sh)));
    if (!band.isNull())
        painter.drawImage(QRectF(origin.x(), origin.y(), sw, sh), band);
    // While a right click has selected the photo just for the context menu, the strip keeps its
    // normal colour.
    const bool selectedLook =
        item.isSelected() && !(m_selection.rightClickNow() && m_selection.contextMenuIsSelection());
    painter.fillRect(QRectF(origin.x(), top + sh, sw, 10 * zoom + sh),
                     selectedLook ? kPirolexGridSelectedStrip : palette().color(QPalette::Window));
    if (const QString rating = ratingString(item); !rating.isEmpty()) {
        painter.setFont(ratingFont());
        painter.setPen(kPirolexGridGrey);
        painter.drawText(QRectF(origin.x(), origin.y(), sw, sh), Qt::AlignCenter | Qt::TextSingleLine, rating);
    }
    const QFont nameFont = pirolexGridFont(*this, thumnailFontSize() * zoom);
    const QFontMetricsF nameMetrics(nameFont, this);
    const QRectF names(origin.x(), top + sh, sw, 2 * sh);
    // Text taller than the strip is cut off here. The clip lasts until restore, so the badge below
    // is drawn without it.
    painter.setClipRect(names, Qt::IntersectClip);
    painter.setFont(nameFont);
    painter.setPen(Qt::black);
    double y = names.y();
    for (const QString& line : foundation::photogrid::twoLineText(infoString(item), nameFont, sw)) {
        painter.drawText(QRectF(names.x(), y, sw, nameMetrics.height()), Qt::AlignHCenter | Qt::AlignTop, line);
        y += nameMetrics.height();
    }
    painter.restore();

    // No badge is drawn on a photo whose small thumbnail is not there yet.
    if (item.smallThumbCGImage().isNull())
        return;
    const QImage badge = usedCountImage(bookUseCount(item.filePath()));
    if (badge.isNull())
        return;
    // The stored rectangle is empty when the layout ran without image rectangles, so it is worked
    // out here if needed.
    QRectF image = item.thumbnailDisps().thumbRect;
    if (image.isEmpty())
        image = calcThumbnailRect(cell, item);
    image.translate(0, -double(m.infoViewAddBottomHeight) * zoom);
    const QSizeF b = badge.deviceIndependentSize();
    const QPointF c = image.center();
    drawBadge(painter, badge,
              item.rotate() % 180 == 0 ? QPointF(image.right() - b.width() + 1, image.bottom() - b.height() + 1)
                                       : QPointF(c.x() + image.height() / 2 - b.width() * 3 / 5,
                                                 c.y() + image.width() / 2 - b.height()));
}

// ---- keys ----

bool DockingPirolexThumbnailView::performKeyEquivalent(QKeyEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return DockingPhotoThumbnailView::performKeyEquivalent(event);
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        apply();
        update();
        scrollToCurrentCell();
        return true;
    case Qt::Key_Space:
        SimplePreView();
        update();
        scrollToCurrentCell();
        return true;
    case Qt::Key_A: {
        // A without Control leaves the switch and goes to the base class.
        if (!modifiers.testFlag(Qt::ControlModifier))
            break;
        qint64 local = 0;
        const qint64 current = currentIndex();
        // Select all means the category of the current photo, not the whole grid. Without a
        // current photo the selection stays as it is, but the key still counts as handled.
        const qint64 category = current >= 0 ? categoryIndexOfViewIndex(current, &local) : kNotFound;
        if (category != kNotFound) {
            setSelIndexArrayPtr(indexesOfCategoryIndex(category, 0, thumbnailCountForCategoryIndex(category) - 1));
            setSelectState();
            postSelectThumbnail();
        }
        update();
        return true;
    }
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        deleteSelectedFile();
        update();
        return true;
    case Qt::Key_Left: moveInCategory(false, 1, modifiers); return true;
    // A row is xDisp() photos, so up and down move by that many places within the category; at
    // least 1, or the key would do nothing.
    case Qt::Key_Up: moveInCategory(false, std::max<qint64>(1, xDisp()), modifiers); return true;
    case Qt::Key_Right: moveInCategory(true, 1, modifiers); return true;
    case Qt::Key_Down: moveInCategory(true, std::max<qint64>(1, xDisp()), modifiers); return true;
    default:
        break;
    }
    return DockingPhotoThumbnailView::performKeyEquivalent(event);
}

// Moves or extends the selection inside the current photo's category and never leaves it. Without
// a modifier one photo is selected, Shift stretches the range from the base photo, and Alt goes to
// the category's end, with Shift taking the range up to it.
void DockingPirolexThumbnailView::moveInCategory(bool forward, qint64 step, Qt::KeyboardModifiers modifiers)
{
    if (viewArray().isEmpty())
        return;
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool option = modifiers.testFlag(Qt::AltModifier);
    const qint64 current = currentIndex();
    qint64 local = 0;
    // Without a current photo the move counts from the first place of the first category.
    qint64 category = 0;
    if (current >= 0)
        category = categoryIndexOfViewIndex(current, &local);
    const qint64 count = thumbnailCountForCategoryIndex(category);
    qint64 anchorLocal = 0;
    qint64 anchorCategory = 0;
    // The base photo is the fixed end of a Shift range, kept as a view index and translated here
    // like the current one.
    if (baseIndex() >= 0)
        anchorCategory = categoryIndexOfViewIndex(baseIndex(), &anchorLocal);
    const qint64 last = count - 1;
    const auto select = [this, category](qint64 first, qint64 end) {
        setSelIndexArrayPtr(indexesOfCategoryIndex(category, first, end));
    };

    if (option) {
        // To the category's first or last photo; with Shift the range from
        // the current one, that end becoming the current photo.
        if (count > 0 && (shift || current >= 0)) {
            const qint64 end = forward ? last : 0;
            if (!shift || current < 0) {
                select(end, end);
            } else {
                // Forward takes everything from the current photo to the last, backward everything
                // from the first to the current one.
                select(forward ? local : 0, forward ? last : local);
                setCurrentIndex(indexOfCategoryIndex(category, end));
            }
        }
        m_selection.setBaseIndex(currentIndex());
    } else if (shift) {
        // A range cannot span two categories: if the base photo lies in another one, the selection
        // stays unchanged.
        if (count > 0 && category != kNotFound && anchorCategory == category) {
            // Stops at the ends: in a category of 7, place 5 with a step of 3 goes to min(8, 6) =
            // 6, and backward from place 1 to 0.
            const qint64 moved = forward ? std::min(local + step, last) : std::max<qint64>(0, local - step);
            // The moved end may lie on either side of the base photo, so the two are put in order
            // first. With the base at 4, moving to 2 selects 2 to 4.
            select(std::min(moved, anchorLocal), std::max(moved, anchorLocal));
            setCurrentIndex(indexOfCategoryIndex(category, moved));
        }
    } else if (count > 0) {
        const qint64 moved = forward ? std::min(local + step, last) : std::max<qint64>(0, local - step);
        select(moved, moved);
        // A plain move makes the new photo the base for a later Shift range.
        m_selection.setBaseIndex(currentIndex());
    }
    setSelectState();
    postSelectThumbnail();
    setRelatedDispArg(false);
    update();
    // Comes after the layout, because it reads the cell rectangle that the layout sets.
    scrollToCurrentCell();
}

void DockingPirolexThumbnailView::scrollToCurrentCell()
{
    const qint64 current = currentIndex();
    const ItemList shown = viewArray();
    // The current index may be negative or lie beyond a list that has become shorter; then the
    // view stays where it is.
    if (current >= 0 && current < shown.size())
        scrollRectToVisible(shown.at(current)->thumbnailDisps().backRect);
}

// ---- apply and drags ----

void DockingPirolexThumbnailView::apply()
{
    const ItemList items = viewArray();
    QVariantList entries;
    // Indexes outside the shown list are passed over, so the selection may hold stale ones.
    for (const qint64 k : selIndexes())
        if (k >= 0 && k < items.size())
            entries.append(QVariantMap{{book::kDropFilePath, items.at(k)->filePath()},
                                       {book::kApplyRotation, qint64(items.at(k)->rotate())}});
    // Nothing is posted for an empty selection, so observers get at least one entry with a path
    // and a rotation.
    if (entries.isEmpty())
        return;
    platform::NotificationCenter::defaultCenter().post(
        canvas::kApplyImage, this, {{canvas::kApplyImageType, type()}, {canvas::kApplyImageUserInfoDic, entries}});
}

QSet<QString> DockingPirolexThumbnailView::archiveClasses() const
{
    // Joined with the base class's set, since itemWithCoder can restore items of either kind.
    return DockingPhotoThumbnailView::archiveClasses() | DockingPirolexFolderThumbnailItem::archiveClasses();
}

BaseThumbnailView::ItemPtr DockingPirolexThumbnailView::itemWithCoder(const platform::ArchiveDecoder& coder) const
{
    // Null means the archive names another class, and the base class then gets its turn.
    if (auto item = DockingPirolexFolderThumbnailItem::itemWithCoder(coder))
        return item;
    return DockingPhotoThumbnailView::itemWithCoder(coder);
}

#include "organizer/TKROrgThumbnailAllModeView.h"

#include "foundation/FoundationKeys.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "palettes/PalettesKeys.h"
#include "platform/NotificationCenter.h"

#include <QKeyEvent>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace {

// Points kept free beside the columns for the vertical scroller.
constexpr double kAllModeScrollerRoom = 15;
// Extra height of the content during a collaboration: the last row's rating line.
constexpr float kAllModeCollaborationExtra = 5;

} // namespace

TKROrgThumbnailAllModeView::TKROrgThumbnailAllModeView(QWidget* parent) : TKROrgBaseThumbnailView(parent) {}

TKROrgThumbnailAllModeView::~TKROrgThumbnailAllModeView()
{
    stopThumbnailThreads();
}

std::unique_ptr<TKROrgThumbnailModeView> TKROrgThumbnailAllModeView::makeModeView(TKROrgThumbnailAllModeView** grid)
{
    auto mode = std::make_unique<Mode>();
    if (grid)
        *grid = &mode->grid();
    return mode;
}

void TKROrgThumbnailAllModeView::setRelatedDispArg(bool withImageRects)
{
    const double w = widthOfThumbnail();
    const double h = heightOfThumbnail();
    const QSizeF pane = paneSize();
    const qint64 columns = w > 0 ? qint64(std::max(0.0, std::floor((pane.width() - kAllModeScrollerRoom) / w))) : 0;
    const qint64 count = viewArray().size();
    // Zero columns: one photo per row.
    const qint64 rows = columns > 0 ? (count + columns - 1) / columns : count;
    double content = double(rows) * h;
    if (isPirolexCollabo())
        content = std::trunc(double(float(content) + kAllModeCollaborationExtra));
    const QSizeF frame(std::max(w, pane.width()), std::max(content, pane.height()));
    applyGridLayout(columns, frame, withImageRects);
    makeToolTip();
}

void TKROrgThumbnailAllModeView::calcThumbnailViewFrame()
{
    setRelatedDispArg(false);
    update();
}

QStringList TKROrgThumbnailAllModeView::allFilePathArray() const
{
    QStringList paths;
    for (const ItemPtr& item : viewArray())
        paths.append(item->filePath());
    return paths;
}

QStringList TKROrgThumbnailAllModeView::selectedFilePathArray() const
{
    QStringList paths;
    for (const ItemPtr& item : selectedThumbnail())
        paths.append(item->filePath());
    return paths;
}

void TKROrgThumbnailAllModeView::selectThumbnail(const QStringList& paths)
{
    for (const ItemPtr& item : viewArray())
        item->setSelect(paths.contains(item->filePath()));
    rebuildSelIndexes();
    setActiveIndex(currentIndex());
    m_selection.setBaseIndex(currentIndex());
}

void TKROrgThumbnailAllModeView::rotateThumbnail(const QStringList& paths, int degrees)
{
    for (const ItemPtr& item : thumbnailArray())
        if (paths.contains(item->filePath()))
            item->setRotate(item->rotate() + degrees); // kept within 0-359 by the item
}

void TKROrgThumbnailAllModeView::addThumbnailItem(const OrgItemPtr& item)
{
    insertThumbnailItem(item, int(insertIndexOfThumbnailItem(*item)));
}

void TKROrgThumbnailAllModeView::insertThumbnailItem(const OrgItemPtr& item, int index)
{
    if (!item)
        return;
    ItemList all = thumbnailArray();
    all.insert(std::clamp<qsizetype>(index, 0, all.size()), item);
    setThumbnailItems(all);
    makeThumbnailViewArray();
    if (delegate())
        delegate()->changedThumbnailCount();
    m_isClear = false;
}

void TKROrgThumbnailAllModeView::reloadThumbnail(const QString& path)
{
    ItemList all = thumbnailArray();
    for (qsizetype k = 0; k < all.size(); ++k) {
        if (all.at(k)->filePath() != path)
            continue;
        std::shared_ptr<BaseThumbnailItem> fresh = all.at(k)->copy();
        // Read again: attributes, image properties and keywords, and the thumbnail.
        fresh->setImageFilePath(path);
        fresh->makeSmallThumbnail(true);
        all[k] = fresh;
        setThumbnailItems(all);
        break;
    }
    makeThumbnailViewArray();
    setRelatedDispArg(false);
}

void TKROrgThumbnailAllModeView::removeAllThumbnailItems()
{
    if (thumbnailArray().isEmpty() && viewArray().isEmpty())
        return;
    setThumbnailItems({});
    makeThumbnailViewArray();
    afterRemoval();
}

void TKROrgThumbnailAllModeView::removeThumbnailItemFromFilePath(const QString& path)
{
    ItemList all = thumbnailArray();
    for (qsizetype k = all.size() - 1; k >= 0; --k)
        if (all.at(k)->filePath() == path)
            all.removeAt(k);
    setThumbnailItems(all);
    makeThumbnailViewArray();
    afterRemoval();
}

void TKROrgThumbnailAllModeView::afterRemoval()
{
    if (m_isActiveView) {
        rebuildSelIndexes();
        if (delegate())
            delegate()->changedThumbnailCount();
        postSelectThumbnail();
    }
    m_isClear = false;
}

void TKROrgThumbnailAllModeView::applyFilter()
{
    makeThumbnailViewArray();
    postSelectThumbnail();
}

void TKROrgThumbnailAllModeView::refreshThumbnailItem(const OrgItemPtr& item)
{
    if (!item || !item->isVisible())
        return;
    setRelatedDispArg(false);
    update();
    m_isClear = false;
}

void TKROrgThumbnailAllModeView::setScrollPointOfActiveThumbnail()
{
    scrollToCurrentPhoto();
}

bool TKROrgThumbnailAllModeView::performKeyEquivalent(QKeyEvent* event)
{
    if (!isFirstResponder(this))
        return false;
    if (event->type() == QEvent::KeyPress) {
        if (event->key() == Qt::Key_Space) {
            SimplePreView();
            return true;
        }
        if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
            removeSharedThumbnails(selectedFilePathArray());
            return true;
        }
    }
    return TKROrgBaseThumbnailView::performKeyEquivalent(event);
}

QMenu* TKROrgThumbnailAllModeView::menuForEvent(QContextMenuEvent* event)
{
    // The base selects for the menu and watches it once it is returned.
    return delegate() ? delegate()->makeMenu(event) : nullptr;
}

void TKROrgThumbnailAllModeView::SimplePreView()
{
    const ItemList selected = selectedThumbnail();
    if (selected.isEmpty())
        return;
    // One photo: every photo of the list, hidden ones too, from that one on.
    const PreviewPaths preview = previewPaths(selected, thumbnailArray());
    platform::NotificationCenter::defaultCenter().post(
        palettes::kSimplePreview, this,
        {{palettes::kPreviewType, m_type}, {palettes::kPreviewStartIndex, preview.startIndex},
         {palettes::kPreviewFilePaths, preview.paths}});
}

// ---- the mode view ----

TKROrgThumbnailAllModeView::Mode::Mode()
{
    m_grid = new TKROrgThumbnailAllModeView;
    m_area.reset(BaseThumbnailView::makeScrollArea(m_grid));
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

TKROrgThumbnailAllModeView::Mode::~Mode()
{
    m_grid->setDelegate(nullptr);
}

QWidget* TKROrgThumbnailAllModeView::Mode::modeWidget()
{
    return m_area.get();
}

void TKROrgThumbnailAllModeView::Mode::setDelegate(TKROrgThumbnailViewController* delegate)
{
    m_delegate = delegate;
    m_grid->setDelegate(delegate);
}

void TKROrgThumbnailAllModeView::Mode::display()
{
    m_grid->update();
}

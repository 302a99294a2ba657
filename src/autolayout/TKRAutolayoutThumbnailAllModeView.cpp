#include "autolayout/TKRAutolayoutThumbnailAllModeView.h"

#include "foundation/ThumbGridLayout.h"
#include "palettes/PalettesKeys.h"
#include "platform/NotificationCenter.h"

#include <QKeyEvent>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace {

// Points kept free beside the columns for the vertical scroller.
constexpr double kAutolayoutAllModeScrollerRoom = 15;
// The forward-delete key as a character of the key press.
constexpr char16_t kAutolayoutForwardDeleteChar = 0xF728;

} // namespace

TKRAutolayoutThumbnailAllModeView::TKRAutolayoutThumbnailAllModeView(QWidget* parent)
    : TKRAutolayoutBaseThumbnailView(parent)
{
}

TKRAutolayoutThumbnailAllModeView::~TKRAutolayoutThumbnailAllModeView() = default;

std::unique_ptr<TKRAutolayoutThumbnailModeView> TKRAutolayoutThumbnailAllModeView::makeModeView(
    TKRAutolayoutThumbnailAllModeView** grid)
{
    auto mode = std::make_unique<Mode>();
    if (grid)
        *grid = &mode->grid();
    return mode;
}

// ---- answers ----

bool TKRAutolayoutThumbnailAllModeView::hasNormalPhoto() const
{
    const SharedPhotoList list = thumbArray();
    return std::any_of(list->begin(), list->end(), [](const ItemRef& photo) { return !photo->isFixedPhoto(); });
}

QStringList TKRAutolayoutThumbnailAllModeView::allFilePathArray() const
{
    QStringList paths;
    for (const ItemRef& photo : shownPhotos())
        paths.append(photo->filePath());
    return paths;
}

QStringList TKRAutolayoutThumbnailAllModeView::selectedFilePathArray() const
{
    QStringList paths;
    for (const ItemPtr& item : selectedThumbnail())
        paths.append(item->filePath());
    return paths;
}

QList<qint64> TKRAutolayoutThumbnailAllModeView::selectedFileIndexArray() const
{
    QList<qint64> indexes;
    const SharedPhotoList list = thumbArray();
    for (qsizetype k = 0; k < list->size(); ++k)
        if (list->at(k)->isSelected())
            indexes.append(k);
    return indexes;
}

qint64 TKRAutolayoutThumbnailAllModeView::selectedFilePathCnt() const
{
    return rightClickCount() > 0 ? rightClickCount() : selectCount();
}

TKRAutolayoutThumbnailAllModeView::PhotoList TKRAutolayoutThumbnailAllModeView::selectedPhotos() const
{
    PhotoList photos;
    for (const ItemPtr& item : selectedThumbnail())
        if (auto photo = std::dynamic_pointer_cast<Item>(item))
            photos.append(photo);
    return photos;
}

// ---- changes ----

void TKRAutolayoutThumbnailAllModeView::rotateThumbnail(const QList<qint64>& shownIndexes, qint64 degrees)
{
    const PhotoList shown = shownPhotos();
    for (const qint64 index : shownIndexes)
        if (index >= 0 && index < shown.size())
            shown.at(index)->setRotate(shown.at(index)->rotate() + degrees); // kept within 0-359 by the item
}

void TKRAutolayoutThumbnailAllModeView::selectThumbnailOfIndex(const QList<qint64>& indexes)
{
    if (indexes.isEmpty())
        return;
    const SharedPhotoList list = thumbArray();
    PhotoList chosen;
    for (const qint64 index : indexes)
        if (index >= 0 && index < list->size())
            chosen.append(list->at(index));
    for (const ItemRef& photo : shownPhotos())
        photo->setSelect(chosen.contains(photo));
    rebuildSelIndexes();
    m_selection.setBaseIndex(currentIndex());
}

void TKRAutolayoutThumbnailAllModeView::addThumbnailItem(const ItemRef& item)
{
    if (item)
        insertThumbnailItem(item, insertIndexOfThumbnailItem(*item));
}

void TKRAutolayoutThumbnailAllModeView::insertThumbnailItem(const ItemRef& item, qint64 index)
{
    if (!item)
        return;
    const SharedPhotoList list = thumbArray();
    list->insert(std::clamp<qint64>(index, 0, list->size()), item);
    makeThumbnailViewArray();
    if (delegate())
        delegate()->changedThumbnailCount();
    m_isClear = false;
}

void TKRAutolayoutThumbnailAllModeView::reloadThumbnail(const QString& path)
{
    const SharedPhotoList list = thumbArray();
    for (qsizetype k = 0; k < list->size(); ++k) {
        if (list->at(k)->filePath() != path)
            continue;
        // Read again: file data, image properties and keywords, and the thumbnail.
        const ItemRef fresh = list->at(k)->copyItem();
        fresh->setImageFilePath(path);
        fresh->makeSmallThumbnail(true);
        (*list)[k] = fresh;
    }
    makeThumbnailViewArray();
    setRelatedDispArg(false);
}

void TKRAutolayoutThumbnailAllModeView::removeAllThumbnailItems()
{
    thumbArray()->clear();
    afterListChange(true);
}

void TKRAutolayoutThumbnailAllModeView::removeThumbnailItemFromFilePath(const QString& path)
{
    const SharedPhotoList list = thumbArray();
    for (qsizetype k = list->size() - 1; k >= 0; --k)
        if (!list->at(k)->isFixedPhoto() && list->at(k)->filePath() == path)
            list->removeAt(k);
    afterListChange(true);
}

void TKRAutolayoutThumbnailAllModeView::removeThumbnailItemFromFileIndex(qint64 shownIndex)
{
    removeThumbnailAtViewIndex(shownIndex);
    afterListChange(true);
}

void TKRAutolayoutThumbnailAllModeView::afterListChange(bool removal)
{
    makeThumbnailViewArray();
    if (removal && m_isActiveView) {
        if (delegate())
            delegate()->changedThumbnailCount();
        postSelectThumbnail();
    }
    m_isClear = false;
}

void TKRAutolayoutThumbnailAllModeView::applyFilter()
{
    makeThumbnailViewArray();
    postSelectThumbnail();
}

void TKRAutolayoutThumbnailAllModeView::refreshThumbnailItem(const ItemRef& item)
{
    if (!item || !item->isVisible())
        return;
    setRelatedDispArg(false);
    update();
    m_isClear = false;
}

void TKRAutolayoutThumbnailAllModeView::calcThumbnailViewFrame()
{
    setRelatedDispArg(false);
    update();
}

void TKRAutolayoutThumbnailAllModeView::setScrollPointOfActiveThumbnail()
{
    scrollToCurrentPhoto();
}

// ---- layout ----

void TKRAutolayoutThumbnailAllModeView::setRelatedDispArg(bool withImageRects)
{
    const double w = widthOfThumbnail();
    const double h = heightOfThumbnail();
    const QSizeF pane = paneSize();
    const qint64 columns =
        w > 0 ? std::max<qint64>(1, qint64(std::floor((pane.width() - kAutolayoutAllModeScrollerRoom) / w))) : 1;
    const qint64 count = viewArray().size();
    const qint64 rows = (count + columns - 1) / columns;
    foundation::ThumbGridGeometry geometry;
    geometry.cellWidth = w;
    geometry.cellHeight = h;
    geometry.columns = columns;
    geometry.isWide = false;
    geometry.count = count;
    geometry.frameSize = QSizeF(std::max(w, pane.width()), std::max(double(rows) * h, pane.height()));
    setLayoutGeometry(geometry);
    setFrameSizeWrap();
    setThumbnailDisps(withImageRects);
    makeToolTip();
}

// ---- keys, menu, preview ----

bool TKRAutolayoutThumbnailAllModeView::performKeyEquivalent(QKeyEvent* event)
{
    if (!isFirstResponder(this) || event->type() != QEvent::KeyPress)
        return TKRAutolayoutBaseThumbnailView::performKeyEquivalent(event);
    if (event->key() == Qt::Key_Space) {
        SimplePreView();
        return true;
    }
    const QString text = event->text();
    const bool deleteChar = !text.isEmpty() && (text.front() == QChar(0x7F) || text.front() == QChar(kAutolayoutForwardDeleteChar));
    if (deleteChar || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        removeSharedThumbnails(selectedFilePathArray(), selIndexes());
        return true;
    }
    return TKRAutolayoutBaseThumbnailView::performKeyEquivalent(event);
}

QMenu* TKRAutolayoutThumbnailAllModeView::menuForEvent(QContextMenuEvent* event)
{
    // The base selects for the menu and watches it once it is returned.
    return delegate() ? delegate()->makeMenu(event) : nullptr;
}

void TKRAutolayoutThumbnailAllModeView::SimplePreView()
{
    const ItemList selected = selectedThumbnail();
    if (selected.isEmpty())
        return;
    ItemList all;
    for (const ItemRef& photo : *thumbArray())
        all.append(photo);
    // One photo: every photo of the list, hidden ones too, from that one on.
    const PreviewPaths preview = previewPaths(selected, all);
    platform::NotificationCenter::defaultCenter().post(
        palettes::kSimplePreview, this,
        {{palettes::kPreviewType, m_type}, {palettes::kPreviewStartIndex, preview.startIndex},
         {palettes::kPreviewFilePaths, preview.paths}});
}

// ---- the mode view ----

TKRAutolayoutThumbnailAllModeView::Mode::Mode()
{
    m_grid = new TKRAutolayoutThumbnailAllModeView;
    m_area.reset(BaseThumbnailView::makeScrollArea(m_grid));
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

TKRAutolayoutThumbnailAllModeView::Mode::~Mode()
{
    m_grid->setDelegate(nullptr);
}

QWidget* TKRAutolayoutThumbnailAllModeView::Mode::modeWidget()
{
    return m_area.get();
}

#include "organizer/TKROrgBaseThumbnailView.h"

#include "palettes/PalettesKeys.h"
#include "platform/NotificationCenter.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

#include <algorithm>

// The operations of the photo list's mode-view protocol that all its grids
// answer alike.

void TKROrgBaseThumbnailView::selectThumbnail(const QStringList& paths)
{
    const QSet<QString> chosen(paths.begin(), paths.end());
    for (const ItemPtr& item : viewArray())
        item->setSelect(chosen.contains(item->filePath()));
    rebuildSelIndexes();
    setActiveIndex(currentIndex());
    m_selection.setBaseIndex(currentIndex());
}

void TKROrgBaseThumbnailView::rotateThumbnail(const QStringList& paths, int degrees)
{
    const QSet<QString> chosen(paths.begin(), paths.end());
    for (const ItemPtr& item : thumbnailArray())
        if (chosen.contains(item->filePath()))
            item->setRotate(item->rotate() + degrees); // kept within 0-359 by the item
}

void TKROrgBaseThumbnailView::addThumbnailItem(const OrgItemPtr& item)
{
    if (item)
        insertThumbnailItem(item, int(insertIndexOfThumbnailItem(*item)));
}

void TKROrgBaseThumbnailView::insertThumbnailItem(const OrgItemPtr& item, int index)
{
    if (!item)
        return;
    ItemList all = thumbnailArray();
    all.insert(std::clamp<qsizetype>(index, 0, all.size()), item);
    setThumbnailItems(all);
    showInsertedItem(item);
    reportCountChanged();
    m_isClear = false;
}

void TKROrgBaseThumbnailView::reloadThumbnail(const QString& path)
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

void TKROrgBaseThumbnailView::removeAllThumbnailItems()
{
    if (thumbnailArray().isEmpty() && viewArray().isEmpty())
        return;
    setThumbnailItems({});
    makeThumbnailViewArray();
    afterRemoval();
}

void TKROrgBaseThumbnailView::removeThumbnailItemFromFilePath(const QString& path)
{
    ItemList all = thumbnailArray();
    for (qsizetype k = all.size() - 1; k >= 0; --k)
        if (all.at(k)->filePath() == path)
            all.removeAt(k);
    setThumbnailItems(all);
    hideRemovedPath(path);
    afterRemoval();
}

void TKROrgBaseThumbnailView::refreshThumbnailItem(const OrgItemPtr& item)
{
    if (!item || !item->isVisible())
        return;
    m_isClear = false;
    // The photo list refreshes after every photo it adds and every thumbnail
    // it makes: a burst of them lays the grid out once, when the calls queued
    // with them are done, not once per photo over the whole list.
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_layoutPending)
                return;
            setRelatedDispArg(false);
            m_layoutPending = false;
            update();
        },
        Qt::QueuedConnection);
}

void TKROrgBaseThumbnailView::calcThumbnailViewFrame()
{
    setRelatedDispArg(remakesImageRectsOnFrame());
    update();
}

void TKROrgBaseThumbnailView::afterRemoval()
{
    if (m_isActiveView) {
        rebuildSelIndexes();
        reportCountChanged();
        postSelectThumbnail();
    }
    m_isClear = false;
}

void TKROrgBaseThumbnailView::applyFilter()
{
    makeThumbnailViewArray();
    postSelectThumbnail();
}

void TKROrgBaseThumbnailView::setScrollPointOfActiveThumbnail()
{
    scrollToCurrentPhoto();
}

bool TKROrgBaseThumbnailView::previewOrDeleteKey(QKeyEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    if (event->key() == Qt::Key_Space) {
        SimplePreView();
        return true;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        removeSharedThumbnails(selectedFilePathArray());
        return true;
    }
    return false;
}

QMenu* TKROrgBaseThumbnailView::menuForEvent(QContextMenuEvent* event)
{
    // The base selects for the menu and watches it once it is returned.
    return m_delegate ? m_delegate->makeMenu(event) : nullptr;
}

/*
 * Draws the favourites as text rows and rebuilds those rows on a worker. The pane edits
 * m_thumbnailBaseArray on its side; rebuild() copies it into m_snapshot under a mutex, and the
 * worker reads only that copy, so later edits cannot disturb a running rebuild. The worker turns
 * the snapshot into grid items, and drawing and tool tips then read them through viewArray().
 * Edits therefore stay invisible until rebuild() is called. After a full rebuild the scroll
 * position is restored on the main thread.
 */
#include "catalogue/ui/FavoriteThumbnailView.h"

#include "platform/MainThread.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>

#include <cmath>

namespace {

// Inset and text height together take 45 of the row's 48 units, so a full text box stays inside
// its row.
constexpr double kFavoriteTextInset = 5;
constexpr double kFavoriteTextHeight = 40;

// Draws text in box: on one line centred on the row when it fits, else from
// the top, wrapped at words within the box; elide ends the last visible line
// with an ellipsis, otherwise it is clipped.
void drawFavoriteText(QPainter& painter, const QString& text, const QRectF& box, double rowCentre, bool elide)
{
    const QFontMetricsF metrics(painter.font());
    if (metrics.horizontalAdvance(text) <= box.width()) {
        painter.drawText(QRectF(box.x(), rowCentre - metrics.height() / 2, box.width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
        return;
    }
    QTextLayout layout(text, painter.font());
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    QList<QTextLine> lines;
    // An invalid line marks the end of the text. The width has to be set on a line before the next
    // one is created, because it decides where the next line starts.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
        lines.append(line);
    }
    layout.endLayout();
    painter.save();
    painter.setClipRect(box);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QTextLine& line = lines[i];
        const bool lastVisible = i + 1 < lines.size() && line.y() + 2 * line.height() > box.height();
        if (elide && lastVisible) {
            // Takes the whole remaining text, not just this line's words, so that elidedText() has
            // something to cut and shows the ellipsis.
            const QString rest = text.mid(line.textStart());
            painter.drawText(QPointF(box.x(), box.y() + line.y() + line.ascent()),
                             metrics.elidedText(rest, Qt::ElideRight, box.width()));
            break;
        }
        line.draw(&painter, box.topLeft());
        // Reached for clipped text: the line that crosses the lower edge is still drawn, cut by
        // the clip rectangle, and the later ones are skipped.
        if (line.y() + line.height() > box.height())
            break;
    }
    painter.restore();
}

} // namespace

FavoriteThumbnailView::FavoriteThumbnailView(QWidget* parent)
    : RowListThumbnailView(kRowHeight, parent)
{
    m_sortedBy = 5;
    setIsInfoView(true);
    m_metrics.thumbnailSize = QSizeF(0, 40);
    m_metrics.addWidth = 8;
    m_metrics.addHeight = 8;
    m_metrics.infoViewAddBottomHeight = 18;
    m_metrics.thumbnailSizeRate = 0.8;
    // DisplayFavoriteView acts on the first selected index alone, which suits a single selection.
    setAllowMutiSelect(false);
}

FavoriteThumbnailView::~FavoriteThumbnailView()
{
    // The worker runs this class's override and uses its snapshot and mutex, so it must end before
    // those members are destroyed.
    stopThumbnailThreads();
}

void FavoriteThumbnailView::removeThumbailBaseItem(qsizetype index)
{
    // Taken before the change, so that it records what the user was looking at.
    keepVisibleRect();
    if (index >= 0 && index < m_thumbnailBaseArray.size())
        m_thumbnailBaseArray.removeAt(index);
}

void FavoriteThumbnailView::exchangeThumbnailBaseItemAtIndex(qsizetype first, qsizetype second)
{
    keepVisibleRect();
    if (first >= 0 && second >= 0 && first < m_thumbnailBaseArray.size() && second < m_thumbnailBaseArray.size())
        m_thumbnailBaseArray.swapItemsAt(first, second);
}

void FavoriteThumbnailView::replaceThumbnailBaseItemAtIndex(qsizetype index, const structFavoriteItem& item)
{
    if (index >= 0 && index < m_thumbnailBaseArray.size())
        m_thumbnailBaseArray[index] = item;
}

void FavoriteThumbnailView::deleteAllItem()
{
    keepVisibleRect();
    m_thumbnailBaseArray.clear();
}

void FavoriteThumbnailView::keepVisibleRect()
{
    m_oldScrollRect = visibleRect();
}

void FavoriteThumbnailView::rebuild()
{
    {
        // The lock covers only the copy and is released before the worker is asked for, since the
        // worker takes the same mutex.
        std::lock_guard lock(m_snapshotMutex);
        m_snapshot = m_thumbnailBaseArray;
    }
    makeBackgroundImageArray({}, true);
}

void FavoriteThumbnailView::threadSub_BackgroundImageArray(const QString&, bool isParent)
{
    QList<structFavoriteItem> snapshot;
    {
        std::lock_guard lock(m_snapshotMutex);
        snapshot = m_snapshot;
    }
    if (isParent) {
        // A full rebuild first stops thumbnail making and empties the grid, so no row of the
        // former list remains beside the new ones.
        stopMakingThumbnail();
        removeThumbnailAllObject();
        makeThumbnailViewArray();
    }
    ItemList items;
    items.reserve(snapshot.size());
    for (const structFavoriteItem& entry : std::as_const(snapshot)) {
        // A cancelled listing leaves before addThumbnailObjects(), so a half-made list is never
        // added.
        if (isListingCancelled()) {
            qInfo("Stop Read PageTemplate !!!!");
            return;
        }
        auto item = std::make_shared<TKRFavoriteThumbnailItem>();
        item->setThumbData(entry.registeredName(), entry.bookInfo());
        items.append(item);
    }
    addThumbnailObjects(items);
    if (!isParent || isListingCancelled())
        return;
    makeThumbnailViewArray();
    updateThumbnailView(false, true, true);
    // Scroll bars are widgets and may be touched only on the main thread.
    platform::runOnMainThread(
        [this] {
            // The current row stays in view, near where the list was before the rebuild.
            const qint64 current = currentIndex();
            // With no current row, or with the first one, the scroll position is left alone.
            if (current <= 0 || !enclosingScrollArea())
                return;
            const QRectF row(0, double(current) * kRowHeight, width(), kRowHeight);
            QRectF kept = m_oldScrollRect;
            // For a kept view from 0 to 240 and current row 5 (240 to 288), the view moves down
            // one row to 48 and just fits. For row 7, ending at 384, one row is not enough, so the
            // branch below scrolls to the row itself. Upwards, a view starting at 96 with row 2 at
            // its top moves to 48, which also shows the row above.
            if (row.bottom() > kept.bottom())
                kept.translate(0, kRowHeight);
            else if (row.top() < kept.top() + kRowHeight)
                kept.moveTop(std::max(0.0, kept.top() - kRowHeight));
            if (row.bottom() > kept.bottom()) {
                scrollRectToVisible(row);
            } else {
                QScrollArea* area = enclosingScrollArea();
                area->horizontalScrollBar()->setValue(int(kept.x()));
                area->verticalScrollBar()->setValue(int(kept.y()));
            }
        },
        true);
}

void FavoriteThumbnailView::makeToolTip()
{
    // The names are gathered in row order, because toolTipAt() uses the row number as index into
    // them.
    m_toolTipNames.clear();
    for (const ItemPtr& item : viewArray())
        if (const auto* favorite = dynamic_cast<const TKRFavoriteThumbnailItem*>(item.get()))
            m_toolTipNames.append(favorite->registeredName());
}

QString FavoriteThumbnailView::toolTipAt(const QPointF& point) const
{
    const qint64 row = rowAt(point);
    return row >= 0 && row < m_toolTipNames.size() ? m_toolTipNames.at(row) : QString();
}

void FavoriteThumbnailView::drawByDrawRect(QPainter& painter, const QRectF& rect)
{
    drawAllBackRect(painter, rect);
    const ItemList items = viewArray();
    // Only rows that are both on screen and in the area to repaint are drawn.
    for (const qint64 k : indexesOfThumbnailsInRect(visibleRect().intersected(rect))) {
        // The grid's indexes are checked against the copy of the items taken above, which may be
        // shorter.
        if (k >= items.size())
            break;
        if (const auto* item = dynamic_cast<const TKRFavoriteThumbnailItem*>(items[k].get()))
            drawFavoriteRow(painter, *item);
    }
}

void FavoriteThumbnailView::drawFavoriteRow(QPainter& painter, const TKRFavoriteThumbnailItem& item)
{
    const QRectF row = item.thumbnailDisps().backRect;
    // For a row 500 wide, the name column is 200: its text runs from 5 to 190 and the info text
    // from 205 to 490, so both stay clear of the dividing line at 200.
    const double leftWidth = row.width() * 2 / 5;
    painter.save();
    QFont font = this->font();
    font.setPointSizeF(12);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::Text));
    const double centre = row.y() + row.height() / 2;
    drawFavoriteText(painter, item.registeredName(),
                     QRectF(row.x() + kFavoriteTextInset, row.y() + kFavoriteTextInset, leftWidth - 15,
                            kFavoriteTextHeight),
                     centre, true);
    drawFavoriteText(painter, item.bookInfo(),
                     QRectF(row.x() + leftWidth + kFavoriteTextInset, row.y() + kFavoriteTextInset,
                            row.width() * 3 / 5 - 15, kFavoriteTextHeight),
                     centre, false);
    painter.setPen(QPen(Qt::darkGray, 0.5));
    // Half the pen's width above the edge, so the whole stroke falls inside this row.
    painter.drawLine(QPointF(row.left(), row.bottom() - 0.25), QPointF(row.right(), row.bottom() - 0.25));
    painter.drawLine(QPointF(row.x() + leftWidth, row.top()), QPointF(row.x() + leftWidth, row.bottom()));
    painter.restore();
}

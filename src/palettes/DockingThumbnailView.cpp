/*
 * Adds palette behaviour to the base thumbnail grid: keys, sideways scrolling, drag data, tool
 * tips, use counts and previews. It reaches the view around it through gridOwner(), which carries
 * the status line and the horizontal scroller, and it works without one. Key handling changes the
 * selection first and then brings the current cell into view. A listing tells the owner on the
 * main thread before it starts and after it ends, so workers have to be stopped before the grid is
 * torn down. Use counts are kept per path until a notification clears them.
 */
#include "palettes/DockingThumbnailView.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/FoundationKeys.h"
#include "foundation/PhotoGridCells.h"
#include "foundation/TKRUtils_system.h"
#include "foundation/ui/ToolTipRequest.h"
#include "foundation/UiPictures.h"
#include "model/book/BookKeys.h"
#include "palettes/DockingView.h"
#include "palettes/PalettesKeys.h"
#include "palettes/PalettesShellServices.h"
#include "platform/MainThread.h"
#include "platform/Pasteboard.h"
#include "project/ui/AlbumImageUse.h"
#include "project/ui/ProjectFlowKeys.h"

#include <QAction>
#include <QDropEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// These must equal the values type() returns; draggingTypeOfTab switches on the same numbers.
constexpr qint64 kPaletteOrganizerType = 9;
constexpr qint64 kPalettePirolexType = 16;
constexpr qint64 kPaletteFolderType = 4;
constexpr qint64 kPalettePageType = 3;
const QColor kPaletteInfoSelected = QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3);
// Sideways wheel movement in the one-row layout, points per notch.
constexpr double kPaletteWheelStep = 10;
constexpr double kPaletteFontSize = 14;
constexpr double kPaletteSizeRate = 0.8;
constexpr char32_t kForwardDeleteKey = 0xF728;

bool paletteShiftIn(Qt::KeyboardModifiers m) { return m.testFlag(Qt::ShiftModifier); }
bool paletteOptionIn(Qt::KeyboardModifiers m) { return m.testFlag(Qt::AltModifier); }

} // namespace

DockingThumbnailView::DockingThumbnailView(QWidget* parent)
    : BaseThumbnailView(parent)
{
    // Starting values; a pane replaces the size rate later through setThumbRate.
    setThumbnailSizeRate(kPaletteSizeRate);
    setThumnailFontSize(kPaletteFontSize);
    // A badge count walks the whole book; the counts hold until it changes.
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const QString& name : {book::kMakeToolTipOfFolder, project::kCreateNewAlbum,
                                project::kDeleteCurrentAlbum, book::kUpdateThumbnailNotification})
        m_observers.push_back(platform::ObserverGuard(
            center, center.addObserver(name, nullptr, [this](const platform::Notification&) {
                // Posted with the grid as context so that a report from a worker cannot
                // reach a grid destroyed before the event loop gets to it.
                platform::queueOnMainThread(this, [this] { forgetUsedCounts(); });
            })));
}

DockingThumbnailView::~DockingThumbnailView()
{
    // The listing override reaches the pane: no worker may outlive this part.
    stopThumbnailThreads();
    // The callbacks capture this, so they are dropped before the members they use.
    m_observers.clear();
}

DockingView* DockingThumbnailView::pane() const
{
    // The QPointer turns null when the pane widget is destroyed. The pane also clears it in its
    // own destructor, because the grid, as its child, is still alive while the pane's own part is
    // already gone.
    return m_pane.data();
}

void DockingThumbnailView::setPane(DockingView* pane)
{
    m_pane = pane;
}

DockingGridOwner* DockingThumbnailView::gridOwner() const
{
    // Unlike m_pane this is a plain pointer that does not clear itself: whoever sets it has to
    // reset it before the owner goes away.
    if (m_gridOwner)
        return m_gridOwner;
    return m_pane.data();
}

// ---- drag payloads ----

QString DockingThumbnailView::draggingTypeOfTab(qint64 type)
{
    switch (type) {
    case 0: return foundation::kBoxThumbnailDragging;
    case 1: return foundation::kStencilThumbnailDragging;
    case 2: return foundation::kSloppyThumbnailDragging;
    case 3: return foundation::kPageThumbnailDragging;
    case 4: return foundation::kFolderThumbnailDragging;
    case 9: return foundation::kOrganizerThumbnailDragging;
    case 11: return foundation::kBoardThumbnailDragging;
    case 12: return foundation::kIllustThumbnailDragging;
    case 13: return foundation::kGuideLineThumbnailDrapping;
    case 14: return foundation::kPageTemplateThumbnailDrapping;
    case 16: return foundation::kPirolexFolderThumbnailDrapping;
    default: return foundation::kBaseThumbnailDragging;
    }
}

QString DockingThumbnailView::draggingType() const
{
    return draggingTypeOfTab(type());
}

DockingThumbnailView::ItemPtr DockingThumbnailView::currentShownItem() const
{
    // Works on one snapshot of the shown items, so the bounds check and the access see the same
    // list. A current index of -1 or past the end gives null.
    const ItemList items = viewArray();
    const qint64 current = currentIndex();
    return current >= 0 && current < items.size() ? items.at(current) : nullptr;
}

QImage DockingThumbnailView::reducedDragImage(const QImage& image, int maxSide)
{
    // Images within the limit are not enlarged. With maxSide 100, a 400 x 200 image becomes 100 x
    // 50 and an 80 x 60 one stays as it is.
    if (image.isNull() || std::max(image.width(), image.height()) <= maxSide)
        return image;
    return image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QString DockingThumbnailView::originalPathOfItem(const BaseThumbnailItem& item) const
{
    return item.filePath();
}

void DockingThumbnailView::writeDragPayload(QMimeData* data) const
{
    if (!data)
        return;
    // Organizer and Pirolex grids write their own list below; the other types leave the payload to
    // the base class.
    if (type() != kPaletteOrganizerType && type() != kPalettePirolexType) {
        BaseThumbnailView::writeDragPayload(data);
        return;
    }
    const ItemList items = viewArray();
    QVariantList entries;
    for (const qint64 k : m_selection.selIndexes()) {
        // Selection indexes outside the snapshot are skipped, so a selection older than the list
        // cannot read past its end.
        if (k < 0 || k >= items.size())
            continue;
        const BaseThumbnailItem& item = *items[k];
        QVariantMap entry{{book::kDropFilePath, item.filePath()},
                          {book::kDropRotation, qint64(item.rotate())}};
        // The original path is an extra key for organizer items; Pirolex entries carry just the
        // file path and the rotation.
        if (type() == kPaletteOrganizerType)
            entry.insert(book::kDropOriginalPath, originalPathOfItem(item));
        entries.append(entry);
    }
    platform::ArchiveEncoder list(foundation::kThumbnailListClassName);
    list.encodeValue(foundation::kThumbnailListKey, entries);
    // The format comes from draggingType(), the same type acceptsDrop looks for; a grid that
    // changes one side would refuse its own drags.
    data->setData(platform::pasteboardMimeType(draggingType()), list.encodedData());
}

bool DockingThumbnailView::acceptsDrop(const QDropEvent* event) const
{
    return isDropFromThisApplication(event) && dataType(draggingType(), event->mimeData());
}

// ---- keys ----

bool DockingThumbnailView::performKeyEquivalent(QKeyEvent* event)
{
    // Other key events, such as a release, go to the base untouched.
    if (event->type() != QEvent::KeyPress)
        return BaseThumbnailView::performKeyEquivalent(event);
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const int key = event->key();
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
    switch (key) {
    case Qt::Key_Space:
        SimplePreView();
        update();
        scrollToCurrent();
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Without a scroll area there is nothing to page through, so the base decides about the
        // key.
        if (!enclosingScrollArea())
            return BaseThumbnailView::performKeyEquivalent(event);
        scrollByKey(key);
        update();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (isWide()) {
            // One row: the selection stays, the current item comes into view.
            update();
            scrollToCurrent();
            return true;
        }
        // In the layout with several rows, Up and Down share the Option with Shift check of Left
        // and Right: Down counts as forward, Up as backward.
        [[fallthrough]];
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (paletteOptionIn(modifiers) && paletteShiftIn(modifiers) && allowMutiSelect()) {
            // The key is used up, but selectToEnd needs at least one item: with an empty list its
            // last index would be -1.
            if (viewArray().isEmpty())
                return true;
            const QList<qint64> before = selIndexes();
            selectToEnd(forward);
            afterArrowKey(before);
            return true;
        }
        break;
    default:
        // Forward delete is recognised by the character the event carries and not by its key code.
        if (!event->text().isEmpty() && event->text().front().unicode() == kForwardDeleteKey) {
            deleteSelectedFile();
            update();
            return true;
        }
        break;
    }
    const bool handled = BaseThumbnailView::performKeyEquivalent(event);
    // The base may have moved the current item, so scrolling waits until it has handled the arrow.
    if (handled && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down))
        scrollToCurrent();
    return handled;
}

void DockingThumbnailView::selectToEnd(bool forward)
{
    const qint64 last = viewArray().size() - 1;
    qint64 current = currentIndex();
    // Without a current item the range starts at the opposite end, which selects the whole list in
    // either direction.
    if (current < 0)
        current = forward ? 0 : last;
    QList<qint64> range;
    const qint64 from = forward ? current : 0;
    const qint64 to = forward ? last : current;
    const qint64 end = forward ? last : 0;
    // The end goes in first and the loop skips it, so it appears once. With six items and item 2
    // current, forward gives 5, 2, 3, 4 and backward gives 0, 1, 2.
    range.append(end);
    for (qint64 k = from; k <= to; ++k)
        if (k != end)
            range.append(k);
    m_selection.setSelIndexArray(range);
    m_selection.setBaseIndex(end);
}

void DockingThumbnailView::afterArrowKey(const QList<qint64>& before)
{
    Q_UNUSED(before); // cells are drawn from the selection flags as a whole
    // selectToEnd writes only to m_selection; these calls carry the change on to the rest of the
    // grid before the view scrolls.
    setSelectState();
    postSelectThumbnail();
    update();
    scrollToCurrent();
}

void DockingThumbnailView::scrollToCurrent()
{
    const qint64 current = currentIndex();
    if (current < 0)
        return;
    const QRectF cell = geometry().cellRect(current);
    // In the one-row layout the owner scrolls, so that its own scroller follows. With 100 to 400
    // visible, a cell ending at 450 scrolls to 450 - 300 = 150, and a cell starting at 60 scrolls
    // to 60.
    if (DockingGridOwner* owner = gridOwner(); owner && isWide()) {
        const QRectF visible = visibleRect();
        const double range = width() - visible.width();
        if (range > 0) {
            if (cell.right() > visible.right())
                owner->scrollHorizontallyTo(cell.right() - visible.width());
            else if (cell.left() < visible.left())
                owner->scrollHorizontallyTo(cell.left());
        }
    }
    // Also serves the layout with several rows and a grid without an owner.
    scrollRectToVisible(cell);
}

bool DockingThumbnailView::scrollByKey(int key)
{
    // The result says just whether there is a scroll area. A key that moves nothing, at an end or
    // with the scroller hidden, still gives true.
    QScrollArea* area = enclosingScrollArea();
    if (!area)
        return false;
    const QRectF visible = visibleRect();
    if (isWide()) {
        DockingGridOwner* owner = gridOwner();
        if (!owner || owner->isHorizontalScrollerHidden())
            return true;
        const double value = owner->horizontalScrollerValue();
        // The furthest left edge: a grid 1000 wide with 300 visible stops at 700, and a grid
        // narrower than the view at 0. The scroller value beside it is a fraction from 0 to 1, so
        // it is compared with the two ends and not with maxX.
        const double maxX = std::max(0.0, width() - visible.width());
        switch (key) {
        case Qt::Key_Home: if (value > 0) owner->scrollHorizontallyTo(0); break;
        case Qt::Key_End: if (value < 1) owner->scrollHorizontallyTo(maxX); break;
        case Qt::Key_PageUp:
            if (value > 0)
                owner->scrollHorizontallyTo(std::max(0.0, visible.x() - visible.width()));
            break;
        case Qt::Key_PageDown:
            if (value < 1)
                owner->scrollHorizontallyTo(std::min(maxX, visible.x() + visible.width()));
            break;
        default: break;
        }
        return true;
    }
    QScrollBar* vertical = area->verticalScrollBar();
    // The content fits, so there is nothing to scroll, yet the key counts as handled.
    if (vertical->maximum() <= 0)
        return true;
    // With a height of 1000, 400 visible and the view at 300, Page Down aims for 700 and stops at
    // 600; Page Up aims for -100 and stops at 0.
    const double maxY = std::max(0.0, height() - visible.height());
    const auto toInt = [](double v) { return int(std::lround(v)); };
    switch (key) {
    case Qt::Key_Home: if (visible.y() > 0) vertical->setValue(0); break;
    case Qt::Key_End: if (visible.y() < maxY) vertical->setValue(toInt(maxY)); break;
    case Qt::Key_PageUp: vertical->setValue(toInt(std::max(0.0, visible.y() - visible.height()))); break;
    case Qt::Key_PageDown: vertical->setValue(toInt(std::min(maxY, visible.y() + visible.height()))); break;
    default: break;
    }
    return true;
}

void DockingThumbnailView::scrollWheel(QWheelEvent* event)
{
    QScrollArea* area = enclosingScrollArea();
    if (!isWide() || !area) {
        event->ignore(); // the scroll area scrolls as usual
        return;
    }
    // Qt reports 120 units for a usual wheel notch. A delta of -240 is -2 notches, which moves the
    // view 20 points to the right; smooth devices give fractions.
    const double notches = event->angleDelta().x() / 120.0;
    if (notches != 0) {
        const QRectF visible = visibleRect();
        const double x = std::clamp(visible.x() - kPaletteWheelStep * notches, 0.0,
                                    std::max(0.0, double(width()) - visible.width()));
        // Going through the owner keeps its scroller in step; without one the area's bar is moved
        // directly.
        if (DockingGridOwner* owner = gridOwner())
            owner->scrollHorizontallyTo(x);
        else
            area->horizontalScrollBar()->setValue(int(std::lround(x)));
    }
    // Accepted even without sideways movement, so a vertical turn does not reach the scroll area
    // in the one-row layout.
    event->accept();
}

// ---- listing ----

void DockingThumbnailView::threadMain_BackgroundImageArray(const QString& path)
{
    // The pane is told on the main thread; no lock is held while waiting for it.
    platform::runOnMainThread(
        [this] {
            // The owner is looked up inside the main-thread block, since that is where a pane
            // detaches itself, and it may be gone by the second block.
            if (DockingGridOwner* owner = gridOwner())
                owner->waitTumbnail();
        },
        true);
    // The listing runs on the calling thread, between the owner's waiting notice and its update.
    BaseThumbnailView::threadMain_BackgroundImageArray(path);
    platform::runOnMainThread(
        [this] {
            if (DockingGridOwner* owner = gridOwner()) {
                // The count is refreshed first, then the scroller, whose range depends on the
                // grid's width after the listing.
                owner->updateTumbnail();
                owner->horizonScrollUpdate();
            }
        },
        true);
    setNeedsDisplay();
}

// ---- info strip ----

void DockingThumbnailView::drawInfoString(QPainter& painter, const BaseThumbnailItem& item)
{
    if (!isInfoView())
        return;
    if (type() == kPalettePageType) {
        BaseThumbnailView::drawInfoString(painter, item);
        return;
    }
    const foundation::ThumbGridMetrics& m = metrics();
    const double zoom = m.thumbnailSizeRate;
    // With the constructor's values this is 14 * 0.8 = 11.2 pixels, which at 96 dpi becomes 8.4
    // points further down.
    const double fontSize = thumnailFontSize() * zoom;
    const QRectF cell = item.thumbnailDisps().backRect;
    // The strip is measured up from the cell's bottom. With addHeight 20, infoViewAddBottomHeight
    // 30 and zoom 0.8 it starts (10 + 30) * 0.8 = 32 above it.
    const double top = cell.y() + cell.height() - (m.addHeight * 0.5 + double(m.infoViewAddBottomHeight)) * zoom;
    // Leaves 10 on either side; a cell of 20 or less has no room and gets no strip.
    const double textWidth = cell.width() - 20;
    // Written as a negated comparison, so a NaN size is turned away too.
    if (!(textWidth > 0) || !(fontSize > 0))
        return;
    // While both right-click flags are set, a selected item is drawn with the plain window
    // background.
    const bool selectedLook =
        item.isSelected() && !(m_selection.rightClickNow() && m_selection.contextMenuIsSelection());
    painter.fillRect(QRectF(cell.x() + 10, top, textWidth, fontSize + 1),
                     selectedLook ? kPaletteInfoSelected : palette().color(QPalette::Window));

    QFont font = this->font();
    font.setBold(true);
    // Sizes are in points of the grid, which are device-independent pixels.
    font.setPointSizeF(fontSize * 72.0 / std::max(1, logicalDpiY()));
    const QRectF box(cell.x() + 10, top - 3, textWidth, 2 * zoom * double(m.infoViewAddBottomHeight));
    const QFontMetricsF metrics(font, this);
    // Pen, font and clip are restored at the end, so they do not carry over to whatever the
    // painter draws next.
    painter.save();
    painter.setPen(Qt::black);
    painter.setFont(font);
    // The clip cuts off text that runs below the box when two lines are taller than the room for
    // them.
    painter.setClipRect(box, Qt::IntersectClip);
    double y = box.y();
    for (const QString& line : foundation::photogrid::twoLineText(infoString(item), font, textWidth)) {
        painter.drawText(QRectF(box.x(), y, textWidth, metrics.height()), Qt::AlignHCenter, line);
        y += metrics.height();
    }
    painter.restore();
}

// ---- tool tips ----

void DockingThumbnailView::removeAllToolTips()
{
    m_toolTipRects.clear();
    m_toolTipStrings.clear();
}

void DockingThumbnailView::makeToolTip()
{
    // Starts from empty lists, so an early return below leaves the grid without tips and not with
    // old ones.
    removeAllToolTips();
    const foundation::ThumbGridMetrics& m = metrics();
    const double rate = m.thumbnailSizeRate;
    const double cellWidth = (m.thumbnailSize.width() + m.addWidth) * rate;
    const double cellHeight = (m.thumbnailSize.height() + m.addHeight + m.infoViewAddBottomHeight) * rate;
    if (cellWidth <= 0 || cellHeight <= 0)
        return;
    // Only whole cells count: a width of 450 with cells of 100 gives 4 columns. The size check
    // above keeps the division from meeting zero.
    const qint64 rows = qint64(height() / cellHeight);
    const qint64 columns = qint64(width() / cellWidth);
    if (rows < 1 || columns < 1)
        return;
    const ItemList items = viewArray();
    qint64 k = 0;
    for (qint64 row = 0; row < rows && k < items.size(); ++row) {
        for (qint64 column = 0; column < columns && k < items.size(); ++column, ++k) {
            const QString text = toolTipOfItem(*items[k]);
            // An item without text still takes its cell, because continue runs the loop's ++k and
            // column step.
            if (text.isEmpty())
                continue;
            m_toolTipRects.append(QRectF(column * cellWidth + m.addWidth * 0.5, row * cellHeight + m.addHeight * 0.5,
                                         m.thumbnailSize.width(), m.thumbnailSize.height()));
            m_toolTipStrings.append(text);
        }
    }
}

QString DockingThumbnailView::toolTipOfItem(const BaseThumbnailItem& item) const
{
    const QString name = item.fileName();
    // Drops just the last suffix: "a.b.jpg" shows as "a.b".
    return name.isEmpty() ? QString() : QFileInfo(name).completeBaseName();
}

void DockingThumbnailView::addToolTipRect(const QRectF& rect, const QString& text)
{
    // Both lists have to grow together, since toolTipAt pairs a rectangle with the text at the
    // same index.
    m_toolTipRects.append(rect);
    m_toolTipStrings.append(text);
}

QString DockingThumbnailView::toolTipAt(const QPointF& point) const
{
    // Where rectangles overlap, the one added first wins.
    for (qsizetype i = 0; i < m_toolTipRects.size(); ++i)
        if (m_toolTipRects[i].contains(point))
            return m_toolTipStrings.value(i);
    return {};
}

bool DockingThumbnailView::event(QEvent* event)
{
    if (foundation::answerToolTipRequest(this, event, [this](QPoint point) { return toolTipAt(point); }, false))
        return true;
    return BaseThumbnailView::event(event);
}

// ---- badges ----

QString DockingThumbnailView::usedCountImageName(qint64 count)
{
    if (count <= 0)
        return {};
    // Nine uses still have a picture of their own; from ten on they share "more", and zero or less
    // gives no name and so no image.
    if (count <= 9)
        return QStringLiteral("maisuu_num_%1").arg(count);
    return QStringLiteral("maisuu_num_more");
}

QImage DockingThumbnailView::usedCountImage(qint64 count)
{
    const QString name = usedCountImageName(count);
    if (name.isEmpty())
        return {};
    return foundation::uiImage(name);
}

qsizetype DockingThumbnailView::usedCountInBook(const QString& path) const
{
    // A hit skips the walk through the book, which matters because the count may be asked for
    // again with each repaint.
    if (const auto found = m_usedCounts.constFind(path); found != m_usedCounts.cend())
        return *found;
    std::shared_ptr<TKRAlbumObject> album;
    if (PalettesShellServices* shell = PalettesShellServices::instance())
        album = shell->getAlbumObject();
    const qsizetype count = project::existImagePathNumFromAlbum(album.get(), path);
    // Zero is remembered as well, so an unused photo is not counted again until forgetUsedCounts
    // runs.
    m_usedCounts.insert(path, count);
    return count;
}

void DockingThumbnailView::forgetUsedCounts()
{
    m_usedCounts.clear();
    update();
}

// ---- preview and menu actions ----

void DockingThumbnailView::SimplePreView()
{
    // For the other palette types this does nothing, so the space key there just repaints and
    // scrolls to the current item.
    if (type() != kPaletteFolderType && type() != kPalettePirolexType)
        return;
    const ItemList selected = selectedThumbnail();
    if (selected.isEmpty())
        return;
    const PreviewPaths preview = previewPaths(selected, thumbnailArray());
    platform::NotificationCenter::defaultCenter().post(palettes::kSimplePreview, this,
                                                       {{palettes::kPreviewType, type()},
                                                        {palettes::kPreviewStartIndex, preview.startIndex},
                                                        {palettes::kPreviewFilePaths, preview.paths}});
}

void DockingThumbnailView::openOtherApplication(const QAction* item)
{
    if (!item)
        return;
    // An action without a map or without the key gives an empty string, which is passed on as it
    // is.
    const QString application = item->data().toMap().value(QStringLiteral("url")).toString();
    if (AppDelegateServices* delegate = AppDelegateServices::instance())
        delegate->openFilesAtProgram(application, selectedFiles(), false);
}

void DockingThumbnailView::openProperty()
{
    TKRUtils::openInformationWindow(selectedFiles());
}

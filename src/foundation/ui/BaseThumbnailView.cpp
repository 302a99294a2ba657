#include "foundation/ui/BaseThumbnailView.h"

#include "foundation/FoundationKeys.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"

#include <QEvent>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>

#include <QKeyEvent>

#include <algorithm>
#include <cmath>

// What a request from another thread needs of the grid: the grid's address,
// cleared when it goes. Only the main thread reads or writes `view`.
struct BaseThumbnailView::Life {
    BaseThumbnailView* view = nullptr;
    std::atomic<bool> displayPending{false};
};

namespace {

// A frame larger than this is not a size a widget can take.
constexpr double kMaxFrameExtent = QWIDGETSIZE_MAX;

// The scaled thumbnails one grid keeps, in KB: a few screens full.
constexpr qsizetype kScaledThumbnailCacheKB = 16 * 1024;

// Relayouts caused by the layout itself (a scroller appearing) run at most this
// often in a row, so that two layouts that undo each other cannot loop.
constexpr int kMaxRelayoutPasses = 3;

} // namespace

BaseThumbnailView::BaseThumbnailView(QWidget* parent)
    : QWidget(parent), m_life(std::make_shared<Life>()), m_scaledThumbnails(kScaledThumbnailCacheKB)
{
    m_life->view = this;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(true);
}

BaseThumbnailView::~BaseThumbnailView()
{
    stopThumbnailThreads();
    stopObserveFolder();
    m_life->view = nullptr;
    stopObservingMenu();
    // The viewport drops this filter itself; it may be half destroyed by now.
}

QScrollArea* BaseThumbnailView::makeScrollArea(BaseThumbnailView* grid, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(false);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setFocusProxy(grid);
    area->setWidget(grid);
    return area;
}

QScrollArea* BaseThumbnailView::enclosingScrollArea() const
{
    // Asked of the viewport each time: while a scroll area is destroyed it is
    // no longer one, and the grid's workers can still reach for it then.
    return m_viewport ? qobject_cast<QScrollArea*>(m_viewport->parentWidget()) : nullptr;
}

QRectF BaseThumbnailView::visibleRect() const
{
    if (!m_viewport)
        return QRectF(rect());
    return QRectF(QPointF(-x(), -y()), QSizeF(m_viewport->size())).intersected(QRectF(rect()));
}

void BaseThumbnailView::setType(qint64 type)
{
    m_type = type;
    if (type == 3)
        m_sortedBy = 4; // pages sort by their index in the book
}

bool BaseThumbnailView::isWide() const
{
    return geometry().isWide;
}

qint64 BaseThumbnailView::xDisp() const
{
    return geometry().columns;
}

QSizeF BaseThumbnailView::frameSizeTmp() const
{
    std::lock_guard lock(m_arraysMutex);
    return m_frameSizeTmp;
}

foundation::ThumbGridGeometry BaseThumbnailView::geometry() const
{
    std::lock_guard lock(m_arraysMutex);
    return m_geometry;
}

BaseThumbnailView::PreviewPaths BaseThumbnailView::previewPaths(const ItemList& selected, const ItemList& all)
{
    PreviewPaths preview;
    if (selected.size() == 1) {
        const QString chosen = selected.front()->filePath();
        for (qsizetype i = 0; i < all.size(); ++i) {
            preview.paths.append(all[i]->filePath());
            if (preview.paths.back() == chosen)
                preview.startIndex = i; // the last equal path wins
        }
    } else {
        for (const ItemPtr& item : selected)
            preview.paths.append(item->filePath());
    }
    return preview;
}

void BaseThumbnailView::setLayoutGeometry(const foundation::ThumbGridGeometry& geometry)
{
    std::lock_guard lock(m_arraysMutex);
    m_geometry = geometry;
    m_geometry.count = m_viewArray.size();
    m_frameSizeTmp = geometry.frameSize;
}

BaseThumbnailView::ItemList BaseThumbnailView::thumbnailArray() const
{
    std::lock_guard lock(m_arraysMutex);
    return m_thumbnailArray;
}

BaseThumbnailView::ItemList BaseThumbnailView::viewArray() const
{
    std::lock_guard lock(m_arraysMutex);
    return m_viewArray;
}

void BaseThumbnailView::setThumbnailArray(const ItemList* list)
{
    platform::runOnMainThread(
        [this] {
            m_selection.removeSelIndexes();
            setSelectState();
        },
        true);
    if (list)
        setNeedsDisplay();
    else
        platform::runOnMainThread([this] { m_prevViewRect = QRectF(); }, true);
}

void BaseThumbnailView::addThumbnailArray(const ItemList* list)
{
    if (list)
        setNeedsDisplay();
    else
        platform::runOnMainThread([this] { m_prevViewRect = QRectF(); }, true);
}

void BaseThumbnailView::addThumbnailObjects(const ItemList& items)
{
    std::lock_guard lock(m_arraysMutex);
    m_thumbnailArray.append(items);
}

void BaseThumbnailView::makeThumbnailViewArray()
{
    std::lock_guard lock(m_arraysMutex);
    m_viewArray = m_thumbnailArray;
    m_geometry.count = m_viewArray.size();
}

void BaseThumbnailView::removeThumbnailAllObject()
{
    std::lock_guard lock(m_arraysMutex);
    m_thumbnailArray.clear();
    m_viewArray.clear();
    m_geometry.count = 0;
}

void BaseThumbnailView::removeThumbnailObject(const ItemPtr& item)
{
    std::lock_guard lock(m_arraysMutex);
    m_thumbnailArray.removeAll(item);
    m_viewArray.removeAll(item);
    m_geometry.count = m_viewArray.size();
}

void BaseThumbnailView::updateThumbnailView(bool scrollTop, bool isNeedThumbnailMake, bool isNeedThumbnailDraw)
{
    if (!isNeedThumbnailDraw)
        return;
    platform::runOnMainThread([this] { m_selection.setBaseIndex(-1); }, true);
    if (scrollTop) {
        platform::runOnMainThread(
            [this] {
                if (QScrollArea* area = enclosingScrollArea()) {
                    area->horizontalScrollBar()->setValue(0);
                    area->verticalScrollBar()->setValue(0);
                }
            },
            true);
    }
    if (isNeedThumbnailMake)
        setRelatedDispArg(false);
    m_isClear = false;
    setNeedsDisplay();
    postSelectThumbnail();
}

void BaseThumbnailView::setRelatedDispArg(bool withImageRects)
{
    struct Seen {
        QSizeF visible;
        std::optional<QSizeF> window;
        double frameHeight = 0;
    } seen;
    platform::runOnMainThread(
        [this, &seen] {
            // The viewport itself, the grid's parent, answers even while its
            // scroll area is being destroyed.
            const QWidget* port = m_viewport ? m_viewport.data() : parentWidget();
            seen.visible = port ? QSizeF(port->size()) : QSizeF(size());
            if (const QWidget* top = window(); top != this)
                seen.window = QSizeF(top->size());
            seen.frameHeight = height();
        },
        true);

    foundation::ThumbGridLayoutInput input;
    input.visibleSize = seen.visible;
    input.windowSize = seen.window;
    input.frameHeight = seen.frameHeight;
    input.wasWide = isWide();
    input.count = viewArray().size();
    const foundation::ThumbGridLayoutResult result =
        foundation::layoutThumbGrid(m_metrics, input, QSizeF(widthOfThumbnail(), heightOfThumbnail()));
    {
        std::lock_guard lock(m_arraysMutex);
        m_geometry = result.geometry;
        m_frameSizeTmp = result.geometry.frameSize;
    }

    const bool onMain = platform::isMainThread();
    const bool outermost = onMain && !m_inRelayout;
    if (outermost)
        m_inRelayout = true;
    platform::runOnMainThread([this] { setFrameSizeWrap(); }, true);
    setThumbnailDisps(withImageRects);
    platform::runOnMainThread([this] { makeToolTip(); }, true);
    if (result.wideChanged) {
        platform::NotificationCenter::defaultCenter().postOnMainThread(
            foundation::kChangeScrollDirection, this, {{platform::kNotificationObjectKey, m_type}});
    }
    if (!outermost)
        return;
    // Applying the frame may show or hide a scroller, which changes the
    // visible area the layout was made for.
    for (int pass = 0; m_relayoutPending && pass < kMaxRelayoutPasses; ++pass) {
        m_relayoutPending = false;
        setRelatedDispArg(withImageRects);
    }
    m_relayoutPending = false;
    m_inRelayout = false;
}

void BaseThumbnailView::setThumbnailDisps(bool withImageRects)
{
    const ItemList items = viewArray();
    const foundation::ThumbGridGeometry g = geometry();
    for (qsizetype k = 0; k < items.size(); ++k) {
        BaseThumbnailItem& item = *items[k];
        ThumbDisps disps = item.thumbnailDisps();
        disps.backRect = g.cellRect(k);
        if (withImageRects)
            disps.thumbRect = calcThumbnailRect(disps.backRect, item);
        item.setThumbDisps(disps);
    }
}

QRectF BaseThumbnailView::calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const
{
    return m_metrics.calcThumbnailRect(cell, QSizeF(item.smallThumbCGImage().size()));
}

double BaseThumbnailView::heightOfThumbnail() const
{
    return m_metrics.heightOfThumbnail();
}

double BaseThumbnailView::widthOfThumbnail() const
{
    return m_metrics.widthOfThumbnail();
}

qint64 BaseThumbnailView::thumbIndexAtPoint(const QPointF& point) const
{
    return geometry().thumbIndexAtPoint(point, thumbnailArray().size());
}

qint64 BaseThumbnailView::indexOfThumbnailAtPoint(const QPointF& point) const
{
    return geometry().indexAtPoint(point);
}

QList<qint64> BaseThumbnailView::indexesOfThumbnailsInRect(const QRectF& rect) const
{
    return geometry().indexesInRect(rect);
}

void BaseThumbnailView::setFrameSizeWrap()
{
    applyFrameSize(frameSizeTmp());
}

void BaseThumbnailView::applyFrameSize(const QSizeF& frame)
{
    const auto extent = [](double v) { return int(std::clamp(std::ceil(v), 0.0, kMaxFrameExtent)); };
    const QSize target(extent(frame.width()), extent(frame.height()));
    if (target != size())
        resize(target);
}

void BaseThumbnailView::setNeedsDisplay()
{
    if (platform::isMainThread()) {
        update();
        return;
    }
    std::shared_ptr<Life> life = m_life;
    if (life->displayPending.exchange(true))
        return; // one request is on its way already
    platform::runOnMainThread(
        [life] {
            life->displayPending = false;
            if (life->view)
                life->view->update();
        },
        false);
}

void BaseThumbnailView::drawThumbnailLater(const ItemPtr& item)
{
    platform::runOnMainThread(
        [life = m_life, item] {
            if (life->view)
                life->view->drawThumbnailAndInfoString(item);
        },
        false);
}

void BaseThumbnailView::drawThumbnailAndInfoString(const ItemPtr& item)
{
    if (!item)
        return;
    // Cells out of sight are drawn when they come into view; marking them
    // would only grow the region of a large grid to repaint.
    const QRectF cell = item->thumbnailDisps().backRect;
    if (cell.intersects(visibleRect()))
        update(cell.toAlignedRect());
}

void BaseThumbnailView::setDropCursorThumbIndex(qint64 index)
{
    if (m_dropCursorThumbIndex == index)
        return;
    m_dropCursorThumbIndex = index;
    update();
}

void BaseThumbnailView::postSelectThumbnail()
{
    platform::NotificationCenter::defaultCenter().postOnMainThread(foundation::kSelectThumbnail, this);
}

bool BaseThumbnailView::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && isGridKey(static_cast<QKeyEvent*>(event))) {
        // The grid's keys win over the window's shortcuts while it has the focus.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::ParentChange) {
        // Inside a scroll area the grid follows the size of its visible part.
        if (m_viewport)
            m_viewport->removeEventFilter(this);
        m_viewport = nullptr;
        QWidget* port = parentWidget();
        auto* area = port ? qobject_cast<QScrollArea*>(port->parentWidget()) : nullptr;
        if (area && area->viewport() == port) {
            m_viewport = port;
            port->installEventFilter(this);
        }
    }
    return QWidget::event(event);
}

bool BaseThumbnailView::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport is compared by identity: while the scroll area is being torn down it is no
    // longer a scroll area, and the viewport still sends events to its filters.
    if (watched == m_viewport.data() && event->type() == QEvent::Resize) {
        if (m_inRelayout)
            m_relayoutPending = true;
        else
            setRelatedDispArg(false);
    }
    return QWidget::eventFilter(watched, event);
}

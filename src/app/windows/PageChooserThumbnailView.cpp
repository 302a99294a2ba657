/*
 * Shows pages as a grid in one of two modes set by Settings: with check boxes, where a click flips
 * a page's box, or with the selection of the base view. fill() makes the boxes, then the items,
 * then starts the image worker. Items that are not visible stay in thumbnailArray() but are left
 * out of viewArray(), so a cell index counts shown pages, while thumbIndex() is the page's
 * position and the index into m_checkBoxArray. Layout goes through setRelatedDispArg(), which
 * stores the geometry that placing and drawing then rely on.
 */
#include "app/windows/PageChooserThumbnailView.h"

#include "app/windows/PageCheckBoxes.h"
#include "foundation/FoundationKeys.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <utility>

namespace app {

namespace {

const QColor kChooserLabelSelected = QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3);
constexpr double kChooserLabelFontSize = 11;
// Relayouts caused by the layout itself (a scroller appearing) run at most this often in a row.
constexpr int kChooserRelayoutPasses = 3;

} // namespace

PageChooserThumbnailView::PageChooserThumbnailView(const Settings& settings, const QSizeF& frame, QWidget* parent)
    : DockingPageThumbnailView(parent), m_settings(settings), m_setup(pageChooserSetup(frame, settings.columns))
{
    setType(3);
    // The same sizes go to m_metrics for the base class and stay in m_setup for the layout here,
    // so a change to one has to be made in the other.
    m_metrics.isInfoView = true;
    m_metrics.infoViewAddBottomHeight = qint64(kPageChooserInfoHeight);
    m_metrics.addWidth = m_setup.addWidth;
    m_metrics.addHeight = m_setup.addHeight;
    m_metrics.thumbnailSize = m_setup.thumbnailSize;
    m_metrics.thumbnailSizeRate = 1;
    setAllowMutiSelect(settings.allowMultipleSelection);
    setAcceptDrops(false);
    resize(frame.toSize());
}

// The worker is stopped while the object is still whole; after this body the members of this class
// are destroyed and virtual calls reach only the base.
PageChooserThumbnailView::~PageChooserThumbnailView() { stopThumbnailThreads(); }

// ---- filling ----

void PageChooserThumbnailView::fill(const TKRAlbumObject::PageList& pages)
{
    // Boxes are made for every page, candidate or not, which keeps the box index equal to the page
    // position. They come first so that a layout run for the items finds them.
    makeCheckBoxes(m_settings.checkBoxes ? pages.size() : 0);
    createAllPageImageMaking(&pages);
    // The images are the pages' own; the worker draws each cell as it comes.
    makeBackgroundImageArray(QString(), true);
}

void PageChooserThumbnailView::makeCheckBoxes(qint64 count)
{
    qDeleteAll(m_checkBoxArray);
    m_checkBoxArray.clear();
    for (qint64 position = 0; position < count; ++position) {
        QCheckBox* box = makePageCheckBox(this, position);
        connect(box, &QCheckBox::clicked, this, [this] { clickDeleteCheckBox(); });
        m_checkBoxArray.append(box);
    }
    // New boxes take over the last answer given to canAddDeletePage(); after a refill they would
    // otherwise be usable even when no more ticks are allowed.
    enablePageCheckBoxes(m_checkBoxArray, m_canAddDeletePage);
}

int PageChooserThumbnailView::createThumbnailItemWithPageObj(const TKRAlbumObject::PageRef& page, qint64 index)
{
    const qsizetype before = thumbnailArray().size();
    const int result = DockingPageThumbnailView::createThumbnailItemWithPageObj(page, index);
    const ItemList items = thumbnailArray();
    // Without this test, a call that added no item would change the last item of an earlier page.
    if (items.size() > before) {
        // A chooser shows every page as the book has it, read or not.
        if (auto* item = dynamic_cast<DockingPageThumbnailItem*>(items.last().get()))
            item->setIsMaskFlag(false);
        items.last()->setIsVisible(!m_settings.candidatesOnly || checkCanDelete(index));
    }
    return result;
}

void PageChooserThumbnailView::makeThumbnailViewArray()
{
    // Keeps the order and closes the gaps: with pages 1 and 3 visible out of five, cells 0 and 1
    // show them, and their thumbIndex() remains 1 and 3.
    ItemList shown;
    for (const ItemPtr& item : thumbnailArray())
        if (item->isVisible())
            shown.append(item);
    setViewArray(shown);
}

QString PageChooserThumbnailView::infoString(const BaseThumbnailItem& item) const
{
    return DockingPageThumbnailView::infoString(item);
}

// ---- layout ----

void PageChooserThumbnailView::setRelatedDispArg(bool withImageRects)
{
    platform::runOnMainThread(
        [this, withImageRects] {
            // Applying the frame may show or hide a scroller and so change the
            // visible part the layout was made for.
            if (m_inLayout) {
                // A call from within the running layout only leaves this mark and returns; the
                // loop below then lays out again with the changed visible part. The limit on
                // passes ends the case where a scroller comes and goes in turn.
                m_layoutPending = true;
                return;
            }
            m_inLayout = true;
            int pass = 0;
            do {
                m_layoutPending = false;
                layOut(withImageRects);
            } while (m_layoutPending && ++pass < kChooserRelayoutPasses);
            m_inLayout = false;
        },
        true);
}

void PageChooserThumbnailView::layOut(bool withImageRects)
{
    const QScrollArea* area = enclosingScrollArea();
    const QWidget* port = area ? area->viewport() : parentWidget();
    // Measures the viewport inside a scroll area, else the parent, else the view itself when it
    // has neither.
    const QSizeF visible = port ? QSizeF(port->size()) : QSizeF(size());
    // The geometry is stored first because setThumbnailDisps() reads the cell rects from it.
    setLayoutGeometry(pageChooserLayout(m_setup, visible, viewArray().size()));
    setFrameSizeWrap();
    setThumbnailDisps(withImageRects);
    makeToolTip();
}

void PageChooserThumbnailView::setThumbnailDisps(bool withImageRects)
{
    const ItemList items = viewArray();
    const foundation::ThumbGridGeometry g = geometry();
    QList<QCheckBox*> placed;
    for (qsizetype k = 0; k < items.size(); ++k) {
        BaseThumbnailItem& item = *items[k];
        // The rects are copied, changed and set back together, so the old thumbRect survives a
        // pass without image rects.
        ThumbDisps disps = item.thumbnailDisps();
        disps.backRect = g.cellRect(k);
        if (withImageRects)
            disps.thumbRect = calcThumbnailRect(disps.backRect, item);
        item.setThumbDisps(disps);
        const qint64 position = item.thumbIndex();
        if (position >= 0 && position < m_checkBoxArray.size())
            placed.append(m_checkBoxArray.at(position));
    }
    // Widgets may be touched only on the main thread. The lambda refers to the local lists, so it
    // has to finish before this method returns.
    platform::runOnMainThread(
        [this, &items, &placed] {
            // Boxes of pages not shown now are hidden, as they would otherwise stay at the place
            // of an earlier layout.
            for (QCheckBox* box : std::as_const(m_checkBoxArray))
                if (!placed.contains(box))
                    box->hide();
            for (const ItemPtr& item : items) {
                const qint64 position = item->thumbIndex();
                if (position >= 0 && position < m_checkBoxArray.size())
                    placePageCheckBox(m_checkBoxArray.at(position), item->thumbnailDisps().backRect);
            }
        },
        true);
}

QRectF PageChooserThumbnailView::calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const
{
    return pageChooserThumbnailRect(cell, m_setup, QSizeF(double(item.width()), double(item.height())));
}

// ---- drawing ----

void PageChooserThumbnailView::drawThumbnail(QPainter& painter, BaseThumbnailItem& item)
{
    ThumbDisps disps = item.thumbnailDisps();
    // Computed again from the item's present size, since the layout may have run without image
    // rects or before that size was known.
    disps.thumbRect = calcThumbnailRect(disps.backRect, item);
    item.setThumbDisps(disps);
    // The negated form also stops on NaN, which fails both comparisons.
    if (!(disps.thumbRect.width() > 0 && disps.thumbRect.height() > 0))
        return;
    // The stored thumbnail, upright; a page without one shows its frame only.
    drawThumbnailImage(painter, item.smallThumbCGImage(), disps.thumbRect, 0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(Qt::NoBrush);
    // The inset of half a unit keeps the line, 1 wide, inside the thumbnail instead of astride its
    // edge.
    painter.drawRect(disps.thumbRect.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

void PageChooserThumbnailView::drawInfoString(QPainter& painter, const BaseThumbnailItem& item)
{
    const QRectF cell = item.thumbnailDisps().backRect;
    if (cell.isEmpty())
        return;
    const bool selectedLook =
        item.isSelected() && !(m_selection.rightClickNow() && m_selection.contextMenuIsSelection());
    const QRectF text = pageChooserLabelRect(cell, m_settings.labelLeft);
    painter.save();
    // The label stays in its own cell, off the next cell's check box.
    painter.setClipRect(cell);
    painter.fillRect(pageChooserLabelBackRect(cell, m_settings.labelLeft),
                     selectedLook ? kChooserLabelSelected : palette().color(QPalette::Window));
    QFont font = this->font();
    font.setBold(true);
    // Turns 11 units of 1/72 inch into 11 pixels: at 96 dpi the size becomes 11 * 72 / 96 = 8.25
    // points. The lower bound of 1 avoids a division by zero.
    font.setPointSizeF(kChooserLabelFontSize * 72.0 / std::max(1, logicalDpiY()));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, this);
    // The label rect is the cell's width less 10 but starts labelLeft into the cell, so it can
    // pass the right edge. In a cell of 300 with labelLeft 25, the 290 are cut to 275 and the text
    // is elided to fit. A start beyond the cell gives a negative width, which is raised to 0
    // below.
    const double width = std::min(text.width(), cell.right() - text.left());
    painter.drawText(QRectF(text.topLeft(), QSizeF(std::max(0.0, width), text.height())),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     metrics.elidedText(infoString(item), Qt::ElideRight, std::max(0.0, width)));
    painter.restore();
}

// ---- check boxes ----

void PageChooserThumbnailView::canAddDeletePage(bool canAdd)
{
    // Kept for boxes made later and for mouseUp(), which asks it before flipping a box.
    m_canAddDeletePage = canAdd;
    enablePageCheckBoxes(m_checkBoxArray, canAdd);
}

void PageChooserThumbnailView::clickDeleteCheckBox()
{
    if (m_clickDeleteCheckBox)
        m_clickDeleteCheckBox();
}

qint64 PageChooserThumbnailView::positionAtPoint(const QPointF& point) const
{
    const qint64 k = indexOfThumbnailAtPoint(point);
    const ItemList items = viewArray();
    // Turns the cell index into the page position; a point off the cells gives -1.
    return k >= 0 && k < items.size() ? items.at(k)->thumbIndex() : -1;
}

// ---- mouse and keys ----

QMenu* PageChooserThumbnailView::menuForEvent(QContextMenuEvent*) { return nullptr; }

bool PageChooserThumbnailView::performKeyEquivalent(QKeyEvent* event)
{
    // Escape goes on to the window, which treats it as its Cancel.
    return event->key() != Qt::Key_Escape;
}

void PageChooserThumbnailView::prepareDragImage(const QPointF&) {}

void PageChooserThumbnailView::mouseDown(QMouseEvent* event, int clickCount)
{
    if (m_settings.checkBoxes) {
        // Remembers the page under the press, or -1, for mouseUp() to compare with the page under
        // the release.
        m_selectIndex = positionAtPoint(event->position());
        return;
    }
    DockingPageThumbnailView::mouseDown(event, clickCount);
    // Decides for the whole drag whether it draws the rubber band or selects the page it began on.
    m_pressOnPage = indexOfThumbnailAtPoint(m_seletionPoint) >= 0;
    m_draggedFromPage = false;
}

void PageChooserThumbnailView::mouseDragged(QMouseEvent* event)
{
    if (m_settings.checkBoxes)
        return;
    if (!m_pressOnPage) {
        // From between the pages: the rubber band.
        BaseThumbnailView::mouseDragged(event);
        return;
    }
    // From a page: it is selected (nothing is dragged).
    if (m_draggedFromPage)
        return;
    // Only the first move of a drag gets this far. If the page is already selected, the selection
    // is left as it is.
    m_draggedFromPage = true;
    if (!m_selection.isSelected(indexOfThumbnailAtPoint(m_seletionPoint))) {
        m_isNotDrag = true;
        selectThumbnail(m_seletionPoint, event->modifiers(), false);
        m_isNotDrag = false;
    }
}

void PageChooserThumbnailView::mouseUp(QMouseEvent* event)
{
    if (m_settings.checkBoxes) {
        const qint64 position = positionAtPoint(event->position());
        // Reading the pressed page also clears it, so a later release without a press of its own
        // matches nothing.
        const qint64 pressed = std::exchange(m_selectIndex, -1);
        if (position < 0 || position != pressed)
            return;
        QCheckBox* box = position < m_checkBoxArray.size() ? m_checkBoxArray.at(position) : nullptr;
        if (box && flipsPageCheckBox(pressed, position, m_canAddDeletePage, box->isChecked()))
            box->setChecked(!box->isChecked());
        // setChecked() does not emit clicked(), so the handler is called here. It also runs when
        // the flip was refused, with the ticks unchanged.
        clickDeleteCheckBox();
        return;
    }
    if (m_isDrag) {
        // The band ends where the button was let go.
        selectMouseRange(event->position());
        BaseThumbnailView::mouseUp(event);
    } else if (m_draggedFromPage) {
        // The page was selected during the drag, so the base's handling of a release is left out
        // and only the pressed state is reset.
        m_isDown = false;
    } else {
        BaseThumbnailView::mouseUp(event);
    }
    m_pressOnPage = false;
    m_draggedFromPage = false;
    // Posted after a release in selection mode whether or not the selection changed; check box
    // mode has returned above.
    platform::NotificationCenter::defaultCenter().post(foundation::kSelectThumbnail);
}

} // namespace app

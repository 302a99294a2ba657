/*
 * Keeps a picture and a scrolling strip of thumbnails arranged in one pane. setParts comes first,
 * since the layout and scrolling calls use both parts without checking them. From then on the
 * picture's isFit decides the arrangement, and the picture calls layOutPictureAndStrip whenever a
 * press or release changes it.
 */
#include "foundation/ui/ExpandPane.h"

#include "foundation/FoundationKeys.h"
#include "foundation/ui/ExpandPictureView.h"
#include "foundation/ui/PhotoThumbnailView.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// The pane's edges stay this far from picture and strip.
constexpr int kExpandPaneInset = 2;

} // namespace

ExpandPane::ExpandPane(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

ExpandPane::~ExpandPane()
{
    // The observer goes first, so no notification reaches a half-destroyed pane. The picture is a
    // child widget that QWidget's destructor deletes later, so its pointer back must be cleared
    // here.
    m_previewObserver.reset();
    if (m_picture)
        m_picture->setPane(nullptr);
}

void ExpandPane::setParts(ExpandPictureView* picture, PhotoThumbnailView* strip)
{
    m_picture = picture;
    m_picture->setParent(this);
    m_picture->setPane(this);
    m_strip = strip;
    m_thumbScrolView = BaseThumbnailView::makeScrollArea(m_strip, this);
    m_thumbScrolView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, so that the strip's height never changes.
    m_thumbScrolView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const double height = m_strip->heightOfThumbnail();
    // The rate is the wanted side over the present height; the test above avoids a division by
    // zero.
    if (height > 0)
        m_strip->setThumbnailSizeRate(PhotoThumbnailView::kStripCellSide / height);

    // Only this pane's picture: another expand mode's Space is not ours.
    auto& center = platform::NotificationCenter::defaultCenter();
    m_previewObserver = platform::ObserverGuard(
        center, center.addObserver(foundation::kSimplePreviewDispModeNotification, m_picture,
                                   [this](const platform::Notification&) { showStripPreview(); }));
}

double ExpandPane::stripHeight() const
{
    const QScrollBar* scroller = m_thumbScrolView->horizontalScrollBar();
    const double scrollerHeight =
        m_thumbScrolView->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : scroller->sizeHint().height();
    return m_strip->heightOfThumbnail() + scrollerHeight;
}

void ExpandPane::layOutPictureAndStrip()
{
    const QRect inner = rect().adjusted(kExpandPaneInset, kExpandPaneInset, -kExpandPaneInset, -kExpandPaneInset);
    if (m_picture->isFit()) {
        // In a pane 800 x 600 the inner part is 796 x 596. A strip height of 100.5 is rounded up
        // to 101, so the picture gets 495 and the strip starts at y = 497.
        const int strip = int(std::ceil(stripHeight()));
        m_picture->setGeometry(inner.x(), inner.y(), inner.width(), std::max(0, inner.height() - strip));
        m_thumbScrolView->setGeometry(inner.x(), inner.y() + inner.height() - strip, inner.width(), strip);
        m_thumbScrolView->show();
    } else {
        m_picture->setGeometry(inner);
        m_thumbScrolView->setGeometry(QRect());
        m_thumbScrolView->hide();
    }
    // The strip is marked for a new layout only after its scroll area has its new size.
    m_strip->setRelatedDispArg(true);
    m_strip->update();
}

void ExpandPane::scrollStripToCurrentPhoto()
{
    const BaseThumbnailView::ItemList selected = m_strip->selectedThumbnail();
    QScrollBar* horizontal = m_thumbScrolView->horizontalScrollBar();
    QScrollBar* vertical = m_thumbScrolView->verticalScrollBar();
    if (selected.isEmpty()) {
        horizontal->setValue(0);
        vertical->setValue(0);
        return;
    }
    // The last selected photo counts as the current one. A cell centred at x = 900 in an area 600
    // wide scrolls to 600; the scroll bar itself holds values within its range.
    const QRectF cell = selected.last()->thumbnailDisps().backRect;
    horizontal->setValue(int(std::trunc(cell.center().x() - m_thumbScrolView->width() / 2.0)));
    vertical->setValue(int(std::trunc(cell.top())));
}

void ExpandPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize before setParts has nothing to lay out.
    if (m_picture)
        layOutPictureAndStrip();
}

/*
 * Frames the page area of the autolayout window and holds the scrolling page view inside that
 * frame. The controller derives from the framed background widget, creates the page view and its
 * scroll area, and hands most calls straight on to the page view, so it keeps no page data of its
 * own. Resizing and taking a new album both end by recalculating the thumbnail size rate, because
 * either one changes what the rate is worked out from.
 */
#include "autolayout/TKRAutolayoutPageViewController.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>

TKRAutolayoutPageContentView::TKRAutolayoutPageContentView(QWidget* parent)
    : QWidget(parent)
{
}

void TKRAutolayoutPageContentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor::fromRgbF(0.8f, 0.8f, 0.8f), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-point inset centres the pen inside the widget: at a width of 100 the frame runs
    // from 0.5 to 99.5, while without it half of the right and bottom lines would fall outside and
    // be cut off.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

TKRAutolayoutPageViewController::TKRAutolayoutPageViewController(QWidget* parent)
    : TKRAutolayoutPageContentView(parent)
{
    m_thumbView = new TKRAutolayoutPageThumbnailView;
    m_scrollView = BaseThumbnailView::makeScrollArea(m_thumbView, this);
    // The areas fill the height; the row scrolls sideways, and a scroller
    // that is always there keeps the height, and so the areas' size, steady.
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto& center = platform::NotificationCenter::defaultCenter();
    // The callback captures this, so the guard is a member and is destroyed with the controller,
    // before QWidget deletes its child widgets.
    m_showChangeObserver = platform::ObserverGuard(
        center, center.addObserver(QStringLiteral("chnageValueFromShow"), nullptr,
                                   [this](const platform::Notification&) { m_thumbView->makeToolTip(); }));
}

TKRAutolayoutPageViewController::~TKRAutolayoutPageViewController() = default;

void TKRAutolayoutPageViewController::resizeEvent(QResizeEvent* event)
{
    TKRAutolayoutPageContentView::resizeEvent(event);
    // One point is left free on each side, or the scroll area would cover the frame that the base
    // class paints.
    m_scrollView->setGeometry(rect().adjusted(1, 1, -1, -1));
    // Must follow setGeometry, so that the rate is worked out with the scroll area at its new
    // size.
    m_thumbView->calcThumbnailSizeRate();
}

void TKRAutolayoutPageViewController::setInitialOrgData(const std::shared_ptr<TKRAlbumObject>& album,
                                                        bool fromOrganizerOrTemplate)
{
    // The flag is passed inverted: true from the caller reaches the page view as false.
    m_thumbView->makePageThumbnailArea(album, !fromOrganizerOrTemplate);
    m_thumbView->calcThumbnailSizeRate();
}

void TKRAutolayoutPageViewController::setLayoutBoxThumbnail(const QList<autolayout::LayoutSetEntry>& entries)
{
    m_thumbView->setLayoutBoxThumbnail(entries);
}

void TKRAutolayoutPageViewController::setBoxOfOrganizer(const QList<QStringList>& allotment)
{
    m_thumbView->setBoxOfOrganizer(allotment);
}

QList<QList<std::shared_ptr<TKROrganizerData>>> TKRAutolayoutPageViewController::sortedThumbnailsAtOrganizerData() const
{
    return m_thumbView->sortedThumbnailsAtOrganizerData();
}

TKRPageObject::ObjectList TKRAutolayoutPageViewController::allPageThumbnailBoxObject() const
{
    return m_thumbView->allThumbnailBoxObject();
}

QString TKRAutolayoutPageViewController::selectedXmlpageset() const
{
    return m_thumbView->xmlPageSetCount();
}

bool TKRAutolayoutPageViewController::isEdited() const
{
    return m_thumbView->isEdited();
}

void TKRAutolayoutPageViewController::setEdited()
{
    m_thumbView->setEdited(true);
}

void TKRAutolayoutPageViewController::cancelEdited()
{
    m_thumbView->setEdited(false);
}

bool TKRAutolayoutPageViewController::isEditedBoxLayoutSet() const
{
    return m_thumbView->isEditedBoxLayoutSet();
}

bool TKRAutolayoutPageViewController::isVisibleSelectBoxWndCtrlFlag() const
{
    return m_thumbView->isVisibleSelectBoxWndCtrlFlag();
}

void TKRAutolayoutPageViewController::setApplyOptionSettingsFlag(bool apply)
{
    m_thumbView->setApplyOptionSettingsFlag(apply);
}

void TKRAutolayoutPageViewController::cancelOperateThumbnailItemThread()
{
    m_thumbView->cancelOperateThumbnailItemThread();
}

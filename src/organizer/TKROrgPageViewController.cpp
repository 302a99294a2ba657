#include "organizer/TKROrgPageViewController.h"

#include "canvas/CanvasKeys.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

TKROrgPageViewController::TKROrgPageViewController(QWidget* parent)
    : QWidget(parent)
{
    m_thumbView = new TKROrgPageThumbnailView;
    m_scrollView = BaseThumbnailView::makeScrollArea(m_thumbView, this);
    handleFrameChangeSize();

    auto& center = platform::NotificationCenter::defaultCenter();
    m_observers.emplace_back(center, center.addObserver(canvas::kChnageValueFromShow, nullptr,
                                                        [this](const platform::Notification&) {
                                                            m_thumbView->makeToolTip();
                                                        }));
    m_observers.emplace_back(center, center.addObserver(organizer::kOrgAutodidChangeScrollOfAutoPageView, nullptr,
                                                        [this](const platform::Notification& notification) {
                                                            didChangeScrollOfAutolayoutPageView(notification);
                                                        }));
    // Both scroll bars: a bounds change of the clip view in either direction.
    connect(m_scrollView->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { didScroll(); });
    connect(m_scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { didScroll(); });
}

TKROrgPageViewController::~TKROrgPageViewController()
{
    m_observers.clear();
    // The strip joins its thumbnail pass in its destructor; it goes with the
    // scroll area, a child of this widget.
}

void TKROrgPageViewController::setInitialOrgData(const std::shared_ptr<TKRAlbumObject>& album)
{
    m_thumbView->makePageThumbnailArea(album);
    m_thumbView->calcThumbnailSizeRate();
}

void TKROrgPageViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    handleFrameChangeSize();
}

void TKROrgPageViewController::handleFrameChangeSize()
{
    m_scrollView->setGeometry(rect().adjusted(1, 1, -1, -1));
    m_thumbView->calcThumbnailSizeRate();
}

void TKROrgPageViewController::didScroll()
{
    platform::NotificationCenter::defaultCenter().post(
        organizer::kOrgAutoDidChangeScrollOfPageView, this,
        {{organizer::kOrgVisibleRectKey, QVariant::fromValue(m_thumbView->visibleRect())}});
}

void TKROrgPageViewController::didChangeScrollOfAutolayoutPageView(const platform::Notification& notification)
{
    const QRectF rect = notification.userInfo.value(organizer::kOrgVisibleRectKey).toRectF();
    // Scroll minimally so that the rectangle shows; none (the zero rectangle)
    // means the strip's origin.
    m_scrollView->ensureVisible(int(rect.left()), int(rect.top()), 0, 0);
    if (rect.width() > 0 || rect.height() > 0)
        m_scrollView->ensureVisible(int(rect.right()), int(rect.bottom()), 0, 0);
    m_scrollView->ensureVisible(int(rect.left()), int(rect.top()), 0, 0);
}

void TKROrgPageViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor::fromRgbF(0.8f, 0.8f, 0.8f));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

#include "organizer/TKROrgPageViewController.h"

#include "canvas/CanvasKeys.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

TKROrgPageViewController::TKROrgPageViewController(QWidget* parent)
    : QWidget(parent)
{
    m_thumbView = new TKROrgPageThumbnailView;
    m_scrollView = BaseThumbnailView::makeScrollArea(m_thumbView, this);
    // The strip's rate follows the height its scroll area shows. A pane laid
    // out before its window is shown gives the area its frame at once but the
    // shown part its size only as it is shown: the strip is laid out again then.
    m_scrollView->viewport()->installEventFilter(this);
    handleFrameChangeSize();

    organizer::linkPaneScrolling(this, *m_scrollView, *m_thumbView, organizer::kOrgAutoDidChangeScrollOfPageView,
                                 organizer::kOrgAutodidChangeScrollOfAutoPageView, m_observers);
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

bool TKROrgPageViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scrollView->viewport() && event->type() == QEvent::Show)
        m_thumbView->calcThumbnailSizeRate();
    return QWidget::eventFilter(watched, event);
}

void TKROrgPageViewController::handleFrameChangeSize()
{
    m_scrollView->setGeometry(rect().adjusted(1, 1, -1, -1));
    m_thumbView->calcThumbnailSizeRate();
}

void organizer::scrollToVisibleRect(QScrollArea& area, const QRectF& rect)
{
    area.ensureVisible(int(rect.left()), int(rect.top()), 0, 0);
    if (rect.width() > 0 || rect.height() > 0)
        area.ensureVisible(int(rect.right()), int(rect.bottom()), 0, 0);
    area.ensureVisible(int(rect.left()), int(rect.top()), 0, 0);
}

void organizer::linkPaneScrolling(QWidget* pane, QScrollArea& area, BaseThumbnailView& view, const QString& posted,
                                  const QString& followed, std::vector<platform::ObserverGuard>& observers)
{
    auto& center = platform::NotificationCenter::defaultCenter();
    observers.emplace_back(center, center.addObserver(canvas::kChnageValueFromShow, nullptr,
                                                      [&view](const platform::Notification&) { view.makeToolTip(); }));
    observers.emplace_back(center, center.addObserver(followed, nullptr, [&area](const platform::Notification& note) {
        scrollToVisibleRect(area, note.userInfo.value(kOrgVisibleRectKey).toRectF());
    }));
    // Both scroll bars: a bounds change of the clip view in either direction.
    const auto didScroll = [pane, &view, posted] {
        platform::NotificationCenter::defaultCenter().post(posted, pane,
                                                           {{kOrgVisibleRectKey, QVariant::fromValue(view.visibleRect())}});
    };
    QObject::connect(area.horizontalScrollBar(), &QScrollBar::valueChanged, pane, didScroll);
    QObject::connect(area.verticalScrollBar(), &QScrollBar::valueChanged, pane, didScroll);
}

void TKROrgPageViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor::fromRgbF(0.8f, 0.8f, 0.8f));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

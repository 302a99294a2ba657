#pragma once

#include "organizer/TKROrgPageThumbnailView.h"
#include "platform/NotificationCenter.h"

#include <QRectF>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QScrollArea;
class TKRAlbumObject;

namespace organizer {

// Between the page pane and the automatic layout pane: each side posts its
// visible rectangle ("visibleRect") when it scrolled, and the other scrolls to
// it.
inline const QString kOrgAutoDidChangeScrollOfPageView = QStringLiteral("OrgAutoDidChangeScrollOfPageView");
inline const QString kOrgAutodidChangeScrollOfAutoPageView = QStringLiteral("OrgAutodidChangeScrollOfAutoPageView");
inline const QString kOrgVisibleRectKey = QStringLiteral("visibleRect");

// Scrolls the area the least that shows the rectangle; none (the zero
// rectangle) means the origin.
void scrollToVisibleRect(QScrollArea& area, const QRectF& rect);
// What both panes of the exchange do with their page view in its scroll area:
// a scroll of either scroll bar posts `posted` (sender: pane) with the view's
// visible rectangle, `followed` scrolls the area to its rectangle, and
// "chnageValueFromShow" rebuilds the view's tool tips. The observers go into
// observers, which the pane clears before it goes.
void linkPaneScrolling(QWidget* pane, QScrollArea& area, BaseThumbnailView& view, const QString& posted,
                       const QString& followed, std::vector<platform::ObserverGuard>& observers);

} // namespace organizer

// The organizer's page pane: the page strip in a scroll area inset by one
// point inside a light grey frame. It keeps the strip's size rate with the
// pane, its tool tips with the display settings, and its scrolling in step
// with the automatic layout pane. The widget is the pane's content view.
//
// A scroll to a rectangle already visible moves nothing and so posts nothing,
// which ends the echo between the two panes.
class TKROrgPageViewController : public QWidget {
public:
    explicit TKROrgPageViewController(QWidget* parent = nullptr);
    ~TKROrgPageViewController() override;

    TKROrgPageThumbnailView* thumbView() const { return m_thumbView; }
    QScrollArea* scrollView() const { return m_scrollView; }

    // Builds the strip's pages from the book, then its size rate.
    void setInitialOrgData(const std::shared_ptr<TKRAlbumObject>& album);

    // Passed to the strip.
    void setIsDisplayAutolayout(bool display) { m_thumbView->setIsDisplayAutolayout(display); }
    QList<TKROrgPageThumbnailView::OrganizerDataList> sortedOrganizerData() const
    {
        return m_thumbView->sortedOrganizerData();
    }
    bool existAllSortedImageFile(QString* path) const { return m_thumbView->existAllSortedImageFile(path); }
    QList<TKROrgPageThumbnailView::OrgItemList> orgAllPageThumbArray() const
    {
        return m_thumbView->orgAllPageThumbArray();
    }
    void setUpDragOperation() { m_thumbView->setUpDragOperation(); }
    void autoAllocationMatching() { m_thumbView->autoAllocationMatching(); }
    bool isEdited() const { return m_thumbView->isEdited(); }
    void setEdited() { m_thumbView->setEdited(); }
    void cancelEdited() { m_thumbView->cancelEdited(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handleFrameChangeSize();

    TKROrgPageThumbnailView* m_thumbView = nullptr;
    QScrollArea* m_scrollView = nullptr;
    std::vector<platform::ObserverGuard> m_observers;
};

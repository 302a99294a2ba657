/*
 * Puts the page view into a scroll area inside the framed pane and links its scrolling to the page
 * strip in both directions. The thumbnail size rate is worked out again after the book is set and
 * after each resize.
 */
#include "autolayout/organizer/TKROrgAutolayoutPageViewController.h"

#include "organizer/TKROrgPageViewController.h"

#include <QResizeEvent>
#include <QScrollArea>

TKROrgAutolayoutPageViewController::TKROrgAutolayoutPageViewController(QWidget* parent)
    : TKROrgAutolayoutPageContentView(parent)
{
    m_thumbView = new TKROrgAutolayoutPageThumbnailView;
    m_scrollView = BaseThumbnailView::makeScrollArea(m_thumbView, this);
    organizer::linkPaneScrolling(this, *m_scrollView, *m_thumbView, organizer::kOrgAutodidChangeScrollOfAutoPageView,
                                 organizer::kOrgAutoDidChangeScrollOfPageView, m_observers);
}

TKROrgAutolayoutPageViewController::~TKROrgAutolayoutPageViewController()
{
    // Ends the scroll observers while the child widgets still exist; Qt deletes those only in the
    // base class's destructor.
    m_observers.clear();
}

void TKROrgAutolayoutPageViewController::setInitialOrgData(const std::shared_ptr<TKRAlbumObject>& album)
{
    m_thumbView->makePageThumbnailArea(album);
    m_thumbView->calcThumbnailSizeRate();
}

void TKROrgAutolayoutPageViewController::resizeEvent(QResizeEvent* event)
{
    TKROrgAutolayoutPageContentView::resizeEvent(event);
    // One pixel stays free on each side for the frame: a 300 by 200 pane gives a 298 by 198 scroll
    // area.
    m_scrollView->setGeometry(rect().adjusted(1, 1, -1, -1));
    m_thumbView->calcThumbnailSizeRate();
}

/*
 * Holds the pages behind the tabs and switches between them when a strip in the same window
 * announces a selection. The constructor creates both content views, but they become pages only
 * through addSelectBookTabViewItem. A tab's type doubles as its page index, so the order in which
 * pages are added matters.
 */
#include "catalogue/ui/SelectBookTabView.h"

#include "catalogue/ui/AddEditFavoriteView.h"
#include "catalogue/ui/CatalogueUiKeys.h"
#include "catalogue/ui/DisplayFavoriteView.h"
#include "catalogue/ui/TKRCreateNewBookViews.h"
#include "catalogue/ui/TKRNewDocumentView.h"
#include "foundation/TextValues.h"
#include "foundation/ui/WindowNumber.h"
#include "platform/NotificationKeys.h"

namespace {

// A number of the notification; -1 for anything else.
qint64 numberOrNone(const QVariant& value) { return foundation::isNumber(value) ? value.toLongLong() : -1; }

} // namespace

SelectBookTabView::SelectBookTabView(TKRConfigurationData& store, QWidget* parent) : QStackedWidget(parent)
{
    m_newDocumentView = new TKRNewDocumentView(store, this);
    m_favoriteViews = new TKRCreateNewBookViews(this);
    // The editor reads the book index too; when the choose pane could not (the
    // user has been told), it is not asked again.
    if (const NewDocumentView* pane = m_newDocumentView->visibleSubView(); pane && pane->isIndexRead())
        m_favoriteViews->setFavoriteViews(new DisplayFavoriteView, new AddEditFavoriteView(store));
    // Until they are added as pages, both views are plain children and would appear along with
    // this widget, one over the other.
    m_newDocumentView->hide();
    m_favoriteViews->hide();
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    m_tabObserver = platform::ObserverGuard(
        center, center.addObserver(catalogue::kChangedSelectBookTabNotification, nullptr,
                                   [this](const platform::Notification& n) { handleChangedSelectBookTab(n); }));
}

// Pages must be added in the order of their type numbers, choose (0) before favourites (1), or a
// tab would open the wrong page. An unknown type gets an empty page, which keeps later indexes in
// step.
void SelectBookTabView::addSelectBookTabViewItem(qint64 type)
{
    if (type == catalogue::kChooseTabType)
        addWidget(m_newDocumentView);
    else if (type == catalogue::kFavoriteTabType)
        addWidget(m_favoriteViews);
    else
        addWidget(new QWidget(this));
}

void SelectBookTabView::handleChangedSelectBookTab(const platform::Notification& notification)
{
    const QVariantMap tab = notification.userInfo.value(platform::kNotificationObjectKey).toMap();
    // Missing values become -1 and are rejected below; a plain conversion would give 0, the choose
    // tab's type.
    const qint64 winNo = numberOrNone(tab.value(catalogue::kWinNoKey));
    const qint64 type = numberOrNone(tab.value(catalogue::kTabTypeKey));
    // Another window's strip, or no tab at all.
    if (winNo < 0 || winNo != foundation::windowNumber(this) || type < 0 || type >= count())
        return;
    // The page is switched first, so observers of the following post find the choose pane current.
    setCurrentIndex(int(type));
    if (type == catalogue::kChooseTabType)
        platform::NotificationCenter::defaultCenter().post(catalogue::kSetSelectBookNotification, this);
}

// Only the choose pane is told of the closing.
void SelectBookTabView::windowShouldClose() { m_newDocumentView->windowShouldClose(); }

qint64 SelectBookTabView::displayViewOfFavoriteView() const { return m_favoriteViews->displayViewType(); }

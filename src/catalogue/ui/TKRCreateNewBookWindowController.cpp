/*
 * Puts a tab strip above a stack of pages and runs them as a dialog. The constructor builds both
 * parts, but the tabs are added and one is selected only if the picker pane could read its index.
 * Closing is passed down through the tab view to the pane, which normally ends the dialog itself.
 * Callers therefore check isLoaded before they run the window.
 */
#include "catalogue/ui/TKRCreateNewBookWindowController.h"

#include "catalogue/ui/CatalogueUiKeys.h"
#include "catalogue/ui/NewDocumentView.h"
#include "catalogue/ui/SelectBookTab.h"
#include "catalogue/ui/SelectBookTabView.h"
#include "catalogue/ui/TKRNewDocumentView.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/BaseThumbnailView.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"

#include <QVBoxLayout>

TKRCreateNewBookWindowController::TKRCreateNewBookWindowController(QWidget* parent)
    : TKRCreateNewBookWindowController(TKRConfigurationData::sharedInstance(), parent)
{
}

TKRCreateNewBookWindowController::TKRCreateNewBookWindowController(TKRConfigurationData& store, QWidget* parent)
    : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_createNewTab = new SelectBookTab(this);
    // The callback reads m_tabView, which is set on the next line, so the strip must not call it
    // before then.
    m_createNewTab->setDisplayViewType([this] { return displayViewType(); });
    m_tabView = new SelectBookTabView(store, this);
    layout->addWidget(m_createNewTab);
    layout->addWidget(m_tabView);
    if (isLoaded())
        awakeFromNib();
}

TKRCreateNewBookWindowController::~TKRCreateNewBookWindowController()
{
    // The lists' workers end while the window is whole: waiting for them serves
    // their hand-offs, which delivers the events still queued for its widgets.
    for (QWidget* child : findChildren<QWidget*>())
        if (auto* grid = dynamic_cast<BaseThumbnailView*>(child))
            grid->stopThumbnailThreads();
}

bool TKRCreateNewBookWindowController::isLoaded() const
{
    // The constructor asks this before any tab is added, so the tab view must already have its
    // picker pane once it is constructed.
    return m_tabView->newDocumentView()->visibleSubView()->isIndexRead();
}

void TKRCreateNewBookWindowController::awakeFromNib()
{
    setWindowTitle(platform::LocalizedStrings::localized(catalogue::kStrCreateTitle));
    // The tab types are used below as indexes into the strip, so the order of these two calls
    // matters.
    addNewTabItem(catalogue::kChooseTabType);
    addNewTabItem(catalogue::kFavoriteTabType);

    const QVariantMap favorites = TKRUtils::favoriteBoooks().value_or(QVariantMap());
    const qsizetype favoriteCount = favorites.value(foundation::kBookAttributes).toMap().size();
    const AppDelegateState& state = AppDelegateState::sharedInstance();
    // Favourites that cannot be read count as none. With three favourites the window opens on the
    // favourites tab, with none on the choose tab; in the collabo mode it opens on the choose tab
    // whatever the count.
    if (!state.isPirolexCollabo() && favoriteCount > 0) {
        m_createNewTab->selectBookTabItemAtIndex(catalogue::kFavoriteTabType);
        return;
    }
    m_createNewTab->selectBookTabItemAtIndex(catalogue::kChooseTabType);
    if (state.isPirolexCollabo()) {
        // Posted after the tab is selected, because selecting the choose tab restores an earlier
        // choice that would otherwise replace the product's preset.
        const QVariant product = state.pirolexInfoDict().value(catalogue::kPirolexProductKey);
        platform::NotificationCenter::defaultCenter().post(catalogue::kPirolexSetSelectBookNotification, this,
                                                           product.toMap());
    }
}

void TKRCreateNewBookWindowController::addNewTabItem(qint64 type)
{
    m_tabView->addSelectBookTabViewItem(type);
    m_createNewTab->addSelectBookTabItem(type);
}

qint64 TKRCreateNewBookWindowController::displayViewType() const { return m_tabView->displayViewOfFavoriteView(); }

void TKRCreateNewBookWindowController::reject()
{
    m_tabView->windowShouldClose();
    // The pane ends a window that shows; one never shown ends here.
    if (isVisible())
        QDialog::done(0);
}

/*
 * Holds a single picker pane, picked by the project mode, and passes requests on to it. Two
 * notifications reach the pane through the handlers here, one with a chosen entry and one with a
 * product, while the window calls windowShouldClose directly. Each of these paths goes through
 * visibleSubView, so the callers need not know which pane was made.
 */
#include "catalogue/ui/TKRNewDocumentView.h"

#include "catalogue/ui/AutoLayoutNewDocumentSubView.h"
#include "catalogue/ui/CatalogueUiKeys.h"
#include "catalogue/ui/TKRNewDocumentSubView.h"
#include "settings/AppDelegateState.h"

#include <QMetaType>
#include <QVBoxLayout>

TKRNewDocumentView::TKRNewDocumentView(TKRConfigurationData& store, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The mode is read once, here; a later change of mode does not swap the pane.
    if (AppDelegateState::sharedInstance().newOpenProjectModeType() == 0) {
        m_normalSubView = new TKRNewDocumentSubView(store, this);
        layout->addWidget(m_normalSubView);
    } else {
        m_autolayoutSubView = new AutoLayoutNewDocumentSubView(store, this);
        layout->addWidget(m_autolayoutSubView);
    }
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // Observers are added after the pane is made, so a handler finds a pane whenever it runs.
    m_selectBookObserver = platform::ObserverGuard(
        center, center.addObserver(catalogue::kSetSelectBookNotification, nullptr,
                                   [this](const platform::Notification& n) { handleSelectBook(n); }));
    m_pirolexObserver = platform::ObserverGuard(
        center, center.addObserver(catalogue::kPirolexSetSelectBookNotification, nullptr,
                                   [this](const platform::Notification& n) { handlePirolexSelectBook(n); }));
}

NewDocumentView* TKRNewDocumentView::visibleSubView() const
{
    // The constructor sets exactly one of the two pointers, so the result is not null.
    if (m_normalSubView)
        return m_normalSubView;
    return m_autolayoutSubView;
}

void TKRNewDocumentView::handleSelectBook(const platform::Notification& notification)
{
    const QVariant entry = notification.userInfo.value(catalogue::kTabSelectBookKey);
    // An entry that is missing or is not a map reaches the pane as nullopt, not as an empty map,
    // so the pane can tell the two apart.
    visibleSubView()->selectBook(entry.typeId() == QMetaType::QVariantMap ? std::optional(entry.toMap())
                                                                          : std::nullopt);
}

void TKRNewDocumentView::handlePirolexSelectBook(const platform::Notification& notification)
{
    visibleSubView()->pirolexSelectBook(notification.userInfo);
}

void TKRNewDocumentView::windowShouldClose()
{
    NewDocumentView* pane = visibleSubView();
    pane->cancelButtonClicked();
}

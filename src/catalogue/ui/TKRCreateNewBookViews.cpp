/*
 * Keeps two widgets, a list and an editor, in a stacked layout and shows one of them. Both come in
 * through setFavoriteViews; after that a notification with a type and perhaps an entry first hands
 * its data to the pane concerned and then brings that pane to the front. Another notification
 * makes the list save itself. The panes are reached by dynamic_cast, so a widget without the
 * expected interface is still shown but receives nothing.
 */
#include "catalogue/ui/TKRCreateNewBookViews.h"

#include "catalogue/ui/CatalogueUiKeys.h"
#include "catalogue/ui/FavoritePanes.h"
#include "foundation/TextValues.h"

#include <QMetaType>
#include <QStackedLayout>

TKRCreateNewBookViews::TKRCreateNewBookViews(QWidget* parent) : QWidget(parent)
{
    m_layout = new QStackedLayout(this);
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    m_viewObserver = platform::ObserverGuard(
        center, center.addObserver(catalogue::kChnageFavoriteViewNotification, nullptr,
                                   [this](const platform::Notification& n) { handleSelectViewChanged(n); }));
    m_closeObserver = platform::ObserverGuard(
        center, center.addObserver(catalogue::kCloseWindowNotification, nullptr,
                                   [this](const platform::Notification& n) { handleCloseWindow(n); }));
}

void TKRCreateNewBookViews::setFavoriteViews(QWidget* displayFavoriteView, QWidget* addEditFavoriteView)
{
    // Deleting a widget also takes it out of the layout, and null pointers do no harm on the first
    // call. The new widgets must not be the ones already held, since those are gone after this
    // loop.
    for (QWidget* view : {m_displayFavoriteView, m_addEditFavoriteView})
        delete view;
    m_displayFavoriteView = displayFavoriteView;
    m_addEditFavoriteView = addEditFavoriteView;
    for (QWidget* view : {displayFavoriteView, addEditFavoriteView}) {
        if (view)
            m_layout->addWidget(view);
    }
    m_displayViewType = 0;
    selectViewChanged();
}

void TKRCreateNewBookViews::handleSelectViewChanged(const platform::Notification& notification)
{
    const QVariant typeValue = notification.userInfo.value(catalogue::kTabTypeKey);
    if (!foundation::isNumber(typeValue))
        return;
    const qint64 type = typeValue.toLongLong();
    m_displayViewType = type;
    const QVariant entryValue = notification.userInfo.value(catalogue::kTabSelectBookKey);
    const std::optional<QVariantMap> entry
        = entryValue.typeId() == QMetaType::QVariantMap ? std::optional(entryValue.toMap()) : std::nullopt;
    const bool isNewAddtion = notification.userInfo.value(catalogue::kTabIsNewAddtionKey).toBool();
    // Type 0 without an entry only returns to the list and leaves its contents alone, whereas the
    // editor is also told when there is no entry.
    if (type == 0 && entry) {
        if (auto* list = dynamic_cast<catalogue::FavoriteListPane*>(m_displayFavoriteView))
            isNewAddtion ? list->addList(*entry) : list->editList(*entry);
    } else if (type == 1) {
        if (auto* editor = dynamic_cast<catalogue::FavoriteEditorPane*>(m_addEditFavoriteView))
            editor->setSelectBookInfo(entry, isNewAddtion);
    }
    selectViewChanged();
}

void TKRCreateNewBookViews::selectViewChanged()
{
    // A type other than 0 and 1 has no widget, so the page in front stays.
    QWidget* shown = m_displayViewType == 0 ? m_displayFavoriteView
                     : m_displayViewType == 1 ? m_addEditFavoriteView
                                              : nullptr;
    if (shown)
        m_layout->setCurrentWidget(shown);
}

void TKRCreateNewBookViews::handleCloseWindow(const platform::Notification&)
{
    if (auto* list = dynamic_cast<catalogue::FavoriteListPane*>(m_displayFavoriteView))
        list->saveList();
}

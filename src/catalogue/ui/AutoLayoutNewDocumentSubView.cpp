/*
 * Runs the new-document pane for the autolayout and, on kInitSetSelectBookNotification, re-creates
 * a book from its stored attributes. The handler switches the cascade to edit mode, hands it the
 * stored texts, runs it from the book type and then creates the book, in that order.
 */
#include "catalogue/ui/AutoLayoutNewDocumentSubView.h"

#include "catalogue/ui/CatalogueUiKeys.h"
#include "foundation/FoundationKeys.h"
#include "platform/NotificationKeys.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

namespace {

// A text of the stored attributes; anything else counts as no text.
QString attributeText(const QVariantMap& attributes, const QString& key)
{
    // The type is tested first because toString would also turn numbers and other values into
    // text.
    const QVariant value = attributes.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

AutoLayoutNewDocumentSubView::AutoLayoutNewDocumentSubView(QWidget* parent)
    : AutoLayoutNewDocumentSubView(TKRConfigurationData::sharedInstance(), parent)
{
}

AutoLayoutNewDocumentSubView::AutoLayoutNewDocumentSubView(TKRConfigurationData& store, QWidget* parent)
    : NewDocumentView(catalogue::PickerMember::Autolayout, store, parent)
{
    // Without an index no observer is registered, so the notification has no effect on this pane.
    if (!isIndexRead())
        return;
    awakeFromNib();
    m_cascade.setEditFlg(false);
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // The callback captures this, so the registration is held in a member and shares the lifetime
    // of the pane.
    m_setSelectBookObserver = platform::ObserverGuard(
        center, center.addObserver(catalogue::kInitSetSelectBookNotification, nullptr,
                                   [this](const platform::Notification& n) { handleSetSelectBook(n); }));
}

void AutoLayoutNewDocumentSubView::handleSetSelectBook(const platform::Notification& notification)
{
    const QVariantMap attributes = notification.userInfo.value(platform::kNotificationObjectKey).toMap();
    // Edit mode and the four texts must be in place before bookTypeChanged, since the cascade
    // matches against them. The page text is not passed on, as the page count is not matched by
    // text.
    setEditFlg(true);
    setEditBookType(attributeText(attributes, settings::kBookTypeValue));
    setEditSize(attributeText(attributes, settings::kSizeValue));
    setEditFinish(attributeText(attributes, settings::kFinishValue));
    setEditColor(attributeText(attributes, settings::kColorSpaceValue));
    bookTypeChanged(this);
    // The book is created from the selection that bookTypeChanged has just produced, without
    // waiting for OK.
    createBook();
}

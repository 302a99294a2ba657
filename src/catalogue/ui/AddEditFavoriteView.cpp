/*
 * Reshapes the new-document pane into an editor for one favourite and reports the result by
 * notification instead of creating a book. setSelectBookInfo fills the name and replays a stored
 * entry through the inherited cascade from the book type down, or resets both for a new one. It
 * also sets m_isNewAddtion, which okButtonClicked sends along with the finished entry. Neither
 * button stores anything here; both post kChnageFavoriteViewNotification.
 */
#include "catalogue/ui/AddEditFavoriteView.h"

#include "catalogue/BookIndexModel.h"
#include "catalogue/CatalogueKeys.h"
#include "catalogue/FavoriteBookList.h"
#include "catalogue/ui/CatalogueUiKeys.h"
#include "foundation/TextFormat.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/UiServices.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using catalogue::PickerLevel;
using catalogue::PickerSender;

namespace {

void favoriteEditorAlert(const QString& titleKey, const QString& messageKey, const QString& buttonKey)
{
    // Without UI services the alert is dropped silently, and the callers still leave as if it had
    // been shown.
    platform::UiServices* ui = platform::UiServices::instance();
    if (!ui)
        return;
    platform::AlertRequest request;
    request.title = platform::localized(titleKey);
    request.message = platform::localized(messageKey);
    request.buttons = {platform::localized(buttonKey)};
    ui->alert(request);
}

// The position of the book type with that code, from the placeholder on; -1 for none.
int favoriteTypePosition(const catalogue::PickerList& types, const QString& code)
{
    for (int i = 0; i < types.content.size(); ++i)
        if (types.content.at(i).toMap().value(catalogue::kBookTypeCode).toString() == code)
            return i;
    return -1;
}

} // namespace

AddEditFavoriteView::AddEditFavoriteView(QWidget* parent)
    : AddEditFavoriteView(TKRConfigurationData::sharedInstance(), parent)
{
}

AddEditFavoriteView::AddEditFavoriteView(TKRConfigurationData& store, QWidget* parent)
    : NewDocumentView(catalogue::PickerMember::FavoriteEditor, store, parent)
{
    // A favourite holds no colour space and no save format.
    auto* grid = qobject_cast<QGridLayout*>(layout());
    // Columns 0 and 1 of both rows are hidden rather than deleted, which leaves the inherited
    // widgets in existence while the name field and the message take over the same cells. A layout
    // that is no grid skips this and the addWidget calls below.
    for (int column = 0; grid && column < 2; ++column)
        for (int row : {int(catalogue::kColorSpaceLevel), int(catalogue::kPickerLevelCount)})
            if (QLayoutItem* item = grid->itemAtPosition(row, column); item && item->widget())
                item->widget()->hide();
    m_registerNameLabel = new QLabel(this);
    m_registerNameTxt = new QLineEdit(this);
    m_registerNameLabel->setBuddy(m_registerNameTxt);
    m_messageLabel = new QLabel(this);
    m_messageLabel->setWordWrap(true);
    if (grid) {
        grid->addWidget(m_registerNameLabel, catalogue::kColorSpaceLevel, 0, Qt::AlignRight);
        grid->addWidget(m_registerNameTxt, catalogue::kColorSpaceLevel, 1);
        grid->addWidget(m_messageLabel, catalogue::kPickerLevelCount, 0, 1, 3);
    }
    // OK and Cancel go back to the list instead of ending the window.
    m_okButton->disconnect(this);
    // Disconnecting by receiver drops every connection from the button to this object, so it must
    // come before the two connects below. Without it, slots connected by the base class would run
    // as well.
    m_cancelButton->disconnect(this);
    connect(m_okButton, &QPushButton::clicked, this, &AddEditFavoriteView::okButtonClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &AddEditFavoriteView::cancelButtonClicked);
    // Both flags are cleared because an auto-default button in a dialog can still be triggered by
    // Enter, for instance while the name is being typed.
    m_okButton->setDefault(false);
    m_okButton->setAutoDefault(false);
    if (isIndexRead()) {
        // The editor stays hidden until a favourite is added or changed: its
        // product picture is fetched then, not for the placeholder at the start.
        m_cascade.setPictureRequest({});
        awakeEditor();
        // The request is put back after awakeEditor, so later selections can fetch their picture
        // again.
        m_cascade.setPictureRequest([this](const QString& code) { startDownload(code); });
    }
}

void AddEditFavoriteView::awakeEditor()
{
    awakeFromNib();
    m_isNewAddtion = true;
    m_messageLabel->setText(platform::localized("STR_ADD_FAVORITE_SETTING_MSG"));
    m_registerNameLabel->setText(platform::localized("STR_ADD_FAVORITE_REGISTER_LABEL"));
    const QString format = platform::localized("STR_ADD_FAVORITE_PLACEHOLDER");
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // If the format cannot be filled in, the unformatted text is shown. The placeholder is just a
    // hint: okButtonClicked reads text(), so a name left blank is refused even though the hint is
    // visible.
    m_registerNameTxt->setPlaceholderText(
        foundation::TextFormat::format(format, {foundation::TextFormat::Argument::ofText(today)}).value_or(format));
}

void AddEditFavoriteView::setSelectBookInfo(const std::optional<QVariantMap>& entry, bool isNewAddtion)
{
    m_isNewAddtion = isNewAddtion;
    // No entry means a blank editor: the name is cleared, the four levels return to position 0 and
    // the levels below the book type are disabled until a type is chosen. The cascade then runs
    // once from the top, after all positions are reset, so it does not see a mixture of old and
    // new selections.
    if (!entry) {
        m_registerNameTxt->clear();
        for (PickerLevel level :
             {catalogue::kBookTypeLevel, catalogue::kSizeLevel, catalogue::kPageLevel, catalogue::kFinishLevel}) {
            m_cascade.list(level).selectionIndex = 0;
            m_cascade.forget(level);
        }
        for (PickerLevel level : {catalogue::kSizeLevel, catalogue::kPageLevel, catalogue::kFinishLevel})
            m_cascade.setEnabled(level, false);
        m_cascade.levelChanged(catalogue::kBookTypeLevel, PickerSender::Pane);
        updatePopUps();
        return;
    }
    m_registerNameTxt->setText(entry->value(catalogue::kFavoriteRegisteredName).toString());
    const int position = favoriteTypePosition(m_cascade.list(catalogue::kBookTypeLevel),
                                              entry->value(settings::kBookTypeKey).toString());
    // The stored type is no longer in the list. The name has been taken over by now, but the
    // picker positions are left as they were.
    if (position < 0) {
        favoriteEditorAlert(catalogue::kStrCommonWarningTitle, catalogue::kStrNoSelectionItem,
                            catalogue::kStrCommonOkBtn);
        updatePopUps();
        return;
    }
    // The position has to be set before levelChanged, which works from the current selection.
    m_cascade.list(catalogue::kBookTypeLevel).selectionIndex = position;
    m_cascade.levelChanged(catalogue::kBookTypeLevel, PickerSender::Pane);
    if (m_cascade.isSelected(catalogue::kBookTypeLevel)) {
        const std::pair<PickerLevel, const QString*> levels[] = {{catalogue::kSizeLevel, &settings::kSizeKey},
                                                                 {catalogue::kPageLevel, &settings::kPageKey},
                                                                 {catalogue::kFinishLevel, &settings::kFinishKey}};
        // The order matters: levelChanged runs for one level before the next is looked up, so each
        // stored code is searched in the list that the choices above it leave.
        for (const auto& [level, key] : levels) {
            // Position 0 means the code is not offered. A result of 2 selects the third item,
            // while 0 leaves the selection alone; levelChanged runs in both cases so that the
            // levels below still follow.
            if (const int offered = m_cascade.positionOfCode(level, entry->value(*key).toString()))
                m_cascade.list(level).selectionIndex = offered;
            m_cascade.levelChanged(level, PickerSender::Pane);
        }
    }
    updatePopUps();
}

void AddEditFavoriteView::okButtonClicked()
{
    const QString name = m_registerNameTxt->text();
    if (name.isEmpty()) {
        favoriteEditorAlert(catalogue::kStrCommonTitle, QStringLiteral("STR_ADD_FAVORITE_NO_REGISTER_NAME_MSG"),
                            catalogue::kStrCreateOkBtn);
        return;
    }
    // A selected type must also carry a code, because setSelectBookInfo finds the type again by
    // its code.
    if (!m_cascade.isSelected(catalogue::kBookTypeLevel) || m_cascade.code(catalogue::kBookTypeLevel).isEmpty()) {
        favoriteEditorAlert(catalogue::kStrCommonTitle, catalogue::kStrCreateErrSelectBook, catalogue::kStrCreateOkBtn);
        return;
    }
    QVariantMap entry{{catalogue::kFavoriteRegisteredName, name},
                      {settings::kBookTypeKey, m_cascade.code(catalogue::kBookTypeLevel)},
                      {settings::kBookTypeValue, m_cascade.value(catalogue::kBookTypeLevel)}};
    // Size, page and finish may stay open in a favourite; name and book type, checked above, may
    // not.
    const std::tuple<PickerLevel, const QString*, const QString*> optional[] = {
        {catalogue::kSizeLevel, &settings::kSizeKey, &settings::kSizeValue},
        {catalogue::kPageLevel, &settings::kPageKey, &settings::kPageValue},
        {catalogue::kFinishLevel, &settings::kFinishKey, &settings::kFinishValue}};
    for (const auto& [level, codeKey, valueKey] : optional) {
        // A level without a code is left out with both its keys, and favoriteBookInfo then shows
        // its "not set" text for it.
        if (m_cascade.code(level).isEmpty())
            continue;
        entry.insert(*codeKey, m_cascade.code(level));
        entry.insert(*valueKey, m_cascade.value(level));
    }
    // The entry travels with the mode set by the last setSelectBookInfo call, or true if there was
    // none. The fields are not cleared here.
    platform::NotificationCenter::defaultCenter().post(catalogue::kChnageFavoriteViewNotification, this,
                                                       {{catalogue::kTabTypeKey, 0},
                                                        {catalogue::kTabSelectBookKey, entry},
                                                        {catalogue::kTabIsNewAddtionKey, m_isNewAddtion}});
}

void AddEditFavoriteView::cancelButtonClicked()
{
    // Cancel posts the same notification without an entry or the new-addition flag, so it carries
    // no change to the list.
    platform::NotificationCenter::defaultCenter().post(catalogue::kChnageFavoriteViewNotification, this,
                                                       {{catalogue::kTabTypeKey, 0}});
}

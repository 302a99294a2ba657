/*
 * Runs the options pane for box, document window, save mode and reference folder settings. The
 * constructor builds the widgets, wires the handlers and fills the pane from the store; from then
 * on the widgets hold the pending state, and handlers and the restore button change only them. The
 * store is written in saveConfigurationData alone, which also posts what changed. Two rules tie
 * the box switches together: the three refinements can be used only while the refine box is on,
 * and the square switch only while the aspect switch is off.
 */
#include "server/TKRConfigurationActionInfoSubView.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/TextValues.h"
#include "foundation/ui/TKRTextFieldEx.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Cat = TKRConfigurationData;
using BoxKey = TKRConfigurationData::BoxKey;
using WindowKey = TKRConfigurationData::DocumentWindowSettingKey;
using AlbumKey = TKRConfigurationData::AlbumSettingKey;

constexpr int kActionPaneWidth = 500;
constexpr int kActionPaneHeight = 500;
// These bounds serve both the stepper's range and the clamp in setOpenWindowValue, so the field
// and the arrows cannot disagree about the limits.
constexpr int kOpenWindowMin = 1;
constexpr int kOpenWindowMax = 99;

// The stepper beside the open-page field: only its arrows show.
QSpinBox* makeOpenPageStepper(QWidget* parent)
{
    auto* stepper = new QSpinBox(parent);
    stepper->setRange(kOpenWindowMin, kOpenWindowMax);
    stepper->setSingleStep(1);
    // Clicking an arrow leaves the keyboard focus where it was, for instance in the text field
    // being edited.
    stepper->setFocusPolicy(Qt::NoFocus);
    if (auto* text = stepper->findChild<QLineEdit*>())
        text->hide();
    stepper->setFixedWidth(20);
    return stepper;
}

} // namespace

TKRConfigurationActionInfoSubView::TKRConfigurationActionInfoSubView(TKRConfigurationData& store, QWidget* parent)
    : TKRConfigurationSubView(store, parent)
{
    m_boxBox = server::makePreferencesGroupBox("STR_OPTION_OPERATION_BOX_GROUP", this);
    m_boxAutoRelocateButton = server::makePreferencesCheckBox("STR_OPTION_OPERATION_RELOCATION", m_boxBox);
    m_boxSelectType = server::makePreferencesCheckBox("STR_OPTION_OPERATION_BOX_REFINE_IMAGE", m_boxBox);
    m_boxInterLockOrgButton = server::makePreferencesCheckBox("STR_OPTION_OPERATION_PICTURE", m_boxBox);
    m_boxAspectRatioButton = server::makePreferencesCheckBox("STR_OPTION_OPERATION_ASPECT", m_boxBox);
    m_boxPutInSquareButton = server::makePreferencesCheckBox("STR_OPTION_OPERATION_SEARCH", m_boxBox);
    m_boxOperationMovable = server::makePreferencesCheckBox("STR_OPTION_OPERATION_MOVABLE", m_boxBox);
    auto* box = new QVBoxLayout(m_boxBox);
    box->addWidget(m_boxAutoRelocateButton);
    box->addWidget(m_boxSelectType);
    // The refinements act only while the refine box is on: indented under it.
    for (QCheckBox* refinement : {m_boxInterLockOrgButton, m_boxAspectRatioButton, m_boxPutInSquareButton}) {
        auto* indented = new QHBoxLayout;
        indented->addSpacing(20);
        indented->addWidget(refinement);
        box->addLayout(indented);
    }
    box->addWidget(m_boxOperationMovable);

    m_documentWindowBox = server::makePreferencesGroupBox("STR_OPTION_OPERATION_WINDOEW_GROUP", this);
    m_documentWindowAutoResizeButton
        = server::makePreferencesCheckBox("STR_OPTION_OPERATION_ADJUSTMENT", m_documentWindowBox);
    m_documentWindowLabel = new QLabel(platform::localized("STR_OPTION_OPERATION_WINDOEW"), m_documentWindowBox);
    m_documentWindowField = new TKRTextFieldEx(m_documentWindowBox);
    m_documentWindowField->setFixedWidth(48);
    m_documentWindowField->setAlignment(Qt::AlignRight);
    m_documentWindowLabel->setBuddy(m_documentWindowField);
    m_documentWindowStepper = makeOpenPageStepper(m_documentWindowBox);
    auto* openPages = new QHBoxLayout;
    openPages->addWidget(m_documentWindowLabel);
    openPages->addWidget(m_documentWindowField);
    openPages->addWidget(m_documentWindowStepper);
    openPages->addStretch();
    auto* window = new QVBoxLayout(m_documentWindowBox);
    window->addWidget(m_documentWindowAutoResizeButton);
    window->addLayout(openPages);

    m_saveModeBox = server::makePreferencesGroupBox("STR_OPTION_OPERATION_ALBUM_GROUP", this);
    m_saveModeLabel = new QLabel(platform::localized("STR_OPTION_OPERATION_ALBUM"), m_saveModeBox);
    m_saveModeButton = new QComboBox(m_saveModeBox);
    m_saveModeLabel->setBuddy(m_saveModeButton);
    auto* saveMode = new QHBoxLayout(m_saveModeBox);
    saveMode->addWidget(m_saveModeLabel);
    saveMode->addWidget(m_saveModeButton);
    saveMode->addStretch();

    m_refFolderBox = server::makePreferencesGroupBox("STR_OPTION_OPERATION_REFERENCE_FOLDER_GROUP", this);
    m_refFolderButton = server::makePreferencesCheckBox("STR_OPTION_OPERATION_REFERENCE_FOLDER", m_refFolderBox);
    (new QVBoxLayout(m_refFolderBox))->addWidget(m_refFolderButton);

    m_restoreDefaultButton = makeRestoreDefaultButton("STR_OPTION_OPERATION_DEFAULT_BTNTEXT");
    layOutPane({m_boxBox, m_documentWindowBox, m_saveModeBox, m_refFolderBox}, m_restoreDefaultButton,
               QSize(kActionPaneWidth, kActionPaneHeight));

    // clicked and textEdited are emitted for the user's actions, not for setChecked or setText.
    // Loading and restoring therefore don't set off these handlers, and have to set the enabled
    // state of the dependent switches themselves.
    connect(m_boxSelectType, &QCheckBox::clicked, this, [this] { pushBoxSelectTypeButton(); });
    connect(m_boxAspectRatioButton, &QCheckBox::clicked, this, [this] { pushAspectRatioButton(); });
    connect(m_documentWindowField, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
    connect(m_documentWindowStepper, &QSpinBox::valueChanged, this, [this](int value) { setOpenWindowValue(value); });
    connect(m_restoreDefaultButton, &QPushButton::clicked, this, [this] { restoreDefault(); });
    // Comes last because it fills the widgets created above. It is meant to run once per pane: a
    // second call would append the four save modes to the combo box again.
    loadActionInfo();
}

void TKRConfigurationActionInfoSubView::loadActionInfo()
{
    m_boxAutoRelocateButton->setChecked(m_store.configurationBoolData(Cat::kBox, BoxKey::Relocation));
    // The stored refinements are read only when the refine switch is on. When it is off they are
    // shown cleared and disabled whatever the store holds, and the next save writes them as false.
    if (m_store.configurationBoolData(Cat::kBox, BoxKey::SelectBoxType)) {
        m_boxSelectType->setChecked(true);
        m_boxInterLockOrgButton->setChecked(m_store.configurationBoolData(Cat::kBox, BoxKey::InterlockWithImages));
        m_boxPutInSquareButton->setChecked(m_store.configurationBoolData(Cat::kBox, BoxKey::IncludeSquare));
        m_boxAspectRatioButton->setChecked(m_store.configurationBoolData(Cat::kBox, BoxKey::InterlockWithAspect));
        // Needs the aspect switch to be set already, since it reads the widget and not the store.
        // Only the enabled state is changed here; the check mark stays as loaded.
        m_boxPutInSquareButton->setEnabled(!server::isCheckBoxOn(m_boxAspectRatioButton));
    } else {
        for (QCheckBox* check : {m_boxSelectType, m_boxInterLockOrgButton, m_boxAspectRatioButton, m_boxPutInSquareButton})
            check->setChecked(false);
        for (QCheckBox* check : {m_boxInterLockOrgButton, m_boxAspectRatioButton, m_boxPutInSquareButton})
            check->setEnabled(false);
    }
    m_boxOperationMovable->setChecked(m_store.configurationBoolData(Cat::kBox, BoxKey::FixBox));
    m_documentWindowAutoResizeButton->setChecked(
        m_store.configurationBoolData(Cat::kDocumentWindowSetting, WindowKey::AutoFittingOfImageSize));

    // Goes through the clamp, so a stored 0 is shown as 1. Saving the untouched pane then writes 1
    // and reports the limit as changed.
    setOpenWindowValue(m_store.configurationIntData(Cat::kDocumentWindowSetting, WindowKey::NumberOfOpenedWindow));

    const std::pair<const char*, int> modes[] = {{"STR_OPTION_OPERATION_ALBUM_ONE_FILE_FORMAT", 1},
                                                 {"STR_OPTION_OPERATION_ALBUM_PAGE_SPLIT_FORMAT", 2},
                                                 {"STR_OPTION_OPERATION_ALBUM_LINK_FORMAT", 3},
                                                 {"STR_OPTION_OPERATION_ALBUM_PACKAGED_FORMAT", 4}};
    // The mode number travels as the item's data, so what is saved depends neither on the row nor
    // on the translated label: row 0 carries mode 1, row 3 carries mode 4.
    for (const auto& [key, mode] : modes)
        m_saveModeButton->addItem(platform::localized(key), mode);
    // Has to follow the loop, because the mode is looked up among the items just added.
    selectSaveMode(m_store.configurationIntData(Cat::kAlbumSetting, AlbumKey::DefaultSaveMode));
    const AppDelegateServices* app = AppDelegateServices::instance();
    // While a book is open the mode can be seen but not picked. Without an application services
    // object the combo box stays enabled.
    if (app && app->isBookOpen())
        m_saveModeButton->setEnabled(false);

    m_refFolderButton->setChecked(
        m_store.configurationBoolData(Cat::kDocumentWindowSetting, WindowKey::ReferenceFolder));
}

void TKRConfigurationActionInfoSubView::selectSaveMode(int mode)
{
    // findData gives -1 for a mode that no item carries, and index -1 clears the selection. A
    // stored mode of 7 thus shows an empty box, and saving it writes -1.
    m_saveModeButton->setCurrentIndex(m_saveModeButton->findData(mode));
}

// Keeps the aspect and square switches from being on together after a click. Turning aspect off
// only makes the square switch available again; a mark it had before is not brought back.
void TKRConfigurationActionInfoSubView::pushAspectRatioButton()
{
    if (server::isCheckBoxOn(m_boxAspectRatioButton)) {
        m_boxPutInSquareButton->setChecked(false);
        m_boxPutInSquareButton->setEnabled(false);
    } else {
        m_boxPutInSquareButton->setEnabled(true);
    }
}

// The refinements are cleared in both directions, so turning the refine box on starts with three
// empty switches. Enabling the square switch along with the others is right here because the
// aspect switch has just been cleared.
void TKRConfigurationActionInfoSubView::pushBoxSelectTypeButton()
{
    const bool refine = server::isCheckBoxOn(m_boxSelectType);
    for (QCheckBox* check : {m_boxInterLockOrgButton, m_boxAspectRatioButton, m_boxPutInSquareButton}) {
        check->setChecked(false);
        check->setEnabled(refine);
    }
}

// The one path by which the open-page limit reaches the widgets, whether it comes from the store,
// the defaults, the arrows or typing. It brings the value into 1 to 99 and shows it in both the
// field and the stepper: 150 becomes 99 in each.
void TKRConfigurationActionInfoSubView::setOpenWindowValue(int value)
{
    const int limit = std::clamp(value, kOpenWindowMin, kOpenWindowMax);
    const QString text = QString::number(limit);
    // setText moves the cursor to the end and drops the selection and undo history, so text that
    // is already right is left alone while the user types.
    if (m_documentWindowField->text() != text)
        m_documentWindowField->setText(text);
    // Without the blocker setValue would emit valueChanged, whose handler calls this method again.
    // It lasts until the method returns.
    const QSignalBlocker quiet(m_documentWindowStepper);
    m_documentWindowStepper->setValue(limit);
}

void TKRConfigurationActionInfoSubView::controlTextDidChange()
{
    // Runs on each edit, not when editing ends, so an out-of-range number is corrected at once:
    // adding a 0 to "12" gives 120, and the field turns to "99".
    setOpenWindowValue(foundation::intValue(m_documentWindowField->text()));
}

// Reads one number from the default configuration, first translating base into the section's
// actual name. An unknown section gives 0, which callers see as a switch that is off, as a limit
// clamped up to 1, or as a save mode that selects nothing.
int TKRConfigurationActionInfoSubView::defaultActionEntry(const QString& base, const QString& key) const
{
    const auto section = m_store.defaultCategoryName(base);
    return section ? m_store.defaultConfigurationIntData(*section, key) : 0;
}

// Puts the defaults into the widgets only; the store keeps its values until saveConfigurationData
// runs.
void TKRConfigurationActionInfoSubView::restoreDefault()
{
    const QString box = QStringLiteral("BOX");
    m_boxAutoRelocateButton->setChecked(defaultActionEntry(box, QStringLiteral("AUTORELOCATION")) == 1);
    // This entry counts as on at -1, unlike its neighbours, which test for 1; a 1 or a missing
    // entry clears the switch.
    m_boxOperationMovable->setChecked(defaultActionEntry(box, QStringLiteral("MOVABLE")) == -1);
    if (defaultActionEntry(box, QStringLiteral("BOXSELECTTYPE")) == 1) {
        m_boxSelectType->setChecked(true);
        m_boxInterLockOrgButton->setEnabled(true);
        m_boxAspectRatioButton->setEnabled(true);
        m_boxInterLockOrgButton->setChecked(defaultActionEntry(box, QStringLiteral("ORGLINKAGE")) == 1);
        m_boxAspectRatioButton->setChecked(defaultActionEntry(box, QStringLiteral("ASPECTRATIO")) == 1);
        // Depends on the aspect switch having received its default on the line before.
        m_boxPutInSquareButton->setEnabled(!server::isCheckBoxOn(m_boxAspectRatioButton));
        m_boxPutInSquareButton->setChecked(defaultActionEntry(box, QStringLiteral("INCLUDESQUARE")) == 1);
    } else {
        m_boxSelectType->setChecked(false);
        for (QCheckBox* check : {m_boxInterLockOrgButton, m_boxAspectRatioButton, m_boxPutInSquareButton}) {
            check->setEnabled(false);
            check->setChecked(false);
        }
    }
    m_documentWindowAutoResizeButton->setChecked(
        defaultActionEntry(QStringLiteral("DOCUMENT_DROP"), QStringLiteral("IMAGE_RESIZING")) == 1);
    setOpenWindowValue(defaultActionEntry(QStringLiteral("DOC_WND_LIMIT"), QStringLiteral("LIMIT_NUM")));
    selectSaveMode(defaultActionEntry(QStringLiteral("FILE_SAVE_STYLE"), QStringLiteral("STYLE_NUM")));
    // Always cleared, with no look at the default configuration.
    m_refFolderButton->setChecked(false);
}

// Writes the pane to the store and tells observers which settings differ from before. Settings are
// stored whether or not they changed, and the notification goes out even when its flags are all
// false.
void TKRConfigurationActionInfoSubView::saveConfigurationData()
{
    // Ties a store key to the switch that shows it and to the name its change flag is posted
    // under, so a new box switch needs just one more row in the table.
    struct BoxSwitch {
        BoxKey::Key key;
        QCheckBox* check;
        const QString* flag;
    };
    const BoxSwitch switches[] = {
        {BoxKey::SelectBoxType, m_boxSelectType, &settings::kBoxSelectType},
        {BoxKey::Relocation, m_boxAutoRelocateButton, &settings::kBoxRelocation},
        {BoxKey::InterlockWithImages, m_boxInterLockOrgButton, &settings::kBoxInterlockWithImages},
        {BoxKey::InterlockWithAspect, m_boxAspectRatioButton, &settings::kBoxInterlockWithAspect},
        {BoxKey::IncludeSquare, m_boxPutInSquareButton, &settings::kBoxIncludeSquare},
        {BoxKey::FixBox, m_boxOperationMovable, &settings::kBoxFixBox},
    };
    QVariantMap boxFlags;
    for (const BoxSwitch& s : switches) {
        // Must be read before the set below, or the comparison would always find the setting
        // unchanged.
        const bool before = m_store.configurationBoolData(Cat::kBox, s.key);
        const bool now = server::isCheckBoxOn(s.check);
        m_store.setConfigurationBoolData(now, Cat::kBox, s.key);
        boxFlags.insert(*s.flag, now != before);
    }

    // The old values are taken here, ahead of the writes that follow, for the comparisons made
    // when the flags are built.
    const bool fittingBefore = m_store.configurationBoolData(Cat::kDocumentWindowSetting, WindowKey::AutoFittingOfImageSize);
    const int limitBefore = m_store.configurationIntData(Cat::kDocumentWindowSetting, WindowKey::NumberOfOpenedWindow);
    const int modeBefore = m_store.configurationIntData(Cat::kAlbumSetting, AlbumKey::DefaultSaveMode);

    const bool fitting = server::isCheckBoxOn(m_documentWindowAutoResizeButton);
    m_store.setConfigurationBoolData(fitting, Cat::kDocumentWindowSetting, WindowKey::AutoFittingOfImageSize);
    // The field already holds a number in range, because loading, typing, the arrows and the
    // defaults all pass through setOpenWindowValue.
    const int limit = foundation::intValue(m_documentWindowField->text());
    m_store.setConfigurationIntData(limit, Cat::kDocumentWindowSetting, WindowKey::NumberOfOpenedWindow);
    // No item selected reads as the tag -1, as an empty pop-up answers.
    const int mode = m_saveModeButton->currentIndex() < 0 ? -1 : m_saveModeButton->currentData().toInt();
    m_store.setConfigurationIntData(mode, Cat::kAlbumSetting, AlbumKey::DefaultSaveMode);
    m_store.setConfigurationBoolData(server::isCheckBoxOn(m_refFolderButton), Cat::kDocumentWindowSetting,
                                     WindowKey::ReferenceFolder);

    // Two levels: category, then setting, with true for a value that changed. Raising the limit
    // from 5 to 8 and touching nothing else gives true for the number of opened windows and false
    // for auto fitting.
    const QVariantMap flags{
        {settings::kCategoryBox, boxFlags},
        {settings::kCategoryDocWndSetting,
         QVariantMap{{settings::kDocWndSettingAutoFittingOfImageSize, fitting != fittingBefore},
                     {settings::kDocWndSettingNumberOfOpenedWindow, limit != limitBefore}}},
        {settings::kCategoryAlbumSetting, QVariantMap{{settings::kAlbumSaveMode, mode != modeBefore}}},
    };
    // Posted after the last write, so an observer that reads the store in response finds the new
    // values.
    platform::NotificationCenter::defaultCenter().post(settings::kChangeValueFromOption, this, flags);
}

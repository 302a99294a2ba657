/*
 * Edits the settings for the ruler, the guide lines and the smart guides. The constructor only
 * builds the controls and their connections; loadRulerInfoViewData() must then fill them from the
 * store before the pane is used. The push methods enable the controls that depend on each group's
 * show box, both after a click and when values are set by code. restoreDefault() changes the
 * controls alone, and saveConfigurationData() writes them to the store and then announces the
 * changes.
 */
#include "server/TKRConfigurationRulerInfoSubView.h"

#include "canvas/CanvasKeys.h"
#include "editors/ColorSelectButton.h"
#include "editors/ColorSelectWindowController.h"
#include "foundation/FoundationKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "server/StoredRecords.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

using WindowKey = TKRConfigurationData::DocumentWindowSettingKey;
constexpr auto kWindowSetting = TKRConfigurationData::kDocumentWindowSetting;

constexpr int kRulerPaneWidth = 500;
constexpr int kRulerPaneHeight = 400;

// The ruler unit an office's "unit" gives when the defaults are restored. A
// percent office may name its unit "%" or "percent": both give percent, so
// that the restore agrees with the unit the office choice set.
int rulerUnitOfOffice(const QString& unit)
{
    if (unit == QLatin1String("%"))
        return foundation::Percent;
    return settings::unitFromOffice(unit);
}

// A colour of the system settings' section: its COLOR_R, COLOR_G and COLOR_B.
ColorRGB rulerDefaultColor(const TKRConfigurationData& store, const QString& section)
{
    return ColorRGB(store.defaultConfigurationIntData(section, QStringLiteral("COLOR_R")),
                    store.defaultConfigurationIntData(section, QStringLiteral("COLOR_G")),
                    store.defaultConfigurationIntData(section, QStringLiteral("COLOR_B")));
}

// A guide group: its switch, the check box that depends on it, and the colour row.
void layOutGuideGroup(QGroupBox* group, QCheckBox* show, QCheckBox* dependent, QLabel* colorLabel,
                      ColorSelectButton* colorButton)
{
    // The check boxes span all three columns, and the empty third column takes the spare width, so
    // the colour button stays next to its label.
    auto* grid = new QGridLayout(group);
    grid->addWidget(show, 0, 0, 1, 3);
    grid->addWidget(dependent, 1, 0, 1, 3);
    grid->addWidget(colorLabel, 2, 0);
    grid->addWidget(colorButton, 2, 1);
    grid->setColumnStretch(2, 1);
}

} // namespace

TKRConfigurationRulerInfoSubView::TKRConfigurationRulerInfoSubView(TKRConfigurationData& store, QWidget* parent)
    : TKRConfigurationSubView(store, parent)
{
    m_rulerBox = server::makePreferencesGroupBox("STR_OPTION_RULER_RULER_GROUP", this);
    m_rulerShowButton = server::makePreferencesCheckBox("STR_OPTION_RULER_RULER", m_rulerBox);
    m_rulerUnitLabel = new QLabel(platform::localized("STR_OPTION_RULER_RULER_UNIT"), m_rulerBox);
    m_rulerUnitPopUpButton = new QComboBox(m_rulerBox);
    m_rulerUnitLabel->setBuddy(m_rulerUnitPopUpButton);
    auto* ruler = new QGridLayout(m_rulerBox);
    ruler->addWidget(m_rulerShowButton, 0, 0, 1, 3);
    ruler->addWidget(m_rulerUnitLabel, 1, 0);
    ruler->addWidget(m_rulerUnitPopUpButton, 1, 1);
    ruler->setColumnStretch(2, 1);

    m_guideLineBox = server::makePreferencesGroupBox("STR_OPTION_RULER_GUIDELINE_GROUP", this);
    m_guideLineShowButton = server::makePreferencesCheckBox("STR_OPTION_RULER_GUIDELINE", m_guideLineBox);
    m_guideLineAbsorpButton = server::makePreferencesCheckBox("STR_OPTION_RULER_ADSORPTION", m_guideLineBox);
    m_guideLineColorLabel = new QLabel(platform::localized("STR_OPTION_RULER_COLOR"), m_guideLineBox);
    m_guideLineColorButton = new ColorSelectButton(m_guideLineBox);
    layOutGuideGroup(m_guideLineBox, m_guideLineShowButton, m_guideLineAbsorpButton, m_guideLineColorLabel,
                     m_guideLineColorButton);

    m_smartGuideBox = server::makePreferencesGroupBox("STR_OPTION_RULER_SMART_GUIDE_GROUP", this);
    m_smartGuideShowButton = server::makePreferencesCheckBox("STR_OPTION_RULER_SMART_GUIDE_SHOW", m_smartGuideBox);
    m_smartPointerShowButton
        = server::makePreferencesCheckBox("STR_OPTION_RULER_SMART_GUDIE_POINTER_SHOW", m_smartGuideBox);
    m_smartGuideColorLabel = new QLabel(platform::localized("STR_OPTION_RULER_SMART_GUDIE_COLOR"), m_smartGuideBox);
    m_smartGuideColorButton = new ColorSelectButton(m_smartGuideBox);
    layOutGuideGroup(m_smartGuideBox, m_smartGuideShowButton, m_smartPointerShowButton, m_smartGuideColorLabel,
                     m_smartGuideColorButton);

    m_restoreDefaultButton = makeRestoreDefaultButton("STR_OPTION_RULER_DEFAULT_BTNTEXT");
    layOutPane({m_rulerBox, m_guideLineBox, m_smartGuideBox}, m_restoreDefaultButton,
               QSize(kRulerPaneWidth, kRulerPaneHeight));

    // The pointer box keeps this state while the smart guide is off when the
    // pane opens, and OK stores it: start from the stored value, so that a
    // pane opened and confirmed changes nothing.
    m_smartPointerShowButton->setChecked(
        store.configurationBoolData(kWindowSetting, WindowKey::DocumentWindowVisibleSmartPointer));

    // The signal clicked comes from the user and not from setChecked(). Code that sets a show box
    // must therefore call the matching push method itself, as loading does.
    connect(m_rulerShowButton, &QCheckBox::clicked, this, [this] { pushRulerShowButton(); });
    connect(m_guideLineShowButton, &QCheckBox::clicked, this, [this] { pushGuideLineShowButton(); });
    connect(m_smartGuideShowButton, &QCheckBox::clicked, this, [this] { pushSmartGuideShowButton(); });
    connect(m_guideLineColorButton, &QAbstractButton::clicked, this, [this] { showColorSelectWindow(); });
    connect(m_smartGuideColorButton, &QAbstractButton::clicked, this, [this] { showSmartGuideColorSelectWindow(); });
    connect(m_restoreDefaultButton, &QPushButton::clicked, this, [this] { restoreDefault(); });
}

// A unit that isn't in the list gives index -1, which leaves the pop-up without a selection;
// saving then stores -1.
void TKRConfigurationRulerInfoSubView::selectUnit(int unit)
{
    m_rulerUnitPopUpButton->setCurrentIndex(m_rulerUnitPopUpButton->findData(unit));
}

void TKRConfigurationRulerInfoSubView::loadRulerInfoViewData()
{
    // Clearing first lets the method run again without doubling the four units.
    m_rulerUnitPopUpButton->clear();
    const std::pair<const char*, int> units[] = {{"STR_MENU_M_INCH", foundation::Inch},
                                                 {"STR_MENU_M_MM", foundation::Millimetre},
                                                 {"STR_MENU_M_PIXEL", foundation::Pixel},
                                                 {"STR_MENU_M_PERCENT", foundation::Percent}};
    // The unit's number travels as item data, so the order of the entries can change without
    // altering what is stored.
    for (const auto& [key, unit] : units)
        m_rulerUnitPopUpButton->addItem(platform::localized(key), unit);
    // The selection has to follow the filling, because the unit is looked up among the items.
    selectUnit(m_store.configurationIntData(kWindowSetting, WindowKey::DocumentWindowRulerUnit));

    m_rulerShowButton->setChecked(m_store.configurationBoolData(kWindowSetting, WindowKey::DocumentWindowVisibleRuler));
    pushRulerShowButton();

    m_guideLineShowButton->setChecked(
        m_store.configurationBoolData(kWindowSetting, WindowKey::DocumentWindowVisibleGuide));
    pushGuideLineShowButton();
    // The absorb box takes its stored value even while the guide line is off and the box is
    // disabled, so saving writes the same value back.
    m_guideLineAbsorpButton->setChecked(
        m_store.configurationBoolData(kWindowSetting, WindowKey::DocumentWindowAbsorbGuide));
    m_guideLineColorButton->setSelectColorRGB(m_store.guideLineColorRGB());

    const bool smartGuide = m_store.configurationBoolData(kWindowSetting, WindowKey::DocumentWindowVisibleSmartGuide);
    m_smartGuideShowButton->setChecked(smartGuide);
    pushSmartGuideShowButton();
    // With the smart guide off the pointer box isn't touched, so on the first load it keeps the
    // stored state the constructor gave it.
    if (smartGuide)
        m_smartPointerShowButton->setChecked(
            m_store.configurationBoolData(kWindowSetting, WindowKey::DocumentWindowVisibleSmartPointer));
    m_smartGuideColorButton->setSelectColorRGB(m_store.smartGuideColorRGB());
}

// Only the unit pop-up depends on the ruler box. Its selection survives being disabled and is
// still saved.
void TKRConfigurationRulerInfoSubView::pushRulerShowButton()
{
    m_rulerUnitPopUpButton->setEnabled(server::isCheckBoxOn(m_rulerShowButton));
}

// Disabling leaves the absorb mark and the colour as they are, so switching the guide line off and
// on again loses neither.
void TKRConfigurationRulerInfoSubView::pushGuideLineShowButton()
{
    const bool on = server::isCheckBoxOn(m_guideLineShowButton);
    m_guideLineAbsorpButton->setEnabled(on);
    m_guideLineColorButton->setEnabled(on);
}

// The pointer box is disabled but not unchecked, so a smart guide that is off can still be saved
// with its pointer setting on.
void TKRConfigurationRulerInfoSubView::pushSmartGuideShowButton()
{
    const bool on = server::isCheckBoxOn(m_smartGuideShowButton);
    m_smartGuideColorButton->setEnabled(on);
    m_smartPointerShowButton->setEnabled(on);
}

// The colour window works on the button it is given. The store gets the button's colour only in
// saveConfigurationData().
void TKRConfigurationRulerInfoSubView::showColorSelectWindow()
{
    ColorSelectWindowController::showColorSelectWindow(m_guideLineColorButton, window());
}

void TKRConfigurationRulerInfoSubView::showSmartGuideColorSelectWindow()
{
    ColorSelectWindowController::showColorSelectWindow(m_smartGuideColorButton, window());
}

void TKRConfigurationRulerInfoSubView::restoreDefault()
{
    const QString rulerSection = QStringLiteral("RULER_OPTION");
    const QString guideSection = QStringLiteral("GUIDE_LINE_OPTION");
    const QString smartSection = QStringLiteral("SMART_GUIDE");
    const QString show = QStringLiteral("SHOW");
    // Only the value 1 counts as on; 0 or 2, for example, leaves the box unchecked.
    const auto isOne = [this](const QString& section, const QString& key) {
        return m_store.defaultConfigurationIntData(section, key) == 1;
    };

    m_rulerShowButton->setChecked(isOne(rulerSection, show));
    // The unit follows the stored office, looked up in the office list by its id. A choice made in
    // the office pane but not yet confirmed with OK has no effect here.
    const auto stored = server::storedDictionary(foundation::kOffice);
    const auto office = server::listedOffice(
        m_store, stored ? server::textValue(*stored, server::officeKey(TKRConfigurationData::OfficeKey::id)) : QString());
    // An office that isn't found, or one without a unit, passes a null text on, and
    // settings::unitFromOffice() decides the unit.
    selectUnit(rulerUnitOfOffice(
        office ? server::textValue(*office, server::officeKey(TKRConfigurationData::OfficeKey::unit)) : QString()));
    m_rulerUnitPopUpButton->setEnabled(true);

    m_guideLineShowButton->setChecked(isOne(guideSection, show));
    m_guideLineAbsorpButton->setChecked(isOne(guideSection, QStringLiteral("ABSORB")));
    // Called after the show box is set, since it reads that box to enable the absorb box and the
    // colour button.
    pushGuideLineShowButton();
    m_guideLineColorButton->setSelectColorRGB(rulerDefaultColor(m_store, guideSection));

    m_smartGuideShowButton->setChecked(isOne(smartSection, show));
    pushSmartGuideShowButton();
    // The pointer default is applied even when the smart guide's own default is off, unlike in
    // loading, where an off guide leaves the pointer box alone.
    m_smartPointerShowButton->setChecked(isOne(smartSection, QStringLiteral("SHOW_POINTER")));
    m_smartGuideColorButton->setSelectColorRGB(rulerDefaultColor(m_store, smartSection));
}

// Writes each value whether or not it changed, including those of disabled controls, so a group
// that is switched off keeps its details for the next time it is on.
void TKRConfigurationRulerInfoSubView::saveConfigurationData()
{
    m_store.setConfigurationBoolData(server::isCheckBoxOn(m_rulerShowButton), kWindowSetting,
                                     WindowKey::DocumentWindowVisibleRuler);
    // Without a selection the item data would convert to 0 and pass for a unit number, so -1 is
    // stored instead to mark that there is none.
    const int unit = m_rulerUnitPopUpButton->currentIndex() < 0 ? -1 : m_rulerUnitPopUpButton->currentData().toInt();
    m_store.setConfigurationIntData(unit, kWindowSetting, WindowKey::DocumentWindowRulerUnit);
    m_store.setConfigurationBoolData(server::isCheckBoxOn(m_guideLineShowButton), kWindowSetting,
                                     WindowKey::DocumentWindowVisibleGuide);
    m_store.setConfigurationBoolData(server::isCheckBoxOn(m_guideLineAbsorpButton), kWindowSetting,
                                     WindowKey::DocumentWindowAbsorbGuide);
    // The colours go through setters of their own, the counterparts of the getters used in
    // loading, and not through a setting key.
    m_store.setGuideLineColorRGB(m_guideLineColorButton->selectColorRGB());
    m_store.setConfigurationBoolData(server::isCheckBoxOn(m_smartGuideShowButton), kWindowSetting,
                                     WindowKey::DocumentWindowVisibleSmartGuide);
    m_store.setConfigurationBoolData(server::isCheckBoxOn(m_smartPointerShowButton), kWindowSetting,
                                     WindowKey::DocumentWindowVisibleSmartPointer);
    m_store.setSmartGuideColorRGB(m_smartGuideColorButton->selectColorRGB());

    // Posting waits until all values are stored, so an observer of the first notification already
    // reads the new smart guide settings. All four go out on each save, so receiving one doesn't
    // prove that its setting changed.
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    for (const QString* name : {&canvas::kToggleRuler, &canvas::kToggleGuideLine, &canvas::kToggleAbsorbGuide,
                                &canvas::kToggleSmartbGuide})
        center.post(*name);
}

/*
 * Edits one ImageEffect through a tab per effect and posts it while the user works. A moved
 * slider, stepper or typed number goes through storeParameter, which validates it, stores it in
 * m_effect and refreshes the parameter's other controls; the handler then clears the saved-list
 * selection, switches the tab's effect on and posts. Typed text stays pending until
 * commitPendingEntry accepts it, and a tab change, Reset, OK or the colour dialog stops when it
 * does not. setEffect comes before setEffectArray, and both before the first show, because
 * loadWindow runs once and derives the tabs and check boxes from them.
 */
#include "editors/ImageEffectWindowController.h"

#include "canvas/CanvasKeys.h"
#include "editors/ColorSelectButton.h"
#include "editors/ColorSelectDialogs.h"
#include "editors/EditorsKeys.h"
#include "editors/ImageEffectTransformers.h"
#include "editors/ListTableView.h"
#include "foundation/ColorRGB.h"
#include "foundation/TKRUtils_colour.h"
#include "foundation/ui/NumberStepper.h"
#include "foundation/ui/TKRTextFieldEx.h"
#include "model/objects/ImageEffectSettings.h"
#include "model/objects/ObjectsKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using platform::localized;

namespace {

// Decides how a stored value is shown. A plain one is shown as it is, an angle is converted for
// all its controls, and a gamma is converted for the slider alone: its field and stepper hold the
// gamma itself.
enum ParameterKind { kPlainParameter = 0, kAngleParameter = 1, kGammaParameter = 2 };

// The gamma slider works on log10(gamma) in hundredths.
constexpr int kGammaSliderScale = 100;
// The narrowest tab button; a longer title widens its own button.
constexpr int kTabButtonWidth = 84;
constexpr int kTabBoxWidth = 20;
// Room round a title inside its button.
constexpr int kTabTitlePadding = 12;

// Indexed by tab number, so the order has to be that of the ImageEffect constants which choose the
// pages.
const char* const kEffectTabLabelKeys[ImageEffectWindowController::kTabCount] = {
    "STR_EFFECT_DS", "STR_EFFECT_KL", "STR_EFFECT_CL", "STR_EFFECT_OL", "STR_EFFECT_TR"};

// The initial hue and chroma for sepia toning off (slot 0) and on (slot 1).
constexpr std::array<std::array<float, 2>, 2> kInitialSepiaSlots = {{{0.0f, 0.0f}, {-160.0f, 80.0f}}};

// A typed parameter value: an empty field counts as 0; anything but a number
// is refused.
std::optional<double> effectWindowFieldNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    bool ok = false;
    // The C locale makes the point the decimal sign whatever the user's settings. It also reads
    // "inf" and "nan" as numbers, which is why the result is tested for being finite.
    const double v = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Six significant digits without trailing zeros: 12.0 gives "12" and 33.33333333 gives "33.3333".
// showParameter relies on the short form to find "6" and "12" in the key line width list.
QString effectWindowNumberText(double v) { return QString::number(v, 'g', 6); }

bool isEffectWindowAngle(const QString& key)
{
    // These spellings must match the keys buildTab passes; an angle key missing here would be
    // handled as a plain parameter and shown unconverted.
    return key == QLatin1String("dropShadowAngles") || key == QLatin1String("overlayAngles")
        || key == QLatin1String("invisibleAngles");
}

} // namespace

// ---- last-used values ----

namespace {

ImageEffect& effectWindowSaveRecord()
{
    // Made with every table default on first use; lives for the run.
    static ImageEffect record;
    return record;
}

} // namespace

// Remembers the parameters of the effects that are on. An effect that is off (0) or mixed (-1)
// leaves the values remembered earlier as they were. The record is shared by all windows of the
// run.
void ImageEffectWindowController::setSaveEffect(const ImageEffect& effect)
{
    for (int type = 0; type < kTabCount; ++type) {
        if (objects::imageEffectFlag(effect, type) == 1)
            objects::copyImageEffectParameters(effectWindowSaveRecord(), effect, type);
    }
}

const ImageEffect& ImageEffectWindowController::saveEffect() { return effectWindowSaveRecord(); }

// The counterpart of setSaveEffect: only effects that are off take the remembered values, so that
// switching one on starts from what was used last, while an effect already on keeps its own.
void ImageEffectWindowController::usedSaveImageEffect()
{
    for (int type = 0; type < kTabCount; ++type) {
        if (objects::imageEffectFlag(*m_effect, type) == 0)
            objects::copyImageEffectParameters(*m_effect, effectWindowSaveRecord(), type);
    }
}

// ---- construction ----

ImageEffectWindowController::ImageEffectWindowController(QWidget* parent)
    : QDialog(parent)
    , m_effect(std::make_shared<ImageEffect>())
    , m_sepiaSlots(kInitialSepiaSlots)
{
    setObjectName(QStringLiteral("ImageEffectWindow"));
    setModal(true);
    effectWindowSaveRecord();

    auto* outer = new QVBoxLayout(this);
    buildTabBar();
    outer->addWidget(m_tabBar);

    auto* middle = new QHBoxLayout;
    m_tabView = new QStackedWidget(this);
    // Pages are added in tab order, which makes the page index equal the tab number; currentTab
    // and setCurrentIndex depend on that.
    for (int tab = 0; tab < kTabCount; ++tab)
        m_tabView->addWidget(tab == ImageEffect::Tone ? buildToneTab() : buildTab(tab));
    middle->addWidget(m_tabView, 1);
    auto* listColumn = new QVBoxLayout;
    buildSaveList(listColumn);
    middle->addLayout(listColumn);
    outer->addLayout(middle);

    auto* buttons = new QHBoxLayout;
    m_resetButton = new QPushButton(this);
    m_cancelButton = new QPushButton(this);
    m_okButton = new QPushButton(this);
    buttons->addWidget(m_resetButton);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    outer->addLayout(buttons);
    connect(m_resetButton, &QPushButton::clicked, this, &ImageEffectWindowController::clickResetButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &ImageEffectWindowController::clickCancelButton);
    connect(m_okButton, &QPushButton::clicked, this, &ImageEffectWindowController::clickOkButton);

    // Comes before the loop below, which reaches only the push buttons that exist by then.
    buildChannelmixerPanel();
    // Return in a field commits it and nothing else.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
}


void ImageEffectWindowController::buildTabBar()
{
    m_tabBar = new QWidget(this);
    m_tabBar->setFixedHeight(26);
    for (int tab = 0; tab < kTabCount; ++tab) {
        auto* button = new QPushButton(m_tabBar);
        button->setCheckable(true);
        button->setProperty("tag", tab);
        connect(button, &QPushButton::clicked, this, [this, tab] { clickTabButton(tab); });
        auto* box = new QCheckBox(m_tabBar);
        box->setProperty("tag", tab);
        // clicked is emitted for the user's clicks and not for setCheckState, so the code can set
        // these boxes without running enableCheckBoxClicked.
        connect(box, &QCheckBox::clicked, this, [this, tab] { enableCheckBoxClicked(tab); });
        m_tabButtons[std::size_t(tab)] = button;
        m_enableBoxes[std::size_t(tab)] = box;
        m_tabAllowed[std::size_t(tab)] = true;
    }
    layOutTabButtons();
}

// Builds one parameter's row (name, slider, field and, where asked for, stepper and unit), records
// the controls in m_parameters and connects them. The key must be one of the effect's parameter
// table, as the range comes from there; a key without an entry would get the range 0 to 0.
void ImageEffectWindowController::addParameterRow(QWidget* page, QGridLayout* grid, int row, int tab, const char* key,
                                                  const char* label, const char* unit, bool stepper, bool plainField)
{
    ParameterControls controls;
    controls.key = QLatin1String(key);
    controls.tab = tab;
    controls.kind = isEffectWindowAngle(controls.key)                 ? kAngleParameter
                  : controls.key == QLatin1String("toneColorGamma") ? kGammaParameter
                                                                      : kPlainParameter;
    auto* name = new QLabel(localized(label), page);
    controls.slider = new QSlider(Qt::Horizontal, page);
    controls.field = plainField ? new QLineEdit(page) : new TKRTextFieldEx(page);
    controls.field->setFixedWidth(56);
    controls.field->setAlignment(Qt::AlignRight);
    grid->addWidget(name, row, 0);
    grid->addWidget(controls.slider, row, 1);
    grid->addWidget(controls.field, row, 2);
    if (stepper) {
        controls.stepper = new foundation::NumberStepper(page);
        grid->addWidget(controls.stepper, row, 3);
    }
    if (unit)
        grid->addWidget(new QLabel(localized(unit), page), row, 4);

    // Ranges from the effect's parameter table; the gamma slider works on -1..1.
    const QVariantMap limits = m_effect->effectValueDic().value(controls.key).toMap();
    const double min = limits.value(QStringLiteral("min")).toDouble();
    const double max = limits.value(QStringLiteral("max")).toDouble();
    if (controls.kind == kGammaParameter) {
        controls.slider->setRange(-kGammaSliderScale, kGammaSliderScale);
    } else {
        // Slider positions are whole numbers, so the range is rounded inwards: limits of -0.5 and
        // 10.5 give 0 to 10, and no position lies outside the limits. The range is set before
        // valueChanged is connected, so setting it cannot store anything.
        controls.slider->setRange(int(std::ceil(min)), int(std::floor(max)));
    }
    if (controls.stepper) {
        controls.stepper->setMinValue(min);
        controls.stepper->setMaxValue(max);
        // The gamma stepper moves the gamma itself, from 1.0 to 1.1, unlike the slider, which
        // moves its logarithm.
        controls.stepper->setIncrement(controls.kind == kGammaParameter ? 0.1 : 1.0);
    }
    // The list takes a copy, so slider, field and stepper must all be filled in before this line.
    m_parameters.push_back(controls);

    // The handlers hold the key and look the controls up at each signal. A pointer into
    // m_parameters could go stale, since the list still grows as further rows are added.
    const QString parameterKey = controls.key;
    connect(controls.slider, &QSlider::valueChanged, this, [this, parameterKey](int position) {
        if (const ParameterControls* c = controlsOf(parameterKey))
            sliderMoved(*c, position);
    });
    if (controls.stepper) {
        controls.stepper->setAction([this, parameterKey] {
            if (const ParameterControls* c = controlsOf(parameterKey))
                stepperStepped(*c);
        });
    }
    // textEdited reports the user's typing only; the setText calls in showParameter do not come
    // back through fieldEdited.
    connect(controls.field, &QLineEdit::textEdited, this, [this, parameterKey] {
        if (const ParameterControls* c = controlsOf(parameterKey))
            fieldEdited(*c);
    });
    // Return or leaving a field the user typed in ends the entry; leaving one
    // untouched only shows its value again.
    connect(controls.field, &QLineEdit::editingFinished, this, [this, parameterKey] {
        const ParameterControls* c = controlsOf(parameterKey);
        if (!c)
            return;
        // A field with pending typing also drops the saved-list selection once its text is
        // accepted; an untouched one is only committed and leaves the selection alone.
        if (m_pendingField == c->field)
            effectChangeValue();
        else
            commitField(*c);
    });
}

// Builds the page of each effect but Tone, which has buildToneTab. The three helpers share the row
// counter by reference, which is sound because they run only during this call; the slots connected
// inside them outlive it and capture the box or the tab by value.
QWidget* ImageEffectWindowController::buildTab(int tab)
{
    auto* page = new QWidget(m_tabView);
    auto* grid = new QGridLayout(page);
    int row = 0;
    const auto add = [&](const char* key, const char* label, const char* unit, bool stepper, bool plainField = false) {
        addParameterRow(page, grid, row++, tab, key, label, unit, stepper, plainField);
    };
    const char* percent = "STR_EFFECT_UNIT_PERCENT_LBL";
    const char* degree = "STR_EFFECT_UNIT_DEGREE_LBL";
    const auto addSwitch = [&](const char* label) {
        auto* box = new QCheckBox(localized(label), page);
        grid->addWidget(box, row++, 1);
        connect(box, &QCheckBox::clicked, this, [this, box] { switchToggled(box); });
        return box;
    };
    const auto addColor = [&](const char* label) {
        grid->addWidget(new QLabel(localized(label), page), row, 0);
        auto* button = new ColorSelectButton(page);
        grid->addWidget(button, row++, 1, Qt::AlignLeft);
        connect(button, &QAbstractButton::clicked, this, [this, tab] { showColorSelectWindow(tab); });
        return button;
    };
    switch (tab) {
    case ImageEffect::DropShadow:
        add("dropShadowSize", "STR_EFFECT_DS_SIZE", nullptr, true);
        add("dropShadowRange", "STR_EFFECT_DS_DISTANCE", nullptr, true);
        add("dropShadowAlpha", "STR_EFFECT_DS_TRANSPARENT", percent, true);
        add("dropShadowSpread", "STR_EFFECT_DS_DIFFUSE", nullptr, true);
        add("dropShadowAngles", "STR_EFFECT_DS_ANGLE", degree, true);
        break;
    case ImageEffect::KeyLine: {
        m_keyLineColorButton = addColor("STR_EFFECT_KL_COLOR");
        m_keyLineWidthCombo = new QComboBox(page);
        // The texts are what showParameter searches for and what comboBoxSelectionDidChange turns
        // back into a number, so they must stay plain numbers without a unit.
        m_keyLineWidthCombo->addItems({QStringLiteral("6"), QStringLiteral("12")});
        grid->addWidget(m_keyLineWidthCombo, row++, 2, 1, 2);
        connect(m_keyLineWidthCombo, &QComboBox::activated, this,
                &ImageEffectWindowController::comboBoxSelectionDidChange);
        add("keyLineWidth", "STR_EFFECT_KL_LINE_WIDTH", "STR_EFFECT_KL_LINE_WIDTH_PX_LBL", true, true);
        break;
    }
    case ImageEffect::Overlay:
        m_overlayColorButton = addColor("STR_EFFECT_OL_COLOR");
        add("overlayApplyRate", "STR_EFFECT_OL_APPLIED_RATIO", percent, true);
        m_overlayGradationBox = addSwitch("STR_EFFECT_OL_GRADATION_CHK");
        add("overlayAngles", "STR_EFFECT_OL_ANGLE", degree, true);
        add("overlayGradationRate", "STR_EFFECT_OL_GRADATION", percent, true);
        add("overlayFadeinRate", "STR_EFFECT_OL_FADE_IN", nullptr, false, true);
        break;
    case ImageEffect::Invisible:
        add("invisibleApplyRate", "STR_EFFECT_TR_TRANSPARENT", percent, true);
        m_invisibleGradationBox = addSwitch("STR_EFFECT_TR_GRADATION_CHK");
        add("invisibleAngles", "STR_EFFECT_TR_ANGLE", degree, true);
        add("invisibleGradationRate", "STR_EFFECT_TR_GRADATION", percent, true);
        add("invisibleFadeinRate", "STR_EFFECT_TR_FADE_IN", nullptr, false, true);
        break;
    default:
        break;
    }
    grid->setRowStretch(row, 1);
    return page;
}

// Each row is registered under ImageEffect::Tone, the index at which the constructor places this
// page. The keys for hue and chroma, "toneColorTone" and "toneColorColor", have to exist, since
// switchToggled uses their controls without a null test.
QWidget* ImageEffectWindowController::buildToneTab()
{
    auto* page = new QWidget(m_tabView);
    auto* column = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    column->addLayout(grid);
    int row = 0;
    const auto add = [&](const char* key, const char* label, bool stepper, bool plainField = false) {
        addParameterRow(page, grid, row++, ImageEffect::Tone, key, label, nullptr, stepper, plainField);
    };
    add("toneColorExposure", "STR_EFFECT_CL_EXPOSURE", true);
    add("toneColorGamma", "STR_EFFECT_CL_GAMMA", true);
    add("toneColorColor", "STR_EFFECT_CL_CHROMA", true);
    add("toneColorBright", "STR_EFFECT_CL_BRIGHTNESS", false, true);
    add("toneColorContrust", "STR_EFFECT_CL_CONTRAST", true);
    add("toneColorTone", "STR_EFFECT_CL_HUE", true);
    add("toneColorSharpe", "STR_EFFECT_CL_SHAPNESS", true);
    m_sepiaBox = new QCheckBox(localized("STR_EFFECT_CL_UNION_"), page);
    grid->addWidget(m_sepiaBox, row++, 1);
    connect(m_sepiaBox, &QCheckBox::clicked, this, [this] { switchToggled(m_sepiaBox); });

    m_mixerBox = new QGroupBox(localized("STR_EFFECT_CL_MIXER"), page);
    buildMixerDisplay(m_mixerBox);
    column->addWidget(m_mixerBox);
    m_mixerButton = new QPushButton(localized("STR_EFFECT_CL_MIXER_BTN"), page);
    connect(m_mixerButton, &QPushButton::clicked, this, [this] { channelmixerPanel(); });
    column->addWidget(m_mixerButton, 0, Qt::AlignRight);
    column->addWidget(new QLabel(localized("STR_EFFECT_CL_POWERED_BY_LBL"), page));
    column->addStretch(1);
    return page;
}

// ---- the caller's data ----

void ImageEffectWindowController::setEffect(std::shared_ptr<ImageEffect> effect)
{
    // A null pointer is ignored, so m_effect, made in the constructor, is never null. The object
    // is shared and not copied: edits in the window change the very effect that was passed in.
    if (effect)
        m_effect = std::move(effect);
}

void ImageEffectWindowController::setEffectArray(const QVariantList& entries)
{
    m_effectArray = entries;
    // With exactly one object, effects that are off start from the last-used values. They are
    // written into m_effect, so a later setEffect would replace the object that received them.
    if (m_effectArray.size() == 1)
        usedSaveImageEffect();
}

// ---- set-up ----

void ImageEffectWindowController::showEvent(QShowEvent* event)
{
    loadWindow();
    QDialog::showEvent(event);
}

void ImageEffectWindowController::loadWindow()
{
    // Later shows return here and keep the tabs, check boxes and values as they are.
    if (m_loaded)
        return;
    m_loaded = true;
    setWindowTitle(localized("STR_EFFECT_TITLE"));
    for (int tab = 0; tab < kTabCount; ++tab) {
        m_tabButtons[std::size_t(tab)]->setText(localized(kEffectTabLabelKeys[tab]));
        setTabButtonLook(tab, false);
    }

    // An effect shows when at least one selected object may have it; the
    // buttons after a hidden one close up the gap.
    for (int tab = 0; tab < kTabCount; ++tab) {
        bool allowed = false;
        for (const QVariant& entry : m_effectArray) {
            const QVariant effect = entry.toMap().value(objects::kInsideImageEffect);
            // An entry that holds no ImageEffect allows nothing; one allowing entry is enough to
            // show the tab.
            if (effect.canConvert<ImageEffect>() && objects::imageEffectCanSet(effect.value<ImageEffect>(), tab))
                allowed = true;
        }
        m_tabAllowed[std::size_t(tab)] = allowed;
    }
    // Needed a second time: the constructor's layout ran before the buttons had titles and with
    // every tab allowed.
    layOutTabButtons();
    applyMixedStateRule();

    // An index out of range leaves the page as it is and no button in the selected look.
    if (m_selectTabIndex >= 0 && m_selectTabIndex < kTabCount) {
        m_tabView->setCurrentIndex(m_selectTabIndex);
        setTabButtonLook(m_selectTabIndex, true);
    }
    m_okButton->setText(localized("STR_EFFECT_OK_BTN"));
    m_cancelButton->setText(localized("STR_EFFECT_CANCEL_BTN"));
    m_resetButton->setText(localized("STR_EFFECT_DS_RESET_BTN"));
    m_saveButton->setText(localized("STR_EFFECT_DS_SAVE_BTN"));

    m_sepiaSlots = kInitialSepiaSlots;
    showAllValues();
    readSaveLists();
    setSaveList();
    m_cancelButton->setFocus();
}

void ImageEffectWindowController::layOutTabButtons()
{
    // Every button is as wide as its title in the selected look (bold), so
    // that no title is cut in either look; the buttons after a hidden one
    // close up the gap.
    QFont bold = m_tabBar->font();
    // Size and weight must match the style sheet setTabButtonLook gives the selected button, or
    // the measured width would not be the drawn one.
    bold.setPointSizeF(10);
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int x = 0;
    for (int tab = 0; tab < kTabCount; ++tab) {
        QPushButton* button = m_tabButtons[std::size_t(tab)];
        QCheckBox* box = m_enableBoxes[std::size_t(tab)];
        const bool shown = m_tabAllowed[std::size_t(tab)];
        button->setHidden(!shown);
        box->setHidden(!shown);
        if (!shown)
            continue;
        // A title up to 72 wide gets the 84 of the narrowest button; one of 90 gets 102.
        const int width = std::max(kTabButtonWidth, metrics.horizontalAdvance(button->text()) + kTabTitlePadding);
        button->setGeometry(x, 2, width, 22);
        box->setGeometry(x + width + 2, 2, kTabBoxWidth, 22);
        // Button, a gap of 2, check box, a gap of 4: with a first button of 84 its box stands at
        // 86 and the next button at 110.
        x += width + kTabBoxWidth + 6;
    }
    m_tabBar->setMinimumWidth(x);
}

// Sets each enable box from the selected objects. The last entry is the reference and the others
// are compared with it until one differs. Flags 1 and 0 are mixed, and so are two effects that are
// on with different parameters; two that are off count as equal whatever their parameters. A
// single entry has nothing to differ from.
void ImageEffectWindowController::applyMixedStateRule()
{
    for (int tab = 0; tab < kTabCount; ++tab) {
        QCheckBox* box = m_enableBoxes[std::size_t(tab)];
        box->setTristate(false);
        // With no entries the box follows the flag of the edited effect itself.
        if (m_effectArray.isEmpty()) {
            showEnableCheckBox(tab);
            continue;
        }
        // An entry without an effect reads as a default-made ImageEffect.
        const ImageEffect reference = m_effectArray.constLast().toMap().value(objects::kInsideImageEffect).value<ImageEffect>();
        const qint64 referenceFlag = objects::imageEffectFlag(reference, tab);
        bool mixed = false;
        for (qsizetype i = 0; i + 1 < m_effectArray.size() && !mixed; ++i) {
            const ImageEffect other = m_effectArray[i].toMap().value(objects::kInsideImageEffect).value<ImageEffect>();
            const qint64 flag = objects::imageEffectFlag(other, tab);
            if (flag == 1 && referenceFlag == 1)
                mixed = !objects::sameImageEffectParameters(other, reference, tab);
            else
                mixed = flag != referenceFlag;
        }
        if (mixed) {
            // -1 is the mark for mixed; showEnableCheckBox draws it as partly checked while the
            // box has three states.
            objects::setImageEffectFlag(*m_effect, tab, -1);
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
        } else {
            box->setCheckState(referenceFlag == 1 ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void ImageEffectWindowController::setTabButtonLook(int tab, bool selected)
{
    // m_selectedLookTab is cleared only by its own tab, so callers may loop over the tabs in any
    // order: going from 3 to 1, tab 1 is recorded first and deselecting 3 afterwards does not
    // erase it.
    if (selected)
        m_selectedLookTab = tab;
    else if (m_selectedLookTab == tab)
        m_selectedLookTab = -1;
    QPushButton* button = m_tabButtons[std::size_t(tab)];
    button->setChecked(selected);
    button->setStyleSheet(selected ? QStringLiteral("QPushButton { color: white; font-weight: bold; font-size: 10pt; "
                                                    "background: lightgray; border: none; }")
                                   : QStringLiteral("QPushButton { color: black; font-size: 10pt; text-align: left; "
                                                    "background: none; border: none; }"));
}

// ---- values and controls ----

const ImageEffectWindowController::ParameterControls* ImageEffectWindowController::controlsOf(const QString& key) const
{
    // Null for an unknown key. The pointer leads into m_parameters and holds only while no row is
    // added.
    for (const ParameterControls& c : m_parameters)
        if (c.key == key)
            return &c;
    return nullptr;
}

const ImageEffectWindowController::ParameterControls*
ImageEffectWindowController::controlsOfWidget(const QObject* widget) const
{
    // The widget is tested for null because a row without a stepper holds a null one and would
    // otherwise match a null argument.
    for (const ParameterControls& c : m_parameters)
        if (widget && (c.slider == widget || c.stepper == widget || c.field == widget))
            return &c;
    return nullptr;
}

QSlider* ImageEffectWindowController::parameterSlider(const QString& key) const
{
    const ParameterControls* c = controlsOf(key);
    return c ? c->slider : nullptr;
}

foundation::NumberStepper* ImageEffectWindowController::parameterStepper(const QString& key) const
{
    const ParameterControls* c = controlsOf(key);
    // Null for an unknown key and also for a row built without a stepper, such as
    // "toneColorBright".
    return c ? c->stepper : nullptr;
}

QLineEdit* ImageEffectWindowController::parameterField(const QString& key) const
{
    const ParameterControls* c = controlsOf(key);
    return c ? c->field : nullptr;
}

ColorSelectButton* ImageEffectWindowController::colorButton(int tab) const
{
    return tab == ImageEffect::KeyLine ? m_keyLineColorButton
         : tab == ImageEffect::Overlay ? m_overlayColorButton
                                       : nullptr;
}

QCheckBox* ImageEffectWindowController::gradationCheckBox(int tab) const
{
    return tab == ImageEffect::Overlay     ? m_overlayGradationBox
         : tab == ImageEffect::Invisible ? m_invisibleGradationBox
                                         : nullptr;
}

int ImageEffectWindowController::currentTab() const { return m_tabView->currentIndex(); }

double ImageEffectWindowController::shownValue(const ParameterControls& controls) const
{
    const double stored = objects::imageEffectParameter(*m_effect, controls.key);
    // A stored angle of -120 is shown as 30, since -90 - (-120) = 30; a gamma comes back
    // unconverted, because only the slider needs its logarithm.
    return controls.kind == kAngleParameter ? double(AngleTransformer::transformedValue(float(stored))) : stored;
}

// Brings a parameter's controls to the stored value. The control given as except is the one the
// user is working in and is left alone; with none given, all are refreshed.
void ImageEffectWindowController::showParameter(const ParameterControls& controls, const QWidget* except)
{
    const double shown = shownValue(controls);
    if (controls.slider != except) {
        // Without the blocker the slider would report the new position to sliderMoved, which would
        // store the rounded value: a typed 12.6 would turn into 13.
        const QSignalBlocker blocker(controls.slider);
        // A gamma of 2 has the logarithm 0.301, which gives 30.1 and the slider position 30.
        const double position =
            controls.kind == kGammaParameter
                ? double(GammaTransformer::transformedValue(float(objects::imageEffectParameter(*m_effect, controls.key))))
                      * kGammaSliderScale
                : shown;
        controls.slider->setValue(int(std::lround(position)));
    }
    if (controls.stepper && controls.stepper != except)
        controls.stepper->setDoubleValue(shown);
    if (controls.field != except)
        controls.field->setText(effectWindowNumberText(shown));
    if (controls.key == QLatin1String("keyLineWidth")) {
        const QSignalBlocker blocker(m_keyLineWidthCombo);
        // A width that is not in the list gives index -1, which leaves the combo box without a
        // selection.
        m_keyLineWidthCombo->setCurrentIndex(m_keyLineWidthCombo->findText(effectWindowNumberText(shown)));
    }
}

void ImageEffectWindowController::showAllValues()
{
    for (const ParameterControls& c : m_parameters)
        showParameter(c);
    m_keyLineColorButton->setSelectRGBColor(m_effect->keylineColor());
    m_overlayColorButton->setSelectRGBColor(m_effect->overlayColor());
    // setChecked does not emit clicked, so switchToggled does not run and the sepia slots are not
    // exchanged here.
    m_sepiaBox->setChecked(m_effect->toneColorUnify());
    m_overlayGradationBox->setChecked(m_effect->overlayIsGradation());
    m_invisibleGradationBox->setChecked(m_effect->invisibleIsGradation());
    setChannelMixerBox();
}

void ImageEffectWindowController::showEnableCheckBox(int tab)
{
    QCheckBox* box = m_enableBoxes[std::size_t(tab)];
    const qint64 flag = objects::imageEffectFlag(*m_effect, tab);
    // Once a box has only two states, a flag of -1 is drawn as checked, like any other flag that
    // is not 0.
    if (flag == -1 && box->isTristate())
        box->setCheckState(Qt::PartiallyChecked);
    else
        box->setCheckState(flag != 0 ? Qt::Checked : Qt::Unchecked);
}

void ImageEffectWindowController::storeParameter(const ParameterControls& controls, double stored, const QWidget* except)
{
    QVariant value = stored;
    // Validation works on the QVariant itself, and what it leaves there is stored and shown. An
    // angle relies on this, as the reverse conversion does not wrap: a shown 120 arrives as -210.
    m_effect->validateValue(value, controls.key);
    objects::setImageEffectParameter(*m_effect, controls.key, value.toDouble());
    showParameter(controls, except);
}

void ImageEffectWindowController::sliderMoved(const ParameterControls& controls, int position)
{
    // A position is a shown value and has to be turned into a stored one: 30 on an angle slider
    // gives -120, and 30 on the gamma slider gives 10 to the power of 0.3, about 2.
    double stored = position;
    if (controls.kind == kAngleParameter)
        stored = AngleTransformer::reverseTransformedValue(float(position));
    else if (controls.kind == kGammaParameter)
        stored = GammaTransformer::reverseTransformedValue(float(position) / kGammaSliderScale);
    storeParameter(controls, stored, controls.slider);
    actionControl(controls.slider);
}

void ImageEffectWindowController::stepperStepped(const ParameterControls& controls)
{
    const double shown = controls.stepper->doubleValue();
    // No control is left out of the refresh, so the stepper too shows what validation made of its
    // value. A gamma passes straight through, because the stepper already holds the gamma.
    storeParameter(controls,
                   controls.kind == kAngleParameter ? double(AngleTransformer::reverseTransformedValue(float(shown)))
                                                    : shown,
                   nullptr);
    actionControl(controls.stepper);
}

void ImageEffectWindowController::fieldEdited(const ParameterControls& controls)
{
    // Every keystroke previews what the field holds so far; the field keeps
    // the typed text until it is committed.
    m_pendingField = controls.field;
    // A beginning such as "-" is no number yet: the parameter keeps its last value and the field
    // stays pending. An emptied field counts as 0 and is stored, after validation, like a typed 0.
    if (const std::optional<double> typed = effectWindowFieldNumber(controls.field->text())) {
        storeParameter(controls,
                       controls.kind == kAngleParameter ? double(AngleTransformer::reverseTransformedValue(float(*typed)))
                                                        : *typed,
                       controls.field);
    }
    clearSaveListSelection();
    setTabCheckOnState(controls.field);
    postImageEffect();
}

// Takes the field's text as final. A text that is no number returns false with the text and the
// pending mark kept, so the caller can hold the user there; otherwise the field is rewritten with
// the validated value.
bool ImageEffectWindowController::commitField(const ParameterControls& controls)
{
    const std::optional<double> typed = effectWindowFieldNumber(controls.field->text());
    if (!typed)
        return false;
    if (m_pendingField == controls.field)
        m_pendingField.clear();
    storeParameter(controls,
                   controls.kind == kAngleParameter ? double(AngleTransformer::reverseTransformedValue(float(*typed)))
                                                    : *typed,
                   nullptr);
    return true;
}

bool ImageEffectWindowController::commitPendingEntry()
{
    QLineEdit* field = m_pendingField;
    // With nothing pending, the field that has the focus is committed instead. Any other focused
    // widget, or a line edit that belongs to no parameter, yields no controls and counts as
    // success.
    if (!field)
        field = qobject_cast<QLineEdit*>(focusWidget());
    const ParameterControls* controls = controlsOfWidget(field);
    return !controls || commitField(*controls);
}

void ImageEffectWindowController::effectChangeValue()
{
    // Nothing is posted here, as fieldEdited has already posted at every keystroke.
    if (commitPendingEntry())
        clearSaveListSelection();
}

void ImageEffectWindowController::actionControl(QObject* sender)
{
    clearSaveListSelection();
    // Comes before the post, so that the posted effect already has its flag set.
    setTabCheckOnState(sender);
    postImageEffect();
}

void ImageEffectWindowController::switchToggled(QCheckBox* box)
{
    const bool on = box->isChecked();
    if (box == m_sepiaBox) {
        // Each sepia state keeps its own hue and chroma while the window is open.
        const auto shown = [this](const char* key) {
            const ParameterControls* c = controlsOf(QLatin1String(key));
            const std::optional<double> typed = effectWindowFieldNumber(c->field->text());
            return float(typed ? *typed : objects::imageEffectParameter(*m_effect, c->key));
        };
        // Read before anything changes, from the fields rather than the effect, so that text typed
        // but not committed is kept; text that is no number falls back to the stored value.
        const std::array<float, 2> read = {shown("toneColorTone"), shown("toneColorColor")};
        m_effect->setToneColorUnify(on);
        // Slot 1 belongs to sepia on, slot 0 to sepia off. Switching on for the first time with
        // hue 10 and chroma 5 puts those into slot 0 and takes -160 and 80; switching off later
        // puts the sepia pair into slot 1 and brings back 10 and 5.
        const std::array<float, 2> taken = m_sepiaSlots[on ? 1 : 0];
        m_sepiaSlots[on ? 0 : 1] = read;
        m_effect->setToneColorTone(taken[0]);
        m_effect->setToneColorColor(taken[1]);
        // Typed text has just gone into a slot and the two fields are about to be rewritten, so no
        // entry may remain pending.
        m_pendingField.clear();
        showParameter(*controlsOf(QStringLiteral("toneColorTone")));
        showParameter(*controlsOf(QStringLiteral("toneColorColor")));
    } else if (box == m_overlayGradationBox) {
        m_effect->setOverlayIsGradation(on);
    } else if (box == m_invisibleGradationBox) {
        m_effect->setInvisibleIsGradation(on);
    }
    actionControl(box);
}

void ImageEffectWindowController::resetSepiaSlots() { m_sepiaSlots = kInitialSepiaSlots; }

void ImageEffectWindowController::comboBoxSelectionDidChange(int index)
{
    const ParameterControls* controls = controlsOf(QStringLiteral("keyLineWidth"));
    if (index < 0 || !controls)
        return;
    // No control is left out, so slider, stepper and field all move to the chosen width.
    storeParameter(*controls, m_keyLineWidthCombo->itemText(index).toDouble(), nullptr);
    actionControl(m_keyLineWidthCombo);
}

// ---- check boxes and tabs ----

void ImageEffectWindowController::enableCheckBoxClicked(int tab)
{
    QCheckBox* box = m_enableBoxes[std::size_t(tab)];
    // A click on a mixed box turns it on; from then on it has only on and off.
    objects::setImageEffectFlag(*m_effect, tab, box->checkState() == Qt::Unchecked ? 0 : 1);
    if (box->checkState() == Qt::PartiallyChecked)
        box->setCheckState(Qt::Checked);
    setTabCheckOnState(box);
    postImageEffect();
}

// Works in two ways. For an enable box, whose flag enableCheckBoxClicked has already set, it takes
// away the third state and brings that tab forward. For any other sender, null included, it
// switches on the effect of the tab showing, so changing a value always enables its effect.
void ImageEffectWindowController::setTabCheckOnState(QObject* sender)
{
    for (int tab = 0; tab < kTabCount; ++tab) {
        QCheckBox* box = m_enableBoxes[std::size_t(tab)];
        if (sender == box) {
            box->setTristate(false);
            m_selectTabIndex = tab;
            clickTabButton(tab);
            return;
        }
    }
    const int tab = currentTab();
    objects::setImageEffectFlag(*m_effect, tab, 1);
    showEnableCheckBox(tab);
}

void ImageEffectWindowController::clickTabButton(int tag)
{
    if (tag < 0 || tag >= kTabCount)
        return;
    // Text that is no number holds the user on the tab where it was typed.
    if (!commitPendingEntry()) {
        // The button's own click toggled it; the tab showing stays.
        for (int tab = 0; tab < kTabCount; ++tab)
            setTabButtonLook(tab, tab == m_selectedLookTab);
        return;
    }
    // A rename still open in the saved list is ended with the text its editor holds, before the
    // tab changes.
    finishRenameUnderWay(m_renameEditor ? m_renameEditor->text() : QString());
    for (int tab = 0; tab < kTabCount; ++tab)
        setTabButtonLook(tab, tab == tag);
    m_tabView->setCurrentIndex(tag);
    setSaveList();
}

void ImageEffectWindowController::postImageEffect()
{
    // The effect goes out as a copy, so an observer that keeps it does not see later edits.
    platform::NotificationCenter::defaultCenter().post(
        canvas::kImageEffectNotification, this,
        {{platform::kNotificationObjectKey, m_effectArray}, {objects::kInsideImageEffect, QVariant::fromValue(*m_effect)}});
}

// ---- colours ----

void ImageEffectWindowController::showColorSelectWindow(int tab)
{
    ColorSelectButton* button = colorButton(tab);
    // The tab must be the one showing, because setTabCheckOnState(nullptr) below switches on the
    // effect of the current tab.
    if (!button || tab != currentTab())
        return;
    if (!commitPendingEntry())
        return;
    const auto setEffectColor = [this, tab](const ColorRGB& color) {
        const RGBColor rgb = TKRUtils::rgbColorFromColorRGB(color);
        if (tab == ImageEffect::KeyLine)
            m_effect->setKeyLineColor(rgb);
        else
            m_effect->setOverlayColor(rgb);
    };
    // Kept to undo the previews: every colour tried in the dialog is written to the button and the
    // effect at once, and any result but 1 puts this one back.
    const ColorRGB remembered = button->selectColorRGB();
    std::unique_ptr<ColorSelectWindowController> dialog = editors::makeColorSelectWindow(this);
    dialog->setCurrentColor(remembered);
    auto& center = platform::NotificationCenter::defaultCenter();
    // Observes this dialog alone, for as long as exec runs below, so each colour picked there is
    // posted as a preview.
    m_colorObserver = platform::ObserverGuard(
        center, center.addObserver(editors::kColorSelectNotification, dialog.get(),
                                   [this, button, setEffectColor](const platform::Notification& n) {
                                       const QVariant picked = n.userInfo.value(editors::kSelectedColor);
                                       if (!picked.canConvert<ColorRGB>())
                                           return;
                                       button->setSelectColorRGB(picked.value<ColorRGB>());
                                       setEffectColor(button->selectColorRGB());
                                       clearSaveListSelection();
                                       setTabCheckOnState(nullptr);
                                       postImageEffect();
                                   }));
    const int result = dialog->exec();
    dialog->hide();
    if (result == 1)
        button->setSelectColorRGB(dialog->colorRGB());
    else
        button->setSelectColorRGB(remembered);
    setEffectColor(button->selectColorRGB());
    clearSaveListSelection();
    setTabCheckOnState(nullptr);
    postImageEffect();
    // Ends the observation while the dialog still exists; it is destroyed when this function
    // returns.
    m_colorObserver.reset();
}

// ---- Reset, OK, Cancel ----

void ImageEffectWindowController::clickResetButton()
{
    if (!commitPendingEntry())
        return;
    clearSaveListSelection();
    // Resets only the effect of the tab showing. Tone also gets its initial sepia slots back, or
    // the next sepia switch would bring in values from before the reset.
    switch (currentTab()) {
    case ImageEffect::DropShadow:
        m_effect->setDefaultDropShadow();
        break;
    case ImageEffect::KeyLine:
        m_effect->setDefaultKeyline();
        break;
    case ImageEffect::Tone:
        m_effect->setDefaultToneColor();
        resetSepiaSlots();
        break;
    case ImageEffect::Overlay:
        m_effect->setDefaultOverlay();
        break;
    case ImageEffect::Invisible:
        m_effect->setDefaultInvisible();
        break;
    default:
        break;
    }
    showAllValues();
    // Posted directly, since actionControl would also switch the effect on.
    postImageEffect();
}

void ImageEffectWindowController::clickOkButton()
{
    // The window stays open while a field holds text that is no number.
    if (!commitPendingEntry())
        return;
    clearSaveListSelection();
    clearSaveListNames();
    done(kOkCode);
}

// Leaves a pending entry uncommitted, so unreadable text cannot keep the window open. Nothing here
// puts the effect back to its earlier values; the result code is what tells the two endings apart.
void ImageEffectWindowController::clickCancelButton()
{
    clearSaveListSelection();
    clearSaveListNames();
    done(kCancelCode);
}

// Qt calls this for Escape and the close box, so both end just as the Cancel button does.
void ImageEffectWindowController::reject() { clickCancelButton(); }

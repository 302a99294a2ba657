/*
 * Runs the modal dialog in which the user sets caption, key line and background colour for
 * autolayout, with live samples. The constructor builds the controls, fills the lists, applies the
 * defaults of the settings section and then lays the stored options over them. Edits update
 * m_fontSize, m_keyLineWidth and m_captionText, from which the samples are drawn, and only OK
 * writes the options back. The font box and m_fontFamilyArray run in parallel, so an index in one
 * is valid in the other. Signals of the editable boxes are blocked whenever code rather than the
 * user changes their text.
 */
#include "autolayout/TKRAutolayoutSetOptionWindowController.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/SampleImageView.h"
#include "autolayout/SampleTextView.h"
#include "autolayout/TKRAutolayoutUserOptionData.h"
#include "autolayout/TKRSetOptionHelpButton.h"
#include "editors/ColorSelectButton.h"
#include "editors/ColorSelectWindowController.h"
#include "editors/FontList.h"
#include "foundation/TextValues.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using platform::localized;

namespace {

using namespace autolayout;

// Holds the probe in a function-local static, so it exists from the first call on, whatever the
// order in which other statics are set up. It stays default-constructed until setFontListingProbe
// swaps one in.
TKRAutolayoutSetOptionWindowController::FontListingProbe& optionFontListingProbe()
{
    static TKRAutolayoutSetOptionWindowController::FontListingProbe probe;
    return probe;
}

// Sizes the boxes accept, and the sample caption's size on the photo.
constexpr float kOptionSmallestFontSize = 6;
constexpr float kOptionLargestFontSize = 400;
constexpr float kOptionCannotMakeFontSize = 12;
constexpr double kOptionSmallestKeyLine = 1;
constexpr double kOptionLargestKeyLine = 100;
constexpr int kOptionSamplePhotoFontSize = 9;
constexpr double kOptionFallbackDisplayDpi = 72;
// Whole serial numbers a caption may start from.
constexpr int kOptionLargestStartNumber = 1000000;
// Widths within this of 0 are none.
constexpr double kOptionNoSizeBound = 0.001;

// The defaults of the "AUTO_LAYOUT" section and what they are without it.
const QString kOptionStartKey = QStringLiteral("CAPTION_SEQUENCE_START");
const QString kOptionLocationPhotoKey = QStringLiteral("CAPTION_LOCATION_PHOTO");
const QString kOptionLocationKey = QStringLiteral("CAPTION_LOCATION");
const QString kOptionCaptionColorKeys[3] = {QStringLiteral("CAPTION_COLOR_R"), QStringLiteral("CAPTION_COLOR_G"),
                                            QStringLiteral("CAPTION_COLOR_B")};
// The entry is an index into the key line list, not a width: 0 selects the entry for no line and 2
// selects "12".
const QString kOptionKeyLineSizeKey = QStringLiteral("KEY_LINE_SIZE");
const QString kOptionKeyLineColorKeys[3] = {QStringLiteral("KEY_LINE_COLOR_R"), QStringLiteral("KEY_LINE_COLOR_G"),
                                            QStringLiteral("KEY_LINE_COLOR_B")};
const QString kOptionBackColorKeys[3] = {QStringLiteral("BACK_COLOR_R"), QStringLiteral("BACK_COLOR_G"),
                                         QStringLiteral("BACK_COLOR_B")};
const QString kOptionSampleDpiKey = QStringLiteral("SAMPLE_DPI");
const QString kOptionFontSizeHKey = QStringLiteral("FONT_SIZE_H");
const QString kOptionCaptionFontSizeKey = QStringLiteral("CAPTION_FONT_SIZE");
// The caption type the window starts with while no options are stored, and
// which a reset brings back; without the key (or with one the list lacks): none.
const QString kOptionCaptionTypeKey = QStringLiteral("CAPTION_TYPE");
constexpr int kOptionDefaultStart = 1;
// This default and the next are popup indexes. 1 is the outside of the photo, and 5 is the last
// position title, lower right.
constexpr int kOptionDefaultLocationPhoto = 1;
constexpr int kOptionDefaultLocation = 5;
constexpr int kOptionDefaultSampleDpi = 271;
// Height limit in millimetres for one line of text, from which the automatic font size is worked
// out.
constexpr float kOptionDefaultFontSizeH = 20;
// An index into the size list, not a size. Entry 0 is the automatic one, so 9 means the ninth size
// from the settings, key FONTSIZE8.
constexpr int kOptionDefaultCaptionFontSize = 9;

const QString kOptionFontSizeSection = QStringLiteral("FONTSIZE");
const QString kOptionFontSizeCount = QStringLiteral("FONTSIZECNT");

// The order must match OptionCaptionType, because the popup's index is used directly as the
// caption type and is stored as such.
const char* const kOptionCaptionTitles[] = {
    "STR_AUTO_OPTION_CAPTION_COMBO_BOX_NONE", "STR_AUTO_OPTION_CAPTION_COMBO_BOX_FILE_NAME",
    "STR_AUTO_OPTION_CAPTION_COMBO_BOX_FILE_NAME_EXT", "STR_AUTO_OPTION_CAPTION_COMBO_BOX_SERNO"};
// The index is stored with the options, and the photo sample treats index 1 as outside the photo,
// so these two must keep their order.
const char* const kOptionInOutTitles[] = {"STR_AUTO_OPTION_POSITION_COMBO_BOX_IN_PHOTO",
                                          "STR_AUTO_OPTION_POSITION_COMBO_BOX_OUT_PHOTO"};
// The index is what gets stored and handed to the photo sample. Reordering the titles would change
// the meaning of options already saved.
const char* const kOptionPositionTitles[] = {
    "STR_AUTO_OPTION_POSITION_COMBO_BOX_UPPER_RIGHT", "STR_AUTO_OPTION_POSITION_COMBO_BOX_UPPER_CENTER",
    "STR_AUTO_OPTION_POSITION_COMBO_BOX_UPPER_LEFT",  "STR_AUTO_OPTION_POSITION_COMBO_BOX_LOWER_LEFT",
    "STR_AUTO_OPTION_POSITION_COMBO_BOX_BOTTOM_CENTER", "STR_AUTO_OPTION_POSITION_COMBO_BOX_LOWER_RIGHT"};
const char* const kOptionKeyLineValues[] = {"6", "12", "18"};

enum OptionCaptionType { kOptionNoCaption = 0, kOptionFileName = 1, kOptionFileNameExt = 2, kOptionSerial = 3 };

QString optionAutoTitle() { return localized("STR_AUTO_OPTION_FONT_COMBO_BOX_AUTO"); }
QString optionNoKeyLineTitle() { return localized("STR_AUTO_OPTION_KEYLINE_COMBO_BOX_NONE"); }

QString optionWholeNumberText(double value) { return QString::number(value, 'f', 0); }

// The "AUTO_LAYOUT" entry: without the section the given default, with it the
// entry's number (0 when missing).
int optionSectionInt(bool hasSection, const QString& key, int withoutSection)
{
    if (!hasSection)
        return withoutSection;
    // A section without the entry is not the same as no section. If CAPTION_SEQUENCE_START is
    // missing here the result is 0, and readTkrList has to turn that into 1 itself.
    return foundation::intValue(TKRSystemSettings::sharedInstance().value(kAutoLayoutSection, key));
}

ColorRGB optionSectionColor(bool hasSection, const QString (&keys)[3])
{
    // With no section at all the three components are 0, which is black.
    return ColorRGB(optionSectionInt(hasSection, keys[0], 0), optionSectionInt(hasSection, keys[1], 0),
                    optionSectionInt(hasSection, keys[2], 0));
}

ColorRGB optionStoredColor(const QVariantMap& option, const QString& red, const QString& green, const QString& blue)
{
    return ColorRGB(foundation::intValue(option.value(red)), foundation::intValue(option.value(green)),
                    foundation::intValue(option.value(blue)));
}

QColor optionQColor(const ColorRGB& color)
{
    // Clamped while still 64 bits wide, so a huge stored value cannot wrap when narrowed to int:
    // 300 gives 255 and -5 gives 0.
    auto component = [](qint64 value) { return int(std::clamp<qint64>(value, 0, 255)); };
    return QColor(component(color.selectColorRed()), component(color.selectColorGreen()),
                  component(color.selectColorBlue()));
}

// A stored or typed real; what is no number reads 0.
float optionFiniteFloat(const QVariant& value)
{
    const float v = foundation::floatValue(value);
    // NaN and infinity become 0 too, which readPList takes as an automatic font size or as no key
    // line.
    return std::isfinite(v) ? v : 0.0f;
}

// Every entry but the first: its digits only, from 1 to a million. Any
// length of digits is read without overflow (intValue saturates).
bool optionIsValidStartNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Only the ASCII digits pass, so a sign, a space or a digit of another script is refused.
    // Leading zeros are accepted: "007" counts as 7, while "0" fails the range test below.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int value = foundation::intValue(text);
    return value >= 1 && value <= kOptionLargestStartNumber;
}

void optionAlert(const char* messageKey)
{
    platform::alertWithButtonKeys(localized("STR_COMMON_WARNING_TITLE"), localized(messageKey),
                                  {QStringLiteral("STR_LANG_ERR_XML_OK_BTN")});
}

void optionSetColor(ColorSelectButton* button, const ColorRGB& color) { button->setSelectColorRGB(color); }

} // namespace

TKRAutolayoutSetOptionWindowController::FontListingProbe
TKRAutolayoutSetOptionWindowController::setFontListingProbe(FontListingProbe probe)
{
    // The swap leaves the previous probe in the parameter, which is returned so that the caller
    // can put it back later. Fonts are listed in the constructor, so a probe must be set before
    // the window is created to have an effect on it.
    std::swap(optionFontListingProbe(), probe);
    return probe;
}

TKRAutolayoutSetOptionWindowController::TKRAutolayoutSetOptionWindowController(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    // Has to come before awakeFromNib, which writes texts and entries into the widgets made here.
    buildControls();
    awakeFromNib();
}

TKRAutolayoutSetOptionWindowController::~TKRAutolayoutSetOptionWindowController() = default;

void TKRAutolayoutSetOptionWindowController::buildControls()
{
    auto label = [this] { return new QLabel(this); };
    m_lblCaption = label();
    m_lblNumber = label();
    m_lblFormat = label();
    m_lblPosition = label();
    m_lblFont = label();
    m_lblKeyline = label();
    m_lblSample = label();

    m_captionPopup = new QComboBox(this);
    m_txtStartNum = new QLineEdit(this);
    m_txtNumFormat = new QLineEdit(this);
    m_btnHelp = new TKRSetOptionHelpButton(this);
    m_positionPopup1 = new QComboBox(this);
    m_positionPopup2 = new QComboBox(this);
    m_cmbFontName = new QComboBox(this);
    m_cmbFontName->setEditable(true);
    // Typed text must not become a list entry: an extra item would shift the box against
    // m_fontFamilyArray, and selectedFontIndex would then return the wrong font.
    m_cmbFontName->setInsertPolicy(QComboBox::NoInsert);
    m_cmbFontName->setMaxVisibleItems(20);
    m_cmbFontName->setMinimumWidth(200);
    m_cmbFontSize = new QComboBox(this);
    m_cmbFontSize->setEditable(true);
    m_cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
    m_cmbFontSize->setMaxVisibleItems(20);
    m_cmbFontSize->setMinimumWidth(110);
    m_cmbKeyline = new QComboBox(this);
    m_cmbKeyline->setEditable(true);
    m_cmbKeyline->setInsertPolicy(QComboBox::NoInsert);
    m_colorBtnFont = new ColorSelectButton(this);
    m_colorBtnKeyline = new ColorSelectButton(this);
    m_colorBtnBack = new ColorSelectButton(this);
    m_checkBtnBac = new QCheckBox(this);
    m_imageViewSample = new SampleImageView(this);
    m_imageViewSample->setFixedSize(400, 250);
    m_textSizeBox = new QGroupBox(this);
    m_textSizeSample = new SampleTextView(m_textSizeBox);
    m_textSizeSample->setMinimumSize(400, 90);
    m_okButton = new QPushButton(this);
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(this);
    // Without this a button that has the focus would become the default one, and Return would
    // cancel instead of pressing OK. The reset button is treated alike.
    m_cancelButton->setAutoDefault(false);
    m_resetButton = new QPushButton(this);
    m_resetButton->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(m_lblCaption, 0, 0);
    grid->addWidget(m_captionPopup, 0, 1, 1, 2);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(m_txtStartNum);
    numbers->addWidget(m_lblFormat);
    numbers->addWidget(m_txtNumFormat);
    numbers->addWidget(m_btnHelp);
    grid->addWidget(m_lblNumber, 1, 0);
    grid->addLayout(numbers, 1, 1, 1, 3);
    grid->addWidget(m_lblPosition, 2, 0);
    grid->addWidget(m_positionPopup1, 2, 1);
    grid->addWidget(m_positionPopup2, 2, 2);
    grid->addWidget(m_lblFont, 3, 0);
    grid->addWidget(m_cmbFontName, 3, 1);
    grid->addWidget(m_cmbFontSize, 3, 2);
    grid->addWidget(m_colorBtnFont, 3, 3);
    grid->addWidget(m_lblKeyline, 4, 0);
    grid->addWidget(m_cmbKeyline, 4, 1);
    grid->addWidget(m_colorBtnKeyline, 4, 3);
    grid->addWidget(m_checkBtnBac, 5, 0, 1, 2);
    grid->addWidget(m_colorBtnBack, 5, 3);
    grid->addWidget(m_lblSample, 6, 0, Qt::AlignTop);
    grid->addWidget(m_imageViewSample, 6, 1, 1, 3);
    auto* boxLayout = new QVBoxLayout(m_textSizeBox);
    boxLayout->addWidget(m_textSizeSample);
    grid->addWidget(m_textSizeBox, 7, 1, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_resetButton);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Keeps the dialog at the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_okButton, &QPushButton::clicked, this, [this] { pushOkButton(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { pushCancelButton(); });
    connect(m_resetButton, &QPushButton::clicked, this, [this] { pushResetButton(); });
    connect(m_checkBtnBac, &QCheckBox::clicked, this, [this] { pushBackColorCheckButton(); });
    // QComboBox sends activated only for a choice by the user. Code that calls setCurrentIndex
    // must therefore run the matching update itself, as readPList does with changeCaption.
    connect(m_captionPopup, &QComboBox::activated, this, [this] { editCaptionComBox(); });
    connect(m_positionPopup1, &QComboBox::activated, this, [this] { editPosition1ComBox(); });
    connect(m_positionPopup2, &QComboBox::activated, this, [this] { editPosition2ComBox(); });
    connect(m_cmbFontName, &QComboBox::activated, this, [this] { editFontNameComBox(); });
    // Covers names that are typed rather than picked. The signal comes on Return or when the field
    // loses the focus, not with each key.
    connect(m_cmbFontName->lineEdit(), &QLineEdit::editingFinished, this, [this] { editFontNameComBox(); });
    connect(m_cmbFontSize, &QComboBox::activated, this, [this] { editFontSizeComBox(); });
    connect(m_cmbFontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] { finishFontSizeEditing(); });
    connect(m_cmbKeyline, &QComboBox::activated, this, [this] { editKeyLineComBox(); });
    connect(m_cmbKeyline->lineEdit(), &QLineEdit::editingFinished, this, [this] { finishKeyLineEditing(); });
    connect(m_colorBtnFont, &QAbstractButton::clicked, this, [this] { showColorSelectWindowOfFont(); });
    connect(m_colorBtnKeyline, &QAbstractButton::clicked, this, [this] { showColorSelectWindowOfKeyline(); });
    connect(m_colorBtnBack, &QAbstractButton::clicked, this, [this] { showColorSelectWindowOfBackColor(); });
    connect(m_txtStartNum, &QLineEdit::editingFinished, this, [this] { controlTextDidEndEditing(m_txtStartNum); });
    connect(m_txtNumFormat, &QLineEdit::editingFinished, this, [this] { controlTextDidEndEditing(m_txtNumFormat); });
}

void TKRAutolayoutSetOptionWindowController::awakeFromNib()
{
    // The resolution is read first, since the automatic font size worked out while the defaults
    // are applied depends on it.
    const QVariantMap displayInfo = platform::UserDefaults::standard().dictionary(settings::kDisplayInfo);
    const double dpi = foundation::doubleValue(displayInfo.value(settings::kDisplayDpi));
    // A display that never told its resolution is taken as the platform's 72.
    m_horzDpi = float(std::isfinite(dpi) && dpi > 0 ? dpi : kOptionFallbackDisplayDpi);

    setWindowTitle(localized("STR_AUTO_OPTION_TITLE"));
    m_okButton->setText(localized("STR_AUTO_OPTION_OK"));
    m_cancelButton->setText(localized("STR_AUTO_OPTION_CANCEL"));
    m_resetButton->setText(localized("STR_AUTO_OPTION_RESET"));
    m_lblCaption->setText(localized("STR_AUTO_OPTION_CAPTION"));
    m_lblNumber->setText(localized("STR_AUTO_OPTION_NUMBER"));
    m_lblFormat->setText(localized("STR_AUTO_OPTION_FORMAT"));
    m_lblPosition->setText(localized("STR_AUTO_OPTION_POSITION"));
    m_lblFont->setText(localized("STR_AUTO_OPTION_FONT"));
    m_lblKeyline->setText(localized("STR_AUTO_OPTION_KEYLINE"));
    m_checkBtnBac->setText(localized("STR_AUTO_OPTION_BACKCOLOR"));
    m_lblSample->setText(localized("STR_AUTO_OPTION_SAMPLE"));
    m_textSizeBox->setTitle(localized("STR_AUTO_OPTION_TEXT_SAMPLE"));

    for (const char* title : kOptionCaptionTitles)
        m_captionPopup->addItem(localized(title));
    for (const char* title : kOptionInOutTitles)
        m_positionPopup1->addItem(localized(title));
    for (const char* title : kOptionPositionTitles)
        m_positionPopup2->addItem(localized(title));
    // Automatic must stay entry 0, because showAutoFontSize and readTkrList select it by that
    // index.
    m_cmbFontSize->addItem(optionAutoTitle());
    // The settings' list ends at its count or at the first entry missing.
    const TKRSystemSettings& settings = TKRSystemSettings::sharedInstance();
    const int sizeCount = foundation::intValue(settings.value(kOptionFontSizeSection, kOptionFontSizeCount));
    for (int i = 0; i < sizeCount; ++i) {
        // The keys are the section name with a number from 0 on: FONTSIZE0, FONTSIZE1 and so
        // forth.
        const QString size = settings.value(kOptionFontSizeSection, kOptionFontSizeSection + QString::number(i));
        if (size.isNull())
            break;
        m_cmbFontSize->addItem(size);
    }
    m_cmbKeyline->addItem(optionNoKeyLineTitle());
    for (const char* width : kOptionKeyLineValues)
        m_cmbKeyline->addItem(QString::fromLatin1(width));

    // The order matters from here on. Fonts must be listed before one can be selected, the
    // defaults must be in place before readPList replaces some of them, and the samples are drawn
    // last from the final values.
    listFonts();
    selectUserFont();
    readTkrList();
    readPList();
    updateBackgroudImage();
    updateSampleKeyLine();
    updateSampleImageBoxFontTextAndAttribute();

    // Connected only after the boxes are filled, so that setting them up does not run the edit
    // handlers. From now on code that changes these texts needs a signal blocker.
    connect(m_cmbFontSize, &QComboBox::editTextChanged, this, [this] { editFontSizeComBox(); });
    connect(m_cmbKeyline, &QComboBox::editTextChanged, this, [this] { editKeyLineComBox(); });
}

void TKRAutolayoutSetOptionWindowController::listFonts()
{
    // The previews must fit the closed box.
    const double heightLimit = m_cmbFontName->sizeHint().height() - 2.0;
    const editors::FontList list = editors::buildFontList(heightLimit, !editors::fontListMarkedInvalid(),
                                                          objects::installedFontFaces(), optionFontListingProbe());
    for (const editors::FontListItem& item : list.items) {
        m_cmbFontName->addItem(item.displayName);
        if (item.preview)
            m_cmbFontName->setItemData(m_cmbFontName->count() - 1, *item.preview, Qt::FontRole);
        // Appended once for each item added to the box, which keeps both lists at the same index.
        // The box shows the display name, while this name is the one stored and used to find the
        // font face.
        m_fontFamilyArray.append(item.name);
    }
    m_defaultFontNameIndex = list.defaultIndex;
}

qint64 TKRAutolayoutSetOptionWindowController::selectedFontIndex() const
{
    // In an editable box the current index stays put while the user types, so the index alone
    // proves nothing. Only when the entry's text still equals the shown text does it count; a name
    // typed freely gives -1.
    const int index = m_cmbFontName->currentIndex();
    if (index >= 0 && index < m_fontFamilyArray.size() && m_cmbFontName->itemText(index) == m_cmbFontName->currentText())
        return index;
    return -1;
}

void TKRAutolayoutSetOptionWindowController::selectUserFont()
{
    // The listing may have found no default font, in which case the box is left as it is.
    if (m_defaultFontNameIndex >= 0 && m_defaultFontNameIndex < m_cmbFontName->count())
        m_cmbFontName->setCurrentIndex(int(m_defaultFontNameIndex));
}

void TKRAutolayoutSetOptionWindowController::selectFontNamed(const QString& postScriptName)
{
    // Looks among the stored names, not the display names. An empty name that is not listed leaves
    // the current selection alone.
    const qsizetype index = m_fontFamilyArray.indexOf(postScriptName);
    if (index >= 0)
        m_cmbFontName->setCurrentIndex(int(index));
    else if (!postScriptName.isEmpty())
        m_cmbFontName->setEditText(postScriptName); // kept as typed, so that OK stores it again
}

// ---- defaults and stored options ----

void TKRAutolayoutSetOptionWindowController::readTkrList()
{
    // Sets the controls to the section's defaults, and checks values against their range or list
    // before use. The samples are not redrawn here, so awakeFromNib and pushResetButton do it
    // afterwards.
    const bool hasSection = TKRSystemSettings::sharedInstance().systemSettingTKRDic().contains(kAutoLayoutSection);
    const int start = optionSectionInt(hasSection, kOptionStartKey, kOptionDefaultStart);
    // A default the start field would refuse could never be restored.
    m_defaultStartNum = QString::number(start >= 1 && start <= kOptionLargestStartNumber ? start : kOptionDefaultStart);
    m_defaultNumFormat = TKRAutolayoutUserOptionData::captionSequenceToken();

    // The font must be chosen before the size, because the automatic size further down is worked
    // out for the selected font.
    selectUserFont();
    auto select = [](QComboBox* box, int index, int fallback) {
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : fallback);
    };
    select(m_positionPopup1, optionSectionInt(hasSection, kOptionLocationPhotoKey, kOptionDefaultLocationPhoto),
           kOptionDefaultLocationPhoto);
    select(m_positionPopup2, optionSectionInt(hasSection, kOptionLocationKey, kOptionDefaultLocation),
           kOptionDefaultLocation);
    m_autoLayoutCaptionInOut = m_positionPopup1->currentIndex();
    m_autoLayoutCapPosition = m_positionPopup2->currentIndex();
    optionSetColor(m_colorBtnFont, optionSectionColor(hasSection, kOptionCaptionColorKeys));
    optionSetColor(m_colorBtnKeyline, optionSectionColor(hasSection, kOptionKeyLineColorKeys));
    optionSetColor(m_colorBtnBack, optionSectionColor(hasSection, kOptionBackColorKeys));
    {
        // On a reset the box is already connected, and without the blocker this would redraw the
        // key line sample halfway through. The callers run updateSampleKeyLine when everything is
        // set.
        const QSignalBlocker blocker(m_cmbKeyline);
        select(m_cmbKeyline, optionSectionInt(hasSection, kOptionKeyLineSizeKey, 0), 0);
    }

    // A resolution below 1 would make every key line endless.
    const int sampleDpi = optionSectionInt(hasSection, kOptionSampleDpiKey, kOptionDefaultSampleDpi);
    m_sampleImageDpi = sampleDpi >= 1 ? sampleDpi : kOptionDefaultSampleDpi;
    const float limit =
        hasSection ? optionFiniteFloat(TKRSystemSettings::sharedInstance().value(kAutoLayoutSection, kOptionFontSizeHKey))
                   : kOptionDefaultFontSizeH;
    // A section without FONT_SIZE_H reads as 0, which would allow no height at all, so 20 mm is
    // used instead.
    m_limitFontSizeH = limit != 0 ? limit : kOptionDefaultFontSizeH;

    const int captionType = optionSectionInt(hasSection, kOptionCaptionTypeKey, kOptionNoCaption);
    m_defaultCaptionType = captionType >= kOptionNoCaption && captionType <= kOptionSerial ? captionType : kOptionNoCaption;
    // This only moves the popup. Enabling the controls and setting the sample caption is left to
    // changeCaption, which the callers run later.
    m_captionPopup->setCurrentIndex(m_defaultCaptionType);
    // An entry the list does not have leaves the size automatic.
    int sizeEntry = optionSectionInt(hasSection, kOptionCaptionFontSizeKey, kOptionDefaultCaptionFontSize);
    if (sizeEntry < 0 || sizeEntry >= m_cmbFontSize->count())
        sizeEntry = 0;
    {
        const QSignalBlocker blocker(m_cmbFontSize);
        // Blocked so that editFontSizeComBox does not run on a reset; m_fontSize is set explicitly
        // just below in both cases.
        m_cmbFontSize->setCurrentIndex(sizeEntry);
    }
    if (sizeEntry == 0)
        showAutoFontSize(autoFontSize(selectedFontIndex()));
    else
        m_fontSize = std::clamp(optionFiniteFloat(m_cmbFontSize->itemText(sizeEntry)), kOptionSmallestFontSize,
                                kOptionLargestFontSize);
}

void TKRAutolayoutSetOptionWindowController::readPList()
{
    const QVariant stored = TKRConfigurationData::sharedInstance().configurationData(
        TKRConfigurationData::kAutolayoutInfo, TKRConfigurationData::AutolayoutInfoKey::option);
    // Nothing usable is stored, so what readTkrList set stays, with the default caption type and
    // the background colour off.
    if (stored.typeId() != QMetaType::QVariantMap) {
        m_captionPopup->setCurrentIndex(m_defaultCaptionType);
        changeCaption(m_defaultCaptionType);
        m_checkBtnBac->setChecked(false);
        pushBackColorCheckButton();
        return;
    }
    const QVariantMap option = stored.toMap();
    int type = foundation::intValue(option.value(kOptionCaption));
    // A type outside 0 to 3 is taken as no caption, and the caption settings stored with it are
    // then not read.
    if (type < kOptionNoCaption || type > kOptionSerial)
        type = kOptionNoCaption;
    if (type != kOptionNoCaption) {
        // A stored index that the popup does not have leaves the default chosen by readTkrList.
        auto select = [](QComboBox* box, int index) {
            if (index >= 0 && index < box->count())
                box->setCurrentIndex(index);
        };
        select(m_positionPopup1, foundation::intValue(option.value(kOptionPosition1)));
        select(m_positionPopup2, foundation::intValue(option.value(kOptionPosition2)));
        m_autoLayoutCaptionInOut = m_positionPopup1->currentIndex();
        m_autoLayoutCapPosition = m_positionPopup2->currentIndex();
        const QString fontName = option.value(kOptionFontName).toString();
        // Selected before the size is handled, since a stored size of 0 is replaced by the
        // automatic size of the selected font.
        selectFontNamed(fontName);
        optionSetColor(m_colorBtnFont, optionStoredColor(option, kOptionFontR, kOptionFontG, kOptionFontB));

        const float size = optionFiniteFloat(option.value(kOptionFontSize));
        if (std::abs(size) <= kOptionNoSizeBound) {
            showAutoFontSize(autoFontSize(selectedFontIndex()));
        } else {
            const qsizetype listed = m_fontFamilyArray.indexOf(fontName);
            // Only the number is stored, not whether it was automatic, so this is told by
            // comparison. If the font's automatic size is 47, a stored 47 is shown as automatic
            // with 47 in brackets, and a stored 30 as plain "30".
            if (isAutoFontSize(size, listed >= 0 ? listed : 0)) {
                m_fontSize = size;
                showAutoFontSize(size);
            } else {
                setFontSizeText(optionWholeNumberText(size));
                m_fontSize = std::clamp(size, kOptionSmallestFontSize, kOptionLargestFontSize);
            }
        }
        if (type == kOptionSerial) {
            // Both fields are set before changeCaption runs, because it puts starting values into
            // fields that are empty and builds the sample caption from their texts.
            m_txtStartNum->setText(option.value(kOptionStartNum).toString());
            m_txtNumFormat->setText(option.value(kOptionFormatNum).toString());
        }
    }
    m_captionPopup->setCurrentIndex(type);
    changeCaption(type);

    const float keyline = optionFiniteFloat(option.value(kOptionKeyline));
    if (std::abs(keyline) <= kOptionNoSizeBound) {
        const QSignalBlocker blocker(m_cmbKeyline);
        m_cmbKeyline->setCurrentIndex(0);
    } else {
        // Only the text is set. m_keyLineWidth follows when awakeFromNib calls updateSampleKeyLine
        // after this method.
        setKeyLineText(optionWholeNumberText(keyline));
    }
    optionSetColor(m_colorBtnKeyline, optionStoredColor(option, kOptionKeylineR, kOptionKeylineG, kOptionKeylineB));
    optionSetColor(m_colorBtnBack,
                   optionStoredColor(option, kOptionBackgroundR, kOptionBackgroundG, kOptionBackgroundB));
    m_checkBtnBac->setChecked(foundation::boolValue(option.value(kOptionIsBackColor)));
    pushBackColorCheckButton();
}

void TKRAutolayoutSetOptionWindowController::saveUserSetting()
{
    const int type = m_captionPopup->currentIndex();
    // The map is built from scratch, so settings that the chosen type does not use are left out
    // instead of lingering from an earlier save. readPList reads them only for the types that
    // write them.
    QVariantMap option{{kOptionCaption, type}};
    if (type >= kOptionFileName && type <= kOptionSerial) {
        option.insert(kOptionPosition1, m_positionPopup1->currentIndex());
        option.insert(kOptionPosition2, m_positionPopup2->currentIndex());
        const qint64 font = selectedFontIndex();
        // For a listed font the internal name is stored, not the one shown. A typed name that is
        // not in the list is stored as it stands, and selectFontNamed shows it again next time.
        option.insert(kOptionFontName, font >= 0 ? m_fontFamilyArray.at(font) : m_cmbFontName->currentText());
        const ColorRGB color = m_colorBtnFont->selectColorRGB();
        option.insert(kOptionFontR, color.selectColorRed());
        option.insert(kOptionFontG, color.selectColorGreen());
        option.insert(kOptionFontB, color.selectColorBlue());
        // An automatic size is stored as the number worked out for it, which readPList later
        // recognises with isAutoFontSize.
        option.insert(kOptionFontSize, double(m_fontSize));
    }
    if (type == kOptionSerial) {
        // Stored as text, so leading zeros survive: "007" comes back as "007".
        option.insert(kOptionStartNum, m_txtStartNum->text());
        option.insert(kOptionFormatNum, m_txtNumFormat->text());
    }
    // 0 stands for no key line; any other width lies between 1 and 100, as updateSampleKeyLine saw
    // to.
    option.insert(kOptionKeyline, m_keyLineWidth);
    const ColorRGB keyline = m_colorBtnKeyline->selectColorRGB();
    option.insert(kOptionKeylineR, keyline.selectColorRed());
    option.insert(kOptionKeylineG, keyline.selectColorGreen());
    option.insert(kOptionKeylineB, keyline.selectColorBlue());
    // What the check box says: a background colour the user switched off
    // must not paint the pages.
    option.insert(kOptionIsBackColor, m_checkBtnBac->isChecked());
    const ColorRGB back = m_colorBtnBack->selectColorRGB();
    option.insert(kOptionBackgroundR, back.selectColorRed());
    option.insert(kOptionBackgroundG, back.selectColorGreen());
    option.insert(kOptionBackgroundB, back.selectColorBlue());
    TKRConfigurationData::sharedInstance().setConfigurationData(QVariant(option), TKRConfigurationData::kAutolayoutInfo,
                                                                TKRConfigurationData::AutolayoutInfoKey::option);
}

// ---- actions ----

void TKRAutolayoutSetOptionWindowController::pushOkButton()
{
    // Entries still being typed are checked as the end of their editing would.
    if (m_txtStartNum->isEnabled()) {
        // The number fields are enabled only for the serial type. For the other types they are
        // empty, and checking an empty start number would raise a warning. A bad entry is replaced
        // after the warning, and the save still goes on.
        controlTextDidEndEditing(m_txtStartNum);
        controlTextDidEndEditing(m_txtNumFormat);
    }
    // These two bring the shown text in line with the value in use; the values themselves were
    // already updated while the user typed.
    finishFontSizeEditing();
    finishKeyLineEditing();
    m_okButton->setEnabled(false);
    saveUserSetting();
    // The result is 1 after a save and 0 from pushCancelButton, which writes nothing.
    done(1);
}

void TKRAutolayoutSetOptionWindowController::pushCancelButton() { done(0); }

void TKRAutolayoutSetOptionWindowController::pushResetButton()
{
    // The number fields are emptied first, because changeCaption fills in starting values only
    // where a field is empty. A reset changes just the controls; the stored options stay until OK
    // is pressed.
    m_captionText.clear();
    m_txtStartNum->clear();
    m_txtNumFormat->clear();
    readTkrList();
    m_checkBtnBac->setChecked(false);
    pushBackColorCheckButton();
    changeCaption(m_defaultCaptionType);
    // Both samples are redrawn explicitly: readTkrList draws nothing, and changeCaption redraws
    // only when the caption text changes, which would miss a new font, colour or position.
    updateSampleKeyLine();
    updateSampleImageBoxFontTextAndAttribute();
}

void TKRAutolayoutSetOptionWindowController::pushBackColorCheckButton()
{
    // The colour itself is kept while the box is off, so switching it on again brings the same
    // colour back.
    m_colorBtnBack->setEnabled(m_checkBtnBac->isChecked());
    updateBackgroudImage();
}

void TKRAutolayoutSetOptionWindowController::editCaptionComBox() { changeCaption(m_captionPopup->currentIndex()); }

void TKRAutolayoutSetOptionWindowController::editPosition1ComBox()
{
    m_autoLayoutCaptionInOut = m_positionPopup1->currentIndex();
    updateSampleImageBoxFontTextAndAttribute();
}

void TKRAutolayoutSetOptionWindowController::editPosition2ComBox()
{
    m_autoLayoutCapPosition = m_positionPopup2->currentIndex();
    updateSampleImageBoxFontTextAndAttribute();
}

void TKRAutolayoutSetOptionWindowController::editFontNameComBox()
{
    // An automatic size belongs to one font and is worked out again for the new one, while a size
    // entered by the user stays. Only the start is compared, because the text goes on with the
    // size in brackets. A name not in the list keeps the old size.
    if (m_cmbFontSize->currentText().startsWith(optionAutoTitle())) {
        const qint64 font = selectedFontIndex();
        if (font >= 0)
            showAutoFontSize(autoFontSize(font));
    }
    updateSampleImageBoxFontTextAndAttribute();
}

void TKRAutolayoutSetOptionWindowController::editFontSizeComBox()
{
    // Runs with each change of the text, so it also sees half-typed numbers. On the way to "24"
    // the text "2" sets m_fontSize to 6 but stays as typed, and the next key makes it 24.
    const QString text = m_cmbFontSize->currentText();
    if (text.startsWith(optionAutoTitle())) {
        const qint64 font = selectedFontIndex();
        // Picking the plain automatic entry ends here, and showAutoFontSize adds the size in
        // brackets. It blocks signals, so this handler is not entered again.
        if (font >= 0)
            showAutoFontSize(autoFontSize(font));
    } else {
        const float typed = foundation::floatValue(text);
        // NaN is tested separately because clamp would hand it through unchanged: each of its
        // comparisons with NaN is false.
        m_fontSize = std::isnan(typed) ? kOptionSmallestFontSize
                                       : std::clamp(typed, kOptionSmallestFontSize, kOptionLargestFontSize);
        // More digits can only grow a size past the largest, so that one is
        // shown at once; a size too small is shown when the typing ends.
        if (typed > kOptionLargestFontSize)
            setFontSizeText(optionWholeNumberText(m_fontSize));
    }
    updateSampleImageBoxFontTextAndAttribute();
}

void TKRAutolayoutSetOptionWindowController::finishFontSizeEditing()
{
    const QString text = m_cmbFontSize->currentText();
    if (text.startsWith(optionAutoTitle()))
        return;
    const float typed = foundation::floatValue(text);
    // Written as a negated range so that NaN is caught as well. A "4" left in the box becomes "6",
    // the value editFontSizeComBox had already set; "12.5" is in range and stays as typed.
    if (!(typed >= kOptionSmallestFontSize && typed <= kOptionLargestFontSize))
        setFontSizeText(optionWholeNumberText(m_fontSize));
}

void TKRAutolayoutSetOptionWindowController::editKeyLineComBox() { updateSampleKeyLine(); }

void TKRAutolayoutSetOptionWindowController::finishKeyLineEditing()
{
    const QString text = m_cmbKeyline->currentText().trimmed();
    if (text == optionNoKeyLineTitle())
        return;
    const double typed = foundation::doubleValue(text);
    // m_keyLineWidth was already limited by updateSampleKeyLine, so only the text needs
    // correcting: "0.5" turns into "1". NaN fails the range test too and is replaced.
    if (!(typed >= kOptionSmallestKeyLine && typed <= kOptionLargestKeyLine))
        setKeyLineText(optionWholeNumberText(m_keyLineWidth));
}

void TKRAutolayoutSetOptionWindowController::showColorSelectWindowOfFont()
{
    ColorSelectWindowController::showColorSelectWindow(m_colorBtnFont, this);
    // The colour is read back from the button, so the sample is redrawn only after the colour
    // window's call returns.
    updateSampleImageBoxFontTextAndAttribute();
}

void TKRAutolayoutSetOptionWindowController::showColorSelectWindowOfKeyline()
{
    ColorSelectWindowController::showColorSelectWindow(m_colorBtnKeyline, this);
    updateSampleKeyLine();
}

void TKRAutolayoutSetOptionWindowController::showColorSelectWindowOfBackColor()
{
    ColorSelectWindowController::showColorSelectWindow(m_colorBtnBack, this);
    updateBackgroudImage();
}

void TKRAutolayoutSetOptionWindowController::controlTextDidEndEditing(QLineEdit* field)
{
    // The warning below takes the focus from the field, which can make the field report the end of
    // editing again. Without this guard the check would be entered a second time and could warn
    // twice.
    if (m_checkingField)
        return;
    m_checkingField = true;
    if (field == m_txtStartNum) {
        // The field is never left with a number that cannot be used: empty, zero, non-digit or too
        // large entries give way to m_defaultStartNum, which readTkrList has already checked.
        if (!optionIsValidStartNumber(m_txtStartNum->text())) {
            optionAlert("STR_AUTO_OPTION_WARNING_INVALIT_CHARACTER");
            m_txtStartNum->setText(m_defaultStartNum);
        }
    } else if (field == m_txtNumFormat) {
        if (!m_txtNumFormat->text().contains(m_defaultNumFormat)) {
            // A format without the token would give every photo the same caption, so the token is
            // added at the end and what the user typed is kept in front of it.
            m_txtNumFormat->setText(m_txtNumFormat->text() + m_defaultNumFormat);
            optionAlert("STR_AUTO_OPTION_WARNING_USE_NUMBER");
        }
    }
    field->setModified(false);
    m_checkingField = false;
    // Done for either field, since the sample caption is made from both the format and the start
    // number.
    m_captionText = tokenReplacedFormat();
    updateSampleImageBoxFontTextAndAttribute();
}

// ---- caption type ----

void TKRAutolayoutSetOptionWindowController::changeCaption(int type)
{
    // Remembered so that the samples are redrawn only if the caption really changes. Callers that
    // also changed font, colour or position must redraw by themselves.
    const QString before = m_captionText;
    switch (type) {
    case kOptionFileName:
        setEnabledControllers(false, true);
        m_captionText = localized("STR_AUTO_OPTION_CAPTION_COMBO_BOX_FILE_NAME");
        break;
    case kOptionFileNameExt:
        setEnabledControllers(false, true);
        m_captionText = localized("STR_AUTO_OPTION_CAPTION_COMBO_BOX_FILE_NAME") + QStringLiteral(" .jpg");
        break;
    case kOptionSerial:
        setEnabledControllers(true, true);
        if (m_txtStartNum->text().isEmpty())
            m_txtStartNum->setText(QStringLiteral("1"));
        // The token itself, so that an empty format still numbers the photos.
        if (m_txtNumFormat->text().isEmpty())
            m_txtNumFormat->setText(m_defaultNumFormat);
        // Comes after the two fields have been filled, because the caption is built from their
        // texts.
        m_captionText = tokenReplacedFormat();
        break;
    // Besides the type for no caption this takes in -1, the index of a popup without a selection.
    default:
        setEnabledControllers(false, false);
        m_captionText.clear();
        break;
    }
    if (type != kOptionSerial) {
        // Leaving the serial type discards the numbering, so coming back to it starts again from
        // "1" and the bare token.
        m_txtStartNum->clear();
        m_txtNumFormat->clear();
    }
    if (m_captionText != before)
        updateSampleImageBoxFontTextAndAttribute();
}

void TKRAutolayoutSetOptionWindowController::setEnabledControllers(bool numbering, bool caption)
{
    m_txtStartNum->setEnabled(numbering);
    m_txtNumFormat->setEnabled(numbering);
    // The element type is spelled out because the pointers are of different classes, and the
    // compiler could not deduce a common one for the list.
    for (QWidget* control : std::initializer_list<QWidget*>{m_positionPopup1, m_positionPopup2, m_cmbFontName,
                                                             m_colorBtnFont, m_cmbFontSize})
        control->setEnabled(caption);
    // Help stays available for every caption type, even when the number fields are off.
    m_btnHelp->setEnabled(true);
}

QString TKRAutolayoutSetOptionWindowController::tokenReplacedFormat() const
{
    QString text = m_txtNumFormat->text();
    // Each occurrence of the token is replaced, not just the first. With start number 5, a format
    // of "No." followed by the token reads "No.5". m_defaultNumFormat must have been set by
    // readTkrList before.
    return text.replace(m_defaultNumFormat, m_txtStartNum->text());
}

// ---- sizes ----

float TKRAutolayoutSetOptionWindowController::autoFontSizeOfFont(const QString& postScriptName, double dpi,
                                                                 double limitMm)
{
    const std::optional<objects::FontFace> face = objects::fontFaceNamed(postScriptName);
    if (!face)
        return kOptionCannotMakeFontSize;
    if (!(std::isfinite(dpi) && dpi > 0))
        dpi = kOptionFallbackDisplayDpi;
    // Past the largest size the answer is the largest anyway.
    for (int size = 1; size <= int(kOptionLargestFontSize) + 1; ++size) {
        const QFontMetricsF metrics(objects::qtFontForFace(*face, size));
        // Absolute values are added so that the sign of either measure cannot shrink the height.
        const double lineHeight = std::abs(metrics.ascent()) + std::abs(metrics.descent());
        // Pixels divided by dots per inch give inches, and 25.4 turns them into millimetres. The
        // size before the failing one is the answer, raised to at least 6 even if 6 is already too
        // high for the limit.
        if (lineHeight / dpi * 25.4 > limitMm)
            return std::clamp(float(size - 1), kOptionSmallestFontSize, kOptionLargestFontSize);
    }
    return kOptionLargestFontSize;
}

float TKRAutolayoutSetOptionWindowController::autoFontSize(qint64 fontIndex) const
{
    // A name that is not in the list has index -1 and gets the same 12 as a font whose face cannot
    // be found.
    if (fontIndex < 0 || fontIndex >= m_fontFamilyArray.size())
        return kOptionCannotMakeFontSize;
    return autoFontSizeOfFont(m_fontFamilyArray.at(fontIndex), m_horzDpi, m_limitFontSizeH);
}

QString TKRAutolayoutSetOptionWindowController::autoFontSizeString(float size) const
{
    // The title has to come first, because the edit handlers recognise an automatic size by the
    // start of the text.
    return QStringLiteral("%1(%2)").arg(optionAutoTitle(), optionWholeNumberText(size));
}

bool TKRAutolayoutSetOptionWindowController::isAutoFontSize(float size, qint64 fontIndex) const
{
    // Fractions are ignored, so a stored 47.6 still matches an automatic size of 47.
    return std::trunc(size) == std::trunc(autoFontSize(fontIndex));
}

void TKRAutolayoutSetOptionWindowController::showAutoFontSize(float size)
{
    m_fontSize = size;
    const QSignalBlocker blocker(m_cmbFontSize);
    // The entry is selected before the text is set, since selecting it writes the plain title into
    // the box and would wipe out the size in brackets. The blocker keeps editFontSizeComBox from
    // calling this method again.
    m_cmbFontSize->setCurrentIndex(0);
    m_cmbFontSize->setEditText(autoFontSizeString(size));
}

void TKRAutolayoutSetOptionWindowController::setFontSizeText(const QString& text)
{
    const QSignalBlocker blocker(m_cmbFontSize);
    // Changes the text only. The current index and m_fontSize stay as they were, so callers set
    // m_fontSize themselves and the size must not be read from the index.
    m_cmbFontSize->setEditText(text);
}

void TKRAutolayoutSetOptionWindowController::setKeyLineText(const QString& text)
{
    const QSignalBlocker blocker(m_cmbKeyline);
    m_cmbKeyline->setEditText(text);
}

// ---- previews ----

void TKRAutolayoutSetOptionWindowController::updateSampleKeyLine()
{
    // Works out m_keyLineWidth from the text, which may be picked or typed, and passes it to the
    // photo sample. It runs with each change of the text.
    const QString text = m_cmbKeyline->currentText().trimmed();
    if (text == optionNoKeyLineTitle()) {
        // A width of 0 is what saveUserSetting stores for no line, and the colour button is off
        // because there is nothing to colour.
        m_keyLineWidth = 0;
        m_imageViewSample->setKeyLine(false);
        m_colorBtnKeyline->setEnabled(false);
        return;
    }
    const double typed = foundation::doubleValue(text);
    // What is typed is held between 1 and 100, with NaN taken as 1 because clamp would let it
    // through. A text of "250" is replaced by "100" at once, while one that is too small stays
    // until finishKeyLineEditing.
    m_keyLineWidth = std::isnan(typed) ? kOptionSmallestKeyLine
                                       : std::clamp(typed, kOptionSmallestKeyLine, kOptionLargestKeyLine);
    if (typed > kOptionLargestKeyLine)
        setKeyLineText(optionWholeNumberText(m_keyLineWidth));
    m_colorBtnKeyline->setEnabled(true);
    m_imageViewSample->setKeyLine(true, m_keyLineWidth, optionQColor(m_colorBtnKeyline->selectColorRGB()),
                                  double(m_sampleImageDpi), m_horzDpi);
}

QFont TKRAutolayoutSetOptionWindowController::captionFont(double size) const
{
    const qint64 index = selectedFontIndex();
    std::optional<objects::FontFace> face;
    if (index >= 0)
        face = objects::fontFaceNamed(m_fontFamilyArray.at(index));
    // Rounded to whole pixels and kept from 1 to 400, so 0.4 still gives 1 and not a font of size
    // 0.
    const int pixels = std::clamp(int(std::lround(size)), 1, int(kOptionLargestFontSize));
    // Without a known face the application's default font is returned, and the requested size is
    // not applied to it.
    return face ? objects::qtFontForFace(*face, pixels) : QFont();
}

void TKRAutolayoutSetOptionWindowController::updateSampleImageBoxFontTextAndAttribute()
{
    // A typed name that is no listed font leaves the previews as they were.
    if (selectedFontIndex() < 0 && !m_fontFamilyArray.isEmpty())
        return;
    // Also reached when no fonts are listed at all; captionFont then supplies the default font, so
    // the caption is still shown.
    const QColor color = optionQColor(m_colorBtnFont->selectColorRGB());
    // The photo sample uses a fixed size of 9 whatever the user chose, so a large size shows only
    // in the text sample below.
    m_imageViewSample->setCaption(m_captionText, captionFont(kOptionSamplePhotoFontSize), color,
                                  m_positionPopup2->currentIndex(), m_positionPopup1->currentIndex() == 1);
    // A size of 0, meaning none has been set yet, is drawn as 12.
    m_textSizeSample->setSampleText(m_captionText, captionFont(m_fontSize == 0 ? 12.0 : double(m_fontSize)), color);
}

void TKRAutolayoutSetOptionWindowController::updateBackgroudImage()
{
    // The pages get the colour only with the check box on; so does the sample.
    const QColor color = m_checkBtnBac->isChecked() ? optionQColor(m_colorBtnBack->selectColorRGB()) : QColor(Qt::white);
    // Both samples get the same background, so the caption colour can be judged against it in
    // either.
    m_imageViewSample->setBackgroundColor(color);
    m_textSizeSample->setBackgroundColor(color);
}

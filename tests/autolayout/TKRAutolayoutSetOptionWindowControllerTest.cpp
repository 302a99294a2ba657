/*
 * Drives the autolayout option window through its real widgets, then checks caption placement and
 * drawing in the sample image view. Settings flow one way: a test fills the system settings or the
 * stored options, constructs a window that reads them, edits through the fixture's helpers, and
 * reads results from the widgets or from the stored map. That makes the order matter, since values
 * must be in place before a window is constructed. System settings, user defaults, scripted
 * alerts, the font listing probe and the colour dialog factory are shared by the whole process, so
 * tests reset or restore what would disturb later checks.
 */
#include "autolayout/TKRAutolayoutSetOptionWindowController.h"

#include "ScriptedUiServices.h"
#include "DefinitionLists.h"
#include "autolayout/SampleImageView.h"
#include "autolayout/SampleTextView.h"
#include "autolayout/TKRSetOptionHelpButton.h"
#include "canvas/TKRCoordPosWindowController.h"
#include "editors/ColorSelectButton.h"
#include "editors/ColorSelectDialogs.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using OptionWindow = TKRAutolayoutSetOptionWindowController;
using platform::localized;

// Gives an empty map when no option is stored, because toMap() on an invalid QVariant does so. The
// cancel and close checks rely on that.
QVariantMap storedOption()
{
    return TKRConfigurationData::sharedInstance()
        .configurationData(TKRConfigurationData::kAutolayoutInfo, TKRConfigurationData::AutolayoutInfoKey::option)
        .toMap();
}

// Call this before constructing the window under test, which takes its starting values from here.
// Keys left out of the map are a case of their own: without "keyline", for example, the window
// opens with no key line.
void storeOption(const QVariantMap& option)
{
    TKRConfigurationData::sharedInstance().setConfigurationData(QVariant(option), TKRConfigurationData::kAutolayoutInfo,
                                                                TKRConfigurationData::AutolayoutInfoKey::option);
}

// After a listing that threw, the dictionary holds "Invalid" true and the display name of the font
// concerned; after a completed plain listing it holds "Invalid" false alone.
QVariantMap fontListMarker() { return platform::UserDefaults::standard().dictionary(QStringLiteral("FontCombobox")); }

// A colour dialog that picks one colour and answers OK.
struct OptionScriptedColorDialog : ColorSelectWindowController {
    explicit OptionScriptedColorDialog(const ColorRGB& pick) : m_pick(pick) {}
    // Returns without running an event loop, so a click on a colour button comes back with the
    // pick already applied and the test can check it on the next line.
    int exec() override
    {
        loadWindow();
        // ColorRGB components run from 0 to 255 and the platform colour takes fractions, so 30
        // goes in as 30 / 255, about 0.118. The colour test expects exactly 30 back after the
        // round trip.
        handleFullColorSelect(platform::Color::sRGB(m_pick.selectColorRed() / 255.0, m_pick.selectColorGreen() / 255.0,
                                                    m_pick.selectColorBlue() / 255.0));
        // The stored result and the return value agree, so a caller may look at either one.
        setResult(1);
        return 1;
    }
    ColorRGB m_pick;
};

// The settings the window reads: a font-size list of twelve entries, the
// "AUTO_LAYOUT" section only where a test adds it, and a 72 dpi display.
class OptionWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::placeDefinitionLists();
        // Has to be read before the next line replaces the dictionary. The other way round,
        // TearDown would put the test's own settings back.
        m_previousSettings = TKRSystemSettings::sharedInstance().systemSettingTKRDic();
        setAutoLayoutSection(std::nullopt);
        // Automatic font sizes depend on this resolution. At 72 dpi a height limit of 20 mm is 20
        // / 25.4 * 72, about 56.7 pixels.
        platform::UserDefaults::standard().setValue(QStringLiteral("DisplayInfo"),
                                                    QVariantMap{{QStringLiteral("DisplayDpi"), 72.0}});
    }
    // Google Test runs this after a failed ASSERT as well, so a section added by one test does not
    // reach the next.
    void TearDown() override { TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(m_previousSettings); }

    // Replaces the whole dictionary, so a second call drops the section of the first. With nullopt
    // the "AUTO_LAYOUT" key is absent altogether, which the window treats differently from a
    // section that lacks some keys: position entries then default to 1 and 5 instead of reading 0.
    static void setAutoLayoutSection(const std::optional<QVariantMap>& section)
    {
        // The count, the array and the loop bound below all say twelve and have to change
        // together.
        QVariantMap sizes{{QStringLiteral("FONTSIZECNT"), QStringLiteral("12")}};
        const char* const values[] = {"6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "24"};
        for (int i = 0; i < 12; ++i)
            sizes.insert(QStringLiteral("FONTSIZE%1").arg(i), QString::fromLatin1(values[i]));
        QVariantMap settings{{QStringLiteral("FONTSIZE"), sizes}};
        if (section)
            settings.insert(QStringLiteral("AUTO_LAYOUT"), *section);
        TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(settings);
    }

    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is sent by hand after the index is set.
    static void chooseCaption(OptionWindow& window, int type)
    {
        window.captionPopup()->setCurrentIndex(type);
        Q_EMIT window.captionPopup()->activated(type);
    }
    // Stands in for typing into a field and leaving it, without needing keyboard focus.
    static void endEditing(OptionWindow& window, QLineEdit* field, const QString& text)
    {
        field->setText(text);
        // QLineEdit::setText clears the modified flag, while real typing sets it, so it is
        // switched on again before the end of editing is reported.
        field->setModified(true);
        window.controlTextDidEndEditing(field);
    }
    // Covers both stages of an edit: setEditText triggers the handling done while typing, and
    // editingFinished, which Qt would send on Enter or loss of focus, triggers the final clamping
    // of the shown text.
    static void typeInto(QComboBox* box, const QString& text)
    {
        box->setEditText(text);
        Q_EMIT box->lineEdit()->editingFinished();
    }

private:
    QVariantMap m_previousSettings;
};

// Each case sets the section first and then constructs a window, since the defaults are taken at
// construction. The window is otherwise untouched, so every value checked is a starting value.
TEST_F(OptionWindowTest, DefaultsComeFromTheAutoLayoutSectionOrTheirOwnValuesWithoutIt)
{
    struct Case {
        const char* name;
        std::optional<QVariantMap> section;
        const char* startNum;
        const char* token;
        int inOut;
        int position;
        ColorRGB back;
        // Entry 0 means no key line; a later entry n stands for a width of 6 * n, so entry 2 is
        // 12.
        int keyLineEntry;
        qint64 sampleDpi;
        float limit;
        // Entry 0 is the automatic size, for which the number depends on the font and is computed
        // in the checks instead of being listed here.
        int sizeEntry;
    };
    // "CAPTION_LOCATION_PHOTO" is left out on purpose and reads 0, while "CAPTION_LOCATION" gives
    // 2. Of the background only red is written, hence ColorRGB(10, 0, 0). The two zeros for dpi
    // and height turn into 271 and 20.
    const QVariantMap written{{"CAPTION_SEQUENCE_START", "5"}, {"CAPTION_SEQUENCE_FORMAT", "%"},
                              {"CAPTION_LOCATION", "2"},       {"KEY_LINE_SIZE", "2"},
                              {"BACK_COLOR_R", "10"},          {"SAMPLE_DPI", "0"},
                              {"FONT_SIZE_H", "0"},            {"CAPTION_FONT_SIZE", "3"}};
    // Popup entries 7 and -1 fall back to 1 and 5, key line entry 9 to 0, and size entry 40 to the
    // automatic one. The dpi of 300 and the height of 12.5 are plain numbers, not list entries,
    // and are taken as they are.
    const QVariantMap outOfRange{{"CAPTION_SEQUENCE_START", "0"}, {"CAPTION_LOCATION_PHOTO", "7"},
                                 {"CAPTION_LOCATION", "-1"},     {"KEY_LINE_SIZE", "9"},
                                 {"SAMPLE_DPI", "300"},          {"FONT_SIZE_H", "12.5"},
                                 {"CAPTION_FONT_SIZE", "40"}};
    const Case cases[] = {
        {"without the section", std::nullopt, "1", "#", 1, 5, ColorRGB(0, 0, 0), 0, 271, 20, 9},
        // Missing keys read 0 (inside, no colour); a sample dpi of 0 would
        // make every key line endless and a height of 0 means the default.
        {"keys written", written, "5", "%", 0, 2, ColorRGB(10, 0, 0), 2, 271, 20, 3},
        // Entries the lists do not have give the lists' defaults, the size
        // the automatic entry.
        {"entries outside the lists", outOfRange, "1", "#", 1, 5, ColorRGB(0, 0, 0), 0, 300, 12.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setAutoLayoutSection(c.section);
        OptionWindow window;
        EXPECT_EQ(window.defaultStartNum(), QLatin1String(c.startNum));
        EXPECT_EQ(window.defaultNumFormat(), QLatin1String(c.token));
        EXPECT_EQ(window.positionPopup1()->currentIndex(), c.inOut);
        EXPECT_EQ(window.positionPopup2()->currentIndex(), c.position);
        EXPECT_EQ(window.colorBtnFont()->selectColorRGB(), ColorRGB(0, 0, 0));
        EXPECT_EQ(window.colorBtnKeyline()->selectColorRGB(), ColorRGB(0, 0, 0));
        EXPECT_EQ(window.colorBtnBack()->selectColorRGB(), c.back);
        EXPECT_EQ(window.cmbKeyline()->currentIndex(), c.keyLineEntry);
        EXPECT_EQ(window.keyLineWidth(), c.keyLineEntry == 0 ? 0.0 : 6.0 * c.keyLineEntry);
        EXPECT_EQ(window.sampleImageDpi(), c.sampleDpi);
        EXPECT_EQ(window.limitFontSizeH(), c.limit);
        EXPECT_EQ(window.cmbFontSize()->currentIndex(), c.sizeEntry);
        if (c.sizeEntry == 0) {
            // The expected size is asked from the window for its own default font, so the check
            // holds whichever fonts are installed.
            const float automatic = window.autoFontSize(window.defaultFontNameIndex());
            EXPECT_EQ(window.fontSize(), automatic);
            EXPECT_EQ(window.cmbFontSize()->currentText(), window.autoFontSizeString(automatic));
        } else {
            EXPECT_EQ(window.fontSize(), window.cmbFontSize()->itemText(c.sizeEntry).toFloat());
        }
        EXPECT_EQ(window.captionPopup()->currentIndex(), 0);
        EXPECT_EQ(window.selectedFontIndex(), window.defaultFontNameIndex());
        EXPECT_FALSE(window.checkBtnBac()->isChecked()) << "nothing stored: no background";
        EXPECT_FALSE(window.colorBtnBack()->isEnabled());
        EXPECT_FALSE(window.cmbFontName()->isEnabled()) << "no caption: its controls are off";
        EXPECT_TRUE(window.btnHelp()->isEnabled());
    }
}

// Numbers from 1 to 1000000 are accepted. A refused entry is replaced by the default start number,
// and the caption and its preview follow the replaced value, not the typed one.
TEST_F(OptionWindowTest, AStartNumberOutsideOneToAMillionGivesTheAlertAndTheDefault)
{
    struct Case {
        const char* typed;
        bool refused;
    };
    // Both ends of the range are tried, along with a number followed by a letter, an empty field,
    // a negative number and twenty digits, which is more than a 64-bit integer can hold.
    const Case cases[] = {{"0", true},       {"1000001", true}, {"1a", true},   {"99999999999999999999", true},
                          {"", true},        {"-5", true},      {"1000000", false}, {"42", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clears the alerts of the previous case, so the count checked below belongs to this case
        // alone.
        scriptedUi().reset();
        OptionWindow window;
        chooseCaption(window, 3);
        // A format with text around the token shows that the number is put in its place: typing 42
        // gives "No.42", and a refused 0 gives "No.1".
        endEditing(window, window.txtNumFormat(), QStringLiteral("No.#"));
        // The answer must be queued before the edit, because the alert is raised inside
        // controlTextDidEndEditing. Accepted numbers queue nothing and must raise none.
        if (c.refused)
            scriptedUi().expectAlert(0);
        endEditing(window, window.txtStartNum(), QLatin1String(c.typed));
        ASSERT_EQ(scriptedUi().alerts().size(), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(scriptedUi().alerts().at(0).message, localized("STR_AUTO_OPTION_WARNING_INVALIT_CHARACTER"));
        }
        const QString shown = c.refused ? QStringLiteral("1") : QLatin1String(c.typed);
        EXPECT_EQ(window.txtStartNum()->text(), shown);
        EXPECT_EQ(window.captionText(), QStringLiteral("No.") + shown);
        EXPECT_EQ(window.imageViewSample()->captionText(), window.captionText());
    }
}

TEST_F(OptionWindowTest, AFormatWithoutTheTokenGetsItAppendedOnce)
{
    // A token other than the usual "#" shows that the check and the appended character both come
    // from the settings.
    setAutoLayoutSection(QVariantMap{{"CAPTION_SEQUENCE_FORMAT", "%"}});
    OptionWindow window;
    chooseCaption(window, 3);
    EXPECT_EQ(window.txtStartNum()->text(), QStringLiteral("1"));
    EXPECT_EQ(window.txtNumFormat()->text(), QStringLiteral("%")) << "an empty format is the token";

    // "Photo " has no "%", so leaving the field raises one alert and turns the text into "Photo
    // %". With start number 1 the caption then reads "Photo 1".
    scriptedUi().expectAlert(0);
    endEditing(window, window.txtNumFormat(), QStringLiteral("Photo "));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().at(0).message, localized("STR_AUTO_OPTION_WARNING_USE_NUMBER"));
    EXPECT_EQ(window.txtNumFormat()->text(), QStringLiteral("Photo %"));
    // Ends the editing again with the corrected text. The token is found this time, so nothing is
    // appended and the alert count stays at 1.
    window.controlTextDidEndEditing(window.txtNumFormat());
    EXPECT_EQ(window.txtNumFormat()->text(), QStringLiteral("Photo %"));
    EXPECT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(window.captionText(), QStringLiteral("Photo 1"));

    // Another caption type empties both fields.
    chooseCaption(window, 1);
    EXPECT_TRUE(window.txtNumFormat()->text().isEmpty());
    EXPECT_FALSE(window.txtStartNum()->isEnabled());
    EXPECT_EQ(window.captionText(), localized("STR_AUTO_OPTION_CAPTION_COMBO_BOX_FILE_NAME"));
}

// Font sizes are held to 6 to 400 and key line widths to 1 to 100. Text that is not a number gives
// the lower limit, and fractions inside the range are kept, as 14.5 shows.
TEST_F(OptionWindowTest, TypedSizesAreClampedAndShownClampedWhenTheTypingEnds)
{
    struct Case {
        const char* name;
        // A pointer to the getter lets one table serve both combo boxes; the same pointer later
        // decides which value of the window is compared.
        QComboBox* (OptionWindow::*box)() const;
        const char* typed;
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {"font 3", &OptionWindow::cmbFontSize, "3", 6, "6"},       {"font 401", &OptionWindow::cmbFontSize, "401", 400, "400"},
        {"font 14.5", &OptionWindow::cmbFontSize, "14.5", 14.5, "14.5"},
        {"font no number", &OptionWindow::cmbFontSize, "big", 6, "6"},
        {"key line 0.5", &OptionWindow::cmbKeyline, "0.5", 1, "1"}, {"key line 150", &OptionWindow::cmbKeyline, "150", 100, "100"},
        {"key line 7", &OptionWindow::cmbKeyline, "7", 7, "7"},     {"key line no number", &OptionWindow::cmbKeyline, "x", 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionWindow window;
        // The font controls are off without a caption, so one is chosen before a size is typed.
        chooseCaption(window, 1);
        QComboBox* box = (window.*c.box)();
        typeInto(box, QLatin1String(c.typed));
        const double value = c.box == &OptionWindow::cmbFontSize ? double(window.fontSize()) : window.keyLineWidth();
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(box->currentText(), QLatin1String(c.shown));
    }

    // Typing toward a small size is not rewritten under the fingers; the
    // largest is shown at once.
    OptionWindow window;
    // Only the text changes here; editingFinished is not sent. The value in use is already 6 while
    // the box still shows "1". Were the text rewritten to "6", a following "2" would make 62
    // instead of 12.
    window.cmbFontSize()->setEditText(QStringLiteral("1"));
    EXPECT_EQ(window.cmbFontSize()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(window.fontSize(), 6);
    window.cmbFontSize()->setEditText(QStringLiteral("12"));
    EXPECT_EQ(window.fontSize(), 12);
    window.cmbKeyline()->setEditText(QStringLiteral("999"));
    EXPECT_EQ(window.cmbKeyline()->currentText(), QStringLiteral("100"));
    EXPECT_TRUE(window.imageViewSample()->isKeyLineOn());
    EXPECT_TRUE(window.colorBtnKeyline()->isEnabled());
    // Choosing the first entry is the way to a width of 0, since typed widths stop at 1.
    window.cmbKeyline()->setCurrentIndex(0);
    EXPECT_EQ(window.keyLineWidth(), 0);
    EXPECT_FALSE(window.imageViewSample()->isKeyLineOn());
    EXPECT_FALSE(window.colorBtnKeyline()->isEnabled());
}

// Type 0 stores the nine common keys, type 2 adds the seven caption keys for sixteen, and type 3
// adds the start number and the format for eighteen. The background colour is stored even with the
// check box off; "isBackColor" alone tells whether it is used.
TEST_F(OptionWindowTest, OkStoresTheKeysOfTheCaptionTypeAndTheBackgroundAsTheCheckBoxSays)
{
    const QStringList always{"caption",     "keyline",     "keylineR",    "keylineG",   "keylineB",
                             "isBackColor", "backgroundR", "backgroundG", "backgroundB"};
    const QStringList caption{"position1", "position2", "fontName", "fontR", "fontG", "fontB", "fontSize"};
    for (const bool background : {false, true}) {
        for (const int type : {0, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "type " << type << (background ? ", background" : ""));
            // Each round starts with nothing stored, so the check box starts off. The click below
            // toggles it, and a background left by an earlier round would make that click switch
            // it off.
            platform::UserDefaults::standard().remove(QStringLiteral("AutolayoutInfo"));
            {
                OptionWindow window;
                chooseCaption(window, type);
                if (background)
                    window.checkBtnBac()->click();
                EXPECT_EQ(window.colorBtnBack()->isEnabled(), background);
                // exec() blocks in its own event loop, so the click is queued beforehand and
                // delivered once that loop runs. With the window as context object, Qt drops the
                // call if the window is destroyed first.
                QTimer::singleShot(0, &window, [&] { window.okButton()->click(); });
                ASSERT_EQ(window.exec(), 1);
                EXPECT_FALSE(window.okButton()->isEnabled());
            }
            const QVariantMap option = storedOption();
            QStringList keys = always;
            if (type != 0)
                keys += caption;
            if (type == 3)
                keys += QStringList{"startNum", "formatNum"};
            // QVariantMap::keys() comes in ascending order, so the expected list has to be sorted
            // before the two can be equal.
            keys.sort();
            EXPECT_EQ(option.keys(), keys);
            EXPECT_EQ(option.value("caption").toInt(), type);
            EXPECT_EQ(option.value("isBackColor").toBool(), background);
            if (type == 3) {
                EXPECT_EQ(option.value("startNum").toString(), QStringLiteral("1"));
                EXPECT_EQ(option.value("formatNum").toString(), QStringLiteral("#"));
            }
            // The next opening shows what was stored.
            OptionWindow again;
            EXPECT_EQ(again.checkBtnBac()->isChecked(), background);
            EXPECT_EQ(again.colorBtnBack()->isEnabled(), background);
            EXPECT_EQ(again.captionPopup()->currentIndex(), type);
        }
    }

    // Cancel, Escape and the close box store nothing.
    platform::UserDefaults::standard().remove(QStringLiteral("AutolayoutInfo"));
    for (const char* how : {"cancel", "close"}) {
        SCOPED_TRACE(how);
        OptionWindow window;
        chooseCaption(window, 1);
        QTimer::singleShot(0, &window, [&] {
            if (QLatin1String(how) == QLatin1String("cancel"))
                window.cancelButton()->click();
            else
                window.close();
        });
        EXPECT_EQ(window.exec(), 0);
        EXPECT_TRUE(storedOption().isEmpty());
    }
}

TEST_F(OptionWindowTest, StoredOptionsComeBackWithTheirFontSizeColoursAndNumbers)
{
    QStringList fonts;
    {
        // This window only supplies the font names, which depend on the machine. It is gone before
        // any options are stored.
        OptionWindow window;
        fonts = window.fontFamilyArray();
    }
    // The cases below take the names at 0 and 1, so a shorter list has to stop the test here.
    ASSERT_GE(fonts.size(), 2);
    struct Case {
        const char* name;
        QString fontName;
        double fontSize;
        qint64 fontIndex;
        const char* sizeText;
    };
    // A name missing from the list gives index -1, yet its text stays in the box and its size of
    // 15 is kept.
    const Case cases[] = {
        {"the first font", fonts.at(0), 20, 0, "20"},
        {"the second font", fonts.at(1), 33, 1, "33"},
        {"a typed name", QStringLiteral("NoSuchFace"), 15, -1, "15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Numbers are stored partly as text and partly as numbers, "position2" as "3" and
        // "position1" as 0, and both kinds must be read. The key line of 12.0 must show as "12",
        // without decimals.
        storeOption({{"caption", 3},      {"position1", 0},      {"position2", "3"},   {"fontName", c.fontName},
                     {"fontR", 200},      {"fontG", 100},        {"fontB", 50},        {"fontSize", c.fontSize},
                     {"startNum", "7"},   {"formatNum", "No.#"}, {"keyline", 12.0},    {"keylineR", 1},
                     {"keylineG", 2},     {"keylineB", 3},       {"isBackColor", true}, {"backgroundR", 9},
                     {"backgroundG", 8},  {"backgroundB", 7}});
        OptionWindow window;
        EXPECT_EQ(window.selectedFontIndex(), c.fontIndex);
        EXPECT_EQ(window.cmbFontName()->currentText(),
                  c.fontIndex >= 0 ? window.cmbFontName()->itemText(int(c.fontIndex)) : c.fontName);
        EXPECT_EQ(window.cmbFontSize()->currentText(), QLatin1String(c.sizeText));
        EXPECT_EQ(window.fontSize(), float(c.fontSize));
        EXPECT_EQ(window.positionPopup1()->currentIndex(), 0);
        EXPECT_EQ(window.positionPopup2()->currentIndex(), 3);
        EXPECT_EQ(window.colorBtnFont()->selectColorRGB(), ColorRGB(200, 100, 50));
        EXPECT_EQ(window.txtStartNum()->text(), QStringLiteral("7"));
        EXPECT_EQ(window.captionText(), QStringLiteral("No.7"));
        EXPECT_EQ(window.cmbKeyline()->currentText(), QStringLiteral("12"));
        EXPECT_EQ(window.keyLineWidth(), 12);
        EXPECT_EQ(window.colorBtnKeyline()->selectColorRGB(), ColorRGB(1, 2, 3));
        EXPECT_EQ(window.colorBtnBack()->selectColorRGB(), ColorRGB(9, 8, 7));
        EXPECT_TRUE(window.checkBtnBac()->isChecked());
        // Calls the OK handler directly, with no exec() needed, to see that a font name unknown to
        // the list survives being loaded and stored.
        window.pushOkButton();
        EXPECT_EQ(storedOption().value("fontName").toString(), c.fontName) << "stored again as it was";
    }

    // A stored size equal to the font's automatic one shows as automatic.
    OptionWindow probe;
    // Taken from a window with the same settings, so that the stored size equals what the next
    // window computes for the first font.
    const float automatic = probe.autoFontSize(0);
    storeOption({{"caption", 1}, {"fontName", fonts.at(0)}, {"fontSize", double(automatic)}});
    OptionWindow window;
    EXPECT_EQ(window.cmbFontSize()->currentIndex(), 0);
    EXPECT_EQ(window.cmbFontSize()->currentText(), window.autoFontSizeString(automatic));
    EXPECT_EQ(window.cmbKeyline()->currentIndex(), 0) << "no stored key line";
    EXPECT_FALSE(window.checkBtnBac()->isChecked());
}

TEST_F(OptionWindowTest, AFontThatFailsWhileListedLeavesTheMarkerAndTheNextListIsPlain)
{
    QString failing;
    {
        OptionWindow window;
        ASSERT_FALSE(window.fontFamilyArray().isEmpty());
        failing = window.fontFamilyArray().at(0);
        EXPECT_TRUE(window.cmbFontName()->itemData(0, Qt::FontRole).isValid()) << "names drawn in their fonts";
    }
    // The marker names a font by its display name, whereas the list holds another name, so the
    // face is looked up to compare the right one.
    const std::optional<objects::FontFace> face = objects::fontFaceNamed(failing);
    ASSERT_TRUE(face);
    // The probe is given the faces being listed and throws at the chosen one, which imitates a
    // font that breaks the listing. The setter returns the earlier probe for restoring.
    const OptionWindow::FontListingProbe previous = OptionWindow::setFontListingProbe([failing](const objects::FontFace& f) {
        if (f.name == failing)
            throw std::runtime_error("the face took the listing down");
    });
    // The exception leaves the constructor, so this window never comes to exist and cannot tidy up
    // the marker afterwards.
    EXPECT_THROW(OptionWindow window, std::runtime_error);
    // Restored before the next window is constructed; otherwise the throwing probe would still be
    // in place for it.
    OptionWindow::setFontListingProbe(previous);
    platform::UserDefaults::standard().reload(); // what the next run finds on disk
    EXPECT_EQ(fontListMarker(), (QVariantMap{{QStringLiteral("Invalid"), true},
                                             {QStringLiteral("ErrorFontName"), face->displayName}}));

    // Finds the marker with "Invalid" true and lists the names without a font of their own. Having
    // got through, it sets "Invalid" to false and the font name is gone from the marker.
    OptionWindow plain;
    ASSERT_FALSE(plain.fontFamilyArray().isEmpty());
    for (int i = 0; i < plain.cmbFontName()->count(); ++i)
        EXPECT_FALSE(plain.cmbFontName()->itemData(i, Qt::FontRole).isValid()) << i;
    EXPECT_EQ(fontListMarker(), (QVariantMap{{QStringLiteral("Invalid"), false}}));
}

TEST_F(OptionWindowTest, TheAutomaticSizeIsTheLargestWhoseLineFitsTheHeightLimit)
{
    const QString font = QStringLiteral("DejaVuSans");
    const std::optional<objects::FontFace> face = objects::fontFaceNamed(font);
    ASSERT_TRUE(face);
    // Works out the line height independently of the window: ascent plus descent in pixels,
    // divided by the dpi to give inches, times 25.4 for millimetres.
    const auto lineMm = [&](int size, double dpi) {
        const QFontMetricsF metrics(objects::qtFontForFace(*face, size));
        return (std::abs(metrics.ascent()) + std::abs(metrics.descent())) / dpi * 25.4;
    };
    struct Case {
        double dpi;
        double limit;
    };
    // The limits come to about 56.7, 86.6 and 22.7 pixels, so both a finer display and a lower
    // limit are covered.
    for (const Case& c : {Case{72, 20}, Case{110, 20}, Case{72, 8}}) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.limit << " mm");
        const float size = OptionWindow::autoFontSizeOfFont(font, c.dpi, c.limit);
        // The size must lie strictly between the bounds. At 400 the result could be cut off by the
        // maximum, and the next size up would not have to exceed the limit.
        ASSERT_GT(size, 6);
        ASSERT_LT(size, 400);
        // Together these two checks pin down the largest size: it fits, and one step more does
        // not.
        EXPECT_LE(lineMm(int(size), c.dpi), c.limit);
        EXPECT_GT(lineMm(int(size) + 1, c.dpi), c.limit);
    }
    EXPECT_EQ(OptionWindow::autoFontSizeOfFont(font, 72, 1), 6) << "at least 6";
    EXPECT_EQ(OptionWindow::autoFontSizeOfFont(font, 72, 100000), 400) << "at most 400";
    EXPECT_EQ(OptionWindow::autoFontSizeOfFont(QStringLiteral("NoSuchFace"), 72, 20), 12) << "no font";

    OptionWindow window;
    // One index before the list and one just past its end both give 12, the same as an unknown
    // font name.
    EXPECT_EQ(window.autoFontSize(-1), 12);
    EXPECT_EQ(window.autoFontSize(window.fontFamilyArray().size()), 12);
    EXPECT_EQ(window.autoFontSizeString(23), localized("STR_AUTO_OPTION_FONT_COMBO_BOX_AUTO") + QStringLiteral("(23)"));
    // A size counts as automatic while it is less than one above the automatic size: with 23, a
    // size of 23.7 still counts and 24 does not.
    EXPECT_TRUE(window.isAutoFontSize(window.autoFontSize(0) + 0.7f, 0));
    EXPECT_FALSE(window.isAutoFontSize(window.autoFontSize(0) + 1, 0));

    // The automatic entry follows the chosen font.
    chooseCaption(window, 1);
    window.cmbFontSize()->setCurrentIndex(0);
    const qsizetype serif = window.fontFamilyArray().indexOf(QStringLiteral("DejaVuSerif"));
    // indexOf gives -1 for a font that is not installed, which would leave the combo box without a
    // selection.
    ASSERT_GE(serif, 0);
    window.cmbFontName()->setCurrentIndex(int(serif));
    // The handler for a changed font name is called directly after the index is set, as a finished
    // choice would do, so that the automatic size is computed anew.
    window.editFontNameComBox();
    EXPECT_EQ(window.fontSize(), window.autoFontSize(serif));
    EXPECT_EQ(window.cmbFontSize()->currentText(), window.autoFontSizeString(window.autoFontSize(serif)));
    EXPECT_EQ(window.textSizeSample()->sampleFont().pixelSize(), int(std::lround(window.fontSize())));
}

TEST_F(OptionWindowTest, ColoursPickedInTheDialogReachTheButtonsAndThePreviews)
{
    const ColorRGB pick(30, 60, 90);
    // The factory makes a new dialog for each request and holds its own copy of the colour. The
    // earlier factory is kept and put back at the end of the test.
    const auto previous = editors::setColorSelectWindowFactory(
        [pick](QWidget*) { return std::make_unique<OptionScriptedColorDialog>(pick); });
    OptionWindow window;
    chooseCaption(window, 1);
    window.colorBtnFont()->click();
    EXPECT_EQ(window.colorBtnFont()->selectColorRGB(), pick);
    // The background colour button is disabled until the box is checked, and click() does nothing
    // on a disabled button, so this has to come first.
    window.checkBtnBac()->click();
    window.colorBtnBack()->click();
    EXPECT_EQ(window.colorBtnBack()->selectColorRGB(), pick);
    EXPECT_EQ(window.imageViewSample()->backgroundColor(), QColor(30, 60, 90));
    EXPECT_EQ(window.textSizeSample()->backgroundColor(), QColor(30, 60, 90));
    window.checkBtnBac()->click();
    EXPECT_EQ(window.imageViewSample()->backgroundColor(), QColor(Qt::white)) << "switched off: the pages get none";
    editors::setColorSelectWindowFactory(previous);
}

TEST_F(OptionWindowTest, ResetBringsBackTheDefaultsWithTheCaptionOff)
{
    storeOption({{"caption", 3}, {"startNum", "9"}, {"formatNum", "#-"}, {"isBackColor", true}, {"keyline", 18.0}});
    OptionWindow window;
    // Confirms that the window really starts away from the defaults, since "#-" with 9 gives "9-".
    // Without this the checks after the reset could pass on a window that ignored the stored
    // options.
    ASSERT_EQ(window.captionText(), QStringLiteral("9-"));
    window.resetButton()->click();
    EXPECT_TRUE(window.captionText().isEmpty());
    EXPECT_TRUE(window.txtStartNum()->text().isEmpty());
    EXPECT_FALSE(window.txtStartNum()->isEnabled());
    EXPECT_FALSE(window.cmbFontName()->isEnabled());
    EXPECT_EQ(window.captionPopup()->currentIndex(), 0);
    EXPECT_EQ(window.cmbKeyline()->currentIndex(), 0);
    EXPECT_EQ(window.keyLineWidth(), 0);
    // Without a section the default size is entry 9, the same one a newly constructed window
    // shows.
    EXPECT_EQ(window.cmbFontSize()->currentIndex(), 9);
    EXPECT_FALSE(window.checkBtnBac()->isChecked());
    EXPECT_TRUE(window.imageViewSample()->captionText().isEmpty());
}

// Types 0 to 3 are valid, and 4, -1 or a missing key all give 0. The font controls are on for any
// type but 0, and the number fields for type 3 alone.
TEST_F(OptionWindowTest, CaptionTypeOfTheSectionIsTheTypeWithoutStoredOptionsAndAfterAReset)
{
    const struct {
        const char* name;
        std::optional<QVariantMap> section;
        int type;
        bool fontEnabled;
        bool numbersEnabled;
    } cases[] = {
        {"no section", std::nullopt, 0, false, false},
        {"no key", QVariantMap{{"CAPTION_LOCATION", "2"}}, 0, false, false},
        {"file name", QVariantMap{{"CAPTION_TYPE", "1"}}, 1, true, false},
        {"serial number", QVariantMap{{"CAPTION_TYPE", "3"}}, 3, true, true},
        {"past the list", QVariantMap{{"CAPTION_TYPE", "4"}}, 0, false, false},
        {"below the list", QVariantMap{{"CAPTION_TYPE", "-1"}}, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setAutoLayoutSection(c.section);
        OptionWindow window;
        EXPECT_EQ(window.captionPopup()->currentIndex(), c.type);
        EXPECT_EQ(window.cmbFontName()->isEnabled(), c.fontEnabled);
        EXPECT_EQ(window.txtStartNum()->isEnabled(), c.numbersEnabled);
        EXPECT_EQ(window.captionText().isEmpty(), c.type == 0);
        // Moves to a type other than the expected one, so the reset has something to undo. Type 2
        // serves for that unless it is itself expected, and then 1 is taken.
        chooseCaption(window, c.type == 2 ? 1 : 2);
        window.resetButton()->click();
        EXPECT_EQ(window.captionPopup()->currentIndex(), c.type) << "the reset brings it back";
        EXPECT_EQ(window.cmbFontName()->isEnabled(), c.fontEnabled);
    }
    // Stored options keep their own type.
    setAutoLayoutSection(QVariantMap{{"CAPTION_TYPE", "3"}});
    storeOption({{"caption", 1}});
    OptionWindow stored;
    EXPECT_EQ(stored.captionPopup()->currentIndex(), 1);
}

TEST_F(OptionWindowTest, TheHelpButtonShowsTheReadoutWhileThePointerIsOverIt)
{
    OptionWindow window;
    window.show();
    TKRCoordPosWindowController& readout = TKRCoordPosWindowController::sharedInstance();
    // The readout is shared by the whole process and may still be showing, so it is hidden first
    // to make its appearance below meaningful.
    readout.orderOut();
    TKRSetOptionHelpButton* help = window.btnHelp();
    // The event is built and sent directly, which keeps the test independent of where the real
    // pointer is. Its three positions are relative to the button, to the window and to the screen.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), help->mapToGlobal(QPointF(3, 3)));
    QCoreApplication::sendEvent(help, &enter);
    EXPECT_TRUE(readout.window()->isVisible());
    EXPECT_EQ(readout.coordPosView()->strPoint(), localized("STR_AUTO_OPTION_QUESTION_MSG"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(help, &leave);
    EXPECT_FALSE(readout.window()->isVisible());

    // Shows the readout again and then hides the window without sending a leave event, so hiding
    // alone has to remove it.
    QCoreApplication::sendEvent(help, &enter);
    window.hide();
    EXPECT_FALSE(readout.window()->isVisible()) << "a closed window leaves no bubble behind";
}

// Positions 0, 1 and 2 are bottom right, centre and left; 3, 4 and 5 are top left, centre and
// right. An unknown position such as 9 gives (0, 0).
TEST(SampleImageView, TheCaptionFollowsThePositionTableAndTheKeyLineBand)
{
    const QSizeF view(300, 200);
    const QRectF photo = SampleImageView::photoFrame(view);
    EXPECT_EQ(photo, QRectF(50, 25, 200, 150));
    const QSizeF caption(40, 10);
    struct Case {
        int position;
        bool outside;
        double band;
        QPointF origin;
    };
    // For a caption 40 wide, x is 50 at the left, 50 + (200 - 40) / 2 = 130 in the centre and 210
    // at the right. Inside, y is 25 or 175 - 10 = 165. Outside, it is 175 + 5 = 180 below and 25 -
    // 10 - 4 = 11 above; a band of 3 moves these further out, to 183 and 8.
    const Case cases[] = {
        {0, false, 0, {300 - 40 - 50, 200 - 10 - 25}}, {1, false, 0, {130, 165}}, {2, false, 0, {50, 165}},
        {3, false, 0, {50, 25}},                       {4, false, 0, {130, 25}},  {5, false, 0, {210, 25}},
        {0, true, 0, {210, 180}},                      {1, true, 0, {130, 180}},  {2, true, 0, {50, 180}},
        {3, true, 0, {50, 11}},                        {4, true, 3, {130, 8}},    {5, true, 3, {210, 8}},
        {0, true, 3, {210, 183}},                      {2, true, 3, {50, 183}},   {9, true, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << (c.outside ? " outside, band " : " inside, band ") << c.band);
        EXPECT_EQ(SampleImageView::captionOrigin(c.position, c.outside, photo, view, caption, c.band), c.origin);
    }

    SampleImageView sample;
    EXPECT_EQ(sample.keyLineBand(), 0);
    sample.setKeyLine(true, 12, Qt::black, 271, 72);
    // The width is scaled from the sample's 271 dpi to the view's 72, so 12 becomes about 3.19. A
    // width of 1 would come to about 0.27 and is raised to 1, so that a thin line stays visible.
    EXPECT_DOUBLE_EQ(sample.keyLineBand(), 12 * 72 / 271.0);
    sample.setKeyLine(true, 1, Qt::black, 271, 72);
    EXPECT_EQ(sample.keyLineBand(), 1) << "at least one point";
}

TEST(SampleImageView, DrawsTheBackgroundThePhotoAndItsKeyLine)
{
    SampleImageView sample;
    sample.resize(300, 200);
    sample.setBackgroundColor(QColor(0, 0, 255));
    // With equal resolutions the band stays 20 wide. The photo starts at x = 50, so the band
    // covers 30 to 50 and the pixel at 40 lies in its middle, while (5, 5) is still background.
    sample.setKeyLine(true, 20, QColor(255, 0, 0), 72, 72);
    // grab() renders the widget into a pixmap without showing it on the screen.
    const QImage picture = sample.grab().toImage();
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(0, 0, 255));
    EXPECT_EQ(picture.pixelColor(40, 100), QColor(255, 0, 0)) << "the band just outside the photo";
    // The centre only has to differ from the key line and background colours, so the check does
    // not depend on what the photo looks like.
    EXPECT_NE(picture.pixelColor(150, 100), QColor(255, 0, 0));
    EXPECT_NE(picture.pixelColor(150, 100), QColor(0, 0, 255));
}

} // namespace

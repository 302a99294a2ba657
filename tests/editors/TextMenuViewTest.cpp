/*
 * Drives the text pane inside the pane window and checks both directions of its traffic: what the
 * controls show after a shape is reported, and what they post when they are worked. Many tests
 * report a text with showText, work a control by click, signal or helper, and then read names and
 * values from the recorder in the order they were posted; getDataInfo is read where the pane's own
 * state matters. The handlers hold a guard until the event loop runs, so the helpers that type or
 * choose end with settle. The font list mark and the system settings live outside the pane and
 * outlast it.
 */
#include "editors/TextMenuView.h"

#include "PaneTestSupport.h"
#include "editors/ColorSelectButton.h"
#include "editors/EditorsKeys.h"
#include "editors/FontList.h"
#include "foundation/TextValues.h"
#include "foundation/ui/MenuTextField.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/TKRAsciiConboBoxEx.h"
#include "foundation/ui/TKRConboBoxEx.h"
#include "platform/LocalizedStrings.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

using namespace editors;
using namespace panetest;

namespace {

// Adds the text pane's helpers to the shared pane fixture. They stand in for a user, so they also
// emit the signals that Qt sends only for real input.
class TextMenuViewTest : public PaneFixture {
protected:
    // The cast gives null if the tab holds another kind of pane, and the tests use the result
    // without a check.
    TextMenuView* text() const { return qobject_cast<TextMenuView*>(m_window.pane(kTextTab)); }
    // A text at (10, 20) mm, 50 x 30, in DejaVu Sans 12; the recorder starts empty.
    void showText(QVariantMap extra = {})
    {
        // These values are the baseline the tests count from. The size test, for instance, decides
        // what is posted by comparing with 12.
        const QVariantMap defaults{{objects::kAppMenuFontFamily, QStringLiteral("DejaVuSans")},
                                   {objects::kAppMenuFontSize, 12.0},
                                   {objects::kAppMenuTextAlign, 0},
                                   {objects::kAppMenuIsUsedBold, true},
                                   {objects::kAppMenuIsUsedItalic, true}};
        // A key already in extra wins over its default, so a test names only what it wants to
        // differ.
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
            if (!extra.contains(it.key()))
                extra.insert(it.key(), it.value());
        }
        reportShape(TextMenuView::kTextType, QRectF(10, 20, 50, 30), extra);
        // Cleared after the report, so that whatever the report itself caused to be posted is not
        // counted as the result of the next action.
        m_recorder.clear();
    }
    // The end of an action: the handlers' once-per-action guards reset.
    static void settle() { QCoreApplication::processEvents(); }
    // QComboBox::setEditText changes the text without emitting editingFinished, which is therefore
    // sent by hand as if Enter had been pressed. The box must be editable, or lineEdit() is null.
    static void typeInto(QComboBox* box, const QString& typed)
    {
        box->setEditText(typed);
        Q_EMIT box->lineEdit()->editingFinished();
        settle();
    }
    // Picks a face by its name in fontNames(), whose positions match the rows of the box. A failed
    // ASSERT in here leaves only this helper, and the calling test runs on.
    void chooseFace(const QString& name)
    {
        TextMenuView* pane = text();
        const qsizetype index = pane->fontNames().indexOf(name);
        ASSERT_GE(index, 0) << name.toStdString();
        pane->fontBox()->setCurrentIndex(int(index));
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal follows by hand.
        Q_EMIT pane->fontBox()->activated(int(index));
        settle();
    }
    // Reads the stored mark afresh on each call, so a test sees what the last list building left
    // behind.
    static QVariantMap marker() { return platform::UserDefaults::standard().dictionary(QStringLiteral("FontCombobox")); }
};

// Copies an installed face and changes only its two names, so the list code meets real font data
// under a made-up name. DejaVuSans must be installed, since the lookup result is dereferenced
// unchecked.
objects::FontFace namedFace(const QString& name, const QString& displayName)
{
    objects::FontFace face = *objects::fontFaceNamed(QStringLiteral("DejaVuSans"));
    face.name = name;
    face.displayName = displayName;
    return face;
}

// Of the three faces only the middle one may be listed: the first has a name starting with a dot,
// and the last has an empty display name.
TEST_F(TextMenuViewTest, TheFontListSkipsPrivateAndNamelessFacesAndClearsItsMarker)
{
    const QList<objects::FontFace> faces{namedFace(QStringLiteral(".Hidden"), QStringLiteral("Hidden")),
                                         *objects::fontFaceNamed(QStringLiteral("DejaVuSans-Bold")),
                                         namedFace(QStringLiteral("NoName"), QString())};
    // The same face must be kept with and without previews; the flag decides only whether an item
    // carries a preview font.
    for (const bool previews : {true, false}) {
        SCOPED_TRACE(previews);
        const FontList list = buildFontList(22, previews, faces);
        ASSERT_EQ(list.items.size(), 1);
        EXPECT_EQ(list.items.at(0).name, QStringLiteral("DejaVuSans-Bold"));
        EXPECT_EQ(list.items.at(0).displayName, QStringLiteral("DejaVu Sans Bold"));
        EXPECT_EQ(list.items.at(0).preview.has_value(), previews);
        if (previews) {
            // The preview has to fit the height of 22 given to buildFontList. Twice the larger of
            // ascent and descent is measured, so the text fits even when centred on its baseline,
            // and the point size is at most half of 22, which is 11.
            const QFontMetricsF metrics(*list.items.at(0).preview);
            EXPECT_LE(2 * std::max(metrics.ascent(), metrics.descent()), 22.0);
            EXPECT_LE(list.items.at(0).preview->pointSize(), 11);
        }
        // The nameless face came last: a clean end still leaves no mark.
        EXPECT_EQ(marker(), (QVariantMap{{QStringLiteral("Invalid"), false}}));
    }
}

// Building the list keeps a mark in the user defaults while it works. A mark still set when the
// next list is built means the last attempt did not finish, and that list then does without
// preview fonts.
TEST_F(TextMenuViewTest, AMarkLeftByACrashMakesTheNextListPlain)
{
    const QStringList installed = text()->fontNames();
    ASSERT_TRUE(installed.contains(QStringLiteral("DejaVuSans")));
    ASSERT_FALSE(installed.contains(QStringLiteral(".LastResort")));
    // The pane made by the fixture found no such mark, so its rows do carry a font. Without this
    // check the later test for missing fonts would prove nothing.
    EXPECT_TRUE(text()->fontBox()->itemData(0, Qt::FontRole).isValid());

    // Puts in place the state an interrupted build leaves. It has to be written before the second
    // pane is constructed, because the list is built during construction.
    platform::UserDefaults::standard().setValue(
        QStringLiteral("FontCombobox"),
        QVariantMap{{QStringLiteral("Invalid"), true}, {QStringLiteral("ErrorFontName"), QStringLiteral("Broken")}});
    ASSERT_TRUE(fontListMarkedInvalid());
    TextMenuView plain;
    // Only the previews are dropped; the names and their order stay the same.
    EXPECT_EQ(plain.fontNames(), installed);
    for (int i = 0; i < plain.fontBox()->count(); ++i)
        EXPECT_FALSE(plain.fontBox()->itemData(i, Qt::FontRole).isValid()) << i;
    // The plain build ends by resetting the mark. The whole dictionary is compared, so
    // ErrorFontName has to be gone as well.
    EXPECT_EQ(marker(), (QVariantMap{{QStringLiteral("Invalid"), false}}));
}

// The size is held between 6 and 400, and is posted only if it differs from the shown 12 after
// rounding to a whole number. 12.3 and 11.5 both round to 12 and post nothing, while 12.6 rounds
// to 13 and is posted.
TEST_F(TextMenuViewTest, SizesAreClampedAndPostedOnlyWhenTheirWholeNumberChanges)
{
    struct Case {
        const char* typed;
        const char* shown;
        // Empty when nothing may be posted. The box can still show a new text then, as with 12.3.
        std::optional<double> posted;
    };
    // The value posted for 12.6 is 12.6 after a pass through single precision, hence the long
    // decimals. Text that is no number ends at the lower limit, 6.
    const Case cases[] = {{"3", "6", 6.0},          {"6", "6", 6.0},        {"500", "400", 400.0},
                          {"12.3", "12.3", std::nullopt},
                          {"12.6", "12.6", 12.600000381469727}, {"11.5", "11.5", std::nullopt},
                          {"twelve", "6", 6.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts again from size 12; otherwise the size typed in the case before would
        // be the one compared with.
        showText();
        typeInto(text()->sizeBox(), QLatin1String(c.typed));
        EXPECT_EQ(text()->sizeBox()->currentText(), QLatin1String(c.shown));
        if (c.posted) {
            ASSERT_EQ(m_recorder.names(), QStringList{canvas::kExtensionMenuFontSize});
            EXPECT_EQ(m_recorder.object(0).toDouble(), *c.posted);
        } else {
            EXPECT_TRUE(m_recorder.names().isEmpty());
        }
    }
}

// The upper limit for kerning is 20, and the comparison with the current value comes after the
// clamping.
TEST_F(TextMenuViewTest, KerningIsClampedAndBothControlsFollowAPostedValue)
{
    TextMenuView* pane = text();
    showText({{objects::kAppMenuUnderKerning, 20.0}});
    EXPECT_EQ(pane->kerningSlider()->value(), 20);
    // 25 is cut to 20, which is already the value, so nothing is posted.
    pane->kerningField()->setText(QStringLiteral("25"));
    Q_EMIT pane->kerningField()->editingFinished();
    EXPECT_TRUE(m_recorder.names().isEmpty());

    // The same input from 0 is a real change: 20 is posted, and both the slider and the field move
    // to 20 instead of leaving 25 in the field.
    showText({{objects::kAppMenuUnderKerning, 0.0}});
    pane->kerningField()->setText(QStringLiteral("25"));
    Q_EMIT pane->kerningField()->editingFinished();
    ASSERT_EQ(m_recorder.names(), QStringList{canvas::kExtensionMenuKerning});
    EXPECT_EQ(m_recorder.object(0).toDouble(), 20.0);
    EXPECT_EQ(pane->kerningSlider()->value(), 20);
    EXPECT_EQ(pane->kerningField()->text(), QStringLiteral("20"));

    m_recorder.clear();
    // setValue emits valueChanged by itself, so the slider needs no signal by hand. Negative
    // values pass through, and the field follows.
    pane->kerningSlider()->setValue(-7);
    ASSERT_EQ(m_recorder.names(), QStringList{canvas::kExtensionMenuKerning});
    EXPECT_EQ(m_recorder.object(0).toDouble(), -7.0);
    EXPECT_EQ(pane->kerningField()->text(), QStringLiteral("-7"));
}

// Equal spacing replaces the kerning: the kerning of 5 is first set to 0, and only then does the
// alignment message go out. The order of the two posts is part of what is checked.
TEST_F(TextMenuViewTest, EqualSpacingPostsKerningFirstAndAlignmentFollowsTheReport)
{
    TextMenuView* pane = text();
    showText({{objects::kAppMenuUnderKerning, 5.0}});
    pane->equalSpacingButton()->click();
    EXPECT_EQ(m_recorder.names(), (QStringList{canvas::kExtensionMenuKerning, canvas::kExtensionMenuAlign}));
    EXPECT_EQ(m_recorder.object(0).toDouble(), 0.0);
    // Equal spacing travels as alignment 1 plus a flag, so a receiver has to read both keys to
    // tell it from plain alignment 1.
    EXPECT_EQ(m_recorder.payload(1), (QVariantMap{{QStringLiteral("align"), 1}, {QStringLiteral("equalSpacing"), true}}));
    // While equal spacing is on, kerning cannot be changed by hand; choosing a plain alignment
    // below makes it available again.
    EXPECT_FALSE(pane->kerningSlider()->isEnabled());
    EXPECT_EQ(pane->getDataInfo().value(objects::kAppMenuTextAlign).toInt(), 1);

    m_recorder.clear();
    pane->alignButton(2)->click();
    // A plain alignment sends the flag as false instead of leaving it out, which is what ends
    // equal spacing for the receiver.
    EXPECT_EQ(m_recorder.payload(0), (QVariantMap{{QStringLiteral("align"), 2}, {QStringLiteral("equalSpacing"), false}}));
    EXPECT_TRUE(pane->alignButton(2)->isChecked());
    EXPECT_FALSE(pane->equalSpacingButton()->isChecked());
    EXPECT_TRUE(pane->kerningField()->isEnabled());

    // An alignment the pane does not know leaves the buttons as they are.
    showText({{objects::kAppMenuTextAlign, 3}});
    EXPECT_TRUE(pane->alignButton(2)->isChecked());
    EXPECT_FALSE(pane->alignButton(0)->isChecked());
    // The value 1 is known, so the check moves from button 2 to button 1. This shows that the
    // report before was ignored for its value, not because reports no longer arrive.
    showText({{objects::kAppMenuTextAlign, 1}});
    EXPECT_TRUE(pane->alignButton(1)->isChecked());
    EXPECT_FALSE(pane->alignButton(2)->isChecked());
}

// Three states are compared: a plain text, one in a group, and a locked one. A group takes away
// every listed control but leaves the colour; a lock takes the colour too.
TEST_F(TextMenuViewTest, GroupedTextsKeepOnlyTheColourAndLockedOnesNothing)
{
    TextMenuView* pane = text();
    // The controls that must switch together. The width field and the interlock button are left
    // out because they are off even for a plain text.
    const QList<QWidget*> attributes{pane->fontBox(),       pane->sizeBox(),        pane->directionButton(),
                                     pane->boldButton(),    pane->italicButton(),   pane->underlineButton(),
                                     pane->kerningSlider(), pane->kerningField(),   pane->alignButton(0),
                                     pane->alignButton(2),  pane->equalSpacingButton(), pane->fieldX(),
                                     pane->fieldC()};
    // All have to be on first, so that the later checks see them being switched off.
    showText();
    for (QWidget* w : attributes)
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_FALSE(pane->fieldW()->isEnabled());
    EXPECT_FALSE(pane->interlockButton()->isEnabled());

    showText({{canvas::kAppMenuIsGrouped, true}});
    for (QWidget* w : attributes)
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_TRUE(pane->colorButton()->isEnabled());

    showText({{canvas::kAppMenuIsLocked, true}});
    for (QWidget* w : attributes)
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_FALSE(pane->colorButton()->isEnabled());
}

// A style button is checked when the chosen face has that style. It is enabled only when the face
// lacks the style and the family offers it: DejaVuSans-Bold has bold on and disabled, and italic
// off but enabled, since a bold oblique face exists. IPAGothic has no styled relatives, so both
// stay off and disabled.
TEST_F(TextMenuViewTest, BoldAndItalicFollowTheChosenFacesFamily)
{
    struct Case {
        const char* face;
        bool boldOn, boldEnabled, italicOn, italicEnabled;
    };
    const Case cases[] = {{"DejaVuSans-Bold", true, false, false, true},
                          {"DejaVuSans", false, true, false, true},
                          {"DejaVuSans-BoldOblique", true, false, true, false},
                          {"IPAGothic", false, false, false, false}};
    TextMenuView* pane = text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        // No shape is reported in this test, so the recorder has to be emptied here for each case.
        m_recorder.clear();
        // Neighbouring cases use different faces on purpose, since choosing the face already shown
        // posts nothing.
        chooseFace(QLatin1String(c.face));
        ASSERT_EQ(m_recorder.names(), QStringList{canvas::kExtensionMenuFontFamily});
        EXPECT_EQ(m_recorder.object(0).toString(), QLatin1String(c.face));
        EXPECT_EQ(pane->boldButton()->isChecked(), c.boldOn);
        EXPECT_EQ(pane->boldButton()->isEnabled(), c.boldEnabled);
        EXPECT_EQ(pane->italicButton()->isChecked(), c.italicOn);
        EXPECT_EQ(pane->italicButton()->isEnabled(), c.italicEnabled);
    }
    // The face shown already is not posted again; a name no face has always is.
    m_recorder.clear();
    // Relies on the loop having ended with IPAGothic.
    chooseFace(QStringLiteral("IPAGothic"));
    EXPECT_TRUE(m_recorder.names().isEmpty());
    typeInto(pane->fontBox(), QStringLiteral("NoSuchFace"));
    typeInto(pane->fontBox(), QStringLiteral("NoSuchFace"));
    EXPECT_EQ(m_recorder.names(), (QStringList{canvas::kExtensionMenuFontFamily, canvas::kExtensionMenuFontFamily}));
    EXPECT_EQ(pane->getDataInfo().value(objects::kAppMenuFontFamily).toString(), QStringLiteral("NoSuchFace"));
}

// With the text tool chosen, the window's data is taken from this pane, so the attributes set here
// reach the next text to be made.
TEST_F(TextMenuViewTest, TheTextToolGetsThePanesAttributes)
{
    post(canvas::kToolText);
    ASSERT_EQ(m_window.selectedTab(), kTextTab);
    TextMenuView* pane = text();
    chooseFace(QStringLiteral("DejaVuSerif"));
    // The data gives 18.0 for 18.7: this path cuts the fraction off, whereas the check for posting
    // rounds to the nearest number.
    typeInto(pane->sizeBox(), QStringLiteral("18.7"));
    pane->directionButton()->click();
    pane->underlineButton()->click();
    pane->alignButton(1)->click();
    const QVariantMap info = m_window.getDataInfo();
    EXPECT_EQ(info.value(objects::kAppMenuObjType).toInt(), TextMenuView::kTextType);
    EXPECT_EQ(info.value(objects::kAppMenuFontFamily).toString(), QStringLiteral("DejaVuSerif"));
    EXPECT_EQ(info.value(objects::kAppMenuFontSize).toDouble(), 18.0);
    EXPECT_TRUE(info.value(objects::kAppMenuVerticalText).toBool());
    EXPECT_TRUE(info.value(objects::kAppMenuUnderLineText).toBool());
    EXPECT_EQ(info.value(objects::kAppMenuTextAlign).toInt(), 1);
    EXPECT_FALSE(info.value(objects::kAppMenuEqualSpacing).toBool());
    EXPECT_EQ(info.value(objects::kAppMenuColorRGB).value<ColorRGB>(), ColorRGB::blackColorRGB());
    // The tooltip is read after the direction button was clicked, and shows the alignment button
    // carrying the text for vertical writing.
    EXPECT_EQ(pane->alignButton(0)->toolTip(), platform::LocalizedStrings::localized(QStringLiteral("STR_MENU_E_VUP")));
    EXPECT_FALSE(pane->fieldX()->isEnabled());

    // A typed display name stands for its face.
    pane->fontBox()->setEditText(pane->fontBox()->itemText(int(pane->fontNames().indexOf(QStringLiteral("IPAGothic")))));
    // No editingFinished was sent, so the display name is turned into the face name when the data
    // is asked for.
    EXPECT_EQ(pane->getDataInfo().value(objects::kAppMenuFontFamily).toString(), QStringLiteral("IPAGothic"));
}

// The dialog's result arrives as three posts: a temporary colour, a reset that carries the old
// colour, black, and last the final choice, red.
TEST_F(TextMenuViewTest, TheColourSequenceUsesTheTextNames)
{
    showText();
    const ColorRGB red(255, 0, 0);
    // Has to exist before the click and live through it, as it answers the colour dialog that the
    // click opens.
    ScopedDialogScript script({red}, 1);
    text()->colorButton()->click();
    EXPECT_EQ(m_recorder.names(),
              (QStringList{canvas::kExtensionMenuSelectTempTextColor, canvas::kExtensionMenuSelectResetTextColor,
                           canvas::kExtensionMenuSelectTextColor}));
    EXPECT_EQ(m_recorder.object(1).value<ColorRGB>(), ColorRGB::blackColorRGB());
    EXPECT_EQ(m_recorder.object(2).value<ColorRGB>(), red);
}

// The count claims five entries but only indexes 0 to 2 exist, so three are listed. The default is
// an index, not a size: 1 selects the entry 10.
TEST_F(TextMenuViewTest, TheSizeListTakesOnlyTheEntriesPresent)
{
    const QVariantMap sizes{{QStringLiteral("FONTSIZECNT"), QStringLiteral("5")},
                            {QStringLiteral("FONTSIZEDEFAULT"), QStringLiteral("1")},
                            {QStringLiteral("FONTSIZE0"), QStringLiteral("8")},
                            {QStringLiteral("FONTSIZE1"), QStringLiteral("10")},
                            {QStringLiteral("FONTSIZE2"), QStringLiteral("12")}};
    const QVariantMap previous = TKRSystemSettings::sharedInstance().systemSettingTKRDic();
    TKRSystemSettings::sharedInstance().setSystemSettingTKRDic({{QStringLiteral("FONTSIZE"), sizes}});
    // The pane reads the settings while it is constructed, so it has to be made while the test's
    // values are in place.
    TextMenuView pane;
    EXPECT_EQ(defaultFontSize(), 10.0);
    // Restored before the first ASSERT, because a failing one returns at once and would leave the
    // shared settings changed for later tests.
    TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(previous);
    ASSERT_EQ(pane.sizeBox()->count(), 3);
    EXPECT_EQ(pane.sizeBox()->currentText(), QStringLiteral("10"));
    EXPECT_EQ(pane.getDataInfo().value(objects::kAppMenuFontSize).toDouble(), 10.0);
}

} // namespace

/*
 * Checks the ImageEffect record, which holds the settings of five effects, their enable and
 * permission flags, a table of limits and a channel mixer. Values enter through setters or a
 * dictionary, neither of which clamps them; validateValue is the separate step that applies the
 * limits table. The record then leaves as tone settings for the adjustment, as a copy or as an
 * archive. One list of single-field changes drives both the equality test and the whole-record
 * copy and archive test, so those two stand or fall together.
 */
#include "model/objects/ImageEffect.h"

#include "EffectRecordArchive.h"

#include <gtest/gtest.h>

#include <functional>

using platform::ArchiveDecoder;
using platform::ArchiveEncoder;
using effectrecords::roundTrip;

namespace {

// validateValue corrects its argument in place. Taking v by value gives it a private copy to
// change, which is then returned to the caller.
QVariant validated(const ImageEffect& e, const QString& key, QVariant v)
{
    EXPECT_TRUE(e.validateValue(v, key));
    return v;
}

// One change to every field of a fresh record, with values that a
// single-precision archive keeps exactly.
struct FieldChange {
    // Serves as the trace label when a comparison fails; nothing is looked up by it, so it may be
    // free text such as "channelmixer switch".
    const char* field;
    std::function<void(ImageEffect&)> change;
};

// Each change must differ from the default, or the equality test fails for it. Enable flags use 1
// and not -1, because -1 comes back from an archive as 1 and would break the round trip. A field
// left out of this list is covered by neither of the two tests built on it. The effectValueDic row
// changes a limit, not the range itself: the arguments after the key are minimum, maximum and
// default.
const std::vector<FieldChange>& everyFieldChange()
{
    static const std::vector<FieldChange> changes = {
        {"dropShadowSize", [](ImageEffect& e) { e.setDropShadowSize(101); }},
        {"dropShadowRange", [](ImageEffect& e) { e.setDropShadowRange(11); }},
        {"dropShadowAlpha", [](ImageEffect& e) { e.setDropShadowAlpha(51); }},
        {"dropShadowSpread", [](ImageEffect& e) { e.setDropShadowSpread(6); }},
        {"dropShadowAngles", [](ImageEffect& e) { e.setDropShadowAngles(-44); }},
        {"keylineColor", [](ImageEffect& e) { e.setKeyLineColor(1, 2, 300); }},
        {"keyLineWidth", [](ImageEffect& e) { e.setKeyLineWidth(7); }},
        {"toneColorExposure", [](ImageEffect& e) { e.setToneColorExposure(1); }},
        {"toneColorGamma", [](ImageEffect& e) { e.setToneColorGamma(1.5); }},
        {"toneColorTone", [](ImageEffect& e) { e.setToneColorTone(2); }},
        {"toneColorColor", [](ImageEffect& e) { e.setToneColorColor(3); }},
        {"toneColorBright", [](ImageEffect& e) { e.setToneColorBright(4); }},
        {"toneColorContrust", [](ImageEffect& e) { e.setToneColorContrust(5); }},
        {"toneColorSharpe", [](ImageEffect& e) { e.setToneColorSharpe(6); }},
        {"toneColorUnify", [](ImageEffect& e) { e.setToneColorUnify(true); }},
        {"overlayColor", [](ImageEffect& e) { e.setOverlayColor({9, 8, 7}); }},
        {"overlayApplyRate", [](ImageEffect& e) { e.setOverlayApplyRate(51); }},
        {"overlayIsGradation", [](ImageEffect& e) { e.setOverlayIsGradation(true); }},
        {"overlayAngles", [](ImageEffect& e) { e.setOverlayAngles(-44); }},
        {"overlayGradationRate", [](ImageEffect& e) { e.setOverlayGradationRate(99); }},
        {"overlayFadeinRate", [](ImageEffect& e) { e.setOverlayFadeinRate(1); }},
        {"invisibleApplyRate", [](ImageEffect& e) { e.setInvisibleApplyRate(51); }},
        {"invisibleIsGradation", [](ImageEffect& e) { e.setInvisibleIsGradation(true); }},
        {"invisibleAngles", [](ImageEffect& e) { e.setInvisibleAngles(-44); }},
        {"invisibleGradationRate", [](ImageEffect& e) { e.setInvisibleGradationRate(99); }},
        {"invisibleFadeinRate", [](ImageEffect& e) { e.setInvisibleFadeinRate(99.5); }},
        {"effectValueDic", [](ImageEffect& e) { e.setEffectValue("dropShadowRange", 0, 500, 10); }},
        {"isEnableDropShadow", [](ImageEffect& e) { e.setIsEnableDropShadow(1); }},
        {"isEnableKeyLine", [](ImageEffect& e) { e.setIsEnableKeyLine(1); }},
        {"isEnableTone", [](ImageEffect& e) { e.setIsEnableTone(1); }},
        {"isEnableOverlay", [](ImageEffect& e) { e.setIsEnableOverlay(1); }},
        {"isEnableInvisible", [](ImageEffect& e) { e.setIsEnableInvisible(1); }},
        {"channelmixer coefficient", [](ImageEffect& e) { e.channelmixer()->setChannelmixerRedG(12.5); }},
        {"channelmixer switch", [](ImageEffect& e) { e.channelmixer()->setChannelmixerMonochrome(true); }},
        {"channelmixer table", [](ImageEffect& e) { e.channelmixer()->setChannelmixer("channelmixerRedG", 7); }},
        {"canSetDropShadow", [](ImageEffect& e) { e.setCanSetDropShadow(true); }},
        {"canSetKeyLine", [](ImageEffect& e) { e.setCanSetKeyLine(true); }},
        {"canSetTone", [](ImageEffect& e) { e.setCanSetTone(true); }},
        {"canSetOverlay", [](ImageEffect& e) { e.setCanSetOverlay(true); }},
        {"canSetInvisible", [](ImageEffect& e) { e.setCanSetInvisible(true); }},
    };
    return changes;
}

// Applies the whole list to one record, in list order, so that a copy or archive losing one field
// shows up as an inequality.
ImageEffect everyFieldChanged()
{
    ImageEffect e;
    for (const FieldChange& c : everyFieldChange())
        c.change(e);
    return e;
}

} // namespace

TEST(ImageEffect, NewRecordDefaults)
{
    const ImageEffect e;
    EXPECT_EQ(e.dropShadowSize(), 100);
    EXPECT_EQ(e.dropShadowRange(), 10);
    EXPECT_EQ(e.dropShadowAngles(), -45);
    EXPECT_EQ(e.keyLineWidth(), 6);
    EXPECT_EQ(e.toneColorGamma(), 1);
    EXPECT_EQ(e.overlayApplyRate(), 50);
    EXPECT_EQ(e.overlayFadeinRate(), 0);
    EXPECT_EQ(e.invisibleFadeinRate(), 100);
    EXPECT_EQ(e.channelmixer()->channelmixerRedR(), 100);
    EXPECT_FALSE(e.isEnableEffect());
    EXPECT_FALSE(e.canSetImageEffect());
    // The limit is a float widened to double, so comparing with a plain 0.1 would fail.
    EXPECT_EQ(e.effectValueDic().value("toneColorGamma").toMap().value("min").toDouble(), double(0.1f));
    EXPECT_EQ(e.effectValueDic().value("overlayColorB").toMap().value("max").toInt(), 255);
    // Outside the mixer the record has 21 plain numbers, six colour channels (three each for key
    // line and overlay) and three switches, which together match the 30 rows of the table.
    EXPECT_EQ(e.effectValueDic().size(), 21 + 6 + 3);

    ImageEffect mixed;
    // Enable flags have three states, and -1 means mixed. Mixed counts as enabled, so the test for
    // an active effect must be "not zero" and not "equal to 1".
    mixed.setIsEnableOverlay(-1);
    EXPECT_TRUE(mixed.isEnableEffect());
    mixed.setCanSetInvisible(true);
    EXPECT_TRUE(mixed.canSetImageEffect());
}

TEST(ImageEffect, ToneSettingsForTheAdjustment)
{
    ImageEffect e;
    EXPECT_EQ(e.islToneSettings().isEnableTone, 0);
    // A fresh mixer has to match the default of the tone settings, so that a record nobody touched
    // asks for no change of the channels.
    EXPECT_EQ(e.islToneSettings().channelmixer, foundation::IslToneSettings().channelmixer);
    e.setIsEnableTone(-1);
    e.setToneColorExposure(10);
    e.setToneColorGamma(2);
    e.setToneColorTone(-30);
    e.setToneColorColor(40);
    e.setToneColorBright(-50);
    e.setToneColorContrust(60);
    e.setToneColorSharpe(-70);
    e.setToneColorUnify(true);
    e.channelmixer()->setChannelmixerGreenB(-120);
    e.channelmixer()->setChannelmixerGrayR(12);
    e.channelmixer()->setChannelmixerMonochrome(true);
    const foundation::IslToneSettings s = e.islToneSettings();
    // The mixed state is handed on as -1 here, unlike in an archive, where it turns into 1.
    EXPECT_EQ(s.isEnableTone, -1);
    // The seven inputs are all different, so two values swapped on their way into the settings
    // would be noticed.
    EXPECT_EQ((std::array<double, 7>{s.toneColorExposure, s.toneColorGamma, s.toneColorTone, s.toneColorColor,
                                     s.toneColorBright, s.toneColorContrust, s.toneColorSharpe}),
              (std::array<double, 7>{10, 2, -30, 40, -50, 60, -70}));
    EXPECT_TRUE(s.toneColorUnify);
    EXPECT_EQ(s.channelmixer[foundation::IslToneSettings::GreenB], -120);
    EXPECT_EQ(s.channelmixer[foundation::IslToneSettings::GrayR], 12);
    // RedR was not set above and keeps its default of 100, which shows that filling some
    // coefficients leaves the others alone.
    EXPECT_EQ(s.channelmixer[foundation::IslToneSettings::RedR], 100);
    EXPECT_TRUE(s.channelmixerMonochrome);
}

TEST(ImageEffect, Validation)
{
    const ImageEffect e;
    struct Case {
        const char* key;
        QVariant in;
        double out;
    };
    // Angles wrap into the range above -180 up to and including 180, and drop their fraction: 190
    // - 360 = -170, -500 + 360 = -140, 540 - 360 = 180, and -180 itself becomes 180. Other keys
    // stop at their limits, so a size of 151 gives 150. An empty value counts as 0 and is then
    // raised to the minimum, which is 50 for the size.
    const Case cases[] = {
        {"dropShadowAngles", 190, -170},   {"dropShadowAngles", -180, 180}, {"dropShadowAngles", 360, 0},
        {"dropShadowAngles", 45.7, 45},    {"dropShadowAngles", -500, -140}, {"overlayAngles", -179, -179},
        {"invisibleAngles", 540, 180},     {"dropShadowSize", 0, 50},       {"dropShadowSize", QVariant(), 50},
        {"dropShadowSize", 151, 150},      {"dropShadowSize", 100, 100},    {"dropShadowSize", 50, 50},
        {"toneColorGamma", 0.05, double(0.1f)}, {"keyLineWidth", 0, 1},     {"toneColorExposure", 0, 0},
        {"toneColorExposure", -101, -100}, {"overlayColorR", 300, 255},     {"keylineColorG", -3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.in.toString().toStdString());
        const QVariant v = validated(e, c.key, c.in);
        EXPECT_EQ(v.toDouble(), c.out);
    }
    // The input is an int, but the corrected value comes back as a double, so callers can't count
    // on getting their own type back.
    EXPECT_EQ(validated(e, "dropShadowAngles", 190).typeId(), QMetaType::Double);
    EXPECT_EQ(validated(e, "overlayIsGradation", true).toBool(), true);
    EXPECT_EQ(validated(e, "overlayIsGradation", false).toBool(), false);
}

TEST(ImageEffect, EffectFromDictionary)
{
    ImageEffect e;
    // Width and colour channels lose their fraction rather than being rounded: 6.8 gives 6 and
    // 255.9 gives 255. The type argument selects which group of keys is read and which enable flag
    // is set to 1.
    e.setEffectFromDict({{"keyLineWidth", 6.8}, {"keylineColorR", 10}, {"keylineColorB", 255.9}}, ImageEffect::KeyLine);
    EXPECT_EQ(e.isEnableKeyLine(), 1);
    EXPECT_EQ(e.keyLineWidth(), 6);
    EXPECT_EQ(e.keylineColor().red, 10);
    EXPECT_EQ(e.keylineColor().green, 0); // missing keys read as 0
    EXPECT_EQ(e.keylineColor().blue, 255);

    e.setEffectFromDict({{"dropShadowSize", 0.1}, {"dropShadowAngles", 500}}, ImageEffect::DropShadow);
    EXPECT_EQ(e.isEnableDropShadow(), 1);
    // The value passes through single precision, and 0.1 stays far below the minimum of 50 that
    // validation would enforce.
    EXPECT_EQ(e.dropShadowSize(), double(0.1f));
    EXPECT_EQ(e.dropShadowAngles(), 500); // nothing is clamped here
    // A missing key overwrites with 0 instead of keeping the default of 10, so a partial
    // dictionary resets the rest of its effect.
    EXPECT_EQ(e.dropShadowRange(), 0);

    e.setEffectFromDict({{"toneColorGamma", 2.5}, {"toneColorUnify", true}, {"channelmixerGreenB", 40},
                         {"channelmixerMonochrome", true}},
                        ImageEffect::Tone);
    EXPECT_EQ(e.isEnableTone(), 1);
    EXPECT_EQ(e.toneColorGamma(), 2.5);
    EXPECT_TRUE(e.toneColorUnify());
    EXPECT_EQ(e.channelmixer()->channelmixerGreenB(), 40);
    // The same holds for the mixer: red drops from its default of 100 to 0 because the dictionary
    // doesn't name it.
    EXPECT_EQ(e.channelmixer()->channelmixerRedR(), 0);
    EXPECT_TRUE(e.channelmixer()->channelmixerMonochrome());

    e.setEffectFromDict({{"overlayColorG", 7}, {"overlayIsGradation", 1}, {"overlayFadeinRate", 30}},
                        ImageEffect::Overlay);
    EXPECT_EQ(e.overlayColor().green, 7);
    EXPECT_TRUE(e.overlayIsGradation());
    EXPECT_EQ(e.overlayFadeinRate(), 30);
    e.setEffectFromDict({{"invisibleApplyRate", 20}}, ImageEffect::Invisible);
    EXPECT_EQ(e.isEnableInvisible(), 1);
    EXPECT_EQ(e.invisibleApplyRate(), 20);
    EXPECT_EQ(e.invisibleFadeinRate(), 0);

    const ImageEffect before = e;
    // Type 7 matches no effect, so the width stays at 6 and does not become 50.
    e.setEffectFromDict({{"keyLineWidth", 50}}, 7);
    EXPECT_EQ(e.keyLineWidth(), before.keyLineWidth());
}

TEST(ImageEffect, DefaultsLeaveFlagsAlone)
{
    ImageEffect e;
    e.setIsEnableTone(1);
    e.setToneColorExposure(40);
    e.channelmixer()->setChannelmixerRedR(3);
    e.setOverlayColor(1, 2, 3);
    e.setOverlayIsGradation(true);
    // Resetting an effect restores its values, for tone including the mixer (RedR goes from 3 back
    // to 100), but leaves it switched on. Callers that want it off must clear the enable flag
    // themselves.
    e.setDefaultToneColor();
    e.setDefaultOverlay();
    EXPECT_EQ(e.toneColorExposure(), 0);
    EXPECT_EQ(e.channelmixer()->channelmixerRedR(), 100);
    EXPECT_EQ(e.overlayColor().blue, 0);
    EXPECT_FALSE(e.overlayIsGradation());
    EXPECT_EQ(e.isEnableTone(), 1);
}

TEST(ImageEffect, CopiesAreDeep)
{
    ImageEffect e;
    e.setCanSetKeyLine(true);
    e.setIsEnableKeyLine(-1);
    e.setEffectValue("keyLineWidth", 2, 50, 9);
    ImageEffect c = e;
    // The mixer is reached through a shared pointer, so copying the pointer alone would let this
    // write through to e. The copy has to make a mixer of its own.
    c.channelmixer()->setChannelmixerRedR(1);
    EXPECT_EQ(e.channelmixer()->channelmixerRedR(), 100);
    EXPECT_TRUE(c.canSetKeyLine());
    EXPECT_EQ(c.isEnableKeyLine(), -1);
    EXPECT_EQ(c.effectValueDic().value("keyLineWidth").toMap().value("default").toDouble(), 9);

    auto mixer = std::make_shared<Channelmixer>();
    // Unlike a copy, the setter shares the object it is given, so later changes made through the
    // caller's pointer show in the record.
    e.setChannelmixer(mixer);
    mixer->setChannelmixerBlueG(5); // the record keeps the mixer it was given
    EXPECT_EQ(e.channelmixer()->channelmixerBlueG(), 5);
    // Null is ignored and the former mixer stays, so the accessor can still be dereferenced
    // afterwards.
    e.setChannelmixer(nullptr);
    EXPECT_EQ(e.channelmixer(), mixer);
}

TEST(ImageEffect, ArchiveRoundTrip)
{
    ImageEffect e;
    e.setDropShadowRange(0.1);
    e.setKeyLineColor(1, 2, 300);
    e.setToneColorUnify(true);
    e.setOverlayColor({9, 8, 7});
    e.setInvisibleIsGradation(true);
    e.setInvisibleFadeinRate(33.3);
    e.setIsEnableDropShadow(-1); // mixed archives as on and reads back 1
    e.setIsEnableKeyLine(1);
    e.setCanSetTone(true);
    e.setCanSetInvisible(true);
    e.channelmixer()->setChannelmixerMonochrome(true);
    e.setEffectValue("dropShadowRange", 0, 500, 10);

    const ImageEffect d = roundTrip(e);
    // Numbers are archived in single precision, so 0.1 and 33.3 return as their nearest floats.
    // Exact equality after a round trip needs values a float can hold.
    EXPECT_EQ(d.dropShadowRange(), double(0.1f));
    EXPECT_EQ(d.invisibleFadeinRate(), double(33.3f));
    EXPECT_EQ(d.dropShadowSize(), 100);
    // 300 is beyond the 255 that validation allows, yet neither the setter nor the archive cuts
    // it.
    EXPECT_EQ(d.keylineColor().blue, 300);
    EXPECT_EQ(d.overlayColor().red, 9);
    EXPECT_TRUE(d.toneColorUnify());
    EXPECT_TRUE(d.invisibleIsGradation());
    EXPECT_FALSE(d.overlayIsGradation());
    EXPECT_EQ(d.isEnableDropShadow(), 1);
    EXPECT_EQ(d.isEnableKeyLine(), 1);
    EXPECT_EQ(d.isEnableTone(), 0);
    EXPECT_TRUE(d.canSetTone());
    EXPECT_TRUE(d.canSetInvisible());
    EXPECT_FALSE(d.canSetKeyLine());
    EXPECT_TRUE(d.channelmixer()->channelmixerMonochrome());
    EXPECT_EQ(d.effectValueDic().value("dropShadowRange").toMap().value("max").toDouble(), 500);

    // A damaged table is not taken over: validation keeps working.
    ArchiveEncoder coder(ImageEffect::kClassName);
    // The full record is written first and one key is then written again with a text where a
    // dictionary of limits belongs. The rest of the archive stays good, so the result depends on
    // the damaged table alone.
    e.encodeWithCoder(coder);
    coder.encodeValue("_effectValueDic", QVariantMap{{"dropShadowSize", "junk"}});
    const auto decoder = ArchiveDecoder::fromData(coder.encodedData(), {ImageEffect::kClassName, Channelmixer::kClassName});
    ASSERT_TRUE(decoder);
    const ImageEffect damaged = ImageEffect::initWithCoder(*decoder);
    // Raising 0 to 50 needs the minimum for this key, so the decoded record must still hold usable
    // limits.
    EXPECT_EQ(validated(damaged, "dropShadowSize", 0).toDouble(), 50);
}

TEST(ImageEffect, EqualityWeighsEveryField)
{
    const ImageEffect fresh;
    EXPECT_EQ(fresh, ImageEffect());
    for (const FieldChange& c : everyFieldChange()) {
        SCOPED_TRACE(c.field);
        // A new record for each change keeps the fields apart; with changes piled up, one
        // difference would hide a field that equality overlooks.
        ImageEffect changed;
        c.change(changed);
        EXPECT_NE(changed, fresh);
    }
}

TEST(ImageEffect, CopyAndArchiveKeepTheWholeRecord)
{
    // Comparing with == is enough here because the test above shows that equality notices each
    // listed field.
    const ImageEffect e = everyFieldChanged();
    const ImageEffect copied = e; // NOLINT: the copy constructor is under test
    EXPECT_EQ(copied, e);
    ImageEffect assigned;
    assigned = e;
    EXPECT_EQ(assigned, e);
    EXPECT_EQ(roundTrip(e), e);
}

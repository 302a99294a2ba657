/*
 * Checks the way image effects go to and from saved settings: a root dictionary holds one list of
 * named entries per effect type, and an entry is applied to an ImageEffect record. Reading drops
 * malformed roots and entries, and applying brings damaged values into range. Good entries must
 * give the same record as the unchecked setEffectFromDict, so the checks change nothing for values
 * that were fine.
 */
#include "model/objects/ImageEffectSettings.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using objects::imageEffectSettingsEntries;
using objects::imageEffectSettingsEntry;
using objects::setEffectFromSettingsEntry;

// The effect type indexes the key table directly, so it must be a real type; a negative one would
// become a huge index through the cast.
QVariantMap settingsRootWith(int effectType, const QVariant& list)
{
    return {{objects::imageEffectSettingsKeys()[std::size_t(effectType)], list}};
}

TEST(ImageEffectSettings, BadRootsAndEntriesGiveEmptyListsOrAreLeftOut)
{
    const QVariantMap good{{"name", "A"}, {"dropShadowSize", 120.0}};
    struct Row {
        const char* what;
        QVariant root;
        int expected;
    };
    // In the last row two of seven elements survive, the ones that are dictionaries with a text as
    // name: "A" and "B". The number, the text, the nested list, the entry named 5 and the entry
    // without a name are dropped one by one, without spoiling the list.
    const std::vector<Row> rows = {
        {"root is an array", QVariantList{good}, 0},
        {"root is a text", QString("EffectNameDropShadow"), 0},
        {"no root", QVariant(), 0},
        {"key holds a dictionary", settingsRootWith(0, good), 0},
        {"key holds a number", settingsRootWith(0, 3), 0},
        {"entries of every kind",
         settingsRootWith(0, QVariantList{good, 7, QString("x"), QVariantList{good}, QVariantMap{{"name", 5}},
                                          QVariantMap{{"dropShadowSize", 60.0}}, QVariantMap{{"name", "B"}}}),
         2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(imageEffectSettingsEntries(row.root, ImageEffect::DropShadow).size(), row.expected);
    }
    const QVariant root = settingsRootWith(0, QVariantList{good});
    EXPECT_TRUE(imageEffectSettingsEntries(root, ImageEffect::KeyLine).isEmpty()) << "another effect's key";
    EXPECT_TRUE(imageEffectSettingsEntries(root, 7).isEmpty());
    EXPECT_EQ(imageEffectSettingsEntries(root, ImageEffect::DropShadow).value(0), good);
}

TEST(ImageEffectSettings, DamagedValuesAreBroughtIntoRange)
{
    ImageEffect e;
    setEffectFromSettingsEntry(e, {{"toneColorGamma", 0.0}, {"toneColorExposure", 1e30}, {"toneColorTone", "90"},
                                   {"channelmixerRedR", 250.0}, {"channelmixerGrayB", -1e9},
                                   {"channelmixerGreenG", QVariantList{}}},
                               ImageEffect::Tone);
    EXPECT_EQ(e.isEnableTone(), 1);
    // The lower limit is held in single precision, so the expected value is the widened 0.1f,
    // which differs from the double 0.1.
    EXPECT_EQ(e.toneColorGamma(), double(0.1f));
    EXPECT_EQ(e.toneColorExposure(), 100);
    EXPECT_EQ(e.toneColorTone(), 0) << "a text is no number";
    EXPECT_EQ(e.channelmixer()->channelmixerRedR(), 200);
    EXPECT_EQ(e.channelmixer()->channelmixerGrayB(), -200);
    EXPECT_EQ(e.channelmixer()->channelmixerGreenG(), 0);

    setEffectFromSettingsEntry(e, {{"dropShadowAngles", 725.0}, {"dropShadowRange", 1e30},
                                   {"dropShadowSize", std::numeric_limits<double>::quiet_NaN()}},
                               ImageEffect::DropShadow);
    // Angles wrap instead of stopping at a limit: 725 less two turns of 360 is 5.
    EXPECT_EQ(e.dropShadowAngles(), 5);
    EXPECT_EQ(e.dropShadowRange(), 1000);
    // NaN compares false with both limits, so a plain comparison would let it through. It ends at
    // the lower limit 50, not at the default 100.
    EXPECT_EQ(e.dropShadowSize(), 50);

    setEffectFromSettingsEntry(e, {{"keyLineWidth", 6.9}, {"keylineColorR", 300}, {"keylineColorG", -4},
                                   {"keylineColorB", 1e20}},
                               ImageEffect::KeyLine);
    EXPECT_EQ(e.keyLineWidth(), 6);
    // 1e20 does not fit an int, and converting it unchecked is undefined in C++, so the limit has
    // to be applied while the value is still a double.
    EXPECT_EQ(e.keylineColor(), (RGBColor{255, 0, 255}));
    setEffectFromSettingsEntry(e, {{"keyLineWidth", 0.7}}, ImageEffect::KeyLine);
    EXPECT_EQ(e.keyLineWidth(), 1);

    const ImageEffect before = e;
    // No effect has type 9, so neither a value nor an enable flag may change; comparing whole
    // records covers both.
    setEffectFromSettingsEntry(e, {{"dropShadowSize", 60.0}}, 9);
    EXPECT_EQ(e, before);
}

TEST(ImageEffectSettings, ConformingEntriesApplyAsBeforeAndRoundTrip)
{
    ImageEffect source;
    source.setDropShadowSize(120);
    source.setDropShadowAngles(-170);
    source.setKeyLineWidth(6.7);
    source.setKeyLineColor(10, 20, 30);
    source.setToneColorGamma(2.5);
    source.setToneColorUnify(true);
    source.channelmixer()->setChannelmixerBlueG(-150);
    source.channelmixer()->setChannelmixerMonochrome(true);
    source.setOverlayColor(255, 128, 0);
    source.setOverlayIsGradation(true);
    source.setInvisibleFadeinRate(12);
    for (int type = ImageEffect::DropShadow; type <= ImageEffect::Invisible; ++type) {
        SCOPED_TRACE(type);
        const QVariantMap entry = imageEffectSettingsEntry(source, type);
        ImageEffect checked;
        ImageEffect plain;
        setEffectFromSettingsEntry(checked, entry, type);
        plain.setEffectFromDict(entry, type);
        EXPECT_EQ(checked, plain);
    }
    const QVariantMap keyLine = imageEffectSettingsEntry(source, ImageEffect::KeyLine);
    EXPECT_EQ(keyLine.value("keyLineWidth"), QVariant(qint64(6)));
    EXPECT_EQ(keyLine.size(), 4);
    const QVariantMap tone = imageEffectSettingsEntry(source, ImageEffect::Tone);
    EXPECT_EQ(tone.value("toneName"), QVariant("ToneNameColor"));
    EXPECT_EQ(tone.value("channelmixerBlueG").toDouble(), -150);
    EXPECT_EQ(tone.value("channelmixerMonochrome"), QVariant(true));
    // The counts stand for toneName, the seven tone values, toneColorUnify, the twelve mixer
    // coefficients (four outputs by three inputs) and the monochrome switch.
    EXPECT_EQ(tone.size(), 1 + 7 + 1 + 12 + 1);
}

} // namespace

/*
 * Pins how stored autolayout options become typed values: caption state, font size, colours, key
 * line size and width, and the caption sequence token. Options reach the object in two ways. The
 * default constructor reads the shared configuration, which the helper fills, while the other
 * constructor takes a map directly, so the edge-case tables need no stored options. Each test
 * places the definition lists first. The token test alone changes the shared system settings, and
 * it puts them back at its end.
 */
#include "autolayout/TKRAutolayoutUserOptionData.h"

#include "DefinitionLists.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Hands the whole map over as one value under the option key of the autolayout category. Call it
// before default-constructing the options object that is to read it.
void storeAutolayoutOptions(const QVariantMap& option)
{
    testsupport::placeDefinitionLists();
    TKRConfigurationData::sharedInstance().setConfigurationData(QVariant(option), TKRConfigurationData::kAutolayoutInfo,
                                                                TKRConfigurationData::AutolayoutInfoKey::option);
}

} // namespace

TEST(TKRAutolayoutUserOptionData, NoStoredOptionsMeanNoCaptionNoKeyLineNoBackgroundAndNoColours)
{
    testsupport::placeDefinitionLists();
    // The default constructor reads the shared configuration, so these expectations hold only
    // while no option map is stored there.
    const TKRAutolayoutUserOptionData options;
    EXPECT_FALSE(options.isCaptionOn());
    EXPECT_EQ(options.keyLineSize(), 0.0f);
    EXPECT_EQ(options.keyLineWidthValue(), 0);
    EXPECT_FALSE(options.isBackColor());
    EXPECT_FALSE(options.backgroundColor().isValid());
    EXPECT_FALSE(options.keyLineColor().isValid());
    EXPECT_FALSE(options.textFontColor().isValid());
    EXPECT_TRUE(options.fontName().isEmpty());
}

TEST(TKRAutolayoutUserOptionData, ReadsTheStoredOptionsByTheirRules)
{
    testsupport::placeDefinitionLists();
    storeAutolayoutOptions({{"caption", 2}, {"position1", 1}, {"position2", "4"}, {"fontName", "Serif"},
                            {"fontR", 255}, {"fontG", 51}, {"fontSize", 0.0}, {"startNum", "7"},
                            {"formatNum", "No.#"}, {"keyline", 0.0005}, {"keylineR", 10}, {"keylineG", 20},
                            {"keylineB", 30}, {"isBackColor", true}, {"backgroundR", 255}, {"backgroundG", 255},
                            {"backgroundB", 0}});
    const TKRAutolayoutUserOptionData options;
    EXPECT_TRUE(options.isCaptionOn());
    EXPECT_TRUE(options.isFontSizeAutoChange());
    // A stored font size of 0 switches automatic sizing on, and the size then reads 46 instead of
    // 0.
    EXPECT_EQ(options.captionFontSizeValue(), 46u);
    EXPECT_EQ(options.captionIndex(), 2);
    EXPECT_EQ(options.captionInout(), 1);
    EXPECT_EQ(options.captionPosition(), 4) << "a text is read as a number";
    EXPECT_EQ(options.fontName(), "Serif");
    ASSERT_TRUE(options.textFontColor().isValid());
    const QList<double> font = options.textFontColor().components();
    ASSERT_EQ(font.size(), 3);
    EXPECT_DOUBLE_EQ(font.at(0), 1.0);
    EXPECT_DOUBLE_EQ(font.at(1), 51 / 255.0);
    EXPECT_EQ(font.at(2), 0.0) << "a missing component reads 0";
    EXPECT_EQ(options.txtStartNum(), 7);
    EXPECT_EQ(options.txtNumFormat(), "No.#");
    EXPECT_EQ(options.keyLineSize(), 0.0f) << "a width within 0.001 of 0 is no key line";
    // The third component comes back on the 0 to 255 scale, so the stored 30 must survive the
    // conversion to a colour and back.
    EXPECT_EQ(TKRAutolayoutUserOptionData::keyLineColorComponent(options.keyLineColor(), 2), 30);
    EXPECT_TRUE(options.isBackColor());
    EXPECT_EQ(TKRAutolayoutUserOptionData::colorRGB(options.backgroundColor()), ColorRGB(255, 255, 0));
}

TEST(TKRAutolayoutUserOptionData, CaptionTypesAndKeyLineWidthsAtTheirEdges)
{
    testsupport::placeDefinitionLists();
    // keyLine is the size as read and keyLineWidth the whole number derived from it: 2.9 is cut to
    // 2, 101 is held at 100 and -3 is raised to 1, while -0.5 is cut to 0 and stays 0.
    struct Row {
        QVariantMap option;
        bool captionOn;
        qint32 captionIndex;
        float keyLine;
        qint32 keyLineWidth;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Types 1 and 3 count as captions, 0 and 4 do not, yet the index still reports the stored 4. A
    // text that is no number reads as type 0. NaN gives size 0, and 0.001 itself still counts as
    // no key line.
    const Row rows[] = {
        {{{"caption", 4}, {"fontName", "Serif"}, {"keyline", -0.5}}, false, 4, -0.5f, 0},
        {{{"caption", 0}, {"keyline", 0.001}}, false, 0, 0.0f, 0},
        {{{"caption", 3}, {"keyline", 2.9}}, true, 3, 2.9f, 2},
        {{{"caption", 1}, {"keyline", nan}}, true, 1, 0.0f, 0},
        // A damaged store cannot give a key line the effect itself would refuse.
        {{{"caption", "x"}, {"keyline", 1e30}}, false, 0, 1e30f, 100},
        {{{"keyline", 100.9}}, false, 0, 100.9f, 100},
        {{{"keyline", 101}}, false, 0, 101.0f, 100},
        {{{"keyline", -3}}, false, 0, -3.0f, 1},
        {{{"keyline", -1e30}}, false, 0, -1e30f, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE((row.option.value("keyline").toString() + " caption " + row.option.value("caption").toString()).toStdString());
        const TKRAutolayoutUserOptionData options(row.option);
        EXPECT_EQ(options.isCaptionOn(), row.captionOn);
        EXPECT_EQ(options.captionIndex(), row.captionIndex);
        // Only the width is limited. The size passes through unclamped, so 1e30 is expected here
        // as the nearest float.
        EXPECT_EQ(options.keyLineSize(), row.keyLine);
        EXPECT_EQ(options.keyLineWidthValue(), row.keyLineWidth);
    }
    EXPECT_TRUE(TKRAutolayoutUserOptionData({{"caption", 4}, {"fontName", "Serif"}}).fontName().isEmpty())
        << "an unknown caption type reads no caption key";
}

TEST(TKRAutolayoutUserOptionData, EveryValueTheFillTakesIsWithinWhatTakesIt)
{
    testsupport::placeDefinitionLists();
    // Apart from the caption type, each number lies outside the range expected below: -40 comes up
    // to 0, 300 comes down to 255, and 1e9 must reach 255 without overflowing on the way.
    const TKRAutolayoutUserOptionData options({{"caption", 1}, {"fontSize", -3.0}, {"keyline", 1e9},
                                               {"keylineR", 100000}, {"keylineG", -40}, {"keylineB", 300},
                                               {"fontR", 1e9}, {"fontG", -7}, {"backgroundB", 256}});
    // Font sizes are held between 6 and 400 and cut to a whole number: -3.0 gives 6, 1e12 gives
    // 400 and 12.7 gives 12.
    EXPECT_EQ(options.captionFontSizeValue(), 6u);
    EXPECT_EQ(options.keyLineEffectValues(),
              (QVariantMap{{"keylineColorR", quint16(255)}, {"keylineColorG", quint16(0)},
                           {"keylineColorB", quint16(255)}, {"keyLineWidth", qint32(100)}}));
    EXPECT_EQ(TKRAutolayoutUserOptionData::colorRGB(options.textFontColor()), ColorRGB(255, 0, 0));
    // One stored component is enough to make a colour: red and green are missing and read 0, and
    // 256 comes down to 255.
    EXPECT_EQ(TKRAutolayoutUserOptionData::colorRGB(options.backgroundColor()), ColorRGB(0, 0, 255));
    EXPECT_EQ(TKRAutolayoutUserOptionData({{"caption", 1}, {"fontSize", 1e12}}).captionFontSizeValue(), 400u);
    EXPECT_EQ(TKRAutolayoutUserOptionData({{"caption", 1}, {"fontSize", 12.7}}).captionFontSizeValue(), 12u);
    EXPECT_EQ(TKRAutolayoutUserOptionData::keyLineColorComponent(platform::Color(), 0), 0) << "no colour";
}

TEST(TKRAutolayoutUserOptionData, TheSequenceTokenComesFromTheSystemSettingsOrIsTheHash)
{
    testsupport::placeDefinitionLists();
    TKRSystemSettings& settings = TKRSystemSettings::sharedInstance();
    // The settings are shared by the whole process, so they are copied first and written back
    // last. The checks in between are non-fatal, so the restore is reached even when one of them
    // fails.
    const QVariantMap saved = settings.systemSettingTKRDic();
    QVariantMap changed = saved;
    changed.remove("AUTO_LAYOUT");
    settings.setSystemSettingTKRDic(changed);
    EXPECT_EQ(TKRAutolayoutUserOptionData::captionSequenceToken(), "#");
    changed.insert("AUTO_LAYOUT", QVariantMap{{"CAPTION_SEQUENCE_FORMAT", "%N"}});
    settings.setSystemSettingTKRDic(changed);
    EXPECT_EQ(TKRAutolayoutUserOptionData::captionSequenceToken(), "%N");
    changed.insert("AUTO_LAYOUT", QVariantMap{{"CAPTION_SEQUENCE_FORMAT", ""}});
    settings.setSystemSettingTKRDic(changed);
    EXPECT_EQ(TKRAutolayoutUserOptionData::captionSequenceToken(), "#") << "an empty token would match everywhere";
    settings.setSystemSettingTKRDic(saved);
}

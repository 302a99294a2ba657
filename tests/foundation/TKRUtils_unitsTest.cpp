/*
 * Checks how lengths are converted, parsed and shown. Unit numbers tie the helpers together: 1 is
 * mm, 2 inch, 3 pixel and 4 percent, while 0 means that no unit is set and -1 that a unit text was
 * not recognised. Parsing and formatting depend on the default locale, and an entry without a unit
 * takes the stored ruler unit, so the fixture sets both before each test and a test changes them
 * only afterwards.
 */
#include "foundation/TKRUtils_text.h"
#include "foundation/TKRUtils_units.h"

#include "platform/UserDefaults.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Runs a test body under a given default locale and ruler unit; the locale is
// put back afterwards.
class UnitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // TearDown does not put this setting back, so it is written afresh for each test.
        setRulerUnit(1);
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    static void setRulerUnit(int unit)
    {
        // Replaces the whole stored map, not just this one key.
        platform::UserDefaults::standard().setValue("DocumentWindowSetting",
                                                    QVariantMap{{"DocumentWindowRulerUnit", unit}});
    }
};

// One typed entry with the three permissions in the order getValueAndUnit takes them. The value
// and unit are compared only when ok is true; refused entries just fill them with 0 and an empty
// text.
struct ParseCase {
    const char16_t* input;
    bool negative, decimal, preZero;
    bool ok;
    double value;
    const char16_t* unit;
};

} // namespace

TEST_F(UnitsTest, ConversionsKeepTheSinglePrecisionSteps)
{
    // 100 pixels at 350 dpi are 100 / 350 * 25400 = 7257.142857... micrometres. The expected
    // number is the nearest single-precision value, so computing in double throughout would fail
    // this exact comparison.
    EXPECT_EQ(TKRUtils::convertMicroMUnitFrom(3, 100.0, 350.0), 7257.14306640625);
    EXPECT_EQ(TKRUtils::convertMicroMUnitTo(3, 7257.14306640625, 350.0), 100.00000225277398);
    EXPECT_EQ(TKRUtils::convertMicroMUnitFrom(4, 100.0, 350.0), 7257.14306640625);
    // Inches and millimetres do not depend on the resolution, so a dpi of 0 does no harm.
    EXPECT_EQ(TKRUtils::convertMicroMUnitFrom(2, 1.0, 0.0), 25400.0);
    EXPECT_EQ(TKRUtils::convertMicroMUnitTo(2, 25400.0, 0.0), 0.9999999849815069);
    EXPECT_EQ(TKRUtils::convertMicroMUnitFrom(1, 12.5, 0.0), 12500.0);
    EXPECT_EQ(TKRUtils::convertMicroMUnitTo(1, 1234.5, 0.0), 1.2345000505447388);
    // An unknown unit hands the value back unchanged.
    for (int unit : {0, 5, -1}) {
        EXPECT_EQ(TKRUtils::convertMicroMUnitFrom(unit, 1.1, 72.0), 1.1);
        EXPECT_EQ(TKRUtils::convertMicroMUnitTo(unit, 1.1, 72.0), 1.1);
    }
    // Even from pixels to pixels the value goes through micrometres and picks up the same rounding
    // as the two separate steps.
    EXPECT_EQ(TKRUtils::convertUnitFrom(3, 3, 100.0, 350.0), 100.00000225277398);

    const QRectF r = TKRUtils::convertMicroMUnitFrom(3, QRectF(100, 100, 100, 100), 350.0);
    EXPECT_EQ(r, QRectF(7257.14306640625, 7257.14306640625, 7257.14306640625, 7257.14306640625));
    QPointF p(1.0, 2.0);
    // The point is changed in place; one inch becomes 25.4 mm in single precision.
    TKRUtils::convertUnitPointFrom(2, 1, p, 0.0);
    EXPECT_EQ(p, QPointF(double(25.4f), double(50.8f)));
    // Each side is scaled by 300 / 72, so 72 becomes 300 and 36 becomes 150.
    EXPECT_EQ(TKRUtils::convertRectByDpi(QRectF(0, 72, 144, 36), 72, 300), QRectF(0, 300, 600, 150));
}

TEST_F(UnitsTest, ParsesTypedLengths)
{
    // Leading spaces are skipped, the wide one included, but a tab is refused. Without permission
    // for leading zeros "0" alone passes while "007", "0.5" and "0mm" fail. A point without digits
    // after it still belongs to the number, so "12.x" is 12 with unit "x" and "." is 0. A second
    // point is an error.
    const ParseCase cases[] = {
        {u"  12.5 mm", true, true, true, true, 12.5, u"mm"},
        {u"12mm", true, true, true, true, 12, u"mm"},
        {u"12 xyz", true, true, true, true, 12, u"xyz"},
        {u"-5", false, true, true, false, 0, u""},
        {u"-5", true, true, true, true, -5, u""},
        {u"0", false, false, false, true, 0, u""},
        {u"-0", true, false, false, true, 0, u""},
        {u"0mm", true, true, false, false, 0, u""},
        {u"007", true, true, false, false, 0, u""},
        {u"007", true, true, true, true, 7, u""},
        {u"0.5", true, true, false, false, 0, u""},
        {u".5", true, true, false, true, 0.5, u""},
        {u".5", true, false, true, false, 0, u""},
        {u"12.5", true, false, true, false, 0, u""},
        {u"   ", true, true, true, false, 0, u""},
        {u"", true, true, true, false, 0, u""},
        {u"\t12", true, true, true, false, 0, u""},
        {u"- 5", true, true, true, false, 0, u""},
        {u"1.2.3", true, true, true, false, 0, u""},
        {u".5.5", true, true, true, false, 0, u""},
        {u"12.", true, true, true, true, 12, u""},
        {u"12.x", true, true, true, true, 12, u"x"},
        {u".", true, true, true, true, 0, u""},
        {u"0.1", true, true, true, true, double(0.1f), u""},
        {u"１２．５ｍｍ", true, true, true, true, 12.5, u"mm"},
        {u"\u2212" "3", true, true, true, true, -3, u""},
        {u"\u3000" "4\u3000inch\u3000", true, true, true, true, 4, u"inch"},
    };
    for (const ParseCase& c : cases) {
        const QString input = QString::fromUtf16(c.input);
        SCOPED_TRACE(input.toStdString());
        // Neither start value is expected by a row, so an output left unwritten is noticed.
        double value = -99;
        QString unit = "unset";
        EXPECT_EQ(TKRUtils::getValueAndUnit(&value, &unit, input, c.negative, c.decimal, c.preZero), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(unit, QString::fromUtf16(c.unit));
        }
    }
    double value = 0;
    int type = 0;
    // Unlike getValueAndUnit, this call fails on an unknown unit text, and it still sets the type
    // to -1.
    EXPECT_FALSE(TKRUtils::getValueAndUnitType(&value, &type, "12 xyz", true, true, true));
    EXPECT_EQ(type, -1);
    EXPECT_TRUE(TKRUtils::getValueAndUnitType(&value, &type, "12 INCH", true, true, true));
    EXPECT_EQ(type, 2);
    // The first check looks at the number only; the second also needs a known unit.
    EXPECT_TRUE(TKRUtils::checkValue("-.5 anything"));
    EXPECT_FALSE(TKRUtils::checkValueAndUnitType("-.5 anything"));
    EXPECT_TRUE(TKRUtils::checkValueAndUnitType("50 %"));
}

TEST_F(UnitsTest, LocaleSeparatorIsTheDecimalSeparator)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    double value = 0;
    QString unit;
    ASSERT_TRUE(TKRUtils::getValueAndUnit(&value, &unit, "1,5 mm", true, true, true));
    EXPECT_EQ(value, 1.5);
    EXPECT_EQ(unit, "mm");
    // A point is no separator there: it starts the unit text.
    ASSERT_TRUE(TKRUtils::getValueAndUnit(&value, &unit, "1.5", true, true, true));
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(unit, ".5");
    EXPECT_EQ(TKRUtils::stringWithValue(1.5, 1), "1,50 mm");
    // What is shown reads back as the same length.
    ASSERT_TRUE(TKRUtils::getValueAndUnitType(&value, nullptr, TKRUtils::stringWithValue(2.25, 1), true, true, true));
    EXPECT_EQ(value, 2.25);
}

TEST_F(UnitsTest, UnitTextsAndTheRulerSetting)
{
    EXPECT_EQ(TKRUtils::getSettingUnitType(), 1);
    setRulerUnit(3);
    EXPECT_EQ(TKRUtils::getSettingUnitType(), 3);
    // An empty text means the ruler's unit, but a null one means no known unit.
    EXPECT_EQ(TKRUtils::getUnitType(""), 3);
    EXPECT_EQ(TKRUtils::getUnitType(QString()), -1);
    EXPECT_EQ(TKRUtils::getUnitType("MM"), 1);
    EXPECT_EQ(TKRUtils::getUnitType("ｍｍ"), 1);
    EXPECT_EQ(TKRUtils::getUnitType("Inch"), 2);
    EXPECT_EQ(TKRUtils::getUnitType("pixel"), 3);
    EXPECT_EQ(TKRUtils::getUnitType("%"), 4);
    EXPECT_EQ(TKRUtils::getUnitType("cm"), -1);
    platform::UserDefaults::standard().remove("DocumentWindowSetting");
    EXPECT_EQ(TKRUtils::getSettingUnitType(), 0);
    // Without a ruler unit an entry without a unit still parses, with unit type 0.
    int type = -5;
    // The value output may be null as well. Type 0 counts as success here, unlike -1 for an
    // unknown text.
    EXPECT_TRUE(TKRUtils::getValueAndUnitType(nullptr, &type, "3", true, true, true));
    EXPECT_EQ(type, 0);
}

TEST_F(UnitsTest, ReadoutsNeverShowNegativeZero)
{
    // The sign goes when the value rounds to zero and stays when a digit remains, as in -1.24.
    EXPECT_EQ(TKRUtils::stringWithValue(-0.001, 1), "0.00 mm");
    EXPECT_EQ(TKRUtils::stringWithValue(-0.0, 1), "0.00 mm");
    EXPECT_EQ(TKRUtils::stringWithValue(-1.236, 1), "-1.24 mm");
    // Percentages are shown with one decimal, lengths in mm with two.
    EXPECT_EQ(TKRUtils::stringWithValue(50, 4), "50.0 %");
    EXPECT_TRUE(TKRUtils::stringWithValue(1, 0).isNull());
    EXPECT_TRUE(TKRUtils::stringWithValue(1, 5).isNull());
    // The two-value readout keeps the minus sign of a value that rounds to zero, and names the
    // unit once at the end.
    EXPECT_EQ(TKRUtils::stringWithValueX(1, -0.001, 1), "X 1.00  Y -0.00 mm");
    EXPECT_TRUE(TKRUtils::stringWithValueX(1, 2, 7).isNull());
}

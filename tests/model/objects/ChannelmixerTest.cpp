/*
 * Checks a record made of two parts: the mixer values and a table with the minimum, maximum and
 * default of each. The parts travel differently, which the last test pins down: paste() and copy()
 * carry the values alone, while C++ copying and the archive carry the table as well. Table
 * defaults and current values are therefore checked separately.
 */
#include "model/objects/Channelmixer.h"

#include "EffectRecordArchive.h"

#include <gtest/gtest.h>

using effectrecords::roundTrip;

TEST(Channelmixer, CreationDefaultsAndTable)
{
    Channelmixer fresh;
    EXPECT_EQ(fresh.channelmixerRedR(), 0); // defaults only on request
    fresh.setDefaultChannelmixerRGB();
    EXPECT_EQ(fresh.channelmixerRedR(), 100);
    EXPECT_EQ(fresh.channelmixerGreenG(), 100);
    EXPECT_EQ(fresh.channelmixerBlueB(), 100);
    EXPECT_EQ(fresh.channelmixerGrayG(), 33);
    EXPECT_EQ(fresh.channelmixerBlueR(), 0);
    EXPECT_FALSE(fresh.channelmixerMonochrome());
    const QVariantMap row = fresh.channelmixerValueDic().value("channelmixerGrayB").toMap();
    EXPECT_EQ(row.value("min").toDouble(), -200);
    EXPECT_EQ(row.value("max").toDouble(), 200);
    EXPECT_EQ(row.value("default").toDouble(), 33);
    EXPECT_EQ(fresh.channelmixerValueDic().size(), 13);
}

TEST(Channelmixer, Validation)
{
    Channelmixer m;
    struct Case {
        QVariant in;
        double out;
    };
    for (const Case& c : {Case{250, 200}, Case{-300, -200}, Case{0, 0}, Case{QVariant(), 0}, Case{150, 150},
                          Case{-200, -200}, Case{200.5, 200}}) {
        SCOPED_TRACE(c.in.toString().toStdString());
        // validateValue() corrects its argument in place and answers true even for values out of
        // range, so it needs a copy it can change. For example, 250 comes back as 200, and an
        // empty variant as 0.
        QVariant v = c.in;
        EXPECT_TRUE(m.validateValue(v, "channelmixerRedR"));
        EXPECT_EQ(v.toDouble(), c.out);
    }
}

TEST(Channelmixer, PasteCopyAndArchive)
{
    Channelmixer source;
    source.setDefaultChannelmixerRGB();
    source.setChannelmixerMonochrome(true);
    source.setChannelmixerRedG(12.5);
    // This changes the default in the table, not the value, which stays 12.5.
    source.setChannelmixer("channelmixerRedG", 7); // a table row of its own

    Channelmixer target;
    target.paste(source);
    EXPECT_TRUE(target.channelmixerMonochrome());
    EXPECT_EQ(target.channelmixerRedG(), 12.5);
    // The target keeps its own default of 0; the source's 7 is not pasted.
    EXPECT_EQ(target.channelmixerValueDic().value("channelmixerRedG").toMap().value("default").toDouble(), 0);

    const Channelmixer valuesOnly = source.copy();
    EXPECT_EQ(valuesOnly.channelmixerRedG(), 12.5);
    EXPECT_EQ(valuesOnly.channelmixerValueDic().value("channelmixerRedG").toMap().value("default").toDouble(), 0);
    const Channelmixer whole = source; // NOLINT: the full copy carries the table
    EXPECT_EQ(whole.channelmixerValueDic().value("channelmixerRedG").toMap().value("default").toDouble(), 7);
    EXPECT_EQ(whole, source);
    EXPECT_EQ(roundTrip(source), source) << "every value is exact in single precision";

    source.setChannelmixerGrayR(0.1);
    const Channelmixer decoded = roundTrip(source);
    // 0.1 has no exact binary form, so the float read back differs from the double 0.1. Comparing
    // with 0.1 itself would fail, whereas 12.5 and whole numbers this small survive unchanged.
    EXPECT_EQ(decoded.channelmixerGrayR(), double(0.1f)); // read back at single precision
    EXPECT_EQ(decoded.channelmixerRedR(), 100);
    EXPECT_TRUE(decoded.channelmixerMonochrome());
    // The archived table comes back, not a fresh one.
    EXPECT_EQ(decoded.channelmixerValueDic().value("channelmixerRedG").toMap().value("default").toDouble(), 7);
}

/*
 * Checks the colour helpers in four groups: conversion between the integer records and platform
 * colours, conversion between ICC spaces, the lookup of the book's own profile, and the hue,
 * lightness and saturation arithmetic. Space conversion is compared with a transform made directly
 * in Little CMS, the rest with values worked out by hand. Only the profile lookup depends on
 * stored state: it reads the BookAttributes entry of the user defaults, which setBookAttributes()
 * writes, and then a file in the sandbox that the test creates step by step.
 */
#include "foundation/TKRUtils_colour.h"

#include "platform/UserDefaults.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <lcms2.h>

#include <gtest/gtest.h>

using platform::Color;
using platform::ColorSpace;
using platform::ColorSpaceRef;

namespace {

void setBookAttributes(const QVariantMap& attributes)
{
    // Replaces the whole entry, so keys set by an earlier call are gone unless given again.
    platform::UserDefaults::standard().setValue(QStringLiteral("BookAttributes"), attributes);
}

} // namespace

TEST(TKRUtilsColour, RecordsAndPlatformColours)
{
    // Components are scaled by 255 and rounded: 0.5 gives 127.5 and so 128, 0.2 gives 51. Alpha
    // has no place in the record.
    EXPECT_EQ(TKRUtils::colorRGBFromNSColor(TKRUtils::colorInSRGBColorSpaceWithRed(0.5, 0.2, 1, 1)),
              ColorRGB(128, 51, 255));
    EXPECT_EQ(TKRUtils::rgbColorFromNSColor(Color::sRGB(0, 1, 0.502)), (RGBColor{0, 255, 128}));
    // A colour with fewer components leaves 1.0 behind its own.
    const ColorSpaceRef gray = ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/gray-gamma22.icc")));
    EXPECT_EQ(TKRUtils::colorRGBFromNSColor(Color(gray, {0.2})), ColorRGB(51, 255, 255));
    // A colour without components keeps 1.0 in all three places and comes out white.
    EXPECT_EQ(TKRUtils::colorRGBFromNSColor(Color()), ColorRGB(255, 255, 255));

    // RGBColor keeps the low 16 bits and does not clamp: 65536 + 7 becomes 7, and -1 becomes
    // 65535.
    EXPECT_EQ(TKRUtils::rgbColorFromColorRGB(ColorRGB(65536 + 7, -1, 255)), (RGBColor{7, 65535, 255}));
    EXPECT_EQ(TKRUtils::colorRGBFromRGBColor(RGBColor{1, 2, 3}), ColorRGB(1, 2, 3));

    const Color drawn = TKRUtils::colorWithColorSpace(TKRUtils::newSRGBColorSpace(), ColorRGB(255, 51, 0));
    ASSERT_TRUE(drawn.isValid());
    // Exact comparison holds because 51 / 255.0 rounds to the same double as 0.2.
    EXPECT_EQ(drawn.components(), (QList<double>{1.0, 0.2, 0.0}));
    EXPECT_EQ(drawn.alpha(), 1.0);
    EXPECT_EQ(TKRUtils::colorWithColorSpace(TKRUtils::newSRGBColorSpace(), RGBColor{255, 51, 0}).components(),
              drawn.components());
    EXPECT_FALSE(TKRUtils::colorWithColorSpace(nullptr, ColorRGB(1, 2, 3)).isValid());
    // Three record values do not fit a space with one component, so the result is invalid. A
    // complete colour, as in the next line, brings its own space and can be converted.
    EXPECT_FALSE(TKRUtils::colorWithColorSpace(gray, ColorRGB(1, 2, 3)).isValid());
    EXPECT_TRUE(TKRUtils::colorWithColorSpace(gray, drawn).isValid());
}

TEST(TKRUtilsColour, ConversionBetweenBookSpacesMatchesLittleCms)
{
    const QByteArray wideIcc = testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc"));
    const ColorSpaceRef wide = TKRUtils::newColorSpace(wideIcc.constData(), wideIcc.size());
    const ColorSpaceRef srgb = TKRUtils::newSRGBColorSpace();
    ASSERT_TRUE(wide);

    const QByteArray srgbIcc = srgb->iccData();
    cmsHPROFILE a = cmsOpenProfileFromMem(srgbIcc.constData(), cmsUInt32Number(srgbIcc.size()));
    cmsHPROFILE b = cmsOpenProfileFromMem(wideIcc.constData(), cmsUInt32Number(wideIcc.size()));
    // The reference runs from sRGB to the wide space on doubles from 0 to 1. The intent must be
    // the one the helper uses, or the rounded values could differ.
    cmsHTRANSFORM t = cmsCreateTransform(a, TYPE_RGB_DBL, b, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    for (const ColorRGB& c : {ColorRGB(200, 30, 90), ColorRGB(0, 0, 0), ColorRGB(12, 250, 128)}) {
        const double in[3] = {c.selectColorRed() / 255.0, c.selectColorGreen() / 255.0, c.selectColorBlue() / 255.0};
        double out[3];
        cmsDoTransform(t, in, out, 1);
        // Double output may fall outside 0 to 1, so it is clamped before being scaled and rounded
        // to a whole number.
        const ColorRGB expected(qint64(std::round(std::clamp(out[0], 0.0, 1.0) * 255)),
                                qint64(std::round(std::clamp(out[1], 0.0, 1.0) * 255)),
                                qint64(std::round(std::clamp(out[2], 0.0, 1.0) * 255)));
        // The target space comes first and the source space last, the reverse of the order in
        // cmsCreateTransform.
        EXPECT_EQ(TKRUtils::colorRgbWithColorSpace(wide, c, srgb), expected);
        const RGBColor rec = TKRUtils::rgbColorFromColorRGB(c);
        EXPECT_EQ(TKRUtils::rgbColorWithColorSpace(wide, rec, srgb), TKRUtils::rgbColorFromColorRGB(expected));
    }
    cmsDeleteTransform(t);
    cmsCloseProfile(a);
    cmsCloseProfile(b);

    // Spaces that cannot convert the colour leave it as it was.
    const ColorSpaceRef gray = TKRUtils::newColorSpaceFromPath(testsupport::dataDir() + QStringLiteral("/icc/gray-gamma22.icc"));
    ASSERT_TRUE(gray);
    // Here gray is the source and cannot describe three components; the next two lines leave out
    // the target and then the source.
    EXPECT_EQ(TKRUtils::colorRgbWithColorSpace(wide, ColorRGB(1, 2, 3), gray), ColorRGB(1, 2, 3));
    EXPECT_EQ(TKRUtils::colorRgbWithColorSpace(nullptr, ColorRGB(1, 2, 3), srgb), ColorRGB(1, 2, 3));
    EXPECT_EQ(TKRUtils::rgbColorWithColorSpace(wide, RGBColor{1, 2, 3}, nullptr), (RGBColor{1, 2, 3}));
    EXPECT_FALSE(TKRUtils::newColorSpace("garbage", 7));
}

TEST(TKRUtilsColour, BookColourSpaceComesFromBookAttributes)
{
    setBookAttributes({{QStringLiteral("ColorSpaceFile"), QStringLiteral("book.icc")},
                       {QStringLiteral("ColorSpaceKey"), QStringLiteral("AdobeRGB")}});
    QString key;
    const QString path = TKRUtils::bookColorSpacePath(&key);
    EXPECT_EQ(key, QStringLiteral("AdobeRGB"));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/root/book.icc"))) << path.toStdString();
    EXPECT_TRUE(path.startsWith(testsupport::sandboxDir())) << path.toStdString();

    QString untouched = QStringLiteral("before");
    // The key is handed over only together with a usable profile, so the caller's string must
    // survive both a missing file and one that does not parse.
    EXPECT_FALSE(TKRUtils::copyCurrentBookColorSpace(&untouched)) << "no profile file yet";
    EXPECT_EQ(untouched, QStringLiteral("before"));

    // Opening a file for writing does not create its folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no ICC data at all, just text");
    f.close();
    EXPECT_FALSE(TKRUtils::copyCurrentBookColorSpace(&untouched));
    EXPECT_EQ(untouched, QStringLiteral("before"));

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc")));
    f.close();
    const ColorSpaceRef book = TKRUtils::copyCurrentBookColorSpace(&untouched);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->iccData(), testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc")));
    EXPECT_EQ(untouched, QStringLiteral("AdobeRGB"));

    // The name comes with downloaded definitions: it never leads out of the folder.
    for (const QString& name : {QStringLiteral("../book.icc"), QStringLiteral("sub/x.icc"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        // This also drops ColorSpaceKey. The last name is a null string, which must give an empty
        // path, not the folder itself.
        setBookAttributes({{QStringLiteral("ColorSpaceFile"), name}});
        EXPECT_TRUE(TKRUtils::bookColorSpacePath().isEmpty());
        EXPECT_FALSE(TKRUtils::copyCurrentBookColorSpace());
    }
}

TEST(TKRUtilsColour, HueLightnessSaturation)
{
    // The hues are whole degrees, because the integer result could not be turned back into the
    // same colour otherwise. For 0.2, 0.8, 0.4 the spread is 0.6, lightness is (0.8 + 0.2) / 2 =
    // 0.5, and hue is 60 * (2 + 0.2 / 0.6) = 140. For 1, 0, 0.5 the raw hue is -30, brought to
    // 330.
    const struct {
        double r, g, b;
        int h;
        double l, s;
    } cases[] = {
        {1, 0, 0, 0, 0.5, 1},
        {0, 0, 1, 240, 0.5, 1},
        {1, 0, 0.5, 330, 0.5, 1},
        {0.5, 0.5, 0.5, 0, 0.5, 0},
        {0.2, 0.8, 0.4, 140, 0.5, 0.6},
        {0.9, 0.8, 0.7, 30, 0.8, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        int h = -1;
        double l = -1, s = -1;
        // Lightness comes before saturation in the arguments, and the starting values of -1 would
        // show a result that was not written.
        TKRUtils::RGBtoHLS(c.r, c.g, c.b, &h, &l, &s);
        EXPECT_EQ(h, c.h);
        EXPECT_NEAR(l, c.l, 1e-12);
        EXPECT_NEAR(s, c.s, 1e-12);
        double r, g, b;
        TKRUtils::HLStoRGB(h, l, s, &r, &g, &b);
        EXPECT_NEAR(r, c.r, 1e-12);
        EXPECT_NEAR(g, c.g, 1e-12);
        EXPECT_NEAR(b, c.b, 1e-12);
    }
    // The hue is rounded to the nearest degree, halves away from zero, before a
    // negative one is brought into range.
    const struct {
        const char* name;
        double r, g, b;
        int h;
    } fractions[] = {
        {"15.6 rounds up", 1, 0.26, 0, 16},
        {"7.5 rounds away from zero", 1, 0.125, 0, 8},
        {"-7.5 rounds away from zero", 1, 0, 0.125, 352},
        {"-15.6 rounds down", 1, 0, 0.26, 344},
    };
    for (const auto& c : fractions) {
        SCOPED_TRACE(c.name);
        int h = -1;
        // With red largest and a spread of 1, hue is 60 * (g - b). A blue of 0.125 gives -7.5,
        // rounded to -8 and then 352; adding 360 first would give 352.5 and so 353. Null may be
        // passed for results that are not wanted.
        TKRUtils::RGBtoHLS(c.r, c.g, c.b, &h, nullptr, nullptr);
        EXPECT_EQ(h, c.h);
    }
    const auto rgb = [](int h) {
        std::array<double, 3> v{};
        TKRUtils::HLStoRGB(h, 0.4, 0.7, &v[0], &v[1], &v[2]);
        return v;
    };
    EXPECT_EQ(rgb(-30), rgb(330));
    EXPECT_EQ(rgb(720), rgb(0));
    // More than one turn away: -390 needs 360 added twice, so a single correction would not do.
    EXPECT_EQ(rgb(-390), rgb(330));
    double r, g, b;
    // Without saturation the hue of 200 has no effect and the channels equal the lightness
    // exactly.
    TKRUtils::HLStoRGB(200, 0.3, 0, &r, &g, &b);
    EXPECT_EQ(r, 0.3);
    EXPECT_EQ(b, 0.3);
}

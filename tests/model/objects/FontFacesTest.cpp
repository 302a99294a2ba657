/*
 * Checks that a font face is found by its name, that requests for bold or italic move within its
 * family, and that the Qt font made from a face loads that very face. The expectations need the
 * DejaVu Sans and IPAGothic fonts to be present where the tests run.
 */
#include "model/objects/FontFaces.h"

#include <QRawFont>

#include <gtest/gtest.h>

using namespace objects;

TEST(FontFaces, FamiliesAndTraits)
{
    const std::optional<FontFace> bold = fontFaceNamed(QStringLiteral("DejaVuSans-Bold"));
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->family, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(bold->traits, kBoldFontMask);
    EXPECT_FALSE(fontFaceNamed(QString()));
    EXPECT_FALSE(fontFaceNamed(QStringLiteral("NoSuchFace-Regular")));

    struct Case {
        const char* face;
        bool bold;
        bool italic;
        const char* expected;
    };
    // The request adds to the traits a face already has: DejaVuSans-Bold asked for italic alone
    // keeps its bold and gives DejaVuSans-BoldOblique.
    const Case cases[] = {
        {"DejaVuSans", true, false, "DejaVuSans-Bold"},
        {"DejaVuSans", false, true, "DejaVuSans-Oblique"},
        {"DejaVuSans-Bold", false, true, "DejaVuSans-BoldOblique"},
        {"DejaVuSans", false, false, "DejaVuSans"},
        {"IPAGothic", true, true, "IPAGothic"}, // no such member: the face itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::optional<FontFace> face = fontFaceWithTraits(QString::fromLatin1(c.face), c.bold, c.italic);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->name, QString::fromLatin1(c.expected));
    }
    EXPECT_FALSE(defaultFontFaceName().isEmpty());
    // Qt resolves the face to the very font.
    const QRawFont raw = QRawFont::fromFont(qtFontForFace(*fontFaceNamed(QStringLiteral("DejaVuSans-BoldOblique")), 20));
    EXPECT_EQ(raw.styleName(), QStringLiteral("Bold Oblique"));
}

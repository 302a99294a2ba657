/*
 * Checks a text object whose box follows its text: measuring, fitting sizes and spacings, faces
 * and styles, archiving, and dragging. Font sizes exist side by side as points, as pixels at 800
 * dpi and as an editing size, while the box on the page is in micrometres, so the helpers convert
 * between them and repeat the object's own measuring for comparison. Tests usually start from
 * makeText, change a property and look at the box or the derived values. Setters normally snap the
 * box to the text, but not while a handle is dragged. The DejaVuSans and IPAGothic fonts must be
 * installed.
 */
#include "foundation/TKRUtils_geometry.h"
#include "foundation/TKRUtils_units.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRTextObject.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using objects::EqualSpacingList;

namespace {

// 14 points shown at 72 dpi: 800 x 14 / 72 pixels at 800 dpi.
constexpr double kP800 = 800.0 * 14 / 72;

// Face and sizes go in before the text, because setText lays out the box from them and a new
// object still holds -1 as its 800-dpi size. A missing font is reported here but does not stop the
// test.
std::shared_ptr<TKRTextObject> makeText(const QString& text, const QString& face = QStringLiteral("DejaVuSans"))
{
    auto t = std::make_shared<TKRTextObject>();
    EXPECT_TRUE(t->changeTextFont(face));
    t->setFontPointSizeFor1stEdit(14, 14, kP800);
    t->setText(text);
    return t;
}

QSizeF micrometres(const QSizeF& pixels)
{
    // One pixel at 800 dpi is 25400 / 800 = 31.75 micrometres.
    return {TKRUtils::convertMicroMUnitFrom(3, pixels.width(), 800),
            TKRUtils::convertMicroMUnitFrom(3, pixels.height(), 800)};
}

// The box the object's own layout gives its text at a size, in 800-dpi pixels.
QSizeF measured(const TKRTextObject& t, double size)
{
    // A style is added only if its used flag is set as well: a face such as DejaVuSans-Bold is
    // bold by itself and must not be emboldened twice.
    const auto setter = TKRTextObject::newFrameSetter(
        t.text(), t.fontFamily(), size, t.isBold() && t.isUsedBold(), t.isItalic() && t.isUsedItalic(), std::nullopt,
        nullptr, t.kerning(), t.align(), t.isVerticalText(), t.isEqualSpacing(), t.equalSpacingArray());
    return TKRTextObject::getStringSize(setter, t.isVerticalText(), size, t.kerning(), t.isEqualSpacing(),
                                        t.equalSpacingArray(), t.text());
}

void expectNear(const QPointF& a, const QPointF& b, double tolerance, const char* what)
{
    EXPECT_NEAR(a.x(), b.x(), tolerance) << what;
    EXPECT_NEAR(a.y(), b.y(), tolerance) << what;
}

// Tells where a point of the unturned box lies on the page once the box is turned about its own
// centre. Growing the box moves that centre, so corners of two turned boxes can be compared only
// after this step.
QPointF textOnPage(const QRectF& frame, double degree, const QPointF& point)
{
    return TKRUtils::rotatePoint(point, -degree, frame.center());
}

} // namespace

TEST(TextObject, NewTextDefaults)
{
    TKRTextObject t;
    EXPECT_EQ(t.objectType(), 5);
    EXPECT_FALSE(t.canReverse());
    EXPECT_TRUE(t.isFirstEditing());
    EXPECT_FALSE(t.isEditing());
    EXPECT_EQ(t.fontPointSize(), 14);
    EXPECT_EQ(t.fontPointSizeFor800DPI(), -1);
    EXPECT_EQ(t.textColorRGB(), ColorRGB(0, 0, 0));
    EXPECT_TRUE(t.isUsedBold() && t.isUsedItalic());
    EXPECT_FALSE(t.fontFamily().isEmpty());
    // No effects: every call answers a fresh default record.
    const auto effect = t.imageEffect();
    effect->setIsEnableDropShadow(1);
    EXPECT_NE(t.imageEffect(), effect);
    EXPECT_EQ(t.imageEffect()->isEnableDropShadow(), 0);
    t.setText(QStringLiteral("a"));
    EXPECT_FALSE(t.isFirstEditing());
}

TEST(TextObject, PropertyDictionaryClampsSizesAndSpacing)
{
    struct Case {
        const char* name;
        QString key;
        QVariant value;
        double fontPointSize;
        double kerning;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Sizes are held within 6 to 400 points and spacing within -20 to 20. NaN ends at the lower
    // bound of each, 6 and -20.
    const Case cases[] = {
        {"small size", objects::kAppMenuFontSize, 3, 6, 0},
        {"large size", objects::kAppMenuFontSize, 500, 400, 0},
        {"size as text", objects::kAppMenuFontSize, QStringLiteral("28"), 28, 0},
        {"size no number", objects::kAppMenuFontSize, nan, 6, 0},
        {"spacing below", objects::kAppMenuUnderKerning, -35, 14, -20},
        {"spacing above", objects::kAppMenuUnderKerning, 35.5, 14, 20},
        {"spacing no number", objects::kAppMenuUnderKerning, nan, 14, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool single : {false, true}) {
            auto t = makeText(QStringLiteral("Text"));
            if (single)
                t->setAttribute(c.value, c.key);
            else
                t->setAttributes({{c.key, c.value}});
            EXPECT_EQ(t->fontPointSize(), c.fontPointSize);
            EXPECT_EQ(t->kerning(), c.kerning);
        }
    }
}

TEST(TextObject, PointSizeScalesTheOtherSizes)
{
    auto t = makeText(QStringLiteral("Text"));
    // The arguments are the editing size, the point size and the 800-dpi size. Going from 14 to 28
    // points doubles the other two: 21 becomes 42 and 155.56 becomes 311.11.
    t->setFontPointSizeFor1stEdit(21, 14, kP800);
    EXPECT_TRUE(t->changeTextFontPoint(28));
    EXPECT_DOUBLE_EQ(t->fontPointSizeFor800DPI(), 2 * kP800);
    EXPECT_DOUBLE_EQ(t->fontPointSizeForEdit(), 42);
    // Refused sizes answer false and leave the 28 points in place.
    EXPECT_FALSE(t->changeTextFontPoint(0));
    EXPECT_FALSE(t->changeTextFontPoint(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(t->fontPointSize(), 28);

    // The page's conversions both ways at 72 dpi.
    const double r = double(72.0f * float(1.0 / 25400.0));
    // 14 / r is 4938.9 micrometres, and at 31.75 micrometres a pixel that is 155.56 pixels. The
    // ratio went through float, hence the tolerance of 1e-3.
    EXPECT_NEAR(TKRTextObject::fontSizeFor800Dpi(14, r), kP800, 1e-3);
    EXPECT_NEAR(TKRTextObject::pointSizeFor800DpiSize(kP800, r), 14, 1e-3);
    EXPECT_EQ(TKRTextObject::fontSizeFor800Dpi(14, 0), -1);
}

TEST(TextObject, AlignmentNeedsBothKeys)
{
    auto t = makeText(QStringLiteral("Text"));
    // Alignment and equal spacing are one setting in the dictionary; with the alignment key alone
    // the change is dropped and the alignment stays 0.
    t->setAttributes({{objects::kAppMenuTextAlign, 2}});
    EXPECT_EQ(t->align(), 0);
    t->setAttributes({{objects::kAppMenuTextAlign, 2}, {objects::kAppMenuEqualSpacing, false}});
    EXPECT_EQ(t->align(), 2);
    // The single-key setter instead takes both values packed in a map under the alignment key, and
    // reading that key alone gives the same kind of map. attributes() lists the two separately
    // again.
    t->setAttribute(QVariantMap{{objects::kTextAlignAlignKey, 1}, {objects::kTextAlignEqualSpacingKey, true}}, objects::kAppMenuTextAlign);
    EXPECT_EQ(t->align(), 1);
    EXPECT_TRUE(t->isEqualSpacing());
    const QVariantMap align = t->attribute(objects::kAppMenuTextAlign).toMap();
    EXPECT_EQ(align.value(objects::kTextAlignAlignKey).toLongLong(), 1);
    EXPECT_TRUE(align.value(objects::kTextAlignEqualSpacingKey).toBool());
    EXPECT_FALSE(t->attribute(objects::kAppMenuEqualSpacing).isValid());
    EXPECT_FALSE(t->attribute(objects::kAppMenuIsUsedBold).isValid());
    const QVariantMap all = t->attributes();
    EXPECT_EQ(all.value(objects::kAppMenuTextAlign).toLongLong(), 1);
    EXPECT_TRUE(all.value(objects::kAppMenuEqualSpacing).toBool());
    EXPECT_TRUE(all.contains(objects::kAppMenuIsUsedBold));
    EXPECT_TRUE(all.contains(objects::kAppMenuAngle));
}

TEST(TextObject, FaceRules)
{
    struct Case {
        const char* face;
        bool bold, italic, usedBold, usedItalic;
    };
    // usedBold and usedItalic tell whether that style may still be added to the face.
    // DejaVuSans-Bold is bold already, so only italic is left; with BoldOblique nothing is left,
    // and IPAGothic offers neither.
    const Case cases[] = {
        // The family has a bold-italic member: the face's own style is not added again.
        {"DejaVuSans-Bold", true, false, false, true},
        {"DejaVuSans-Oblique", false, true, true, false},
        {"DejaVuSans-BoldOblique", true, true, false, false},
        {"DejaVuSans", false, false, true, true},
        // No bold or italic member at all.
        {"IPAGothic", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        TKRTextObject t;
        ASSERT_TRUE(t.changeTextFont(QString::fromLatin1(c.face)));
        EXPECT_EQ(t.fontFamily(), QString::fromLatin1(c.face));
        EXPECT_EQ(t.isBold(), c.bold);
        EXPECT_EQ(t.isItalic(), c.italic);
        EXPECT_EQ(t.isUsedBold(), c.usedBold);
        EXPECT_EQ(t.isUsedItalic(), c.usedItalic);
    }

    // An empty or unknown name changes nothing.
    TKRTextObject t;
    ASSERT_TRUE(t.changeTextFont(QStringLiteral("DejaVuSans-Bold")));
    EXPECT_FALSE(t.changeTextFont(QString()));
    EXPECT_FALSE(t.changeTextFont(QStringLiteral("NoSuchFace-Regular")));
    EXPECT_EQ(t.fontFamily(), QStringLiteral("DejaVuSans-Bold"));
    EXPECT_TRUE(t.isBold());

    // The flags start as true, so finding them false shows that a failed lookup clears them.
    bool hasBold = true, hasItalic = true, hasBoldItalic = true;
    EXPECT_FALSE(TKRTextObject::getFontTraits(QStringLiteral("NoSuchFace"), false, &hasBold, &hasItalic, &hasBoldItalic));
    EXPECT_FALSE(hasBold || hasItalic || hasBoldItalic);
    // With true the answer describes the face itself, here bold only; with false, as below, it
    // describes what the face's family offers.
    EXPECT_TRUE(TKRTextObject::getFontTraits(QStringLiteral("DejaVuSans-Bold"), true, &hasBold, &hasItalic,
                                             &hasBoldItalic));
    EXPECT_TRUE(hasBold);
    EXPECT_FALSE(hasItalic || hasBoldItalic);
    EXPECT_TRUE(TKRTextObject::getFontTraits(QStringLiteral("DejaVuSans"), false, &hasBold, &hasItalic, &hasBoldItalic));
    EXPECT_TRUE(hasBold && hasItalic && hasBoldItalic);
}

TEST(TextObject, StyleRequestsFollowWhatTheFamilyOffers)
{
    struct Case {
        const char* name;
        const char* face;
        bool bold, italic; // requested in this order
        bool expectBold, expectItalic;
    };
    const Case cases[] = {
        {"italic without an italic member", "IPAGothic", false, true, false, false},
        {"bold without a bold member", "IPAGothic", true, false, false, false},
        {"bold in a full family", "DejaVuSans", true, false, true, false},
        {"both in a full family", "DejaVuSans", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = makeText(QStringLiteral("Text"), QString::fromLatin1(c.face));
        t->changeTextBold(c.bold);
        t->changeTextItalic(c.italic);
        EXPECT_EQ(t->isBold(), c.expectBold);
        EXPECT_EQ(t->isItalic(), c.expectItalic);
    }
}

TEST(TextObject, OlderProjectsKeepOnlyStylesTheFaceCanGive)
{
    struct Case {
        const char* face;
        bool bold, italic;         // as an older project stored them
        bool keptBold, keptItalic; // after the upgrade
    };
    // A face with a style of its own keeps either exactly that style or both together, so
    // DejaVuSans-Bold stored with italic only ends with neither. The plain face keeps what was
    // stored, as its family has the matching members.
    const Case cases[] = {
        {"DejaVuSans-Bold", true, false, true, false},
        {"DejaVuSans-Bold", false, true, false, false}, // a styled face keeps only its own style alone
        {"DejaVuSans-Oblique", true, false, false, false},
        {"DejaVuSans-Bold", true, true, true, true},
        {"DejaVuSans", false, true, false, true},
        {"DejaVuSans", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
        auto t = makeText(QStringLiteral("Text"));
        // The stored flags win over the style the face brings along, so a bold face can be loaded
        // with bold off. The asserts below make sure that the upgrade, not the loading, does the
        // filtering.
        t->setAttributes({{objects::kAppMenuFontFamily, QString::fromLatin1(c.face)},
                          {objects::kAppMenuBoldText, c.bold},
                          {objects::kAppMenuItalicText, c.italic}});
        ASSERT_EQ(t->isBold(), c.bold);
        ASSERT_EQ(t->isItalic(), c.italic);
        const QRectF frame = t->getRect();
        t->changeCurrentObjectDataFromVersion(0);
        EXPECT_EQ(t->isBold(), c.keptBold);
        EXPECT_EQ(t->isItalic(), c.keptItalic);
        EXPECT_EQ(t->getRect(), frame); // no re-layout
    }
}

TEST(TextObject, ArchiveRoundTripReappliesTheSetters)
{
    auto t = makeText(QStringLiteral("Archived\ntext"));
    t->changeTextColor(ColorRGB(10, 20, 30));
    t->changeTextBold(true); // a plain face whose family has a bold member
    t->changeTextUnderline(true);
    t->changeTextKerning(3);
    t->setRotateDegree(30);
    ASSERT_TRUE(t->isBold());

    // The lambda returns a value, so it can use only EXPECT; the ASSERT after each call stops the
    // test when decoding failed.
    const auto decode = [](const platform::ArchiveEncoder& encoder) {
        const auto d = platform::ArchiveDecoder::fromData(encoder.encodedData(), TKRBaseObject::archiveClasses());
        EXPECT_TRUE(d);
        return d ? TKRBaseObject::objectWithCoder(*d) : nullptr;
    };
    const auto object = decode(t->archive());
    ASSERT_TRUE(object);
    ASSERT_EQ(object->objectType(), 5);
    const auto& c = static_cast<const TKRTextObject&>(*object);
    EXPECT_EQ(c.text(), t->text());
    EXPECT_EQ(c.fontFamily(), QStringLiteral("DejaVuSans"));
    EXPECT_TRUE(c.isBold());
    EXPECT_FALSE(c.isItalic());
    EXPECT_TRUE(c.isUnderLine());
    EXPECT_EQ(c.kerning(), 3);
    EXPECT_EQ(c.textColorRGB(), ColorRGB(10, 20, 30));
    EXPECT_FLOAT_EQ(float(c.fontPointSizeFor800DPI()), float(kP800));
    EXPECT_EQ(c.getDegree(), 30);
    EXPECT_FALSE(c.isSelected());

    // A face this machine lacks leaves the default face; numbers that are no
    // numbers read as 0, sizes within their bounds.
    platform::ArchiveEncoder hostile(TKRTextObject::kClassName);
    // Starts from a complete archive and then overwrites single keys, so the values left alone are
    // still good ones.
    t->encodeWithCoder(hostile);
    hostile.encodeString(QStringLiteral("_fontFamily"), QStringLiteral("NoSuchFace-Regular"));
    hostile.encodeDouble(QStringLiteral("_fontPointSize"), std::numeric_limits<double>::quiet_NaN());
    hostile.encodeDouble(QStringLiteral("_kerning"), 1e30);
    hostile.encodeDouble(QStringLiteral("_fontPointSizeFor800DPI"), std::numeric_limits<double>::infinity());
    // Neither entry is usable, as 42 is no map and the other holds a number as its text, so the
    // list ends up empty.
    hostile.encodeValue(QStringLiteral("_equalSpacingArray"), QVariantList{42, QVariantMap{{"text", 7}}});
    const auto h = decode(hostile);
    ASSERT_TRUE(h);
    const auto& ht = static_cast<const TKRTextObject&>(*h);
    EXPECT_EQ(ht.fontFamily(), TKRTextObject().fontFamily());
    // NaN reads as 0 and is then raised to the lower bound of 6, and 1e30 is cut to 20 in the same
    // way. The 800-dpi size has no such lower bound and stays 0.
    EXPECT_EQ(ht.fontPointSize(), 6);
    EXPECT_EQ(ht.kerning(), 20);
    EXPECT_EQ(ht.fontPointSizeFor800DPI(), 0);
    EXPECT_TRUE(ht.equalSpacingArray().isEmpty());
    EXPECT_EQ(ht.getRect().size(), QSizeF(0, 0));
}

TEST(TextObject, MeasuresAndTheLineCount)
{
    // An empty frame measures (1, 1), and so does an empty text.
    const auto empty = TKRTextObject::newFrameSetter(QString(), QStringLiteral("DejaVuSans"), kP800, false, false,
                                                     std::nullopt, nullptr, 0, 0, false, false, {});
    EXPECT_EQ(TKRTextObject::mesureString(empty.createFrame({32766, 32766}), kP800, 0, false, {}), QSizeF(1, 1));
    EXPECT_EQ(TKRTextObject::getStringSize(empty, false, kP800, 0, QString()), QSizeF(1, 1));

    // The measured box holds every line of the text, and no more room than a
    // line-count correction leaves.
    for (const char* text : {"One line", "Two\nlines", "Ends with a break\n", "Three\r\nwindows\r\nlines"}) {
        SCOPED_TRACE(text);
        const QString s = QString::fromLatin1(text);
        const auto setter = TKRTextObject::newFrameSetter(s, QStringLiteral("DejaVuSans"), kP800, false, false,
                                                          std::nullopt, nullptr, 0, 0, false, false, {});
        const QSizeF size = TKRTextObject::getStringSize(setter, false, kP800, 0, s);
        // A box too narrow by a fraction would wrap a line and one too low would lose the last, so
        // laying the text out again in the measured box and counting its lines catches both.
        EXPECT_EQ(setter.createFrame(size).lineCount(), objects::enumeratedLineCount(s));
        EXPECT_EQ(std::ceil(size.width()), size.width());
        const auto vertical = TKRTextObject::newFrameSetter(s, QStringLiteral("DejaVuSans"), kP800, false, false,
                                                            std::nullopt, nullptr, 0, 0, true, false, {});
        const QSizeF column = TKRTextObject::getStringSize(vertical, true, kP800, 0, s);
        // The measured size of vertical text has the line length as its height, while a frame
        // takes the line length as its width, so the size is transposed first.
        EXPECT_EQ(vertical.createFrame(column.transposed()).lineCount(), objects::enumeratedLineCount(s));
    }
    EXPECT_EQ(TKRTextObject::getLineFeedNum(QStringLiteral("a\r\n")), 2);
    EXPECT_EQ(TKRTextObject::getLineFeedNum(QStringLiteral("a\r")), 1);
    EXPECT_EQ(TKRTextObject::getLineFeedNum(QString()), 0);
}

TEST(TextObject, FitSearch)
{
    auto t = makeText(QStringLiteral("Three lines\nof text\nto fit"));
    const QSizeF box = measured(*t, kP800);
    // The box the current size gives keeps that size without a search.
    EXPECT_EQ(t->getFitPointSizeFor(box, kP800), kP800);
    // A box twice as large fits a larger size, which then fits the box...
    const QSizeF twice(box.width() * 2, box.height() * 2);
    // The second argument is the current size, and 0 keeps the shortcut above from applying. Text
    // does not scale exactly in proportion, so the result is only expected near twice the size.
    const double fitted = t->getFitPointSizeFor(twice, 0);
    EXPECT_GT(fitted, 1.8 * kP800);
    EXPECT_LT(fitted, 2.2 * kP800);
    const QSizeF atFitted = measured(*t, fitted);
    EXPECT_LE(atFitted.width(), twice.width() + 0.001);
    EXPECT_LE(atFitted.height(), twice.height() + 0.001);
    // ... while a tenth more does not, and searching again finds the same.
    const QSizeF larger = measured(*t, fitted + 0.1);
    // Outgrowing the box in one direction is enough. Together with the check above this pins the
    // answer to within 0.1 of the largest size that fits.
    EXPECT_TRUE(larger.width() > twice.width() || larger.height() > twice.height());
    EXPECT_NEAR(t->getFitPointSizeFor(twice, fitted), fitted, 0.001);
    EXPECT_NEAR(t->getFitPointSizeFor(twice, 0), fitted, 0.001);

    // A box so small that the 72-pixel estimate is below 5 answers the estimate.
    const QSizeF at72 = measured(*t, 72);
    const QSizeF tiny(at72.width() / 20, at72.height() / 20);
    // Both quotients come to 72 / 20 = 3.6, below the limit of 5, so no search refines it.
    const double estimate = std::min(tiny.width() * 72 / at72.width(), tiny.height() * 72 / at72.height());
    EXPECT_DOUBLE_EQ(t->getFitPointSizeFor(tiny, kP800), estimate);
    EXPECT_EQ(t->getFitPointSizeFor({0, 0}, kP800), 0);
    EXPECT_EQ(t->getFitPointSizeFor({std::numeric_limits<double>::quiet_NaN(), 10}, kP800), 0);
    // Nothing to fit: an empty text keeps its size.
    auto none = makeText(QString());
    EXPECT_EQ(none->getFitPointSizeFor({1000, 1000}, kP800), kP800);
}

TEST(TextObject, EqualSpacingOfALine)
{
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        auto t = makeText(QStringLiteral("Spread me"));
        t->changeTextDirection(vertical);
        // Measures the line at spacing k along with a margin of 50 pixels, which the search counts
        // as well, so the lengths can be compared directly.
        const auto lineSize = [&](double k) {
            auto style = t->rawStyle(kP800);
            style.kerning = k;
            const auto setter = objects::TextFrameSetter::createForLine(t->text(), style);
            return TKRTextObject::getStringSize(setter, vertical, kP800, k, t->text()) + QSizeF(50, 50);
        };
        const QSizeF natural = lineSize(0);
        const auto box = [&](double along) { return vertical ? QSizeF(1000, along) : QSizeF(along, 1000); };
        const double length = vertical ? natural.height() : natural.width();

        // Half a thousandth of a pixel is within the search's tolerance, so no spacing is added.
        EXPECT_EQ(t->getFitEqualSpacingSizeFor(box(length + 0.0005), t->text()), 0);
        EXPECT_EQ(t->getFitEqualSpacingSizeFor(box(length / 4), t->text()), -30); // too wide even at -30
        // One character or none has no gap to spread, however long the box.
        EXPECT_EQ(t->getFitEqualSpacingSizeFor(box(100000), QStringLiteral("x")), 0);
        EXPECT_EQ(t->getFitEqualSpacingSizeFor(box(100000), QString()), 0);

        // Growing and shrinking land on the first spacing that fills the box.
        for (double factor : {1.3, 0.9}) {
            SCOPED_TRACE(factor);
            const double target = length * factor;
            const float k = t->getFitEqualSpacingSizeFor(box(target), t->text());
            EXPECT_NE(k, 0);
            const QSizeF at = lineSize(k);
            const double reached = vertical ? at.height() : at.width();
            // Growing stops at or just below the target, while shrinking stops just above it, so
            // the sign of the difference depends on the factor.
            if (factor > 1)
                EXPECT_LE(reached, target + 0.001);
            else
                EXPECT_GE(reached, target + 0.001);
            // The remaining difference may be up to a tenth of the font size for each of the nine
            // characters: 0.1 x 155.56 x 9 = 140 pixels.
            EXPECT_LT(std::fabs(reached - target), 0.1 * kP800 * 9);
        }
    }
}

TEST(TextObject, EqualSpacingKeepsTheLengthOfTheBox)
{
    auto t = makeText(QStringLiteral("Equal\nspacing"));
    t->changeTextAlignment(0, true);
    const QRectF wide(1000, 2000, t->getRect().width() * 2, t->getRect().height());
    t->setRect(wide);
    EXPECT_EQ(t->getRect().width(), wide.width());
    ASSERT_EQ(t->equalSpacingArray().size(), 2);
    EXPECT_EQ(t->equalSpacingArray()[0].text, QStringLiteral("Equal"));
    EXPECT_GT(t->equalSpacingArray()[0].kerning, 0);
    // Bold glyphs are wider, yet the box keeps its length and place; the spacing has to take up
    // the difference.
    t->changeTextBold(true);
    EXPECT_EQ(t->getRect().width(), wide.width());
    EXPECT_EQ(t->getRect().x(), wide.x());
    EXPECT_GT(t->getRect().height(), 0);
    // Switching equal spacing off drops the list and snaps the box to the text.
    t->changeTextAlignment(0, false);
    EXPECT_TRUE(t->equalSpacingArray().isEmpty());
    EXPECT_LT(t->getRect().width(), wide.width());
}

TEST(TextObject, BoxReLayoutKeepsTheAnchor)
{
    // Left-aligned horizontal made vertical: the new box ends where the old began.
    auto t = makeText(QStringLiteral("Turn me"));
    // Only the position counts here: outside a drag setRect replaces the 1 x 1 size by that of the
    // text.
    t->setRect({5000, 6000, 1, 1});
    const QRectF horizontal = t->getRect();
    EXPECT_EQ(horizontal.topLeft(), QPointF(5000, 6000));
    t->changeTextDirection(true);
    // Both boxes touch at x = 5000, the vertical one lying to the left of it. Turning back uses
    // the same line, so a round trip returns to 5000.
    EXPECT_NEAR(t->getRect().right(), horizontal.left(), 1e-6);
    EXPECT_EQ(t->getRect().top(), horizontal.top());
    EXPECT_GT(t->getRect().height(), t->getRect().width());
    // And back: the horizontal box begins where the vertical one ended.
    const QRectF vertical = t->getRect();
    t->changeTextDirection(false);
    EXPECT_NEAR(t->getRect().left(), vertical.right(), 1e-6);

    // Alignment anchors: centred keeps the centre, right keeps the right edge.
    struct Case {
        qint64 align;
        double (*anchor)(const QRectF&);
    };
    const Case cases[] = {
        {0, [](const QRectF& r) { return r.left(); }},
        {1, [](const QRectF& r) { return r.center().x(); }},
        {2, [](const QRectF& r) { return r.right(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        auto a = makeText(QStringLiteral("Anchor"));
        a->changeTextAlignment(c.align, false);
        a->setRect({5000, 6000, 1, 1});
        const double before = c.anchor(a->getRect());
        a->setText(QStringLiteral("A much longer anchor"));
        EXPECT_NEAR(c.anchor(a->getRect()), before, 1e-6);
    }

    // A rotated text that grows keeps its anchor's place on the page.
    auto r = makeText(QStringLiteral("Rotated"));
    r->setRect({5000, 6000, 1, 1});
    r->setRotateDegree(30);
    const QRectF before = r->getRect();
    // The wider box turns about a new centre, so its position has to be corrected for the top left
    // corner to stay put on the page.
    r->changeTextKerning(10);
    const QRectF after = r->getRect();
    EXPECT_GT(after.width(), before.width());
    expectNear(textOnPage(after, 30, after.topLeft()), textOnPage(before, 30, before.topLeft()), 1e-6, "anchor");
}

TEST(TextObject, PuttingATextIntoAFrame)
{
    auto t = makeText(QStringLiteral("Into a frame"));
    const QSizeF natural = t->getRect().size();
    t->setRectWithChangingFontSize({0, 0, natural.width() * 2, natural.height() * 2});
    // Doubling both sides should about double the 14 points. The point size and the 800-dpi size
    // must keep their ratio of 11.11.
    EXPECT_NEAR(t->fontPointSize(), 28, 1.5);
    EXPECT_NEAR(t->fontPointSizeFor800DPI() / t->fontPointSize(), kP800 / 14, 1e-9);
    EXPECT_LE(t->getRect().width(), natural.width() * 2 + 31.75); // within the frame's rounded-up pixel
    // Sizes stay within the point-size bounds.
    t->setRectWithChangingFontSize({0, 0, 10, 10});
    // A frame of 10 micrometres is smaller than one pixel, so the size stops at 6 points instead
    // of shrinking to fit.
    EXPECT_EQ(t->fontPointSize(), 6);
}

TEST(TextObject, ResizeStopsAtTheMinimumSize)
{
    auto t = makeText(QStringLiteral("Resize"));
    t->setRect({0, 0, 1, 1});
    const QRectF start = t->getRect();
    // The text at 6 points.
    const auto setter = TKRTextObject::newFrameSetter(t->text(), t->fontFamily(), kP800 * 6 / 14, false, false,
                                                      std::nullopt, nullptr, 0, 0, false, false, {});
    // 6 / 14 of the 800-dpi size is 66.67 pixels; the box of the text at that size is the smallest
    // a drag may leave.
    const QSizeF minimum = micrometres(TKRTextObject::getStringSize(setter, false, kP800 * 6 / 14, 0, t->text()));

    struct Case {
        const char* name;
        int handle;
        QPointF delta;
        QRectF expected;
    };
    const double w = start.width();
    const double h = start.height();
    // The edge opposite the handle stays put. Dragging handle 8 by -w + 10 would leave a width of
    // 10, so the minimum applies from x 0; at -w - 10 the box has flipped over its left edge and
    // spans -minimum to 0. Handle 1 does the same about the right edge, at x = w.
    const Case cases[] = {
        {"bottom right, left short of the left edge", 8, {-w + 10, 0}, {0, 0, minimum.width(), h}},
        {"bottom right, just past the left edge", 8, {-w - 10, 0}, {-minimum.width(), 0, minimum.width(), h}},
        {"top left, to the right", 1, {w - 10, 0}, {w - minimum.width(), 0, minimum.width(), h}},
        {"top left, past the right edge", 1, {w + 10, 0}, {w, 0, minimum.width(), h}},
        {"bottom right, up", 8, {0, -h + 10}, {0, 0, w, minimum.height()}},
        {"top right, down", 3, {0, h - 10}, {0, h - minimum.height(), w, minimum.height()}},
        {"larger", 8, {100, 200}, {0, 0, w + 100, h + 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = makeText(t->text());
        r->setRect(start);
        // Between start and end of a drag the box may differ from the text; outside one it would
        // snap back.
        r->startHandringTracekrWith(c.handle);
        r->resizeObject(c.delta, c.handle, 0, true, {});
        EXPECT_NEAR(r->getRect().x(), c.expected.x(), 1e-6);
        EXPECT_NEAR(r->getRect().y(), c.expected.y(), 1e-6);
        EXPECT_NEAR(r->getRect().width(), c.expected.width(), 1e-6);
        EXPECT_NEAR(r->getRect().height(), c.expected.height(), 1e-6);
        // The end of the drag snaps the box to the text again.
        r->endHandringTracker();
        EXPECT_EQ(r->getRect().size(), start.size());
    }
}

TEST(TextObject, CopiesAndTrackers)
{
    auto t = makeText(QStringLiteral("Copy me"));
    const QRectF odd(10, 20, 30, 40);
    t->setTextNotCalc(t->text());
    TKRBaseObject& base = *t;
    base.startHandringTracekrWith(8);
    base.setRect(odd); // during a drag: no re-layout
    // Cancelling, unlike ending, does not snap the box to the text, so the odd size survives.
    base.cancelHandringTracker();
    EXPECT_EQ(t->getRect(), odd);
    const auto c = t->copy();
    EXPECT_EQ(c->getRect(), odd); // never drawn: kept exactly
    EXPECT_EQ(static_cast<TKRTextObject&>(*c).text(), t->text());
    EXPECT_EQ(static_cast<TKRTextObject&>(*c).fontFamily(), t->fontFamily());

    // Corner and rotation handles only.
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    // The pixels are not read, so the image can stay unfilled; it only serves drawTracker, which
    // builds the handle paths queried below.
    QPainter painter(&image);
    t->setSelected(true);
    t->drawTracker(painter, QRectF(50, 50, 100, 60), true, false, true);
    // Handles are numbered row by row from the top left, so these are the middles of the four
    // edges, and 1, 3, 6 and 8 are the corners.
    for (int handle : {2, 4, 5, 7})
        EXPECT_TRUE(t->trackerPath(handle).isEmpty()) << handle;
    for (int handle : {1, 3, 6, 8})
        EXPECT_FALSE(t->trackerPath(handle).isEmpty()) << handle;
}

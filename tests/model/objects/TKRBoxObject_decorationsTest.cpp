/*
 * Checks how a photo box combines its decorations: the sloppy border, the stencil and the parts of
 * the image effect. Each test starts from a known frame, applies decorations through the box's
 * setters and looks at both the frame and the switches, since a border changes both. Sloppy border
 * and stencil exclude each other, and each also rules out certain effects, so the order in which
 * they are applied decides what is left. The preview test needs a real image; the others work on
 * paths alone.
 */
#include "BoxTestSupport.h"

#include <gtest/gtest.h>

using boxtest::boxWithPhoto;
using boxtest::expectRectNear;

namespace {

const QString kPattern = QStringLiteral("/patterns/sloppy.png");
const QString kStencil = QStringLiteral("/patterns/stencil.png");

// Asks for growth only on a free box, since a fixed one has to keep its frame.
void applySloppy(TKRBoxObject& box, const ColorRGB& color = ColorRGB(10, 20, 30))
{
    box.setSloppyBorder({}, kPattern, kPattern, color, !box.isFixed(), true);
}

void applyStencil(TKRBoxObject& box) { box.setStencil(kStencil, kStencil, true); }

QByteArray archivedBox(const TKRBaseObject& object) { return object.archive().encodedData(); }

} // namespace

TEST(BoxDecorations, SloppyBorderGrowsAFreeBox)
{
    const QRectF frame(0, 0, 100000, 60000);
    // The factors are 1.15 across and 1.2 down, spread evenly about the centre: 100000 becomes
    // 115000 with 7500 on each side, 60000 becomes 72000 with 6000 on each side.
    const QRectF grown(-7500, -6000, 115000, 72000);
    auto box = boxWithPhoto(frame);
    applySloppy(*box);
    ASSERT_TRUE(box->isAppliedSloppyBorder());
    expectRectNear(box->getRect(), grown, 0.01);
    expectRectNear(box->getRectWithoutSloppyBorder(), frame, 0.01);
    EXPECT_NEAR(box->currentSloppyBorderSize(box->getRect()).width(), 7500, 0.01);
    EXPECT_NEAR(box->currentSloppyBorderSize(box->getRect()).height(), 6000, 0.01);
    // A second border in another colour: no double growth.
    applySloppy(*box, ColorRGB(200, 0, 0));
    expectRectNear(box->getRect(), grown, 0.01);
    EXPECT_EQ(box->sloppyColor(), ColorRGB(200, 0, 0));
    box->cancelSloppyBorder();
    expectRectNear(box->getRect(), frame, 0.01);
    EXPECT_EQ(box->currentSloppyBorderSize(frame), QSizeF(0, 0));
    EXPECT_TRUE(box->sloppyImagePath().isEmpty());
    EXPECT_EQ(box->sloppyColor(), ColorRGB());

    // A fixed box keeps its frame; its photo area is the frame over the factors.
    box->setFixed(true);
    applySloppy(*box);
    EXPECT_EQ(box->getRect(), frame);
    // The inverse of the growth: 100000 / 1.15 is 86956.52 and 60000 / 1.2 is 50000. Half of what
    // is left over gives the margins, 6521.74 and 5000.
    expectRectNear(box->getRectWithoutSloppyBorder(), {6521.74, 5000, 86956.52, 50000}, 0.01);
    box->cancelSloppyBorder();
    EXPECT_EQ(box->getRect(), frame);
}

TEST(BoxDecorations, ExclusionRules)
{
    struct Case {
        const char* name;
        bool sloppyFirst;        // else a stencil first
        // A plain function pointer, so the lambdas in the table cannot capture anything and work
        // only on the box they are given.
        void (*apply)(TKRBoxObject&);
        bool sloppyAfter;
        bool stencilAfter;
    };
    const Case cases[] = {
        {"key line removes a stencil", false,
         [](TKRBoxObject& b) {
             // Changes a copy and hands it over, so that the box sees the switch go on inside
             // setImageEffect, where it has to drop the stencil.
             auto e = std::make_shared<ImageEffect>(*b.imageEffect());
             e->setIsEnableKeyLine(1);
             b.setImageEffect(e);
         },
         false, false},
        {"drop shadow keeps a stencil", false,
         [](TKRBoxObject& b) {
             auto e = std::make_shared<ImageEffect>(*b.imageEffect());
             e->setIsEnableDropShadow(1);
             b.setImageEffect(e);
         },
         false, true},
        {"drop shadow removes a sloppy border", true,
         [](TKRBoxObject& b) {
             ImageEffect parts;
             // -1 means "leave the box's own value alone". Only the drop shadow is sent here, so
             // only its rule against the sloppy border comes into play.
             parts.setIsEnableKeyLine(-1);
             parts.setIsEnableTone(-1);
             parts.setIsEnableOverlay(-1);
             parts.setIsEnableInvisible(-1);
             parts.setIsEnableDropShadow(1);
             b.setImageEffectParts(parts);
         },
         false, false},
        {"tone keeps a sloppy border", true,
         [](TKRBoxObject& b) {
             auto e = std::make_shared<ImageEffect>(*b.imageEffect());
             e->setIsEnableTone(1);
             e->setIsEnableOverlay(1);
             e->setIsEnableInvisible(1);
             b.setImageEffect(e);
         },
         true, false},
        {"a stencil replaces a sloppy border", true, [](TKRBoxObject& b) { applyStencil(b); }, false, true},
        {"a sloppy border replaces a stencil", false, [](TKRBoxObject& b) { applySloppy(b); }, true, false},
    };
    const QRectF frame(0, 0, 100000, 60000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = boxWithPhoto(frame);
        if (c.sloppyFirst)
            applySloppy(*box);
        else
            applyStencil(*box);
        c.apply(*box);
        EXPECT_EQ(box->isAppliedSloppyBorder(), c.sloppyAfter);
        EXPECT_EQ(box->isAppliedStencil(), c.stencilAfter);
        EXPECT_FALSE(box->isAppliedSloppyBorder() && box->isAppliedStencil());
        // Holds for boxes that never grew as well as for those whose border was removed; losing a
        // border by any route must give the frame back.
        if (!box->isAppliedSloppyBorder())
            expectRectNear(box->getRect(), frame, 0.01); // shrunk back
    }

    // A sloppy border switches drop shadow and key line off; a stencil the key line.
    auto box = boxWithPhoto(frame);
    // Both switches are on before any decoration, so each later step shows what it turns off: the
    // stencil takes the key line and spares the shadow, then the border takes the shadow.
    box->imageEffect()->setIsEnableDropShadow(1);
    box->imageEffect()->setIsEnableKeyLine(1);
    applyStencil(*box);
    EXPECT_EQ(box->imageEffect()->isEnableKeyLine(), 0);
    EXPECT_EQ(box->imageEffect()->isEnableDropShadow(), 1);
    applySloppy(*box);
    EXPECT_EQ(box->imageEffect()->isEnableDropShadow(), 0);
}

TEST(BoxDecorations, EffectParts)
{
    auto box = boxWithPhoto({0, 0, 100000, 60000});
    applySloppy(*box);
    // Comparing whole archives catches a change in any archived value, not just in those a test
    // would name.
    const QByteArray before = archivedBox(*box);
    ImageEffect mixed;
    mixed.setIsEnableDropShadow(-1);
    mixed.setIsEnableKeyLine(-1);
    mixed.setIsEnableTone(-1);
    mixed.setIsEnableOverlay(-1);
    mixed.setIsEnableInvisible(-1);
    // These values differ from the switches in that they are real numbers, yet they must be
    // ignored: with tone and overlay at -1 their settings do not count.
    mixed.setToneColorExposure(50);
    mixed.setOverlayApplyRate(80);
    box->setImageEffectParts(mixed);
    EXPECT_EQ(archivedBox(*box), before);

    // Tone and overlay are taken as well, with a mixer of the box's own.
    ImageEffect tone = mixed;
    tone.setIsEnableTone(1);
    // 0 is an instruction, unlike -1: the overlay is switched off, but its settings are still
    // taken, so the rate of 80 arrives.
    tone.setIsEnableOverlay(0);
    box->setImageEffectParts(tone);
    const ImageEffect& e = *box->imageEffect();
    EXPECT_EQ(e.isEnableTone(), 1);
    EXPECT_EQ(e.toneColorExposure(), 50);
    EXPECT_EQ(e.overlayApplyRate(), 80);
    EXPECT_NE(e.channelmixer(), tone.channelmixer());
    EXPECT_TRUE(box->isAppliedSloppyBorder());
}

TEST(BoxDecorations, EffectChangesAdjustThePreviewAgain)
{
    const QString photo = boxtest::writePng("tone.png", 16, 12, QColor(120, 100, 80));
    TKRBoxObject box;
    box.setRect({0, 0, 1000, 1000});
    box.setImagePath(photo, photo, QSizeF(16, 12), false, true);
    box.createPreviewCGImage(photo);
    ASSERT_FALSE(box.originalPreviewImage().isNull());
    // Two images are kept: the one read from the file and the one drawn. Effects change only the
    // drawn one.
    EXPECT_EQ(box.drawPreviewImage(), box.originalPreviewImage()); // tone off: drawn as read

    auto bright = std::make_shared<ImageEffect>(*box.imageEffect());
    bright->setDefaultToneColor();
    bright->setIsEnableTone(1);
    bright->setToneColorExposure(80);
    box.setImageEffect(bright);
    ASSERT_FALSE(box.drawPreviewImage().isNull());
    EXPECT_NE(box.drawPreviewImage(), box.originalPreviewImage());
    // The red of 120 leaves room to rise, so a higher exposure must show as a larger value and
    // cannot be hidden by clipping at 255.
    EXPECT_GT(qRed(box.drawPreviewImage().pixel(3, 3)), qRed(box.originalPreviewImage().pixel(3, 3)));

    ImageEffect off;
    off.setIsEnableDropShadow(-1);
    off.setIsEnableKeyLine(-1);
    off.setIsEnableOverlay(-1);
    off.setIsEnableInvisible(-1);
    // Switches the tone off explicitly. The drawn image must equal the one read again, so it has
    // to be built from that and not from the brightened result.
    off.setIsEnableTone(0);
    box.setImageEffectParts(off);
    EXPECT_EQ(box.drawPreviewImage(), box.originalPreviewImage());
}

TEST(BoxDecorations, NothingWithoutAPhoto)
{
    TKRBoxObject box;
    box.setRect({0, 0, 100, 100});
    applySloppy(box);
    applyStencil(box);
    auto effect = std::make_shared<ImageEffect>();
    effect->setIsEnableTone(1);
    box.setImageEffect(effect);
    EXPECT_FALSE(box.isAppliedSloppyBorder());
    EXPECT_FALSE(box.isAppliedStencil());
    // The effect handed over is not adopted, so a box without a photo goes on using its own effect
    // object.
    EXPECT_NE(box.imageEffect(), effect);
    EXPECT_EQ(box.getRect(), QRectF(0, 0, 100, 100));
}

TEST(BoxDecorations, SloppyType)
{
    struct Case {
        QRectF rect;
        int type;
    };
    // The type changes only when one side is more than twice the other: 201 to 100 is tall (1) or
    // wide (0), while exactly 200 to 100 still counts as 2.
    for (const Case c : {Case{{0, 0, 100, 201}, 1}, Case{{0, 0, 100, 200}, 2}, Case{{0, 0, 201, 100}, 0},
                         Case{{0, 0, 150, 100}, 2}}) {
        SCOPED_TRACE(c.rect.height());
        EXPECT_EQ(TKRBoxObject::sloppyType(c.rect), c.type);
    }
    // Undoes the growth from the first test: 115000 / 1.15 and 72000 / 1.2 about the same centre,
    // 50000 and 30000, lead back to the origin.
    expectRectNear(TKRBoxObject::boxRectWithoutSloppyBorder({-7500, -6000, 115000, 72000}, 1),
                   {0, 0, 100000, 60000}, 0.01);
}

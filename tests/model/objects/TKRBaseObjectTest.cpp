/*
 * Exercises the state, rotation, hit testing, resizing, attributes, copying and archiving that
 * page objects share, mostly through plain base objects. Each test builds its own objects, so the
 * tests do not rely on running in a given order. A hit test needs tracker paths, which come either
 * from drawing the trackers, as layOut does on a scratch image, or from a decoded archive. Archive
 * tests go through real encoded bytes, so writing and reading are checked together. Tests that
 * change process-wide state, the system settings or the open album, put it back before they end.
 */
#include "model/objects/ObjectsAlbumServices.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBaseObject.h"
#include "model/objects/TKRShapeObject.h"
#include "settings/TKRSystemSettings.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Compares component by component with a small tolerance, because rectangles that went through a
// rotation carry trigonometric rounding errors.
void expectRect(const QRectF& actual, const QRectF& expected, const char* what = "")
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << what;
}

// Rebuilds the trackers of an object as the page does before a hit test.
void layOut(TKRBaseObject& o, const QRectF& viewFrame, bool inGroup = false)
{
    // The pixels are never read, so the image is left unfilled. It is declared before the painter
    // so that it outlives it.
    QImage image(400, 400, QImage::Format_ARGB32);
    QPainter p(&image);
    o.drawTracker(p, viewFrame, true, inGroup, false);
}

// Encodes to bytes and decodes them again, admitting only the classes listed by archiveClasses().
// A failed decode is reported here and gives null, so callers must check the result before
// dereferencing it.
std::shared_ptr<TKRBaseObject> roundTrip(const TKRBaseObject& o)
{
    const auto decoder =
        platform::ArchiveDecoder::fromData(o.archive().encodedData(), TKRBaseObject::archiveClasses());
    EXPECT_TRUE(decoder);
    return decoder ? TKRBaseObject::objectWithCoder(*decoder) : nullptr;
}

} // namespace

TEST(BaseObject, NewObjectState)
{
    TKRBaseObject o;
    EXPECT_EQ(o.objectType(), -1);
    EXPECT_FALSE(o.isSelected());
    EXPECT_FALSE(o.isLocked());
    EXPECT_EQ(o.handringTrackerNumber(), -1);
    EXPECT_TRUE(o.isRedrawDisplay());
    EXPECT_EQ(o.readImageSizeVal(), 640);
    EXPECT_TRUE(o.getRect().isNull());
    const auto effect = o.imageEffect();
    EXPECT_TRUE(effect->canSetDropShadow());
    EXPECT_TRUE(effect->canSetKeyLine());
    EXPECT_TRUE(effect->canSetInvisible());
    EXPECT_FALSE(effect->canSetTone());
    EXPECT_FALSE(effect->canSetOverlay());
    EXPECT_TRUE(o.isDrawDocumentView());
    // Only the fourth flag is set, which is enough to turn document-view drawing off.
    o.drawSelect(false, false, false, true, false, false);
    EXPECT_FALSE(o.isDrawDocumentView());
}

TEST(BaseObject, ScreenImageSizeFollowsTheDisplay)
{
    struct Case {
        QVariant rate;
        QSizeF display;
        qint64 size;
    };
    // The settings object is shared by the whole process, so its dictionary is saved here and
    // restored after the loop. The loop uses only non-fatal checks; a fatal one would return early
    // and leave the changed settings to later tests.
    auto& settings = TKRSystemSettings::sharedInstance();
    const QVariantMap saved = settings.systemSettingTKRDic();
    // The size is the given percentage of the longer display side, whichever side that is: 50% of
    // 2560 is 1280, 75% of 1600 is 1200, and 33% of 1001 is 330.33, which becomes 330. A zero,
    // negative or missing rate falls back to 640.
    for (const Case& c : {Case{"50", {2560, 1440}, 1280}, Case{"75", {1000, 1600}, 1200}, Case{"33", {1001, 10}, 330},
                          Case{"0", {2560, 1440}, 640}, Case{"-5", {2560, 1440}, 640}, Case{QVariant(), {2560, 1440}, 640}}) {
        SCOPED_TRACE(c.rate.toString().toStdString());
        QVariantMap quality;
        // An invalid rate leaves the key out altogether, so the last case covers a quality
        // dictionary without an entry.
        if (c.rate.isValid())
            quality.insert("IMAGERATION", c.rate);
        settings.setSystemSettingTKRDic({{"DOCUMENT_QUALITY", quality}, {"DISPLAY_SIZE", c.display}});
        EXPECT_EQ(TKRBaseObject().readImageSizeVal(), c.size);
    }
    settings.setSystemSettingTKRDic(saved);
}

TEST(BaseObject, RotationIsNormalised)
{
    struct Case {
        double in;
        double out;
    };
    TKRBaseObject o;
    // Whole turns are removed until the angle lies in [0, 360): 725 loses two turns and gives 5,
    // -10 gains one and gives 350. Infinity has no such remainder and becomes 0.
    for (const Case& c : {Case{-10, 350}, Case{360, 0}, Case{725, 5}, Case{0, 0}, Case{-720, 0}, Case{359.5, 359.5},
                          Case{std::numeric_limits<double>::infinity(), 0}}) {
        SCOPED_TRACE(c.in);
        o.setRotateDegree(c.in);
        EXPECT_DOUBLE_EQ(o.rotateDegree(), c.out);
    }
    // At this magnitude neighbouring doubles lie far more than 360 apart, so subtracting 360 in a
    // loop would never change the value. Only the range is checked, as the exact remainder means
    // nothing here.
    o.setRotateDegree(1e300); // a huge value must not hang
    EXPECT_GE(o.rotateDegree(), 0);
    EXPECT_LT(o.rotateDegree(), 360);
}

TEST(BaseObject, RotationDragSnapsWithShift)
{
    struct Case {
        double start;
        double delta;
        quint64 flags;
        double out;
    };
    // Shift rounds the sum of start and delta to the nearest multiple of 15, with halves going up:
    // 7.5 gives 15, and -20 gives -15, that is 345. 350 + 5 = 355 rounds to 360 and wraps to 0.
    // Without Shift, or with Command, the sum is only normalised.
    const Case cases[] = {
        {10, 0, objects::kShiftKeyMask, 15},  {0, 7.5, objects::kShiftKeyMask, 15}, {0, -20, objects::kShiftKeyMask, 345},
        {350, 5, objects::kShiftKeyMask, 0},  {350, 20, objects::kShiftKeyMask, 15}, {350, 20, 0, 10},
        {10, 3.25, objects::kCommandKeyMask, 13.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.delta);
        TKRBaseObject o;
        o.setRotateDegree(c.start);
        // Starting the drag records the rotation that cancelling restores, so it has to come after
        // setRotateDegree and before rotateObject.
        o.startHandringTracekrWith(9);
        EXPECT_TRUE(o.isRotated());
        o.rotateObject(c.delta, c.flags);
        EXPECT_DOUBLE_EQ(o.rotateDegree(), c.out);
        o.cancelHandringTracker(); // puts the start rotation back
        EXPECT_DOUBLE_EQ(o.rotateDegree(), TKRBaseObject::normalizedDegree(c.start));
        EXPECT_EQ(o.handringTrackerNumber(), -1);
    }

    // On a locked object the whole drag sequence may be called, but the rotation stays at 30.
    TKRBaseObject locked;
    locked.setRotateDegree(30);
    locked.setLocked(true);
    locked.startHandringTracekrWith(10);
    locked.rotateObject(40, 0);
    EXPECT_EQ(locked.rotateDegree(), 30);
}

TEST(BaseObject, TrackerHitCodes)
{
    const QRectF frame(100, 100, 200, 100);
    struct Case {
        const char* what;
        bool locked;
        bool inGroup;
        QPointF point;
        int hit;
    };
    // Codes 1 to 8 are the resize handles, row by row from the top left, 9 to 12 the rotation
    // areas at the corners, 0 the body and -1 a miss. The frame spans (100, 100) to (300, 200), so
    // (94, 94) lies 6 units outside the corner, past the resize handle but still in the rotation
    // area. Locked objects and group members offer only their body.
    const Case cases[] = {
        {"resize handle over rotation handle", false, false, {101, 101}, 1},
        {"rotation band outside the resize handle", false, false, {94, 94}, 9},
        {"top middle", false, false, {200, 97}, 2},
        {"right middle", false, false, {302, 150}, 5},
        {"bottom right", false, false, {299, 199}, 8},
        {"rotate bottom right band", false, false, {306, 206}, 12},
        {"rotate top right band", false, false, {306, 94}, 10},
        {"rotate bottom left band", false, false, {94, 206}, 11},
        {"body", false, false, {150, 150}, 0},
        {"outside", false, false, {50, 50}, -1},
        {"locked: handle corner is body", true, false, {101, 101}, 0},
        {"locked: rotation band is outside", true, false, {94, 94}, -1},
        {"group member: handle corner is body", false, true, {101, 101}, 0},
        {"group member: rotation band is outside", false, true, {94, 94}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TKRBaseObject o;
        o.setLocked(c.locked);
        // The group flag reaches the object only through the tracker drawing, so this must precede
        // both isInGroup and hitTest.
        layOut(o, frame, c.inGroup);
        EXPECT_EQ(o.isInGroup(), c.inGroup);
        EXPECT_EQ(o.hitTest(c.point), c.hit);
    }
}

TEST(BaseObject, TrackersFollowTheRotation)
{
    TKRShapeObject s;
    s.setRotateDegree(90);
    const QRectF view(0, 0, 100, 50);
    // Builds the transform for this view before the trackers are laid out, so that they can follow
    // the rotation.
    s.createTransformStruct(view);
    layOut(s, view);
    // The top-left corner (0, 0) turns about the centre (50, 25) to (75, -25).
    EXPECT_EQ(s.hitTest({75, -25}), 1);
    EXPECT_EQ(s.hitTest({75, 75}), 3);
    EXPECT_EQ(s.hitTest({50, 25}), 0);
    // Turned back by 90 degrees about the centre, (5, 5) becomes (30, 70), which is below the
    // 50-unit-high frame.
    EXPECT_EQ(s.hitTest({5, 5}), -1); // inside the unturned frame only
    const QList<QPointF> points = s.getTrackerPointArray();
    ASSERT_EQ(points.size(), 4);
    EXPECT_NEAR(points[0].x(), 75, 1e-9);
    EXPECT_NEAR(points[0].y(), -25, 1e-9);
    EXPECT_NEAR(points[3].x(), 25, 1e-9); // bottom right (100, 50) turns to (25, 75)
    EXPECT_NEAR(points[3].y(), 75, 1e-9);
}

TEST(BaseObject, TrackerCorrectionAngles)
{
    // Indexed by hit code. The angles run counter-clockwise from the right edge: handle 5 is 0, 2
    // at the top is 90, 4 is 180 and 7 at the bottom is 270. Codes 9 to 12 repeat the angles of
    // the corners they surround, 1, 3, 6 and 8. The body, 13 and -1 give 0.
    const double expected[] = {0, 135, 90, 45, 180, 0, 225, 270, 315, 135, 45, 225, 315, 0};
    TKRBaseObject o;
    for (int h = 0; h <= 13; ++h)
        EXPECT_EQ(o.getTrackerCorrectionAngle(h), expected[h]) << h;
    EXPECT_EQ(o.getTrackerCorrectionAngle(-1), 0);
}

TEST(BaseObject, SelectionFrameIsDrawnOnlyWhenSelected)
{
    const QRectF frame(50, 50, 100, 100);
    // Draws one object's trackers on black, where neither the white handles nor the blue or yellow
    // outline can be mistaken for background.
    const auto render = [&](bool selected, bool locked, bool thumbnail) {
        TKRBaseObject o;
        o.setSelected(selected);
        o.setLocked(locked);
        o.drawSelect(thumbnail, false, false, false, false, false);
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        o.drawTracker(p, frame, true, false, false);
        // The painter is still in scope at the return, so painting is ended explicitly before the
        // image is handed out.
        p.end();
        return image;
    };
    // Whether the colour shows within a pixel of the point (lines may fall on
    // either side of a pixel edge).
    const auto near = [](const QImage& image, int x, int y, QColor color) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.pixelColor(x + dx, y + dy) == color)
                    return true;
        return false;
    };
    const QImage selected = render(true, false, false);
    EXPECT_EQ(selected.pixelColor(150, 150), QColor(Qt::white)); // bottom-right handle filled white
    // The point (70, 50) lies on the top edge between the corner handle at x 50 and the middle one
    // at x 100, so it shows the outline alone.
    EXPECT_TRUE(near(selected, 70, 50, QColor(0, 0, 255)));       // body stroked blue
    EXPECT_FALSE(near(render(false, false, false), 150, 150, QColor(Qt::white)));
    EXPECT_FALSE(near(render(true, false, true), 70, 50, QColor(0, 0, 255))); // thumbnail: nothing
    const QImage locked = render(true, true, false);
    EXPECT_TRUE(near(locked, 70, 50, QColor(255, 222, 0)));
    EXPECT_FALSE(near(locked, 150, 150, QColor(Qt::white))); // no handles on a locked object
}

TEST(BaseObject, RealSizeSwapsWhenTurnedSideways)
{
    struct Case {
        double degree;
        QSizeF size;
    };
    // Width and height swap from 45 up to but not including 135 degrees, and again from 225 up to
    // 315. The cases sit on these limits: 45 and 225 swap, 135 and 315 do not, nor does 44.9.
    for (const Case& c : {Case{45, {50, 100}}, Case{270, {50, 100}}, Case{135, {100, 50}}, Case{315, {100, 50}},
                          Case{0, {100, 50}}, Case{225, {50, 100}}, Case{44.9, {100, 50}}}) {
        SCOPED_TRACE(c.degree);
        TKRBaseObject o;
        o.setRect({0, 0, 100, 50});
        o.setRotateDegree(c.degree);
        EXPECT_EQ(o.realObjectSize(), c.size);
    }

    TKRBaseObject o;
    o.setRect({0, 0, 100, 50});
    o.setRotateDegree(90);
    // The size is given as seen on the page, so at 90 degrees 80 by 40 is stored as 40 by 80. The
    // centre (50, 25) stays put, which gives x = 50 - 20 = 30 and y = 25 - 40 = -15.
    o.setRealObjectSize({80, 40});
    expectRect(o.getRect(), {30, -15, 40, 80});
    o.setRotateDegree(0);
    o.setRealObjectSize({60, 10});
    expectRect(o.getRect(), {20, 20, 60, 10});
}

TEST(BaseObject, RealRectDuringAResize)
{
    TKRShapeObject s;
    s.setRect({0, 0, 100, 100});
    s.setRotateDegree(90);
    s.startHandringTracekrWith(5);
    // Handle 5 pulls the right edge out by 100. In the shape's own frame the centre moves 50 to
    // the right; turned by 90 degrees, that is 50 down, to (50, 100) on the page. A 200 by 100
    // rectangle around that point starts at (-50, 50).
    s.resizeObject({100, 0}, 5, 0, true, {});
    expectRect(s.getRect(), {0, 0, 200, 100});
    // The centre moved right in the shape's own frame, i.e. down on the page.
    expectRect(s.getRealRect(), {-50, 50, 200, 100});
    s.setGroupResize(true); // the group works in page coordinates itself
    expectRect(s.getRealRect(), {0, 0, 200, 100});
    s.setGroupResize(false);
    // Ending the drag stores the corrected rectangle. Until then getRect returns the uncorrected
    // one and getRealRect works the correction out.
    s.endHandringTracker();
    expectRect(s.getRect(), {-50, 50, 200, 100});
    EXPECT_EQ(s.handringTrackerNumber(), -1);
    expectRect(s.getRealRect(), {-50, 50, 200, 100});
}

TEST(BaseObject, TypesAndFlips)
{
    // Types 3 and 4 count as the same type in either order; the other pairs tried here match only
    // when equal.
    EXPECT_TRUE(TKRBaseObject::isEqualObjectType(3, 4));
    EXPECT_TRUE(TKRBaseObject::isEqualObjectType(4, 3));
    EXPECT_TRUE(TKRBaseObject::isEqualObjectType(1, 1));
    EXPECT_FALSE(TKRBaseObject::isEqualObjectType(2, 3));
    EXPECT_FALSE(TKRBaseObject::isEqualObjectType(0, 1));

    TKRBaseObject o;
    o.setRotateDegree(30);
    // A base object is mirrored through its angle alone: horizontally d becomes 360 - d,
    // vertically 180 - d, then normalised. For 300 the vertical flip gives -120, hence 240. No
    // reverse flag is set, and a locked object keeps its angle.
    o.reverceHorz();
    EXPECT_DOUBLE_EQ(o.rotateDegree(), 330);
    o.setRotateDegree(30);
    o.reverceVert();
    EXPECT_DOUBLE_EQ(o.rotateDegree(), 150);
    o.setRotateDegree(300);
    o.reverceVert();
    EXPECT_DOUBLE_EQ(o.rotateDegree(), 240);
    EXPECT_FALSE(o.isHReverse());
    o.setLocked(true);
    o.reverceHorz();
    EXPECT_DOUBLE_EQ(o.rotateDegree(), 240);
    EXPECT_FALSE(o.canMove());
    EXPECT_FALSE(o.canReverse());
}

TEST(BaseObject, PropertyDictionary)
{
    TKRBaseObject o;
    o.setAttributes({{objects::kAppMenuAngle, 370.3}});
    // The angle passes through single precision on its way in, so the expected value starts from
    // 370.3f; comparing with 10.3 would fail.
    EXPECT_DOUBLE_EQ(o.rotateDegree(), double(370.3f) - 360);
    o.setAttributes({{"Other", 1}}); // no angle: rotation unchanged
    EXPECT_DOUBLE_EQ(o.rotateDegree(), double(370.3f) - 360);
    o.setAttribute(-90, objects::kAppMenuAngle);
    EXPECT_EQ(o.attribute(objects::kAppMenuAngle).toDouble(), 270);
    EXPECT_FALSE(o.attribute("Other").isValid());
    QVariantMap attributes;
    o.setRect({1, 2, 3, 4});
    EXPECT_EQ(o.getRectAndAttributes(&attributes), QRectF(1, 2, 3, 4));
    EXPECT_EQ(attributes.value(objects::kAppMenuAngle).toDouble(), 270);

    // This overload applies the attributes together with the rectangle.
    o.setRect({5, 5, 5, 5}, {{objects::kAppMenuAngle, 10}});
    EXPECT_EQ(o.getRect(), QRectF(5, 5, 5, 5));
    EXPECT_EQ(o.rotateDegree(), 10);

    o.setLocked(true); // a locked object cannot rotate
    o.setAttributes({{objects::kAppMenuAngle, 45}});
    o.setAttribute(45, objects::kAppMenuAngle);
    EXPECT_EQ(o.rotateDegree(), 10);
}

TEST(BaseObject, EffectPartsSkipMixedEffects)
{
    TKRBaseObject o;
    ImageEffect source;
    // -1 marks a mixed value, as when several objects differ. Such an effect is skipped with all
    // its settings, so the range 99 below is not taken over and the default 10 remains. 0 is a
    // definite value: the invisible effect is off, yet its rate 7 is still copied.
    source.setIsEnableDropShadow(-1);
    source.setDropShadowRange(99);
    source.setIsEnableKeyLine(1);
    source.setKeyLineColor(1, 2, 3);
    source.setKeyLineWidth(12);
    source.setIsEnableInvisible(0);
    source.setInvisibleApplyRate(7);
    source.setIsEnableTone(1);
    source.setToneColorExposure(50);
    o.setImageEffectParts(source);
    const auto e = o.imageEffect();
    EXPECT_EQ(e->isEnableDropShadow(), 0);
    EXPECT_EQ(e->dropShadowRange(), 10);
    EXPECT_EQ(e->isEnableKeyLine(), 1);
    EXPECT_EQ(e->keylineColor().blue, 3);
    EXPECT_EQ(e->keyLineWidth(), 12);
    EXPECT_EQ(e->isEnableInvisible(), 0);
    EXPECT_EQ(e->invisibleApplyRate(), 7);
    EXPECT_EQ(e->isEnableTone(), 0); // tone is the photo box's business
    EXPECT_EQ(e->toneColorExposure(), 0);

    // Unlike the part-wise copy, this stores the very pointer passed in, so the caller and the
    // object share one effect afterwards.
    auto given = std::make_shared<ImageEffect>();
    o.setImageEffect(given);
    EXPECT_EQ(o.imageEffect(), given);
}

TEST(BaseObject, CopyCarriesStateAndADeepEffect)
{
    TKRBaseObject o;
    o.setSelected(true);
    o.setLocked(true);
    o.setIsDescription(true);
    o.setRect({1, 2, 3, 4});
    o.setRotateDegree(33);
    o.imageEffect()->setKeyLineWidth(20);
    layOut(o, {0, 0, 10, 10});
    const auto c = o.copy();
    EXPECT_EQ(c->objectType(), -1);
    EXPECT_TRUE(c->isSelected());
    EXPECT_TRUE(c->isLocked());
    EXPECT_TRUE(c->isDescription());
    EXPECT_EQ(c->getRect(), QRectF(1, 2, 3, 4));
    EXPECT_EQ(c->rotateDegree(), 33);
    EXPECT_EQ(c->imageEffect()->keyLineWidth(), 20);
    // The effect must be a separate instance, otherwise editing the copy would change the original
    // too.
    EXPECT_NE(c->imageEffect(), o.imageEffect());
    EXPECT_EQ(c->trackerPath(0), o.trackerPath(0));
    // Tracker paths are copied but the corner points are not; the copy has none until its own
    // trackers are drawn.
    EXPECT_TRUE(c->getTrackerPointArray().isEmpty());
}

TEST(BaseObject, ArchiveRoundTrip)
{
    TKRBaseObject o;
    o.setSelected(true);
    o.setLocked(true);
    o.setIsDescription(true);
    o.setRect({0.1, 2, 300.25, 40});
    o.setRotateDegree(12.3);
    // The mixed marker does not survive archiving: -1 is read back as 1.
    o.imageEffect()->setIsEnableKeyLine(-1);
    layOut(o, {10, 10, 50, 20});

    const auto d = roundTrip(o);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->objectType(), -1);
    EXPECT_FALSE(d->isSelected());
    EXPECT_TRUE(d->isLocked());
    EXPECT_TRUE(d->isDescription());
    // The rectangle is not narrowed as the rotation is; 0.1 passed through single precision would
    // not compare equal here.
    EXPECT_EQ(d->getRect(), QRectF(0.1, 2, 300.25, 40));
    EXPECT_EQ(d->rotateDegree(), double(float(12.3))); // doubles come back at single precision
    EXPECT_EQ(d->imageEffect()->isEnableKeyLine(), 1);
    EXPECT_TRUE(d->isRedrawDisplay());
    EXPECT_TRUE(d->getTrackerPointArray().isEmpty());
    EXPECT_EQ(d->readImageSizeVal(), 640);
    // The archived tracker paths still hit-test like the original's.
    EXPECT_EQ(d->hitTest({30, 20}), 0);
    EXPECT_EQ(d->hitTest({0, 0}), -1);
    layOut(*d, {10, 10, 50, 20});
    EXPECT_EQ(d->getTrackerPointArray().size(), 4);
}

TEST(BaseObject, DamagedArchivesDecodeSafely)
{
    platform::ArchiveEncoder coder(TKRBaseObject::kClassName);
    // Each entry has a wrong shape: text among the numbers, a path list that is too short, a point
    // without y. Bad entries are dropped one by one and the object still decodes, with an empty
    // rectangle and path. The effect, absent from this archive, gets its defaults.
    coder.encodeValue("_Rect", QVariantList{1, 2, "x", 4});
    coder.encodeValue("_trackerPaths0", QVariantList{1, 2, 3});
    coder.encodeValue("_pntTranslate", QVariantMap{{"x", 1}});
    const auto decoder = platform::ArchiveDecoder::fromData(coder.encodedData(), TKRBaseObject::archiveClasses());
    ASSERT_TRUE(decoder);
    const auto d = TKRBaseObject::objectWithCoder(*decoder);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->getRect().isNull());
    EXPECT_TRUE(d->trackerPath(0).isEmpty());
    EXPECT_EQ(d->hitTest({0, 0}), -1);
    ASSERT_TRUE(d->imageEffect());
    EXPECT_EQ(d->imageEffect()->dropShadowSize(), 100);

    // The decoder accepts this class because the list passed to it allows the name. It is
    // objectWithCoder that finds no object type for it and returns null.
    platform::ArchiveEncoder unknown("TKRNothing");
    const auto u = platform::ArchiveDecoder::fromData(unknown.encodedData(), {"TKRNothing"});
    ASSERT_TRUE(u);
    EXPECT_FALSE(TKRBaseObject::objectWithCoder(*u));
}

TEST(BaseObject, ArchivedNumbersReadFiniteAndRotationsInRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double hostile;  // every effect, mixer and transform number of the archive
        double rotation; // the archived rotation
        double expectedRotation;
    } cases[] = {
        {"not a number", nan, nan, 0},
        {"infinity", inf, -inf, 0},
        {"beyond single precision", 1e300, -1e300, 0},
        {"negative turn", nan, -90, 270},
        {"more than a full turn", inf, 725, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TKRBaseObject o;
        const auto effect = o.imageEffect();
        effect->setDropShadowSize(c.hostile);
        effect->setKeyLineWidth(c.hostile);
        effect->setToneColorGamma(c.hostile);
        effect->setEffectValue("keyLineWidth", c.hostile, c.hostile, c.hostile);
        for (int i = 0; i < 12; ++i)
            effect->channelmixer()->setCoefficient(i, c.hostile);
        platform::ArchiveEncoder coder = o.archive();
        // Written straight into the archive because setRotateDegree would normalise the value
        // first. Encoding a key again replaces what archive() stored under it.
        coder.encodeDouble("_RotationDegree", c.rotation);
        coder.encodeDouble("_RotationDegreeStart", c.rotation);
        for (const char* key : {"_tATS.m11", "_tATS.m22", "_tATS.tX"})
            coder.encodeDouble(key, c.hostile);
        const auto decoder = platform::ArchiveDecoder::fromData(coder.encodedData(), TKRBaseObject::archiveClasses());
        ASSERT_TRUE(decoder);
        const auto d = TKRBaseObject::objectWithCoder(*decoder);
        ASSERT_TRUE(d);
        // 1e300 does not fit single precision and so counts as infinite, giving 0. Finite angles
        // are normalised as in the setter: -90 gives 270 and 725 gives 5.
        EXPECT_EQ(d->rotateDegree(), c.expectedRotation);
        const QTransform t = d->transform();
        for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
            EXPECT_TRUE(std::isfinite(v));
        const auto e = d->imageEffect();
        EXPECT_EQ(e->dropShadowSize(), 0);
        EXPECT_EQ(e->keyLineWidth(), 0);
        EXPECT_EQ(e->toneColorGamma(), 0);
        const QVariantMap row = e->effectValueDic().value("keyLineWidth").toMap();
        for (const char* k : {"min", "max", "default"})
            EXPECT_TRUE(std::isfinite(row.value(k).toDouble())) << k;
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(e->channelmixer()->coefficient(i), 0) << i;
    }
}

TEST(BaseObject, ObservedPathsGoToTheOpenAlbum)
{
    // Stands in for the open book and records the watched paths, so the test can see which calls
    // were forwarded. The remaining overrides only satisfy the interface.
    struct FakeAlbum : ObjectsAlbumServices {
        QStringList watched;
        void addObservedPath(const QString& path) override { watched << path; }
        void removeObservedPath(const QString& path) override { watched.removeAll(path); }
        QImage thumbImage(const QString&) const override { return {}; }
        void addThumbImage(const QImage&, const QString&) override {}
        int saveMode() const override { return 1; }
    } album;

    TKRBaseObject::addObservedPath("/no/album/yet.jpg"); // no book open: nothing happens
    {
        // Makes the fake the current album for this block only. Leaving the block clears the
        // instance, which must not go on pointing at a local object.
        ObjectsAlbumServices::Scoped open(&album);
        TKRBaseObject::addObservedPath("/a.jpg");
        TKRBaseObject::addObservedPath("/b.jpg");
        TKRBaseObject::removeObservedPath("/a.jpg");
    }
    EXPECT_EQ(ObjectsAlbumServices::instance(), nullptr);
    EXPECT_EQ(album.watched, QStringList{"/b.jpg"});
}

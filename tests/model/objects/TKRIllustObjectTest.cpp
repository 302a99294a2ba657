/*
 * Checks illustration objects from the outside: layout and fixed state, the archive round trip,
 * what is drawn when a picture is absent, and how thumbnails and output use a picture that exists.
 * The drawing tests take an object from illustration(), choose a Mode with setMode, draw it on a
 * Canvas and sample single pixels. Existing pictures are written beforehand in the colour
 * kPicture, so a sampled pixel tells whether the picture, an outline or bare white was drawn.
 */
#include "BoxTestSupport.h"

#include "model/objects/TKRIllustObject.h"

#include <gtest/gtest.h>

using namespace boxtest;

namespace {

const QColor kPicture(40, 160, 90);

// An empty path leaves the image path unset, which the outline test needs as a case apart from a
// path whose file does not exist. The size 300 x 150 matches the PNG files written by the other
// tests.
std::unique_ptr<TKRIllustObject> illustration(const QString& path)
{
    auto object = std::make_unique<TKRIllustObject>();
    object->setRect(kDrawFrameUm);
    if (!path.isEmpty())
        object->setImagePath(path, path, QSizeF(300, 150), false, true);
    return object;
}

} // namespace

TEST(TKRIllustObject, IsAnUnfixedBoxOfTypeZero)
{
    TKRIllustObject object;
    EXPECT_EQ(object.objectType(), TKRBaseObject::IllustType);
    EXPECT_FALSE(object.isFixed());
    // Setting the flag has no effect on this type: isFixed() still answers false afterwards.
    object.setFixed(true);
    EXPECT_FALSE(object.isFixed());

    object.setLayoutBox(QRectF(100, 200, 3000, 4000), 30);
    EXPECT_EQ(object.getRect(), QRectF(100, 200, 3000, 4000));
    EXPECT_DOUBLE_EQ(object.getDegree(), 30);
    EXPECT_TRUE(object.canMove());
    EXPECT_TRUE(object.canResize());

    const auto copy = object.copy();
    EXPECT_EQ(copy->objectType(), TKRBaseObject::IllustType);
    EXPECT_EQ(copy->archiveClassName(), TKRIllustObject::kClassName);

    const auto decoder =
        platform::ArchiveDecoder::fromData(object.archive().encodedData(), TKRBaseObject::archiveClasses());
    ASSERT_TRUE(decoder);
    const auto decoded = TKRBaseObject::objectWithCoder(*decoder);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->objectType(), TKRBaseObject::IllustType);
    EXPECT_TRUE(decoded->canMove());
}

TEST(TKRIllustObject, OutlinesStandInForMissingPictures)
{
    struct Case {
        const char* name;
        bool withPath;
        Mode mode;
        QColor outline; // invalid: nothing drawn
    };
    const Case cases[] = {
        {"no path on the canvas", false, Mode::Canvas, QColor(85, 85, 85)},
        {"no path in preview", false, Mode::Preview, QColor()},
        {"no path in output", false, Mode::Export, QColor()},
        {"missing file on the canvas", true, Mode::Canvas, Qt::red},
        {"missing file in output", true, Mode::Export, Qt::red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = illustration(c.withPath ? boxtest::sandboxPath("missing.png") : QString());
        setMode(*object, c.mode);
        Canvas canvas;
        EXPECT_TRUE(canvas.draw(*object, kDrawFrame, kDrawRatio));
        if (!c.outline.isValid()) {
            EXPECT_TRUE(canvas.isBlank());
            continue;
        }
        // (50, 100) has to lie on the outline and (150, 100) on the cross, so these points are
        // tied to kDrawFrame; another frame needs other points.
        expectColor(canvas.at(50, 100), c.outline);
        // No placeholder picture; a cross only for a missing file.
        expectColor(canvas.at(60, 60), Qt::white);
        expectColor(canvas.at(150, 100), c.withPath ? QColor(Qt::red) : QColor(Qt::white));
    }
}

TEST(TKRIllustObject, ThumbnailsShareOneReadAndAdjustEachForItself)
{
    boxtest::FakeAlbum album;
    // Declared after the album, so it is destroyed first and the fake is still alive for as long
    // as it is installed.
    ObjectsAlbumServices::Scoped installed(&album);
    const QString path = boxtest::writePng(QStringLiteral("illustration.png"), 300, 150, kPicture);
    auto plain = illustration(path);
    auto toned = illustration(path);
    // The effect is copied, changed and then set as a whole, so the tone belongs to this object
    // and plain keeps its unadjusted effect.
    auto effect = std::make_shared<ImageEffect>(*toned->imageEffect());
    effect->setIsEnableTone(1);
    effect->setToneColorExposure(60);
    toned->setImageEffect(effect);

    Canvas first, second;
    setMode(*plain, Mode::Thumbnail);
    setMode(*toned, Mode::Thumbnail);
    ASSERT_TRUE(first.draw(*plain, kDrawFrame, kDrawRatio));
    ASSERT_TRUE(second.draw(*toned, kDrawFrame, kDrawRatio));
    // Two draws but one add: the second object has to find the thumbnail stored under the same
    // path. Its longer side is limited to 100, so the 300 x 150 picture cannot be stored at full
    // size.
    EXPECT_EQ(album.thumbAdds, 1);
    ASSERT_TRUE(album.thumbs.contains(path));
    EXPECT_LE(std::max(album.thumbs.value(path).width(), album.thumbs.value(path).height()), 100);
    expectColor(first.at(150, 100), kPicture);
    EXPECT_GT(second.at(150, 100).green(), kPicture.green() + 20) << "only the toned one is adjusted";
    // The shared picture stays unadjusted.
    expectColor(album.thumbs.value(path).pixelColor(10, 10), kPicture);
}

TEST(TKRIllustObject, DrawsAsDescriptionAndForOutput)
{
    const QString path = boxtest::writePng(QStringLiteral("described.png"), 300, 150, kPicture);
    auto object = illustration(path);
    object->setIsDescription(true);
    for (const Mode mode : {Mode::Export, Mode::Preview, Mode::Canvas}) {
        setMode(*object, mode);
        Canvas canvas;
        ASSERT_TRUE(canvas.draw(*object, kDrawFrame, kDrawRatio, 1, 300, false));
        expectColor(canvas.at(150, 100), kPicture);
    }
    EXPECT_FALSE(object->drawPreviewImage().isNull()) << "canvas and preview keep the picture's preview";
    EXPECT_TRUE(object->sloppyImage().isNull());
}

/*
 * Draws boxes with small synthetic photos into in-memory canvases and checks pixel colours, return
 * values and the images a box keeps. Most tests follow one path: a photo is written to the
 * sandbox, a box is built on it, effects are set, setMode picks canvas, preview, export or
 * thumbnail drawing, and a few pixels are probed where the geometry fixes the colour. The later
 * tests draw the same scene by two routes and compare the results, exactly or within a stated
 * tolerance. The picture cache is a singleton shared by the tests, so those that count decodes
 * empty it first and compare differences, not totals.
 */
#include "BoxTestSupport.h"
#include "FakeAppDelegate.h"

#include "foundation/TKRImageCache.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/ImageReader.h"
#include "platform/JpegCodec.h"

#include <QFile>
#include <QLinearGradient>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <thread>

using namespace boxtest;

namespace {

// The three channels differ widely, so a swapped channel order shows as a wrong colour: with red
// and blue exchanged this would read (40, 120, 200).
const QColor kPhoto(200, 120, 40);

// A box whose photo file lies where it is (no copy into the image cache).
std::unique_ptr<TKRBoxObject> boxWithFile(const QRectF& frame, const QString& path, const QSizeF& pixels)
{
    auto box = std::make_unique<TKRBoxObject>();
    box->setRect(frame);
    // The working and the original path are the same here. The pixel size is passed in by the
    // caller, so a box can be given a size even for a path where no file exists.
    box->setImagePath(path, path, pixels, false, true);
    return box;
}

std::unique_ptr<TKRBoxObject> photoBox(const QColor& colour = kPhoto)
{
    // 300 x 150 has the 2:1 shape of the box, so at zoom 1 the photo fills it exactly, with
    // neither a margin nor a trimmed part.
    return boxWithFile(kDrawFrameUm, boxtest::writePng(QStringLiteral("photo.png"), 300, 150, colour), QSizeF(300, 150));
}

// Turns on a drop shadow with fixed size, range and opacity; the spread is the caller's, and 0
// asks for an unblurred shadow. The angle is left as it was. A test that wants another range or
// size has to set it after this call, or it is overwritten here.
void shadow(TKRBaseObject& object, double spread)
{
    ImageEffect& e = *object.imageEffect();
    e.setIsEnableDropShadow(1);
    e.setDropShadowSize(100);
    e.setDropShadowRange(20);
    e.setDropShadowSpread(spread);
    e.setDropShadowAlpha(50);
}

// Maps fractions of the drawn box to a canvas pixel, truncating to whole pixels. The drawn box is
// 200 x 100 with its corner at (50, 50), so at(0.3, 0.7) gives (110, 120).
QPoint at(double fx, double fy)
{
    return QPoint(int(kDrawFrame.x() + fx * kDrawFrame.width()), int(kDrawFrame.y() + fy * kDrawFrame.height()));
}

// A 2400 x 1600 camera-like JPEG: smooth shading under large patches of colour.
QString cameraPhoto(const QString& name)
{
    // Both sides divide by 8, so the reduced reads come out whole: 300 x 200 at an eighth and 600
    // x 400 at a quarter.
    QImage picture(2400, 1600, QImage::Format_RGB32);
    QPainter p(&picture);
    QLinearGradient g(0, 0, 2400, 1600);
    g.setColorAt(0, QColor(230, 180, 90));
    g.setColorAt(1, QColor(40, 90, 160));
    p.fillRect(picture.rect(), g);
    p.fillRect(QRect(300, 200, 600, 500), QColor(30, 140, 60));
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(1300, 700, 800, 700));
    // The painter has to finish before the picture is encoded, as it is still active on the image
    // until then.
    p.end();
    const QString path = boxtest::sandboxPath(name);
    platform::JpegCodec::EncodeOptions options;
    options.quality = 92;
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void. After a failure the path is still returned and the test goes on.
    EXPECT_TRUE(platform::JpegCodec::writeFile(path, platform::JpegCodec::encode(picture, options), false));
    return path;
}

// Answers thumbnail requests from a table the test fills. A path that is not in the table yields a
// null image, which stands for a photo without a cached thumbnail.
struct FakeDelegate : testsupport::FakeAppDelegate {
    QHash<QString, QImage> thumbnails;
    QImage autolayoutSmallThumbnail(const QString& path) const override { return thumbnails.value(path); }
};

} // namespace

// The cached bitmap follows the 3:2 frame but its width stops at 640, and 640 * 2000 / 3000 rounds
// to 427. Dragging halves that to 320 x 213, and dragging with a shadow halves it again to 160 x
// 107.
TEST(TKRBoxObjectDrawing, CanvasBitmapIsCappedByThePreviewSize)
{
    // 3000 x 2000 view units, drawn onto a target a tenth of that size.
    const QString path = boxtest::writePng(QStringLiteral("big.png"), 300, 200, kPhoto);
    struct Case {
        const char* name;
        bool dragging;
        double spread; // -1: no shadow
        QSize bitmap;
        QSize shadowImage;
    };
    const Case cases[] = {
        {"still", false, -1, {640, 427}, {}},
        {"dragged", true, -1, {320, 213}, {}},
        {"dragged with a shadow", true, 30, {160, 107}, {}},
        // No blur: an unblurred shadow of the drawn size, nothing divided by 0.
        {"shadow of spread 0", false, 0, {640, 427}, {3000, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame is 30000 x 20000 in the box's own units; at the ratio 0.1 used below that
        // makes the 3000 x 2000 view units passed to draw.
        auto box = boxWithFile(QRectF(0, 0, 30000, 20000), path, QSizeF(300, 200));
        if (c.spread >= 0)
            shadow(*box, c.spread);
        setMode(*box, Mode::Canvas, c.dragging);
        Canvas canvas(QSize(320, 220), 0.1);
        ASSERT_TRUE(canvas.draw(*box, QRectF(0, 0, 3000, 2000), 0.1));
        EXPECT_EQ(box->cachedDrawImage().size(), c.bitmap);
        // An empty expected size means the case does not check the shadow image; it does not claim
        // that there is none.
        if (!c.shadowImage.isEmpty()) {
            EXPECT_EQ(box->cachedDropShadowImage().size(), c.shadowImage);
        }
        // The canvas shows the frame at a tenth, 300 x 200 pixels, so this pixel is the middle of
        // the photo.
        expectColor(canvas.at(150, 100), kPhoto);
    }
}

// QImage::cacheKey identifies one particular image content, so an equal key after a second draw
// shows that the image was kept, and a new key that it was built again. Comparing pixels could not
// tell the two apart, since a rebuilt image looks the same.
TEST(TKRBoxObjectDrawing, UnchangedBoxRedrawsFromItsCachesAndZoomRebuildsThemOnce)
{
    boxtest::FakeAlbum album;
    ObjectsAlbumServices::Scoped installed(&album);
    auto box = photoBox();
    shadow(*box, 30);
    Canvas canvas;
    ASSERT_TRUE(canvas.draw(*box, kDrawFrame, kDrawRatio));
    EXPECT_EQ(album.watched, QStringList{box->imagePath()}) << "watched once its preview is read";
    const qint64 preview = box->drawPreviewImage().cacheKey();
    const qint64 content = box->cachedDrawImage().cacheKey();
    const qint64 shadowKey = box->cachedDropShadowImage().cacheKey();

    // The photo is never read again: drawing goes on without its file.
    ASSERT_TRUE(QFile::remove(box->imagePath()));
    ASSERT_TRUE(canvas.draw(*box, kDrawFrame, kDrawRatio));
    EXPECT_EQ(box->cachedDrawImage().cacheKey(), content);
    EXPECT_EQ(box->cachedDropShadowImage().cacheKey(), shadowKey);

    // Frame, ratio and zoom are doubled together, as for the same box seen at twice the size. The
    // frame's 400 x 200 lies below the 640 cap, so the new bitmap takes exactly that size.
    const QRectF zoomed(100, 100, 400, 200);
    Canvas larger(QSize(600, 400));
    ASSERT_TRUE(larger.draw(*box, zoomed, 2 * kDrawRatio, 2));
    const qint64 rebuilt = box->cachedDrawImage().cacheKey();
    EXPECT_NE(rebuilt, content);
    EXPECT_EQ(box->cachedDrawImage().size(), QSize(400, 200));
    EXPECT_EQ(box->drawPreviewImage().cacheKey(), preview) << "the preview serves every zoom";
    expectColor(larger.at(300, 200), kPhoto);
    // A second draw at the new zoom must keep the new bitmap; otherwise the box would rebuild on
    // every draw once it had been zoomed.
    ASSERT_TRUE(larger.draw(*box, zoomed, 2 * kDrawRatio, 2));
    EXPECT_EQ(box->cachedDrawImage().cacheKey(), rebuilt);
    EXPECT_EQ(album.watched.size(), 1);
}

// The two kinds of missing picture differ in their answer. A box that never had a photo draws
// successfully, and in preview and export leaves the canvas untouched. A box whose file is gone
// returns false in both modes tried here, yet still draws its red cross.
TEST(TKRBoxObjectDrawing, EmptyAndVanishedPhotosDrawTheirStandIns)
{
    const QColor darkGrey(85, 85, 85);
    struct Case {
        const char* name;
        bool vanished;
        Mode mode;
        bool answer;
        bool blank;
    };
    const Case cases[] = {
        {"empty on the canvas", false, Mode::Canvas, true, false},
        {"empty in preview", false, Mode::Preview, true, true},
        {"empty in export", false, Mode::Export, true, true},
        {"vanished on the canvas", true, Mode::Canvas, false, false},
        {"vanished in export", true, Mode::Export, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The path gone.png is never written, so the box has a path and a pixel size but no file.
        // The default-constructed box has no path at all.
        auto box = c.vanished ? boxWithFile(kDrawFrameUm, boxtest::sandboxPath("gone.png"), QSizeF(300, 150))
                              : std::make_unique<TKRBoxObject>();
        box->setRect(kDrawFrameUm);
        setMode(*box, c.mode);
        Canvas canvas;
        EXPECT_EQ(canvas.draw(*box, kDrawFrame, kDrawRatio), c.answer);
        EXPECT_EQ(canvas.isBlank(), c.blank);
        if (c.blank)
            continue;
        // Outline and, for a vanished photo, both diagonals.
        expectColor(canvas.at(50, 100), c.vanished ? QColor(Qt::red) : darkGrey, 2);
        // (150, 100) is the centre of the box, where both diagonals cross.
        if (c.vanished)
            expectColor(canvas.at(150, 100), Qt::red, 2);
        // The placeholder picture, dimmed.
        const QColor inside = canvas.at(60, 60);
        // At x 60 the diagonals run at y 55 and 145, so this pixel lies clear of them. The range
        // 201 to 249 shuts out white paper and the red lines, which have red 255, as well as the
        // dark grey outline at 85.
        EXPECT_LT(inside.red(), 250);
        EXPECT_GT(inside.red(), 200);
    }
}

// Each mask is split in half, so that one probe in each region tells which layer ended on top.
// Where the sloppy base is opaque the photo is erased, and there the light part of the pattern is
// filled with the frame colour.
TEST(TKRBoxObjectDrawing, SloppyBorderAndStencilComposite)
{
    // The sloppy base is opaque on its left half; the pattern light on top.
    QImage base(40, 40, QImage::Format_RGBA8888);
    base.fill(Qt::transparent);
    QImage pattern(40, 40, QImage::Format_RGBA8888);
    pattern.fill(Qt::black);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 20; ++x)
            base.setPixelColor(x, y, Qt::white);
        for (int x = 0; x < 40 && y < 20; ++x)
            pattern.setPixelColor(x, y, Qt::white);
    }
    // The base picture is read from a fixed place and not from a path given to the box, so it must
    // exist before the first draw. QImage::save creates no folders, hence the mkpath.
    QDir().mkpath(QFileInfo(TKRUtils::sloppyBorderBaseImagePath()).absolutePath());
    ASSERT_TRUE(base.save(TKRUtils::sloppyBorderBaseImagePath(), "PNG"));
    const QString patternPath = boxtest::writePng(QStringLiteral("pattern.png"), pattern);
    // The stencil lets the photo through on its left half.
    QImage stencil(40, 40, QImage::Format_RGBA8888);
    stencil.fill(Qt::black);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x)
            stencil.setPixelColor(x, y, Qt::white);
    const QString stencilPath = boxtest::writePng(QStringLiteral("stencil.png"), stencil);
    const QColor frameColour(10, 20, 200);

    // The same pixels are expected in both modes, although the canvas keeps its composed bitmap
    // and the export does not.
    for (const Mode mode : {Mode::Canvas, Mode::Export}) {
        SCOPED_TRACE(mode == Mode::Canvas ? "canvas" : "export");
        auto sloppy = photoBox();
        sloppy->setSloppyBorder({}, patternPath, patternPath, ColorRGB(10, 20, 200), false, true);
        setMode(*sloppy, mode);
        Canvas a;
        ASSERT_TRUE(a.draw(*sloppy, kDrawFrame, kDrawRatio));
        const QPoint topLeft = at(0.3, 0.3), bottomLeft = at(0.3, 0.7), right = at(0.7, 0.5);
        expectColor(a.at(topLeft.x(), topLeft.y()), frameColour);   // frame over the erased photo
        expectColor(a.at(bottomLeft.x(), bottomLeft.y()), Qt::white); // erased, no frame
        expectColor(a.at(right.x(), right.y()), kPhoto);

        auto cut = photoBox();
        cut->setStencil(stencilPath, stencilPath, true);
        setMode(*cut, mode);
        Canvas b;
        ASSERT_TRUE(b.draw(*cut, kDrawFrame, kDrawRatio));
        const QPoint left = at(0.3, 0.5);
        expectColor(b.at(left.x(), left.y()), kPhoto);
        // Where the stencil is black the photo is cut away and the white canvas shows through.
        expectColor(b.at(right.x(), right.y()), Qt::white);
    }
}

// At zoom 0.5 the 10 unit band lies at x 90 to 100, inside the box, whose left edge is at x 50.
// With a photo that fills the box the band moves to x 40 to 50, so it has to be drawn outside the
// box's frame.
TEST(TKRBoxObjectDrawing, KeyLineFollowsThePhotosEdge)
{
    auto box = photoBox();
    box->setImageZoomingInBox(0.5); // the photo covers the middle half of the box
    ImageEffect& e = *box->imageEffect();
    e.setIsEnableKeyLine(1);
    e.setKeyLineColor(0, 0, 255);
    e.setKeyLineWidth(12); // 12 px at 300 dpi: 10 view units at this ratio
    setMode(*box, Mode::Canvas);
    Canvas canvas;
    ASSERT_TRUE(canvas.draw(*box, kDrawFrame, kDrawRatio));
    // Photo from x 100 to 200: the band lies round it inside the box.
    expectColor(canvas.at(150, 100), kPhoto);
    expectColor(canvas.at(95, 100), Qt::blue);
    expectColor(canvas.at(70, 100), Qt::white);
    // The margin outside the box is filled only where the photo reaches it.
    expectColor(canvas.at(45, 100), Qt::white);

    auto full = photoBox();
    full->imageEffect()->setIsEnableKeyLine(1);
    full->imageEffect()->setKeyLineColor(0, 0, 255);
    full->imageEffect()->setKeyLineWidth(12);
    Canvas other;
    ASSERT_TRUE(other.draw(*full, kDrawFrame, kDrawRatio));
    expectColor(other.at(45, 100), Qt::blue);
    expectColor(other.at(55, 100), kPhoto);
}

// A plain thumbnail is read from the photo's file. With the autolayout flag set, the last argument
// of setMode below, the picture comes from the app delegate instead.
TEST(TKRBoxObjectDrawing, ThumbnailsReadSmallOrTakeTheAutolayoutCache)
{
    auto box = photoBox();
    setMode(*box, Mode::Thumbnail);
    Canvas plain;
    ASSERT_TRUE(plain.draw(*box, kDrawFrame, kDrawRatio));
    expectColor(plain.at(150, 100), kPhoto);
    EXPECT_TRUE(box->drawPreviewImage().isNull()) << "thumbnails build no preview";

    // The autolayout's cache answers for the original path only.
    FakeDelegate delegate;
    QImage green(30, 15, QImage::Format_RGBA8888_Premultiplied);
    green.fill(Qt::green);
    TKRBoxObject* const listed = box.get();
    // Neither file is written, so a green pixel can only have come from the delegate. The two
    // paths differ so that a lookup by the working path would find nothing.
    listed->setImagePath(boxtest::sandboxPath("working.png"), boxtest::sandboxPath("original.png"),
                         QSizeF(300, 150), false, true);
    delegate.thumbnails.insert(listed->imageOriginalPath(), green);
    // Declared after the delegate, so it goes out of scope first and the delegate outlives its
    // registration.
    AppDelegateServices::Scoped installed(&delegate);
    setMode(*listed, Mode::Thumbnail, false, true);
    Canvas autolayout;
    ASSERT_TRUE(autolayout.draw(*listed, kDrawFrame, kDrawRatio));
    expectColor(autolayout.at(150, 100), Qt::green);

    delegate.thumbnails.clear();
    Canvas none;
    EXPECT_FALSE(none.draw(*listed, kDrawFrame, kDrawRatio)) << "no cached thumbnail: a red cross";
    expectColor(none.at(150, 100), Qt::red);
}

// Export and preview draws run off the main thread, so they must leave the box as they found it:
// no cached bitmap, shadow or preview, and the same transform.
TEST(TKRBoxObjectDrawing, OutputDrawsKeepNothingAndRunOnAWorker)
{
    auto box = photoBox();
    shadow(*box, 30);
    // The turn is about the box's centre, so the centre pixel still shows the photo.
    box->setRotateDegree(30);
    setMode(*box, Mode::Export);
    const QTransform before = box->transform();
    Canvas canvas;
    bool answer = false;
    std::thread worker([&] { answer = canvas.draw(*box, kDrawFrame, kDrawRatio); });
    // The join comes before the answer, the canvas and the box are read, so the worker's writes
    // are complete and visible here.
    worker.join();
    EXPECT_TRUE(answer);
    expectColor(canvas.at(150, 100), kPhoto);
    EXPECT_TRUE(box->cachedDrawImage().isNull());
    EXPECT_TRUE(box->cachedDropShadowImage().isNull());
    EXPECT_TRUE(box->drawPreviewImage().isNull());
    EXPECT_EQ(box->transform(), before);

    // A preview drawn on a worker reads its own picture and keeps none.
    setMode(*box, Mode::Preview);
    Canvas preview;
    std::thread previewWorker([&] { answer = preview.draw(*box, kDrawFrame, kDrawRatio); });
    previewWorker.join();
    EXPECT_TRUE(answer);
    expectColor(preview.at(150, 100), kPhoto);
    EXPECT_TRUE(box->drawPreviewImage().isNull());
}

// A box marked as a description appears only on a canvas asked to show descriptions. Leaving it
// out is not a failure: drawObject returns true in each case.
TEST(TKRBoxObjectDrawing, DescriptionsDrawOnlyWhereAsked)
{
    struct Case {
        const char* name;
        Mode mode;
        bool descriptions;
        bool drawn;
    };
    const Case cases[] = {
        {"canvas showing descriptions", Mode::Canvas, true, true},
        {"canvas hiding them", Mode::Canvas, false, false},
        {"export", Mode::Export, true, false},
        {"preview", Mode::Preview, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = photoBox();
        box->setIsDescription(true);
        setMode(*box, c.mode);
        Canvas canvas;
        QPainter p(&canvas.image);
        // Called directly because the last argument, whether descriptions are shown, has to vary
        // with the case.
        EXPECT_TRUE(box->drawObject(p, kDrawFrame, canvas.image.rect(), kDrawRatio, 1, 300, false, c.descriptions));
        p.end();
        EXPECT_EQ(!canvas.isBlank(), c.drawn);
    }
}

// At zoom 2 the photo is 400 x 200 around the frame's centre (250, 150) and so spans x 50 to 450.
// Of that only the part outside the frame, x 150 to 350, may be painted.
TEST(TKRBoxObjectDrawing, TrimmingAreaShowsThePhotoOutsideTheBoxOnly)
{
    auto box = photoBox();
    box->setImageZoomingInBox(2); // the photo reaches 100 view units beyond each side
    setMode(*box, Mode::Canvas);
    Canvas canvas(QSize(500, 300));
    const QRectF frame(150, 100, 200, 100);
    QPainter p(&canvas.image);
    box->drawObjectInTrimmingArea(p, frame, canvas.image.rect(), kDrawRatio, 1, 300, 0.5);
    p.end();
    // Half of kPhoto over white: (200 + 255) / 2, (120 + 255) / 2 and (40 + 255) / 2 round to 228,
    // 188 and 148.
    expectColor(canvas.at(100, 150), QColor(228, 188, 148), 3); // half over white
    expectColor(canvas.at(250, 150), Qt::white);                 // the box's own area
    expectColor(canvas.at(20, 150), Qt::white);                  // beyond the photo
}

TEST(TKRBoxObjectDrawing, PhotosAreReadAtTheScaleTheDrawShowsThem)
{
    // The box shows the 3:2 photo 200 x 134 view units large, an eighth of it
    // (300 x 200) covers that; zoomed in twice it takes a quarter.
    const QString path = cameraPhoto(QStringLiteral("camera.jpg"));
    TKRImageCache& cache = TKRImageCache::sharedInstance();
    // The cache outlives a single test, so it is emptied first; the decode counter is only ever
    // used as a difference from start.
    cache.forgetPictures();
    const qint64 start = cache.pictureDecodes();
    auto box = boxWithFile(kDrawFrameUm, path, QSizeF(2400, 1600));
    setMode(*box, Mode::Canvas);
    Canvas canvas;
    ASSERT_TRUE(canvas.draw(*box, kDrawFrame, kDrawRatio));
    EXPECT_EQ(box->originalPreviewImage().size(), QSize(300, 200));
    Canvas larger(QSize(600, 400));
    // At twice the zoom the photo is shown 400 wide. The 300 wide picture no longer covers that,
    // so the photo is decoded a second time, at a quarter.
    ASSERT_TRUE(larger.draw(*box, QRectF(100, 100, 400, 200), 2 * kDrawRatio, 2));
    EXPECT_EQ(box->originalPreviewImage().size(), QSize(600, 400));
    ASSERT_TRUE(canvas.draw(*box, kDrawFrame, kDrawRatio));
    EXPECT_EQ(box->originalPreviewImage().size(), QSize(600, 400)) << "a larger preview serves a smaller draw";
    // Three draws but two decodes: the last one went back to the small frame and reused the 600 x
    // 400 picture.
    EXPECT_EQ(cache.pictureDecodes() - start, 2);

    // A second box of the same photo, drawn for export on a worker, takes
    // the kept picture and writes nothing into the box.
    auto other = boxWithFile(kDrawFrameUm, path, QSizeF(2400, 1600));
    setMode(*other, Mode::Export);
    Canvas exported;
    std::thread worker([&] { EXPECT_TRUE(exported.draw(*other, kDrawFrame, kDrawRatio)); });
    worker.join();
    EXPECT_EQ(cache.pictureDecodes() - start, 2);
    EXPECT_TRUE(other->originalPreviewImage().isNull());
}

// A picture read at a reduced scale cannot match the whole photo bit for bit, so the test bounds
// the difference twice: the average over the image, and the share of pixels that are clearly off.
TEST(TKRBoxObjectDrawing, AScaledReadDrawsLikeTheWholePhoto)
{
    // What the export drew before from the whole photo, against the eighth it
    // reads now; the same smooth scaling follows both.
    const QString path = cameraPhoto(QStringLiteral("export.jpg"));
    // The shared size is how a page asks for more pixels than this box needs. An empty QSize
    // leaves the choice to the box, which then reads just what its own frame calls for.
    const auto draw = [&](const QSize& shared) {
        auto box = boxWithFile(kDrawFrameUm, path, QSizeF(2400, 1600));
        box->imageEffect()->setIsEnableKeyLine(1);
        setMode(*box, Mode::Export);
        box->setSharedPhotoPixels(shared);
        Canvas canvas;
        EXPECT_TRUE(canvas.draw(*box, kDrawFrame, kDrawRatio));
        return canvas.image;
    };
    const QImage scaled = draw({});
    const QImage whole = draw(QSize(100000, 100000)); // a page asking for more than the photo has
    ASSERT_EQ(scaled.size(), whole.size());
    double sum = 0;
    int far = 0;
    for (int y = 0; y < scaled.height(); ++y) {
        for (int x = 0; x < scaled.width(); ++x) {
            const QColor a = scaled.pixelColor(x, y), b = whole.pixelColor(x, y);
            // The difference of a pixel is that of its worst channel, so an error in one colour is
            // not averaged away by the other two.
            const int d = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                    std::abs(a.blue() - b.blue())});
            sum += d;
            far += d > 24 ? 1 : 0;
        }
    }
    const double pixels = double(scaled.width()) * scaled.height();
    EXPECT_LT(sum / pixels, 1.5);
    // In a 300 x 200 image this allows fewer than 300 pixels to differ by more than 24.
    EXPECT_LT(far / pixels, 0.005) << "only along the patches' edges";
}

// Draws each scene twice onto the same background, once as usual and once with shadows forced
// through a layer, and requires identical pixels. The cases vary what could upset the rounding:
// fractional offsets, odd blur, scaling, clipping in mid-pixel, transparency, rotation and the
// painter's hint.
TEST(TKRBoxObjectDrawing, AShadowUnderAnOpaqueBoxGoesOnTheImageAsThroughItsLayer)
{
    struct Case {
        const char* what;
        double spread, range, angle, size;
        double keyLine = 0;      // paper pixels
        double photoZoom = 1;    // below 1 the box shows a margin round its photo
        double transparency = 0; // percent
        double degree = 0;
        QRectF dirty{0, 0, 300, 200};
        bool antialiased = false; // the painter's hint as the object finds it
    };
    const Case cases[] = {
        {"no blur, shadow one-to-one", 0, 0, 0, 100},
        {"blur, shadow on a fraction of a pixel", 30, 20, -45, 100},
        {"odd blur, shadow scaled", 13, 17, 30, 93, 12},
        {"key line round the photo", 30, 20, -45, 100, 12},
        {"cut by the dirty rectangle", 30, 20, 135, 100, 0, 1, 0, 0, QRectF(0, 0, 180.5, 120.25)},
        {"a margin round the photo", 30, 20, -45, 100, 12, 0.5},
        {"half transparent", 30, 20, -45, 100, 0, 1, 50},
        {"turned", 30, 20, -45, 100, 12, 1, 0, 20},
        {"onto an antialiased painter", 13, 17, 30, 93, 12, 1, 0, 0, QRectF(0, 0, 300, 200), true},
    };
    // A background of every shade, so that the shadow's blend shows wherever it falls.
    QImage background(300, 200, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < background.height(); ++y) {
        // Red runs from 0 to 255 across, green down, and blue along the diagonal. On plain white a
        // blend that rounds differently could go unnoticed.
        for (int x = 0; x < background.width(); ++x)
            background.setPixel(x, y, qRgb(x * 255 / 299, y * 255 / 199, (x + y) % 256));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = photoBox();
        box->setImageZoomingInBox(c.photoZoom);
        box->setRotateDegree(c.degree);
        ImageEffect& e = *box->imageEffect();
        // This comes before the three setters below, because the helper sets its own range and
        // size.
        shadow(*box, c.spread);
        e.setDropShadowRange(c.range);
        e.setDropShadowAngles(c.angle);
        e.setDropShadowSize(c.size);
        if (c.keyLine > 0) {
            e.setIsEnableKeyLine(1);
            e.setKeyLineColor(0, 0, 255);
            e.setKeyLineWidth(c.keyLine);
        }
        if (c.transparency > 0) {
            e.setIsEnableInvisible(1);
            e.setInvisibleApplyRate(c.transparency);
        }
        setMode(*box, Mode::Export);
        const auto drawn = [&](bool throughLayer) {
            // The switch is static and applies to every object, so it is set back to false before
            // the lambda returns; otherwise later draws would go through the layer as well.
            TKRBaseObject::setShadowsAlwaysInLayer(throughLayer);
            QImage image = background.copy();
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, c.antialiased);
            EXPECT_TRUE(box->drawObject(p, kDrawFrame, c.dirty, kDrawRatio, 1, 300, false, false));
            p.end();
            TKRBaseObject::setShadowsAlwaysInLayer(false);
            return image;
        };
        const QImage straight = drawn(false);
        const QImage layered = drawn(true);
        // Without this check the comparison below would also pass if neither route drew anything.
        EXPECT_NE(layered, background);
        EXPECT_EQ(straight, layered);
    }
}

// Each case is drawn first from pictures already kept as RGBA bytes, then from an emptied cache,
// where the draw decodes in its own format. The decode counts prove which of the two each image
// came from.
TEST(TKRBoxObjectDrawing, AnExportDrawsThePhotoDecodedForDrawingAsItsRgbaBytes)
{
    // What the export drew before, from the photo decoded as RGBA bytes,
    // against the decode in the painter's own format that it reads now.
    TKRImageCache& cache = TKRImageCache::sharedInstance();
    const QString camera = cameraPhoto(QStringLiteral("drawn.jpg"));
    const QString cmyk = [] {
        std::vector<uchar> inks(std::size_t(480) * 320 * 4);
        for (std::size_t i = 0; i < inks.size(); ++i)
            inks[i] = uchar((i * 7) ^ (i >> 9));
        const QString path = boxtest::sandboxPath(QStringLiteral("inks.jpg"));
        EXPECT_TRUE(platform::JpegCodec::writeFile(
            path, platform::JpegCodec::encodeCmyk(inks.data(), 480, 320, 480 * 4, {}), false));
        return path;
    }();
    const QString translucent = [] {
        QImage picture(900, 600, QImage::Format_ARGB32);
        QLinearGradient g(0, 0, 900, 600);
        g.setColorAt(0, QColor(230, 40, 90, 40));
        g.setColorAt(1, QColor(20, 200, 160, 230));
        // A new QImage holds uninitialised pixels, and the translucent gradient is blended over
        // whatever is there, so the picture is cleared first.
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.fillRect(picture.rect(), g);
        p.end();
        return boxtest::writePng(QStringLiteral("translucent.png"), picture);
    }();
    struct Case {
        const char* what;
        QString path;
        QSizeF pixels;
        std::function<void(TKRBoxObject&)> set;
        // A photo turned in its box: Qt's turned sampling of its own words
        // rounds otherwise than of RGBA bytes. Every other draw is exact.
        int tolerance = 0;
    };
    const Case cases[] = {
        {"key line and shadow", camera, {2400, 1600}, [](TKRBoxObject& b) {
             b.imageEffect()->setIsEnableKeyLine(1);
             shadow(b, 30);
         }},
        {"the photo turned in its box", camera, {2400, 1600}, [](TKRBoxObject& b) {
             b.setImageRotationDegreeInBox(17);
         }, 4},
        {"a turned box", camera, {2400, 1600}, [](TKRBoxObject& b) { b.setRotateDegree(30); }},
        {"tone adjusted", camera, {2400, 1600}, [](TKRBoxObject& b) {
             b.imageEffect()->setIsEnableTone(1);
             b.imageEffect()->setToneColorExposure(40);
         }},
        {"the whole photo, scaled down before drawing", camera, {2400, 1600}, [](TKRBoxObject& b) {
             b.setSharedPhotoPixels(QSize(100000, 100000));
         }},
        {"CMYK", cmyk, {480, 320}, [](TKRBoxObject&) {}},
        {"a translucent PNG", translucent, {900, 600}, [](TKRBoxObject& b) { shadow(b, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto draw = [&] {
            auto box = boxWithFile(kDrawFrameUm, c.path, c.pixels);
            c.set(*box);
            setMode(*box, Mode::Export);
            Canvas canvas;
            EXPECT_TRUE(canvas.draw(*box, kDrawFrame, kDrawRatio));
            return canvas.image;
        };
        // Today's: every scale step kept as RGBA bytes, which a draw takes.
        cache.forgetPictures();
        // The draw picks its own scale step, so all four are put into the cache beforehand. Step 1
        // passes an empty size, which asks for the whole photo.
        for (const int step : {8, 4, 2, 1}) {
            const QSize cover = step == 1 ? QSize() : platform::ImageReader::scaledSize(c.pixels.toSize(), step);
            EXPECT_EQ(cache.picture(c.path, nullptr, cover).image.format(), QImage::Format_RGBA8888_Premultiplied);
        }
        qint64 decodes = cache.pictureDecodes();
        const QImage fromBytes = draw();
        EXPECT_EQ(cache.pictureDecodes(), decodes) << "drawn from the kept bytes";

        // If the RGBA pictures stayed in the cache the second draw would take them too, and the
        // test would compare the image with itself.
        cache.forgetPictures();
        decodes = cache.pictureDecodes();
        const QImage fromDrawingFormat = draw();
        EXPECT_EQ(cache.pictureDecodes(), decodes + 1);
        // Any kept picture covers 1 x 1, so this request returns the one the draw has just decoded
        // and shows its format. The count checked below confirms that asking did not decode again.
        EXPECT_EQ(cache.picture(c.path, nullptr, QSize(1, 1), TKRImageCache::Use::DrawsOnly).image.format(),
                  platform::ImageReader::kDrawingFormat);
        EXPECT_EQ(cache.pictureDecodes(), decodes + 1);

        EXPECT_FALSE(fromBytes.isNull());
        ASSERT_EQ(fromDrawingFormat.size(), fromBytes.size());
        if (c.tolerance == 0) {
            EXPECT_TRUE(fromDrawingFormat == fromBytes);
            continue;
        }
        int largest = 0;
        double sum = 0;
        for (int y = 0; y < fromBytes.height(); ++y) {
            for (int x = 0; x < fromBytes.width(); ++x) {
                const QRgb p = fromBytes.pixel(x, y), q = fromDrawingFormat.pixel(x, y);
                const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
                largest = std::max(largest, d);
                sum += d;
            }
        }
        // Two limits for the turned photo: no channel may be off by more than 4, and the average
        // of the worst channel must stay below 0.25, so the differences have to be rare as well as
        // small.
        EXPECT_LE(largest, c.tolerance);
        EXPECT_LT(sum / (double(fromBytes.width()) * fromBytes.height()), 0.25);
    }
    // Leaves the shared cache empty for the tests that run after this one.
    cache.forgetPictures();
}

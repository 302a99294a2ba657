/*
 * Exercises a photo box from creation to archive through its public calls: which file it works on,
 * and how its frame, zoom, offset and decorations survive being removed, snapshotted, transferred,
 * archived or copied. The usual pattern is to set a state, pass it through one of these routes and
 * compare what comes out with what went in. Snapshots come from getInsideInformation and go back
 * through setInsideInformation, and the mouse support calls use the same kind of map. Archive
 * tests run through the archived and decoded helpers. Tests needing readable pixels write a small
 * PNG first; the others use made-up paths and check state only.
 */
#include "BoxTestSupport.h"

#include "foundation/TKRBase64.h"
#include "foundation/TKRCacheData.h"
#include "foundation/TKRImageCache.h"
#include "model/objects/ObjectsArchive.h"
#include "model/objects/ObjectsKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using boxtest::boxWithPhoto;
using boxtest::expectPointNear;
using boxtest::expectRectNear;

namespace {

bool inCache(const QString& path) { return TKRCacheData::isInCacheFolder(path); }

QByteArray archived(const TKRBaseObject& object) { return object.archive().encodedData(); }

// Returns null when the data gives no decoder. EXPECT_TRUE does not stop the test, so callers must
// check the result before they use it.
std::shared_ptr<TKRBaseObject> decoded(const QByteArray& data)
{
    const auto coder = platform::ArchiveDecoder::fromData(data, TKRBaseObject::archiveClasses());
    EXPECT_TRUE(coder.has_value());
    return coder ? TKRBaseObject::objectWithCoder(*coder) : nullptr;
}

} // namespace

TEST(BoxObject, NewBoxAndPermissions)
{
    TKRBoxObject box;
    EXPECT_EQ(box.objectType(), 1);
    const auto& e = *box.imageEffect();
    EXPECT_TRUE(e.canSetDropShadow() && e.canSetKeyLine() && e.canSetTone() && e.canSetOverlay()
                && e.canSetInvisible());
    // -1 stands for "no ratio yet". Decoding an archive and copying a box must end at the same
    // value, as the tests further down check.
    EXPECT_EQ(box.oldDisplayRatio(), -1);
    EXPECT_EQ(box.oldScaleRatio(), -1);
    EXPECT_EQ(box.imageZoomingInBox(), 1);
    EXPECT_FALSE(box.hasImage());

    struct Case {
        const char* name;
        bool fixed;
        bool locked;
        bool free;
        bool inside;
    };
    // Fixed and locked differ in one column: a fixed box refuses to move, resize, rotate or
    // reverse but still lets the photo inside it be adjusted, while a locked box refuses that too.
    const Case cases[] = {
        {"free", false, false, true, true},
        {"fixed", true, false, false, true},
        {"locked", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKRBoxObject b(c.fixed);
        b.setLocked(c.locked);
        EXPECT_EQ(b.canMove(), c.free);
        EXPECT_EQ(b.canResize(), c.free);
        EXPECT_EQ(b.canRotate(), c.free);
        EXPECT_EQ(b.canReverse(), c.free);
        EXPECT_EQ(b.canControlInternalImage(), c.inside);
    }
}

TEST(BoxObject, ImageFilesFollowTheSaveMode)
{
    const QString photo = boxtest::writePng("mode.png", 40, 30);
    boxtest::FakeAlbum album;
    struct Case {
        const char* name;
        int mode; // 0: no book open
        bool original;
    };
    // Only mode 3 works on the photo file itself. With no book open, and in modes 1 and 4, the box
    // uses a file in the cache folder instead.
    const Case cases[] = {{"no book", 0, false}, {"one file", 1, false}, {"linked", 3, true}, {"packaged", 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        album.mode = c.mode;
        // The mode has to be in place before the box is built, because the constructor already
        // picks the path. A null service stands for no open book.
        ObjectsAlbumServices::Scoped open(c.mode ? &album : nullptr);
        TKRBoxObject box(photo, false);
        // The original path is the same in every mode; only the working path moves. The next two
        // checks are complements, so the working path is either the photo or a cache file.
        EXPECT_EQ(box.imageOriginalPath(), photo);
        EXPECT_EQ(box.imagePath() == photo, c.original);
        EXPECT_EQ(inCache(box.imagePath()), !c.original);
        EXPECT_EQ(box.imageSizeReal(), QSizeF(40, 30));
        EXPECT_TRUE(box.canReadImage());
        // The stencil and the sloppy border follow the same rule as the photo, each with a working
        // path of its own.
        box.setStencil(photo);
        EXPECT_EQ(box.stencilImagePath() == photo, c.original);
        box.setSloppyBorder({}, photo, ColorRGB(1, 2, 3));
        EXPECT_EQ(box.sloppyImagePath() == photo, c.original);
        EXPECT_EQ(box.sloppyImageOriginalPath(), photo);
    }

    // Linking points every path at its original; the cache takes them back.
    TKRBoxObject box(photo, false);
    box.setStencil(photo);
    ASSERT_TRUE(inCache(box.imagePath()));
    box.linkAllImageFile();
    EXPECT_EQ(box.imagePath(), box.imageOriginalPath());
    EXPECT_EQ(box.stencilImagePath(), photo);
    // The round trip works only because linking leaves the original paths intact: they are the
    // source for the new cache files.
    box.moveToCacheDirectoryForAllImageFile();
    EXPECT_TRUE(inCache(box.imagePath()));
    EXPECT_TRUE(inCache(box.stencilImagePath()));
}

TEST(BoxObject, UnreadablePhotoKeepsItsPath)
{
    const QString missing = boxtest::sandboxPath("missing.jpg");
    boxtest::FakeAlbum album;
    // In the linked mode the missing file's own path is kept, so the path check below needs no
    // cache file.
    album.mode = 3;
    ObjectsAlbumServices::Scoped open(&album);
    TKRBoxObject box(missing, false);
    // hasImage and canReadImage answer different questions: a box can have an image whose file
    // cannot be read. Code that needs pixels or a size must ask canReadImage.
    EXPECT_TRUE(box.hasImage());
    EXPECT_EQ(box.imagePath(), missing);
    EXPECT_EQ(box.imageSizeReal(), QSizeF(0, 0));
    EXPECT_FALSE(box.canReadImage());
    // A preview attempt on the missing file must leave the box as it was, with a null image and a
    // size of 0 by 0.
    box.createPreviewCGImage(missing);
    EXPECT_TRUE(box.drawPreviewImage().isNull());
    EXPECT_EQ(box.imageSizeReal(), QSizeF(0, 0));
}

TEST(BoxObject, Base64Decoding)
{
    const QString photo = boxtest::writePng("encoded.png", 8, 6);
    const QByteArray bytes = testsupport::readFile(photo);
    const QString encoded = boxtest::sandboxPath("encoded.png.b64");
    ASSERT_TRUE(testsupport::writeFile(encoded, bytes.toBase64()));
    // Taken before decoding, because decodeBase64 replaces the encoded path in the box with this
    // one.
    const QString decodedPath = TKRBase64::getDecodingPath(encoded);

    TKRBoxObject box;
    // The first flag marks the file as Base64 text; isEncodingBase64 reports it until a decoding
    // succeeds.
    box.setImagePath(encoded, photo, QSizeF(8, 6), true, true);
    EXPECT_TRUE(box.isEncodingBase64());
    EXPECT_TRUE(box.decodeBase64());
    EXPECT_EQ(box.imagePath(), decodedPath);
    EXPECT_FALSE(box.isEncodingBase64());
    EXPECT_EQ(testsupport::readFile(decodedPath), bytes);
    EXPECT_TRUE(box.decodeBase64()); // nothing left to do

    // A failed decoding keeps the encoded path for the next try.
    const QString gone = boxtest::sandboxPath("gone.png.b64");
    // Setting the path again with the flag on puts the box back in the encoded state after the
    // success above. This file was never written, so decoding must fail.
    box.setImagePath(gone, photo, QSizeF(8, 6), true, true);
    EXPECT_FALSE(box.decodeBase64());
    EXPECT_EQ(box.imagePath(), gone);
    EXPECT_TRUE(box.isEncodingBase64());
}

TEST(BoxObject, RemovingThePhoto)
{
    // Both ways of removal reset the photo's placement. They part over the decorations:
    // removeImageOnly keeps the border and the tone, removeImage drops them.
    for (const bool only : {false, true}) {
        SCOPED_TRACE(only ? "image only" : "everything");
        auto box = boxWithPhoto({0, 0, 100000, 60000});
        box->setImageZoomingInBox(2);
        box->setImageOffsetInBox({100, 200});
        box->setImageRotationDegreeInBox(30);
        // The border enlarges the frame, so the frame check below can only pass if removeImage
        // also shrinks the box back to 100000 by 60000.
        box->setSloppyBorder({}, "/p/sloppy.png", "/p/sloppy.png", ColorRGB(9, 9, 9), true, true);
        box->imageEffect()->setIsEnableTone(1);
        if (only)
            box->removeImageOnly();
        else
            box->removeImage();
        EXPECT_FALSE(box->hasImage());
        EXPECT_TRUE(box->imageOriginalPath().isEmpty());
        EXPECT_EQ(box->imageZoomingInBox(), 1);
        EXPECT_EQ(box->imageOffsetInBox(), QPointF());
        EXPECT_EQ(box->imageRotationDegreeInBox(), 0);
        EXPECT_EQ(box->isAppliedSloppyBorder(), only);
        EXPECT_EQ(box->imageEffect()->isEnableTone(), only ? 1 : 0);
        if (!only) {
            expectRectNear(box->getRect(), {0, 0, 100000, 60000}, 0.01);
            // Clearing the effect must not take away the permission to set one: the emptied box
            // can be toned again, like a new one.
            EXPECT_TRUE(box->imageEffect()->canSetTone());
        }
    }
}

TEST(BoxObject, AllImageFilePaths)
{
    auto box = boxWithPhoto({0, 0, 100, 100});
    box->setStencil("/s/stencil.png", "/orig/stencil.png", true);
    const QVariantMap paths = box->allImageFilePath();
    // The map holds entries only for paths that are set. This box has no sloppy border, so no key
    // for one appears.
    EXPECT_EQ(paths, (QVariantMap{{"OriginalPath", "/photos/p.jpg"},
                                  {"ImagePath", "/photos/p.jpg"},
                                  {"StencilOriginalPath", "/orig/stencil.png"},
                                  {"StencilPath", "/s/stencil.png"}}));
    TKRBoxObject other;
    other.setAllImageFilePath(paths);
    EXPECT_EQ(other.allImageFilePath(), paths);
    // The setter replaces the whole set rather than merging. A key absent from the map clears its
    // path, which is why only ImagePath is left of the four.
    other.setAllImageFilePath({{"ImagePath", "/x.jpg"}});
    EXPECT_EQ(other.allImageFilePath(), (QVariantMap{{"ImagePath", "/x.jpg"}}));
}

TEST(BoxObject, Attributes)
{
    auto box = boxWithPhoto({0, 0, 100000, 100000});
    box->setRotateDegree(20);
    box->setImageZoomingInBox(1.5);
    box->setImageOffsetInBox({10, 20});
    const QVariantMap a = box->attributes();
    EXPECT_EQ(a.value("AppMenuAngle").toDouble(), 20);
    EXPECT_EQ(a.value("AppMenuIsFixd").toBool(), false);
    EXPECT_EQ(a.value("image_offset").toPointF(), QPointF(10, 20));
    EXPECT_EQ(a.value("image_scale").toDouble(), 1.5);

    // The offset is taken unclamped, the zoom at single precision; a fixed
    // box keeps its rotation.
    box->setAttributes({{"AppMenuAngle", 370.0}, {"image_offset", QPointF(1e7, -5)}, {"image_scale", 0.1}});
    EXPECT_NEAR(box->getDegree(), 10, 1e-4);
    EXPECT_EQ(box->imageOffsetInBox(), QPointF(1e7, -5));
    EXPECT_EQ(box->imageZoomingInBox(), double(0.1f));
    // Sent in a call of its own, so that the box is already fixed when the next map asks for 45
    // degrees. The angle then stays at 10.
    box->setAttributes({{"AppMenuIsFixd", true}});
    box->setAttributes({{"AppMenuAngle", 45.0}, {"image_scale", std::numeric_limits<double>::quiet_NaN()}});
    EXPECT_TRUE(box->isFixed());
    EXPECT_NEAR(box->getDegree(), 10, 1e-4);
    // A zoom that is not a number falls back to 1 instead of reaching the geometry. The zoom of a
    // fixed box still changes; only its rotation is held.
    EXPECT_EQ(box->imageZoomingInBox(), 1);
}

TEST(BoxObject, InsideInformationRestoresTheBox)
{
    auto box = boxWithPhoto({1000, 2000, 100000, 60000});
    box->setImageRotationDegreeInBox(12.5);
    box->setImageZoomingInBox(1.3);
    box->setImageOffsetInBox({1234.5, -678.25});
    box->setOffsetRotateDegree(90);
    box->setRotateDegree(33.3);
    box->setSloppyBorder({}, "/p/sloppy.png", "/p/sloppy.png", ColorRGB(10, 20, 30), true, true);
    box->imageEffect()->setIsEnableTone(1);
    box->setIsDescription(true);
    box->setRasterization(true);
    // Read after the border has enlarged the box, so the snapshot holds the grown frame and
    // restoring must reproduce exactly that.
    const QRectF frame = box->getRect();
    const QVariantMap info = box->getInsideInformation();
    // The key ends in a tab: 13 letters and the tab make 14 characters. A lookup without the tab
    // finds nothing, so use the constant.
    EXPECT_TRUE(info.contains(QStringLiteral("rasterization") + QLatin1Char('\t')));
    EXPECT_EQ(objects::kInsideRasterization.size(), 14);
    const QPointF offset = box->imageOffsetInBox();
    // The zoom is compared through its ratio to the diagonal, with a tolerance relative to the
    // ratio itself.
    const double ratio = box->imageZoomingInBoxByDiagonalRatio();

    // Change everything, then restore.
    box->cancelSloppyBorder();
    box->setRect({0, 0, 5000, 5000});
    box->setImageRotationDegreeInBox(0);
    box->setImageZoomingInBox(3);
    box->setOffsetRotateDegree(0);
    box->setRotateDegree(0);
    box->setImageEffect(std::make_shared<ImageEffect>());
    box->setIsDescription(false);
    box->setRasterization(false);
    // Restoring has to clear this flag and also bring the 33.3 degrees back, although
    // setAttributes refuses to turn a fixed box.
    box->setFixed(true);
    box->setInsideInformation(info);

    EXPECT_EQ(box->getRect(), frame); // the border came back without growing
    EXPECT_TRUE(box->isAppliedSloppyBorder());
    EXPECT_EQ(box->sloppyColor(), ColorRGB(10, 20, 30));
    EXPECT_FALSE(box->isFixed());
    EXPECT_NEAR(box->getDegree(), 33.3, 1e-5);
    EXPECT_EQ(box->offsetRotateDegree(), 90);
    EXPECT_NEAR(box->imageRotationDegreeInBox(), 12.5, 1e-5);
    EXPECT_NEAR(box->imageZoomingInBoxByDiagonalRatio(), ratio, 1e-6 * ratio);
    expectPointNear(box->imageOffsetInBox(), offset, 1e-6);
    EXPECT_EQ(box->imageEffect()->isEnableTone(), 1);
    EXPECT_TRUE(box->isDescription());
    EXPECT_TRUE(box->isRasterization());
    // Applied again, the snapshot changes nothing.
    box->setInsideInformation(info);
    EXPECT_EQ(box->getRect(), frame);
}

TEST(BoxObject, InsideInformationUndoesADecoration)
{
    const QRectF frame(0, 0, 100000, 60000);
    struct Case {
        const char* name;
        bool shadowBefore;
    };
    for (const Case c : {Case{"plain", false}, Case{"with a shadow before", true}}) {
        SCOPED_TRACE(c.name);
        auto box = boxWithPhoto(frame);
        box->imageEffect()->setIsEnableDropShadow(c.shadowBefore ? 1 : 0);
        const QVariantMap before = box->getInsideInformation();
        // The border has two side effects to undo: it enlarges the frame and switches a drop
        // shadow off.
        box->setSloppyBorder({}, "/p/sloppy.png", "/p/sloppy.png", ColorRGB(), true, true);
        ASSERT_NE(box->getRect(), frame);
        // Removing the border shrinks 115000 by 72000 to 100000 by 60000. If the snapshot's frame
        // were put back first and the border taken off after, it would end near 86957 by 50000.
        box->setInsideInformation(before);
        EXPECT_FALSE(box->isAppliedSloppyBorder());
        EXPECT_EQ(box->getRect(), frame); // not shrunk a second time
        EXPECT_EQ(box->imageEffect()->isEnableDropShadow(), c.shadowBefore ? 1 : 0);
    }
}

TEST(BoxObject, InsideInformationKeepsTheDecorationOriginal)
{
    const QString pattern = boxtest::writePng("pattern.png", 4, 4);
    auto box = boxWithPhoto({0, 0, 100000, 60000});
    // With the last argument false the border works on a cache file, which gives the box two
    // different paths to keep apart.
    box->setSloppyBorder({}, pattern, pattern, ColorRGB(1, 1, 1), true, false);
    ASSERT_TRUE(inCache(box->sloppyImagePath()));
    const QVariantMap withBorder = box->getInsideInformation();
    box->cancelSloppyBorder();
    box->setInsideInformation(withBorder);
    EXPECT_TRUE(inCache(box->sloppyImagePath()));
    // The original must come back as the pattern file. If the restore passed the cache path as the
    // original, the link to the source would be lost.
    EXPECT_EQ(box->sloppyImageOriginalPath(), pattern);
}

TEST(BoxObject, MouseSupportAnswersTheNewStateAndRestoresTheOld)
{
    auto box = boxWithPhoto({0, 0, 100000, 100000});
    // Remembers the state that mouseUpEventsSupport puts back, so it has to come before the
    // changes.
    box->mouseDownEventsSupport();
    box->setImageZoomingInBox(2);
    box->setImageOffsetInBox({500, 0});
    // Two results in one call: the map holds the changed state, with zoom 2, while the box itself
    // returns to zoom 1. A caller that wants the change must apply the map.
    const QVariantMap after = box->mouseUpEventsSupport();
    EXPECT_NEAR(box->imageZoomingInBox(), 1, 1e-6);
    expectPointNear(box->imageOffsetInBox(), {}, 1e-6);
    box->setInsideInformation(after);
    EXPECT_NEAR(box->imageZoomingInBox(), 2, 1e-6);
    // Nothing remembered: the box stays.
    box->mouseUpEventsSupport();
    EXPECT_NEAR(box->imageZoomingInBox(), 2, 1e-6);
}

TEST(BoxObject, DecorationTransfer)
{
    struct Turn {
        double degree;
        qint64 offsetDegree;
        qint64 quarter;
    };
    // The two angles are added, wrapped to a full turn and taken to the nearest quarter: 100 + 270
    // is 370, then 10, so 0; -30 + 90 is 60, so 90. Exact halves at 45 and 135 go down, to 0 and
    // 90.
    for (const Turn t : {Turn{100, 270, 0}, Turn{0, 0, 0}, Turn{45, 0, 0}, Turn{45.5, 0, 90}, Turn{135, 0, 90},
                         Turn{200, 0, 180}, Turn{300, 0, 270}, Turn{316, 0, 0}, Turn{-30, 90, 90}}) {
        SCOPED_TRACE(t.degree);
        const QVariantMap result =
            TKRBoxObject::getDecoration({{"degree", t.degree}, {"offsetDegree", t.offsetDegree}}, {});
        EXPECT_EQ(result.value("offsetDegree").toLongLong(), t.quarter);
    }

    ImageEffect shadow;
    shadow.setIsEnableDropShadow(1);
    // These four keys describe where the photo sits. They go over to the target whether or not it
    // keeps its own decorations.
    const QVariantMap placement{{"image_degree", 15.0},
                                {"image_offset", QPointF(1, 2)},
                                {"image_scale", 1.5},
                                {"image_scale_factor", 1.1}};
    QVariantMap source = placement;
    source.insert("imageEffect", QVariant::fromValue(shadow));
    source.insert("stencil_path", "/s.png");
    const QVariantMap plainTarget{{"imageEffect", QVariant::fromValue(ImageEffect())},
                                  {"sloppy_path", "/old.png"},
                                  {"sloppy_color", QVariant::fromValue(ColorRGB(1, 1, 1))},
                                  {"rect", QRectF(0, 0, 5, 5)}};
    EXPECT_TRUE(TKRBoxObject::isDecoration(source));
    EXPECT_TRUE(TKRBoxObject::isDecoration(plainTarget)); // its sloppy border
    // An effect counts as a decoration only when something in it is switched on; the mere presence
    // of the key is not enough.
    EXPECT_FALSE(TKRBoxObject::isDecoration({{"imageEffect", QVariant::fromValue(ImageEffect())}}));

    // A decorated target keeps its decorations, and takes the placement.
    QVariantMap result = TKRBoxObject::getDecoration(source, plainTarget);
    for (auto it = placement.begin(); it != placement.end(); ++it)
        EXPECT_EQ(result.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(result.value("sloppy_path"), "/old.png");
    EXPECT_FALSE(result.contains("stencil_path"));

    // An undecorated target takes the source's stencil and effect.
    QVariantMap target = plainTarget;
    // Only the path goes, the colour stays behind. Without a path the target counts as
    // undecorated, and the result must drop the orphaned colour too.
    target.remove("sloppy_path");
    result = TKRBoxObject::getDecoration(source, target);
    EXPECT_EQ(result.value("stencil_path"), "/s.png");
    EXPECT_FALSE(result.contains("sloppy_color"));
    EXPECT_EQ(result.value("imageEffect").value<ImageEffect>().isEnableDropShadow(), 1);
    // Keys that are neither placement nor decoration, such as the frame, pass through from the
    // target.
    EXPECT_EQ(result.value("rect"), QRectF(0, 0, 5, 5));

    // A source's sloppy border replaces the target's stencil.
    QVariantMap sloppySource = placement;
    sloppySource.insert("sloppy_path", "/b.png");
    sloppySource.insert("sloppy_color", QVariant::fromValue(ColorRGB(7, 8, 9)));
    result = TKRBoxObject::getDecoration(sloppySource, {{"stencil_path", QString()}});
    EXPECT_EQ(result.value("sloppy_path"), QVariant()); // the target counts as decorated
    // With an empty target the border's path and colour come over together.
    result = TKRBoxObject::getDecoration(sloppySource, {});
    EXPECT_EQ(result.value("sloppy_path"), "/b.png");
    EXPECT_EQ(result.value("sloppy_color").value<ColorRGB>(), ColorRGB(7, 8, 9));
}

TEST(BoxObject, ArchiveRoundTrip)
{
    auto box = boxWithPhoto({10, 20, 100000, 60000});
    box->setFixed(true);
    box->setImageZoomingInBox(1.1);
    // Both numbers are exact in binary, so the offset can be compared without a tolerance. The
    // zoom 1.1 and the angle 33.3 are not, and come back rounded to single precision.
    box->setImageOffsetInBox({100.25, -50.5});
    box->setImageRotationDegreeInBox(33.3);
    box->setOffsetRotateDegree(270);
    box->setStencil("/s/st.png", "/orig/st.png", true);
    box->setShowDropPointer(true);
    box->setBoxAreaIndex(3);
    box->setBoxIndex(4);
    box->setTemplateImage(true);
    box->setStencilTemplateImage(true);
    // Set to true so that the false read back below proves the flag was left out, not merely
    // unchanged.
    box->setImageAutoFit(true);    // not archived
    box->setRasterization(true);   // not archived

    const auto object = decoded(archived(*box));
    ASSERT_TRUE(object);
    auto* copy = dynamic_cast<TKRBoxObject*>(object.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isFixed());
    EXPECT_EQ(copy->imagePath(), box->imagePath());
    EXPECT_EQ(copy->imageSizeReal(), QSizeF(4000, 3000));
    EXPECT_EQ(copy->imageZoomingInBox(), double(float(1.1)));
    EXPECT_EQ(copy->imageRotationDegreeInBox(), double(float(33.3)));
    EXPECT_EQ(copy->imageOffsetInBox(), box->imageOffsetInBox());
    EXPECT_EQ(copy->offsetRotateDegree(), 270);
    EXPECT_EQ(copy->stencilImageOriginalPath(), "/orig/st.png");
    EXPECT_TRUE(copy->showDropPointer());
    // Never set on the box. Checking it beside showDropPointer shows that the two flags do not
    // share a value in the archive.
    EXPECT_FALSE(copy->showOperationPointer());
    EXPECT_EQ(copy->boxAreaIndex(), 3);
    EXPECT_EQ(copy->boxIndex(), 4);
    EXPECT_TRUE(copy->isTemplateImage());
    EXPECT_TRUE(copy->isStencilTemplateImage());
    EXPECT_FALSE(copy->imageAutoFit());
    EXPECT_FALSE(copy->isRasterization());
    EXPECT_TRUE(copy->drawPreviewImage().isNull());
    EXPECT_EQ(copy->oldDisplayRatio(), -1);
    EXPECT_EQ(copy->oldScaleRatio(), -1);
    EXPECT_FALSE(copy->isSelected());
}

TEST(BoxObject, DamagedArchiveReadsAsDefaults)
{
    auto box = boxWithPhoto({0, 0, 100, 100});
    // Starts from a sound archive and overwrites single keys, so that each wrong result can be
    // traced to one damaged value.
    platform::ArchiveEncoder coder = box->archive();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    coder.encodeDouble("_imageZoomingInBox", nan);
    // Finite as a double but far beyond the range of a float, about 3.4e38, so a plain narrowing
    // could not hold it. The angle falls back to 0.
    coder.encodeDouble("_imageRotationDegreeInBox", 1e300);
    objects::encodePoint(coder, "_imageOffsetInBox", QPointF(nan, 5));
    objects::encodePoint(coder, "_imageSizeReal", QPointF(-4000, 3000));
    coder.encodeString("_sloppyPath", "/both.png");
    coder.encodeString("_stencilPath", "/both.png");
    const auto object = decoded(coder.encodedData());
    auto* copy = dynamic_cast<TKRBoxObject*>(object.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->imageZoomingInBox(), 1);
    EXPECT_EQ(copy->imageRotationDegreeInBox(), 0);
    // The offset is repaired per coordinate: the bad x becomes 0 and the good y of 5 stays. The
    // size is rejected as a whole, so one negative side gives 0 by 0.
    EXPECT_EQ(copy->imageOffsetInBox(), QPointF(0, 5));
    EXPECT_EQ(copy->imageSizeReal(), QSizeF(0, 0));
    EXPECT_FALSE(copy->canReadImage());
    // With both paths in the data, the box must not end up with both decorations. Which of them
    // survives is left open here.
    EXPECT_FALSE(copy->isAppliedSloppyBorder() && copy->isAppliedStencil());
}

TEST(BoxObject, CopyCarriesFlagsFromTheirNamesakes)
{
    const QString photo = boxtest::writePng("copy.png", 20, 10);
    TKRBoxObject box;
    box.setRect({0, 0, 100, 100});
    box.setImagePath(photo, photo, QSizeF(20, 10), false, true);
    box.createPreviewCGImage(photo);
    ASSERT_FALSE(box.originalPreviewImage().isNull());
    // The flags take opposite values and then swap, so a copy that reads one flag into another
    // fails in at least one pass.
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop);
        box.setShowDropPointer(drop);
        box.setShowOperationPointer(!drop);
        box.setImageAutoFit(drop);
        box.setRasterization(!drop);
        box.setBeforeFixed(drop);
        // Copies the box in the middle of a tracking operation. That state belongs to the running
        // operation and must not travel, so the copy reports 0; the source is then reset for the
        // next pass.
        box.startHandringTracekrWith(8);
        const auto object = box.copy();
        box.cancelHandringTracker();
        auto* copy = dynamic_cast<TKRBoxObject*>(object.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->showDropPointer(), drop);
        EXPECT_EQ(copy->showOperationPointer(), !drop);
        EXPECT_EQ(copy->imageAutoFit(), drop);
        EXPECT_EQ(copy->isRasterization(), !drop);
        EXPECT_EQ(copy->isBeforeFixed(), drop);
        EXPECT_EQ(copy->startDraggFit(), 0);
        // The copy has the preview as read, but not the drawn one, which is null until it is made
        // again.
        EXPECT_EQ(copy->originalPreviewImage(), box.originalPreviewImage());
        EXPECT_TRUE(copy->drawPreviewImage().isNull());
        EXPECT_EQ(copy->imagePath(), photo);
        EXPECT_EQ(copy->oldDisplayRatio(), -1);
    }
}

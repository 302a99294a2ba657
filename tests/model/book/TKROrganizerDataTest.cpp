/*
 * Checks a record that describes one picture by its original and cached path, rotation, EXIF flag,
 * keywords and category name. The tests go from a new record through the setters to the archive
 * and to copies. Two rules run through them: the rotation is kept within 0 to 359 however it gets
 * in, and the image size depends on the cached file alone.
 */
#include "model/book/TKROrganizerData.h"

#include "ImageFixtures.h"

#include "platform/KeyedArchive.h"

#include <QImage>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Goes through the encoded bytes and names the class the decoder is to expect. When decoding
// fails, the expectation records it and a new record comes back, so the caller goes on without
// reading an empty result.
TKROrganizerData roundTrip(const platform::ArchiveEncoder& coder)
{
    const auto decoder =
        platform::ArchiveDecoder::fromData(coder.encodedData(), {TKROrganizerData::archiveClassName()});
    EXPECT_TRUE(decoder);
    return decoder ? TKROrganizerData::initWithCoder(*decoder) : TKROrganizerData();
}

} // namespace

TEST(TKROrganizerData, ANewRecordAppliesExifAndHoldsNothingElse)
{
    const TKROrganizerData record;
    EXPECT_TRUE(record.isUsedExifRotation());
    EXPECT_EQ(record.rotation(), 0);
    EXPECT_TRUE(record.originalPath().isNull());
    EXPECT_TRUE(record.cachePath().isNull());
    EXPECT_FALSE(record.prxKeywords());
    EXPECT_TRUE(record.prxCategoryName().isNull());
}

// A remainder in C++ takes the sign of the dividend, so negative angles need another full turn:
// -90 gives -90 + 360 = 270, and the smallest 64-bit value leaves -8 and gives 352. Negating that
// value first would overflow.
TEST(TKROrganizerData, RotationIsBroughtIntoAFullTurn)
{
    struct Case {
        qint64 in;
        qint64 out;
    };
    const Case cases[] = {{-90, 270}, {360, 0}, {359, 359}, {725, 5}, {-720, 0},
                          {std::numeric_limits<qint64>::min(), 352}, {std::numeric_limits<qint64>::max(), 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        TKROrganizerData record;
        record.setRotation(c.in);
        EXPECT_EQ(record.rotation(), c.out);
    }
}

TEST(TKROrganizerData, ImageSizeFollowsTheCachedFileAndItsOrientation)
{
    const QImage picture(40, 30, QImage::Format_RGB32);
    const QString upright = testsupport::sandboxDir() + QStringLiteral("/upright.jpg");
    const QString turned = testsupport::sandboxDir() + QStringLiteral("/turned.jpg");
    const QString halfTurned = testsupport::sandboxDir() + QStringLiteral("/half.jpg");
    ASSERT_TRUE(fixtures::write(upright, fixtures::jpeg(picture)));
    ASSERT_TRUE(fixtures::write(turned, fixtures::jpeg(picture, 6)));
    ASSERT_TRUE(fixtures::write(halfTurned, fixtures::jpeg(picture, 3)));

    struct Case {
        const char* name;
        QString cachePath;
        QRectF size;
    };
    const Case cases[] = {
        {"no cache path", QString(), QRectF()},
        {"unreadable file", testsupport::sandboxDir() + QStringLiteral("/missing.jpg"), QRectF()},
        {"upright", upright, QRectF(0, 0, 40, 30)},
        {"orientation 6 swaps", turned, QRectF(0, 0, 30, 40)},
        {"orientation 3 keeps", halfTurned, QRectF(0, 0, 40, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKROrganizerData record;
        // The original is a readable picture in every case, so the empty sizes of the first two
        // show that it doesn't stand in for a missing cached file.
        record.setOriginalPath(upright);
        // The user's rotation and the EXIF flag play no part.
        record.setRotation(90);
        record.setUsedExifRotation(false);
        record.setCachePath(c.cachePath);
        EXPECT_EQ(record.imageSize(), c.size);
    }
}

TEST(TKROrganizerData, ArchiveKeepsEveryFieldAndMissingKeysReadAsNone)
{
    // Each field gets a value that a new record doesn't have, so one lost on the way shows up as a
    // difference.
    TKROrganizerData record;
    record.setOriginalPath(QStringLiteral("/photos/a.jpg"));
    record.setCachePath(QStringLiteral("/cache/a.jpg"));
    record.setRotation(270);
    record.setUsedExifRotation(false);
    record.setPirolexKeywords(QStringList{QStringLiteral("3"), QStringLiteral("red")});
    record.setPirolexCategoryName(QStringLiteral("Trip"));
    EXPECT_EQ(roundTrip(record.archive()), record);

    // An archive without the EXIF flag reads NO, not a new record's YES;
    // a damaged rotation is brought into a full turn.
    platform::ArchiveEncoder sparse(TKROrganizerData::archiveClassName());
    sparse.encodeString(QStringLiteral("_originalPath"), QStringLiteral("/photos/b.jpg"));
    // Goes round setRotation, so the 5 below shows that decoding applies the same reduction: 725 -
    // 720.
    sparse.encodeInt64(QStringLiteral("_rotation"), 725);
    const TKROrganizerData decoded = roundTrip(sparse);
    EXPECT_FALSE(decoded.isUsedExifRotation());
    EXPECT_EQ(decoded.rotation(), 5);
    EXPECT_EQ(decoded.originalPath(), QStringLiteral("/photos/b.jpg"));
    EXPECT_TRUE(decoded.cachePath().isNull());
    EXPECT_FALSE(decoded.prxKeywords());
    EXPECT_TRUE(decoded.prxCategoryName().isNull());
}

TEST(TKROrganizerData, CopiesShareNothing)
{
    TKROrganizerData record;
    record.setOriginalPath(QStringLiteral("/photos/a.jpg"));
    record.setPirolexKeywords(QStringList{QStringLiteral("blue")});
    const std::shared_ptr<TKROrganizerData> copy = record.copy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, record);
    // Changed after the equality check; a shared list would let green show up in the first record.
    copy->setPirolexKeywords(QStringList{QStringLiteral("green")});
    copy->setOriginalPath(QStringLiteral("/photos/b.jpg"));
    EXPECT_EQ(record.prxKeywords(), QStringList{QStringLiteral("blue")});
    EXPECT_EQ(record.originalPath(), QStringLiteral("/photos/a.jpg"));
}

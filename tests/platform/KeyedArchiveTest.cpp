/*
 * Runs the keyed archive's encoder and decoder against each other. Reading has two stages:
 * fromData judges the whole input, including the classes of nested objects, and yields no decoder
 * if it refuses; after that, values are fetched by key, and an absent or unsuitable one reads as
 * zero or empty. Most tests share one sample archive and one set of allowed class names, so a
 * class added to the sample must be added to that set as well.
 */
#include "platform/KeyedArchive.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::ArchiveDecoder;
using platform::ArchiveEncoder;

namespace {
// Holds one value of each kind the encoder offers. The same child is stored alone, twice in the
// list and once in the map, so a nested class occurs in every kind of container for objects.
QByteArray sample()
{
    ArchiveEncoder child("ColorRGB");
    child.encodeFloat("red", 0.1f);
    ArchiveEncoder root("TKRPageObject");
    root.encodeBool("flag", true);
    root.encodeInt64("big", -(1LL << 60));
    // One third has no exact binary form and fills the whole precision of a double, so a detour
    // through float would show in the exact comparison after decoding.
    root.encodeDouble("d", 1.0 / 3.0);
    root.encodeFloat("f", 0.7f);
    root.encodeString("s", QStringLiteral("héllo"));
    // The explicit length keeps the leading zero byte, which would otherwise end the string at
    // once.
    root.encodeBytes("b", QByteArray("\x00\x01", 2));
    root.encodeDate("when", QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
    root.encodeObject("color", child);
    root.encodeObjectArray("list", {child, child});
    root.encodeObjectMap("map", {{"x", child}});
    root.encodeValue("bag", QVariantMap{{"n", 1}, {"l", QVariantList{"a", 2.5}}});
    return root.encodedData();
}
const QSet<QString> kAllowed{"TKRPageObject", "ColorRGB"};
} // namespace

TEST(KeyedArchive, RoundTripsEveryKind)
{
    QString error;
    const auto d = ArchiveDecoder::fromData(sample(), kAllowed, &error);
    ASSERT_TRUE(d) << error.toStdString();
    EXPECT_EQ(d->className(), "TKRPageObject");
    EXPECT_TRUE(d->decodeBool("flag"));
    EXPECT_EQ(d->decodeInt64("big"), -(1LL << 60));
    EXPECT_EQ(d->decodeDouble("d"), 1.0 / 3.0);
    EXPECT_EQ(d->decodeFloat("f"), 0.7f);
    EXPECT_EQ(d->decodeString("s"), QStringLiteral("héllo"));
    EXPECT_EQ(d->decodeBytes("b"), QByteArray("\x00\x01", 2));
    EXPECT_EQ(d->decodeDate("when"), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
    const auto color = d->decodeObject("color");
    ASSERT_TRUE(color);
    EXPECT_EQ(color->className(), "ColorRGB");
    EXPECT_EQ(color->decodeFloat("red"), 0.1f);
    EXPECT_EQ(d->decodeObjectArray("list").size(), 2);
    EXPECT_EQ(d->decodeObjectMap("map").value("x").decodeFloat("red"), 0.1f);
    const QVariantMap bag = d->decodeValue("bag").toMap();
    EXPECT_EQ(bag.value("n").toInt(), 1);
    EXPECT_EQ(bag.value("l").toList().value(1).toDouble(), 2.5);
}

TEST(KeyedArchive, MissingKeysAnswerZeroOrEmpty)
{
    const auto d = ArchiveDecoder::fromData(sample(), kAllowed);
    ASSERT_TRUE(d);
    // A lookup of a missing key gives the same answer as a stored false or 0; containsKey is what
    // tells the two apart.
    EXPECT_FALSE(d->containsKey("nope"));
    EXPECT_FALSE(d->decodeBool("nope"));
    EXPECT_EQ(d->decodeInt64("nope"), 0);
    EXPECT_EQ(d->decodeDouble("s"), 0.0) << "a value of another type answers 0";
    EXPECT_TRUE(d->decodeString("nope").isEmpty());
    EXPECT_FALSE(d->decodeObject("nope"));
    EXPECT_TRUE(d->decodeObjectArray("nope").isEmpty());
    EXPECT_FALSE(d->decodeValue("nope").isValid());
}

// Each row stores one double and lists what the three numeric getters must return. The range check
// has to come before the conversion, because in C++ converting a floating value that does not fit
// an integer type is undefined behaviour.
TEST(KeyedArchive, NumbersThatDoNotFitTheTypeAskedForReadAsZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The limits differ per getter: -1e300 is a valid double but exceeds both float and qint64,
    // while 1e19 exceeds only qint64, whose maximum is about 9.22e18. The lowest integer, -2^63,
    // is exact in floating point and must still be accepted. Fractions are cut towards zero, so
    // -2.75 gives -2 and not -3.
    const struct {
        const char* name;
        QVariant stored;
        qint64 asInt64;
        double asDouble;
        float asFloat;
    } cases[] = {
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0, 0, 0},
        {"infinity", inf, 0, 0, 0},
        {"minus infinity", -inf, 0, 0, 0},
        {"beyond single precision", -1e300, 0, -1e300, 0},
        {"beyond 64-bit integers", 1e19, 0, 1e19, 1e19f},
        {"lowest 64-bit integer", -9223372036854775808.0, std::numeric_limits<qint64>::min(),
         -9223372036854775808.0, -9223372036854775808.0f},
        {"fraction", -2.75, -2, -2.75, -2.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveEncoder coder("TKRPageObject");
        coder.encodeValue("n", c.stored);
        // Puts the value inside a list and inside a map within that list, where the typed getters
        // do not reach; decodeValue has to clean NaN and infinity at both depths.
        coder.encodeValue("bag", QVariantList{c.stored, QVariantMap{{"deep", c.stored}}});
        const auto d = ArchiveDecoder::fromData(coder.encodedData(), kAllowed);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->decodeInt64("n"), c.asInt64);
        EXPECT_EQ(d->decodeDouble("n"), c.asDouble);
        EXPECT_EQ(d->decodeFloat("n"), c.asFloat);
        const QVariantList bag = d->decodeValue("bag").toList();
        ASSERT_EQ(bag.size(), 2);
        EXPECT_TRUE(std::isfinite(bag[0].toDouble()));
        EXPECT_TRUE(std::isfinite(bag[1].toMap().value("deep").toDouble()));
    }
}

TEST(KeyedArchive, RefusesNotAllowedTruncatedAndMalformedInput)
{
    const QByteArray good = sample();
    QString error;
    // The outer class is allowed here, so the refusal must come from the nested one, and the error
    // text has to name it.
    EXPECT_FALSE(ArchiveDecoder::fromData(good, {"TKRPageObject"}, &error)) << "nested class not allowed";
    EXPECT_TRUE(error.contains("ColorRGB"));
    // Cuts range from a single byte to all but the last one, so a loss at the very end must be
    // noticed too.
    for (int cut : {1, 5, int(good.size() / 2), int(good.size() - 1)})
        EXPECT_FALSE(ArchiveDecoder::fromData(good.left(cut), kAllowed)) << "cut at " << cut;
    EXPECT_FALSE(ArchiveDecoder::fromData(good + QByteArray("\x01", 1), kAllowed)) << "trailing bytes";
    EXPECT_FALSE(ArchiveDecoder::fromData(QByteArray(), kAllowed));
    EXPECT_FALSE(ArchiveDecoder::fromData(QByteArray("\xff\xff\xff\xff", 4), kAllowed));
    // A huge declared length with no data behind it must not be believed.
    EXPECT_FALSE(ArchiveDecoder::fromData(QByteArray("\x5b\x7f\xff\xff\xff\xff\xff\xff\xff", 9), kAllowed));
    // A plain value, or an object whose class is not a string.
    EXPECT_FALSE(ArchiveDecoder::fromData(QCborValue(42).toCbor(), kAllowed));
    // Both keys are present, but the class is the integer 5 instead of a name that could be looked
    // up in the allowed set.
    QCborMap odd;
    odd.insert(QStringLiteral("$class"), 5);
    odd.insert(QStringLiteral("$data"), QCborMap());
    EXPECT_FALSE(ArchiveDecoder::fromData(QCborValue(odd).toCbor(), kAllowed));
}

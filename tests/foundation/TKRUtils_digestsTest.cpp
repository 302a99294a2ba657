/*
 * Converts text to base64 and back, then packs three inputs with zlibDeflate and unpacks them with
 * zlib's own uncompress to compare the bytes.
 */
#include "foundation/TKRUtils_digests.h"

#include <QRandomGenerator>

#include <zlib.h>

#include <gtest/gtest.h>

TEST(TKRUtilsDigests, Base64TextsOfData)
{
    EXPECT_EQ(TKRUtils::stringInBase64FromData("secret"), QStringLiteral("c2VjcmV0"));
    EXPECT_EQ(TKRUtils::dataFromBase64String(QStringLiteral("c2VjcmV0")), QByteArray("secret"));
    // The é lies outside the base64 alphabet, and one such character empties the whole result.
    EXPECT_TRUE(TKRUtils::dataFromBase64String(QStringLiteral("c2Vj\u00e9mV0")).isEmpty());
}

TEST(Zlib, DeflatedDataInflatesBack)
{
    const QByteArray empty("");
    EXPECT_TRUE(TKRUtils::zlibDeflate(empty).isEmpty());
    // EXPECT_EQ on two char pointers compares addresses, not text.
    EXPECT_EQ(TKRUtils::zlibDeflate(empty).constData(), empty.constData()) << "the same value";

    QByteArray noisy(100000, Qt::Uninitialized);
    QRandomGenerator gen(7);
    for (char& c : noisy)
        c = char(gen.bounded(256));
    for (const QByteArray& input : {QByteArray("x"), QByteArray(300000, 'a'), noisy}) {
        const QByteArray packed = TKRUtils::zlibDeflate(input);
        ASSERT_GE(packed.size(), 2);
        EXPECT_EQ(quint8(packed[0]), 0x78);
        EXPECT_EQ(quint8(packed[1]), 0x9c) << "default level";
        QByteArray back(input.size(), Qt::Uninitialized);
        // uncompress reads backSize as the room in the buffer and overwrites it with the count of
        // bytes written.
        uLongf backSize = uLongf(back.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &backSize,
                             reinterpret_cast<const Bytef*>(packed.constData()), uLong(packed.size())),
                  Z_OK);
        EXPECT_EQ(qsizetype(backSize), input.size());
        EXPECT_EQ(back, input);
    }
}

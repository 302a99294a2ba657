#include "foundation/encryptionAES.h"

#include <gtest/gtest.h>

namespace {
const QString kKey = QStringLiteral("k3yOfEleven");
}

TEST(EncryptionAES, CiphertextSizesFollowTheUtf8LengthWithPaddingAlwaysAdded)
{
    struct Case {
        QString plain;
        int cipherBytes;
    };
    const Case cases[] = {
        {QString(), 16},
        {QStringLiteral("abc"), 16},
        {QStringLiteral("0123456789abcde"), 16},
        {QStringLiteral("0123456789abcdef"), 32},
        // Eight characters of three UTF-8 bytes each: 24 bytes.
        {QStringLiteral("パスワードです。"), 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain.toStdString());
        const auto stored = encryptionAES::encryptBase64String(c.plain, kKey);
        ASSERT_TRUE(stored);
        EXPECT_EQ(QByteArray::fromBase64(stored->toLatin1()).size(), c.cipherBytes);
        EXPECT_EQ(encryptionAES::decryptBase64String(*stored, kKey), c.plain);
    }
    const auto empty = encryptionAES::encryptBase64String(QString(), kKey);
    EXPECT_EQ(empty->size(), 24);
    EXPECT_TRUE(empty->endsWith(QLatin1String("==")));
}

TEST(EncryptionAES, SameInputGivesSameTextAndMatchesTheStandardCipher)
{
    const auto a = encryptionAES::encryptBase64String(QStringLiteral("secret"), kKey);
    const auto b = encryptionAES::encryptBase64String(QStringLiteral("secret"), kKey);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, encryptionAES::encryptBase64String(QStringLiteral("secret"), QStringLiteral("other key")));
    // FIPS-197 appendix C.1: AES-128 of one block under the key 000102...0f. With a
    // zero vector the first CBC block is the plain AES block.
    const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const auto cipher = encryptionAES::AES128EncryptWithKey(plain, key);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->left(16).toHex(), QByteArray("69c4e0d86a7b0430d8cdb78070b4c55a"));
    EXPECT_EQ(encryptionAES::ASE128DecryptWithKey(*cipher, key), plain);
}

TEST(EncryptionAES, KeyTextIsPaddedOrCutToSixteenBytes)
{
    const QString longKey = QStringLiteral("0123456789abcdef-first");
    const auto stored = encryptionAES::encryptBase64String(QStringLiteral("pw"), longKey);
    EXPECT_EQ(encryptionAES::decryptBase64String(*stored, QStringLiteral("0123456789abcdef-other")),
              QStringLiteral("pw"));
    const auto shortStored = encryptionAES::encryptBase64String(QStringLiteral("pw"), QStringLiteral("ab"));
    const auto padded = encryptionAES::AES128EncryptWithKey("pw", QByteArray("ab") + QByteArray(14, '\0'));
    EXPECT_EQ(*shortStored, QString::fromLatin1(padded->toBase64()));
}

TEST(EncryptionAES, UndecipherableTextsGiveNothing)
{
    const auto stored = encryptionAES::encryptBase64String(QStringLiteral("secret"), kKey);
    // Not a whole number of blocks.
    EXPECT_FALSE(encryptionAES::decryptBase64String(QStringLiteral("AAAAAAAAAAAAAAAAAAAA"), kKey));
    EXPECT_FALSE(encryptionAES::decryptBase64String(QString(), kKey));
    // Characters outside the alphabet are skipped, line breaks included.
    QString broken = *stored;
    broken.insert(4, QStringLiteral("\n*"));
    EXPECT_EQ(encryptionAES::decryptBase64String(broken, kKey), QStringLiteral("secret"));
    // The wrong key almost always fails the padding check; when it does not,
    // the result is not the password.
    EXPECT_NE(encryptionAES::decryptBase64String(*stored, QStringLiteral("wrong key")), QStringLiteral("secret"));
}

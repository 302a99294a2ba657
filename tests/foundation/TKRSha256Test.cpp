/*
 * Runs SHA256 and the TKRSha256 helpers against well-known digests, then checks the checksum an
 * XML document carries about itself. document() builds text with a fixed constant as the
 * attribute's value, and stamped() has that value replaced by the digest of the text as it stood.
 * A document is therefore valid when its value equals its own digest taken with the constant in
 * that place. digestOf() drives SHA256 directly and is the reference for the string and file
 * helpers, whose input files go into one sandbox folder.
 */
#include "foundation/SHA256.h"
#include "foundation/TKRSha256.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QString digestOf(const QByteArray& bytes, int pieces = 1)
{
    SHA256 sha;
    // The added 1 keeps the step above zero when there are more pieces than bytes: 3 bytes in 7
    // pieces give step 1 and three pushes, 56 bytes give step 9, so six pushes of 9 and one of 2.
    // Empty input is never pushed, so Final must work alone.
    const qsizetype step = bytes.size() / pieces + 1;
    for (qsizetype at = 0; at < bytes.size(); at += step)
        sha.Push(bytes.constData() + at, quint32(std::min(step, bytes.size() - at)));
    unsigned char out[32];
    sha.Final(out);
    // The length is given because a digest may contain zero bytes. toHex writes lower case, as the
    // expected strings do.
    return QString::fromLatin1(QByteArray(reinterpret_cast<char*>(out), 32).toHex());
}

QString writeHashedFile(const QString& name, const QByteArray& bytes)
{
    const QString path = testsupport::sandboxDir() + QStringLiteral("/sha/") + name;
    EXPECT_TRUE(testsupport::writeFile(path, bytes));
    return path;
}

// A small definition document carrying the constant in its checksum value.
QByteArray document(const QByteArray& before = {}, const QByteArray& body = "<book key=\"A4\"/>")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + before + "<bookindex checksum=\""
        + QByteArray(foundation::kXmlChecksumConstant) + "\" version=\"3\">" + body + "</bookindex>\n";
}

QByteArray stamped(QByteArray doc)
{
    // Stamps its own copy, so the caller's bytes keep the constant.
    EXPECT_TRUE(TKRSha256::stampXmlSHA256InData(doc));
    return doc;
}

// Skips the 10 characters of the attribute's name, equals sign and opening quote. The attribute
// must be present: a failed search would give 9, not an error.
qsizetype valueAt(const QByteArray& doc) { return doc.indexOf("checksum=\"") + 10; }

} // namespace

TEST(Sha256, Fips180Vectors)
{
    const struct {
        QByteArray message;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {QByteArray(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.left(20).constData());
        EXPECT_EQ(digestOf(c.message), QLatin1String(c.digest));
        // Uneven pushes make SHA256 carry part of a 64-byte block from one call to the next; a
        // million bytes go in as pushes of 142858, which is no multiple of 64.
        EXPECT_EQ(digestOf(c.message, 7), QLatin1String(c.digest)) << "pushed in pieces";
        EXPECT_EQ(TKRSha256::getStringSha256(QString::fromLatin1(c.message)), QLatin1String(c.digest));
        EXPECT_EQ(TKRSha256::getFileSha256(writeHashedFile(QStringLiteral("v"), c.message)), QLatin1String(c.digest));
    }
}

TEST(Sha256, FileDigestEdges)
{
    const QByteArray exact(8192, 'x');
    EXPECT_EQ(TKRSha256::getFileSha256(writeHashedFile(QStringLiteral("8192"), exact)), digestOf(exact));
    // 24581 bytes, so that reading in equal chunks of 8192 ends with a short one of 5.
    const QByteArray longer(3 * 8192 + 5, 'y');
    EXPECT_EQ(TKRSha256::getFileSha256(writeHashedFile(QStringLiteral("long"), longer)), digestOf(longer));
    // A null string keeps a missing file apart from an empty one, which has a digest of its own.
    EXPECT_TRUE(TKRSha256::getFileSha256(testsupport::sandboxDir() + QStringLiteral("/no-such-file")).isNull());
    // The text is hashed as UTF-8: two bytes here, where Latin-1 would give one.
    EXPECT_EQ(TKRSha256::getStringSha256(QStringLiteral("é")), digestOf("\xc3\xa9"));
}

TEST(XmlChecksum, StampedDocumentPassesInMemoryAndOnDisk)
{
    const QByteArray doc = stamped(document());
    const QByteArray value = doc.mid(valueAt(doc), 64);
    EXPECT_NE(value, QByteArray(foundation::kXmlChecksumConstant));
    EXPECT_EQ(value, value.toLower());
    // The value is the digest of the document with the constant in its place.
    EXPECT_EQ(QString::fromLatin1(value), digestOf(document()));
    EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(doc));
    EXPECT_TRUE(TKRSha256::checkXmlSHA256(writeHashedFile(QStringLiteral("ok.xml"), doc)));

    QByteArray upper = doc;
    // The hex digits are compared by value, so their case does not matter.
    upper.replace(valueAt(doc), 64, value.toUpper());
    EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(upper));

    // Only the given count is part of the text.
    const QByteArray trailing = doc + "<!-- not part of it -->";
    EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(trailing.constData(), doc.size()));
    EXPECT_FALSE(TKRSha256::checkXmlSHA256FromData(trailing));
}

TEST(XmlChecksum, RefusesWrongDocuments)
{
    const QByteArray doc = stamped(document());
    const qsizetype at = valueAt(doc);
    const QByteArray value = doc.mid(at, 64);

    QByteArray altered = doc;
    // Only the book key can match, because the stamped digits are lower case.
    altered.replace("A4", "A5");
    QByteArray short63 = doc;
    short63.remove(at + 63, 1);
    QByteArray long65 = doc;
    long65.insert(at + 64, 'a');
    QByteArray wrongDigit = doc;
    // Picks a digit that surely differs from the present one, whatever the digest is.
    wrongDigit[at + 5] = value[5] == '1' ? '2' : '1';

    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"altered body", altered},
        {"63 characters", short63},
        {"65 characters, first 64 right", long65},
        {"one digit wrong", wrongDigit},
        {"no checksum text", "<bookindex version=\"3\"/>"},
        {"no quotes after the word", "<bookindex checksum=abc/>"},
        {"no closing quote", "<bookindex checksum=\"" + value},
        {"empty", ""},
        // The first occurrence decides, even inside a comment before the root.
        {"word in an earlier comment", stamped(document()).prepend("<!-- the checksum is \"ok\" -->")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(TKRSha256::checkXmlSHA256FromData(c.bytes));
        EXPECT_FALSE(TKRSha256::checkXmlSHA256(writeHashedFile(QStringLiteral("bad.xml"), c.bytes)));
    }
    EXPECT_FALSE(TKRSha256::checkXmlSHA256(testsupport::sandboxDir() + QStringLiteral("/missing.xml")));

    QByteArray unstampable("<!-- checksum \"x\" --><bookindex checksum=\"\"/>");
    // The first "checksum" stands in the comment and its quoted value has one character, so
    // stamping must fail and leave the bytes as they were.
    EXPECT_FALSE(TKRSha256::stampXmlSHA256InData(unstampable));
    EXPECT_EQ(unstampable, QByteArray("<!-- checksum \"x\" --><bookindex checksum=\"\"/>"));
}

TEST(XmlChecksum, NonHexCharacterCountsAsZero)
{
    EXPECT_EQ(foundation::TwoByteHexToDex('0', 'g'), 0x00);
    EXPECT_EQ(foundation::TwoByteHexToDex('A', 'f'), 0xaf);
    EXPECT_EQ(foundation::TwoByteHexToDex('z', '7'), 0x07);

    const QByteArray doc = stamped(document());
    const qsizetype at = valueAt(doc);
    const qsizetype zero = doc.mid(at, 64).indexOf('0');
    ASSERT_GE(zero, 0) << "fixture's digest has no 0 digit";
    QByteArray withG = doc;
    // A 'g' decodes to the same four bits as the '0' it replaces, so the digest still matches.
    // This needs a zero digit in the fixture, hence the assertion before it.
    withG[at + zero] = 'g';
    EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(withG));
}

// The attribute may lie beyond or across the first 4096-byte block: the whole
// file from its first byte is hashed, so an earlier change is still caught.
TEST(XmlChecksum, FileCheckCoversEveryBlock)
{
    // The value starts at offset lead + 68. With 4000 that is 4068, so 28 of its digits lie before
    // offset 4096 and 36 after it; the larger leads put the whole attribute past that point.
    for (const int lead : {4000, 4090, 4093, 4100, 9000}) {
        const QByteArray comment = "<!--" + QByteArray(lead, '-') + "-->\n";
        const QByteArray doc = stamped(document(comment));
        EXPECT_TRUE(TKRSha256::checkXmlSHA256(writeHashedFile(QStringLiteral("far.xml"), doc))) << lead;
        QByteArray early = doc;
        // Offset 60 falls among the comment's dashes, long before the attribute, so only the hash
        // can notice the change.
        early[60] = 'x';
        EXPECT_FALSE(TKRSha256::checkXmlSHA256(writeHashedFile(QStringLiteral("far.xml"), early))) << lead;
    }
    const QByteArray big = stamped(document({}, QByteArray(20000, ' ')));
    const QString path = writeHashedFile(QStringLiteral("big.xml"), big);
    EXPECT_TRUE(TKRSha256::checkXmlSHA256(path));
    // The file already holds a digest instead of the constant, so stamping must also work on a
    // document stamped before.
    EXPECT_TRUE(TKRSha256::stampXmlSHA256(path));
    EXPECT_TRUE(TKRSha256::checkXmlSHA256(path));
}

/*
 * Checks the MD5 code against known digests, feeding each message both whole and in small pieces,
 * because the context has to carry unfinished blocks from one update to the next.
 */
#include "foundation/CMD5.h"

#include <gtest/gtest.h>

namespace {
// Feeds the message in pieces of at most block bytes; the last may be shorter. An empty message
// makes no update call, so Init and Final alone must give its digest.
QByteArray md5(const QByteArray& message, qsizetype block)
{
    CMD5::MD5_CTX ctx;
    CMD5::MD5Init(&ctx);
    for (qsizetype at = 0; at < message.size(); at += block)
        CMD5::MD5Update(&ctx, message.constData() + at, quint32(std::min(block, message.size() - at)));
    CMD5::MD5Final(&ctx);
    return QByteArray(reinterpret_cast<const char*>(ctx.digest), 16).toHex();
}
} // namespace

// The 62-character message leaves no room for the padding and length in its 64-byte block, and the
// 80-character one fills more than one block.
TEST(Md5, Rfc1321Vectors)
{
    const struct {
        QByteArray message;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {QByteArray("1234567890").repeated(8), "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.left(20).constData());
        EXPECT_EQ(md5(c.message, 1024), c.digest);
        EXPECT_EQ(md5(c.message, 3), c.digest);
    }
    // A context can be used again after MD5Init.
    CMD5::MD5_CTX ctx;
    CMD5::MD5Init(&ctx);
    CMD5::MD5Update(&ctx, "x", 1);
    CMD5::MD5Init(&ctx);
    CMD5::MD5Update(&ctx, "abc", 3);
    CMD5::MD5Final(&ctx);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(ctx.digest), 16).toHex(), "900150983cd24fb0d6963f7d28e17f72");
}

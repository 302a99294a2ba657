/*
 * Exercises Base64 encoding and decoding on files and in memory, mostly by comparing the results
 * with Qt's own toBase64 and fromBase64. The helpers keep the files in one sandbox folder and
 * reuse names such as "in" and "out", so a result has to be read before the next call that writes
 * the same name. Random content comes from fixed seeds, which makes a failure repeatable. The file
 * decoder is tested with whole texts, with lists of chunks and with small pieces, and follows the
 * same group rules in each form.
 */
#include "foundation/TKRBase64.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Creates the folder on each call, which does no harm when it exists, so callers can write to the
// returned path at once.
QString path(const QString& name)
{
    QDir().mkpath(testsupport::sandboxDir() + QStringLiteral("/b64"));
    return testsupport::sandboxDir() + QStringLiteral("/b64/") + name;
}

// Uses EXPECT and not ASSERT, because a gtest ASSERT can only stand in a function that returns
// void.
QString writeSandboxFile(const QString& name, const QByteArray& bytes)
{
    EXPECT_TRUE(testsupport::writeFile(path(name), bytes));
    return path(name);
}

using testsupport::readFile;

// The seed is the same on every call, so equal lengths give equal bytes and a shorter result is
// the beginning of a longer one.
QByteArray randomBytes(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator gen(42);
    for (char& c : b)
        c = char(gen.bounded(256));
    return b;
}

// Goes through a real file, as the list encoder reads from a path. The limit counts units of 1024
// characters, not bytes of content.
QByteArrayList encode(const QByteArray& content, quint32 limit)
{
    QByteArrayList list;
    EXPECT_TRUE(foundation::EncodeBase64ToList(writeSandboxFile(QStringLiteral("in"), content), list, limit));
    return list;
}

} // namespace

TEST(Base64Files, EncodesWithPaddingAndZeroSpareBits)
{
    // 0xff splits into 111111 and 11, filled up with zeros to 110000: indexes 63 and 48, hence
    // "/w" and two "=". Two such bytes end in 111100, index 60, hence "//8=".
    EXPECT_EQ(encode("\xff", 1), QByteArrayList{"/w=="});
    EXPECT_EQ(encode("\xff\xff", 1), QByteArrayList{"//8="});
    EXPECT_EQ(encode("ABCD", 1), QByteArrayList{"QUJDRA=="});
    EXPECT_TRUE(encode({}, 1).isEmpty());
    QByteArrayList list{"kept"};
    // A missing file is reported as success and leaves the list as it was, so the return value
    // does not tell whether the file existed.
    EXPECT_TRUE(foundation::EncodeBase64ToList(path(QStringLiteral("missing")), list, 1));
    EXPECT_EQ(list, QByteArrayList{"kept"});
}

TEST(Base64Files, ChunksNeverExceedTheLimit)
{
    // 768 bytes make exactly 1024 characters and fill a chunk at limit 1. The 769th byte needs a
    // padded group of its own, hence 4 characters.
    const QByteArrayList two = encode(randomBytes(769), 1);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].size(), 1024);
    EXPECT_EQ(two[1].size(), 4);

    for (const quint32 limit : {1u, 3u, 64u, 100u}) {
        const QByteArray content = randomBytes(200000);
        const QByteArrayList chunks = encode(content, limit);
        // Equality with the text of the whole content also proves that no padding stands between
        // chunks: each full chunk ends on a group of three bytes.
        EXPECT_EQ(chunks.join(), content.toBase64()) << limit;
        for (qsizetype i = 0; i < chunks.size(); ++i) {
            EXPECT_LE(chunks[i].size(), qsizetype(limit) * 1024) << limit;
            // Up to a limit of 64, all chunks but the last must be full. 200000 bytes give 266668
            // characters, so limit 64 makes four chunks of 65536 and a rest of 4524. Above 64 only
            // the upper bound is checked.
            if (limit <= 64 && i + 1 < chunks.size()) {
                EXPECT_EQ(chunks[i].size(), qsizetype(limit) * 1024) << limit;
            }
        }
        EXPECT_TRUE(foundation::DecodeBase64FromList(chunks, path(QStringLiteral("out"))));
        EXPECT_EQ(readFile(path(QStringLiteral("out"))), content);
    }
}

TEST(Base64Files, DecodesGroupsAcrossChunksSkipsForeignCharactersAndDropsAnUnfinishedGroup)
{
    const QString out = path(QStringLiteral("dec"));
    // Chunk borders mean nothing to the grouping, so "QU", "JD", "R", "A==" equals the whole text.
    // "QUJDR" and "QUJDRA" lose their unfinished group. Padding closes only its own group: "QQ=="
    // gives "A" and the next group still gives "ABC".
    const struct {
        QByteArrayList chunks;
        QByteArray bytes;
    } cases[] = {
        {{"QUJDRA=="}, "ABCD"},
        {{"QU", "JD", "R", "A=="}, "ABCD"},
        {{"QUJDR"}, "ABC"},
        {{"QUJDRA"}, "ABC"},
        {{"QQ==", "QUJD"}, "AABC"},
        {{"//8="}, "\xff\xff"},
        // Characters outside the alphabet take no place in a group, wherever a
        // chunk ends: seven characters of the alphabet, one group and a rest.
        {{"QUJ\n", "DREV"}, "ABC"},
        {{"QUJD\r", "\nRA=="}, "ABCD"},
        {{"Q", " U\tJ", "D", "RA\n=="}, "ABCD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chunks.join().constData());
        EXPECT_TRUE(foundation::DecodeBase64FromList(c.chunks, out));
        EXPECT_EQ(readFile(out), c.bytes);
        // The joined text must give the same bytes as the list, so both entry points are held to
        // one table.
        EXPECT_TRUE(foundation::DecodeBase64(c.chunks.join(), out));
        EXPECT_EQ(readFile(out), c.bytes);
    }
    // A new file is made 0664 less the umask; a replaced one keeps its mode.
    // (The "User" bits repeat the owner's for the owner; they are left out.)
    const auto mode = [](const QString& p) { return QFile::permissions(p) & ~QFileDevice::Permissions(0x0f00); };
    // With the umask at zero the full creation mode shows. The umask belongs to the whole process,
    // so the old value is put back further down.
    const mode_t previousMask = ::umask(0);
    const QString fresh = path(QStringLiteral("fresh"));
    QFile::remove(fresh);
    EXPECT_TRUE(foundation::DecodeBase64(QByteArray("QUJD"), fresh));
    EXPECT_EQ(mode(fresh), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                               | QFileDevice::WriteGroup | QFileDevice::ReadOther);
    // The file must go first, because decoding over it would keep the mode it already has.
    QFile::remove(fresh);
    ::umask(022);
    // 0664 without the bits of 022 is 0644: the group loses its write permission.
    EXPECT_TRUE(foundation::DecodeBase64(QByteArray("QUJD"), fresh));
    EXPECT_EQ(mode(fresh), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                               | QFileDevice::ReadOther);
    ::umask(previousMask);
    // 0600 differs from both creation modes seen above, so finding it again proves that the mode
    // was kept.
    ASSERT_TRUE(QFile::setPermissions(fresh, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_TRUE(foundation::DecodeBase64(QByteArray("REVG"), fresh));
    EXPECT_EQ(readFile(fresh), QByteArray("DEF"));
    EXPECT_EQ(mode(fresh), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Empty input is a failure here, both as text and as a list. A missing target folder is not
    // created but makes the decode fail.
    EXPECT_FALSE(foundation::DecodeBase64(QByteArray(), out));
    EXPECT_FALSE(foundation::DecodeBase64FromList({}, out));
    EXPECT_FALSE(foundation::DecodeBase64("QUJD", path(QStringLiteral("no-such-dir/out"))));

    const QByteArray content = randomBytes(300000);
    const QString textFile = writeSandboxFile(QStringLiteral("photo.jpg.txt"), content.toBase64());
    // The target name comes from the source by dropping the last suffix, so photo.jpg.txt is
    // decoded to photo.jpg.
    EXPECT_TRUE(TKRBase64::DecodeBase64(textFile, TKRBase64::getDecodingPath(textFile)));
    EXPECT_EQ(readFile(path(QStringLiteral("photo.jpg"))), content);
    EXPECT_FALSE(TKRBase64::DecodeBase64(path(QStringLiteral("missing.txt")), out));
}

// A file that cannot take all the decoded bytes is a failed decode.
TEST(Base64Files, ShortWriteFails)
{
    const QByteArray text = randomBytes(200000).toBase64();
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. When it
    // is ignored, the write itself fails and the decoder can report it.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered; an unprivileged process could not raise the hard limit
    // again.
    rlimit small = old;
    small.rlim_cur = 65536;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The 200000 decoded bytes cannot fit into 65536. The result is judged after the limit and the
    // signal handler are back, as both act on the whole process and later tests write larger
    // files.
    const bool ok = foundation::DecodeBase64(text, path(QStringLiteral("short")));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(ok);
}

TEST(Base64Files, DecodingPathAndAlphabet)
{
    // Only the last suffix goes. A dot in a folder name does not count, nor does the leading dot
    // of a hidden file.
    EXPECT_EQ(TKRBase64::getDecodingPath(QStringLiteral("/a/b.jpg.txt")), QStringLiteral("/a/b.jpg"));
    EXPECT_EQ(TKRBase64::getDecodingPath(QStringLiteral("/a.d/b")), QStringLiteral("/a.d/b"));
    EXPECT_EQ(TKRBase64::getDecodingPath(QStringLiteral("/a/.hidden")), QStringLiteral("/a/.hidden"));
    EXPECT_EQ(foundation::FindIndexInB64('A'), 0);
    EXPECT_EQ(foundation::FindIndexInB64('z'), 51);
    EXPECT_EQ(foundation::FindIndexInB64('9'), 61);
    EXPECT_EQ(foundation::FindIndexInB64('+'), 62);
    EXPECT_EQ(foundation::FindIndexInB64('/'), 63);
    // "=" has an index of its own and is not foreign like "-". Code that skips characters with a
    // negative index therefore keeps the padding in its group.
    EXPECT_EQ(foundation::FindIndexInB64('='), 64);
    EXPECT_EQ(foundation::FindIndexInB64('-'), -1);
}

TEST(Base64Memory, EncodesAndDecodesLeniently)
{
    for (const qsizetype n : {0, 1, 2, 3, 4, 100}) {
        const QByteArray bytes = randomBytes(n);
        const QByteArray text = foundation::base64Encode(bytes.constData(), n);
        // Each started group of three bytes takes four characters: 4 bytes give 8, and 0 bytes
        // give none.
        EXPECT_EQ(text.size(), 4 * ((n + 2) / 3));
        EXPECT_EQ(foundation::base64Decode(text.constData(), text.size()), bytes);
    }
    const QByteArray bytes = randomBytes(500);
    QByteArray wrapped = bytes.toBase64();
    // Breaks the text after every 76 characters. The step is 77 because the inserted newline takes
    // a place too.
    for (qsizetype at = 76; at < wrapped.size(); at += 77)
        wrapped.insert(at, '\n');
    EXPECT_EQ(foundation::base64Decode(wrapped.constData()), bytes);
    // The memory decoder keeps what an unfinished group holds, where the file decoder drops it:
    // "RA" carries 12 bits, enough for the byte "D". A lone "R" has only 6 bits and gives nothing.
    EXPECT_EQ(foundation::base64Decode("QUJDRA"), QByteArray("ABCD"));
    EXPECT_EQ(foundation::base64Decode("QUJDR"), QByteArray("ABC"));
}

// The chunk layout worked out from the size alone is the list writer's.
TEST(Base64Files, ChunkEndsFromTheSizeAreThoseOfTheListWriter)
{
    const QByteArray content = randomBytes(300000);
    // Many sizes lie one below, on and one above a full chunk: 768 bytes fill limit 1 and 49152
    // fill limit 64.
    const qint64 sizes[] = {0, 1, 2, 3, 767, 768, 769, 1023, 1024, 1535, 1536, 1537, 49151, 49152, 49153, 65537, 98304,
                            98305, 147456, 200000, 300000};
    for (const quint32 limit : {1u, 2u, 3u, 63u, 64u, 65u, 100u, 128u, 200u, 10240u}) {
        for (const qint64 size : sizes) {
            SCOPED_TRACE(testing::Message() << "limit " << limit << ", size " << size);
            const QByteArrayList chunks = encode(content.left(size), limit);
            std::vector<qint64> expected;
            qint64 characters = 0;
            for (const QByteArray& chunk : chunks) {
                // Turns characters back into content bytes. For size 769 at limit 1, the first
                // chunk ends at 1024 / 4 * 3 = 768; the second would end at 771 and is cut to 769
                // because of its padding.
                characters += chunk.size();
                // A chunk's characters end on a byte: a padded group only at the very end.
                expected.push_back(std::min(characters / 4 * 3, size));
            }
            EXPECT_EQ(foundation::Base64ChunkEnds(size, limit), expected);
        }
    }
    EXPECT_TRUE(foundation::Base64ChunkEnds(100, 0).empty());
}

TEST(Base64Files, BlockEncodingIsTheStandardOne)
{
    const QByteArray content = randomBytes(100003);
    // The three large sizes leave 2, 0 and 1 bytes after the last full group, so both kinds of
    // padding and none are covered on long input.
    for (const qsizetype n : {0, 1, 2, 3, 4, 5, 6, 57, 100001, 100002, 100003}) {
        SCOPED_TRACE(n);
        // The caller provides the exact space. "?" is not in the alphabet, so a position left
        // unwritten would show.
        QByteArray text((n + 2) / 3 * 4, '?');
        foundation::EncodeBase64Block(content.constData(), n, text.data());
        EXPECT_EQ(text, content.left(n).toBase64());
    }
}

// Text handed to the decoder in pieces of any size decodes as the whole text,
// group by group, as the codec always did: characters outside the alphabet
// are skipped, a group holding "=" is decoded alone, an unfinished last group
// is dropped.
TEST(Base64Files, PiecewiseDecodingMatchesGroupByGroupDecoding)
{
    QRandomGenerator random(7);
    const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const QByteArray out = path(QStringLiteral("pieces")).toUtf8();
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Mostly clean text, now and then a foreign character or a "=".
        QByteArray text;
        // The first hundred rounds stay below 64 characters, where short and unfinished texts are
        // common; the later ones run up to 19999.
        const int length = int(random.bounded(round < 100 ? 64 : 20000));
        for (int i = 0; i < length; ++i) {
            const quint32 roll = random.bounded(100u);
            // Three rolls in a hundred give a foreign character and two give "=". The literal has
            // six characters, and index 6 picks its closing zero byte, so NUL occurs in the text
            // too.
            text += roll < 3 ? "\n\r -*\xc3"[random.bounded(7)] : roll < 5 ? '=' : alphabet[random.bounded(64)];
        }
        QByteArray groups;
        QByteArray expected;
        for (const char c : text) {
            if (foundation::FindIndexInB64(c) < 0)
                continue;
            groups += c;
            // Each full group is decoded alone, so a "=" in the middle of the text affects only
            // its own group. What is left in groups at the end is not added.
            if (groups.size() == 4) {
                expected += QByteArray::fromBase64(groups);
                groups.clear();
            }
        }
        foundation::Base64FileDecoder decoder(QString::fromUtf8(out));
        for (qsizetype at = 0; at < text.size();) {
            // Pieces of 1 to 40 characters cut groups at varying places, so the decoder has to
            // carry a partial group from one feed to the next.
            const qsizetype piece = std::min<qsizetype>(text.size() - at, 1 + random.bounded(40));
            decoder.feed(text.constData() + at, piece);
            at += piece;
        }
        // Removed after feeding, so the file read below must have been put in place by finish and
        // cannot stem from an earlier round.
        QFile::remove(QString::fromUtf8(out));
        // Success depends on having been fed something, not on decoded bytes: three characters
        // make no group, yet finish returns true and the file is empty.
        EXPECT_EQ(decoder.finish(), !text.isEmpty());
        if (!text.isEmpty()) {
            EXPECT_EQ(readFile(QString::fromUtf8(out)), expected);
        }
    }
    // A cancelled decode leaves nothing, not even its scratch file.
    QFile::remove(QString::fromUtf8(out));
    {
        // The scope ends without finish, which is how a decode is cancelled.
        foundation::Base64FileDecoder decoder(QString::fromUtf8(out));
        decoder.feed("QUJD", 4);
    }
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(out)));
    EXPECT_EQ(QDir(QFileInfo(QString::fromUtf8(out)).path()).entryList({"*.part"}, QDir::Files), QStringList());
}

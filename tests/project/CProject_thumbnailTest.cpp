/*
 * Builds project, page and template files byte by byte and checks that CProject takes the first
 * page's thumbnail out of them, or gives a null image when the file does not hold together. The
 * project builder lays out fixed fields, folder records, page records and sections as the version
 * asks, so the reader has to add up the right sizes to land on the thumbnail. A stored SHA-256
 * then decides whether the bytes found there are accepted. Several tests also check that no
 * scratch file stays in the cache folder.
 */
#include "TemplateFiles.h"

#include "foundation/TKRCacheData.h"
#include "platform/LocalizedStrings.h"
#include "project/CProject.h"
#include "project/ProjectKeys.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace templatefiles;

namespace {

// A single-file project of the version with one folder record and two pages,
// whose first thumbnail lies behind sections of distinct sizes; the
// collaboration data goes before the thumbnails only where the version puts
// it there.
QByteArray projectFile(int version, const QByteArray& thumbnail, int pages = 2)
{
    const bool folders = version >= 5;
    const int folderCount = folders ? 1 : 0;
    // Versions before 5 have two section sizes, so their fixed fields end at 544. Later ones have
    // four and end at 560, with one folder record of 2048 bytes behind them. The page table
    // therefore starts at 544 or at 2608.
    const qint64 table = (folders ? 560 : 544) + 2048 * folderCount;
    QByteArray bytes(table + 80 * pages, '\0');
    bytes[0] = char(version);
    bytes[7] = char(pages);
    bytes[469] = char(folderCount);
    const quint64 sizes[4] = {11, 13, 17, 19};
    for (int i = 0; i < (folders ? 4 : 2); ++i)
        putNumber(bytes, 528 + 8 * i, sizes[i]);
    const QByteArray other = jpeg(QSize(8, 8), qRgb(0, 0, 255));
    // A page record has 80 bytes: the thumbnail's size at its start and the checksum as 64 hex
    // digits from byte 16.
    for (int k = 0; k < pages; ++k) {
        const QByteArray& stored = k == 0 ? thumbnail : other;
        putNumber(bytes, table + 80 * k, quint64(stored.size()));
        bytes.replace(table + 80 * k + 16, 64, sha256Hex(stored));
    }
    // For version 28 with two pages the first thumbnail starts at 2608 + 160 + 11 + 13 + 17 + 19 =
    // 2828. For version 25 the 19 bytes come after the thumbnails, so it starts at 2809.
    const bool collaborationFirst = version >= 26;
    bytes += QByteArray(11, 'm') + QByteArray(13, 's');
    if (folders)
        bytes += QByteArray(17, 'o') + (collaborationFirst ? QByteArray(19, 'c') : QByteArray());
    bytes += thumbnail;
    for (int k = 1; k < pages; ++k)
        bytes += other;
    if (folders && !collaborationFirst)
        bytes += QByteArray(19, 'c');
    return bytes + "<documents/>";
}

QString writeThumbnailFile(const QString& name, const QByteArray& bytes)
{
    const QString path = testsupport::sandboxDir() + "/" + name;
    EXPECT_TRUE(testsupport::writeFile(path, bytes));
    return path;
}

// JPEG is lossy, so the middle pixel only has to come near pure red.
bool isRed(const QImage& image)
{
    const QRgb pixel = image.pixel(image.width() / 2, image.height() / 2);
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// A cache folder that does not exist counts as empty.
void expectNoScratchFiles()
{
    const QDir cache(TKRCacheData::cacheFolderPath());
    EXPECT_TRUE(!cache.exists() || cache.entryList(QDir::Files).isEmpty());
}

} // namespace

TEST(FirstThumbnail, ProjectsOfEveryLayoutGiveTheirFirstPagesThumbnail)
{
    const QByteArray red = jpeg(QSize(40, 30), qRgb(255, 0, 0));
    // The versions lie on both sides of the two layout changes, at 5 and at 26.
    for (const int version : {4, 5, 25, 26, 28}) {
        SCOPED_TRACE(version);
        const QString path = writeThumbnailFile("book.vd2", projectFile(version, red));
        for (const int type : {CProject::kFileTypeProject, CProject::kFileTypeProjectOther}) {
            CProject engine;
            const QImage image = engine.GetFirstThumbnail(path.toStdString(), type);
            ASSERT_EQ(image.size(), QSize(40, 30));
            EXPECT_TRUE(isRed(image));
            EXPECT_EQ(engine.GetSaveFormatVersion(), version);
        }
    }
    expectNoScratchFiles();
}

TEST(FirstThumbnail, PageFilesAndTemplatesGiveTheirThumbnail)
{
    const QByteArray red = jpeg(QSize(40, 30), qRgb(255, 0, 0));
    QByteArray pageFile = templateFile(red, {});
    pageFile.remove(224 + red.size(), 768); // a page file has no fields
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"page.vdpage", pageFile}, {"page.vdpagetpl", templateFile(red, {"bdp", "a4"})}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        CProject engine;
        const QImage image =
            engine.GetFirstThumbnail(writeThumbnailFile(file.name, file.bytes).toStdString(), CProject::kFileTypePage);
        ASSERT_EQ(image.size(), QSize(40, 30));
        EXPECT_TRUE(isRed(image));
    }
}

TEST(FirstThumbnail, DamagedOrUnfitFilesGiveNone)
{
    const QByteArray red = jpeg(QSize(40, 30), qRgb(255, 0, 0));
    QByteArray changed = projectFile(28, red);
    // Flips one bit in byte 40 of the first thumbnail, which starts at 2828. All sizes still fit,
    // so only the checksum can tell.
    changed[560 + 2048 + 160 + 11 + 13 + 17 + 19 + 40] ^= 0x01;
    QByteArray pastEnd = projectFile(28, red);
    // 2^62 is still positive as a signed 64-bit number, so a test for negative sizes is not
    // enough; the size has to be held against the file's length.
    putNumber(pastEnd, 560 + 2048, quint64(1) << 62);
    QByteArray hugeSection = projectFile(28, red);
    // This is 2^64 - 6. Added up without a range check, the four sizes would wrap round to 43, a
    // small and believable offset.
    putNumber(hugeSection, 528, ~quint64(0) - 5);
    QByteArray changedPage = templateFile(red, {});
    // The page file's thumbnail starts at 224, so this changes its byte 76 and leaves the header
    // alone.
    changedPage[300] ^= 0x01;
    const struct {
        const char* name;
        QByteArray bytes;
        int type;
    } cases[] = {
        {"no pages", projectFile(28, red, 0), CProject::kFileTypeProject},
        {"shorter than the fixed fields", projectFile(28, red).left(551), CProject::kFileTypeProject},
        {"changed thumbnail", changed, CProject::kFileTypeProject},
        {"thumbnail past the end", pastEnd, CProject::kFileTypeProject},
        {"section sizes beyond the range", hugeSection, CProject::kFileTypeProject},
        {"changed page thumbnail", changedPage, CProject::kFileTypePage},
        {"short page file", templateFile(red, {}).left(200), CProject::kFileTypePage},
        {"unknown kind", projectFile(28, red), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeThumbnailFile("file.bin", c.bytes);
        CProject engine;
        EXPECT_TRUE(engine.GetFirstThumbnail(path.toStdString(), c.type).isNull());
        // A file without a usable thumbnail is not reported as an error, and looking for one must
        // leave its bytes as they were.
        EXPECT_TRUE(engine.m_errorMessage.isEmpty());
        EXPECT_EQ(testsupport::readFile(path), c.bytes);
    }
    CProject engine;
    EXPECT_TRUE(
        engine.GetFirstThumbnail((testsupport::sandboxDir() + "/missing.vd2").toStdString(), CProject::kFileTypeProject)
            .isNull());
    expectNoScratchFiles();
}

TEST(FirstThumbnail, AFailedReadIsToldApartFromADifferentChecksum)
{
    const QByteArray red = jpeg(QSize(40, 30), qRgb(255, 0, 0));
    const QString path = writeThumbnailFile("page.vdpage", templateFile(red, {}));
    // One descriptor serves the first three cases, so the extraction must leave it open.
    const int fd = ::open(qPrintable(path), O_RDONLY);
    ASSERT_GE(fd, 0);
    // The third case asks for 4096 bytes too many. That is more than the 768 bytes of fields
    // behind the thumbnail, so the read runs into the end of the file instead of giving a wrong
    // checksum.
    const struct {
        const char* name;
        int fd;
        quint64 size;
        QByteArray checksum;
        CProject::ExtractedThumbnail::Result result;
    } cases[] = {
        {"matching, checksum in capitals", fd, quint64(red.size()), sha256Hex(red).toUpper(),
            CProject::ExtractedThumbnail::Matched},
        {"different", fd, quint64(red.size()), sha256Hex(red + "x"), CProject::ExtractedThumbnail::Differs},
        {"beyond the end", fd, quint64(red.size()) + 4096, sha256Hex(red), CProject::ExtractedThumbnail::ReadFailed},
        {"no file", -1, 10, sha256Hex(red), CProject::ExtractedThumbnail::ReadFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CProject::ExtractedThumbnail extracted =
            CProject::ExtractThumbnail(c.fd, 224, c.size, c.checksum.toStdString());
        EXPECT_EQ(extracted.result, c.result);
        EXPECT_EQ(extracted.image.isNull(), c.result != CProject::ExtractedThumbnail::Matched);
    }
    ::close(fd);
    EXPECT_EQ(testsupport::readFile(path), templateFile(red, {}));
    expectNoScratchFiles();
}

TEST(FirstThumbnail, ThreadsTakeTheirOwnThumbnailsAtOnce)
{
    // The two images differ in colour and in shape, so a mix-up between the threads shows in
    // either check.
    const QString redPath = writeThumbnailFile("red.vd2", projectFile(28, jpeg(QSize(400, 300), qRgb(255, 0, 0))));
    const QString greenPath = writeThumbnailFile("green.vdpage", templateFile(jpeg(QSize(300, 400), qRgb(0, 255, 0)), {}));
    // Each thread writes only its own flag and the test reads both after the joins, so no lock is
    // needed.
    bool allRed = true, allGreen = true;
    std::thread first([&] {
        for (int i = 0; i < 40; ++i) {
            CProject engine;
            const QImage image = engine.GetFirstThumbnail(redPath.toStdString(), CProject::kFileTypeProject);
            allRed = allRed && image.size() == QSize(400, 300) && isRed(image);
        }
    });
    std::thread second([&] {
        for (int i = 0; i < 40; ++i) {
            CProject engine;
            const QImage image = engine.GetFirstThumbnail(greenPath.toStdString(), CProject::kFileTypePage);
            allGreen = allGreen && image.size() == QSize(300, 400) && qGreen(image.pixel(5, 5)) > 200;
        }
    });
    first.join();
    second.join();
    EXPECT_TRUE(allRed);
    EXPECT_TRUE(allGreen);
    expectNoScratchFiles();
}

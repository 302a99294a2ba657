/*
 * Writes pages and decoration sets with embedded base64 images and compares the SHA-256 of the
 * whole output with stored digests. The fixture makes its images from fixed seeds, so the input is
 * the same on every run. The chunk limit reaches the writer through the system settings file,
 * which is rewritten before each round. The digests belong to exactly these sizes, seeds and
 * orders of objects; changing one of them changes the output even when the writer is untouched.
 */
#include "PageDocuments.h"

#include "foundation/TKRUtils_folders.h"
#include "model/objects/TKRIllustObject.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <map>

using namespace pagedocuments;

namespace {

// Pages whose embedded images have sizes around every boundary of the chunk
// layout (three-byte groups, 768-byte and 48 KB read blocks, chunks of one and
// of several blocks), written with several chunk limits. The digests were taken
// from the writer that collected each image's chunks in a list before joining
// them into the document; every later writer must give the same bytes.
class EmbeddedImageBytes : public PageWriting {
protected:
    static QString sandbox(const QString& name) { return testsupport::sandboxDir() + "/" + name; }

    // Writes size bytes drawn from a generator with the given seed and returns the path. The same
    // seed and size give the same bytes each time, which the digests depend on.
    static QString bytesFile(const QString& name, qint64 size, quint32 seed)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        QRandomGenerator random(seed);
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char(random.bounded(256));
        const QString path = sandbox(name);
        EXPECT_TRUE(testsupport::writeFile(path, bytes));
        return path;
    }

    // The index moves each box 10 further to the right, so the boxes have different rectangles.
    // The original path is a made-up one that holds only the file name.
    static std::shared_ptr<TKRBoxObject> photo(const QString& path, qint64 index)
    {
        auto box = std::make_shared<TKRBoxObject>(false);
        box->setRect(QRectF(1000 + 10 * index, 1000, 4000, 3000));
        box->setImagePath(path, "/orig/" + QFileInfo(path).fileName(), QSizeF(6, 4), false, true);
        return box;
    }

    // The page: a board, photo boxes of every size, an illustration and an
    // organizer photo also shown in a box.
    void fill(TKRPageObject& target)
    {
        // Base64 turns three bytes into four characters, so 767, 768 and 769 bytes leave a rest of
        // two, none and one. 49152 is 48 KB and 98304 twice that; 250001 fills five such blocks
        // and part of a sixth.
        const qint64 sizes[] = {0, 1, 2, 3, 767, 768, 769, 1535, 49151, 49152, 49153, 98304, 98305, 250001};
        qint64 index = 0;
        for (const qint64 size : sizes) {
            const QString path = bytesFile(QStringLiteral("photo%1.jpg").arg(size), size, quint32(size + 1));
            target.addObjectNotUpdate(photo(path, index++));
        }
        // This file is never written: a box whose photo is missing must not make the save fail.
        target.addObjectNotUpdate(photo(sandbox("gone.jpg"), index++));
        const QString illustrationPath = bytesFile("star.png", 5000, 77);
        auto illust = std::make_shared<TKRIllustObject>();
        illust->setRect(QRectF(2000, 2000, 1000, 1000));
        illust->setImagePath(illustrationPath, "/Illust/star.png", QSizeF(10, 20), false, true);
        target.addObjectNotUpdate(illust);
        // The same file serves the organizer and a box, so one image is embedded through two kinds
        // of holder.
        const QString organizerPath = bytesFile("organizer.jpg", 70001, 99);
        target.setOrganizerData({organizerPhoto("/photos/o.jpg", organizerPath)});
        target.addObjectNotUpdate(photo(organizerPath, index++));
        // A board must read as an image: random pixels behind a PPM head.
        const QString boardPath = bytesFile("board.ppm", 60000, 55);
        QByteArray board = testsupport::readFile(boardPath);
        // 200 x 100 pixels of three bytes are the 60000 bytes written above, so the head and the
        // pixels agree.
        board.prepend("P6\n200 100\n255\n");
        ASSERT_TRUE(testsupport::writeFile(boardPath, board));
        target.setBoardFirst(boardPath, "/boards/b.ppm", false, true);
        ASSERT_EQ(target.getBoardImagePath(), boardPath);
    }

    static std::string digest(const QByteArray& bytes)
    {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
    }
};

} // namespace

TEST_F(EmbeddedImageBytes, DocumentsAreByteForByteThoseOfTheListWriter)
{
    // The page is filled once and written under every limit, so between rounds only the limit
    // differs.
    fill(*page);
    // limit, project shape, page-file shape
    const std::map<quint32, std::pair<std::string, std::string>> golden = {
        {1,
         {"42e1938d2020e794ec99f8ca0f77ff585099a3e5e06c47a45760852040cb6b1e",
          "7a3c2dfe668eac6238ea825e84704711eaa8c04d2ccab83d7ffd57e201bee726"}},
        {3,
         {"92fb207aae1cffceee013b31eef6de94a88777c4c82bda99006ad82e6417e639",
          "000a8b4935a766fe9df587f358813e08f538d5a9474395ad27ef61b823564f0b"}},
        {64,
         {"a666dbd0380c6419f86b68216259a9f756d965917372aa0c70c704b70895f7a2",
          "e712a975443f2469180fff794cae31ca4c51bd4431516e265c812219df042579"}},
        {65,
         {"b5a4781bb4d224d3596d37eca846c8d765e809f64c875870b658080fc1cad46a",
          "f6250f6bef84ed37811af64610f2ae39ba46dd3adec9c6a5febfaa5935369e43"}},
        {100,
         {"f517976bb7e642463ae50b9640559fc55785b7f41957c224762ee2520d494fe0",
          "854e724997832039d19c41b2b552b99f230070d63422e56520068b0e9796a0f2"}},
        {200,
         {"196a0de8c5fddfcde76b2d98672ac40a0fdd08da4c5783ff721652d47254d694",
          "f44dc169af85ef9ca5a55b13689667e2e448357876c9da536301a605628625d1"}},
        {10240,
         {"002341a16b7c2ed03867f0926bcf5d9a0cd8f6e9ca933437f9dff777a788a60d",
          "9e4ed8d00213f6d722f90cf3cbe2e30b690bc61e32e02985626e0a095e2254fb"}},
    };
    for (const auto& [limit, expected] : golden) {
        SCOPED_TRACE(limit);
        ASSERT_TRUE(testsupport::writeFile(TKRUtils::systemSettingTKRFilePath(),
                                           "[IMAGE_SEPARATE_LIMIT]\nLIMIT_NUM=" + QByteArray::number(limit) + "\n"));
        const Written project = write(*page, CProject::kEventSaveProject);
        ASSERT_EQ(project.code, 0);
        EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(project.document));
        // Every kind of holder embeds its image.
        EXPECT_TRUE(project.document.contains("<board format-type=\"base64\""));
        EXPECT_TRUE(project.document.contains("<organizer index=\"0\" format-type=\"base64\""));
        // A lower bound: the thirteen photos that are not empty, the illustration and the box with
        // the organizer photo make fifteen, whatever is written for the empty and the missing
        // photo.
        EXPECT_GE(project.document.count("<data format-type=\"base64\""), 15);
        EXPECT_EQ(digest(project.document), expected.first);
        const Written pageFile = write(*page, CProject::kEventSavePageFile);
        ASSERT_EQ(pageFile.code, 0);
        EXPECT_EQ(digest(pageFile.document), expected.second);
    }
}

TEST_F(EmbeddedImageBytes, DecorationSetsAreByteForByteThoseOfTheListWriter)
{
    const std::map<quint32, std::string> golden = {
        {1, "eb31900462ac545b7f22c193712ddc49002240f5a2f6f969ea9ee8859805a906"},
        {64, "144a2de20e9d35780251b21dede7d822b72fa81612593935e8d7d15fb9838d6e"},
        {10240, "e4072a7c2dc71a2762800b9b234d3dca3bd15530f61bc77a5cb8ae2f8869b548"},
    };
    for (const auto& [limit, expected] : golden) {
        SCOPED_TRACE(limit);
        ASSERT_TRUE(testsupport::writeFile(TKRUtils::systemSettingTKRFilePath(),
                                           "[IMAGE_SEPARATE_LIMIT]\nLIMIT_NUM=" + QByteArray::number(limit) + "\n"));
        // A new engine for each limit, so the decorations of one round do not add to those of the
        // next.
        CProject engine;
        prepare(engine);
        // The three files have 49153, 2 and 1537 bytes: one more than 48 KB, less than a
        // three-byte group, and one more than two blocks of 768.
        engine.AddDecoration(bytesFile("mask1.png", 49153, 5).toStdString(), CTKRDecoration::kMask, 0, false);
        engine.AddDecoration(bytesFile("mask2.png", 2, 6).toStdString(), CTKRDecoration::kMask, 0, true);
        engine.AddDecoration(bytesFile("frame.png", 1537, 7).toStdString(), CTKRDecoration::kSloppyBorder, 0x336699,
                             false);
        const QString out = sandbox("sets.xml");
        // O_TRUNC empties the file of the round before. Both sets then go through this one
        // descriptor, masks first, so the digest covers their order too.
        const int fd = ::open(qPrintable(out), O_RDWR | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        EXPECT_GT(engine.SaveStencilData(staging().toStdString(), fd), 0);
        EXPECT_GT(engine.SaveSlopyBorderData(staging().toStdString(), fd), 0);
        ::close(fd);
        // Chunk numbers start again at 1 for each image, so three images give three matches; the
        // closing bracket keeps value_10 and the like out of the count.
        EXPECT_EQ(testsupport::readFile(out).count("<value_1>"), 3);
        EXPECT_EQ(digest(testsupport::readFile(out)), expected);
    }
}

/*
 * Checks the engine's path, colour, folder and file helpers, mostly by running tables of inputs
 * against expected results, with a trace that names the failing row. The file tests share a
 * fixture that gives each test a folder of its own in the sandbox and removes it afterwards. The
 * last two tests cover how an image path stored in a document is resolved, either below the folder
 * being read or below the user root.
 */
#include "project/EngineUtil.h"

#include "TestSupport.h"
#include "foundation/ColorRGB.h"
#include "foundation/TKRCacheData.h"
#include "foundation/TKRUtils_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

TEST(EngineUtil, NamesAndFoldersOfPaths)
{
    // The name runs from the last slash to the last dot, so "summer.trip.vd2" gives "summer.trip",
    // and the dot in "/a.b/summer" does not count because it lies before the slash. The folder is
    // what precedes the last slash; without a slash the whole text comes back, so "summer" is its
    // own folder.
    const struct {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"/a/b/summer.trip.vd2", "summer.trip", "/a/b"},
        {"/a/b/summer.vd2", "summer", "/a/b"},
        {"summer", "summer", "summer"},
        {"/a/b/", "", "/a/b"},
        {"/a.b/summer", "summer", "/a.b"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(project::Util::GetProjectName(c.path), c.name);
        EXPECT_EQ(project::Util::GetFolderPath(c.path), c.folder);
    }
    EXPECT_TRUE(project::Util::CompareNoCase("/Pics/A.JPG", "/pics/a.jpg"));
    EXPECT_FALSE(project::Util::CompareNoCase("/pics/a.jpg", "/pics/a.jpeg"));
    EXPECT_FALSE(project::Util::CompareNoCase("\xC3\xA4", "\xC3\x84")); // only ASCII folds
}

TEST(EngineUtil, ColourTextsAndColourValuesGiveColourReferences)
{
    // Red sits in the low byte of a reference, so "FF8000" (red FF, green 80, blue 00) becomes
    // 0x0080FF. A text that is not six characters long gives 0. A bad digit spoils its own pair at
    // most: "zz" reads as 0 and "8z" as 8, while the other pairs still count.
    const struct {
        const char* text;
        quint32 reference;
    } cases[] = {
        {"FF8000", 0x0080FF}, {"ff8000", 0x0080FF}, {"abc", 0},      {"", 0},
        {"zz8000", 0x008000}, {"8z0000", 0x000008}, {"FF80000", 0}, {"000001", 0x010000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(project::Util::ConvColor2COLORREF(c.text), c.reference);
    }
    // Only the view's six characters are read, not what lies behind them.
    EXPECT_EQ(project::Util::ConvColor2COLORREF(std::string_view("FF8000FF", 6)), 0x0080FFu);
    EXPECT_EQ(project::getColorRef(ColorRGB(255, 128, 0)), 0x0080FFu);
    // Channels above 255 are cut to their low byte and not clamped: 0x1FF becomes 0xFF and 0x100
    // becomes 0.
    EXPECT_EQ(project::getColorRef(ColorRGB(0x1FF, 0, 0x100)), 0x0000FFu);
}

TEST(EngineUtil, UserFolders)
{
    const std::string cache = TKRCacheData::cacheFolderPath().toStdString();
    // Kinds 0 and 5 lie just outside the known range and give an empty text, not a default folder.
    const struct {
        int kind;
        std::string folder;
    } cases[] = {
        {0, ""},
        {1, cache},
        {2, cache},
        {3, TKRUtils::appUserRootFolderPath().toStdString() + "/SloppyBorders"},
        {4, cache},
        {5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(project::GetUserDirectory(c.kind), c.folder);
    }
}

class EngineUtilFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The running test's name is part of the folder, so the tests of this fixture do not share
        // files.
        m_dir = testsupport::sandboxDir() + QStringLiteral("/engine-util-") + QString::fromUtf8(
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was aborted before TearDown may have left files here, and the file count in
        // the copy test would then be wrong.
        QDir(m_dir).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_dir));
    }
    void TearDown() override
    {
        // Entries cannot be removed from a folder its owner may not write to, so the rights come
        // back before the delete.
        QFile::setPermissions(m_dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(m_dir).removeRecursively();
    }
    std::string path(const char* name) const { return (m_dir + QLatin1Char('/') + QLatin1String(name)).toStdString(); }
    static QString q(const std::string& p) { return QString::fromStdString(p); }

    QString m_dir;
};

TEST_F(EngineUtilFiles, CopyReplacesAFileOrAFolderEvenWhenReadOnly)
{
    ASSERT_TRUE(testsupport::writeFile(q(path("source.jpg")), "new bytes"));
    ASSERT_TRUE(testsupport::writeFile(q(path("target.jpg")), "old"));
    QFile::setPermissions(q(path("target.jpg")), QFile::ReadOwner);
    EXPECT_TRUE(project::Util::CopyFile(path("source.jpg"), path("target.jpg"), true));
    EXPECT_EQ(testsupport::readFile(q(path("target.jpg"))), "new bytes");

    ASSERT_TRUE(testsupport::writeFile(q(path("folder/inner/locked.txt")), "x"));
    // Without write permission on the inner folder an ordinary user cannot unlink locked.txt, so a
    // plain recursive delete of the target would fail here.
    QFile::setPermissions(q(path("folder/inner")), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_TRUE(project::Util::CopyFile(path("source.jpg"), path("folder")));
    EXPECT_TRUE(QFileInfo(q(path("folder"))).isFile());
    // The three are source.jpg, target.jpg and "folder", which is a file by now. Hidden entries
    // are listed too, so a scratch copy with a leading dot would be counted.
    EXPECT_EQ(QDir(m_dir).entryList(QDir::Files | QDir::Hidden).size(), 3); // no scratch copy left
}

TEST_F(EngineUtilFiles, AFailedCopyKeepsTheTarget)
{
    ASSERT_TRUE(testsupport::writeFile(q(path("target.jpg")), "kept"));
    EXPECT_FALSE(project::Util::CopyFile(path("missing.jpg"), path("target.jpg")));
    EXPECT_EQ(testsupport::readFile(q(path("target.jpg"))), "kept");
    // Onto itself: the file stays whole.
    EXPECT_TRUE(project::Util::CopyFile(path("target.jpg"), path("target.jpg")));
    EXPECT_EQ(testsupport::readFile(q(path("target.jpg"))), "kept");
    // Missing parent folders are not created for the target; the copy fails instead.
    EXPECT_FALSE(project::Util::CopyFile(path("target.jpg"), path("no/such/folder/copy.jpg")));
}

TEST_F(EngineUtilFiles, CreateReplacesWhatIsThereByAnEmptyFile)
{
    ASSERT_TRUE(testsupport::writeFile(q(path("scratch/a.txt")), "x"));
    // The target is a folder with a file in it, and the whole tree gives way to one empty file.
    EXPECT_TRUE(project::Util::CreateFile(path("scratch")));
    EXPECT_TRUE(QFileInfo(q(path("scratch"))).isFile());
    EXPECT_EQ(QFileInfo(q(path("scratch"))).size(), 0);
    ASSERT_TRUE(testsupport::writeFile(q(path("data.tmp")), "old"));
    EXPECT_TRUE(project::Util::CreateFile(path("data.tmp")));
    EXPECT_EQ(QFileInfo(q(path("data.tmp"))).size(), 0);
    EXPECT_FALSE(project::Util::CreateFile(path("no/such/folder/file")));
}

TEST(EngineUtil, PackagedImagesLieBelowTheFolderBeingRead)
{
    // The value is appended to the folder as it stands, so it must begin with a slash: "/books"
    // and "Trip" would join to "/booksTrip". A segment that is exactly ".." is refused wherever it
    // stands, while "..a.jpg" is an ordinary name. An empty result means the value was refused or
    // empty.
    const struct {
        const char* value;
        const char* path;
    } cases[] = {
        {"/Trip/Picture/a.jpg", "/books/Trip/Picture/a.jpg"},
        {"/Trip/./Picture/..a.jpg", "/books/Trip/./Picture/..a.jpg"},
        {"", ""},
        {"Trip/Picture/a.jpg", ""}, // would name a sibling of the folder
        {"/../secret.png", ""},
        {"/Trip/../../secret.png", ""},
        {"/Trip/..", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(project::packagedImagePath("/books", c.value), c.path);
    }
}

TEST(EngineUtil, LinkedImagesLieBelowTheUserRootUnlessTheirFullPathWasKept)
{
    const QString root = TKRUtils::appUserRootFolderPath();
    const QString outside = testsupport::sandboxDir() + "/outside/board.png";
    ASSERT_TRUE(testsupport::writeFile(root + "/Board/b.png", "b"));
    ASSERT_TRUE(testsupport::writeFile(outside, "o"));
    // The file outside the root comes back unchanged, and the others are joined to the root. A
    // missing file still resolves, so a returned path does not prove that the image exists.
    const struct {
        QString value;
        QString path;
    } cases[] = {
        {"/Board/b.png", root + "/Board/b.png"},
        {outside, outside},
        {"/Board/missing.png", root + "/Board/missing.png"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(project::linkedImagePath(c.value.toStdString()), c.path.toStdString());
    }
}

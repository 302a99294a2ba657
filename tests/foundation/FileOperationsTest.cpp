/*
 * Runs the file helpers against real files: creating, copying, removing and renaming, permissions,
 * links, free space, name rules, file types, and the reading of XML and JSON files. Tests that
 * touch the disk mostly begin with freshFolder, which empties a subfolder of the sandbox, then lay
 * out their files with writeFile and look at the disk as well as at the returned value. Links that
 * lead out of a tree recur, because an operation on the tree must not reach their targets. Checks
 * that rely on denied permissions are skipped for root.
 */
#include "foundation/TKRFileManager.h"
#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_files.h"
#include "platform/TemporaryFolder.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fresh folder for one test inside the sandbox.
QString freshFolder(const QString& name)
{
    const QString path = testsupport::sandboxDir() + QStringLiteral("/fileops/") + name;
    // Leftovers of an earlier run are removed first. The name must differ between tests, or one
    // would wipe the files of another.
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

unsigned posixMode(const QString& path)
{
    struct stat st {};
    // lstat reports on a link itself and not on its target. The failure value 0xFFFF lies above
    // the mask 07777, so it can never equal a real mode.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0xFFFF;
    return st.st_mode & 07777;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // A failed ASSERT leaves only this helper, and the calling test goes on. Callers pass paths
    // whose parent folders do not exist yet and count on those being created.
    ASSERT_TRUE(testsupport::writeFile(path, bytes)) << qPrintable(path);
}

} // namespace

TEST(FileOperations, MakeDirectoryCreatesEveryMissingFolder)
{
    const QString root = freshFolder(QStringLiteral("mkdir"));
    EXPECT_TRUE(TKRUtils::makeDirectory(root + QStringLiteral("/b/c")));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/b/c")).isDir());

    // An existing path answers yes and is left alone, even when it is a file.
    writeFile(root + QStringLiteral("/file"), "x");
    EXPECT_TRUE(TKRUtils::makeDirectory(root + QStringLiteral("/file")));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/file")).isFile());
    // A file in the way of a folder to create fails.
    EXPECT_FALSE(TKRUtils::makeDirectory(root + QStringLiteral("/file/sub")));

    // The last component is taken as a file name: /d and /d/e are created, photo.jpg is not.
    EXPECT_TRUE(TKRUtils::makeDirectoryFromFilePath(root + QStringLiteral("/d/e/photo.jpg")));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/d/e")).isDir());
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/d/e/photo.jpg")));
}

TEST(FileOperations, DeleteDirectoryRemovesATreeButNotAFileNorALinkedFolder)
{
    const QString root = freshFolder(QStringLiteral("rmdir"));
    writeFile(root + QStringLiteral("/tree/a.txt"), "a");
    writeFile(root + QStringLiteral("/tree/sub/b.txt"), "b");
    writeFile(root + QStringLiteral("/outside/keep.txt"), "keep");
    // Removal has to unlink this entry without descending into it, or keep.txt would be lost. The
    // dangling link below counts as missing when its target is asked for, yet it must be removed
    // too, since a folder that still holds an entry cannot be deleted.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/outside"), root + QStringLiteral("/tree/link")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/gone"), root + QStringLiteral("/tree/dangling")));

    EXPECT_FALSE(TKRUtils::deleteDirectory(root + QStringLiteral("/tree/a.txt")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/tree/a.txt")));

    EXPECT_TRUE(TKRUtils::deleteDirectory(root + QStringLiteral("/tree")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/tree")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/outside/keep.txt")));
    // The tree is already gone, and a missing folder is reported as a failure, not as work already
    // done.
    EXPECT_FALSE(TKRUtils::deleteDirectory(root + QStringLiteral("/tree")));
}

TEST(FileOperations, ForcedRemovalTakesAReadOnlyTree)
{
    const QString root = freshFolder(QStringLiteral("force"));
    const QString tree = root + QStringLiteral("/tree");
    writeFile(tree + QStringLiteral("/sub/locked.txt"), "x");
    writeFile(tree + QStringLiteral("/top.txt"), "y");
    writeFile(root + QStringLiteral("/outside.txt"), "z");
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/outside.txt"), tree + QStringLiteral("/sub/link")));
    // These make modes 0440 for files and 0550 for folders. The execute bits keep the folders
    // passable, so their contents can still be reached.
    const auto readOnlyFile = QFileDevice::ReadOwner | QFileDevice::ReadGroup;
    const auto readOnlyDir = readOnlyFile | QFileDevice::ExeOwner | QFileDevice::ExeGroup;
    QFile::setPermissions(tree + QStringLiteral("/sub/locked.txt"), readOnlyFile);
    QFile::setPermissions(tree + QStringLiteral("/top.txt"), readOnlyFile);
    QFile::setPermissions(root + QStringLiteral("/outside.txt"), readOnlyFile);
    // Removing an entry needs write permission on the folder that holds it, not on the file. The
    // two locked folders are therefore what stops the unforced removal below.
    QFile::setPermissions(tree + QStringLiteral("/sub"), readOnlyDir);
    QFile::setPermissions(tree, readOnlyDir);

    // Root is not held back by permission bits, so the unforced removal would succeed there.
    if (::geteuid() != 0) {
        QString error;
        EXPECT_FALSE(TKRFileManager::removeItemAtPath(tree, false, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    QString error;
    EXPECT_TRUE(TKRFileManager::removeItemAtPath(tree, true, &error)) << qPrintable(error);
    EXPECT_FALSE(QFileInfo::exists(tree));
    // The link's target outside the tree kept its permissions.
    EXPECT_EQ(posixMode(root + QStringLiteral("/outside.txt")), 0440u);

    // Force overrides permissions only; a missing path still fails. The next check hands a plain
    // file to a call that expects a folder.
    EXPECT_FALSE(TKRFileManager::removeItemAtPath(tree, true, &error));
    EXPECT_FALSE(TKRFileManager::changeDirAttributesByRecursive(0755, 0644, root + QStringLiteral("/outside.txt")));
}

TEST(FileOperations, ChangeDirAttributesSetsFoldersAndFilesApart)
{
    const QString root = freshFolder(QStringLiteral("chmod"));
    writeFile(root + QStringLiteral("/a/b/c.txt"), "c");
    writeFile(root + QStringLiteral("/a/d.txt"), "d");
    // The first mode goes to folders, including the one named, and the second to files. One shared
    // mode would not do: 0640 has no execute bit, without which a folder cannot be entered.
    ASSERT_TRUE(TKRFileManager::changeDirAttributesByRecursive(0750, 0640, root + QStringLiteral("/a")));
    EXPECT_EQ(posixMode(root + QStringLiteral("/a")), 0750u);
    EXPECT_EQ(posixMode(root + QStringLiteral("/a/b")), 0750u);
    EXPECT_EQ(posixMode(root + QStringLiteral("/a/b/c.txt")), 0640u);
    EXPECT_EQ(posixMode(root + QStringLiteral("/a/d.txt")), 0640u);
}

TEST(FileOperations, ChangeDirAttributesLeavesRightModesAndLinksAlone)
{
    const QString root = freshFolder(QStringLiteral("chmod-links"));
    writeFile(root + QStringLiteral("/tree/right.txt"), "r");
    writeFile(root + QStringLiteral("/tree/wrong.txt"), "w");
    writeFile(root + QStringLiteral("/outside.txt"), "o");
    ::chmod(QFile::encodeName(root + QStringLiteral("/tree/right.txt")).constData(), 0644);
    ::chmod(QFile::encodeName(root + QStringLiteral("/tree/wrong.txt")).constData(), 0600);
    ::chmod(QFile::encodeName(root + QStringLiteral("/outside.txt")).constData(), 0600);
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/outside.txt"), root + QStringLiteral("/tree/link")));
    // Returns the inode change time. A chmod updates it even when the mode stays the same, while
    // the modification time does not move, so it reveals a needless call. It is read with lstat,
    // like the modes.
    const auto changed = [](const QString& path) {
        struct stat status;
        ::lstat(QFile::encodeName(path).constData(), &status);
        return status.st_ctim;
    };
    const timespec before = changed(root + QStringLiteral("/tree/right.txt"));
    // Lets the clock move past the resolution of the file times. Without the pause, a needless
    // chmod could leave the same time stamp and go unnoticed.
    QThread::msleep(20);

    ASSERT_TRUE(TKRFileManager::changeDirAttributesByRecursive(0755, 0644, root + QStringLiteral("/tree")));
    EXPECT_EQ(posixMode(root + QStringLiteral("/tree/wrong.txt")), 0644u);
    // The tree holds a link to this file. Following it would have turned 0600 into 0644.
    EXPECT_EQ(posixMode(root + QStringLiteral("/outside.txt")), 0600u);
    const timespec after = changed(root + QStringLiteral("/tree/right.txt"));
    EXPECT_TRUE(before.tv_sec == after.tv_sec && before.tv_nsec == after.tv_nsec) << "a right mode was set again";
    // A link given as the folder is refused.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/tree"), root + QStringLiteral("/tree-link")));
    EXPECT_FALSE(TKRFileManager::changeDirAttributesByRecursive(0755, 0644, root + QStringLiteral("/tree-link")));
}

TEST(FileOperations, CopyItemCopiesTreesWithHiddenFilesAndLinksAsLinks)
{
    const QString root = freshFolder(QStringLiteral("copy"));
    const QString from = root + QStringLiteral("/from");
    writeFile(from + QStringLiteral("/a/b.txt"), "b");
    writeFile(from + QStringLiteral("/.hidden"), "h");
    ASSERT_TRUE(QDir().mkpath(from + QStringLiteral("/empty")));
    // The target text is relative and resolves against the link's own folder. If the copy keeps
    // that text, the new link leads to /to/a/b.txt, as checked below; a link rewritten to the
    // source's full path would still lead into /from.
    ASSERT_EQ(::symlink("a/b.txt", QFile::encodeName(from + QStringLiteral("/relative")).constData()), 0);

    const QString to = root + QStringLiteral("/to");
    QString error;
    ASSERT_TRUE(TKRFileManager::copyItemAtPath(from, to, &error)) << qPrintable(error);
    EXPECT_EQ(testsupport::readFile(to + QStringLiteral("/a/b.txt")), "b");
    EXPECT_EQ(testsupport::readFile(to + QStringLiteral("/.hidden")), "h");
    // An empty folder contains no file that would bring it along, so it has to be copied for its
    // own sake.
    EXPECT_TRUE(QFileInfo(to + QStringLiteral("/empty")).isDir());
    EXPECT_TRUE(QFileInfo(to + QStringLiteral("/relative")).isSymLink());
    EXPECT_EQ(QFile::symLinkTarget(to + QStringLiteral("/relative")), to + QStringLiteral("/a/b.txt"));

    // An existing target is refused and left as it was.
    EXPECT_FALSE(TKRFileManager::copyItemAtPath(from, to, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(TKRFileManager::copyItemAtPath(root + QStringLiteral("/missing"), root + QStringLiteral("/x")));

    // Root can read a file of mode 0, so the copy would succeed there. The mode is put back at the
    // end of the block.
    if (::geteuid() != 0) {
        // A file that cannot be read fails the copy, and nothing is left behind.
        ::chmod(QFile::encodeName(from + QStringLiteral("/a/b.txt")).constData(), 0);
        EXPECT_FALSE(TKRFileManager::copyItemAtPath(from, root + QStringLiteral("/partial")));
        EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/partial")));
        ::chmod(QFile::encodeName(from + QStringLiteral("/a/b.txt")).constData(), 0644);
    }
}

TEST(FileOperations, AliasesAreSymbolicLinks)
{
    const QString root = freshFolder(QStringLiteral("alias"));
    writeFile(root + QStringLiteral("/photo.jpg"), "x");
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/photo.jpg"), root + QStringLiteral("/first")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/first"), root + QStringLiteral("/second")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/missing"), root + QStringLiteral("/dangling")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/loop2"), root + QStringLiteral("/loop1")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/loop1"), root + QStringLiteral("/loop2")));

    // Two links are followed here, from /second through /first to the photo.
    EXPECT_EQ(TKRFileManager::pathResolved(root + QStringLiteral("/second")), root + QStringLiteral("/photo.jpg"));
    EXPECT_TRUE(TKRFileManager::isAliasPath(root + QStringLiteral("/first")));
    // These are a plain file, a link to nothing and one half of a loop. None counts as an alias,
    // and resolving gives back the path it was given, so a loop must end without an error value.
    for (const char* plain : {"/photo.jpg", "/dangling", "/loop1"}) {
        const QString path = root + QLatin1String(plain);
        EXPECT_FALSE(TKRFileManager::isAliasPath(path)) << plain;
        EXPECT_EQ(TKRFileManager::resolveAliasPath(path), path) << plain;
    }
}

TEST(FileOperations, RenameAndFreeSpace)
{
    const QString root = freshFolder(QStringLiteral("space"));
    writeFile(root + QStringLiteral("/small"), QByteArray(1000, 'x'));
    EXPECT_TRUE(TKRUtils::renameFrom(root + QStringLiteral("/small"), root + QStringLiteral("/renamed")));
    // The first rename moved the source away, so there is nothing left to rename.
    EXPECT_FALSE(TKRUtils::renameFrom(root + QStringLiteral("/small"), root + QStringLiteral("/again")));

    // The destination does not exist yet: its nearest existing folder decides.
    const QString destination = root + QStringLiteral("/not/yet/there/book.vd2");
    EXPECT_TRUE(TKRUtils::checkDirectoryFreeSizeOfFileData(destination, root + QStringLiteral("/renamed")));

    // A sparse file far larger than the disk.
    QFile huge(root + QStringLiteral("/huge"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // 1 << 43 is 8,796,093,022,208 bytes. A sparse file reports that size while taking up hardly
    // any blocks, so the check below holds only if the reported length is compared with the free
    // space, not the blocks in use.
    if (!huge.resize(qint64(1) << 43))
        GTEST_SKIP() << "this file system takes no sparse file of 8 TiB";
    huge.close();
    EXPECT_FALSE(TKRUtils::checkDirectoryFreeSizeOfFileData(destination, huge.fileName()));
    QFile::remove(huge.fileName());
}

TEST(FileOperations, TemporaryAndCacheNames)
{
    // Upper-case hexadecimal in groups of 8, 4, 4, 4 and 12, without braces. The anchors at both
    // ends make any extra character fail.
    const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(uuid.match(TKRUtils::stringWithUUID()).hasMatch());
    EXPECT_NE(TKRUtils::stringWithUUID(), TKRUtils::stringWithUUID());

    const QString folder = platform::TemporaryFolder::path() + QLatin1Char('/');
    const QString icc = TKRUtils::tempFilePath(QStringLiteral("icc"));
    ASSERT_TRUE(icc.startsWith(folder));
    EXPECT_TRUE(icc.endsWith(QStringLiteral(".icc")));
    // Dropping the four characters of ".icc" must leave exactly the 36 of the UUID. Without an
    // extension, as below, the name has no trailing dot either.
    EXPECT_TRUE(uuid.match(icc.mid(folder.size()).chopped(4)).hasMatch());
    const QString bare = TKRUtils::tempFilePath();
    EXPECT_TRUE(uuid.match(bare.mid(folder.size())).hasMatch()) << qPrintable(bare);
}

TEST(FileOperations, TypedNamesAreChecked)
{
    // A dot is refused only at the start: ".hidden" fails here while "a.b" is accepted below. The
    // empty string is accepted as well, so a caller that needs a name has to test for that itself.
    for (const char* refused : {".hidden", "a:b", "a/b", "a*b", "a\"b", "a<b", "a>b", "a?b", "a|b", "a\\b"})
        EXPECT_FALSE(TKRUtils::checkInputString(QString::fromUtf8(refused))) << refused;
    // The yen sign is refused like the backslash. The Japanese set JIS X 0201 gives it the code
    // 0x5C, which is the backslash in ASCII.
    EXPECT_FALSE(TKRUtils::checkInputString(QStringLiteral("a\u00A5b")));
    for (const char* accepted : {"My book 1", "", "a.b", "写真"})
        EXPECT_TRUE(TKRUtils::checkInputString(QString::fromUtf8(accepted))) << accepted;

    // In a path the slash separates components and may also end it. A component that starts with a
    // dot is refused even in the middle, as .cache shows.
    EXPECT_TRUE(TKRUtils::checkFolderAndFilePath(QStringLiteral("/Users/me/My book/")));
    EXPECT_FALSE(TKRUtils::checkFolderAndFilePath(QStringLiteral("/Users/me/.cache/x")));
    EXPECT_FALSE(TKRUtils::checkFolderAndFilePath(QStringLiteral("/Users/me/a:b")));
}

TEST(FileOperations, DocumentExtensions)
{
    // Modes 1 and 2 share .vdpage, so a page's extension does not tell which of the two it belongs
    // to. Modes 0 and 5, on either side of the range, give a null string.
    const struct {
        int mode;
        const char* project;
        const char* page;
    } modes[] = {{1, ".vd2", ".vdpage"}, {2, ".vd2m", ".vdpage"}, {3, ".vd2l", ".vdpagel"}, {4, ".vd2p", ".vdpagep"}};
    for (const auto& m : modes) {
        EXPECT_EQ(TKRUtils::getProjectXtension(m.mode), QLatin1String(m.project));
        EXPECT_EQ(TKRUtils::getPageXtension(m.mode), QLatin1String(m.page));
    }
    EXPECT_TRUE(TKRUtils::getProjectXtension(0).isNull());
    EXPECT_TRUE(TKRUtils::getProjectXtension(5).isNull());

    // Case is ignored, and just one extension comes off: x.vd2.vd2l becomes x.vd2. The extension
    // has to match as a whole, so .vdpagetpl stays although it begins with .vdpage, and a match in
    // a folder's name, as in /b.vd2/book, does not count.
    const struct {
        const char* in;
        const char* out;
    } paths[] = {
        {"/b/book.VD2M", "/b/book"},          {"/b/book.vd2", "/b/book"},
        {"/b/t.vd2template", "/b/t"},         {"/b/p.vdpagel", "/b/p"},
        {"/b/p.VdPageP", "/b/p"},             {"/b/page.vdpagetpl", "/b/page.vdpagetpl"},
        {"/b/photo.jpg", "/b/photo.jpg"},     {"/b.vd2/book", "/b.vd2/book"},
        {"/b/x.vd2.vd2l", "/b/x.vd2"},
    };
    for (const auto& p : paths)
        EXPECT_EQ(TKRUtils::deleteTKRFileExtension(QString::fromUtf8(p.in)), QLatin1String(p.out)) << p.in;
}

TEST(FileOperations, FileTypesByNameAndByContent)
{
    const QString root = freshFolder(QStringLiteral("types"));
    // Encodes a small red picture in memory, so the files have genuine content whatever name they
    // are given. It relies on Qt having writers for JPEG and TIFF; a missing one is recorded as a
    // failure here.
    const auto encoded = [](const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(&buffer, format)) << format;
        return bytes;
    };
    const QByteArray jpeg = encoded("JPEG");
    writeFile(root + QStringLiteral("/scan.dat"), encoded("TIFF"));
    writeFile(root + QStringLiteral("/really-jpeg.png"), jpeg);
    writeFile(root + QStringLiteral("/photo.jpg"), jpeg);
    // The length 6 is given because the text contains a zero byte, at which a plain C string would
    // end after "8BPS".
    writeFile(root + QStringLiteral("/layers.psd"), QByteArray("8BPS\x00\x01", 6) + QByteArray(40, '\0'));
    writeFile(root + QStringLiteral("/notes.txt"), "plain text\n");
    writeFile(root + QStringLiteral("/doc.pdf"), "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    writeFile(root + QStringLiteral("/book.VD2M"), "x");
    writeFile(root + QStringLiteral("/page.vdpagel"), "x");
    writeFile(root + QStringLiteral("/t.vd2template"), "x");
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/photo.jpg"), root + QStringLiteral("/alias")));

    EXPECT_TRUE(TKRUtils::getUti(QString()).isEmpty());
    EXPECT_TRUE(TKRUtils::isImageFileWithUti(root + QStringLiteral("/layers.psd")));
    EXPECT_TRUE(TKRUtils::isImageFileWithUti(root + QStringLiteral("/photo.jpg")));
    // The name "alias" has no extension, so the type has to come from the photo the link leads to.
    EXPECT_TRUE(TKRUtils::isImageFileWithUti(root + QStringLiteral("/alias")));
    EXPECT_FALSE(TKRUtils::isImageFileWithUti(root + QStringLiteral("/notes.txt")));
    EXPECT_TRUE(TKRUtils::isPdfFileWithUti(root + QStringLiteral("/doc.pdf")));
    EXPECT_FALSE(TKRUtils::isPdfFileWithUti(root + QStringLiteral("/photo.jpg")));

    // By content, whatever the name says.
    EXPECT_TRUE(TKRUtils::isJpegFileWithUti(root + QStringLiteral("/really-jpeg.png")));
    EXPECT_FALSE(TKRUtils::isTiffFileWithUti(root + QStringLiteral("/really-jpeg.png")));
    EXPECT_TRUE(TKRUtils::isTiffFileWithUti(root + QStringLiteral("/scan.dat")));
    EXPECT_FALSE(TKRUtils::isJpegFileWithUti(root + QStringLiteral("/scan.dat")));
    // Text gives no image type, and neither does a missing file, even though its name ends in
    // .jpg.
    EXPECT_TRUE(TKRUtils::getUtiForImage(root + QStringLiteral("/notes.txt")).isEmpty());
    EXPECT_TRUE(TKRUtils::getUtiForImage(root + QStringLiteral("/missing.jpg")).isEmpty());

    EXPECT_TRUE(TKRUtils::isTKR2ProjectFileWithUti(root + QStringLiteral("/book.VD2M")));
    EXPECT_TRUE(TKRUtils::isTKR2PageFileWithUti(root + QStringLiteral("/page.vdpagel")));
    EXPECT_TRUE(TKRUtils::isTKR2TemplateProjectFileWithUti(root + QStringLiteral("/t.vd2template")));
    EXPECT_FALSE(TKRUtils::isTKR2ProjectFileWithUti(root + QStringLiteral("/page.vdpagel")));

    // The two names come from different systems, a MIME type and an Apple type identifier, and
    // still have to match as the same format.
    EXPECT_TRUE(TKRUtils::isMatchUti(QStringLiteral("image/vnd.adobe.photoshop"),
                                     QStringLiteral("com.adobe.photoshop-image")));
    // Matching runs one way, from the special to the general: C source is also plain text, but
    // plain text is not C source. An empty list matches nothing, and in a list one fitting entry
    // is enough.
    EXPECT_TRUE(TKRUtils::isMatchUti(QStringLiteral("text/x-csrc"), QStringLiteral("text/plain")));
    EXPECT_FALSE(TKRUtils::isMatchUti(QStringLiteral("text/plain"), QStringLiteral("text/x-csrc")));
    EXPECT_FALSE(TKRUtils::isMatchUti(QStringLiteral("image/png"), QStringList{}));
    EXPECT_TRUE(TKRUtils::isMatchUti(QStringLiteral("image/png"),
                                     QStringList{QStringLiteral("image/jpeg"), QStringLiteral("image/png")}));
}

TEST(FileOperations, DefinitionFileVersionScan)
{
    const QString root = freshFolder(QStringLiteral("versions"));
    // The scan works in chunks of 256 bytes and needs the id, followed by the version, within one
    // chunk. In split.xml the opening <spec id="S" takes 12 bytes and 244 spaces fill up the first
    // chunk, so the version starts in the second. In later.xml the 256 spaces put both into the
    // second chunk, which is accepted.
    const struct {
        const char* name;
        QByteArray content;
        bool ok;
        const char* id;
        const char* version;
    } cases[] = {
        {"plain.xml", "<?xml version=\"1.0\"?>\n<bookindex id=\"BOOKIDX\" version=\"2.3.1\">", true, "BOOKIDX", "2.3.1"},
        // version before id in the first chunk: no "version" follows the id there.
        {"reversed.xml", "<?xml version=\"1.0\"?><definition version=\"4\" id=\"DEF\">", false, "", ""},
        {"no-id.xml", "<definition version=\"4\">", false, "", ""},
        {"open-quote.xml", "<definition id=\"DEF", false, "", ""},
        // The id's chunk ends before "version": the next chunk has no "id" of its own.
        {"split.xml", "<spec id=\"S\"" + QByteArray(256 - 12, ' ') + " version=\"1\">", false, "", ""},
        // A later chunk with both counts.
        {"later.xml", QByteArray(256, ' ') + "<spec id=\"L\" version=\"9\">", true, "L", "9"},
        {"empty.xml", "", false, "", ""},
    };
    for (const auto& c : cases) {
        const QString path = root + QLatin1Char('/') + QLatin1String(c.name);
        writeFile(path, c.content);
        QString id, version;
        EXPECT_EQ(TKRUtils::getXmlFileVersion(path, &id, &version), c.ok) << c.name;
        // The two strings are compared only after a successful scan; what they hold after a failed
        // one is left open.
        if (c.ok) {
            EXPECT_EQ(id, QLatin1String(c.id)) << c.name;
            EXPECT_EQ(version, QLatin1String(c.version)) << c.name;
        }
    }
    EXPECT_FALSE(TKRUtils::getXmlFileVersion(root + QStringLiteral("/missing.xml"), nullptr, nullptr));
}

TEST(FileOperations, DefinitionFolderKeepsTheFirstOfAnIdWhileItsChecksumHolds)
{
    const QString root = freshFolder(QStringLiteral("definitions"));
    // Writes a definition file whose checksum is right, or deliberately stale when valid is false.
    const auto definition = [](const QString& path, const char* id, const char* version, bool valid) {
        QByteArray xml = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<spec id=\"") + id
            + "\" version=\"" + version + "\" checksum=\"" + foundation::kXmlChecksumConstant + "\">\n<page/>\n</spec>\n";
        ASSERT_TRUE(TKRSha256::stampXmlSHA256InData(xml));
        // The page is altered after the stamping, so the stored checksum no longer fits. Altered
        // before it, the file would simply be stamped as valid.
        if (!valid)
            xml.replace("<page/>", "<page changed=\"1\"/>");
        writeFile(path, xml);
    };
    // In listing order a.xml comes before b.xml.
    definition(root + QStringLiteral("/valid-first/a.xml"), "SPEC", "1", true);
    // The higher version does not win: version 1 from a.xml is kept because it comes first and its
    // checksum holds. In the other folder a.xml fails its checksum, so b.xml with version 2
    // replaces it.
    definition(root + QStringLiteral("/valid-first/b.xml"), "SPEC", "2", true);
    definition(root + QStringLiteral("/invalid-first/a.xml"), "SPEC", "1", false);
    definition(root + QStringLiteral("/invalid-first/b.xml"), "SPEC", "2", true);
    // Its checksum is wrong, but no other file has the id INDEX, so it is still listed. It also
    // shows that subfolders are searched and that .XML counts as .xml, while d.txt is passed over
    // despite valid content.
    definition(root + QStringLiteral("/invalid-first/sub/C.XML"), "INDEX", "7.1", false);
    definition(root + QStringLiteral("/invalid-first/sub/d.txt"), "TEXT", "1", true);

    const QVariantMap first = TKRUtils::getXmlFileVersionForDirectory(root + QStringLiteral("/valid-first"));
    EXPECT_EQ(first.value(QStringLiteral("SPEC")).toMap(),
              (QVariantMap{{QStringLiteral("file_path"), root + QStringLiteral("/valid-first/a.xml")},
                           {QStringLiteral("file_version"), QStringLiteral("1")}}));

    const QVariantMap later = TKRUtils::getXmlFileVersionForDirectory(root + QStringLiteral("/invalid-first"));
    // QMap returns its keys sorted, so this order says nothing about the order in which the files
    // were read.
    EXPECT_EQ(later.keys(), (QStringList{QStringLiteral("INDEX"), QStringLiteral("SPEC")}));
    EXPECT_EQ(later.value(QStringLiteral("SPEC")).toMap().value(QStringLiteral("file_version")), QStringLiteral("2"));
    EXPECT_EQ(later.value(QStringLiteral("INDEX")).toMap().value(QStringLiteral("file_path")),
              root + QStringLiteral("/invalid-first/sub/C.XML"));
    EXPECT_TRUE(TKRUtils::getXmlFileVersionForDirectory(root + QStringLiteral("/missing")).isEmpty());
}

TEST(FileOperations, ReadJsonFileTakesFragmentsAndRefusesTheRest)
{
    const QString root = freshFolder(QStringLiteral("json"));
    // "1, 2" and "1] [2" are not JSON values, but a reader that takes fragments by putting
    // brackets round them would see [1, 2], which is a valid array, and [1] [2]. Both must be
    // refused. The byte 0xE9 directly before the closing quote is not valid UTF-8.
    const struct {
        const char* name;
        QByteArray content;
        bool ok;
    } cases[] = {
        {"number.json", "42", true},       {"string.json", " \"text\"\n", true},
        {"object.json", "{\"a\": [1, 2]}", true}, {"null.json", "null", true},
        {"two.json", "1, 2", false},       {"trailing.json", "1,", false},
        {"broken.json", "{\"a\": ", false}, {"empty.json", "", false},
        {"escape.json", "1] [2", false},   {"latin1.json", "\"caf\xE9\"", false},
    };
    for (const auto& c : cases) {
        const QString path = root + QLatin1Char('/') + QLatin1String(c.name);
        writeFile(path, c.content);
        EXPECT_EQ(TKRUtils::readJsonFile(path).has_value(), c.ok) << c.name;
    }
    EXPECT_EQ(TKRUtils::readJsonFile(root + QStringLiteral("/number.json"))->toInt(), 42);
    EXPECT_EQ(TKRUtils::readJsonFile(root + QStringLiteral("/string.json"))->toString(), QStringLiteral("text"));
    // A JSON null is a successful read that holds a null value. A failed read holds no value at
    // all, so callers must test has_value before looking at the content.
    EXPECT_TRUE(TKRUtils::readJsonFile(root + QStringLiteral("/null.json"))->isNull());
    EXPECT_FALSE(TKRUtils::readJsonFile(root + QStringLiteral("/missing.json")).has_value());
    EXPECT_FALSE(TKRUtils::readJsonFile(QString()).has_value());
}

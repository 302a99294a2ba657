/*
 * Checks removal, mode changes, copying and link resolving on real files. Each test builds its own
 * tree with freshFolder, sets modes or links in it, calls TKRFileManager and reads the disk back.
 * Removal, mode changes and copying must treat a symbolic link as an entry of its own and leave
 * its target alone, which files outside the tree are there to prove. Checks that rely on the
 * system refusing access are skipped for root, whom modes do not hold back.
 */
#include "foundation/TKRFileManager.h"

#include "FileFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using filefixtures::freshFolder;
using filefixtures::posixMode;
using filefixtures::writeFile;

TEST(FileOperations, ForcedRemovalTakesAReadOnlyTree)
{
    const QString root = freshFolder(QStringLiteral("force"));
    const QString tree = root + QStringLiteral("/tree");
    writeFile(tree + QStringLiteral("/sub/locked.txt"), "x");
    writeFile(tree + QStringLiteral("/top.txt"), "y");
    writeFile(root + QStringLiteral("/outside.txt"), "z");
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/outside.txt"), tree + QStringLiteral("/sub/link")));
    const auto readOnlyFile = QFileDevice::ReadOwner | QFileDevice::ReadGroup;
    // The execute bits stay, as a folder without them could not be entered at all.
    const auto readOnlyDir = readOnlyFile | QFileDevice::ExeOwner | QFileDevice::ExeGroup;
    QFile::setPermissions(tree + QStringLiteral("/sub/locked.txt"), readOnlyFile);
    QFile::setPermissions(tree + QStringLiteral("/top.txt"), readOnlyFile);
    // The outside file has the same read-only mode. If the forced removal followed the link to
    // make it writable, the 0440 check below would fail.
    QFile::setPermissions(root + QStringLiteral("/outside.txt"), readOnlyFile);
    // Deleting an entry needs write permission on its folder, not on the file. These two folders
    // are what blocks the plain removal and what the forced one has to get past.
    QFile::setPermissions(tree + QStringLiteral("/sub"), readOnlyDir);
    QFile::setPermissions(tree, readOnlyDir);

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

    // Removing something already gone is a failure even when forced, so callers cannot take false
    // to mean that the item is still there.
    EXPECT_FALSE(TKRFileManager::removeItemAtPath(tree, true, &error));
    // The path must be a folder; a plain file is refused.
    EXPECT_FALSE(TKRFileManager::changeDirAttributesByRecursive(0755, 0644, root + QStringLiteral("/outside.txt")));
}

TEST(FileOperations, ChangeDirAttributesSetsFoldersAndFilesApart)
{
    const QString root = freshFolder(QStringLiteral("chmod"));
    writeFile(root + QStringLiteral("/a/b/c.txt"), "c");
    writeFile(root + QStringLiteral("/a/d.txt"), "d");
    // The first mode goes to folders and the second to files. The given folder itself is included,
    // and the files get no execute bit.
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
    // Gives the time of the last status change. A chmod moves it even when it sets the same mode,
    // so it reveals a call that the mode alone would hide. lstat looks at a link itself, not at
    // its target.
    const auto changed = [](const QString& path) {
        struct stat status;
        ::lstat(QFile::encodeName(path).constData(), &status);
        return status.st_ctim;
    };
    const timespec before = changed(root + QStringLiteral("/tree/right.txt"));
    // File times advance in coarse steps. Without the pause a needless chmod could fall on the
    // same time stamp and go unnoticed.
    QThread::msleep(20);

    ASSERT_TRUE(TKRFileManager::changeDirAttributesByRecursive(0755, 0644, root + QStringLiteral("/tree")));
    EXPECT_EQ(posixMode(root + QStringLiteral("/tree/wrong.txt")), 0644u);
    // The tree holds a link to this file. Had the walk followed it, the mode would now be 0644.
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
    // Made with symlink and not QFile::link, so that the stored target is plainly the relative
    // text "a/b.txt".
    ASSERT_EQ(::symlink("a/b.txt", QFile::encodeName(from + QStringLiteral("/relative")).constData()), 0);

    const QString to = root + QStringLiteral("/to");
    QString error;
    ASSERT_TRUE(TKRFileManager::copyItemAtPath(from, to, &error)) << qPrintable(error);
    EXPECT_EQ(testsupport::readFile(to + QStringLiteral("/a/b.txt")), "b");
    EXPECT_EQ(testsupport::readFile(to + QStringLiteral("/.hidden")), "h");
    EXPECT_TRUE(QFileInfo(to + QStringLiteral("/empty")).isDir());
    EXPECT_TRUE(QFileInfo(to + QStringLiteral("/relative")).isSymLink());
    // symLinkTarget gives an absolute path worked out from where the link lies. A target inside
    // the copy shows that the link text stayed relative; a rewritten link would still point into
    // the original tree.
    EXPECT_EQ(QFile::symLinkTarget(to + QStringLiteral("/relative")), to + QStringLiteral("/a/b.txt"));

    // An existing target is refused and left as it was.
    EXPECT_FALSE(TKRFileManager::copyItemAtPath(from, to, &error));
    EXPECT_FALSE(error.isEmpty());
    // A missing source fails as well, and the error argument may be left out.
    EXPECT_FALSE(TKRFileManager::copyItemAtPath(root + QStringLiteral("/missing"), root + QStringLiteral("/x")));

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
    // second leads to first, and first to the photo, so resolving has to go through more than one
    // step.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/photo.jpg"), root + QStringLiteral("/first")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/first"), root + QStringLiteral("/second")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/missing"), root + QStringLiteral("/dangling")));
    // loop1 is made before loop2 exists, which works because a link's target is not checked. The
    // pair then points at each other without end.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/loop2"), root + QStringLiteral("/loop1")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/loop1"), root + QStringLiteral("/loop2")));

    // The whole chain is followed, so the answer is the photo and not the link in between.
    EXPECT_EQ(TKRFileManager::pathResolved(root + QStringLiteral("/second")), root + QStringLiteral("/photo.jpg"));
    EXPECT_TRUE(TKRFileManager::isAliasPath(root + QStringLiteral("/first")));
    // A plain file, a link to nothing and a link in a loop are not aliases. resolveAliasPath hands
    // such a path back unchanged and not empty, so callers can use its result without a check.
    for (const char* plain : {"/photo.jpg", "/dangling", "/loop1"}) {
        const QString path = root + QLatin1String(plain);
        EXPECT_FALSE(TKRFileManager::isAliasPath(path)) << plain;
        EXPECT_EQ(TKRFileManager::resolveAliasPath(path), path) << plain;
    }
}

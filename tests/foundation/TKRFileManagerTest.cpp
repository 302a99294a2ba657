#include "foundation/TKRFileManager.h"

#include "FileFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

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
    const auto readOnlyDir = readOnlyFile | QFileDevice::ExeOwner | QFileDevice::ExeGroup;
    QFile::setPermissions(tree + QStringLiteral("/sub/locked.txt"), readOnlyFile);
    QFile::setPermissions(tree + QStringLiteral("/top.txt"), readOnlyFile);
    QFile::setPermissions(root + QStringLiteral("/outside.txt"), readOnlyFile);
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

    EXPECT_FALSE(TKRFileManager::removeItemAtPath(tree, true, &error));
    EXPECT_FALSE(TKRFileManager::changeDirAttributesByRecursive(0755, 0644, root + QStringLiteral("/outside.txt")));
}

TEST(FileOperations, ChangeDirAttributesSetsFoldersAndFilesApart)
{
    const QString root = freshFolder(QStringLiteral("chmod"));
    writeFile(root + QStringLiteral("/a/b/c.txt"), "c");
    writeFile(root + QStringLiteral("/a/d.txt"), "d");
    ASSERT_TRUE(TKRFileManager::changeDirAttributesByRecursive(0750, 0640, root + QStringLiteral("/a")));
    EXPECT_EQ(posixMode(root + QStringLiteral("/a")), 0750u);
    EXPECT_EQ(posixMode(root + QStringLiteral("/a/b")), 0750u);
    EXPECT_EQ(posixMode(root + QStringLiteral("/a/b/c.txt")), 0640u);
    EXPECT_EQ(posixMode(root + QStringLiteral("/a/d.txt")), 0640u);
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

    EXPECT_EQ(TKRFileManager::pathResolved(root + QStringLiteral("/second")), root + QStringLiteral("/photo.jpg"));
    EXPECT_TRUE(TKRFileManager::isAliasPath(root + QStringLiteral("/first")));
    for (const char* plain : {"/photo.jpg", "/dangling", "/loop1"}) {
        const QString path = root + QLatin1String(plain);
        EXPECT_FALSE(TKRFileManager::isAliasPath(path)) << plain;
        EXPECT_EQ(TKRFileManager::resolveAliasPath(path), path) << plain;
    }
}

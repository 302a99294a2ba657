/*
 * Reads modification dates of single files and of a folder's direct entries, on a temporary tree
 * that includes a hidden file, a subfolder, a working link and a broken one.
 */
#include "foundation/TKRUtils_watching.h"

#include "FileFixtures.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using filefixtures::setModified;
using filefixtures::writeFile;

TEST(TKRUtilsWatching, ModificationDatesOfFilesAndFolderEntries)
{
    QTemporaryDir dir(testsupport::sandboxDir() + QStringLiteral("/dates-XXXXXX"));
    const QString root = dir.path();
    writeFile(root + "/plain.jpg", "p");
    writeFile(root + "/.hidden", "h");
    QDir().mkdir(root + "/sub");
    writeFile(root + "/target.jpg", "t");
    // Moves the target's date away from now, so that the new link's own date cannot be mistaken
    // for it.
    setModified(root + "/target.jpg", -3600);
    ASSERT_TRUE(QFile::link(root + "/target.jpg", root + "/link.jpg"));
    ASSERT_TRUE(QFile::link(root + "/nowhere.jpg", root + "/dangling.jpg"));

    // A missing file, a broken link and a null path give no value.
    EXPECT_FALSE(TKRUtils::fileModificationDate(root + "/nowhere.jpg"));
    EXPECT_FALSE(TKRUtils::fileModificationDate(root + "/dangling.jpg"));
    EXPECT_FALSE(TKRUtils::fileModificationDate(QString()));
    const auto target = TKRUtils::fileModificationDate(root + "/target.jpg");
    ASSERT_TRUE(target);
    EXPECT_EQ(TKRUtils::fileModificationDate(root + "/link.jpg"), target) << "the link is followed";

    EXPECT_FALSE(TKRUtils::fileModificationDatesFromFolderPath(root + "/nowhere"));
    EXPECT_FALSE(TKRUtils::fileModificationDatesFromFolderPath(root + "/plain.jpg"));
    const auto dates = TKRUtils::fileModificationDatesFromFolderPath(root);
    ASSERT_TRUE(dates);
    // Hidden files and the subfolder are listed, the broken link is left out, and the keys come
    // sorted.
    EXPECT_EQ(dates->keys(), (QStringList{".hidden", "link.jpg", "plain.jpg", "sub", "target.jpg"}));
    EXPECT_EQ(dates->value("link.jpg"), *target);
    // An empty folder gives an empty map, unlike the missing folder above, which gives no value.
    EXPECT_TRUE(TKRUtils::fileModificationDatesFromFolderPath(root + "/sub")->isEmpty());
}

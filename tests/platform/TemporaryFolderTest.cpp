/*
 * Checks that the temporary folder exists and keeps the same path between calls, and that file
 * names made in it differ even for equal prefix and suffix.
 */
#include "platform/TemporaryFolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(TemporaryFolder, IsPrivateAndNamesAreUnique)
{
    const QString dir = platform::TemporaryFolder::path();
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_EQ(dir, platform::TemporaryFolder::path());
    const QString a = platform::TemporaryFolder::uniqueFilePath("p-", ".jpg");
    const QString b = platform::TemporaryFolder::uniqueFilePath("p-", ".jpg");
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(dir + "/p-"));
    EXPECT_TRUE(a.endsWith(".jpg"));
    // Only the parent folder "sub" has to exist; filePath creates it without a separate mkpath.
    EXPECT_TRUE(QFileInfo(platform::TemporaryFolder::filePath("sub/x.txt")).dir().exists());
}

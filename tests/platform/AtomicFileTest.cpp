#include "platform/AtomicFile.h"

#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(AtomicFile, AWriteThatFailsMidwayKeepsTheTarget)
{
    const QString folder = testsupport::sandboxDir() + "/atomic";
    const QString path = folder + "/target.bin";
    ASSERT_TRUE(testsupport::writeFile(path, "old contents"));

    // The new file is started, then its write fails.
    QString error;
    bool written = true;
    testsupport::withFileSizeLimit(64, [&] {
        written = platform::writeFileAtomically(path, QByteArray(4096, 'n'), &error);
    });
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(testsupport::readFile(path), "old contents");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"target.bin"}));
}

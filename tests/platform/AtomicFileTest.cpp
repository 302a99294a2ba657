#include "platform/AtomicFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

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

TEST(AtomicFile, BothWritesReplaceTheFileWholeAndLeaveNothingBeside)
{
    using Write = bool (*)(const QString&, const QByteArray&, QString*);
    struct Case {
        const char* name;
        Write write;
    };
    for (const Case& c : {Case{"synced", &platform::writeFileAtomically},
                          Case{"without sync", &platform::writeFileWithoutSync}}) {
        SCOPED_TRACE(c.name);
        const QString dir = testsupport::sandboxDir() + QLatin1Char('/') + QLatin1String(c.name);
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/page.jpg");
        ASSERT_TRUE(testsupport::writeFile(path, "old contents, longer than the new"));
        EXPECT_TRUE(c.write(path, "new", nullptr));
        EXPECT_EQ(testsupport::readFile(path), QByteArray("new"));
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("page.jpg")});
        EXPECT_TRUE(QFile::permissions(path).testFlag(QFileDevice::ReadOther));

        // A write cut short keeps the old file and leaves nothing beside it.
        bool written = true;
        testsupport::withFileSizeLimit(64, [&] { written = c.write(path, QByteArray(100000, 'n'), nullptr); });
        EXPECT_FALSE(written);
        EXPECT_EQ(testsupport::readFile(path), QByteArray("new"));
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("page.jpg")});

        QString error;
        EXPECT_FALSE(c.write(dir + QStringLiteral("/missing/page.jpg"), "x", &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(c.write(QString(), "x", nullptr));
    }
}

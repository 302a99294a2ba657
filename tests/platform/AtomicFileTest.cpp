#include "platform/AtomicFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(AtomicFile, BothWritesReplaceTheFileWholeAndLeaveNothingBeside)
{
    const QString folder = testsupport::sandboxDir() + QStringLiteral("/atomic");
    QDir().mkpath(folder);
    const struct {
        const char* name;
        bool (*write)(const QString&, const QByteArray&, QString*);
    } writers[] = {{"document", platform::writeFileAtomically}, {"cache", platform::writeCacheFile}};
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        const QString path = folder + QStringLiteral("/") + QString::fromUtf8(w.name);
        ASSERT_TRUE(w.write(path, "first version", nullptr));
        ASSERT_TRUE(w.write(path, "second", nullptr));
        EXPECT_EQ(testsupport::readFile(path), QByteArray("second"));

        QString error;
        EXPECT_FALSE(w.write(folder + QStringLiteral("/missing/x"), "x", &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(w.write(QString(), "x", nullptr));
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"cache", "document"})) << "no temporary files left";
    EXPECT_TRUE(QFile::permissions(folder + QStringLiteral("/cache")) & QFileDevice::ReadOther);
}

#include "platform/AtomicFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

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

        QString error;
        EXPECT_FALSE(c.write(dir + QStringLiteral("/missing/page.jpg"), "x", &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(c.write(QString(), "x", nullptr));
    }
}

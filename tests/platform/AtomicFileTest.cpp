/*
 * Runs the same checks on two file writers, kept with a label in one table, so that both are held
 * to one contract. A write either replaces the target whole, or returns false with an error text
 * and leaves the old bytes, with no temporary file beside them.
 */
#include "platform/AtomicFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Writer = bool (*)(const QString&, const QByteArray&, QString*);
const struct {
    const char* name;
    Writer write;
} kWriters[] = {{"document", platform::writeFileAtomically}, {"cache", platform::writeCacheFile}};

} // namespace

TEST(AtomicFile, AWriteThatFailsMidwayKeepsTheTarget)
{
    for (const auto& w : kWriters) {
        SCOPED_TRACE(w.name);
        const QString folder = testsupport::sandboxDir() + "/atomic-" + w.name;
        const QString path = folder + "/target.bin";
        ASSERT_TRUE(testsupport::writeFile(path, "old contents"));

        // The new file is started, then its write fails.
        QString error;
        bool written = true;
        // 4096 bytes against a limit of 64 make the write fail partway. The read-back stays
        // outside the lambda, after the limited call.
        testsupport::withFileSizeLimit(64, [&] { written = w.write(path, QByteArray(4096, 'n'), &error); });
        EXPECT_FALSE(written);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(testsupport::readFile(path), "old contents");
        // Hidden files are listed too, so a leftover temporary with a dot name would also show.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"target.bin"}));
    }
}

TEST(AtomicFile, BothWritesReplaceTheFileWholeAndLeaveNothingBeside)
{
    const QString folder = testsupport::sandboxDir() + QStringLiteral("/atomic");
    QDir().mkpath(folder);
    for (const auto& w : kWriters) {
        SCOPED_TRACE(w.name);
        const QString path = folder + QStringLiteral("/") + QString::fromUtf8(w.name);
        ASSERT_TRUE(w.write(path, "first version", nullptr));
        ASSERT_TRUE(w.write(path, "second", nullptr));
        EXPECT_EQ(testsupport::readFile(path), QByteArray("second"));

        // A missing parent folder is an error, not something the writer creates.
        QString error;
        EXPECT_FALSE(w.write(folder + QStringLiteral("/missing/x"), "x", &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(w.write(QString(), "x", nullptr));
    }
    // The labels served as file names, and entryList sorts by name, so "cache" comes first.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"cache", "document"})) << "no temporary files left";
    EXPECT_TRUE(QFile::permissions(folder + QStringLiteral("/cache")) & QFileDevice::ReadOther);
}

/*
 * Checks reading with an upper limit on size, from a path with readSmallFile and from an open
 * device with readAtMost. The two treat the limit differently: a file over the cap is refused as a
 * whole, while a device gives its first bytes and keeps the rest for the next call. The last test
 * limits the address space of a child process to show that memory use follows the file and not the
 * cap.
 */
#include "platform/SmallFile.h"

#include "AddressSpaceLimit.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>

#include <gtest/gtest.h>

namespace {

// With 100, a file of 100 bytes is read and one of 101 is refused, never cut short.
constexpr qint64 kCap = 100;

} // namespace

TEST(SmallFile, ReadsWholeFilesUpToTheCapAndRefusesTheRest)
{
    const QString folder = testsupport::sandboxDir() + "/small";
    ASSERT_TRUE(QDir().mkpath(folder + "/a folder"));
    struct Case {
        const char* name;
        QString path;
        std::optional<QByteArray> written;   // none: the path is left as it is
        bool read;
    };
    const QByteArray large(200 * 1024, 'x');
    const Case cases[] = {
        {"empty", folder + "/empty", QByteArray(), true},
        {"one byte", folder + "/one", QByteArray("1"), true},
        {"exactly the cap", folder + "/cap", QByteArray(kCap, 'c'), true},
        {"one byte over", folder + "/over", QByteArray(kCap + 1, 'o'), false},
        {"missing", folder + "/missing", std::nullopt, false},
        {"a folder", folder + "/a folder", std::nullopt, false},
        {"no path", QString(), std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.written) {
            ASSERT_TRUE(testsupport::writeFile(c.path, *c.written));
        }
        const std::optional<QByteArray> bytes = platform::readSmallFile(c.path, kCap);
        // An empty file gives an optional that holds an empty array, which differs from the
        // nullopt of a missing file, a folder or an empty path.
        ASSERT_EQ(bytes.has_value(), c.read);
        if (c.read) {
            EXPECT_EQ(*bytes, *c.written);
        }
    }
    // A file that gives no size (procfs) is read all the same.
    const std::optional<QByteArray> status = platform::readSmallFile(QStringLiteral("/proc/self/status"), 1 << 20);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->startsWith("Name:"));
    // Larger than one step of the reading, well inside its cap.
    ASSERT_TRUE(testsupport::writeFile(folder + "/large", large));
    EXPECT_EQ(platform::readSmallFile(folder + "/large", 1 << 20), large);
}

TEST(SmallFile, ADeviceGivesWhatItHoldsUpToTheCap)
{
    QByteArray held("0123456789");
    QBuffer device(&held);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    // Each read continues at the device position: 4 of the 10 bytes, then the remaining 6, then an
    // empty array at the end, which is not an error.
    EXPECT_EQ(platform::readAtMost(device, 4), QByteArray("0123"));
    EXPECT_EQ(platform::readAtMost(device, 100), QByteArray("456789"));
    EXPECT_EQ(platform::readAtMost(device, 100), QByteArray());
}

TEST(SmallFile, AGenerousCapCostsNothingForASmallFile)
{
    if (!testsupport::kAddressSpaceLimitUsable)
        GTEST_SKIP() << "the sanitizer reserves the address space itself";
    const QString path = testsupport::sandboxDir() + "/one";
    ASSERT_TRUE(testsupport::writeFile(path, "1"));
    // A gigabyte of cap with 64 MiB of room: a buffer sized to the cap cannot be had.
    const auto readOne = [&] { return platform::readSmallFile(path, qint64(1) << 30) == QByteArray("1"); };
    EXPECT_EQ(testsupport::inChildWithAddressSpaceHeadroom(64 << 20, readOne), std::optional<bool>(true));
    // This is the control for the check above. If a gigabyte could be allocated in the child, the
    // limit would not be in force and the small read would prove nothing. The expected nullopt
    // means that the child gave no answer at all, not that it answered false.
    const auto bigBuffer = [] { return !QByteArray(qsizetype(1) << 30, Qt::Uninitialized).isNull(); };
    EXPECT_EQ(testsupport::inChildWithAddressSpaceHeadroom(64 << 20, bigBuffer), std::nullopt)
        << "the limit did not hold a gigabyte back";
}

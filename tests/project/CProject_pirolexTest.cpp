/*
 * Checks both directions of a project's collaboration section: SavePirolexInfoData() copies the
 * collaboration file into an open descriptor, and SetPirolexData() turns such bytes back into a
 * new file in the cache folder. The fixture holds one scratch descriptor that plays the section
 * both ways. Flag and path are set through AppDelegateState before a save, and a restore is
 * followed through a recording delegate or, without one, through that same state.
 */
#include "project/CProject.h"

#include "FakeAppDelegate.h"
#include "TestSupport.h"
#include "foundation/TKRCacheData.h"
#include "platform/LocalizedStrings.h"
#include "settings/AppDelegateState.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Each restored file should arrive here once as a path and once as a request to read it, so a test
// can count both.
struct RecordingDelegate : testsupport::FakeAppDelegate {
    void setPirolexFilePath(const QString& path) override { paths << path; }
    bool makePirolexFileData() override
    {
        ++reads;
        return true;
    }
    QStringList paths;
    int reads = 0;
};

QByteArray pirolexBytesOf(int length)
{
    // The bytes run 3, 10, 17 and so on. As 7 is odd, a value comes back only after 256 bytes, so
    // a lost or shifted byte shows up in a comparison.
    QByteArray bytes(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        bytes[i] = char(i * 7 + 3);
    return bytes;
}

// The collaboration is process-wide state: every test puts it back.
class Collaboration : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read before the open, because TearDown() runs even when the ASSERT below ends SetUp()
        // early, and it must then have real values to write back.
        m_wasOn = state().isPirolexCollabo();
        m_oldPath = state().pirolexFilePath();
        m_fd = ::open(qPrintable(sectionPath()), O_RDWR | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(m_fd, 0);
    }
    void TearDown() override
    {
        ::close(m_fd);
        state().setIsPirolexCollabo(m_wasOn);
        state().setPirolexFilePath(m_oldPath);
    }

    static AppDelegateState& state() { return AppDelegateState::sharedInstance(); }
    static QString sectionPath() { return testsupport::sandboxDir() + "/section"; }

    // A collaboration running on a file of the given bytes.
    void collaborate(const QByteArray& bytes)
    {
        const QString path = testsupport::sandboxDir() + "/selection.pxv";
        ASSERT_TRUE(testsupport::writeFile(path, bytes));
        state().setIsPirolexCollabo(true);
        state().setPirolexFilePath(path);
    }

    bool restore(const QByteArray& bytes, quint64 size)
    {
        // Emptying the file first keeps bytes of an earlier, longer section from staying behind.
        // pwrite() leaves the position alone, so the seek sets it to the first byte. The size is
        // passed separately, which lets a test claim more bytes than there are.
        EXPECT_EQ(::ftruncate(m_fd, 0), 0);
        EXPECT_EQ(::pwrite(m_fd, bytes.constData(), size_t(bytes.size()), 0), bytes.size());
        ::lseek(m_fd, 0, SEEK_SET);
        return m_engine.SetPirolexData(m_fd, size);
    }

    static QStringList cacheFiles()
    {
        return QDir(TKRCacheData::cacheFolderPath()).entryList({"*.pxv"}, QDir::Files);
    }

    CProject m_engine;
    int m_fd = -1;
    bool m_wasOn = false;
    QString m_oldPath;
};

} // namespace

TEST_F(Collaboration, TheFileIsStoredWholeOnlyWhileACollaborationRuns)
{
    struct Case {
        const char* name;
        int length;
        bool collaborating;
        bool deleted = false;
        bool templateProject = false;
        qint64 stored;
    };
    const Case cases[] = {
        {"two full blocks", 512, true, false, false, 512},
        {"a short last block", 700, true, false, false, 700},
        {"an empty file", 0, true, false, false, 0},
        {"outside a collaboration", 512, false, false, false, 0},
        {"the file deleted meanwhile", 512, true, true, false, 0},
        {"a template project", 512, true, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Truncating does not move the position. Without the seek, the next case would write
        // behind a gap of zero bytes.
        ASSERT_EQ(::ftruncate(m_fd, 0), 0);
        ::lseek(m_fd, 0, SEEK_SET);
        const QByteArray file = pirolexBytesOf(c.length);
        collaborate(file);
        // Must follow collaborate(), which switches the flag on.
        state().setIsPirolexCollabo(c.collaborating);
        if (c.deleted)
            QFile::remove(state().pirolexFilePath());
        m_engine.m_bTemplate = c.templateProject;

        EXPECT_EQ(m_engine.SavePirolexInfoData(m_fd), c.stored);
        EXPECT_EQ(testsupport::readFile(sectionPath()), c.stored ? file : QByteArray());
    }
}

TEST_F(Collaboration, AWriteThatCannotGoOnFails)
{
    collaborate(pirolexBytesOf(300));
    // This device opens normally but refuses each write for lack of room.
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    EXPECT_EQ(m_engine.SavePirolexInfoData(full), -1);
    ::close(full);
}

TEST_F(Collaboration, EachOpenRestoresANewFileAndHandsItOn)
{
    RecordingDelegate delegate;
    AppDelegateServices::Scoped installed(&delegate);
    const QByteArray section = pirolexBytesOf(512);

    ASSERT_TRUE(restore(section, 512));
    ASSERT_TRUE(restore(section, 512));
    ASSERT_EQ(delegate.paths.size(), 2);
    // Identical bytes still get a file of their own, so a second open does not overwrite the first
    // one's.
    EXPECT_NE(delegate.paths[0], delegate.paths[1]);
    EXPECT_EQ(delegate.reads, 2);
    EXPECT_EQ(cacheFiles().size(), 2);
    for (const QString& path : delegate.paths) {
        EXPECT_TRUE(path.startsWith(TKRCacheData::cacheFolderPath() + "/"));
        EXPECT_TRUE(path.endsWith(".pxv"));
        EXPECT_EQ(testsupport::readFile(path), section);
    }

    // Without a delegate the run-wide state still learns the file.
    AppDelegateServices::Scoped none(nullptr);
    ASSERT_TRUE(restore(section, 512));
    EXPECT_EQ(cacheFiles().size(), 3);
    EXPECT_TRUE(state().pirolexFilePath().endsWith(".pxv"));
    EXPECT_EQ(testsupport::readFile(state().pirolexFilePath()), section);
}

TEST_F(Collaboration, ASectionRunningPastTheFileRestoresNothing)
{
    RecordingDelegate delegate;
    AppDelegateServices::Scoped installed(&delegate);
    // The section has 512 bytes, so 513 is the smallest size that runs past it. The last value has
    // all 64 bits set and would be -1 if taken as signed.
    for (const quint64 size : {quint64(513), quint64(1) << 40, ~quint64(0)}) {
        SCOPED_TRACE(size);
        m_engine.m_errorMessage.clear();
        EXPECT_FALSE(restore(pirolexBytesOf(512), size));
        EXPECT_EQ(m_engine.m_errorMessage, platform::LocalizedStrings::localized("STR_ERROR_PROJECT_OPEN"));
    }
    EXPECT_TRUE(delegate.paths.isEmpty());
    EXPECT_TRUE(cacheFiles().isEmpty());
}

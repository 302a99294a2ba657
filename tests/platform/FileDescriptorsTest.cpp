#include "platform/FileDescriptors.h"

#include "TestSupport.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <optional>
#include <pthread.h>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using platform::ScopedDescriptor;

struct Pipe {
    ScopedDescriptor readEnd;
    ScopedDescriptor writeEnd;
};

Pipe makePipe()
{
    int ends[2] = {-1, -1};
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0) << std::strerror(errno);
    return {ScopedDescriptor(ends[0]), ScopedDescriptor(ends[1])};
}

bool isOpen(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1;
}

// SIGUSR1 interrupts a blocked call instead of restarting it, counted as it
// arrives; SIGPIPE is ignored, so that a write to a pipe nobody reads fails
// rather than ends the program. The earlier handling comes back at the end of
// the scope.
std::atomic<int> gInterruptions{0};

class TestSignals {
public:
    TestSignals()
    {
        struct sigaction interrupting {};
        interrupting.sa_handler = [](int) { gInterruptions.fetch_add(1); };
        sigemptyset(&interrupting.sa_mask);
        interrupting.sa_flags = 0;   // no SA_RESTART
        gInterruptions = 0;
        EXPECT_EQ(::sigaction(SIGUSR1, &interrupting, &m_previousUser), 0);
        struct sigaction ignoring {};
        ignoring.sa_handler = SIG_IGN;
        sigemptyset(&ignoring.sa_mask);
        EXPECT_EQ(::sigaction(SIGPIPE, &ignoring, &m_previousPipe), 0);
    }
    ~TestSignals()
    {
        ::sigaction(SIGUSR1, &m_previousUser, nullptr);
        ::sigaction(SIGPIPE, &m_previousPipe, nullptr);
    }

private:
    struct sigaction m_previousUser {};
    struct sigaction m_previousPipe {};
};

// A thread that runs one transfer; its kernel id is known once it runs. When
// a test ends early, unblock ends the transfer before the thread is waited for.
class Transferring {
public:
    template <class Transfer>
    Transferring(Transfer transfer, std::function<void()> unblock) : m_unblock(std::move(unblock))
    {
        std::promise<pid_t> started;
        m_id = started.get_future();
        m_done = std::async(std::launch::async, [transfer, started = std::move(started)]() mutable {
            started.set_value(::gettid());
            return transfer();
        });
        m_tid = m_id.get();
    }
    ~Transferring()
    {
        if (m_done.valid()) {
            m_unblock();
            m_done.wait();
        }
    }
    Transferring(const Transferring&) = delete;
    Transferring& operator=(const Transferring&) = delete;

    // Whether the thread sits in the system call number: a thread in a call
    // that waits shows the number, a running one "running". Nullopt when the
    // system does not tell (then the test cannot time its signals).
    std::optional<bool> inCall(long number) const
    {
        std::ifstream file("/proc/self/task/" + std::to_string(m_tid) + "/syscall");
        std::string first;
        if (!(file >> first))
            return std::nullopt;
        return first == std::to_string(number);
    }

    // Waits until the thread is blocked in the call; false when the system
    // does not tell or the thread never gets there.
    bool blockedIn(long number) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::optional<bool> in = inCall(number);
            if (!in)
                return false;
            if (*in)
                return true;
            std::this_thread::yield();
        }
        return false;
    }

    // Interrupts the thread and waits until its handler has run.
    bool interrupt() const
    {
        const int before = gInterruptions.load();
        if (::syscall(SYS_tgkill, ::getpid(), m_tid, SIGUSR1) != 0)
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (gInterruptions.load() == before) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::yield();
        }
        return true;
    }

    bool result() { return m_done.get(); }

private:
    std::function<void()> m_unblock;
    std::future<pid_t> m_id;
    std::future<bool> m_done;
    pid_t m_tid = 0;
};

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

} // namespace

TEST(FileDescriptors, AReadGathersShortReadsAndGoesOnAfterASignal)
{
    const TestSignals handling;
    Pipe pipe = makePipe();
    ASSERT_TRUE(platform::writeAll(pipe.writeEnd.get(), "abc"));
    char into[9] = {};
    Transferring reader([&] { return platform::readFull(pipe.readEnd.get(), into, 8); },
                        [&] { pipe.writeEnd.reset(); });

    // Blocked only after the first read took the three bytes there were.
    if (!reader.inCall(SYS_read).has_value()) {
        ASSERT_TRUE(platform::writeAll(pipe.writeEnd.get(), "defgh"));
        ASSERT_TRUE(reader.result());
        GTEST_SKIP() << "the system does not tell which call a thread waits in";
    }
    ASSERT_TRUE(reader.blockedIn(SYS_read));
    ASSERT_TRUE(reader.interrupt());
    // Back in a read after the interrupted one failed with EINTR.
    ASSERT_TRUE(reader.blockedIn(SYS_read));
    ASSERT_TRUE(platform::writeAll(pipe.writeEnd.get(), "defgh"));
    EXPECT_TRUE(reader.result());
    EXPECT_STREQ(into, "abcdefgh");
}

TEST(FileDescriptors, AWriteGoesOnAfterShortWritesAndSignals)
{
    const TestSignals handling;
    Pipe pipe = makePipe();
    // The smallest pipe the system gives: the write below fills it many times.
    const int capacity = ::fcntl(pipe.writeEnd.get(), F_SETPIPE_SZ, 4096);
    ASSERT_GT(capacity, 0) << std::strerror(errno);
    const QByteArray sent = pattern(capacity * 16 + 123);
    Transferring writer([&] { return platform::writeAll(pipe.writeEnd.get(), sent.constData(), size_t(sent.size())); },
                        [&] { pipe.readEnd.reset(); });

    if (!writer.inCall(SYS_write).has_value()) {
        QByteArray drained(sent.size(), Qt::Uninitialized);
        ASSERT_TRUE(platform::readFull(pipe.readEnd.get(), drained.data(), size_t(drained.size())));
        ASSERT_TRUE(writer.result());
        GTEST_SKIP() << "the system does not tell which call a thread waits in";
    }
    // The first signal ends a write that has filled the pipe (a short write),
    // the second one the next write before it moved anything (EINTR).
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(writer.blockedIn(SYS_write));
        ASSERT_TRUE(writer.interrupt());
    }
    ASSERT_TRUE(writer.blockedIn(SYS_write));
    QByteArray received(sent.size(), Qt::Uninitialized);
    ASSERT_TRUE(platform::readFull(pipe.readEnd.get(), received.data(), size_t(received.size())));
    EXPECT_TRUE(writer.result());
    EXPECT_EQ(received, sent);
}

TEST(FileDescriptors, ReadsFailWhenTheDataEndsFirst)
{
    const QString path = testsupport::sandboxDir() + "/digits";
    ASSERT_TRUE(testsupport::writeFile(path, "0123456789"));
    const ScopedDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(file);

    struct Case {
        const char* name;
        std::uint64_t offset;
        std::size_t size;
        const char* read;   // nullptr: the read fails
    };
    const Case cases[] = {
        {"inside", 2, 5, "23456"},
        {"up to the end", 6, 4, "6789"},
        {"nothing at the end", 10, 0, ""},
        {"one byte past the end", 6, 5, nullptr},
        {"wholly past the end", 20, 1, nullptr},
        {"beyond what the system addresses", std::uint64_t(std::numeric_limits<off_t>::max()) + 1, 1, nullptr},
        {"ending beyond what the system addresses", std::uint64_t(std::numeric_limits<off_t>::max()) - 2, 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char into[16] = {};
        EXPECT_EQ(platform::preadFull(file.get(), into, c.size, c.offset), c.read != nullptr);
        if (c.read) {
            EXPECT_STREQ(into, c.read);
        }
    }
    // Reading at an offset leaves the position where it was.
    EXPECT_EQ(::lseek(file.get(), 0, SEEK_CUR), 0);

    // From the position: a pipe whose writer has gone gives what it held, and
    // the read still fails.
    Pipe pipe = makePipe();
    ASSERT_TRUE(platform::writeAll(pipe.writeEnd.get(), "abc"));
    pipe.writeEnd.reset();
    char into[9] = {};
    EXPECT_FALSE(platform::readFull(pipe.readEnd.get(), into, 8));
    EXPECT_STREQ(into, "abc");
    EXPECT_TRUE(platform::readFull(pipe.readEnd.get(), into, 0));
    EXPECT_FALSE(platform::readFull(-1, into, 1));
    EXPECT_FALSE(platform::preadFull(pipe.readEnd.get(), into, 1, 0)) << "a pipe has no offsets";
}

TEST(FileDescriptors, WritesFailWhenNothingIsTaken)
{
    const ScopedDescriptor full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(full);
    EXPECT_FALSE(platform::writeAll(full.get(), "abc"));
    EXPECT_TRUE(platform::writeAll(full.get(), "")) << "nothing to write is written";
    EXPECT_FALSE(platform::writeAll(-1, "abc"));
}

TEST(FileDescriptors, AScopedDescriptorClosesWhatItHoldsOnlyOnce)
{
    Pipe pipe = makePipe();
    const int first = pipe.readEnd.get();
    const int second = pipe.writeEnd.get();
    {
        ScopedDescriptor moved(std::move(pipe.readEnd));
        EXPECT_FALSE(pipe.readEnd);
        EXPECT_EQ(moved.get(), first);
        EXPECT_TRUE(isOpen(first));
    }
    EXPECT_FALSE(isOpen(first)) << "closed at the end of the scope";

    // Given up, it stays open; taken back, a reset closes it.
    const int released = pipe.writeEnd.release();
    EXPECT_EQ(released, second);
    EXPECT_FALSE(pipe.writeEnd);
    EXPECT_TRUE(isOpen(second));
    ScopedDescriptor again;
    EXPECT_FALSE(again);
    again.reset(released);
    EXPECT_TRUE(again);
    again.reset();
    EXPECT_FALSE(isOpen(second));
    EXPECT_EQ(again.get(), -1);
}

TEST(FileDescriptors, AScratchFileVanishesUnlessItIsKept)
{
    const std::string folder = testsupport::sandboxDir().toStdString();
    const auto exists = [](const std::string& path) { return ::access(path.c_str(), F_OK) == 0; };
    const auto create = [](const std::string& path) {
        return ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    };
    const struct {
        const char* name;
        bool keep;
    } cases[] = {{"an early end", false}, {"kept once complete", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/scratch";
        int fd = -1;
        {
            platform::ScratchFile scratch(path);
            EXPECT_FALSE(scratch);
            scratch.reset(create(path));
            ASSERT_TRUE(scratch);
            fd = scratch.get();
            EXPECT_EQ(scratch.path(), path);
            EXPECT_TRUE(platform::writeAll(scratch.get(), "bytes"));
            if (c.keep)
                scratch.keep();
        }
        EXPECT_FALSE(isOpen(fd)) << "closed either way";
        EXPECT_EQ(exists(path), c.keep);
        ::unlink(path.c_str());
    }

    // Removed at once, and again after the path was written anew.
    const std::string path = folder + "/again";
    {
        platform::ScratchFile scratch(path);
        scratch.reset(create(path));
        const int fd = scratch.get();
        scratch.remove();
        EXPECT_FALSE(isOpen(fd));
        EXPECT_FALSE(scratch);
        EXPECT_FALSE(exists(path));
        ScopedDescriptor other(create(path));
        ASSERT_TRUE(other);
    }
    EXPECT_FALSE(exists(path));
}

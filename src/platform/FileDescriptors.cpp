#include "platform/FileDescriptors.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {

// What one call is asked for: POSIX leaves counts beyond SSIZE_MAX to the
// system, and Linux moves at most about 2 GB per call anyway.
constexpr std::size_t kMaxPerCall = std::size_t(1) << 30;

// Calls transfer(at, count, done) until size bytes are moved, again after
// EINTR; false when a call fails or moves nothing.
template <class Transfer>
bool moveAll(std::size_t size, const Transfer& transfer)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t moved = transfer(done, std::min(size - done, kMaxPerCall));
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            return false;
        done += std::size_t(moved);
    }
    return true;
}

} // namespace

bool writeAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    return moveAll(size, [&](std::size_t done, std::size_t count) { return ::write(fd, bytes + done, count); });
}

bool writeAll(int fd, std::string_view bytes)
{
    return writeAll(fd, bytes.data(), bytes.size());
}

bool readFull(int fd, void* into, std::size_t size)
{
    auto* bytes = static_cast<char*>(into);
    return moveAll(size, [&](std::size_t done, std::size_t count) { return ::read(fd, bytes + done, count); });
}

bool preadFull(int fd, void* into, std::size_t size, std::uint64_t offset)
{
    constexpr auto kMaxOffset = std::uint64_t(std::numeric_limits<off_t>::max());
    if (offset > kMaxOffset || size > kMaxOffset - offset)
        return false;
    auto* bytes = static_cast<char*>(into);
    return moveAll(size, [&](std::size_t done, std::size_t count) {
        return ::pread(fd, bytes + done, count, off_t(offset + done));
    });
}

void ScopedDescriptor::reset(int fd) noexcept
{
    // Not retried after EINTR: on Linux the descriptor is gone either way, and
    // a second close could end one another thread has just opened.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

void ScratchFile::remove() noexcept
{
    m_file.reset();
    if (!m_kept)
        ::unlink(m_path.c_str());
}

} // namespace platform

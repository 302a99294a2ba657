/*
 * Thin wrappers over the POSIX file calls that repeat an interrupted open or read and mark a
 * closed descriptor with -1.
 */
#include "project/EngineFiles.h"

#include "platform/FileDescriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace project {

int OpenForWriting(const std::string& path, int extraFlags)
{
    constexpr mode_t kFileMode = 0664;
    int fd;
    do
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | extraFlags, kFileMode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int OpenForReading(const std::string& path)
{
    int fd;
    do
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int OpenRegularFile(const std::string& path, quint64& size)
{
    int fd = OpenForReading(path);
    struct stat status {};
    // Checks the opened descriptor, not the path, so the file examined is the one later read.
    // CloseFile sets fd to -1, which then yields size 0 and the failure result.
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0))
        CloseFile(fd);
    size = fd >= 0 ? quint64(status.st_size) : 0;
    return fd;
}

void CloseFile(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

ssize_t ReadSome(int fd, char* buffer, std::size_t size)
{
    ssize_t got;
    do
        got = ::read(fd, buffer, size);
    while (got < 0 && errno == EINTR);
    return got;
}

bool AppendAll(int fd, const char* bytes, std::size_t size)
{
    // Moves the shared file offset, so a caller that also reads through this descriptor must seek
    // back first.
    if (::lseek(fd, 0, SEEK_END) < 0)
        return false;
    return platform::writeAll(fd, bytes, size);
}

} // namespace project

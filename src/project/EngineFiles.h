#pragma once

#include <QtGlobal>

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

// The plain-descriptor file work the engine's writers and readers share: their
// files are streamed in fixed chunks and never held whole.
namespace project {

// Opens path read-write, created or truncated with mode 0664, retried on
// EINTR; -1 on failure.
int OpenForWriting(const std::string& path, int extraFlags = 0);
// Opens path read-only, retried on EINTR; -1 on failure.
int OpenForReading(const std::string& path);
// The same for a regular file only, whose byte count goes to size; -1 for
// anything else or on failure.
int OpenRegularFile(const std::string& path, quint64& size);
// Closes the descriptor unless it is -1, and sets it to -1.
void CloseFile(int& fd);
// One read, retried on EINTR; -1 on an error.
ssize_t ReadSome(int fd, char* buffer, std::size_t size);
// Appends all of the bytes at the end of the file.
bool AppendAll(int fd, const char* bytes, std::size_t size);

// Reads from its position to the end of its file in chunks of chunkSize,
// appends each chunk to the end of to (none when to is -1), shows it to seen
// and asks stop after it.
enum class Copy { Done, Failed, Stopped };
template <class Seen, class Stop>
Copy CopyChunks(int from, int to, std::size_t chunkSize, const Seen& seen, const Stop& stop)
{
    const std::unique_ptr<char[]> buffer(new char[chunkSize]);
    for (;;) {
        const ssize_t got = ReadSome(from, buffer.get(), chunkSize);
        if (got < 0)
            return Copy::Failed;
        if (got == 0)
            return Copy::Done;
        if (to >= 0 && !AppendAll(to, buffer.get(), std::size_t(got)))
            return Copy::Failed;
        seen(buffer.get(), std::size_t(got));
        if (stop())
            return Copy::Stopped;
    }
}

} // namespace project

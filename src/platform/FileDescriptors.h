#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// Whole transfers on plain descriptors. A read or write may move fewer bytes
// than asked (pipes, sockets, a signal, the 2 GB cap of one call) or fail with
// EINTR when a signal arrives first; these loop until everything is moved, so
// callers only see "all of it" or "failed".
//
//   platform::ScopedDescriptor file(::open(path, O_RDONLY | O_CLOEXEC));
//   char header[16];
//   if (!file || !platform::readFull(file.get(), header, sizeof header))
//       return false;   // unreadable, or the file is shorter than the header
namespace platform {

// Writes all size bytes at the descriptor's position; false on an error or
// when the system takes none.
bool writeAll(int fd, const void* data, std::size_t size);
bool writeAll(int fd, std::string_view bytes);

// Reads exactly size bytes from the descriptor's position; false on an error
// or when the file ends first (what arrived is in the buffer then).
bool readFull(int fd, void* into, std::size_t size);

// The same at offset, without moving the descriptor; false also for an offset
// the system cannot address.
bool preadFull(int fd, void* into, std::size_t size, std::uint64_t offset);

// Owns a descriptor and closes it when it goes out of scope. -1 holds none.
class ScopedDescriptor {
public:
    explicit ScopedDescriptor(int fd = -1) noexcept : m_fd(fd) {}
    ~ScopedDescriptor() { reset(); }
    ScopedDescriptor(ScopedDescriptor&& other) noexcept : m_fd(other.release()) {}
    ScopedDescriptor& operator=(ScopedDescriptor&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;

    int get() const noexcept { return m_fd; }
    explicit operator bool() const noexcept { return m_fd >= 0; }
    // Closes the one held (if any) and holds fd instead.
    void reset(int fd = -1) noexcept;
    // Gives the descriptor up without closing it.
    int release() noexcept
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// A file being written that must vanish unless it is kept: a scratch file, or
// a result that only counts once it is complete. When the guard goes, its
// descriptor is closed and, unless keep() was called, the path removed, so
// no early end of the writer that holds it leaves the file behind.
//
//   platform::ScratchFile scratch(path);
//   scratch.reset(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
//   if (!scratch || !platform::writeAll(scratch.get(), bytes))
//       return false;   // closed and removed
//   scratch.keep();     // complete: it stays
class ScratchFile {
public:
    explicit ScratchFile(std::string path) : m_path(std::move(path)) {}
    ~ScratchFile() { remove(); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const noexcept { return m_path; }
    int get() const noexcept { return m_file.get(); }
    explicit operator bool() const noexcept { return bool(m_file); }
    // Closes the descriptor held (if any) and holds fd instead.
    void reset(int fd = -1) noexcept { m_file.reset(fd); }
    // Closes the descriptor and removes the file now (unless it is kept); a
    // file made again at the path is removed again when the guard goes.
    void remove() noexcept;
    // The file stays; its descriptor is still closed when the guard goes.
    void keep() noexcept { m_kept = true; }

private:
    std::string m_path;
    ScopedDescriptor m_file;
    bool m_kept = false;
};

} // namespace platform

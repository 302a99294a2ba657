#include "platform/PixelBuffers.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include <sys/mman.h>

namespace {

constexpr std::size_t kSmallestRecycled = std::size_t(1) << 20;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kHugePagesFrom = 4 * kHugePage;
constexpr std::size_t kSystemPage = 4096;
// A page, a few objects' bitmaps and a layer: what one draw holds at once.
constexpr std::size_t kKeptPerThread = 4;

struct Buffer {
    void* data = nullptr;
    std::size_t bytes = 0;
};

// The thread's kept buffers, most recently given back first. Plain data, so
// that it can still be read while the thread ends.
struct Kept {
    std::array<Buffer, kKeptPerThread> buffers{};
};

thread_local Kept* t_kept = nullptr;
thread_local bool t_ending = false;

// Frees the thread's buffers when it ends; images that go after that free
// their memory at once.
struct KeptOwner {
    ~KeptOwner()
    {
        t_ending = true;
        if (!t_kept)
            return;
        for (Buffer& b : t_kept->buffers)
            std::free(b.data);
        delete std::exchange(t_kept, nullptr);
    }
};
thread_local KeptOwner t_owner;

Kept* keptOfThisThread()
{
    if (t_ending)
        return nullptr;
    if (!t_kept) {
        (void)&t_owner; // made with the first kept buffer, so that it ends with the thread
        t_kept = new Kept;
    }
    return t_kept;
}

std::size_t roundedBytes(std::size_t bytes)
{
    const std::size_t unit = bytes >= kHugePagesFrom ? kHugePage : kSystemPage;
    return (bytes + unit - 1) / unit * unit;
}

// The smallest kept buffer that holds bytes without being far larger: a
// small image must not hold on to a page's memory.
Buffer takeKept(std::size_t bytes)
{
    Kept* kept = keptOfThisThread();
    if (!kept)
        return {};
    Buffer* best = nullptr;
    for (Buffer& b : kept->buffers) {
        if (b.data && b.bytes >= bytes && b.bytes - bytes <= bytes / 4 && (!best || b.bytes < best->bytes))
            best = &b;
    }
    return best ? std::exchange(*best, {}) : Buffer{};
}

void giveBack(void* info)
{
    auto* given = static_cast<Buffer*>(info);
    const Buffer buffer = *given;
    delete given;
    Kept* kept = keptOfThisThread();
    if (!kept) {
        std::free(buffer.data);
        return;
    }
    // Large buffers go back to the system lazily (MADV_FREE): memory
    // pressure may still take their pages before the next image writes them.
    if (buffer.bytes >= kHugePagesFrom)
        ::madvise(buffer.data, buffer.bytes, MADV_FREE);
    // The oldest goes when every place is taken.
    auto& list = kept->buffers;
    auto empty = std::find_if(list.begin(), list.end(), [](const Buffer& b) { return !b.data; });
    if (empty == list.end()) {
        empty = list.end() - 1;
        std::free(empty->data);
    }
    std::move_backward(list.begin(), empty, empty + 1);
    list.front() = buffer;
}

} // namespace

QImage platform::newRecycledImage(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0 || QImage::toPixelFormat(format).bitsPerPixel() != 32)
        return {};
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    if (bytes < kSmallestRecycled)
        return QImage(width, height, format);
    const std::size_t rounded = roundedBytes(bytes);
    Buffer buffer = takeKept(rounded);
    if (!buffer.data) {
        const std::size_t alignment = rounded >= kHugePagesFrom ? kHugePage : kSystemPage;
        buffer = {std::aligned_alloc(alignment, rounded), rounded};
        if (!buffer.data)
            return {};
        if (rounded >= kHugePagesFrom)
            ::madvise(buffer.data, rounded, MADV_HUGEPAGE);
    }
    auto* info = new Buffer(buffer);
    return QImage(static_cast<uchar*>(buffer.data), width, height, qsizetype(width) * 4, format, giveBack, info);
}

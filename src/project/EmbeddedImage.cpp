/*
 * Streams an image file into document text as numbered base64 elements. open() settles the chunk
 * ends from the file size and keeps the descriptor; appendChunkLines() then reads blocks, encodes
 * slices of them straight into the output string and closes the descriptor after the last chunk.
 * The object owns the descriptor, and moves hand it over.
 */
#include "project/EmbeddedImage.h"

#include "foundation/TKRBase64.h"
#include "project/EngineFiles.h"
#include "project/XmlPageVocabulary.h"

#include <algorithm>
#include <memory>

#include <fcntl.h>

namespace project {

namespace {

// Bytes read at a time, and encoded at a time: both multiples of three, so
// that only the file's last bytes ever make a padded group.
constexpr qint64 kReadBlock = qint64(3) << 20;
// A full slice of 196608 bytes encodes to 262144 characters, which equals kFlushAt, so with a
// flush given each full slice is handed on at once.
constexpr qint64 kEncodeSlice = qint64(3) << 16;
// Text handed on at a time: small enough to stay in the cache between the
// encoding, the digest and the write.
constexpr size_t kFlushAt = size_t(1) << 18;

void appendTag(std::string& out, bool end, qint64 number)
{
    out += end ? "</" : "<";
    out += pagexml::kChunkPrefix;
    out += std::to_string(number);
    out += end ? ">\n" : ">";
}

} // namespace

EmbeddedImage::~EmbeddedImage()
{
    close();
}

EmbeddedImage::EmbeddedImage(EmbeddedImage&& other) noexcept
    : m_fd(other.m_fd), m_size(other.m_size), m_ends(std::move(other.m_ends))
{
    // Otherwise the other object's destructor would close the descriptor that now belongs here.
    other.m_fd = -1;
    other.m_ends.clear();
}

EmbeddedImage& EmbeddedImage::operator=(EmbeddedImage&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        m_size = other.m_size;
        m_ends = std::move(other.m_ends);
        other.m_fd = -1;
        other.m_ends.clear();
    }
    return *this;
}

void EmbeddedImage::close()
{
    CloseFile(m_fd);
}

bool EmbeddedImage::open(const std::string& path, quint32 limit)
{
    close();
    m_ends.clear();
    m_size = 0;
    if (limit == 0)
        return false;
    quint64 size = 0;
    m_fd = OpenRegularFile(path, size);
    if (m_fd < 0)
        return true;
    m_size = qint64(size);
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    m_ends = foundation::Base64ChunkEnds(m_size, limit);
    return true;
}

bool EmbeddedImage::appendChunkLines(std::string& out, size_t indent, const Flush& flush)
{
    if (m_ends.empty())
        return true;
    // The chunk ends outlive a finished run but the descriptor does not, so a second call stops
    // here.
    if (m_fd < 0)
        return false;
    if (!flush) {
        // Rounds up to whole groups of four: 10 bytes give (10 + 2) / 3 * 4 = 16 characters.
        const qint64 characters = (m_size + 2) / 3 * 4;
        out.reserve(out.size() + size_t(characters) + m_ends.size() * (indent + 40));
    }
    const qint64 blockSize = std::min(kReadBlock, m_size);
    std::unique_ptr<char[]> block(new char[size_t(blockSize)]);
    qint64 blockStart = 0;
    qint64 blockLength = 0;
    qint64 position = 0;
    for (size_t j = 0; j < m_ends.size(); ++j) {
        out.append(indent, ' ');
        appendTag(out, false, qint64(j) + 1);
        const qint64 end = m_ends[j];
        while (position < end) {
            // True on the first pass too, as all three are 0. Blocks and chunks are independent: a
            // block may serve several chunks, and a chunk may span blocks.
            if (position == blockStart + blockLength) {
                blockStart = position;
                blockLength = std::min(blockSize, m_size - position);
                qint64 got = 0;
                while (got < blockLength) {
                    const ssize_t read = ReadSome(m_fd, block.get() + got, size_t(blockLength - got));
                    if (read <= 0)
                        return false;
                    got += read;
                }
            }
            const qint64 count = std::min({end - position, blockStart + blockLength - position, kEncodeSlice});
            const size_t at = out.size();
            out.resize(at + size_t((count + 2) / 3 * 4));
            foundation::EncodeBase64Block(block.get() + (position - blockStart), count, out.data() + at);
            position += count;
            // Whatever is gathered after the last flush, closing tag included, stays in out for
            // the caller.
            if (flush && out.size() >= kFlushAt && !flush(out))
                return false;
        }
        appendTag(out, true, qint64(j) + 1);
    }
    close();
    return true;
}

} // namespace project

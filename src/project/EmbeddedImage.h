#pragma once

#include <QtGlobal>

#include <functional>
#include <string>
#include <vector>

// An image file going into a document as base64 chunk lines
// ("<value_j>...</value_j>\n", j from 1). The chunk layout follows from the
// file's size alone (foundation::Base64ChunkEnds), so an element can state its
// split count before a byte of the image is read; the bytes are then read in
// large blocks and encoded straight into the document's text.
namespace project {

class EmbeddedImage {
public:
    EmbeddedImage() = default;
    ~EmbeddedImage();
    EmbeddedImage(const EmbeddedImage&) = delete;
    EmbeddedImage& operator=(const EmbeddedImage&) = delete;
    EmbeddedImage(EmbeddedImage&& other) noexcept;
    EmbeddedImage& operator=(EmbeddedImage&& other) noexcept;

    // Chunks of at most limit x 1024 characters. A file that cannot be opened
    // (or is no regular file) embeds as no chunk and still succeeds; a limit
    // of 0 fails.
    bool open(const std::string& path, quint32 limit);
    qint64 chunkCount() const { return qint64(m_ends.size()); }

    // Hands the text gathered so far on and empties it; false on failure.
    using Flush = std::function<bool(std::string&)>;
    // Appends the chunk lines, each behind indent spaces. With a flush, out is
    // handed on whenever it has grown past a block, so that the text is
    // digested and written while it is still in the cache; without one, out
    // takes everything. False on a read error, a file that ends before its
    // size said, or a failed flush. Once only.
    bool appendChunkLines(std::string& out, size_t indent, const Flush& flush = {});

private:
    void close();

    int m_fd = -1;
    qint64 m_size = 0;
    std::vector<qint64> m_ends;
};

} // namespace project

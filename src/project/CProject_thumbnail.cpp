/*
 * Fetches the first thumbnail of a project or page file straight from the file, without loading
 * its pages. GetFirstThumbnail works out offset, size and checksum from the header fields and
 * checks that the range lies within the file. ExtractThumbnail then reads that range, hashes it
 * and decodes it only when the hash agrees with the stored one. Section sizes taken from the file
 * are summed with addTo, so a sum that wraps ends the lookup.
 */
#include "project/CProject.h"

#include "foundation/SHA256.h"
#include "platform/FileDescriptors.h"
#include "platform/ImageReader.h"
#include "platform/LocalizedStrings.h"
#include "project/EngineFiles.h"
#include "project/PageTemplateLayout.h"
#include "project/ProjectFileLayout.h"
#include "project/ProjectKeys.h"
#include "project/XmlText.h"

#include <QByteArray>
#include <QtEndian>

#include <limits>

namespace {

namespace layout = project::layout;
namespace tpl = project::templatelayout;

// Thumbnails are read in blocks of this size.
constexpr std::size_t kBlockSize = 65536;
// Everything that locates a project's first thumbnail lies in these bytes.
constexpr qint64 kProjectFieldsSize = 552;

// a + b, false when the sum leaves the range.
bool addTo(quint64& a, quint64 b)
{
    // On overflow the wrapped sum is still stored in a, so a must not be used after false.
    return !__builtin_add_overflow(a, b, &a);
}

} // namespace

// The early returns leave result at its default. Matched says only that the checksum agreed: image
// stays unset when the size is 0 or the decoder gives nothing.
CProject::ExtractedThumbnail CProject::ExtractThumbnail(
    int fileDescriptor, quint64 offset, quint64 size, std::string_view checksum)
{
    ExtractedThumbnail extracted;
    // QByteArray takes a signed size, so a larger value would not survive the cast below.
    if (size > quint64(std::numeric_limits<qsizetype>::max()))
        return extracted;
    QByteArray bytes;
    bytes.resize(qsizetype(size));
    SHA256 digest;
    // A size of 150000 is read as 65536, 65536 and 18928 bytes. Size 0 skips the loop, and the
    // checksum is then compared with the digest of no data.
    for (quint64 done = 0; done < size;) {
        const std::size_t block = std::size_t(std::min<quint64>(kBlockSize, size - done));
        if (!platform::preadFull(fileDescriptor, bytes.data() + done, block, offset + done))
            return extracted;
        digest.Push(bytes.constData() + done, quint32(block));
        done += block;
    }
    const QByteArray computed = QByteArray::fromStdString(project::HexDigest(digest));
    // The caller's checksum buffer has no terminating zero, so the length has to be passed along.
    const QByteArray stored(checksum.data(), qsizetype(checksum.size()));
    if (computed.compare(stored, Qt::CaseInsensitive) != 0) {
        extracted.result = ExtractedThumbnail::Differs;
        return extracted;
    }
    extracted.result = ExtractedThumbnail::Matched;
    if (!bytes.isEmpty()) {
        platform::ImageReader::Options options;
        // Thumbnails are stored upright and shown as they are.
        options.applyOrientation = false;
        if (const auto decoded = platform::ImageReader::decode(bytes, options))
            extracted.image = decoded->image;
    }
    return extracted;
}

QImage CProject::GetFirstThumbnail(const std::string& path, int fileType)
{
    if (fileType != kFileTypeProject && fileType != kFileTypeProjectOther && fileType != kFileTypePage)
        return {};
    quint64 fileSize = 0;
    const platform::ScopedDescriptor file(project::OpenRegularFile(path, fileSize));
    if (!file)
        return {};
    const int fd = file.get();

    quint64 thumbnailOffset = 0;
    quint64 thumbnailSize = 0;
    char checksum[layout::kChecksumSize];
    if (fileType == kFileTypePage) {
        unsigned char size[8];
        // In a page file the size, checksum and thumbnail sit at fixed offsets, so no table has to
        // be walked.
        if (fileSize < quint64(tpl::kThumbnailOffset)
            || !platform::preadFull(fd, size, sizeof size, tpl::kThumbnailSizeOffset)
            || !platform::preadFull(fd, checksum, sizeof checksum, tpl::kThumbnailChecksumOffset))
            return {};
        thumbnailSize = qFromLittleEndian<quint64>(size);
        thumbnailOffset = tpl::kThumbnailOffset;
    } else {
        if (fileSize < quint64(kProjectFieldsSize))
            return {};
        // Zero-filled because files without folder records fill only the first 552 bytes.
        unsigned char header[layout::kHeaderSize] = {};
        if (!platform::preadFull(fd, header, kProjectFieldsSize, 0))
            return {};
        const int version = header[layout::kVersionOffset];
        // Set before the remaining checks, so the member keeps this file's version even when no
        // thumbnail is returned.
        m_nSaveFormatVersion = version;
        const int pages = header[layout::kPageCountOffset];
        if (pages == 0)
            return {};
        const bool withFolders = version >= layout::kFolderRecordsVersion;
        // The organizer and collaboration sizes lie beyond the fixed fields.
        if (withFolders
            && !platform::preadFull(fd, header + kProjectFieldsSize, layout::kHeaderSize - kProjectFieldsSize,
                                    kProjectFieldsSize))
            return {};
        const qint64 pageTable = layout::PageTableOffset(version, header[layout::kFolderCountOffset]);
        // The page table's length depends on the page count. The sizes of the sections stored
        // between it and the thumbnails are added next.
        thumbnailOffset = quint64(pageTable + layout::kPageEntrySize * pages);
        const auto section = [&](int i) { return qFromLittleEndian<quint64>(header + layout::kSectionSizesOffset + 8 * i); };
        bool inRange = addTo(thumbnailOffset, section(0)) && addTo(thumbnailOffset, section(1));
        if (withFolders) {
            // Collaboration data came before the thumbnails only from this version
            // on.
            constexpr int kCollaborationBeforeThumbnailsVersion = 26;
            // For files with folder records, version 25 adds sections 0 to 2, while version 26
            // adds section 3 as well.
            inRange = inRange && addTo(thumbnailOffset, section(2)) &&
                (version < kCollaborationBeforeThumbnailsVersion || addTo(thumbnailOffset, section(3)));
        }
        unsigned char size[8];
        // Size and checksum come from the first entry of the page table, the one that belongs to
        // the first thumbnail.
        if (!inRange
            || !platform::preadFull(fd, size, sizeof size, quint64(pageTable + layout::kPageEntryThumbnailSizeOffset))
            || !platform::preadFull(fd, checksum, sizeof checksum, quint64(pageTable + layout::kPageEntryChecksumOffset)))
            return {};
        thumbnailSize = qFromLittleEndian<quint64>(size);
    }
    // Summed in a copy, since addTo changes its first argument. The check must precede
    // ExtractThumbnail, which allocates the whole size at once; a thumbnail that ends exactly at
    // the end of the file is accepted.
    quint64 end = thumbnailOffset;
    if (!addTo(end, thumbnailSize) || end > fileSize)
        return {};

    const ExtractedThumbnail extracted =
        ExtractThumbnail(fd, thumbnailOffset, thumbnailSize, std::string_view(checksum, sizeof checksum));
    if (extracted.result == ExtractedThumbnail::ReadFailed)
        m_errorMessage = platform::LocalizedStrings::localized(project::kStrErrorProjectSave);
    // A checksum mismatch gives a null image, so altered picture data is not shown.
    return extracted.result == ExtractedThumbnail::Matched ? extracted.image : QImage();
}

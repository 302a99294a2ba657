#pragma once

#include <QByteArray>

#include <optional>

// Where JPEG and TIFF files keep their IPTC stream, and how a file is rebuilt
// around a new one: the APP13 segment of a JPEG, the IPTC-NAA tag (33723) of a
// TIFF's first image directory. Plain functions over bytes: readers take a
// ByteSource, so a file is read only as far as its metadata; writers take the
// whole file and give the whole new file.
namespace foundation {

// Random access to bytes; read() answers fewer bytes than asked for at the end.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual qint64 size() const = 0;
    virtual QByteArray read(qint64 position, qint64 length) const = 0;
};

class MemoryByteSource : public ByteSource {
public:
    explicit MemoryByteSource(const QByteArray& bytes) : m_bytes(bytes) {}
    qint64 size() const override { return m_bytes.size(); }
    QByteArray read(qint64 position, qint64 length) const override;

private:
    const QByteArray& m_bytes;
};

struct IptcStream {
    enum State { Found, Absent, Malformed };
    State state = Absent;
    QByteArray bytes; // the IIM stream when found
};

// The segments of a JPEG before its first scan that matter for IPTC. Positions
// are those of the segment's marker; size counts marker, length field and payload.
struct JpegSegments {
    qint64 app13Position = -1; // the first APP13, -1 when there is none
    qint64 app13Size = 0;
    qint64 afterLastApp1 = 2;  // where a new APP13 goes: after the last APP1, else after FF D8
};
// nullopt when the file does not begin with FF D8, a marker is missing where
// one must be, or a segment before the first scan leaves the file.
std::optional<JpegSegments> scanJpegSegments(const ByteSource& file);

// The payload of the IPTC-NAA resource of the first APP13. An APP13 without the
// Photoshop signature or with damaged resources is Malformed, like a file the
// scan refuses.
IptcStream jpegIptcStream(const ByteSource& file);
// The file with that resource holding the stream: the APP13 rebuilt in place
// with its other resources kept, or a new one after the last APP1 (after
// FF D8 without one). An empty stream for a file without IPTC leaves it as it
// is. nullopt for a file jpegIptcStream calls Malformed, or when the segment
// would exceed 65,533 payload bytes.
std::optional<QByteArray> jpegWithIptcStream(const QByteArray& file, const QByteArray& stream);

// The value of tag 33723 of IFD0, whatever its type. Malformed without an
// "II"/"MM" header of a classic TIFF, with IFD0 or the value outside the file.
IptcStream tiffIptcStream(const ByteSource& file);
// The file with tag 33723 of IFD0 holding the stream. A missing tag is sorted
// into IFD0 as BYTE with its value word-aligned right after IFD0; a BYTE or
// UNDEFINED value is replaced where it is; a value of another type, or one
// that has to leave its entry, goes to the end of the file (other types then
// become UNDEFINED). Every offset behind an inserted or removed byte is moved:
// IFD links, EXIF, GPS and interoperability directories, strips, tiles, the
// JPEG thumbnail and every value outside its entry. nullopt for a file that
// correction does not cover (sub-IFDs, an offset or directory outside the
// file, a loop of directories) or that grows beyond 4 GB.
std::optional<QByteArray> tiffWithIptcStream(const QByteArray& file, const QByteArray& stream);

} // namespace foundation

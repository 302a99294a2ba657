#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>

class QFile;

// One Photoshop file as far as the application reads it: RGB with 8 or 16
// bits per channel, the embedded JPEG thumbnail, the ICC profile and the
// merged image at the end (raw or PackBits). Layers are skipped unread.
//
// The file is untrusted: every length, count and offset is checked against
// the bytes really there before use, so a damaged file ends in a negative
// code, never in an access outside a buffer.
//
//   CPSD_Data psd;
//   if (psd.Load(path) == 0) image = psd.ProccessBuffer(); // upright RGBA, or null
class CPSD_Data {
public:
    // Load results.
    static constexpr int kOk = 0;
    static constexpr int kCannotOpen = -1;
    static constexpr int kBadHeader = -2;
    static constexpr int kBadColourModeData = -3;
    static constexpr int kBadImageResources = -4;
    static constexpr int kBadLayerAndMaskInfo = -5;
    static constexpr int kBadImageData = -6;
    static constexpr int kZipCompression = -10;
    static constexpr int kZipPredictionCompression = -11;
    static constexpr int kUnknownCompression = -12;

    struct HEADER_INFO {
        int channels = 0;
        quint32 height = 0;
        quint32 width = 0;
        int depth = 0; // bits per channel
        int mode = 0;  // 3: RGB
    };

    CPSD_Data();
    ~CPSD_Data();
    CPSD_Data(const CPSD_Data&) = delete;
    CPSD_Data& operator=(const CPSD_Data&) = delete;

    // The whole file, up to and including the merged image.
    int Load(const QString& path);
    int Load(const QByteArray& data);
    // Stops after the image resources when they hold a thumbnail; otherwise
    // goes on like Load.
    int LoadThumbnail(const QString& path);
    int LoadThumbnail(const QByteArray& data);

    // The merged image, upright, Format_RGBA8888 with alpha not premultiplied;
    // colours stored against the white matte are freed from it. Null when the
    // load made no bitmap or the channels cannot form one (more than four).
    // Hands the bitmap over: a second call answers null.
    QImage ProccessBuffer();

    const HEADER_INFO& header() const { return m_header; }
    const QByteArray& colourModeData() const { return m_colourModeData; }
    bool hasThumbnail() const { return m_thumbnailFound; }
    // The JPEG stream of the thumbnail resource (its compressed-size bytes).
    QByteArray thumbnailJpeg() const { return m_jfifData.left(m_compressedSize); }
    // The ICC profile resource with its pad byte; empty when the file has none.
    const QByteArray& iccProfile() const { return m_iccProfile; }

    // The source: reads deliver all bytes asked for or none, and a read or a
    // seek that fails leaves the position where it was.
    bool Read(void* destination, qint64 count);
    bool Seek(qint64 position);
    qint64 GetLength() const { return m_length; }
    qint64 position() const { return m_position; }

    // Entry [a][c]: colour c stored against white with alpha a, as the plain
    // colour. Built once, on first use, by whichever thread comes first.
    using ConvertAlphaTable = std::array<std::array<uchar, 256>, 256>;
    static const ConvertAlphaTable& InitConvertAlpha();

private:
    void reset();
    bool open(const QString& path);
    void attach(const QByteArray& data);
    int loadSections(bool stopAtThumbnail);

    int ReadHeader();
    int ReadColourModeData();
    int ReadImageResource();
    int ReadLayerAndMaskInfoSection();
    int ReadImageData();
    int readRawData();
    int readPackBitsData();
    bool allocateBitmap();

    bool readUInt16(quint16& value);
    bool readUInt32(quint32& value);
    const uchar* current() const { return m_data + m_position; }
    qint64 remaining() const { return m_length - m_position; }

    HEADER_INFO m_header;
    QByteArray m_colourModeData;
    QByteArray m_jfifData;
    qint64 m_compressedSize = 0;
    bool m_thumbnailFound = false;
    QByteArray m_iccProfile;
    QImage m_bitmap;

    std::unique_ptr<QFile> m_file;
    QByteArray m_bytes;
    const uchar* m_data = nullptr;
    qint64 m_length = 0;
    qint64 m_position = 0;
};

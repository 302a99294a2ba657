#include "platform/JpegCodec.h"

#include "platform/AtomicFile.h"
#include "platform/PixelBuffers.h"


#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

namespace platform {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: we
// jump back to the frame that set up the decoder. Everything that frame owns
// lives in a heap block whose address does not change, so nothing is left in
// an indeterminate state after the jump.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool truncated = false;
};

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

void emitMessage(j_common_ptr cinfo, int level)
{
    // Warnings are tolerated (many cameras leave stray bytes), but running out
    // of data means the picture's lower part would be invented grey.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<ErrorManager*>(cinfo->err)->truncated = true;
}

void outputMessage(j_common_ptr) { }

void installErrorManager(jpeg_error_mgr* pub)
{
    jpeg_std_error(pub);
    pub->error_exit = errorExit;
    pub->emit_message = emitMessage;
    pub->output_message = outputMessage;
}

constexpr long kMaxDecoderMemory = 1536L * 1024 * 1024;

void fillHeader(jpeg_decompress_struct& cinfo, JpegCodec::Header& h)
{
    h.width = int(cinfo.image_width);
    h.height = int(cinfo.image_height);
    h.components = cinfo.num_components;
    h.precision = cinfo.data_precision;
    h.adobeInverted = cinfo.saw_Adobe_marker && (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK);
    h.hasJfif = cinfo.saw_JFIF_marker;
    if (cinfo.saw_JFIF_marker) {
        h.densityUnit = cinfo.density_unit;
        h.xDensity = cinfo.X_density;
        h.yDensity = cinfo.Y_density;
    }
    JOCTET* icc = nullptr;
    unsigned int iccLength = 0;
    if (jpeg_read_icc_profile(&cinfo, &icc, &iccLength) && icc) {
        h.iccProfile = QByteArray(reinterpret_cast<const char*>(icc), qsizetype(iccLength));
        std::free(icc);
    }
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && m->data_length > 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0) {
            h.exif = QByteArray(reinterpret_cast<const char*>(m->data) + 6, qsizetype(m->data_length) - 6);
            break;
        }
    }
}

struct Decoder {
    jpeg_decompress_struct cinfo {};
    ErrorManager err;
    bool created = false;
    JpegCodec::Header header;
    QImage image;
    std::unique_ptr<uchar[]> cmykRow;

    ~Decoder()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

// Sets up the decoder and reads the headers; false when they are unusable.
// Must be called from the frame that called setjmp.
void startReading(Decoder* d, const uchar* data, std::size_t size)
{
    d->cinfo.err = &d->err.pub;
    installErrorManager(&d->err.pub);
    jpeg_create_decompress(&d->cinfo);
    d->created = true;
    d->cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&d->cinfo, data, static_cast<unsigned long>(size));
    jpeg_save_markers(&d->cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&d->cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&d->cinfo, TRUE);
    fillHeader(d->cinfo, d->header);
}

// Qt's 32-bit formats hold one native word per pixel.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kArgb32Space = JCS_EXT_BGRX;
constexpr J_COLOR_SPACE kArgb32OpaqueSpace = JCS_EXT_BGRA;
#else
constexpr J_COLOR_SPACE kArgb32Space = JCS_EXT_XRGB;
constexpr J_COLOR_SPACE kArgb32OpaqueSpace = JCS_EXT_ARGB;
#endif

// The output colour space that writes a format's bytes as they are; JCS_UNKNOWN
// for formats the decoder does not write. The alpha (or padding) byte comes
// out as 255, so the premultiplied forms hold the same bytes.
J_COLOR_SPACE outputSpace(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBX8888:
        return JCS_EXT_RGBA;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return kArgb32OpaqueSpace;
    default:
        return JCS_UNKNOWN;
    }
}

inline uchar mulDiv255(unsigned a, unsigned b)
{
    const unsigned t = a * b + 128;
    return uchar((t + (t >> 8)) >> 8);
}

} // namespace

bool JpegCodec::isJpeg(const uchar* data, std::size_t size)
{
    // The start-of-image marker alone: a file that carries it but is damaged
    // right after must still come here and fail cleanly, not fall through to
    // another decoder that guesses at it.
    return data && size >= 2 && data[0] == 0xFF && data[1] == 0xD8;
}

std::optional<JpegCodec::Header> JpegCodec::readHeader(const uchar* data, std::size_t size)
{
    if (!isJpeg(data, size))
        return std::nullopt;
    auto d = std::make_unique<Decoder>();
    Decoder* const dec = d.get();
    if (setjmp(dec->err.jump))
        return std::nullopt;
    startReading(dec, data, size);
    if (dec->header.width <= 0 || dec->header.height <= 0)
        return std::nullopt;
    return dec->header;
}

QImage JpegCodec::decode(const uchar* data, std::size_t size, int minLongSide, Header* header, qint64 maxPixels,
                         QImage::Format format)
{
    return decodeAt(data, size, minLongSide, 0, header, maxPixels, format);
}

QImage JpegCodec::decodeScaled(const uchar* data, std::size_t size, int scaleDenominator, Header* header,
                               qint64 maxPixels, QImage::Format format)
{
    return decodeAt(data, size, 0, scaleDenominator, header, maxPixels, format);
}

QImage JpegCodec::decodeAt(const uchar* data, std::size_t size, int minLongSide, int scaleDenominator,
                           Header* header, qint64 maxPixels, QImage::Format format)
{
    if (outputSpace(format) == JCS_UNKNOWN || !isJpeg(data, size))
        return {};
    auto d = std::make_unique<Decoder>();
    Decoder* const dec = d.get();
    if (setjmp(dec->err.jump))
        return {};
    startReading(dec, data, size);
    jpeg_decompress_struct& cinfo = dec->cinfo;
    if (header)
        *header = dec->header;
    if (cinfo.image_width == 0 || cinfo.image_height == 0
        || qint64(cinfo.image_width) * qint64(cinfo.image_height) > maxPixels)
        return {};

    if (scaleDenominator == 2 || scaleDenominator == 4 || scaleDenominator == 8) {
        cinfo.scale_num = 8 / unsigned(scaleDenominator);
        cinfo.scale_denom = 8;
    } else if (minLongSide > 0) {
        const qint64 longSide = qMax(cinfo.image_width, cinfo.image_height);
        unsigned num = 8;
        for (unsigned candidate : {1u, 2u, 4u}) {
            if ((longSide * candidate + 7) / 8 >= minLongSide) {
                num = candidate;
                break;
            }
        }
        cinfo.scale_num = num;
        cinfo.scale_denom = 8;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const J_COLOR_SPACE space = outputSpace(format);
    cinfo.out_color_space = cmyk ? JCS_CMYK : space;
    jpeg_calc_output_dimensions(&cinfo);
    if (cinfo.output_width == 0 || cinfo.output_height == 0
        || qint64(cinfo.output_width) * qint64(cinfo.output_height) > maxPixels)
        return {};

    // Photos of one size decoded one after the other take the memory of the last.
    dec->image = newRecycledImage(int(cinfo.output_width), int(cinfo.output_height), format);
    if (dec->image.isNull())
        return {};
    if (cmyk)
        dec->cmykRow.reset(new (std::nothrow) uchar[std::size_t(cinfo.output_width) * 4]);
    if (cmyk && !dec->cmykRow)
        return {};

    jpeg_start_decompress(&cinfo);
    const bool inverted = dec->header.adobeInverted;
    const bool words = space == kArgb32OpaqueSpace;
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        if (!cmyk) {
            JSAMPROW rows[16];
            const int count = qMin(16, int(cinfo.output_height) - y);
            for (int i = 0; i < count; ++i)
                rows[i] = dec->image.scanLine(y + i);
            jpeg_read_scanlines(&cinfo, rows, JDIMENSION(count));
        } else {
            JSAMPROW row = dec->cmykRow.get();
            if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
                break;
            // Without a colour transform a plain ink-to-light mapping is the
            // best guess; profile-aware conversion happens above this layer.
            uchar* out = dec->image.scanLine(y);
            const uchar* in = dec->cmykRow.get();
            for (JDIMENSION x = 0; x < cinfo.output_width; ++x, in += 4, out += 4) {
                const unsigned c = inverted ? in[0] : 255u - in[0];
                const unsigned m = inverted ? in[1] : 255u - in[1];
                const unsigned yy = inverted ? in[2] : 255u - in[2];
                const unsigned k = inverted ? in[3] : 255u - in[3];
                const uchar r = mulDiv255(c, k), g = mulDiv255(m, k), b = mulDiv255(yy, k);
                if (words) {
                    const QRgb word = qRgb(r, g, b);
                    std::memcpy(out, &word, 4);
                } else {
                    out[0] = r;
                    out[1] = g;
                    out[2] = b;
                    out[3] = 255;
                }
            }
        }
        if (dec->err.truncated)
            return {};
    }
    jpeg_finish_decompress(&cinfo);
    if (dec->err.truncated)
        return {};
    return std::move(dec->image);
}

namespace {

struct Encoder {
    jpeg_compress_struct cinfo {};
    ErrorManager err;
    bool created = false;
    // The output goes first into a byte array as large as the samples, which
    // costs no memory until written, so that a large picture's file is neither
    // copied each time the buffer grows nor once more when it is done; libjpeg
    // takes a buffer of its own only for a file larger than that.
    QByteArray output;
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;

    ~Encoder()
    {
        if (created)
            jpeg_destroy_compress(&cinfo);
        if (buffer != reinterpret_cast<unsigned char*>(output.data()))
            std::free(buffer);
    }
};

using RowFn = const uchar* (*)(const void* context, int y, uchar* scratch);

enum class Samples { Rgbx, Argb32, Gray, Cmyk };

// Beyond this, room reserved for the file would outweigh the copies it saves.
constexpr qsizetype kMaxFirstOutput = qsizetype(512) << 20;

QByteArray encodeRows(int width, int height, Samples samples, const JpegCodec::EncodeOptions& options,
                      const void* context, RowFn row)
{
    if (width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
        return {};
    for (const auto& segment : options.extraSegments) {
        const bool appOrCom = (segment.marker >= 0xE0 && segment.marker <= 0xEF) || segment.marker == 0xFE;
        if (!appOrCom || segment.data.size() > 65533)
            return {};
    }
    std::unique_ptr<uchar[]> scratch(new (std::nothrow) uchar[std::size_t(width) * 4]);
    if (!scratch)
        return {};
    auto e = std::make_unique<Encoder>();
    Encoder* const enc = e.get();
    const qsizetype components = samples == Samples::Gray ? 1 : samples == Samples::Cmyk ? 4 : 3;
    enc->output = QByteArray(std::min(qsizetype(width) * height * components + 65536, kMaxFirstOutput),
                             Qt::Uninitialized);
    enc->buffer = reinterpret_cast<unsigned char*>(enc->output.data());
    enc->bufferSize = static_cast<unsigned long>(enc->output.size());
    if (setjmp(enc->err.jump))
        return {};
    jpeg_compress_struct& cinfo = enc->cinfo;
    cinfo.err = &enc->err.pub;
    installErrorManager(&enc->err.pub);
    jpeg_create_compress(&cinfo);
    enc->created = true;
    jpeg_mem_dest(&cinfo, &enc->buffer, &enc->bufferSize);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    const bool cmyk = samples == Samples::Cmyk;
    cinfo.input_components = samples == Samples::Gray ? 1 : 4;
    switch (samples) {
    case Samples::Rgbx:
        cinfo.in_color_space = JCS_EXT_RGBX;
        break;
    case Samples::Argb32:
        cinfo.in_color_space = kArgb32Space;
        break;
    case Samples::Gray:
        cinfo.in_color_space = JCS_GRAYSCALE;
        break;
    case Samples::Cmyk:
        cinfo.in_color_space = JCS_CMYK;
        break;
    }
    jpeg_set_defaults(&cinfo);
    if (cmyk) {
        jpeg_set_colorspace(&cinfo, JCS_CMYK); // writes the Adobe marker, never JFIF
    } else {
        cinfo.write_JFIF_header = options.writeJfif ? TRUE : FALSE;
        cinfo.density_unit = UINT8(qBound(0, options.densityUnit, 2));
        cinfo.X_density = UINT16(qBound(1, options.xDensity, 65535));
        cinfo.Y_density = UINT16(qBound(1, options.yDensity, 65535));
    }
    jpeg_set_quality(&cinfo, qBound(1, options.quality, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    for (const auto& segment : options.extraSegments)
        jpeg_write_marker(&cinfo, segment.marker, reinterpret_cast<const JOCTET*>(segment.data.constData()),
                          unsigned(segment.data.size()));
    if (!options.iccProfile.isEmpty())
        jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(options.iccProfile.constData()),
                               unsigned(options.iccProfile.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = const_cast<JSAMPROW>(row(context, int(cinfo.next_scanline), scratch.get()));
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    if (enc->buffer != reinterpret_cast<unsigned char*>(enc->output.data()))
        return QByteArray(reinterpret_cast<const char*>(enc->buffer), qsizetype(enc->bufferSize));
    enc->output.truncate(qsizetype(enc->bufferSize));
    enc->output.squeeze();
    enc->buffer = nullptr; // the file goes out with the array
    return std::move(enc->output);
}

struct PlaneSource {
    const uchar* data;
    qsizetype bytesPerLine;
    qsizetype rowBytes = 0;
};

} // namespace

QByteArray JpegCodec::encode(const QImage& image, const EncodeOptions& options)
{
    if (image.isNull())
        return {};
    // Formats whose bytes libjpeg reads as they are need no converted copy,
    // which for a page picture would be as large as the picture itself.
    const QImage::Format format = image.format();
    const bool direct32 = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
    const QImage rgbx = direct32 || format == QImage::Format_RGBX8888 || format == QImage::Format_RGBA8888
        ? image
        : image.convertToFormat(QImage::Format_RGBX8888);
    if (rgbx.isNull())
        return {};
    return encodeRows(rgbx.width(), rgbx.height(), direct32 ? Samples::Argb32 : Samples::Rgbx, options, &rgbx,
                      [](const void* ctx, int y, uchar*) {
                          return static_cast<const QImage*>(ctx)->constScanLine(y);
                      });
}

QByteArray JpegCodec::encodeCmyk(const uchar* cmyk, int width, int height, qsizetype bytesPerLine,
                                 const EncodeOptions& options)
{
    if (!cmyk || bytesPerLine < qsizetype(width) * 4)
        return {};
    const PlaneSource source {cmyk, bytesPerLine, qsizetype(width) * 4};
    return encodeRows(width, height, Samples::Cmyk, options, &source, [](const void* ctx, int y, uchar* scratch) {
        const auto* s = static_cast<const PlaneSource*>(ctx);
        const uchar* in = s->data + qsizetype(y) * s->bytesPerLine;
        for (qsizetype i = 0; i < s->rowBytes; ++i)
            scratch[i] = uchar(255 - in[i]);
        return static_cast<const uchar*>(scratch);
    });
}

QByteArray JpegCodec::encodeGrayscale(const uchar* gray, int width, int height, qsizetype bytesPerLine,
                                      const EncodeOptions& options)
{
    if (!gray || bytesPerLine < qsizetype(width))
        return {};
    const PlaneSource source {gray, bytesPerLine, width};
    return encodeRows(width, height, Samples::Gray, options, &source, [](const void* ctx, int y, uchar*) {
        const auto* s = static_cast<const PlaneSource*>(ctx);
        return s->data + qsizetype(y) * s->bytesPerLine;
    });
}

bool JpegCodec::writeFile(const QString& path, const QByteArray& bytes, bool synced)
{
    if (bytes.isEmpty())
        return false;
    return synced ? writeFileAtomically(path, bytes) : writeCacheFile(path, bytes);
}

} // namespace platform

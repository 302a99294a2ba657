#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <exiv2/exiv2.hpp>

// Hand-made TIFF files and an outside reader's view of a photo's metadata,
// shared by the IPTC tests.
namespace iptcfixtures {

inline quint32 read(const QByteArray& f, qint64 at, int width, bool big)
{
    quint32 v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | quint8(f[at + (big ? i : width - 1 - i)]);
    return v;
}

inline void write(QByteArray& f, qint64 at, int width, quint32 v, bool big)
{
    for (int i = 0; i < width; ++i)
        f[at + i] = char((v >> (8 * (big ? width - 1 - i : i))) & 0xFF);
}

inline void append(QByteArray& f, int width, quint32 v, bool big)
{
    f.append(QByteArray(width, '\0'));
    write(f, f.size() - width, width, v, big);
}

// One entry: SHORT, LONG and RATIONAL take numbers (a rational as two), the
// byte types take text.
struct Tag {
    quint16 tag = 0;
    quint16 type = 0;
    QList<quint32> numbers;
    QByteArray text;
};

struct Directory {
    qint64 at = 0;
    qint64 link = 0;
    QMap<quint16, qint64> entry; // where each entry starts
    QMap<quint16, qint64> value; // where each value lies (inside its entry when it fits)
};

// Appends a directory and, behind it, the values that do not fit their entries.
inline Directory appendDirectory(QByteArray& f, bool big, const QList<Tag>& tags)
{
    Directory d;
    if (f.size() % 2)
        f.append('\0');
    d.at = f.size();
    append(f, 2, quint32(tags.size()), big);
    QList<QByteArray> values;
    for (const Tag& t : tags) {
        QByteArray v;
        const int width = t.type == 3 ? 2 : 4;
        if (t.type == 3 || t.type == 4 || t.type == 5) {
            for (quint32 n : t.numbers)
                append(v, width, n, big);
        } else {
            v = t.text;
        }
        const quint32 count = t.type == 3 || t.type == 4 ? quint32(t.numbers.size())
                              : t.type == 5              ? quint32(t.numbers.size() / 2)
                                                         : quint32(t.text.size());
        d.entry[t.tag] = f.size();
        append(f, 2, t.tag, big);
        append(f, 2, t.type, big);
        append(f, 4, count, big);
        f.append(v.size() <= 4 ? v.leftJustified(4, '\0') : QByteArray(4, '\0'));
        values.append(v);
    }
    d.link = f.size();
    append(f, 4, 0, big);
    for (int i = 0; i < tags.size(); ++i) {
        const qint64 field = d.entry[tags[i].tag] + 8;
        if (values[i].size() <= 4) {
            d.value[tags[i].tag] = field;
            continue;
        }
        if (f.size() % 2)
            f.append('\0');
        d.value[tags[i].tag] = f.size();
        write(f, field, 4, quint32(f.size()), big);
        f.append(values[i]);
    }
    return d;
}

inline QByteArray rgbRow(int y, int width)
{
    QByteArray row;
    for (int x = 0; x < width; ++x)
        row.append(char(40 * x + 7)).append(char(60 * y + 3)).append(char(255 - 50 * x));
    return row;
}

// A 4 x 3 RGB picture of one row per strip, then its EXIF directory, then a
// second 2 x 1 picture, then the pixels: everything behind IFD0 moves when it grows.
struct Tiff {
    QByteArray bytes;
    Directory ifd0, exif, ifd1;
};

inline Tiff makeTiff(bool big, const QList<Tag>& extraIfd0Tags = {})
{
    Tiff t;
    t.bytes = big ? QByteArray("MM\0\x2A\0\0\0\x08", 8) : QByteArray("II\x2A\0\x08\0\0\0", 8);
    QList<Tag> ifd0 = {
        {256, 3, {4}, {}},   {257, 3, {3}, {}},   {258, 3, {8, 8, 8}, {}}, {259, 3, {1}, {}},
        {262, 3, {2}, {}},   {273, 4, {0, 0, 0}, {}}, {277, 3, {3}, {}},  {278, 3, {1}, {}},
        {279, 4, {12, 12, 12}, {}}, {282, 5, {72, 1}, {}}, {283, 5, {72, 1}, {}}, {296, 3, {2}, {}},
        {34665, 4, {0}, {}},
    };
    for (const Tag& extra : extraIfd0Tags) {
        qsizetype i = 0;
        while (i < ifd0.size() && ifd0[i].tag < extra.tag)
            ++i;
        ifd0.insert(i, extra);
    }
    t.ifd0 = appendDirectory(t.bytes, big, ifd0);
    t.exif = appendDirectory(t.bytes, big, {{36867, 2, {}, QByteArray("2020:01:02 03:04:05\0", 20)}});
    write(t.bytes, t.ifd0.value[34665], 4, quint32(t.exif.at), big);
    t.ifd1 = appendDirectory(t.bytes, big,
                             {{256, 3, {2}, {}}, {257, 3, {1}, {}}, {258, 3, {8, 8, 8}, {}}, {259, 3, {1}, {}},
                              {262, 3, {2}, {}}, {273, 4, {0}, {}}, {277, 3, {3}, {}}, {278, 3, {1}, {}},
                              {279, 4, {6}, {}}});
    write(t.bytes, t.ifd0.link, 4, quint32(t.ifd1.at), big);
    for (int y = 0; y < 3; ++y) {
        write(t.bytes, t.ifd0.value[273] + 4 * y, 4, quint32(t.bytes.size()), big);
        t.bytes.append(rgbRow(y, 4));
    }
    write(t.bytes, t.ifd1.value[273], 4, quint32(t.bytes.size()), big);
    t.bytes.append(rgbRow(5, 2));
    return t;
}

// Every strip of every directory in the chain, found through the offsets.
inline QList<QByteArray> strips(const QByteArray& f)
{
    const bool big = f.startsWith("MM");
    QList<QByteArray> out;
    quint32 at = read(f, 4, 4, big);
    for (int guard = 0; at != 0 && guard < 8; ++guard) {
        const int count = int(read(f, at, 2, big));
        QList<quint32> offsets, sizes;
        for (int i = 0; i < count; ++i) {
            const qint64 e = at + 2 + 12 * i;
            const quint16 tag = quint16(read(f, e, 2, big));
            if (tag != 273 && tag != 279)
                continue;
            const int width = read(f, e + 2, 2, big) == 3 ? 2 : 4;
            const quint32 n = read(f, e + 4, 4, big);
            const qint64 array = n * width <= 4 ? e + 8 : read(f, e + 8, 4, big);
            QList<quint32>& list = tag == 273 ? offsets : sizes;
            for (quint32 k = 0; k < n; ++k)
                list.append(read(f, array + k * width, width, big));
        }
        for (qsizetype k = 0; k < offsets.size() && k < sizes.size(); ++k)
            out.append(f.mid(offsets[k], sizes[k]));
        at = read(f, at + 2 + 12 * count, 4, big);
    }
    return out;
}

// What exiv2 reads: the keywords (their bytes as Latin-1) and the EXIF date.
struct Exiv {
    QStringList keywords;
    QString dateTimeOriginal;
};

inline Exiv exiv(const QByteArray& bytes)
{
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv out;
    // Not named: exiv2 0.27's pointer type is the deprecated std::auto_ptr.
    auto image =
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()), long(bytes.size()));
    image->readMetadata();
    for (const Exiv2::Iptcdatum& d : image->iptcData()) {
        if (d.key() == "Iptc.Application2.Keywords")
            out.keywords.append(QString::fromLatin1(QByteArray::fromStdString(d.toString())));
    }
    const auto date = image->exifData().findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
    if (date != image->exifData().end())
        out.dateTimeOriginal = QString::fromStdString(date->toString());
    return out;
}

} // namespace iptcfixtures

#pragma once

// The page templates the template benchmarks list: many files written the
// way the template save lays them out (header, checksummed thumbnail, the six
// text fields, a large page document behind them), without a book behind
// them, so that a bench can make hundreds quickly.

#include "PageBenchSupport.h"

#include "platform/JpegCodec.h"
#include "project/CProject.h"
#include "project/PageTemplateLayout.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <functional>

namespace benchsupport {

struct PageTemplateFiles {
    int count = 500;
    int distinctPictures = 8;
    QSize pictureSize{800, 600};
    qint64 documentSize = 1024 * 1024;
    // The six codes of template i: book type, size, page count, finish, colour space, page ID.
    std::function<QList<QByteArray>(int)> codes = [](int i) {
        return QList<QByteArray>{"bdp", "a4", "p24", "gloss", "srgb", "p" + QByteArray::number(i % 24)};
    };
    // The folder of template i.
    std::function<QString(int)> folder;
};

struct WrittenPageTemplates {
    QStringList paths;
    QList<qint64> thumbnailSizes;
};

// Writes the templates; answers their paths and thumbnail sizes, none when a
// file could not be written.
inline WrittenPageTemplates writePageTemplates(const PageTemplateFiles& files)
{
    namespace layout = project::templatelayout;
    const auto putNumber = [](QByteArray& out, qint64 offset, quint64 value) {
        for (int i = 0; i < 8; ++i)
            out[offset + i] = char((value >> (8 * i)) & 0xFF);
    };
    QList<QByteArray> pictures;
    for (int i = 0; i < files.distinctPictures; ++i) {
        platform::JpegCodec::EncodeOptions options;
        options.quality = 90;
        pictures.append(platform::JpegCodec::encode(
            photoLikePicture(files.pictureSize.width(), files.pictureSize.height(), i), options));
    }
    const QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VuzavUzodZoriv>"
                                + QByteArray(files.documentSize, 'x') + "</VuzavUzodZoriv>\n";
    WrittenPageTemplates written;
    for (int i = 0; i < files.count; ++i) {
        const QByteArray& thumbnail = pictures.at(i % files.distinctPictures);
        QByteArray bytes(layout::kThumbnailOffset, '\0');
        bytes[project::pagelayout::kVersionOffset] = char(CProject::GetPageVersion());
        bytes[project::pagelayout::kSaveModeOffset] = char(project::pagelayout::SaveModeCode(1));
        putNumber(bytes, layout::kThumbnailSizeOffset, quint64(thumbnail.size()));
        bytes.replace(layout::kThumbnailChecksumOffset, layout::kChecksumSize,
                      QCryptographicHash::hash(thumbnail, QCryptographicHash::Sha256).toHex());
        bytes += thumbnail;
        for (const QByteArray& code : files.codes(i))
            bytes += code + QByteArray(layout::kFieldSize - code.size(), '\0');
        bytes += document;
        const QString folder = files.folder(i);
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/t%1.%2").arg(i).arg(QLatin1String(layout::kExtension));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        written.paths.append(path);
        written.thumbnailSizes.append(thumbnail.size());
    }
    return written;
}

} // namespace benchsupport

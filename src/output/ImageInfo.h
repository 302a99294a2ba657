#pragma once

#include <QString>
#include <QtGlobal>

// One page image of the order PDF: what the writer needs to know of a JPEG
// file to embed it unchanged.
class CImageInfo {
public:
    // Reads the headers before the first scan of the stream that starts
    // within the file's first 144 bytes. False (and the record reset, the path
    // left empty) for a file that cannot be read, has no such start, is cut
    // short before its frame header or declares no components.
    bool GetInfo(const QString& path);

    bool success = false;
    int components = 0;
    int width = 0;
    int height = 0;
    // A four-component file whose samples are stored inverted: the PDF has to
    // be told so, or readers show the page as a negative.
    bool adobeInverted = false;
    QString path;
    // Where the stream starts in the file: what comes before is no part of it.
    qint64 offset = 0;
};

// One text of a page, rendered as a deflated one-bit bitmap file.
class CTextInfo {
public:
    void SetInfo(const QString& bitmapPath, quint32 pixelWidth, quint32 pixelHeight)
    {
        path = bitmapPath;
        width = pixelWidth;
        height = pixelHeight;
    }

    QString path;
    quint32 width = 0;
    quint32 height = 0;
};

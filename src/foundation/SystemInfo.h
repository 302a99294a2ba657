#pragma once

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <QString>

namespace foundation {

// The steps behind TKRUtils' system readings that do not depend on the running
// system: how its version text and its display's resolution are worked out.
class SystemInfo {
public:
    SystemInfo() = delete;

    // VERSION_ID of an os-release text (quotes removed); empty when missing.
    static QString productVersionFromOsRelease(const QByteArray& osRelease);
    // The product version with ".0" appended unless it has exactly three components.
    static QString systemVersionString(const QString& productVersion);
    // A dot-separated component of a version text ("10.15.7", 1 -> "15");
    // whenMissing when the text is empty or has no such component.
    static QString versionComponent(const QString& version, int index, const QString& whenMissing = QString());
    // The display's resolution from its physical size in millimetres and its size
    // in device-independent pixels: 0 with all four values set, else 1000.
    static int displayDpi(const QSizeF& physicalMillimetres, const QSize& deviceSize, int* horzPixel,
                          int* vertPixel, double* horz, double* vert);
};

} // namespace foundation

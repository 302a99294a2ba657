/*
 * Works out version texts and display resolution purely from the arguments, without querying the
 * system or keeping state.
 */
#include "foundation/SystemInfo.h"

#include <QList>

namespace foundation {

QString SystemInfo::productVersionFromOsRelease(const QByteArray& osRelease)
{
    const QList<QByteArray> lines = osRelease.split('\n');
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (!line.startsWith("VERSION_ID="))
            continue;
        // sizeof counts the terminating null, so one is taken off to skip exactly the 11
        // characters of the key.
        QByteArray value = line.mid(int(sizeof("VERSION_ID=") - 1));
        // The size test keeps a lone quote from serving as both opening and closing mark.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return QString::fromUtf8(value);
    }
    return {};
}

QString SystemInfo::systemVersionString(const QString& productVersion)
{
    // "22.04" splits into two parts and becomes "22.04.0"; "10.15.7" stays as it is.
    if (productVersion.split(QLatin1Char('.')).size() == 3)
        return productVersion;
    return productVersion + QStringLiteral(".0");
}

QString SystemInfo::versionComponent(const QString& version, int index, const QString& whenMissing)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    // Splitting an empty text still yields one empty part, hence the separate isEmpty test.
    return !version.isEmpty() && index >= 0 && index < parts.size() ? parts.at(index) : whenMissing;
}

int SystemInfo::displayDpi(const QSizeF& physicalMillimetres, const QSize& deviceSize, int* horzPixel,
                           int* vertPixel, double* horz, double* vert)
{
    if (physicalMillimetres.width() == 0 && physicalMillimetres.height() == 0)
        return 1000;
    if (horzPixel)
        *horzPixel = deviceSize.width();
    if (vertPixel)
        *vertPixel = deviceSize.height();
    const double inchesWide = double(float(physicalMillimetres.width())) / 25.4;
    const double inchesHigh = double(float(physicalMillimetres.height())) / 25.4;
    // Guards the divisions below; on this exit the pixel sizes are already written, but horz and
    // vert are untouched.
    if (inchesWide <= 0 || inchesHigh <= 0 || deviceSize.width() <= 0 || deviceSize.height() <= 0)
        return 1000;
    // 1920 pixels across 508 mm, which is 20 inches, give 96.
    if (horz)
        *horz = deviceSize.width() / inchesWide;
    if (vert)
        *vert = deviceSize.height() / inchesHigh;
    return 0;
}

} // namespace foundation

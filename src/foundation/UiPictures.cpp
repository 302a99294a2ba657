/*
 * Resolves picture names to resource files, loads PNGs and renders SVG drawings, and remembers the
 * names that led nowhere. uiImage and uiPixmap go through uiPicturePath, which records a failed
 * lookup, while hasUiPicture asks without recording. The recorded names are one set shared by all
 * threads behind one mutex.
 */
#include "foundation/UiPictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace foundation {
namespace {

QMutex& missingPicturesMutex()
{
    static QMutex mutex;
    return mutex;
}

// The caller must hold missingPicturesMutex for as long as it uses the reference.
QSet<QString>& missingPictureNames()
{
    static QSet<QString> names;
    return names;
}

// Callers name pictures with or without the ".png" of their older spelling.
QString pictureStem(const QString& name)
{
    return name.endsWith(QLatin1String(".png")) ? name.left(name.size() - 4) : name;
}

void noteMissingPicture(const QString& stem)
{
    // Test and insert share one lock, so two threads missing the same name give one warning.
    QMutexLocker lock(&missingPicturesMutex());
    if (!missingPictureNames().contains(stem)) {
        missingPictureNames().insert(stem);
        qWarning("interface picture \"%s\" is not shipped", qPrintable(stem));
    }
}

QImage renderedDrawing(const QString& path, double scale)
{
    QImageReader reader(path);
    const QSize stated = reader.size();
    // The size is set before reading so that the drawing is rendered at its final size, not
    // stretched afterwards. Sides round separately: 100 x 33 at 1.5 becomes 150 x 50. A drawing
    // without a valid size is read unscaled.
    if (stated.isValid() && scale != 1.0)
        reader.setScaledSize(QSize(int(std::lround(stated.width() * scale)), int(std::lround(stated.height() * scale))));
    return reader.read();
}

QString shippedPicturePath(const QString& name)
{
    const QString stem = QStringLiteral(":/images/") + pictureStem(name);
    // The order decides: a PNG wins over a drawing of the same name.
    for (const char* ending : {".png", ".svg"}) {
        const QString path = stem + QLatin1String(ending);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

} // namespace

QString uiPicturePath(const QString& name)
{
    const QString path = shippedPicturePath(name);
    if (path.isEmpty())
        noteMissingPicture(pictureStem(name));
    return path;
}

bool hasUiPicture(const QString& name)
{
    return !shippedPicturePath(name).isEmpty();
}

QImage uiImage(const QString& name)
{
    return uiImage(name, 1.0);
}

QImage uiImage(const QString& name, double scale)
{
    const QString path = uiPicturePath(name);
    if (path.isEmpty())
        return {};
    if (!path.endsWith(QLatin1String(".svg")))
        return QImage(path);
    QImage image = renderedDrawing(path, scale);
    // A drawing of 24 pixels at scale 2 has 48 pixels but still lays out as 24.
    image.setDevicePixelRatio(scale);
    return image;
}

QPixmap uiPixmap(const QString& name)
{
    const QString path = uiPicturePath(name);
    if (path.isEmpty())
        return {};
    if (!path.endsWith(QLatin1String(".svg")))
        return QPixmap(path); // picks "<name>@2x.png" on a high-density screen
    // qGuiApp is null without an application object; the ratio then falls back to 1.
    const double ratio = qGuiApp ? std::max(1.0, qGuiApp->devicePixelRatio()) : 1.0;
    QPixmap pixmap = QPixmap::fromImage(renderedDrawing(path, ratio));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QStringList missingUiPictures()
{
    QMutexLocker lock(&missingPicturesMutex());
    QStringList names(missingPictureNames().begin(), missingPictureNames().end());
    // QSet has no defined order, so sorting makes the list repeatable.
    names.sort();
    return names;
}

void clearMissingUiPictures()
{
    QMutexLocker lock(&missingPicturesMutex());
    // A name that is still missing will be recorded, and warned about, again at its next lookup.
    missingPictureNames().clear();
}

} // namespace foundation

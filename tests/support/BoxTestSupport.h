#pragma once

#include "foundation/Geometry.h"
#include "model/objects/ObjectsAlbumServices.h"
#include "model/objects/TKRBoxObject.h"

#include "TestSupport.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace boxtest {

// An open book with a chosen save mode and a thumbnail cache.
struct FakeAlbum : ObjectsAlbumServices {
    int mode = 1;
    QStringList watched;
    QHash<QString, QImage> thumbs;
    int thumbAdds = 0;
    void addObservedPath(const QString& path) override { watched << path; }
    void removeObservedPath(const QString& path) override { watched.removeAll(path); }
    QImage thumbImage(const QString& path) const override { return thumbs.value(path); }
    void addThumbImage(const QImage& image, const QString& path) override
    {
        thumbs.insert(path, image);
        ++thumbAdds;
    }
    int saveMode() const override { return mode; }
};

// A white target for draws, in view units: the painter is scaled by scale.
struct Canvas {
    QImage image;
    double scale;
    explicit Canvas(QSize size = QSize(300, 200), double scale = 1)
        : image(size, QImage::Format_ARGB32_Premultiplied)
        , scale(scale)
    {
        image.fill(Qt::white);
    }
    QColor at(int x, int y) const { return image.pixelColor(x, y); }
    bool isBlank() const
    {
        QImage white(image.size(), image.format());
        white.fill(Qt::white);
        return image == white;
    }
    bool draw(TKRBaseObject& object, const QRectF& frame, double ratio, double zoom = 1, double dpi = 300,
              bool descriptions = false)
    {
        QPainter p(&image);
        p.scale(scale, scale);
        const QRectF dirty(0, 0, image.width() / scale, image.height() / scale);
        return object.drawObject(p, frame, dirty, ratio, zoom, dpi, false, descriptions);
    }
};

inline void expectColor(const QColor& actual, const QColor& expected, int tolerance = 2, const std::string& what = {})
{
    EXPECT_NEAR(actual.red(), expected.red(), tolerance) << what;
    EXPECT_NEAR(actual.green(), expected.green(), tolerance) << what;
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << what;
}

// A box of 200 x 100 view units at (50, 50) on a 300 x 200 canvas, at a
// ratio of 0.01 view units per micrometre.
constexpr double kDrawRatio = 0.01;
const QRectF kDrawFrame(50, 50, 200, 100);
const QRectF kDrawFrameUm(5000, 5000, 20000, 10000);

// The drawing modes the page sets.
enum class Mode { Canvas, Thumbnail, Preview, Export };
inline void setMode(TKRBaseObject& object, Mode mode, bool dragging = false, bool autolayout = false)
{
    object.drawSelect(mode == Mode::Thumbnail, mode == Mode::Preview, false, mode == Mode::Export, dragging,
                      autolayout);
}

// A file of this test program's sandbox.
inline QString sandboxPath(const QString& name)
{
    const QString dir = testsupport::sandboxDir() + QStringLiteral("/boxes");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

// Writes an image as PNG and answers its path.
inline QString writePng(const QString& name, const QImage& image)
{
    const QString path = sandboxPath(name);
    EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
    return path;
}

inline QString writePng(const QString& name, int width, int height, QColor color = QColor(200, 120, 40))
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(color);
    return writePng(name, image);
}

// A free box with the frame and a photo of the given pixel size, kept where
// it is (no copy into the image cache); no file is read.
inline std::unique_ptr<TKRBoxObject> boxWithPhoto(const QRectF& frame, const QSizeF& pixels = QSizeF(4000, 3000))
{
    auto box = std::make_unique<TKRBoxObject>();
    box->setRect(frame);
    box->setImagePath(QStringLiteral("/photos/p.jpg"), QStringLiteral("/photos/p.jpg"), pixels, false, true);
    return box;
}

inline void expectRectNear(const QRectF& actual, const QRectF& expected, double tolerance, const std::string& what = {})
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << what;
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << what;
    EXPECT_NEAR(actual.width(), expected.width(), tolerance) << what;
    EXPECT_NEAR(actual.height(), expected.height(), tolerance) << what;
}

inline void expectPointNear(const QPointF& actual, const QPointF& expected, double tolerance,
                            const std::string& what = {})
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << what;
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << what;
}

// Whether the turned photo covers a point (within tolerance micrometres).
inline bool covers(const TKRBoxObject::ImageCorners& p, const QPointF& point, double tolerance = 0.01)
{
    using foundation::GetDistanceFromLineWithDirection;
    return GetDistanceFromLineWithDirection(point, p.leftTop, p.rightTop, p.rightBottom) <= tolerance
        && GetDistanceFromLineWithDirection(point, p.leftTop, p.leftBottom, p.rightBottom) <= tolerance
        && GetDistanceFromLineWithDirection(point, p.rightTop, p.rightBottom, p.leftTop) <= tolerance
        && GetDistanceFromLineWithDirection(point, p.leftBottom, p.rightBottom, p.leftTop) <= tolerance;
}

inline bool isFinite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

} // namespace boxtest

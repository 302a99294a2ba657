#pragma once

#include "foundation/Geometry.h"
#include "model/objects/ObjectsAlbumServices.h"
#include "model/objects/TKRBoxObject.h"

#include "TestSupport.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace boxtest {

// An open book with a chosen save mode.
struct FakeAlbum : ObjectsAlbumServices {
    int mode = 1;
    QStringList watched;
    void addObservedPath(const QString& path) override { watched << path; }
    void removeObservedPath(const QString& path) override { watched.removeAll(path); }
    QImage thumbImage(const QString&) const override { return {}; }
    void addThumbImage(const QImage&, const QString&) override {}
    int saveMode() const override { return mode; }
};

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

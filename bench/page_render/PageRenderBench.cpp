// A page of 7000 x 5000 pixels at 300 dpi holding 60 objects: 20 photo boxes
// with key line and drop shadow (three 3000 x 2000 photos), 20 rectangles and
// ellipses and 20 texts. Measured: the canvas draw at zoom 1, first (every
// object reads and renders anew) and cached; the page's 800-pixel thumbnail;
// the full-size JPEG export (drawing, encoding, writing a scratch file); the
// 800-dpi one-bit bitmaps of the 20 texts.

#include "../BenchSupport.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRShapeObject.h"
#include "model/objects/TKRTextObject.h"
#include "platform/ColorSpace.h"
#include "platform/JpegCodec.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double kDpi = 300;
const QSize kPagePixels(7000, 5000);
const QSize kPhotoSize(3000, 2000);

double micrometres(double pixels) { return pixels / kDpi * 25400; }

QString& workFolder()
{
    static QString folder;
    return folder;
}

std::unique_ptr<TKRPageObject>& page()
{
    static std::unique_ptr<TKRPageObject> p;
    return p;
}

void makePage()
{
    QStringList photos;
    for (int i = 0; i < 3; ++i) {
        const QString path = workFolder() + QStringLiteral("/photo%1.jpg").arg(i);
        platform::JpegCodec::EncodeOptions options;
        options.quality = 90;
        platform::JpegCodec::writeFile(
            path, platform::JpegCodec::encode(benchsupport::photoLikePicture(kPhotoSize.width(), kPhotoSize.height(), i),
                                              options));
        photos << path;
    }

    const QVariantMap info{{book::kWhiteBase, QVariantMap{{book::kSize, QStringLiteral("{7000, 5000}")},
                                                          {book::kDPI, QStringLiteral("300")}}}};
    page() = std::make_unique<TKRPageObject>(0, info, nullptr);
    page()->setThumbnailRedrawFlag(false);

    // A grid of 10 x 6 cells, 700 x 833 pixels each: boxes, shapes, texts in turn.
    for (int i = 0; i < 60; ++i) {
        const QRectF cell(micrometres((i % 10) * 700 + 40), micrometres((i / 10) * 833 + 40), micrometres(620),
                          micrometres(750));
        std::shared_ptr<TKRBaseObject> object;
        switch (i % 3) {
        case 0: {
            auto box = std::make_shared<TKRBoxObject>();
            box->setRect(cell);
            const QString& photo = photos.at((i / 3) % 3);
            box->setImagePath(photo, photo, QSizeF(kPhotoSize), false, true);
            box->imageEffect()->setIsEnableKeyLine(1);
            box->imageEffect()->setIsEnableDropShadow(1);
            object = box;
            break;
        }
        case 1: {
            auto shape = std::make_shared<TKRShapeObject>();
            shape->createShape(i % 2 ? TKRBaseObject::RectType : TKRBaseObject::EllipseType, cell.topLeft());
            shape->setRect(cell);
            shape->setSelected(false);
            shape->setAttribute(QVariant::fromValue(ColorRGB(40 + i * 3, 120, 200 - i * 2)), objects::kAppMenuColorRGB);
            object = shape;
            break;
        }
        default: {
            auto text = std::make_shared<TKRTextObject>();
            text->changeTextFont(QStringLiteral("DejaVuSans"));
            text->setFontPointSizeFor1stEdit(14, 14, 800.0 * 14 / 72);
            text->setText(QStringLiteral("Summer %1\nby the lake").arg(i));
            text->setRect(QRectF(cell.topLeft(), QSizeF(cell.width(), cell.height() / 3)));
            object = text;
            break;
        }
        }
        page()->addObjectNotUpdate(object);
    }
}

// The canvas at zoom 1, the page's size in view points.
QImage& canvas()
{
    static QImage image;
    if (image.isNull()) {
        page()->setScaleRatio(1);
        const QRectF shown = page()->calcScaleRatio(QRectF(0, 0, 4000, 4000), false);
        image = QImage(shown.size().toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    }
    return image;
}

bool drawCanvas()
{
    canvas().fill(Qt::lightGray);
    QPainter painter(&canvas());
    page()->calcScaleRatio(QRectF(canvas().rect()), false);
    page()->drawInRect(painter, QRectF(canvas().rect()), false);
    return true;
}

void BM_CanvasFirstDraw(benchmark::State& state)
{
    for (auto _ : state) {
        page()->releaseWithoutMinimumInfo();
        drawCanvas();
    }
    state.counters["objects"] = double(page()->totalObjectCount());
}

void BM_CanvasCachedDraw(benchmark::State& state)
{
    drawCanvas();
    for (auto _ : state)
        drawCanvas();
}

void BM_Thumbnail800(benchmark::State& state)
{
    for (auto _ : state) {
        const QImage thumbnail = page()->thumbnailImageInRect(QRectF(QPointF(0, 0), page()->getThumbnailSize()));
        if (thumbnail.isNull())
            state.SkipWithError("no thumbnail");
        benchmark::DoNotOptimize(thumbnail.constBits());
    }
}

void BM_JpegExport7000x5000(benchmark::State& state)
{
    const QString path = workFolder() + QStringLiteral("/page.jpg");
    for (auto _ : state) {
        // Full size (no size in the settings), texts included.
        if (!page()->exportJpeg(path, false, false, nullptr, 0, 2, TKRPageObject::JpegFile::ScratchFile))
            state.SkipWithError("export failed");
    }
}

// What the export spends on encoding alone: the same size, quality 99.
void BM_JpegEncodeOnly7000x5000(benchmark::State& state)
{
    QImage picture(kPagePixels, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&picture);
        painter.drawImage(QRect(QPoint(0, 0), kPagePixels), benchsupport::photoLikePicture(1750, 1250, 7));
    }
    for (auto _ : state) {
        const QByteArray jpeg = TKRPageObject::encodePageJpeg(picture, platform::ColorSpace::sRGB(), "sRGB", kDpi);
        if (jpeg.isEmpty())
            state.SkipWithError("encode failed");
    }
}

void BM_TextBitmaps20(benchmark::State& state)
{
    const QString prefix = workFolder() + QStringLiteral("/page-");
    for (auto _ : state) {
        QList<QVariantMap> entries;
        if (!page()->exportTextBitmaps(prefix, &entries) || entries.size() != 20)
            state.SkipWithError("bitmaps failed");
    }
}

} // namespace

BENCHMARK(BM_CanvasFirstDraw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CanvasCachedDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thumbnail800)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JpegExport7000x5000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JpegEncodeOnly7000x5000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TextBitmaps20)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // Texts need the font database of a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const benchsupport::PrivateHome home;
    workFolder() = home.path();
    TKRSystemSettings::sharedInstance().setSystemSettingTKRDic({{settings::kDisplayDpiEntry, 72.0}});

    // An sRGB book, its profile in the definition folder beside the shipped lists.
    QDir().mkpath(TKRUtils::xmlRootFolderPath());
    for (const QString& name : {QStringLiteral("language.xml"), QStringLiteral("office.xml")})
        QFile::copy(TKRUtils::xmlOriginalRootFolderPath() + QLatin1Char('/') + name,
                    TKRUtils::xmlRootFolderPath() + QLatin1Char('/') + name);
    QFile profile(TKRUtils::xmlRootFolderPath() + QStringLiteral("/sRGB.icc"));
    if (profile.open(QIODevice::WriteOnly))
        profile.write(platform::ColorSpace::sRGB()->iccData());
    profile.close();
    platform::UserDefaults::standard().setValue(
        foundation::kBookAttributes,
        QVariantMap{{foundation::kColorSpaceKey, QStringLiteral("sRGB")}, {foundation::kColorSpaceFile, QStringLiteral("sRGB.icc")}});

    makePage();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    page().reset();
    return 0;
}

#pragma once

// What the benchmarks of whole pages share: a private home with an sRGB book,
// and photo files to place on the pages.

#include "BenchSupport.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRImageCache.h"
#include "foundation/TKRSha256.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRShapeObject.h"
#include "model/objects/TKRTextObject.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/ColorSpace.h"
#include "platform/JpegCodec.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

namespace benchsupport {

// Pages and objects read the user's settings: the benchmark's home is folder.
// Call before the application object is made.
inline void useHome(const QString& folder)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", folder.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (folder + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (folder + "/data").toLocal8Bit());
}

// The book of a book-spec text: stamped, written into the folder and opened.
inline std::shared_ptr<TKRAlbumObject> albumOfSpecXml(const QString& folder, QByteArray spec)
{
    TKRSha256::stampXmlSHA256InData(spec);
    const QString path = folder + "/spec.xml";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(spec) != spec.size())
        return nullptr;
    file.close();
    return TKRAlbumObject::albumWithSpecXml(path);
}

// A 72-dpi display and an sRGB book, its profile in the definition folder
// beside the shipped lists.
inline void useSrgbBook()
{
    TKRSystemSettings::sharedInstance().setSystemSettingTKRDic({{settings::kDisplayDpiEntry, 72.0}});
    QDir().mkpath(TKRUtils::xmlRootFolderPath());
    for (const QString& name : {QStringLiteral("language.xml"), QStringLiteral("office.xml")})
        QFile::copy(TKRUtils::xmlOriginalRootFolderPath() + QLatin1Char('/') + name,
                    TKRUtils::xmlRootFolderPath() + QLatin1Char('/') + name);
    QFile profile(TKRUtils::xmlRootFolderPath() + QStringLiteral("/sRGB.icc"));
    if (profile.open(QIODevice::WriteOnly))
        profile.write(platform::ColorSpace::sRGB()->iccData());
    profile.close();
    platform::UserDefaults::standard().setValue(
        foundation::kBookAttributes, QVariantMap{{foundation::kColorSpaceKey, QStringLiteral("sRGB")},
                                                 {foundation::kColorSpaceFile, QStringLiteral("sRGB.icc")}});
}

// count photo-like JPEG files of the size in the folder.
inline QStringList writePhotos(const QString& folder, int count, const QSize& size)
{
    QStringList photos;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("/photo%1.jpg").arg(i);
        platform::JpegCodec::EncodeOptions options;
        options.quality = 90;
        platform::JpegCodec::writeFile(
            path, platform::JpegCodec::encode(photoLikePicture(size.width(), size.height(), i), options));
        photos << path;
    }
    return photos;
}

// A page of 7000 x 5000 pixels at 300 dpi.
inline std::shared_ptr<TKRPageObject> newPage()
{
    const QVariantMap info{{book::kWhiteBase, QVariantMap{{book::kSize, QStringLiteral("{7000, 5000}")},
                                                          {book::kDPI, QStringLiteral("300")}}}};
    auto page = std::make_shared<TKRPageObject>(0, info, nullptr);
    page->setThumbnailRedrawFlag(false);
    return page;
}

// count objects in a grid of columns, one per cell of the step (pixels),
// each of the size at the margin from its cell's corner: photo boxes with
// key line and drop shadow (the photos in turn), rectangles and ellipses,
// and texts, in turn.
inline void fillPage(TKRPageObject& page, int count, int columns, const QSizeF& step, double margin,
                     const QSizeF& size, const QStringList& photos, const QSize& photoSize)
{
    const auto micrometres = [&page](double pixels) { return pixels / page.getDpi() * 25400; };
    for (int i = 0; i < count; ++i) {
        const QRectF cell(micrometres((i % columns) * step.width() + margin),
                          micrometres((i / columns) * step.height() + margin), micrometres(size.width()),
                          micrometres(size.height()));
        std::shared_ptr<TKRBaseObject> object;
        switch (i % 3) {
        case 0: {
            auto box = std::make_shared<TKRBoxObject>();
            box->setRect(cell);
            const QString& photo = photos.at((i / 3) % photos.size());
            box->setImagePath(photo, photo, QSizeF(photoSize), false, true);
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
            shape->setAttribute(QVariant::fromValue(ColorRGB((40 + i * 3) % 256, 120, (456 - (i * 2) % 256) % 256)),
                                objects::kAppMenuColorRGB);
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
        page.addObjectNotUpdate(object);
    }
}

// The benchmark's scratch folder and the page its bodies measure: set up once
// in main, before the benchmarks run.
inline QString& workFolder()
{
    static QString folder;
    return folder;
}

inline std::shared_ptr<TKRPageObject>& page()
{
    static std::shared_ptr<TKRPageObject> p;
    return p;
}

// As before the page's first drawing: no decoded photo kept anywhere.
inline void forgetEverything()
{
    page()->releaseWithoutMinimumInfo();
    TKRImageCache::sharedInstance().forgetPictures();
}

// The main of a page benchmark: a private home, a GUI application (texts
// need its font database) and an sRGB book; makePage sets page() up before
// the benchmarks run. Benchmarks of widgets pass QApplication.
template <class Application = QGuiApplication>
inline int runPageBenchmarks(int argc, char** argv, void (*makePage)())
{
    QTemporaryDir home;
    useHome(home.path());
    workFolder() = home.path();
    Application app(argc, argv);
    useSrgbBook();

    makePage();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    page().reset();
    return 0;
}

} // namespace benchsupport

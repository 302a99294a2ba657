// Writes the page templates shipped for the sample products: pages of books
// made from the shipped book files, laid out here and saved through the
// application's own template save, so that each file carries its thumbnail,
// checksums and product codes exactly as a template a user saved.
//
//   vz_page_templates INSTALLED_ROOT OUTPUT_FOLDER
//
// INSTALLED_ROOT is resources/installed of the source tree; the templates go
// to OUTPUT_FOLDER/<category>/<name>.vdpagetpl (resources/installed/PageTpl).

#include "foundation/ColorRGB.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRShapeObject.h"
#include "platform/UserDefaults.h"
#include "project/TKRProjectWrap.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// Page pixels of the book file; objects are placed in micrometres.
struct Placer {
    const TKRPageObject& page;
    double micrometres(double pixels) const { return pixels / page.getDpi() * 25400; }
    QRectF rect(double x, double y, double width, double height) const
    {
        return QRectF(micrometres(x), micrometres(y), micrometres(width), micrometres(height));
    }
};

void addPhotoBox(TKRPageObject& page, const QRectF& rect)
{
    auto box = std::make_shared<TKRBoxObject>(false);
    box->setRect(rect);
    page.addObject(box);
}

void addBand(TKRPageObject& page, const QRectF& rect, const ColorRGB& colour)
{
    auto band = std::make_shared<TKRShapeObject>();
    band->setRect(rect);
    band->setAttribute(QVariant::fromValue(colour), objects::kAppMenuColorRGB);
    page.addObject(band);
}

const ColorRGB kCream(240, 234, 222);
const ColorRGB kBark(118, 92, 66);
const ColorRGB kSage(150, 170, 140);

// A cover: the back half plain, the front half one photo over a band.
void layOutCover(TKRPageObject& page)
{
    const Placer at{page};
    const QRectF finish = page.getFinishAreaRect();
    const double front = page.getPageWidth() / 2 + 150;
    const double right = finish.right() - 150;
    page.setBackColorArray({kCream});
    addPhotoBox(page, at.rect(front, finish.top() + 150, right - front, finish.height() - 750));
    addBand(page, at.rect(front, finish.bottom() - 450, right - front, 200), kBark);
    addBand(page, at.rect(finish.left() + 150, finish.bottom() - 450, page.getPageWidth() / 2 - finish.left() - 300, 60),
            kBark);
}

// A landscape page: two photos side by side over a thin band.
void layOutTwoPhotos(TKRPageObject& page)
{
    const Placer at{page};
    const QRectF finish = page.getFinishAreaRect().adjusted(150, 150, -150, -150);
    const double width = (finish.width() - 100) / 2;
    addPhotoBox(page, at.rect(finish.left(), finish.top(), width, finish.height() - 200));
    addPhotoBox(page, at.rect(finish.left() + width + 100, finish.top(), width, finish.height() - 200));
    addBand(page, at.rect(finish.left(), finish.bottom() - 80, finish.width(), 80), kSage);
}

// A portrait page: one large photo over a band.
void layOutOnePhoto(TKRPageObject& page)
{
    const Placer at{page};
    const QRectF finish = page.getFinishAreaRect().adjusted(150, 150, -150, -150);
    addPhotoBox(page, at.rect(finish.left(), finish.top(), finish.width(), finish.height() * 0.7));
    addBand(page, at.rect(finish.left(), finish.top() + finish.height() * 0.7 + 100, finish.width(), 120), kSage);
}

struct Shipped {
    const char* bookFile; // under root/books
    const char* codes[5]; // book type, size, page count, finish, colour space
    qint64 pageIndex;
    void (*layOut)(TKRPageObject&);
    const char* name;
};

const Shipped kShipped[] = {
    {"eu/HC_A4L.xml", {"HC", "A4L", "p24", "MATT", "SRGB"}, 0, &layOutCover, "A4 landscape cover"},
    {"eu/HC_A4L.xml", {"HC", "A4L", "p24", "MATT", "SRGB"}, 1, &layOutTwoPhotos, "A4 landscape two photos"},
    {"us/HC_L11.xml", {"HC", "L11", "p20", "MATT", "SRGB"}, 0, &layOutCover, "11 x 8.5 cover"},
    {"us/HC_L11.xml", {"HC", "L11", "p20", "MATT", "SRGB"}, 1, &layOutTwoPhotos, "11 x 8.5 two photos"},
    {"jp/HC_A5P.xml", {"HC", "A5P", "p20", "MATT", "SRGB"}, 0, &layOutCover, "A5 portrait cover"},
    {"jp/HC_A5P.xml", {"HC", "A5P", "p20", "MATT", "SRGB"}, 1, &layOutOnePhoto, "A5 portrait one photo"},
};

constexpr const char* kCategory = "Basic";

bool writeTemplate(const QString& installedRoot, const QString& output, const Shipped& shipped)
{
    platform::UserDefaults::standard().setValue(
        foundation::kBookAttributes,
        QVariantMap{{settings::kBookTypeKey, shipped.codes[0]}, {settings::kSizeKey, shipped.codes[1]},
                    {settings::kPageKey, shipped.codes[2]}, {settings::kFinishKey, shipped.codes[3]},
                    {foundation::kColorSpaceKey, shipped.codes[4]}});
    const auto album = TKRAlbumObject::albumWithSpecXml(installedRoot + QStringLiteral("/root/books/")
                                                        + QLatin1String(shipped.bookFile));
    if (!album || shipped.pageIndex >= album->getPageArray().size()) {
        std::fprintf(stderr, "%s: no book\n", shipped.bookFile);
        return false;
    }
    TKRPageObject& page = *album->getPageArray().at(shipped.pageIndex);
    shipped.layOut(page);
    page.setThumbnailData();

    const QString folder = output + QLatin1Char('/') + QLatin1String(kCategory);
    QDir().mkpath(folder);
    const QString root = folder + QLatin1Char('/') + QLatin1String(shipped.name);
    TKRProjectWrap wrap;
    wrap.setAlbum(album);
    if (!wrap.savePageTemplateData(root + QStringLiteral(".vdpagetpl"), root, shipped.pageIndex, nullptr, 3, 1,
                                   QString(), false)) {
        std::fprintf(stderr, "%s: %s\n", shipped.name, qPrintable(wrap.errMsg()));
        return false;
    }
    std::printf("%s\n", qPrintable(root + QStringLiteral(".vdpagetpl")));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vz_page_templates INSTALLED_ROOT OUTPUT_FOLDER\n");
        return 2;
    }
    // A home of its own: the save's scratch files and the book's settings
    // never touch the user's.
    QTemporaryDir home;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QFile::encodeName(home.path() + QLatin1Char('/') + QLatin1String(name)));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString installedRoot = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString output = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    // The settings store reads the language and office lists of the definition folder.
    QDir().mkpath(TKRUtils::xmlRootFolderPath());
    for (const char* name : {"language.xml", "office.xml"})
        QFile::copy(installedRoot + QStringLiteral("/root/") + QLatin1String(name),
                    TKRUtils::xmlRootFolderPath() + QLatin1Char('/') + QLatin1String(name));
    TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(
        {{settings::kDisplayDpiEntry, 72.0}, {QStringLiteral("UNDO"), QVariantMap{{"UPPERLIMIT", "100"}}}});

    bool written = true;
    for (const Shipped& shipped : kShipped)
        written = writeTemplate(installedRoot, output, shipped) && written;
    return written ? 0 : 1;
}

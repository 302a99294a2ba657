// The folder palette's grid over a folder of camera photos (24 megapixels,
// thumbnails of 160 pixels) while the open book, 100 pages, uses 500 of them:
// the time until the first screen of cells has its thumbnails and use badges,
// beside the plain grid base filling itself from the same folder in the same
// run, and beside the same palette with no book open (the badges may add no
// more than 10 %); then a full repaint of the visible cells and a rebuild of
// every tool tip after the book changed.
//
//   bench_folder_palette [--files N]

#include "foundation/FoundationKeys.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "palettes/DockingFolderThumbnailView.h"
#include "palettes/PalettesShellServices.h"
#include "foundation/TKRSha256.h"
#include "platform/NotificationCenter.h"

#include "../ListingBenchSupport.h"
#include "../PageBenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kFolderBenchPages = 100;
constexpr int kFolderBenchUsed = 500;

using namespace listingbench;

// The book as the palettes see it; no document, no cursor.
struct FolderBenchShell : PalettesShellServices {
    std::shared_ptr<TKRAlbumObject> getAlbumObject() const override { return album; }
    std::shared_ptr<TKRAlbumObject> currentDocumentAlbum() const override { return album; }
    int activePage() const override { return 0; }
    void setCursor(int) override {}
    QVariantMap makeInitialWindowInfo(const QVariantMap&) const override { return {}; }
    std::shared_ptr<TKRAlbumObject> album;
};

// A book of pages of one 3000 x 2000 data file, read from a spec written into
// the definition folder.
std::shared_ptr<TKRAlbumObject> folderBenchBook(int pages)
{
    QByteArray documents;
    for (int i = 0; i < pages; ++i)
        documents += "<document file=\"P\" iofilename=\"io" + QByteArray::number(i) + "\" pdftitle=\"t"
                     + QByteArray::number(i) + "\">Page "
                     + QByteArray::number(i) + "</document>";
    QByteArray spec = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<bookspec id=\"B1\" version=\"3\" checksum=\""
                      + QByteArray(foundation::kXmlChecksumConstant)
                      + "\">\n<files><datafile id=\"P\"><name>P</name><whitebase width=\"3000\" height=\"2000\" "
                        "dpi=\"300\"/></datafile></files><page-set booktype=\"ALL\" size=\"ALL\" finish=\"ALL\" "
                        "page=\"ALL\">"
                      + documents + "</page-set>\n</bookspec>\n";
    if (!TKRSha256::stampXmlSHA256InData(spec))
        return nullptr;
    const QString path = TKRUtils::xmlRootFolderPath() + QStringLiteral("/bench-book.xml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(spec) != spec.size())
        return nullptr;
    file.close();
    platform::UserDefaults::standard().setValue(
        foundation::kBookAttributes, QVariantMap{{"BookTypeKey", "A4"}, {"SizeKey", "M"}, {"PageKey", "24"},
                                                 {"FinishKey", "F"}, {"ColorSpaceKey", "srgb"},
                                                 {foundation::kColorSpaceFile, QStringLiteral("sRGB.icc")}});
    return TKRAlbumObject::albumWithSpecXml(path);
}

using TimedFolderGrid = TimedGridOf<DockingFolderThumbnailView>;

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/vz-bench-folder-XXXXXX"));
    benchsupport::useHome(scratch.filePath(QStringLiteral("home")));
    QApplication app(argc, argv);
    benchsupport::useSrgbBook();
    const int files = argument(argc, argv, "--files", 2000);

    QString folder;
    const QStringList photos = makeBenchPhotos(scratch.path(), files, 6000, 4000, 8, &folder);
    if (photos.isEmpty())
        return 1;
    FolderBenchShell shell;
    PalettesShellServices::Scoped installed(&shell);
    shell.album = folderBenchBook(kFolderBenchPages);
    if (!shell.album || shell.album->getPageArray().size() != kFolderBenchPages) {
        std::fputs("could not make the book\n", stderr);
        return 1;
    }
    // 500 photos spread over the pages, every fourth of the folder.
    const int used = std::min<int>(kFolderBenchUsed, int(photos.size()));
    for (int k = 0; k < used; ++k) {
        const QString& photo = photos.at((k * 4) % photos.size());
        auto box = std::make_shared<TKRBoxObject>();
        box->setRect(QRectF(10000, 10000, 20000, 20000));
        box->setImagePath(photo, photo, QSizeF(6000, 4000), false, true);
        shell.album->getPageArray().at(k % kFolderBenchPages)->addObjectNotUpdate(box);
    }
    print(QStringLiteral("A book of %d pages using %d of the photos\n"), {integer(kFolderBenchPages), integer(used)});

    const GridRun plain = runGrid(folder, 0);
    report("grid base, every core", plain);
    // The same palette with no book open: no photo has a badge.
    const std::shared_ptr<TKRAlbumObject> book = std::exchange(shell.album, nullptr);
    const GridRun bare = runGrid<TimedFolderGrid>(folder, 0);
    report("folder palette, no book", bare);
    shell.album = book;
    qint64 repaintMs = -1;
    qint64 tipsMs = -1;
    qsizetype badges = 0;
    const GridRun palette = runGrid<TimedFolderGrid>(folder, 0, [&](TimedFolderGrid& grid) {
        for (const auto& item : grid.viewArray())
            badges += grid.bookUseCount(item->filePath()) > 0;
        QElapsedTimer clock;
        clock.start();
        grid.grab(grid.visibleRect().toAlignedRect());
        repaintMs = clock.elapsed();
        // The book changed: counts and page names are asked anew.
        platform::NotificationCenter::defaultCenter().post(book::kUpdateThumbnailNotification);
        QCoreApplication::processEvents();
        clock.restart();
        grid.makeToolTip();
        tipsMs = clock.elapsed();
    });
    report("folder palette, the book open", palette);
    print(QStringLiteral("  %lld photos with a badge; full repaint %lld ms; tool-tip rebuild %lld ms\n"),
          {integer(badges), integer(repaintMs), integer(tipsMs)});
    if (plain.firstScreenMs > 0 && bare.firstScreenMs > 0)
        print(QStringLiteral("  first screen, folder palette / grid base: %.2f; with badges / without: %.2f "
                             "(at most 1.10)\n"),
              {real(double(palette.firstScreenMs) / double(plain.firstScreenMs)),
               real(double(palette.firstScreenMs) / double(bare.firstScreenMs))});
    return 0;
}

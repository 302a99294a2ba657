/*
 * Exports pages as JPEG files and fills pages from JPEG files on disk. An export checks for
 * missing images, asks for a destination and hands a filled request to the output service, which
 * gets the pages and the path together. A replacement goes the other way: it asks for a file or
 * folder, puts one photo box on each page concerned, then asks for a redraw and a new cache file.
 * Backing out of a panel ends the command before a page or file is touched.
 */
#include "model/book/TKRAlbumObject.h"

#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_text.h"
#include "model/book/BookAlerts.h"
#include "model/book/BookCanvasServices.h"
#include "model/book/BookKeys.h"
#include "model/book/BookOutputServices.h"
#include "model/book/BookShellServices.h"
#include "model/book/PageFileName.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationKeys.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kJpegExtension = QStringLiteral(".jpg");

// Mode 0 asks for the high size; any other value gives the low one.
int outputSizeOf(int mode)
{
    return mode == 0 ? BookOutputServices::HighSize : BookOutputServices::LowSize;
}

// The JPEG file name a page's export proposes.
QString jpegFileName(const TKRPageObject& page) { return book::pageFileBaseName(page.getIOFileName()) + kJpegExtension; }

// The picture replaces everything on the page: one photo box over the paper, one undo step.
void putPictureOnPage(TKRPageObject& page, const QString& path)
{
    auto box = std::make_shared<TKRBoxObject>(path, false);
    page.replaceObjects({box}, {page.getLayerRect()}, {0});
}

} // namespace

void TKRAlbumObject::requestExportJpegData(const platform::Notification& notification)
{
    exportJpeg(pageIndexesOf(notification), 0);
}

void TKRAlbumObject::requestExportJpegLowData(const platform::Notification& notification)
{
    exportJpeg(pageIndexesOf(notification), 1);
}

void TKRAlbumObject::requestExportAllPageJpegData(const platform::Notification&) { exportAllPageJpeg(0); }

void TKRAlbumObject::requestExportAllPageJpegLowData(const platform::Notification&) { exportAllPageJpeg(1); }

// Indexes outside the book are dropped first, so the rest of the method can use at() on the page
// array. The image check comes before the panel, so the user is not asked for a destination the
// export cannot use.
void TKRAlbumObject::exportJpeg(const QList<qint64>& pageIndexes, int mode)
{
    const QList<qint64> indexes = validPageIndexes(pageIndexes);
    if (indexes.isEmpty())
        return;
    // Return must not wave this warning away.
    if (!warnIfImageMissing(indexes, book::kStrWarningBrokenLinkJpeg, false))
        return;
    BookShellServices* shell = BookShellServices::instance();
    if (!shell)
        return;
    BookOutputServices::JpegExport request;
    request.outputSize = outputSizeOf(mode);
    // The count after filtering decides: a request for pages 4 and 99 in a book of 10 leaves one
    // index and asks for a file, not a folder.
    if (indexes.size() == 1) {
        const PageRef& page = m_pageObjectArray.at(indexes.first());
        const std::optional<QString> path =
            shell->savePanel(BookShellServices::JpegSavePanel, book::pageFileBaseName(page->getIOFileName()), {});
        if (!path)
            return;
        request.outputType = BookOutputServices::OnePageToFile;
        request.path = *path;
        request.page = page;
    } else {
        QStringList names;
        for (qint64 index : indexes)
            names.append(jpegFileName(*m_pageObjectArray.at(index)));
        const std::optional<QString> folder = shell->savePanel(BookShellServices::FolderForFilesPanel, {}, names);
        if (!folder)
            return;
        request.outputType = BookOutputServices::ListedPagesToFolder;
        request.path = *folder;
        // The indexes are positions in the whole book, so the full page array goes with them, not
        // just the chosen pages.
        request.indexList = indexes;
        request.pageArray = m_pageObjectArray;
    }
    if (BookOutputServices* output = BookOutputServices::instance())
        output->exportJpeg(request);
}

// Works on the whole book without an index list, so the image check is the album's own and one
// missing image stops the export of all pages.
void TKRAlbumObject::exportAllPageJpeg(int mode)
{
    QString missing;
    if (!existAllImageFilePath(&missing)) {
        book::warnMissingImage(book::kStrWarningBrokenLinkJpeg, missing, false);
        return;
    }
    BookShellServices* shell = BookShellServices::instance();
    if (!shell)
        return;
    QStringList names;
    for (const PageRef& page : std::as_const(m_pageObjectArray))
        names.append(jpegFileName(*page));
    const std::optional<QString> folder = shell->savePanel(BookShellServices::FolderForFilesPanel, {}, names);
    if (!folder)
        return;
    BookOutputServices::JpegExport request;
    request.outputType = BookOutputServices::AllPagesToFolder;
    request.outputSize = outputSizeOf(mode);
    request.path = *folder;
    request.pageArray = m_pageObjectArray;
    if (BookOutputServices* output = BookOutputServices::instance())
        output->exportJpeg(request);
}

// Puts the same picture on each page asked for. The file is tried once in a throwaway box before
// the loop, so an unreadable file changes no page.
void TKRAlbumObject::requestReplaceJpegData(const platform::Notification& notification)
{
    const QList<qint64> numbers = pageIndexesOf(notification);
    BookShellServices* shell = BookShellServices::instance();
    if (numbers.isEmpty() || !shell)
        return;
    const std::optional<QString> path = shell->openPanel(BookShellServices::JpegOpenPanel, {});
    if (!path)
        return;
    // A file that gives no photo must not empty the pages.
    if (!TKRBoxObject(*path, false).canReadImage()) {
        QString message = platform::localized(QStringLiteral("STR_ERROR_FILE_FORMAT"));
        // The localized text marks the place of the path with %@, which QString::arg would not
        // fill.
        message.replace(QLatin1String("%@"), *path);
        book::askUser(QStringLiteral("STR_COMMON_ERROR_TITLE"), message, {book::kStrCommonOkBtn});
        return;
    }
    for (qint64 number : numbers) {
        // The page whose own number it is.
        const PageRef page = getPageObjectAtPage(number);
        if (!page)
            continue;
        // Each page gets a box of its own.
        putPictureOnPage(*page, *path);
        if (BookCanvasServices* canvas = BookCanvasServices::instance())
            canvas->setNeedsDisplay(number);
        // Asked for after the picture is in place, so that the cache file gets the new contents.
        requestPageCash(number);
    }
}

void TKRAlbumObject::requestReplaceAllPageJpegData(const platform::Notification&)
{
    BookShellServices* shell = BookShellServices::instance();
    if (!shell)
        return;
    const std::optional<QString> folder = shell->openPanel(BookShellServices::FolderOpenPanel, {});
    if (!folder)
        return;

    QStringList entries = QDir(*folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Spares are handed out in this order, so the comparison decides which page gets which file.
    // It answers with a signed number, and std::sort needs a strict "less than", hence the test
    // against 0.
    std::sort(entries.begin(), entries.end(),
              [](const QString& a, const QString& b) { return TKRUtils::compareForRepalace(a, b) < 0; });
    // All page names are gathered before the files are sorted out, so a file that belongs to a
    // later page is not given away as a spare to an earlier one.
    QStringList ownNames;
    for (const PageRef& page : std::as_const(m_pageObjectArray))
        ownNames.append(page->getIOFileName());
    // Files no page takes by its own name, in sorted order.
    QStringList spares;
    for (const QString& name : std::as_const(entries)) {
        const QString path = *folder + QLatin1Char('/') + name;
        if (TKRUtils::isJpegFileWithUti(path) && !ownNames.contains(QFileInfo(name).completeBaseName()))
            spares.append(path);
    }

    qsizetype nextSpare = 0;
    for (qint64 j = 0; j < m_pageObjectArray.size(); ++j) {
        const PageRef page = getPageObjectAtPage(j);
        if (!page)
            continue;
        // Cleared before a picture is looked for, so a page for which no file is left does not
        // keep its old contents.
        page->clearPage();
        QString picture = *folder + QLatin1Char('/') + jpegFileName(*page);
        // A spare is used up only by a page without a file of its own name, and nextSpare moves on
        // so that no spare is given out twice. An empty path means that none is left.
        if (!QFileInfo(picture).isFile())
            picture = nextSpare < spares.size() ? spares.at(nextSpare++) : QString();
        if (!picture.isEmpty())
            putPictureOnPage(*page, picture);
        if (BookCanvasServices* canvas = BookCanvasServices::instance())
            canvas->setNeedsDisplay(j);
        requestPageCash(j);
    }
}

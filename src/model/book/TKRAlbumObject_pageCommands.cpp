/*
 * Binds the page command notifications to their handlers and carries out the commands for opening,
 * copying, pasting, reordering, exporting, loading and clearing pages. Most handlers take their
 * page numbers through pageIndexesOf, which lets through valid indexes only, so they can index the
 * page array directly. Loading and saving of page files is handed to the project services as a
 * task. Commands that change pages then refresh them or see to their cache files, so that the
 * cache follows the book.
 */
#include "model/book/TKRAlbumObject.h"

#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_units.h"
#include "model/book/BookAlerts.h"
#include "model/book/BookCanvasServices.h"
#include "model/book/BookKeys.h"
#include "model/book/BookProjectServices.h"
#include "model/book/BookShellServices.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ObjectsKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationKeys.h"

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>

#include <algorithm>

namespace {

// Guide-line positions travel between pages in page pixels.
constexpr int kPixelUnit = 3;

// The entries of a list of numbers; nullopt when one is no number.
std::optional<QList<qint64>> numbersOf(const QVariant& value)
{
    // A missing value gives an empty list, not nullopt; nullopt is kept for a list with an entry
    // that cannot be read as a number.
    QList<qint64> numbers;
    for (const QVariant& entry : value.toList()) {
        bool ok = false;
        const qint64 number = entry.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        numbers.append(number);
    }
    return numbers;
}

// Positions as the page hands them out, converted one by one.
QList<double> convertedPositions(const QVariant& positions, const std::function<double(float)>& convert)
{
    // An entry that is no number is converted as 0 and not dropped, so the result is as long as
    // the input.
    QList<double> converted;
    for (const QVariant& position : positions.toList())
        converted.append(convert(position.toFloat()));
    return converted;
}

QVariantList variantList(const QList<double>& values)
{
    QVariantList list;
    for (double value : values)
        list.append(value);
    return list;
}

} // namespace

// A new command needs a row here and a handler of the same signature. The observers are kept in
// m_albumObservers, and a second call would add a second set, so that each command would run
// twice.
void TKRAlbumObject::observePageCommands()
{
    const std::pair<const QString*, Handler> commands[] = {
        {&book::kOpenPage, &TKRAlbumObject::selectThumbnailNotification},
        {&book::kClosePageNotification, &TKRAlbumObject::closeThumbnailNotification},
        {&book::kCopyPage, &TKRAlbumObject::copyPage},
        {&book::kPastePage, &TKRAlbumObject::pastePage},
        {&book::kCopyGuideline, &TKRAlbumObject::copyGuideline},
        {&book::kPasteGuideline, &TKRAlbumObject::pasteGuideline},
        {&book::kReplacePageNotification, &TKRAlbumObject::replacePage},
        {&book::kExportPageData, &TKRAlbumObject::exportPageData},
        {&book::kReplacePageData, &TKRAlbumObject::replacePageData},
        {&book::kClearPage, &TKRAlbumObject::clearPage},
        {&book::kExportJpegData, &TKRAlbumObject::requestExportJpegData},
        {&book::kExportJpegLowData, &TKRAlbumObject::requestExportJpegLowData},
        {&book::kExportAllPageJpegData, &TKRAlbumObject::requestExportAllPageJpegData},
        {&book::kExportAllPageJpegLowData, &TKRAlbumObject::requestExportAllPageJpegLowData},
        {&book::kReplaceJpegData, &TKRAlbumObject::requestReplaceJpegData},
        {&book::kReplaceAllPageJpegData, &TKRAlbumObject::requestReplaceAllPageJpegData},
    };
    for (const auto& [name, handler] : commands)
        m_albumObservers.push_back(observe(*name, handler));
}

// Keeps the order and any repeats: in a book of five pages {3, -1, 3, 9} becomes {3, 3}.
QList<qint64> TKRAlbumObject::validPageIndexes(const QList<qint64>& pageIndexes) const
{
    QList<qint64> indexes;
    for (qint64 index : pageIndexes) {
        if (index >= 0 && index < m_pageObjectArray.size())
            indexes.append(index);
    }
    return indexes;
}

// One entry that is no number empties the whole list, while a number outside the book is just left
// out. For a book of five pages, {1, 9} gives {1}, but {1, "x"} gives nothing and the command does
// not run on any page.
QList<qint64> TKRAlbumObject::pageIndexesOf(const platform::Notification& notification) const
{
    return validPageIndexes(
        numbersOf(notification.userInfo.value(platform::kNotificationObjectKey)).value_or(QList<qint64>{}));
}

void TKRAlbumObject::selectThumbnailNotification(const platform::Notification& notification)
{
    BookShellServices* shell = BookShellServices::instance();
    if (!shell)
        return;
    for (qint64 index : pageIndexesOf(notification))
        shell->makeWindowControllersWithPage(m_pageObjectArray.at(index));
}

void TKRAlbumObject::closeThumbnailNotification(const platform::Notification& notification)
{
    BookShellServices* shell = BookShellServices::instance();
    if (!shell)
        return;
    for (qint64 index : pageIndexesOf(notification)) {
        requestPageCash(index);
        shell->closeWindowControllersWithPage(index);
    }
}

// Copies one page, the first valid index; further ones are ignored. The former copy is deleted
// before the save, so a save that fails does not leave the earlier page behind to be pasted.
void TKRAlbumObject::copyPage(const platform::Notification& notification)
{
    const QList<qint64> indexes = pageIndexesOf(notification);
    if (indexes.isEmpty())
        return;
    const QString path = pageCopyFilePath();
    deletePageCopy();
    TKRUtils::makeDirectoryFromFilePath(path);
    // The writer records the copied page's data-file id on the album; what it
    // answers is not looked at.
    if (BookProjectServices* project = BookProjectServices::instance())
        project->savePageData(*this, path, QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName(),
                              indexes.first(), nullptr, BookProjectServices::PageCopyEvent, -1);
}

// The stored copy goes to all the chosen pages in one load task. They are refreshed whatever the
// task answers.
void TKRAlbumObject::pastePage(const platform::Notification& notification)
{
    const QList<qint64> indexes = pageIndexesOf(notification);
    if (!isPageCopy() || indexes.isEmpty())
        return;
    BookProjectServices::ProjectTask task(BookProjectServices::LoadPageCopyEvent, this, m_pageObjectArray);
    task.fileName = pageCopyFilePath();
    task.saveMode = PackagedImages;
    task.selectPageArray = indexes;
    BookProjectServices::run(task);
    refreshPages(indexes);
}

// The positions are turned into pixels with the dpi of the source page, and pasteGuideline turns
// them back with the dpi of each target. A line at pixel 300 thus stays at pixel 300, even where
// the target has another dpi and its stored position comes out different.
void TKRAlbumObject::copyGuideline(const platform::Notification& notification)
{
    const QList<qint64> indexes = pageIndexesOf(notification);
    if (indexes.isEmpty())
        return;
    const PageRef& page = m_pageObjectArray.at(indexes.first());
    const double dpi = page->getDpi();
    const auto toPixels = [dpi](float position) { return TKRUtils::convertMicroMUnitTo(kPixelUnit, position, dpi); };
    const QVariantMap info = page->getGuideLineInfoDict();
    m_copyGuideLineDict = {
        {book::kPosVArray, variantList(convertedPositions(info.value(book::kPosVArray), toPixels))},
        {book::kPosHArray, variantList(convertedPositions(info.value(book::kPosHArray), toPixels))},
    };
    // Also set when the page has no guide lines; pasting then just removes the lines of the
    // target.
    m_pasteGuideLineMode = true;
}

void TKRAlbumObject::pasteGuideline(const platform::Notification& notification)
{
    if (!m_pasteGuideLineMode)
        return;
    for (qint64 index : pageIndexesOf(notification)) {
        const PageRef& page = m_pageObjectArray.at(index);
        const double dpi = page->getDpi();
        const auto fromPixels = [dpi](float position) {
            return TKRUtils::convertMicroMUnitFrom(kPixelUnit, position, dpi);
        };
        const QList<double> vertical = convertedPositions(m_copyGuideLineDict.value(book::kPosVArray), fromPixels);
        const QList<double> horizontal = convertedPositions(m_copyGuideLineDict.value(book::kPosHArray), fromPixels);
        // The earlier lines go without an undo step; each pasted line is one.
        page->removeAllGuideLine();
        page->addGuideLineVArray(vertical, horizontal);
        refreshPages({index});
    }
}

// Puts the pages into the order given and renames their cache files to match, where
// replacePageOfAutolayout has them written again. Entry i of the order is the old index of the
// page that goes to position i.
void TKRAlbumObject::replacePage(const platform::Notification& notification)
{
    const std::optional<QList<qint64>> order = numbersOf(notification.userInfo.value(platform::kNotificationObjectKey));
    // Only a permutation of the page indexes: anything else would drop pages
    // and their cache files.
    if (!order || m_pageObjectArray.size() != m_curDocumentArray.size() || !isPageOrder(*order))
        return;
    takePageOrder(*order);

    // The cache files follow their pages, one cycle of the order at a time,
    // its first file parked under the temporary name. Writes still queued
    // would land on the old names.
    waitForPageCashWrites();
    const QString parked = pageCashTmpName();
    const qsizetype count = order->size();
    QList<bool> moved(count, false);
    // With the order {2, 0, 1}, file 0 is parked, file 2 becomes 0, file 1 becomes 2 and the
    // parked file becomes 1. No rename meets a name that is still in use, since each target has
    // been vacated by the step before.
    for (qint64 start = 0; start < count; ++start) {
        if (moved.at(start) || order->at(start) == start)
            continue;
        // If page start has no cache file, a parked file left from earlier would otherwise be
        // moved in as its contents.
        QFile::remove(parked);
        TKRUtils::renameFrom(pageCashName(start), parked);
        qint64 to = start;
        // Ends because the order is a permutation, in which following the entries leads back to
        // start. With a repeated entry it could go round for ever, so the isPageOrder check above
        // must stay.
        while (order->at(to) != start) {
            const qint64 from = order->at(to);
            TKRUtils::renameFrom(pageCashName(from), pageCashName(to));
            moved[to] = true;
            to = from;
        }
        TKRUtils::renameFrom(parked, pageCashName(to));
        // The last position of the cycle is marked too, so that the outer loop does not start on
        // it again and rename its files a second time.
        moved[to] = true;
    }

    if (BookShellServices* shell = BookShellServices::instance()) {
        shell->updateWindowControllers();
        platform::NotificationCenter::defaultCenter().post(objects::kChangeProofEditFlagNotification, this, {});
    }
}

// One page asks for a file name and a save type, several ask for a folder, and isDirectory tells
// the task which of the two the path is. Nothing is written until the image check has passed and
// the user has made a choice.
void TKRAlbumObject::exportPageData(const platform::Notification& notification)
{
    const QList<qint64> indexes = pageIndexesOf(notification);
    if (indexes.isEmpty())
        return;
    if (!warnIfImageMissing(indexes, book::kStrWarningBrokenLink, true))
        return;
    BookShellServices* shell = BookShellServices::instance();
    if (!shell)
        return;
    BookProjectServices::ProjectTask task(BookProjectServices::SavePageFilesEvent, this, m_pageObjectArray);
    task.selectPageArray = indexes;
    std::optional<BookShellServices::SaveChoice> choice;
    if (indexes.size() == 1) {
        choice = shell->savePanelOfSelectSaveType(BookShellServices::PageFileSaveTypePanel,
                                                  m_pageObjectArray.at(indexes.first())->getIOFileName(), {});
    } else {
        QStringList names;
        for (qint64 index : indexes)
            names.append(m_pageObjectArray.at(index)->getIOFileName());
        choice = shell->savePanelOfPageMulti(names);
        task.isDirectory = true;
    }
    if (!choice)
        return;
    task.fileName = choice->selectPath;
    // The save mode comes from the panel and applies to this export; the album's own mode is not
    // changed here.
    task.saveMode = choice->saveMode;
    BookProjectServices::run(task);
}

// Loads one page file into all the chosen pages.
void TKRAlbumObject::replacePageData(const platform::Notification& notification)
{
    const QList<qint64> indexes = pageIndexesOf(notification);
    BookShellServices* shell = BookShellServices::instance();
    if (indexes.isEmpty() || !shell)
        return;
    const std::optional<QString> path = shell->openPanel(BookShellServices::PageFileOpenPanel, {});
    if (!path)
        return;
    BookProjectServices::ProjectTask task(BookProjectServices::LoadPageFileEvent, this, m_pageObjectArray);
    task.fileName = *path;
    task.selectPageArray = indexes;
    const BookProjectServices::ProjectTaskOutput output = BookProjectServices::run(task);
    // Done after a failed load as well, so that the display and the cache agree with whatever the
    // task left in the pages.
    refreshPages(indexes);
    // The format version is looked at only when the load succeeded.
    if (output.success)
        book::warnIfEarlierFormat(output.saveFormatVersion);
}

void TKRAlbumObject::clearPage(const platform::Notification& notification)
{
    const QList<qint64> indexes = pageIndexesOf(notification);
    if (indexes.isEmpty())
        return;
    const int answer = book::askUser(book::kStrPageClearWarningTitle,
                                     platform::LocalizedStrings::localized(book::kStrPageClearWarning),
                                     {book::kStrPageClearWarningOkBtn, book::kStrPageClearWarningCancelBtn});
    // The answer is the position of the button in the list, so 0 is the confirming one; any other
    // answer leaves the pages alone. The order of the buttons above must not change without this
    // test.
    if (answer != 0)
        return;
    BookCanvasServices* canvas = BookCanvasServices::instance();
    for (qint64 index : indexes) {
        // An open page is cleared through its canvas, which refreshes what shows it.
        if (!canvas || !canvas->clearPage(index))
            m_pageObjectArray.at(index)->clearPage();
        // Needed on both ways, whether the canvas or the page itself did the clearing, or the
        // cache file would still hold the old contents.
        requestPageCash(index);
    }
}

// Returns true when the command may go on. It stops at the first page with a missing image, so the
// user gets one warning even if several pages are affected. The indexes must be valid already,
// since they are used without a check.
bool TKRAlbumObject::warnIfImageMissing(const QList<qint64>& pageIndexes, const QString& messageKey,
                                        bool hasDefaultButton) const
{
    for (qint64 index : pageIndexes) {
        QString missing;
        if (!m_pageObjectArray.at(index)->existAllImageFilePath(&missing)) {
            book::warnMissingImage(messageKey, missing, hasDefaultButton);
            return false;
        }
    }
    return true;
}

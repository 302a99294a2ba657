/*
 * Handles the album's project files: saving, saving as a template, opening, reading page data, and
 * the folder of copied pages. Most file work is packed into a ProjectTask and run by
 * BookProjectServices, while the code here asks the user, records the album path and updates the
 * display. In the page split format, requestReadPageData turns shown page indexes into file paths
 * and book indexes, and readPageDataInPageSplitFormat reads them and refreshes the pages. The
 * album path set by a successful save is what locates those page files.
 */
#include "model/book/TKRAlbumObject.h"

#include "foundation/ProgressTask.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/BookAlerts.h"
#include "model/book/BookCanvasServices.h"
#include "model/book/BookKeys.h"
#include "model/book/BookProjectServices.h"
#include "model/book/PageFileName.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "settings/AppDelegateState.h"

#include <QFileInfo>

#include <algorithm>

namespace {

QString pageCopyFolderPath() { return TKRUtils::appUserRootFolderPath() + QLatin1Char('/') + book::kPageCopyFolder; }

} // namespace

bool TKRAlbumObject::saveProject(const QString& path, int saveMode)
{
    const AppDelegateState& state = AppDelegateState::sharedInstance();
    if (state.isPirolexCollabo() && !QFileInfo::exists(state.pirolexFilePath())) {
        // Any answer but the first saves nothing, and the caller must not take
        // the book for saved.
        const int answer = book::askUser(book::kStrCommonConfirmation,
                                         platform::LocalizedStrings::localized(book::kStrPirolexNoPirolexFile),
                                         {book::kStrCommonYesBtn, book::kStrCommonNoBtn});
        if (answer != 0)
            return false;
    }
    BookProjectServices::ProjectTask task(BookProjectServices::SaveProjectEvent, this, m_pageObjectArray);
    task.fileName = path;
    task.saveMode = saveMode;
    const bool saved = BookProjectServices::run(task).success;
    // The path changes only after a successful save, because requestReadPageData looks for the
    // page files in its folder.
    if (saved)
        m_albumFilePath = path;
    return saved;
}

// A template is written as a single file and leaves m_albumFilePath alone, so the album stays tied
// to its own project file.
bool TKRAlbumObject::saveTemplateProject(const QString& path, const QString& watermarkText, bool isLockObject)
{
    BookProjectServices::ProjectTask task(BookProjectServices::SaveTemplateProjectEvent, this, m_pageObjectArray);
    task.fileName = path;
    task.saveMode = SingleFile;
    task.watermarkText = watermarkText;
    task.isLockObject = isLockObject;
    return BookProjectServices::run(task).success;
}

std::shared_ptr<TKRAlbumObject> TKRAlbumObject::loadProject(const QString& path, int* saveMode,
                                                            qint64* saveFormatVersion)
{
    // There is no album yet, so the task gets none and the loaded one comes back in the output.
    BookProjectServices::ProjectTask task(BookProjectServices::OpenProjectEvent, nullptr, {});
    task.fileName = path;
    const BookProjectServices::ProjectTaskOutput output = BookProjectServices::run(task);
    // Both out parameters are optional, and they are written whether or not an album was loaded.
    if (saveMode)
        *saveMode = output.templateSaveMode;
    if (saveFormatVersion)
        *saveFormatVersion = output.saveFormatVersion;
    return output.album;
}

// Loads the default data of each page that has a page file. A page that fails makes the result
// false, but the loop goes on with the next one. Without project services the result is false only
// if some page has a file to load.
bool TKRAlbumObject::readDefaultSettingPageData(foundation::ProgressTask* progress, double piEndValue)
{
    const qsizetype count = m_pageObjectArray.size();
    const double start = progress ? progress->valuePI() : 0.0;
    BookProjectServices* project = BookProjectServices::instance();
    bool result = true;
    for (qsizetype i = 0; i < count; ++i) {
        // A data file without a page file of its own names none (empty), and a
        // folder is no page file.
        const QString path = m_pageObjectArray.at(i)->pageDataFilePath();
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            if (!project
                || !project->loadPageData(*this, path, {qint64(i)}, nullptr,
                                          BookProjectServices::DefaultPageDataEvent))
                result = false;
        }
        // Progress fills the span from the value at entry up to piEndValue: from 20 to 60 with 4
        // pages it shows 30, 40, 50, 60. Pages without a file advance it too. An empty book never
        // gets here, so count is not 0 in the division.
        if (progress)
            progress->requestSetValuePI(start + (piEndValue - start) * double(i + 1) / double(count));
    }
    return result;
}

void TKRAlbumObject::readPageDataInPageSplitFormat(const QStringList& filePaths, const QList<qint64>& selectPages)
{
    BookProjectServices::ProjectTask task(BookProjectServices::ReadPageSplitEvent, this, m_pageObjectArray);
    task.selectPageArray = selectPages;
    task.filePathArray = filePaths;
    const BookProjectServices::ProjectTaskOutput output = BookProjectServices::run(task);

    // Comes before the success check, so the selected pages are redrawn after a failed read as
    // well.
    refreshPages(selectPages);
    if (!output.success)
        return;
    book::warnIfEarlierFormat(output.saveFormatVersion);

    // Looks at the whole book and not just the pages read now, since pages are read in portions;
    // the buttons below are enabled only once no page is left unread.
    m_isOpenAllPageData = std::all_of(m_pageObjectArray.cbegin(), m_pageObjectArray.cend(),
                                      [](const PageRef& page) { return page->isReadPageData(); });
    if (!m_isOpenAllPageData)
        return;
    platform::NotificationCenter::defaultCenter().post(book::kChangeValidityOfButton, this,
                                                       {{book::kChangeFlag, true}});
    if (BookCanvasServices* canvas = BookCanvasServices::instance()) {
        canvas->enableToolButton(BookCanvasServices::BookTypeButton, true);
        canvas->enableToolButton(BookCanvasServices::PdfJpegButton, true);
    }
}

// The indexes count shown pages only, while the task wants places in the whole book. If the book's
// first page is hidden, shown index 0 becomes book index 1. Indexes out of range are skipped, and
// nothing is run if none remain.
void TKRAlbumObject::requestReadPageData(const QList<qint64>& shownIndexes)
{
    const QString folder = QFileInfo(m_albumFilePath).path();
    const PageList shown = getShownPageArray();
    QStringList paths;
    QList<qint64> pages;
    for (qint64 k : shownIndexes) {
        if (k < 0 || k >= shown.size())
            continue;
        // Hidden pages may come first: the page file goes into the shown page
        // itself, at its place in the book.
        const PageRef& page = shown.at(k);
        // paths and pages are filled together, so entry n of one belongs to entry n of the other.
        paths.append(folder + QLatin1Char('/') + book::pageFileBaseName(page->getIOFileName())
                     + QStringLiteral(".vdpage"));
        pages.append(m_pageObjectArray.indexOf(page));
    }
    if (!pages.isEmpty())
        readPageDataInPageSplitFormat(paths, pages);
}

QString TKRAlbumObject::pageCopyFilePath() { return pageCopyFolderPath() + QLatin1Char('/') + book::kPageCopyFileName; }

// True when every index is a valid place in the book and its page carries the file ID remembered
// for the page copy. One invalid index gives false; an empty selection gives true.
bool TKRAlbumObject::canPageCopy(const QList<qint64>& pageIndexes) const
{
    return std::all_of(pageIndexes.cbegin(), pageIndexes.cend(), [this](qint64 index) {
        return index >= 0 && index < m_pageObjectArray.size()
               && m_pageObjectArray.at(index)->getPageFileId() == m_pagecopyFileID;
    });
}

void TKRAlbumObject::deletePageCopy()
{
    // The ID is forgotten even when there is no folder to delete.
    m_pagecopyFileID.clear();
    const QString folder = pageCopyFolderPath();
    if (QFileInfo(folder).isDir())
        TKRUtils::deleteDirectory(folder);
}

// Takes book indexes, not shown ones. Without canvas services the ruler is left out, but the page
// cache is still requested.
void TKRAlbumObject::refreshPages(const QList<qint64>& pageIndexes)
{
    BookCanvasServices* canvas = BookCanvasServices::instance();
    for (qint64 index : pageIndexes) {
        if (canvas)
            canvas->rulerViewSetNeedDisplay(index);
        requestPageCash(index);
    }
}

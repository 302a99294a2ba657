/*
 * Decides how an opened project goes on, and what becomes of the current book when the organizer
 * or the autolayout window closes. Before an open, two checks look at the file's extension and
 * leave their result as flags in AppDelegateState. For a page-split project,
 * openPageSplitProject() then reads the wanted pages into the current book. The two close handlers
 * take over the window's book when the return code is 1, bring palettes and display mode in line,
 * and release the window's controller after their last query to it.
 */
#include "project/ui/ProjectFlows.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_files.h"
#include "model/book/BookAlerts.h"
#include "model/book/BookCanvasServices.h"
#include "model/book/BookKeys.h"
#include "model/book/PageFileName.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "project/ProjectKeys.h"
#include "project/ui/ProjectFlowKeys.h"
#include "project/ui/ProjectFlowServices.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace {

using Services = ProjectFlowServices;

// Compares the text after the last dot without regard to case, so the extension must be given
// without its dot: abc matches Trip.ABC.
bool hasExtension(const QString& path, const QString& extension)
{
    return QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) == 0;
}

// A count of 3 gives 0, 1, 2; a count of 0 gives an empty list.
QList<qint64> allPositions(qint64 count)
{
    QList<qint64> positions(count);
    std::iota(positions.begin(), positions.end(), qint64(0));
    return positions;
}

void enableToolButton(int button, bool enable)
{
    if (BookCanvasServices* canvas = BookCanvasServices::instance())
        canvas->enableToolButton(button, enable);
}

void clearEveryPage(const ProjectFlows::AlbumRef& album)
{
    if (!album)
        return;
    for (const TKRAlbumObject::PageRef& page : album->getPageArray())
        page->clearPage();
}

// Only ever adds the mark: false leaves a book that is already edited as it is.
void markEdited(bool edited)
{
    if (!edited)
        return;
    if (const ProjectFlows::AlbumRef album = Services::current().book.getAlbumObject())
        album->setEditedFlag();
}

} // namespace

// ---- before opening ----

void ProjectFlows::checkOpenProject(const QString& path)
{
    // Both flags are cleared before the extension is tested, so that the choice made for an
    // earlier template does not carry over to this project.
    m_state.setIsMoveAutolayoutFromTemplate(false);
    m_state.setIsMoveOrganizerFromTemplate(false);
    if (!hasExtension(path, project::kTemplateProjectExtension))
        return;
    // The names stand for the window's return codes, so their order matters. Closed and
    // DocumentWindows both end in the default branch and leave the flags false.
    enum { Closed, DocumentWindows, Autolayout, Organizer };
    switch (Services::current().panels.runOpenTemplateWindow()) {
    case Organizer:
        m_state.setIsMoveOrganizerFromTemplate(true);
        break;
    case Autolayout:
        m_state.setIsMoveAutolayoutFromTemplate(true);
        break;
    default:
        break;
    }
}

void ProjectFlows::checkOpenProjectInSplitPageFormat(const QString& path)
{
    // Written for either outcome, so opening an ordinary project clears the flag.
    m_state.setOpenPageSplitFormatProject(hasExtension(path, project::kPageSplitProjectExtension));
}

// ---- pages of a page-split project ----

QList<qint64> ProjectFlows::openPageSplitProject(const QString& path)
{
    // The result is the sorted list of positions whose page files were found. It is empty without
    // a book, when the user closes the window and when nothing was chosen.
    const Services services = Services::current();
    const AlbumRef album = services.book.getAlbumObject();
    if (!album)
        return {};

    const TKRAlbumObject::PageList& pages = album->getPageArray();
    QList<qint64> positions;
    // A forced conversion and the organizer take the whole book without asking and leave the
    // read-all flag alone.
    if (album->isForcingConvert() || m_state.displayMode() == AppDelegateState::OrganizerMode) {
        positions = allPositions(pages.size());
    } else {
        // Cleared before the user chooses: when no page is picked it stays false, and the buttons
        // at the end are switched off.
        album->setIsReadAllPage(false);
        enum { Closed, AllPages, SomePages };
        switch (services.panels.runOpenSplitPageProjectWindow()) {
        case AllPages:
            positions = allPositions(pages.size());
            break;
        case SomePages:
            // A cancelled selection counts as an empty one.
            positions = services.panels.runSelectSplitPageWindow(pages).value_or(QList<qint64>());
            break;
        default:
            break;
        }
    }

    // A position names the shown page at it; one beyond the shown pages is
    // left out like a page whose file is missing.
    QStringList files;
    // Runs in step with files: the entry at one place in this list is the page for the file at the
    // same place in the other.
    QList<qint64> pageIndexes;
    if (!positions.isEmpty()) {
        // Sorting comes first because unique() only drops equal neighbours: 4, 1, 4 becomes 1, 4,
        // and no page is read twice.
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        const TKRAlbumObject::PageList shown = album->getShownPageArray();
        const QString folder = QFileInfo(path).path();
        bool dropped = false;
        // Goes backwards, so removeAt() shifts only entries already handled, and prepending keeps
        // the order ascending. With 1, 4, 7 and no file for 4, the files for 1 and 7 remain in
        // that order.
        for (qsizetype i = positions.size() - 1; i >= 0; --i) {
            const qint64 position = positions.at(i);
            QString file;
            // Named as the save names it: a separator in the book's page name
            // must not lead out of the folder.
            if (position >= 0 && position < shown.size())
                file = QDir(folder).filePath(book::pageFileBaseName(shown.at(position)->getIOFileName())
                                             + TKRUtils::getPageXtension(foundation::PageSplit));
            if (file.isEmpty() || !QFileInfo(file).isFile()) {
                positions.removeAt(i);
                dropped = true;
                continue;
            }
            files.prepend(file);
            // Positions count the shown pages, but the reader gets places in the full page list.
            // If the first page is not shown, position 0 becomes index 1.
            pageIndexes.prepend(pages.indexOf(shown.at(position)));
        }
        if (dropped)
            book::askUser(book::kStrCommonWarningTitle,
                          platform::LocalizedStrings::localized(project::kStrPageReplaceWarningLoadData),
                          {book::kStrCommonOkBtn});
    }
    if (!files.isEmpty())
        album->readPageDataInPageSplitFormat(files, pageIndexes);

    const bool readAll = album->isReadAllPage();
    platform::NotificationCenter::defaultCenter().post(book::kChangeValidityOfButton, nullptr,
                                                       {{book::kChangeFlag, readAll}});
    enableToolButton(BookCanvasServices::BookTypeButton, readAll);
    enableToolButton(BookCanvasServices::PdfJpegButton, readAll);
    // Preview is only ever switched off here, when no page has its data; this also holds for a
    // book without pages, as none_of() is true for an empty list.
    if (std::none_of(pages.cbegin(), pages.cend(),
                     [](const TKRAlbumObject::PageRef& page) { return page->isReadPageData(); }))
        enableToolButton(BookCanvasServices::PreviewButton, false);
    return positions;
}

// ---- hand-over from the organizer and the autolayout ----

void ProjectFlows::handleCloseOrgWindow(const QVariantMap& userInfo)
{
    const Services services = Services::current();
    const bool threeStages = m_state.isFirstDisplayThreeType();
    // Only code 1 takes over the organizer's book; a missing code reads as 0 and goes to the other
    // branch.
    if (userInfo.value(project::kRetCode).toInt() == 1) {
        const AlbumRef album = services.organizer.orgAlbumObject();
        services.book.setAlbumObject(album);
        if (album) {
            if (threeStages && !services.organizer.orgIsDisplayAutolayout())
                clearEveryPage(album);
            album->createAllPageCash();
            postWithAlbum(project::kSortImageToPage, album);
            postWithAlbum(project::kCreateNewAlbum, album);
        }
    } else if (threeStages && m_state.displayMode() == AppDelegateState::OrganizerMode) {
        // When the organizer is left without taking over its book, a book opened from a template
        // is closed without a question; otherwise the book stays and its pages are cleared.
        if (services.organizer.orgIsOpenTemplateFlag())
            deleteAlbumObject(false);
        else
            clearEveryPage(services.book.getAlbumObject());
    }
    // Stands after the switch of books, so the mark goes to the book that is current now.
    markEdited(services.organizer.orgIsEdited());
    if (services.organizer.orgIsOtherAlbumOpen())
        postOpenFirstPage();
    restoreToolAndAlignPalettes(services.organizer.orgWindowInfoDic());

    // The queries to the organizer above need its controller, so the release must stay behind
    // them.
    services.organizer.releaseOrgWindowController();
    services.palettes.setMainMenu();
    services.palettes.orderFrontPropertyWindow();
    if (m_state.isFolderReference())
        services.palettes.setHideAllDockingWindow(false);
    services.book.setHideAllWindowControllers(false);
    services.palettes.displayTab(project::kPaletteTabFolder, QString(), -1);
    if (m_state.isPirolexCollabo())
        services.palettes.displayTab(project::kPaletteTabPirolex, m_state.pirolexFilePath(), -1);
    m_state.setDisplayMode(AppDelegateState::DocumentMode);
}

// Code 1 makes the autolayout's book the current one. Otherwise, if a restore is wanted, the old
// book comes back with its info, or the current book is closed when there was no old one. In the
// remaining case the current book stays.
void ProjectFlows::handleCloseAutolayoutWindow(const QVariantMap& userInfo)
{
    const Services services = Services::current();
    // Whether it holds a value, not what the text says, decides if the book is converted at the
    // end.
    std::optional<QString> pageCode;
    QVariantMap product;
    if (userInfo.value(project::kRetCode).toInt() == 1) {
        if (services.organizer.isOrgWindowOpen())
            services.organizer.closeOrgWindow();
        if (services.autolayout.autolayoutOldAlbumObject())
            services.book.closeAlbumObjFromAutolayout();
        const AlbumRef album = services.autolayout.autolayoutAlbumObject();
        pageCode = services.autolayout.autolayoutConvertedPageCodeKey();
        // Four attributes are copied for the conversion; one that is not stored goes in as an
        // invalid value and is not left out.
        const QVariantMap attributes = platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
        for (const QString* key :
             {&settings::kBookTypeKey, &settings::kSizeKey, &settings::kFinishKey, &foundation::kColorSpaceKey})
            product.insert(*key, attributes.value(*key));
        services.book.setAlbumObject(album);
        if (album) {
            album->createAllPageCash();
            // The undo history does not reach back past the hand-over.
            album->resetUndoStack();
            postWithAlbum(project::kSortImageToPage, album);
        }
    } else if (services.autolayout.autolayoutIsRestoreAlbum()) {
        if (const AlbumRef old = services.autolayout.autolayoutOldAlbumObject()) {
            services.book.setAlbumObject(old);
            loadBookInfo(services.autolayout.autolayoutOldBookDict());
            postWithAlbum(project::kCreateNewAlbum, old);
            services.palettes.updateFolderTab();
        } else {
            deleteAlbumObject(false);
        }
    }
    markEdited(services.autolayout.autolayoutIsEdited());
    if (services.autolayout.autolayoutIsOtherAlbumOpen() && services.book.getAlbumObject()
        && !services.organizer.isOrgWindowOpen())
        postOpenFirstPage();

    // An organizer that is still open gets the screen back: the palettes and windows of the
    // document are hidden and the mode becomes OrganizerMode. Otherwise the document windows
    // return.
    if (services.organizer.isOrgWindowOpen()) {
        services.palettes.orderOutToolPalette();
        services.palettes.orderOutAlignPalette();
        services.palettes.orderOutPropertyWindow();
        services.palettes.setHideAllDockingWindow(true);
        services.book.setHideAllWindowControllers(true);
        services.palettes.setOrgMainMenu();
        services.organizer.orgShowWindow();
        m_state.setDisplayMode(AppDelegateState::OrganizerMode);
    } else {
        restoreToolAndAlignPalettes(services.autolayout.autolayoutWindowInfoDic());
        services.palettes.setMainMenu();
        services.palettes.orderFrontPropertyWindow();
        services.palettes.setHideAllDockingWindow(false);
        services.palettes.setHideFolderTab(!m_state.isFolderReference());
        services.book.setHideAllWindowControllers(false);
        m_state.setDisplayMode(AppDelegateState::DocumentMode);
    }
    // Released after the last query; page code and product attributes are copies, so the
    // conversion below needs no autolayout window.
    services.autolayout.releaseAutolayoutWindowController();

    if (pageCode) {
        product.insert(project::kPageCode, *pageCode);
        convertBookType(product, true);
    }
}

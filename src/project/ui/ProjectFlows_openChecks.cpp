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

bool hasExtension(const QString& path, const QString& extension)
{
    return QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) == 0;
}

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

void markEdited(bool edited)
{
    if (!edited)
        return;
    if (const ProjectFlows::AlbumRef album = Services::current().getAlbumObject())
        album->setEditedFlag();
}

} // namespace

// ---- before opening ----

void ProjectFlows::checkOpenProject(const QString& path)
{
    m_state.setIsMoveAutolayoutFromTemplate(false);
    m_state.setIsMoveOrganizerFromTemplate(false);
    if (!hasExtension(path, project::kTemplateProjectExtension))
        return;
    enum { Closed, DocumentWindows, Autolayout, Organizer };
    switch (Services::current().runOpenTemplateWindow()) {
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
    m_state.setOpenPageSplitFormatProject(hasExtension(path, project::kPageSplitProjectExtension));
}

// ---- pages of a page-split project ----

QList<qint64> ProjectFlows::openPageSplitProject(const QString& path)
{
    Services& services = Services::current();
    const AlbumRef album = services.getAlbumObject();
    if (!album)
        return {};

    const TKRAlbumObject::PageList& pages = album->getPageArray();
    QList<qint64> positions;
    if (album->isForcingConvert() || m_state.displayMode() == AppDelegateState::OrganizerMode) {
        positions = allPositions(pages.size());
    } else {
        album->setIsReadAllPage(false);
        enum { Closed, AllPages, SomePages };
        switch (services.runOpenSplitPageProjectWindow()) {
        case AllPages:
            positions = allPositions(pages.size());
            break;
        case SomePages:
            positions = services.runSelectSplitPageWindow(pages).value_or(QList<qint64>());
            break;
        default:
            break;
        }
    }

    // A position names the shown page at it; one beyond the shown pages is
    // left out like a page whose file is missing.
    QStringList files;
    QList<qint64> pageIndexes;
    if (!positions.isEmpty()) {
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        const TKRAlbumObject::PageList shown = album->getShownPageArray();
        const QString folder = QFileInfo(path).path();
        bool dropped = false;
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
    if (std::none_of(pages.cbegin(), pages.cend(),
                     [](const TKRAlbumObject::PageRef& page) { return page->isReadPageData(); }))
        enableToolButton(BookCanvasServices::PreviewButton, false);
    return positions;
}

// ---- hand-over from the organizer and the autolayout ----

void ProjectFlows::handleCloseOrgWindow(const QVariantMap& userInfo)
{
    Services& services = Services::current();
    const bool threeStages = m_state.isFirstDisplayThreeType();
    if (userInfo.value(project::kRetCode).toInt() == 1) {
        const AlbumRef album = services.orgAlbumObject();
        services.setAlbumObject(album);
        if (album) {
            if (threeStages && !services.orgIsDisplayAutolayout())
                clearEveryPage(album);
            album->createAllPageCash();
            postWithAlbum(project::kSortImageToPage, album);
            postWithAlbum(project::kCreateNewAlbum, album);
        }
    } else if (threeStages && m_state.displayMode() == AppDelegateState::OrganizerMode) {
        if (services.orgIsOpenTemplateFlag())
            deleteAlbumObject(false);
        else
            clearEveryPage(services.getAlbumObject());
    }
    markEdited(services.orgIsEdited());
    if (services.orgIsOtherAlbumOpen())
        postOpenFirstPage();
    restoreToolAndAlignPalettes(services.orgWindowInfoDic());

    services.releaseOrgWindowController();
    services.setMainMenu();
    services.orderFrontPropertyWindow();
    if (m_state.isFolderReference())
        services.setHideAllDockingWindow(false);
    services.setHideAllWindowControllers(false);
    services.displayTab(project::kPaletteTabFolder, QString(), -1);
    if (m_state.isPirolexCollabo())
        services.displayTab(project::kPaletteTabPirolex, m_state.pirolexFilePath(), -1);
    m_state.setDisplayMode(AppDelegateState::DocumentMode);
}

void ProjectFlows::handleCloseAutolayoutWindow(const QVariantMap& userInfo)
{
    Services& services = Services::current();
    std::optional<QString> pageCode;
    QVariantMap product;
    if (userInfo.value(project::kRetCode).toInt() == 1) {
        if (services.isOrgWindowOpen())
            services.closeOrgWindow();
        if (services.autolayoutOldAlbumObject())
            services.closeAlbumObjFromAutolayout();
        const AlbumRef album = services.autolayoutAlbumObject();
        pageCode = services.autolayoutConvertedPageCodeKey();
        const QVariantMap attributes = platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
        for (const QString* key :
             {&settings::kBookTypeKey, &settings::kSizeKey, &settings::kFinishKey, &foundation::kColorSpaceKey})
            product.insert(*key, attributes.value(*key));
        services.setAlbumObject(album);
        if (album) {
            album->createAllPageCash();
            album->resetUndoStack();
            postWithAlbum(project::kSortImageToPage, album);
        }
    } else if (services.autolayoutIsRestoreAlbum()) {
        if (const AlbumRef old = services.autolayoutOldAlbumObject()) {
            services.setAlbumObject(old);
            loadBookInfo(services.autolayoutOldBookDict());
            postWithAlbum(project::kCreateNewAlbum, old);
            services.updateFolderTab();
        } else {
            deleteAlbumObject(false);
        }
    }
    markEdited(services.autolayoutIsEdited());
    if (services.autolayoutIsOtherAlbumOpen() && services.getAlbumObject() && !services.isOrgWindowOpen())
        postOpenFirstPage();

    if (services.isOrgWindowOpen()) {
        services.orderOutToolPalette();
        services.orderOutAlignPalette();
        services.orderOutPropertyWindow();
        services.setHideAllDockingWindow(true);
        services.setHideAllWindowControllers(true);
        services.setOrgMainMenu();
        services.orgShowWindow();
        m_state.setDisplayMode(AppDelegateState::OrganizerMode);
    } else {
        restoreToolAndAlignPalettes(services.autolayoutWindowInfoDic());
        services.setMainMenu();
        services.orderFrontPropertyWindow();
        services.setHideAllDockingWindow(false);
        services.setHideFolderTab(!m_state.isFolderReference());
        services.setHideAllWindowControllers(false);
        m_state.setDisplayMode(AppDelegateState::DocumentMode);
    }
    services.releaseAutolayoutWindowController();

    if (pageCode) {
        product.insert(project::kPageCode, *pageCode);
        convertBookType(product, true);
    }
}

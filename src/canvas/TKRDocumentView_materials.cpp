/*
 * Answers the notifications that put palette materials on the selected boxes or the page, and
 * those that export, replace or save the page. Handlers share one pattern: leave if there is no
 * page, take a path or entries from the notification or a panel, check them, then pass the work to
 * the page or a service. Illustrations and images meet in placeAtVisibleCentre, which filters the
 * entries before it touches the selection. Page files and page templates go through
 * BookProjectServices::run, with a task naming the album, the file and the page number. Services
 * and the album are looked up on each call and may be absent, in which case their work is left
 * undone without a message.
 */
#include "canvas/TKRDocumentView.h"

#include "canvas/CanvasKeys.h"
#include "canvas/CanvasMaterialAlerts.h"
#include "canvas/CanvasOutputServices.h"
#include "canvas/CanvasShellServices.h"
#include "foundation/ColorRGB.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"
#include "model/book/BookAlerts.h"
#include "model/book/BookKeys.h"
#include "model/book/BookOutputServices.h"
#include "model/book/BookProjectServices.h"
#include "model/book/BookShellServices.h"
#include "model/book/PageFileName.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationKeys.h"

#include <QFileInfo>

namespace {

// The palette tab types whose photos come as entries with their rotation,
// and the illustrations' tab.
constexpr int kMaterialsOrganizerType = 9;
constexpr int kMaterialsPirolexFolderType = 16;
// handleApplyIllust passes this value itself rather than reading it from its notification;
// placeAtVisibleCentre uses it to choose the page method.
constexpr int kMaterialsIllustType = 12;

// The first entry of the material list a palette posted, as a path.
QString firstMaterialPath(const platform::Notification& notification)
{
    // Each lookup falls back to an empty value, so a missing key, a value that is no list and an
    // empty list all end as an empty path, which materialFileExists refuses.
    return notification.userInfo.value(platform::kNotificationObjectKey).toList().value(0).toString();
}

// Whether the material's file is there; a missing one is told.
bool materialFileExists(const QString& path)
{
    // An empty path counts as missing too and leads to the same warning.
    if (!path.isEmpty() && QFileInfo::exists(path))
        return true;
    canvas::warnMissingMaterialFile(path);
    return false;
}

// The same value once per object of the list.
template <class T>
QList<T> materialsForEach(const TKRPageObject::ObjectList& objects, const T& value)
{
    return QList<T>(objects.size(), value);
}

// Gives null without a shell or an open album, so callers must test it. The shared pointer they
// hold also keeps the album alive while a task that was given only the raw pointer runs.
std::shared_ptr<TKRAlbumObject> materialsCurrentAlbum()
{
    const CanvasShellServices* shell = CanvasShellServices::instance();
    return shell ? shell->currentAlbum() : nullptr;
}

// Exports refuse while a photo of the page is missing, naming the first one.
bool materialsImagesPresent(const TKRPageObject& page, const QString& messageKey, bool hasDefaultButton)
{
    QString missing;
    if (page.existAllImageFilePath(&missing))
        return true;
    book::warnMissingImage(messageKey, missing, hasDefaultButton);
    return false;
}

} // namespace

// ---- materials on the selected photo boxes ----

void TKRDocumentView::handleApplySloppyBorder(const Notification& notification)
{
    // Having no selected box ends quietly, whereas a missing file further down is told to the
    // user.
    if (!m_pageObject || !m_pageObject->objectSelectingWithType(TKRBaseObject::BoxType))
        return;
    // The first entry of the list is a map with a path and a colour here, not a plain path as for
    // stencils.
    const QVariantMap entry = notification.userInfo.value(platform::kNotificationObjectKey).toList().value(0).toMap();
    const QString path = entry.value(canvas::kSloppyFilePathKey).toString();
    if (!materialFileExists(path))
        return;
    const QVariant colourValue = entry.value(canvas::kSloppyColorKey);
    // A colour that is absent or of another type becomes black.
    const ColorRGB colour =
        colourValue.canConvert<ColorRGB>() ? colourValue.value<ColorRGB>() : ColorRGB::blackColorRGB();
    // Every selected object goes to the page, which decides per object.
    TKRPageObject& page = *m_pageObject;
    // Taken once, so the lists of paths, colours and flags built from it all have the same length
    // as the object list.
    const TKRPageObject::ObjectList selection = page.getSelectedObjectArray();
    // Makes the border and the flag change one undo step. Any return added below must still reach
    // endUndoGrouping.
    page.undoManager().beginUndoGrouping();
    page.setSloppyBorder(selection, materialsForEach(selection, path), materialsForEach(selection, colour));
    page.changeSloppyTemplateImageFlag(selection, materialsForEach(selection, false));
    page.undoManager().endUndoGrouping();
    update();
}

// Follows the same course as handleApplySloppyBorder, but the posted entry is the path itself and
// there is no colour.
void TKRDocumentView::handleApplyStencil(const Notification& notification)
{
    if (!m_pageObject || !m_pageObject->objectSelectingWithType(TKRBaseObject::BoxType))
        return;
    const QString path = firstMaterialPath(notification);
    if (!materialFileExists(path))
        return;
    TKRPageObject& page = *m_pageObject;
    const TKRPageObject::ObjectList selection = page.getSelectedObjectArray();
    // Grouped so that a single undo takes back both the stencil and its flag.
    page.undoManager().beginUndoGrouping();
    page.setStencil(selection, materialsForEach(selection, path));
    page.changeStencilTemplateImageFlag(selection, materialsForEach(selection, false));
    page.undoManager().endUndoGrouping();
    update();
}

// ---- materials on the page ----

void TKRDocumentView::handleApplyBoard(const Notification& notification)
{
    // An empty list is tested here because it would otherwise pass for a missing file and raise a
    // warning.
    if (!m_pageObject || notification.userInfo.value(platform::kNotificationObjectKey).toList().isEmpty())
        return;
    const QString path = firstMaterialPath(notification);
    if (!materialFileExists(path))
        return;
    m_pageObject->setBoard(path);
    update();
    sendSelectedObjectInfo();
}

void TKRDocumentView::handleApplyPageTemplate(const Notification& notification)
{
    const QString path = notification.userInfo.value(canvas::kTemplateFilePath).toString();
    // A template that is not there is ignored without a message, unlike the other materials.
    if (!m_pageObject || path.isEmpty() || !QFileInfo::exists(path))
        return;
    applyPageTemplate(path);
}

// Needs a page, which the caller has to make sure of. False means that the user cancelled; true
// means that the questions were accepted, not that the load succeeded, as the task's output is not
// looked at.
bool TKRDocumentView::applyPageTemplate(const QString& path)
{
    // The answers are compared with 1, the place of the cancel button in this list, so the order
    // of the two must not change.
    const QStringList buttons = {book::kStrCommonOkBtn, QStringLiteral("STR_COMMON_CANCEL_BTN")};
    // Neither question may be answered by a key meant for something else.
    if (m_pageObject->totalObjectCount() != 0
        && book::askUser(book::kStrCommonConfirmation,
                         platform::localized(QStringLiteral("STR_WARNING_DESTOROY_PAGE")), buttons, false)
               == 1)
        return false;
    // Asked for an empty page as well; only the first question depends on the page having objects.
    if (book::askUser(book::kStrCommonWarningTitle,
                      platform::localized(QStringLiteral("STR_WARNING_CAUTION_PAGE_TEMPLATE")), buttons, false)
        == 1)
        return false;
    if (const std::shared_ptr<TKRAlbumObject> album = materialsCurrentAlbum()) {
        BookProjectServices::ProjectTask task(BookProjectServices::PageTemplateLoadEvent, album.get(),
                                              album->getPageArray());
        task.fileName = path;
        // Both loading tasks set -1 here; only the saving task carries a mode chosen by the user.
        task.saveMode = -1;
        // The task is given all pages of the album, and this list narrows it to the page shown.
        task.selectPageArray = {m_pageObject->getPageNum()};
        BookProjectServices::run(task);
    }
    endDrop();
    return true;
}

// ---- photos and illustrations into the visible area ----

QVariantList TKRDocumentView::applicableImages(const QVariantList& entries, bool dictionaries) const
{
    // Entries keep their order and their form, map or plain path, so the page methods receive them
    // just as the palette posted them.
    QVariantList passing;
    for (const QVariant& entry : entries) {
        const QString path = dictionaries ? entry.toMap().value(book::kDropFilePath).toString() : entry.toString();
        // Files that are not images are dropped without a word. An image that is not RGB is warned
        // about by name and skipped, and the remaining entries are still tried.
        if (!TKRUtils::isImageFileWithUti(path))
            continue;
        if (!TKRUtils::isRgbColorModel(path)) {
            canvas::warnFileFormat(path);
            continue;
        }
        passing.append(entry);
    }
    return passing;
}

// Uses m_pageObject without testing it, so both callers check for a page first.
void TKRDocumentView::placeAtVisibleCentre(const QVariantList& entries, int sourceType)
{
    const bool dictionaries = sourceType == kMaterialsOrganizerType || sourceType == kMaterialsPirolexFolderType;
    const QVariantList passing = applicableImages(entries, dictionaries);
    // Returning before the selection is reset means that a post with nothing usable leaves the
    // user's selection alone.
    if (passing.isEmpty())
        return;
    TKRPageObject& page = *m_pageObject;
    page.resetSelectedObjects();
    const QPointF centre = visibleRect().center();
    // Starts as done, so only a page method that writes another value brings up the alert.
    int status = TKRPageObject::LayoutDone;
    if (sourceType == kMaterialsIllustType)
        page.NoticeIllustImageForThumbnail(passing, centre, &status);
    else
        page.NoticeImageForThumbnail(passing, centre, dictionaries, &status);
    if (status != TKRPageObject::LayoutDone)
        showObjectMaxAlert(status == TKRPageObject::LayoutObjectLimit ? 0 : 1);
    sendSelectedObjectInfo();
    update();
}

void TKRDocumentView::handleApplyIllust(const Notification& notification)
{
    if (m_pageObject)
        placeAtVisibleCentre(notification.userInfo.value(canvas::kThumbItemArray).toList(), kMaterialsIllustType);
}

void TKRDocumentView::handleApplyImage(const Notification& notification)
{
    if (!m_pageObject)
        return;
    const int type = notification.userInfo.value(canvas::kApplyImageType).toInt();
    const bool dictionaries = type == kMaterialsOrganizerType || type == kMaterialsPirolexFolderType;
    // The type decides both the key to read and the form of the entries: 9 and 16 mean maps, any
    // other value means plain paths. A missing type reads as 0 and so means paths.
    // placeAtVisibleCentre repeats this test, and the two must agree.
    const QString& listKey = dictionaries ? canvas::kApplyImageUserInfoDic : canvas::kApplyImageFilePaths;
    placeAtVisibleCentre(notification.userInfo.value(listKey).toList(), type);
}

// ---- the page as a JPEG ----

void TKRDocumentView::handleExportJpegData(const Notification&) { exportJpegData(0); }

void TKRDocumentView::handleExportJpegDataLow(const Notification&) { exportJpegData(1); }

// A sizeFlag of 0 exports the high size, any other value the low one. Photos are checked before
// the save panel opens, so the user is not asked for a file name when the export will be refused.
void TKRDocumentView::exportJpegData(int sizeFlag)
{
    if (!m_pageObject)
        return;
    // Return must not wave this warning away.
    if (!materialsImagesPresent(*m_pageObject, book::kStrWarningBrokenLinkJpeg, false))
        return;
    BookShellServices* shell = BookShellServices::instance();
    if (!shell)
        return;
    const std::optional<QString> path = shell->savePanel(
        BookShellServices::JpegSavePanel, book::pageFileBaseName(m_pageObject->getIOFileName()), {});
    // An empty optional means that no file was chosen, and the export ends without a message.
    if (!path)
        return;
    BookOutputServices::JpegExport request;
    request.outputType = BookOutputServices::OnePageToFile;
    request.outputSize = sizeFlag == 0 ? BookOutputServices::HighSize : BookOutputServices::LowSize;
    request.path = *path;
    request.page = m_pageObject;
    if (BookOutputServices* output = BookOutputServices::instance())
        output->exportJpeg(request);
}

void TKRDocumentView::handleReplaceJpegData(const Notification&)
{
    BookShellServices* shell = BookShellServices::instance();
    if (!m_pageObject || !shell)
        return;
    const std::optional<QString> path = shell->openPanel(BookShellServices::JpegOpenPanel, {});
    if (!path)
        return;
    // A file that gives no photo must not empty the page.
    auto box = std::make_shared<TKRBoxObject>(*path, false);
    // Tested while the page is still untouched, so an unreadable file costs only a warning.
    if (!box->canReadImage()) {
        canvas::warnFileFormat(*path);
        return;
    }
    // The three lists hold one entry each, all for the single box that takes the place of the
    // page's objects; its rectangle is that of the page's layer.
    m_pageObject->replaceObjects({box}, {m_pageObject->getLayerRect()}, {0});
    update();
}

// ---- the page as a page file ----

void TKRDocumentView::handleExportPageData(const Notification&)
{
    if (!m_pageObject)
        return;
    // Checked before the panel, as in the JPEG export, but here the warning has a default button.
    if (!materialsImagesPresent(*m_pageObject, book::kStrWarningBrokenLink, true))
        return;
    BookShellServices* shell = BookShellServices::instance();
    const std::shared_ptr<TKRAlbumObject> album = materialsCurrentAlbum();
    if (!shell || !album)
        return;
    const std::optional<BookShellServices::SaveChoice> choice = shell->savePanelOfSelectSaveType(
        BookShellServices::PageFileSaveTypePanel, book::pageFileBaseName(m_pageObject->getIOFileName()), {});
    // Ends without a message both when no choice comes back and when the choice has an empty path.
    if (!choice || choice->selectPath.isEmpty())
        return;
    BookProjectServices::ProjectTask task(BookProjectServices::SavePageFilesEvent, album.get(),
                                          album->getPageArray());
    task.fileName = choice->selectPath;
    // The mode comes from the same panel as the path, so the two belong to one choice.
    task.saveMode = choice->saveMode;
    task.selectPageArray = {m_pageObject->getPageNum()};
    BookProjectServices::run(task);
}

// Loads a chosen page file over the page shown. The album is needed because the task addresses the
// page by its number within the album's pages.
void TKRDocumentView::handleReplacePageData(const Notification&)
{
    BookShellServices* shell = BookShellServices::instance();
    const std::shared_ptr<TKRAlbumObject> album = materialsCurrentAlbum();
    if (!m_pageObject || !shell || !album)
        return;
    const std::optional<QString> path = shell->openPanel(BookShellServices::PageFileOpenPanel, {});
    if (!path)
        return;
    BookProjectServices::ProjectTask task(BookProjectServices::LoadPageFileEvent, album.get(), album->getPageArray());
    task.fileName = *path;
    task.saveMode = -1;
    task.selectPageArray = {m_pageObject->getPageNum()};
    const BookProjectServices::ProjectTaskOutput output = BookProjectServices::run(task);
    // The format version is looked at only after a successful load.
    if (output.success)
        book::warnIfEarlierFormat(output.saveFormatVersion);
    // Repaints whether or not the load succeeded.
    update();
}

// ---- the page saved as materials ----

void TKRDocumentView::handleOutputBox(const Notification&)
{
    CanvasOutputServices* output = CanvasOutputServices::instance();
    if (!m_pageObject || !output)
        return;
    // Only a result of 1 tells the listeners to reload; any other ends quietly. This post carries
    // no sender and no data.
    if (output->runBoxOutputWindow(m_pageObject) == 1)
        platform::NotificationCenter::defaultCenter().post(canvas::kReloadBoxData);
}

void TKRDocumentView::handleOutputGuideLine(const Notification&)
{
    CanvasOutputServices* output = CanvasOutputServices::instance();
    if (!m_pageObject || !output)
        return;
    // The page's unit type goes along with the page, and again only a result of 1 leads to a
    // reload.
    if (output->runGuideLineOutputWindow(m_pageObject, m_pageObject->getUnitType()) == 1)
        platform::NotificationCenter::defaultCenter().post(canvas::kReloadGuideLineData);
}

void TKRDocumentView::handleOutputPageTemplate(const Notification&)
{
    CanvasOutputServices* output = CanvasOutputServices::instance();
    const std::shared_ptr<TKRAlbumObject> album = materialsCurrentAlbum();
    if (!m_pageObject || !output || !album)
        return;
    const CanvasOutputServices::PageTemplateOutput saved = output->runPageTemplateOutputWindow(m_pageObject, album);
    // Unlike the other two reload posts, this one names the view as sender and carries the path of
    // the saved template, so listeners can tell which one was added.
    if (saved.result == 1)
        platform::NotificationCenter::defaultCenter().post(canvas::kReloadPageTemplateData, this,
                                                           {{canvas::kAddPageTemplatePath, saved.saveTemplatePath}});
}

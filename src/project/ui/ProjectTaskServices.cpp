/*
 * Turns one project request from the book into a single run of the modal progress task. The
 * request's event type picks the setter that configures the controller, exec() runs the operation,
 * and its results are copied into a plain output value before the controller goes away. Page files
 * take a shorter way: a fresh TKRProjectWrap works on the caller's album and reports to the
 * progress task passed in. Nothing is kept between calls.
 */
#include "project/ui/ProjectTaskServices.h"

#include "project/TKRProjectWrap.h"
#include "project/ui/ProjectSaveLoadPIController.h"

#include "model/book/TKRAlbumObject.h"

BookProjectServices::ProjectTaskOutput ProjectTaskServices::runProjectTask(const ProjectTask& task)
{
    // A new controller for each request, so no result of an earlier task can be read as this
    // one's.
    ProjectSaveLoadPIController controller;
    switch (task.eventType) {
    case ProjectSaveLoadPIController::TemplateSaveEvent:
        controller.setTemplateData(task.album, task.pageArray, task.fileName, task.watermarkText, task.isLockObject);
        break;
    case ProjectSaveLoadPIController::PageTemplateSaveEvent:
        controller.setPageTemplateData(task.eventType, task.album, task.pageArray, task.fileName, task.saveMode,
                                       task.watermarkText, task.isLockObject);
        break;
    default:
        // For a directory task fileName holds the folder, and it is handed over as the directory
        // name.
        if (task.isDirectory)
            controller.setTypeAndDirectoryName(task.eventType, task.album, task.pageArray, task.fileName,
                                               task.saveMode);
        else
            controller.setType(task.eventType, task.album, task.pageArray, task.fileName, task.saveMode);
        break;
    }
    // Both lists are set whatever the type, and before exec(), since the operation runs inside it.
    controller.setSelectPageArray(task.selectPageArray);
    controller.setFilePathArray(task.filePathArray);
    controller.exec();

    // Fields not assigned below keep the defaults of ProjectTaskOutput.
    ProjectTaskOutput output;
    output.success = controller.success();
    output.album = controller.outputAlbum();
    if (task.eventType == ProjectSaveLoadPIController::ProjectLoadEvent)
        output.templateSaveMode = controller.templateSaveMode();
    // A page file read into pages may be old enough to ask for a check too.
    if (task.eventType == ProjectSaveLoadPIController::ProjectLoadEvent
        || task.eventType == ProjectSaveLoadPIController::PageLoadEvent)
        output.saveFormatVersion = controller.saveFormatVersion();
    return output;
}

namespace {

// The caller owns the book for the whole call.
std::shared_ptr<TKRAlbumObject> borrowedAlbum(TKRAlbumObject& album)
{
    // The aliasing constructor with an empty owner gives a pointer that counts nothing and deletes
    // nothing. Such a pointer, or a copy of it, must not be used after the book is gone.
    return std::shared_ptr<TKRAlbumObject>(std::shared_ptr<TKRAlbumObject>(), &album);
}

} // namespace

bool ProjectTaskServices::loadPageData(TKRAlbumObject& album, const QString& path,
                                       const QList<qint64>& selectPageArray, foundation::ProgressTask* progressCon,
                                       int eventType)
{
    // The wrapper is local, so its borrowed pointer ends with the call.
    TKRProjectWrap wrap;
    wrap.setAlbum(borrowedAlbum(album));
    return wrap.loadPageData(path, selectPageArray, progressCon, eventType);
}

bool ProjectTaskServices::savePageData(TKRAlbumObject& album, const QString& path, const QString& rootPath,
                                       qint64 nPageIndex, foundation::ProgressTask* progressCon, int eventType,
                                       int saveMode)
{
    TKRProjectWrap wrap;
    wrap.setAlbum(borrowedAlbum(album));
    return wrap.savePageData(path, rootPath, nPageIndex, progressCon, eventType, saveMode);
}

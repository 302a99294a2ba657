#include "project/ui/ProjectTaskServices.h"

#include "project/ui/ProjectSaveLoadPIController.h"

BookProjectServices::ProjectTaskOutput ProjectTaskServices::runProjectTask(const ProjectTask& task)
{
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
        if (task.isDirectory)
            controller.setTypeAndDirectoryName(task.eventType, task.album, task.pageArray, task.fileName,
                                               task.saveMode);
        else
            controller.setType(task.eventType, task.album, task.pageArray, task.fileName, task.saveMode);
        break;
    }
    controller.setSelectPageArray(task.selectPageArray);
    controller.setFilePathArray(task.filePathArray);
    controller.exec();

    ProjectTaskOutput output;
    output.success = controller.success();
    output.album = controller.outputAlbum();
    if (task.eventType == ProjectSaveLoadPIController::ProjectLoadEvent) {
        output.templateSaveMode = controller.templateSaveMode();
        output.saveFormatVersion = controller.saveFormatVersion();
    }
    return output;
}

bool ProjectTaskServices::loadPageData(TKRAlbumObject&, const QString&, const QList<qint64>&,
                                       foundation::ProgressTask*, int)
{
    return false;
}

bool ProjectTaskServices::savePageData(TKRAlbumObject&, const QString&, const QString&, qint64,
                                       foundation::ProgressTask*, int, int)
{
    return false;
}

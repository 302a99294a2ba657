#pragma once

#include "model/book/BookProjectServices.h"

// What the book asks of the project files, answered by running the project
// task modally. The application installs one at start-up.
class ProjectTaskServices : public BookProjectServices {
public:
    ProjectTaskOutput runProjectTask(const ProjectTask& task) override;
    // Page files are read and written through the page wrapper.
    bool loadPageData(TKRAlbumObject& album, const QString& path, const QList<qint64>& selectPageArray,
                      foundation::ProgressTask* progressCon, int eventType) override;
    bool savePageData(TKRAlbumObject& album, const QString& path, const QString& rootPath, qint64 nPageIndex,
                      foundation::ProgressTask* progressCon, int eventType, int saveMode) override;
};

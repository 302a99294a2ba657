#pragma once

#include "platform/ServiceSlot.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TKRAlbumObject;
class TKRPageObject;
namespace foundation {
class ProgressTask;
} // namespace foundation

// What the book needs of the project files: the project task, run modally
// behind its progress window, and the page-file reader and writer bound to an
// album. The project files install it; with none installed nothing is saved
// or read and every call answers failure.
class BookProjectServices : public platform::ServiceSlot<BookProjectServices> {
public:
    // What a task or the page-file wrapper is asked to do.
    enum EventType {
        SaveProjectEvent = 1,
        OpenProjectEvent = 2,
        SavePageFilesEvent = 3,     // the selected pages as page files
        LoadPageFileEvent = 4,      // one page file into the selected pages
        LoadPageCopyEvent = 5,      // the page-copy buffer into the selected pages
        PageCopyEvent = 6,          // wrapper save: also records the copied page's data-file id
        SaveTemplateProjectEvent = 7,
        DefaultPageDataEvent = 8,   // wrapper load: a product's default page file
        PageTemplateLoadEvent = 10, // a page-template file into the selected pages, replacing their content
        ReadPageSplitEvent = 11,    // pages of a page-split project, one file each
    };

    // The set-up of one task run.
    struct ProjectTask {
        ProjectTask() = default;
        ProjectTask(int event, TKRAlbumObject* forAlbum, const QList<std::shared_ptr<TKRPageObject>>& pages)
            : eventType(event)
            , album(forAlbum)
            , pageArray(pages)
        {
        }

        int eventType = 0;
        TKRAlbumObject* album = nullptr;                   // none for an open
        QList<std::shared_ptr<TKRPageObject>> pageArray;   // the album's pages
        QString fileName;                                  // a file, or the folder when isDirectory
        bool isDirectory = false;
        int saveMode = -1;
        QList<qint64> selectPageArray;                     // page indexes the task works on
        QStringList filePathArray;                         // page files of a page-split read
        // A template project only.
        QString watermarkText;
        bool isLockObject = false;
    };

    // What a finished task hands back.
    struct ProjectTaskOutput {
        bool success = false;
        std::shared_ptr<TKRAlbumObject> album;             // the opened book
        int templateSaveMode = -1;                         // -1: the file is no template project
        qint64 saveFormatVersion = -1;                     // of the file read; -1 when none was
    };

    virtual ~BookProjectServices() = default;

    // Runs the task through the installed project files; a failure when none is installed.
    static ProjectTaskOutput run(const ProjectTask& task)
    {
        BookProjectServices* project = instance();
        return project ? project->runProjectTask(task) : ProjectTaskOutput{};
    }

    // Runs the task modally; returns when it has ended.
    virtual ProjectTaskOutput runProjectTask(const ProjectTask& task) = 0;

    // The page file read into the listed pages of the album; progress may be null.
    virtual bool loadPageData(TKRAlbumObject& album, const QString& path, const QList<qint64>& selectPageArray,
                              foundation::ProgressTask* progressCon, int eventType) = 0;
    // The album's page at nPageIndex written as a page file; rootPath is the path
    // without its extension.
    virtual bool savePageData(TKRAlbumObject& album, const QString& path, const QString& rootPath,
                              qint64 nPageIndex, foundation::ProgressTask* progressCon, int eventType,
                              int saveMode) = 0;
};

#pragma once

#include "foundation/ui/PIController.h"
#include "project/ProjectSaveTransactions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TKRAlbumObject;
class TKRPageObject;

// The progress task every project, page and template file operation runs
// through: configured with one event type, shown modally, and read after the
// modal loop ends. The worker runs exactly one operation; saves go through
// the staging transactions, which this task supplies with the engine's writes.
//
//   ProjectSaveLoadPIController task;
//   task.setType(1, album, album->getPageArray(), path, 4);
//   task.exec();
//   const bool saved = task.success();
//
// Event types: 0 create a book from a spec, 1 save a project, 2 open one,
// 3 save pages, 4 replace pages from a page file, 5 paste a copied page,
// 7 save a template project, 9 save a page template, 10 apply one, 11 read
// pages of a page-split project. Any other type runs nothing.
class ProjectSaveLoadPIController : public PIController, public project::SaveStaging {
public:
    enum EventType {
        ProjectCreateEvent = 0,
        ProjectSaveEvent = 1,
        ProjectLoadEvent = 2,
        PageSaveEvent = 3,
        PageLoadEvent = 4,
        PagePasteEvent = 5,
        TemplateSaveEvent = 7,
        PageTemplateSaveEvent = 9,
        PageTemplateLoadEvent = 10,
        PageSplitLoadEvent = 11,
    };

    explicit ProjectSaveLoadPIController(QWidget* parent = nullptr);
    ~ProjectSaveLoadPIController() override;

    // Configuration, on the main thread before the window loads.
    void setType(int eventType, TKRAlbumObject* album, const QList<std::shared_ptr<TKRPageObject>>& pageArray,
                 const QString& fileName, int saveMode);
    // A page export of several pages into a folder.
    void setTypeAndDirectoryName(int eventType, TKRAlbumObject* album,
                                 const QList<std::shared_ptr<TKRPageObject>>& pageArray,
                                 const QString& directoryName, int saveMode);
    void setTemplateData(TKRAlbumObject* album, const QList<std::shared_ptr<TKRPageObject>>& pageArray,
                         const QString& fileName, const QString& watermarkText, bool isLockObject);
    void setPageTemplateData(int eventType, TKRAlbumObject* album,
                             const QList<std::shared_ptr<TKRPageObject>>& pageArray, const QString& fileName,
                             int saveMode, const QString& watermarkText, bool isLockObject);
    void setSelectPageArray(const QList<qint64>& pages) { m_selectPageArray = pages; }
    void setFilePathArray(const QStringList& paths) { m_filePathArray = paths; }

    // Results, after the modal loop.
    int eventType() const { return m_eventType; }
    // The opened or created book; null for other types and failures.
    std::shared_ptr<TKRAlbumObject> outputAlbum() const;
    // What the operation reports: an album for create and open, else its answer.
    bool success() const;
    int templateSaveMode() const { return m_templateSaveMode; }
    qint64 saveFormatVersion() const { return m_saveFormatVersion; }
    QString errorMessage() const { return m_errorMessage; }

    void showErrorAlert() override;

    // The staging writes of the saves.
    bool writeProject(TKRAlbumObject& album, int saveMode, const QString& stagingFile, const QString& imageFolder,
                      QString* error) override;
    bool writePageSplitProject(TKRAlbumObject& album, const QString& stagingFile, const QString& imageFolder,
                               QString* error) override;
    bool writeTemplateProject(TKRAlbumObject& album, int templateSaveMode, const QString& stagingFile,
                              const QString& imageFolder, const QString& watermarkText, bool isLockObject,
                              QString* error) override;
    bool writePage(TKRAlbumObject& album, const QString& stagingFile, const QString& rootPath, qint64 pageIndex,
                   int saveMode, QString* error) override;
    bool writePageTemplate(TKRAlbumObject& album, const QString& stagingFile, const QString& rootPath,
                           qint64 pageIndex, int saveMode, const QString& watermarkText, bool isLockObject,
                           QString* error) override;
    void engineWorkEnded() override;
    void advanceProgress(double amount) override;
    int threadState() const override { return threadStateFlag(); }

protected:
    void setControllTitlrString() override;
    void setControllStateEndString() override;
    void startThread() override;
    void runThread(std::any inputParam) override;
    void endThread() override;

    // The page loads go through the page wrapper; false with its text.
    bool loadPages(QString* error);

private:
    std::shared_ptr<TKRAlbumObject> projectCreate();
    std::shared_ptr<TKRAlbumObject> projectLoad();
    project::SaveRequest saveRequest() const;
    void finish();

    int m_eventType = -1;
    TKRAlbumObject* m_album = nullptr;
    QList<std::shared_ptr<TKRPageObject>> m_pageArray;
    QString m_fileName;
    int m_saveMode = -1;
    QList<qint64> m_selectPageArray;
    QString m_directoryName;
    QString m_watermarkText;
    bool m_isLockObject = false;
    int m_templateSaveMode = -1;
    QString m_errorTitle;
    QString m_errorMessage;
    QString m_errorButtonTitle;
    qint64 m_saveFormatVersion = 0;
    QStringList m_filePathArray;
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <QtGlobal>

#include <memory>
#include <string>
#include <vector>

class CProject;
class TKRAlbumObject;
namespace foundation {
class ProgressTask;
}

// How the rest of the application runs the single-page operations of the
// project engine: saving one page as a page file or page template, and loading
// page files, page-split pages or a page template onto chosen pages. Every
// call builds its own engine, hands it the album and the caller's progress
// task (none for the album's page copy and a new book's default pages),
// translates the caller's event type into the engine's operation code and
// keeps the engine's error text. Calls run on the caller's thread; only one
// may run in the process at a time.
//
//   TKRProjectWrap wrap;
//   wrap.setAlbum(album);
//   if (!wrap.savePageData(path, root, index, task, 3, saveMode))
//       show(wrap.errMsg());
class TKRProjectWrap {
public:
    TKRProjectWrap() = default;
    TKRProjectWrap(const TKRProjectWrap&) = delete;
    TKRProjectWrap& operator=(const TKRProjectWrap&) = delete;
    virtual ~TKRProjectWrap() = default;

    void setAlbum(std::shared_ptr<TKRAlbumObject> album) { m_album = std::move(album); }
    std::shared_ptr<TKRAlbumObject> album() const { return m_album; }
    // The error text of the last call: the engine's (empty after a success)
    // or the page-template save's link check; null before the first call.
    QString errMsg() const { return m_errMsg; }
    // The format version of the file the last call's engine read; -1 when it
    // read none.
    qint64 saveFormatVersion() const { return m_saveFormatVersion; }

    // Page pageIndex of the album as a page file at path; rootPath is the
    // final path without its extension. Event type 3 (a page save) writes the
    // save mode into the file, any other (the page copy, save mode -1) none.
    bool savePageData(const QString& path, const QString& rootPath, qint64 pageIndex,
                      foundation::ProgressTask* progressCon, qint64 eventType, int saveMode);
    // The same as a page template whose photos carry the watermark text.
    // False, writing nothing, when the book links its photos and one of the
    // page's is missing. The page's photos are given back and the copies
    // deleted whatever the result.
    bool savePageTemplateData(const QString& path, const QString& rootPath, qint64 pageIndex,
                              foundation::ProgressTask* progressCon, qint64 eventType, int saveMode,
                              const QString& watermarkText, bool isLockObject);
    // The page file at path onto the pages at the indexes, in order: event
    // type 4 a replace, 8 a new book's default page, any other a paste.
    bool loadPageData(const QString& path, const QList<qint64>& selectPageArray,
                      foundation::ProgressTask* progressCon, qint64 eventType);
    // Page files of a page-split project onto the pages at the indexes.
    bool loadPageDataInPageSplitFormat(const QStringList& paths, const QList<qint64>& selectPageArray,
                                       foundation::ProgressTask* progressCon);
    // A page template onto the pages at the indexes; the event type is not used.
    bool loadPageTemplateData(const QString& path, const QList<qint64>& selectPageArray,
                              foundation::ProgressTask* progressCon, qint64 eventType);

    // The engine's operation code for a caller's event type.
    static qint64 saveOperationCode(qint64 eventType);
    static qint64 loadOperationCode(qint64 eventType);

protected:
    // The engine of one call; each call runs its operation on it.
    virtual std::unique_ptr<CProject> makeEngine() const;
    // The engine operations, with the operation code already set.
    virtual bool runSavePageData(CProject& engine, const std::string& path, const std::string& rootPath,
                                 qint64 pageIndex, qint64 code);
    virtual bool runSavePageTemplateData(CProject& engine, const std::string& path, const std::string& rootPath,
                                         qint64 pageIndex, qint64 code);
    virtual bool runLoadPageData(CProject& engine, const std::string& path, const std::vector<qint64>& selection,
                                 qint64 code);
    virtual bool runLoadPageDataInPageSplitFormat(CProject& engine, const std::vector<std::string>& paths,
                                                  const std::vector<qint64>& selection);
    virtual bool runLoadPageTemplateData(CProject& engine, const std::string& path,
                                         const std::vector<qint64>& selection);

private:
    // An engine for this call with the album, the task and the operation code.
    std::unique_ptr<CProject> prepareEngine(foundation::ProgressTask* progressCon, qint64 code) const;
    // Keeps the engine's error text and format version.
    bool finish(const CProject& engine, bool result);

    std::shared_ptr<TKRAlbumObject> m_album;
    QString m_errMsg;
    qint64 m_saveFormatVersion = -1;
};

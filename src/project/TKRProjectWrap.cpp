/*
 * Runs one page operation of the engine per call. A public method turns the caller's event type
 * into an operation code, prepareEngine builds a CProject with the album, the progress task and
 * that code, a virtual run hook calls the engine, and finish copies the outcome out before the
 * engine is destroyed. The operation code also goes into a static of CProject, so calls must not
 * overlap. The page-template save adds a link check before the engine and a swap of the page's
 * photos around it.
 */
#include "project/TKRProjectWrap.h"

#include "foundation/TextFormat.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "project/CProject.h"
#include "project/EngineUtil.h"
#include "project/ProjectKeys.h"
#include "project/TemplateWatermark.h"

namespace {

constexpr qint64 kEventPageSave = 3;
constexpr qint64 kEventReplace = 4;
constexpr qint64 kEventDefaultPages = 8;

// Copies the selection in its order, duplicates included, into the container the engine's methods
// take.
std::vector<qint64> indexes(const QList<qint64>& list)
{
    return std::vector<qint64>(list.cbegin(), list.cend());
}

} // namespace

qint64 TKRProjectWrap::saveOperationCode(qint64 eventType)
{
    // Only 3 is a page save; an unknown value counts as a page copy, so 3 gives kEventSavePageFile
    // and 8 gives kEventPageCopy.
    return eventType == kEventPageSave ? CProject::kEventSavePageFile : CProject::kEventPageCopy;
}

qint64 TKRProjectWrap::loadOperationCode(qint64 eventType)
{
    if (eventType == kEventReplace)
        return CProject::kEventLoadPageFile;
    if (eventType == kEventDefaultPages)
        return CProject::kEventDefaultPage;
    // What is neither 4 nor 8 ends here, including the save type 3 and unknown values.
    return CProject::kEventPageCopy;
}

// Separate from prepareEngine, so that a subclass can supply its own engine and still have the
// album, the task and the code set on it.
std::unique_ptr<CProject> TKRProjectWrap::makeEngine() const
{
    return std::make_unique<CProject>();
}

std::unique_ptr<CProject> TKRProjectWrap::prepareEngine(foundation::ProgressTask* progressCon, qint64 code) const
{
    std::unique_ptr<CProject> engine = makeEngine();
    engine->m_album = m_album;
    engine->m_progressTask = progressCon;
    // This member is shared by all engines and keeps the value after the call, until the next
    // prepareEngine overwrites it. The XML page delegate copies it in its constructor, so it has
    // to be set before the operation starts.
    CProject::m_nEventType = code;
    return engine;
}

// Must run while the engine still exists, since both values are copied from it. The result passes
// through unchanged, and an earlier error text is overwritten even when the call succeeded.
bool TKRProjectWrap::finish(const CProject& engine, bool result)
{
    m_errMsg = engine.m_errorMessage;
    m_saveFormatVersion = engine.GetSaveFormatVersion();
    return result;
}

bool TKRProjectWrap::savePageData(const QString& path, const QString& rootPath, qint64 pageIndex,
                                  foundation::ProgressTask* progressCon, qint64 eventType, int saveMode)
{
    const qint64 code = saveOperationCode(eventType);
    std::unique_ptr<CProject> engine = prepareEngine(progressCon, code);
    engine->m_nSaveMode = saveMode;
    const bool result = runSavePageData(*engine, path.toStdString(), rootPath.toStdString(), pageIndex, code);
    return finish(*engine, result);
}

bool TKRProjectWrap::savePageTemplateData(const QString& path, const QString& rootPath, qint64 pageIndex,
                                          foundation::ProgressTask* progressCon, qint64 eventType, int saveMode,
                                          const QString& watermarkText, bool isLockObject)
{
    // Holds one page at most. An index out of range leaves the list empty, which skips the link
    // check, while the engine still gets the index as it came.
    QList<std::shared_ptr<TKRPageObject>> pages;
    if (m_album && pageIndex >= 0 && pageIndex < m_album->getPageArray().size())
        pages.append(m_album->getPageArray().at(pageIndex));

    if (m_album && m_album->saveMode() == project::kModeLinked && !pages.isEmpty() && pages.first()) {
        const QString missing = pages.first()->existAllImageFileFirstPath();
        if (!missing.isEmpty()) {
            // The path is an argument, never part of the format.
            const QString text = platform::LocalizedStrings::localized(project::kStrErrorPageTemplateSaveBrokenLink);
            m_errMsg = foundation::TextFormat::format(text, {foundation::TextFormat::Argument::ofText(missing)})
                           .value_or(text);
            // Leaves before an engine is made, so the static event type and the format version of
            // the previous call stay as they were.
            return false;
        }
    }

    const project::WatermarkSettings settings = project::readWatermarkSettings(watermarkText);
    // The album's own page objects are passed here, so every path from this point on has to reach
    // restorePhotos below.
    const project::WatermarkCopies copies = project::watermarkPhotos(pages, settings, watermarkText, isLockObject);
    const qint64 code = saveOperationCode(eventType);
    std::unique_ptr<CProject> engine = prepareEngine(progressCon, code);
    engine->m_nSaveMode = saveMode;
    engine->m_bTemplate = true;
    bool result = false;
    // Without a complete set of copies the engine does not run. The message is put on the engine
    // all the same, because finish takes the error text from there.
    if (copies.missingCopy)
        engine->m_errorMessage = platform::LocalizedStrings::localized(project::kStrErrorProjectSave);
    else
        result = runSavePageTemplateData(*engine, path.toStdString(), rootPath.toStdString(), pageIndex, code);
    // The photos go back before the copies are deleted, so that the page does not refer to deleted
    // files.
    project::restorePhotos(pages, copies);
    project::deleteCopies(copies);
    return finish(*engine, result);
}

bool TKRProjectWrap::loadPageData(const QString& path, const QList<qint64>& selectPageArray,
                                  foundation::ProgressTask* progressCon, qint64 eventType)
{
    const qint64 code = loadOperationCode(eventType);
    std::unique_ptr<CProject> engine = prepareEngine(progressCon, code);
    const bool result = runLoadPageData(*engine, path.toStdString(), indexes(selectPageArray), code);
    return finish(*engine, result);
}

bool TKRProjectWrap::loadPageDataInPageSplitFormat(const QStringList& paths, const QList<qint64>& selectPageArray,
                                                   foundation::ProgressTask* progressCon)
{
    std::unique_ptr<CProject> engine = prepareEngine(progressCon, CProject::kEventLoadPageFile);
    std::vector<std::string> files;
    files.reserve(size_t(paths.size()));
    for (const QString& path : paths)
        files.push_back(path.toStdString());
    const bool result = runLoadPageDataInPageSplitFormat(*engine, files, indexes(selectPageArray));
    return finish(*engine, result);
}

bool TKRProjectWrap::loadPageTemplateData(const QString& path, const QList<qint64>& selectPageArray,
                                          foundation::ProgressTask* progressCon, qint64)
{
    std::unique_ptr<CProject> engine = prepareEngine(progressCon, CProject::kEventLoadPageFile);
    const bool result = runLoadPageTemplateData(*engine, path.toStdString(), indexes(selectPageArray));
    return finish(*engine, result);
}

bool TKRProjectWrap::runSavePageData(CProject& engine, const std::string& path, const std::string& rootPath,
                                     qint64 pageIndex, qint64 code)
{
    return engine.SavePageData(path, rootPath, pageIndex, code);
}

bool TKRProjectWrap::runSavePageTemplateData(CProject& engine, const std::string& path, const std::string& rootPath,
                                             qint64 pageIndex, qint64 code)
{
    return engine.SavePageTemplateData(path, rootPath, pageIndex, code);
}

bool TKRProjectWrap::runLoadPageData(CProject& engine, const std::string& path, const std::vector<qint64>& selection,
                                     qint64 code)
{
    return engine.LoadPageData(path, selection, code);
}

bool TKRProjectWrap::runLoadPageDataInPageSplitFormat(CProject& engine, const std::vector<std::string>& paths,
                                                      const std::vector<qint64>& selection)
{
    // The same code that loadPageDataInPageSplitFormat gave to prepareEngine; the argument and the
    // static event type have to agree.
    return engine.LoadPageDataInPageSplitFormat(paths, selection, CProject::kEventLoadPageFile);
}

bool TKRProjectWrap::runLoadPageTemplateData(CProject& engine, const std::string& path,
                                             const std::vector<qint64>& selection)
{
    return engine.LoadPageTemplateData(path, selection, CProject::kEventLoadPageFile);
}

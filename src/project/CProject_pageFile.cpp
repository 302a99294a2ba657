#include "project/CProject.h"

#include "foundation/SHA256.h"
#include "foundation/TKRCacheData.h"
#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TextFormat.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/FileDescriptors.h"
#include "platform/LocalizedStrings.h"
#include "platform/TemporaryFolder.h"
#include "project/ConversionRules.h"
#include "project/EngineFiles.h"
#include "project/EngineUtil.h"
#include "project/PageFileLayout.h"
#include "project/PageTemplateLayout.h"
#include "project/PageXmlWriter.h"
#include "project/ProjectBookIndexServices.h"
#include "project/ProjectFileLayout.h"
#include "project/ProjectKeys.h"
#include "project/XmlPageLines.h"
#include "project/XmlPageVocabulary.h"
#include "project/XmlText.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace pagelayout = project::pagelayout;
namespace templatelayout = project::templatelayout;

namespace {

std::string setLine(std::string_view name, bool end)
{
    return project::pagewriter::Spaces(project::pagewriter::kPageIndent) + (end ? "</" : "<") + std::string(name) +
           ">\n";
}

// Folders that hold more than one save's files: a staging folder of that
// name is never deleted.
bool isSharedTemporaryFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    return clean == QLatin1String("/tmp") || clean == QDir::cleanPath(platform::TemporaryFolder::path());
}

} // namespace

bool CProject::RuleConvProcess(TKRPageObject& target, const TKRPageObject& loaded, const QString& loadDir,
                               bool doLink, bool isUndo)
{
    target.convPageObjectForUndo(loaded, loadDir, doLink, isUndo);
    return true;
}

bool CProject::SavePageData(const std::string& pagePath, const std::string& rootPath, qint64 pageIndex,
                            qint64 eventType)
{
    return WritePageFile(pagePath, rootPath, pageIndex, eventType, false);
}

bool CProject::SavePageTemplateData(const std::string& templatePath, const std::string& rootPath, qint64 pageIndex,
                                    qint64 eventType)
{
    return WritePageFile(templatePath, rootPath, pageIndex, eventType, true);
}

namespace {

// One write of a page file (or page template), a step per member. The header
// is built in memory and written once its checksum is in; the document's body
// is streamed into a scratch file and copied behind its root line once the
// root line's checksum is known. Every early end closes what is open and the
// guards remove both scratch files; the page file stays as far as it was
// written, for the caller to discard.
class PageFileWrite {
public:
    PageFileWrite(CProject& engine, const std::string& pagePath, const std::string& rootPath, qint64 pageIndex,
                  qint64 eventType, bool withTemplateFields)
        : m_engine(engine)
        , m_pagePath(pagePath)
        , m_rootPath(rootPath)
        , m_pageIndex(pageIndex)
        , m_eventType(eventType)
        , m_withTemplateFields(withTemplateFields)
        , m_cache(TKRCacheData::cacheFolderPath().toStdString())
        , m_body(m_cache + "/" + project::layout::kSaveCacheFileName)
        , m_thumbnail(m_cache + "/" + pagelayout::kThumbnailFileName)
    {
    }

    bool run()
    {
        using Step = Went (PageFileWrite::*)();
        static constexpr Step kSteps[] = {
            &PageFileWrite::begin,          &PageFileWrite::makeFolders,    &PageFileWrite::openFiles,
            &PageFileWrite::startHeader,    &PageFileWrite::takeThumbnail,  &PageFileWrite::writeHeader,
            &PageFileWrite::copyThumbnail,  &PageFileWrite::writeTemplateFields, &PageFileWrite::writeBody,
            &PageFileWrite::writeDocument,
        };
        for (const Step step : kSteps) {
            const Went went = (this->*step)();
            if (went == Went::On)
                continue;
            m_engine.ClearSlopyStencilArray();
            return went == Went::Stopped;
        }
        m_engine.ClearSlopyStencilArray();
        m_engine.PollStop();
        return true;
    }

private:
    // How a step ended: the write goes on, or ends.
    enum class Went { On, Failed, Stopped };

    Went fail(const QString& key)
    {
        m_engine.m_errorMessage = platform::LocalizedStrings::localized(key);
        return Went::Failed;
    }
    Went onUnlessStopped() const { return m_engine.PollStop() ? Went::Stopped : Went::On; }
    bool stop() const { return m_engine.PollStop(); }

    // 1
    Went begin()
    {
        CProject::m_nEventType = m_eventType;
        m_engine.m_strRootPath = m_rootPath;
        m_engine.MakeSlopyStencilArray();
        m_engine.m_strProjectName = project::Util::GetProjectName(m_pagePath);
        m_staging = project::Util::GetFolderPath(m_pagePath) + "/" + m_engine.m_strProjectName;
        return onUnlessStopped();
    }

    // 2
    Went makeFolders()
    {
        if (!TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(m_pagePath)) ||
            !TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(m_cache + "/tmp")))
            return fail(project::kStrErrorPageSaveDetail);
        const QString stagingFolder = QString::fromStdString(m_staging);
        const QFileInfo info(stagingFolder);
        // No image of an earlier page may stay in the folder this one uses.
        if (info.isDir() && !info.isSymLink() && !isSharedTemporaryFolder(stagingFolder))
            TKRUtils::deleteDirectory(stagingFolder);
        return onUnlessStopped();
    }

    // 3
    Went openFiles()
    {
        m_pageFile.reset(project::OpenForWriting(m_pagePath));
        if (!m_pageFile)
            return fail(project::kStrErrorPageSaveDetail);
        m_body.reset(project::OpenForWriting(m_body.path()));
        if (!m_body)
            return fail(project::kStrErrorPageSaveDetail);
        return onUnlessStopped();
    }

    // 4
    Went startHeader()
    {
        m_header = QByteArray(pagelayout::kHeaderSize, '\0');
        m_header[pagelayout::kVersionOffset] = char(CProject::kFormatVersion);
        m_header[pagelayout::kSaveModeOffset] = char(m_eventType == CProject::kEventPageCopy
                                                         ? pagelayout::kCodeNone
                                                         : pagelayout::SaveModeCode(m_engine.m_nSaveMode));
        std::memcpy(m_header.data() + pagelayout::kChecksumOffset, foundation::kXmlChecksumConstant,
                    pagelayout::kChecksumSize);
        return onUnlessStopped();
    }

    // 5 - 6: the thumbnail's size and checksum go into the header.
    Went takeThumbnail()
    {
        m_thumbnail.remove();
        m_engine.SavePageThumbnail(m_thumbnail.path(), m_pageIndex);
        if (stop())
            return Went::Stopped;
        m_thumbnail.reset(project::OpenForReading(m_thumbnail.path()));
        SHA256 digest;
        if (m_thumbnail) {
            const project::Copy result = project::CopyChunks(
                m_thumbnail.get(), -1, pagelayout::kCopyChunk,
                [&](const char* bytes, std::size_t size) {
                    digest.Push(bytes, quint32(size));
                    m_thumbnailSize += size;
                },
                [this] { return stop(); });
            if (result != project::Copy::Done)
                return result == project::Copy::Stopped ? Went::Stopped : fail(project::kStrErrorPageSaveDetail);
        }
        qToLittleEndian(m_thumbnailSize, m_header.data() + pagelayout::kThumbnailSizeOffset);
        const std::string checksum = project::HexDigest(digest);
        std::memcpy(m_header.data() + pagelayout::kThumbnailChecksumOffset, checksum.data(), pagelayout::kChecksumSize);
        return onUnlessStopped();
    }

    // 7
    Went writeHeader()
    {
        const std::string checksum =
            CProject::CreateStringDataCheckSum(std::string_view(m_header.constData(), std::size_t(m_header.size())));
        std::memcpy(m_header.data() + pagelayout::kChecksumOffset, checksum.data(), pagelayout::kChecksumSize);
        if (!platform::writeAll(m_pageFile.get(), m_header.constData(), std::size_t(m_header.size())))
            return fail(project::kStrErrorPageSaveDetail);
        return onUnlessStopped();
    }

    // 8
    Went copyThumbnail()
    {
        if (m_thumbnail) {
            if (::lseek(m_thumbnail.get(), 0, SEEK_SET) < 0)
                return fail(project::kStrErrorPageSaveDetail);
            quint64 copied = 0;
            const project::Copy result = project::CopyChunks(
                m_thumbnail.get(), m_pageFile.get(), pagelayout::kCopyChunk,
                [&](const char*, std::size_t size) { copied += size; }, [this] { return stop(); });
            if (result != project::Copy::Done)
                return result == project::Copy::Stopped ? Went::Stopped : fail(project::kStrErrorPageSaveDetail);
            // A thumbnail that changed under the copy would not match its checksum.
            if (copied != m_thumbnailSize)
                return fail(project::kStrErrorPageSaveDetail);
        }
        m_thumbnail.remove();
        return onUnlessStopped();
    }

    // 9
    Went writeTemplateFields()
    {
        const QList<std::shared_ptr<TKRPageObject>> pages = m_engine.PagesToSave();
        if (m_pageIndex < 0 || m_pageIndex >= pages.size() || !pages.at(m_pageIndex))
            return fail(project::kStrErrorPageSaveDetail);
        m_page = pages.at(m_pageIndex);
        if (m_withTemplateFields) {
            const std::string fields[templatelayout::kFieldCount] = {
                CProject::GetBookType(), CProject::GetPageSize(), CProject::GetPageNum(),
                CProject::GetFinish(),   CProject::GetColorSpace(), m_page->getPageFileId().toStdString()};
            for (const std::string& field : fields) {
                // Shortening could cut a UTF-8 sequence and name another
                // product: a value without room for its zero byte is refused.
                if (qint64(field.size()) >= templatelayout::kFieldSize)
                    return fail(project::kStrErrorProjectSave);
                if (CProject::SaveStringData(field, m_pageFile.get()) < 0 ||
                    CProject::PaddingProc(m_pageFile.get(), templatelayout::kFieldSize - qint64(field.size())) < 0)
                    return fail(project::kStrErrorProjectSave);
                if (stop())
                    return Went::Stopped;
            }
        }
        if (m_eventType == CProject::kEventPageCopy && m_engine.m_album)
            m_engine.m_album->setPagecopyFileID(m_page->getPageFileId());
        return Went::On;
    }

    // 10 - 11: the document but its root line, into the scratch body and the digest.
    Went writeBody()
    {
        CProject::PushStringData(m_declaration, m_digest);
        CProject::PushStringData(m_hashedRoot, m_digest);
        if (stop())
            return Went::Stopped;
        const TKRPageObject& page = *m_page;
        if (!append(m_engine.CreateBookData()) || !append(m_engine.CreatePageData(page)))
            return fail(project::kStrErrorPageSaveDetail);
        if (const Went went = appendMade(m_engine.CreateWhiteBaseData(page, m_staging, m_eventType)); went != Went::On)
            return went;
        if (const Went went = appendObjects(); went != Went::On)
            return went;
        const std::string pageEnd = project::pagewriter::Spaces(project::pagewriter::kPageFilePageEndIndent) +
                                    std::string(project::pagexml::kPageEndLine);
        if (!append(m_engine.CreateGuideLineData(page, 0, m_eventType)) ||
            !append(m_engine.CreateGroupData(page, m_eventType)) || !append(pageEnd))
            return fail(project::kStrErrorPageSaveDetail);
        if (stop())
            return Went::Stopped;
        if (const Went went = appendSet(project::pagexml::kSloppyBorderSet,
                                        m_engine.CreateSlopyBorderDataForPageData(m_staging, m_eventType, page));
            went != Went::On)
            return went;
        if (stop())
            return Went::Stopped;
        if (const Went went = appendSet(project::pagexml::kMaskSet,
                                        m_engine.CreateStencilDataForPageData(m_staging, m_eventType, page));
            went != Went::On)
            return went;
        if (!append(project::pagewriter::Spaces(project::pagewriter::kBookIndent) +
                    std::string(project::pagexml::kBookEndLine)) ||
            !append(std::string(project::pagexml::kRootEndLine)))
            return fail(project::kStrErrorPageSaveDetail);
        return onUnlessStopped();
    }
    bool append(const std::string& text)
    {
        CProject::PushStringData(text, m_digest);
        return CProject::SaveStringData(text, m_body.get()) >= 0;
    }
    // A part that may have failed to be made, which its text says.
    Went appendMade(const std::string& text)
    {
        if (text == project::kErrorSaveDiskfull)
            return fail(project::kStrErrorProjectSaveDiskfull);
        if (text == project::kErrorCreateData || !append(text))
            return fail(project::kStrErrorPageSaveDetail);
        return Went::On;
    }
    Went appendSet(std::string_view name, const std::string& entries)
    {
        if (entries == project::kErrorSaveDiskfull || entries == project::kErrorCreateData)
            return appendMade(entries);
        if (!append(setLine(name, false)) || !append(entries) || !append(setLine(name, true)))
            return fail(project::kStrErrorPageSaveDetail);
        return Went::On;
    }
    Went appendObjects()
    {
        if (stop())
            return Went::Stopped;
        const int written = m_engine.SaveObjectData(*m_page, m_eventType, m_staging, m_digest, m_body.get());
        if (written == -3) {
            const QString format = platform::LocalizedStrings::localized(project::kStrErrorPageSaveBrokenLink);
            const QString missing = m_page->existAllImageFileFirstPath();
            m_engine.m_errorMessage =
                foundation::TextFormat::format(format, {foundation::TextFormat::Argument::ofText(missing)},
                                               QLatin1Char('.'), true)
                    .value_or(format);
            return Went::Failed;
        }
        if (written < 0)
            return fail(written == -1 ? project::kStrErrorPageSaveDetail : project::kStrErrorProjectSaveDiskfull);
        return onUnlessStopped();
    }

    // 12 - 13: the declaration and the root line with its checksum, then the body.
    Went writeDocument()
    {
        const std::string root = project::FinishXmlChecksum(m_digest, m_hashedRoot);
        if (CProject::SaveStringData(m_declaration, m_pageFile.get()) < 0 ||
            CProject::SaveStringData(root, m_pageFile.get()) < 0)
            return fail(project::kStrErrorPageSaveDetail);
        if (stop())
            return Went::Stopped;
        if (::lseek(m_body.get(), 0, SEEK_SET) < 0)
            return fail(project::kStrErrorPageSaveDetail);
        const project::Copy copied = project::CopyChunks(m_body.get(), m_pageFile.get(), pagelayout::kCopyChunk,
                                                         [](const char*, std::size_t) {}, [this] { return stop(); });
        if (copied != project::Copy::Done)
            return copied == project::Copy::Stopped ? Went::Stopped : fail(project::kStrErrorPageSaveDetail);
        m_body.remove();
        if (::close(m_pageFile.release()) != 0)
            return fail(project::kStrErrorPageSaveDetail);
        return Went::On;
    }

    CProject& m_engine;
    const std::string& m_pagePath;
    const std::string& m_rootPath;
    const qint64 m_pageIndex;
    const qint64 m_eventType;
    const bool m_withTemplateFields;
    const std::string m_cache;
    const std::string m_declaration{project::pagexml::kDeclarationLine};
    const std::string m_hashedRoot = project::PageRootLineForHashing();
    std::string m_staging;
    platform::ScopedDescriptor m_pageFile;
    platform::ScratchFile m_body;
    platform::ScratchFile m_thumbnail;
    QByteArray m_header;
    quint64 m_thumbnailSize = 0;
    std::shared_ptr<TKRPageObject> m_page;
    SHA256 m_digest;
};

} // namespace

bool CProject::WritePageFile(const std::string& pagePath, const std::string& rootPath, qint64 pageIndex,
                             qint64 eventType, bool withTemplateFields)
{
    return PageFileWrite(*this, pagePath, rootPath, pageIndex, eventType, withTemplateFields).run();
}

bool CProject::LoadPageData(const std::string& path, const std::vector<qint64>& selection, qint64 code)
{
    return ReadPageFile(path, selection, code, PageFileKind::Page) != PageRead::Failed;
}

bool CProject::LoadPageTemplateData(const std::string& path, const std::vector<qint64>& selection, qint64 code)
{
    return ReadPageFile(path, selection, code, PageFileKind::Template) != PageRead::Failed;
}

bool CProject::LoadPageDataInPageSplitFormat(const std::vector<std::string>& paths,
                                             const std::vector<qint64>& indexes, qint64 code)
{
    if (paths.size() != indexes.size())
        return false;
    m_nEventType = code;
    const qsizetype pageCount = m_album ? m_album->getPageArray().size() : 0;
    if (indexes.empty() || qsizetype(indexes.size()) > pageCount) {
        m_errorMessage = platform::LocalizedStrings::localized(project::kStrPageReplaceWarningSelectPageUnjust);
        return false;
    }
    if (PollStop())
        return true;

    bool allMatched = true;
    qint64 tenths = 0;
    const qint64 step = 800 / qint64(paths.size());
    for (std::size_t k = 0; k < paths.size(); ++k) {
        SetProgress(double(tenths / 10));
        const PageRead read = ReadPageFile(paths[k], {indexes[k]}, code, PageFileKind::SplitPage);
        if (read == PageRead::Failed)
            return false;
        if (read == PageRead::Stopped)
            return true;
        // The other files still go onto their pages; the read then reports
        // the one that fitted nowhere.
        if (read == PageRead::Unmatched)
            allMatched = false;
        tenths += step;
        SetProgress(double(tenths / 10));
    }
    SetProgress(100);
    if (!allMatched) {
        m_errorMessage = platform::LocalizedStrings::localized(project::kStrPageReplaceWarningLoadData);
        return false;
    }
    if (m_bNotAvailableFont)
        FontAlert();
    if (m_bFontSizeUnderMin)
        ChangeFontSizeAlert();
    PollStop();
    return true;
}

CProject::PageRead CProject::ReadPageFile(const std::string& path, const std::vector<qint64>& selection, qint64 code,
                                          PageFileKind kind)
{
    const bool split = kind == PageFileKind::SplitPage;
    // One page of several reports no progress of its own.
    const auto progress = [&](double value) {
        if (!split)
            SetProgress(value);
    };
    int pageFile = -1;
    int extracted = -1;
    const auto closeAll = [&] {
        project::CloseFile(extracted);
        project::CloseFile(pageFile);
    };
    const auto fail = [&](const QString& key) {
        closeAll();
        ClearSlopyStencilArray();
        m_errorMessage = platform::LocalizedStrings::localized(key);
        return PageRead::Failed;
    };
    const auto stopped = [&] {
        closeAll();
        ClearSlopyStencilArray();
        return PageRead::Stopped;
    };
    const QString& loadDataError = project::kStrPageReplaceWarningLoadData;
    const QString& replaceDisabled = project::kStrPageReplaceWarningReplaceDisable;

    // 1
    m_strProjectName = project::Util::GetProjectName(path);
    m_strFolderPath = project::Util::GetFolderPath(path);
    m_pageData.Clear();
    m_pageData.folderPath = m_strFolderPath;
    m_stencilData.folderPath = m_strFolderPath;
    m_slopyBorderData.folderPath = m_strFolderPath;
    m_nEventType = code;
    progress(0);

    // 2: no index may reach past the page list, whatever the caller checked.
    const TKRAlbumObject::PageList pages = m_album ? m_album->getPageArray() : TKRAlbumObject::PageList{};
    if (selection.empty() || qsizetype(selection.size()) > pages.size())
        return fail(project::kStrPageReplaceWarningSelectPageUnjust);
    for (const qint64 index : selection) {
        if (index < 0 || index >= pages.size() || !pages.at(index))
            return fail(project::kStrPageReplaceWarningSelectPageUnjust);
    }
    if (PollStop())
        return stopped();

    // 3 - 4
    pageFile = project::OpenForReading(path);
    if (pageFile < 0)
        return fail(loadDataError);
    unsigned char header[pagelayout::kHeaderSize];
    if (!platform::readFull(pageFile, header, 1))
        return fail(loadDataError);
    const int version = header[pagelayout::kVersionOffset];
    if (version >= pagelayout::kRefusedVersion)
        return fail(project::kStrErrorPageOpenVersionError);
    m_pageData.version = quint8(version);
    m_stencilData.version = quint8(version);
    m_slopyBorderData.version = quint8(version);
    m_nSaveFormatVersion = version;

    // 5
    if (!platform::readFull(pageFile, header + 1, pagelayout::kHeaderSize - 1))
        return fail(loadDataError);
    const int pageSaveMode = pagelayout::SaveModeFromCode(header[pagelayout::kSaveModeOffset]);
    m_nSaveMode = pageSaveMode;
    const bool linkedBook = m_album && m_album->saveMode() == project::kModeLinked;
    if (kind != PageFileKind::Template && code != kEventDefaultPage && linkedBook &&
        (pageSaveMode == project::kModeSingleFile || pageSaveMode == project::kModePackaged))
        return fail(project::kStrPageReplaceWarningReplaceDisableStyle);
    if (PollStop())
        return stopped();

    // 6 - 7
    {
        const char* field = reinterpret_cast<const char*>(header + pagelayout::kChecksumOffset);
        const std::string stored(field, strnlen(field, pagelayout::kChecksumSize));
        std::string hashed(reinterpret_cast<const char*>(header), pagelayout::kHeaderSize);
        hashed.replace(pagelayout::kChecksumOffset, pagelayout::kChecksumSize, foundation::kXmlChecksumConstant);
        if (CreateStringDataCheckSum(hashed) != stored)
            return fail(loadDataError);
    }
    progress(20);
    const quint64 thumbnailSize = qFromLittleEndian<quint64>(header + pagelayout::kThumbnailSizeOffset);
    struct stat info {};
    if (::fstat(pageFile, &info) != 0 || info.st_size < pagelayout::kHeaderSize ||
        thumbnailSize > quint64(info.st_size - pagelayout::kHeaderSize))
        return fail(loadDataError);
    // A template's text fields are not read: the product comes from its page.
    const qint64 skipped = kind == PageFileKind::Template ? templatelayout::kFieldsSize : 0;
    if (quint64(info.st_size - pagelayout::kHeaderSize) - thumbnailSize < quint64(skipped))
        return fail(loadDataError);
    if (::lseek(pageFile, off_t(pagelayout::kHeaderSize + qint64(thumbnailSize) + skipped), SEEK_SET) < 0)
        return fail(loadDataError);
    if (PollStop())
        return stopped();

    // 8
    const std::string cache = TKRCacheData::cacheFolderPath().toStdString();
    if (!TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(cache + "/tmp")))
        return fail(project::kStrErrorProjectOpen);
    const std::string extractedPath = cache + "/" + pagelayout::kExtractedFileName;
    extracted = project::OpenForWriting(extractedPath);
    if (extracted < 0)
        return fail(loadDataError);
    const project::Copy copied = project::CopyChunks(
        pageFile, extracted, pagelayout::kCopyChunk, [](const char*, std::size_t) {}, [this] { return PollStop(); });
    if (copied != project::Copy::Done)
        return copied == project::Copy::Stopped ? stopped() : fail(loadDataError);
    closeAll();

    // 9 - 10
    if (!TKRSha256::checkXmlSHA256(QString::fromStdString(extractedPath)))
        return fail(loadDataError);
    if (PollStop())
        return stopped();
    m_pageData.payloadMode = pageSaveMode;
    m_pageData.templateDefault = m_bTemplate;
    if (!m_pageData.ReadXMLFile(QString::fromStdString(extractedPath)))
        return fail(loadDataError);

    // 11
    if (project::UsesOldCoverNumbers(version, GetBookType()))
        m_pageData.pageFileID = project::RenumberedOldCover(GetPageSize(), m_pageData.pageFileID);

    // 12: the lists share the record's decorations.
    m_slopyArray = m_pageData.sloppyBorders;
    m_stencilArray = m_pageData.masks;
    const std::unique_ptr<ProjectBookIndexReader> index = ReadBookIndex();
    if (!index)
        return fail(loadDataError);
    progress(30);
    if (PollStop())
        return stopped();

    // 13
    const auto listed = [](const DecorationList& list, qint64 wanted) {
        return std::any_of(list.begin(), list.end(),
                           [wanted](const DecorationRef& entry) { return entry && entry->index == wanted; });
    };
    for (TTKRObjectData& object : m_pageData.objects) {
        TTKRPictData& pict = object.pict;
        const bool kept = object.type == TTKRObjectData::kPhotoBox &&
                          ((pict.decorationKind == 1 && listed(m_pageData.masks, pict.decorationIndex)) ||
                           (pict.decorationKind == 2 && listed(m_pageData.sloppyBorders, pict.decorationIndex)));
        if (!kept) {
            pict.decorationKind = -1;
            pict.decorationIndex = 0;
        }
    }
    progress(40);
    if (PollStop())
        return stopped();

    // 14
    const std::optional<QVariantList> rules = index->ReadConvRuleInfo(m_pageData.bookInfo);
    if (!rules)
        return fail(replaceDisabled);

    // 15
    const QString specPath = TKRUtils::xmlRootFolderPath() + QLatin1Char('/') +
                             index->GetBookSpecFilePath(m_pageData.bookInfo);
    const QString loadedFileId = QString::fromStdString(m_pageData.pageFileID);
    const QVariantMap pageInfo = index->GetSpecPageInfo(specPath, loadedFileId);
    if (pageInfo.isEmpty())
        return fail(replaceDisabled);
    TKRPageObject loaded(0, pageInfo, nullptr);
    progress(50);
    if (PollStop())
        return stopped();

    // 16 - 17
    SetPageData(loaded, 0);
    progress(60);
    const bool doLink = kind != PageFileKind::Template && linkedBook && (code == kEventLoadPageFile || code == kEventDefaultPage) &&
                        pageSaveMode == project::kModeSingleFile;
    const std::string::size_type dot = path.rfind('.');
    const QString loadDir = QString::fromStdString(dot == std::string::npos ? path : path.substr(0, dot));
    if (PollStop())
        return stopped();

    // 18
    bool matched = false;
    qint64 tenths = 600;
    const qint64 step = 300 / qint64(selection.size());
    for (const qint64 targetIndex : selection) {
        TKRPageObject& target = *pages.at(targetIndex);
        const QString targetFileId = target.getPageFileId();
        // Every matching rule pair converts the page once more, and so does
        // its own data-file ID.
        const int conversions = project::CountConversionRuleMatches(*rules, loadedFileId, targetFileId) +
                                (loadedFileId == targetFileId ? 1 : 0);
        for (int k = 0; k < conversions; ++k)
            RuleConvProcess(target, loaded, loadDir, doLink, !split);
        if (conversions > 0) {
            matched = true;
            // Only a page that took its file's content counts as read: an
            // empty page marked read would be written over its file later.
            if (split)
                target.setIsReadPageData(true);
        }
        tenths += step;
        progress(double(tenths / 10));
        if (PollStop())
            return stopped();
    }

    // 19
    progress(100);
    ClearSlopyStencilArray();
    if (split)
        return matched ? PageRead::Matched : PageRead::Unmatched;
    if (!matched)
        return fail(loadDataError);
    if (code != kEventDefaultPage) {
        if (m_bNotAvailableFont)
            FontAlert();
        if (m_bFontSizeUnderMin)
            ChangeFontSizeAlert();
    }
    PollStop();
    return PageRead::Matched;
}

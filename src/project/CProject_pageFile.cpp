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

bool CProject::WritePageFile(const std::string& pagePath, const std::string& rootPath, qint64 pageIndex,
                             qint64 eventType, bool withTemplateFields)
{
    const std::string cache = TKRCacheData::cacheFolderPath().toStdString();
    const std::string saveCachePath = cache + "/" + project::layout::kSaveCacheFileName;
    const std::string thumbnailPath = cache + "/" + pagelayout::kThumbnailFileName;
    int pageFile = -1;
    int body = -1;
    int thumbnail = -1;
    // Every early end closes what is open and removes the scratch files; the
    // page file stays as far as it was written, for the caller to discard.
    const auto cleanUp = [&] {
        project::CloseFile(thumbnail);
        project::CloseFile(body);
        project::CloseFile(pageFile);
        ::unlink(saveCachePath.c_str());
        ::unlink(thumbnailPath.c_str());
        ClearSlopyStencilArray();
    };
    const auto fail = [&](const QString& key) {
        cleanUp();
        m_errorMessage = platform::LocalizedStrings::localized(key);
        return false;
    };
    const auto stopped = [&] {
        cleanUp();
        return true;
    };
    const auto poll = [this] { return PollStop(); };

    // 1
    m_nEventType = eventType;
    m_strRootPath = rootPath;
    MakeSlopyStencilArray();
    SHA256 digest;
    m_strProjectName = project::Util::GetProjectName(pagePath);
    const std::string staging = project::Util::GetFolderPath(pagePath) + "/" + m_strProjectName;
    if (PollStop())
        return stopped();

    // 2
    if (!TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(pagePath)) ||
        !TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(cache + "/tmp")))
        return fail(project::kStrErrorPageSaveDetail);
    {
        const QString stagingFolder = QString::fromStdString(staging);
        const QFileInfo info(stagingFolder);
        // No image of an earlier page may stay in the folder this one uses.
        if (info.isDir() && !info.isSymLink() && !isSharedTemporaryFolder(stagingFolder))
            TKRUtils::deleteDirectory(stagingFolder);
    }
    if (PollStop())
        return stopped();

    // 3
    pageFile = project::OpenForWriting(pagePath);
    if (pageFile < 0)
        return fail(project::kStrErrorPageSaveDetail);
    body = project::OpenForWriting(saveCachePath);
    if (body < 0)
        return fail(project::kStrErrorPageSaveDetail);
    if (PollStop())
        return stopped();

    // 4: the header is built in memory and written once its checksum is in.
    QByteArray header(pagelayout::kHeaderSize, '\0');
    header[pagelayout::kVersionOffset] = char(kFormatVersion);
    header[pagelayout::kSaveModeOffset] =
        char(eventType == kEventPageCopy ? pagelayout::kCodeNone : pagelayout::SaveModeCode(m_nSaveMode));
    std::memcpy(header.data() + pagelayout::kChecksumOffset, foundation::kXmlChecksumConstant,
                pagelayout::kChecksumSize);
    if (PollStop())
        return stopped();

    // 5 - 6
    ::unlink(thumbnailPath.c_str());
    SavePageThumbnail(thumbnailPath, pageIndex);
    if (PollStop())
        return stopped();
    thumbnail = project::OpenForReading(thumbnailPath);
    quint64 thumbnailSize = 0;
    SHA256 thumbnailDigest;
    if (thumbnail >= 0) {
        const project::Copy result = project::CopyChunks(
            thumbnail, -1, pagelayout::kCopyChunk,
            [&](const char* bytes, std::size_t size) {
                thumbnailDigest.Push(bytes, quint32(size));
                thumbnailSize += size;
            },
            poll);
        if (result != project::Copy::Done)
            return result == project::Copy::Stopped ? stopped() : fail(project::kStrErrorPageSaveDetail);
    }
    qToLittleEndian(thumbnailSize, header.data() + pagelayout::kThumbnailSizeOffset);
    const std::string thumbnailChecksum = project::HexDigest(thumbnailDigest);
    std::memcpy(header.data() + pagelayout::kThumbnailChecksumOffset, thumbnailChecksum.data(),
                pagelayout::kChecksumSize);
    if (PollStop())
        return stopped();

    // 7
    const std::string headerChecksum =
        CreateStringDataCheckSum(std::string_view(header.constData(), std::size_t(header.size())));
    std::memcpy(header.data() + pagelayout::kChecksumOffset, headerChecksum.data(), pagelayout::kChecksumSize);
    if (!platform::writeAll(pageFile, header.constData(), std::size_t(header.size())))
        return fail(project::kStrErrorPageSaveDetail);
    if (PollStop())
        return stopped();

    // 8
    if (thumbnail >= 0) {
        if (::lseek(thumbnail, 0, SEEK_SET) < 0)
            return fail(project::kStrErrorPageSaveDetail);
        quint64 copied = 0;
        const project::Copy result = project::CopyChunks(
            thumbnail, pageFile, pagelayout::kCopyChunk, [&](const char*, std::size_t size) { copied += size; },
            poll);
        if (result != project::Copy::Done)
            return result == project::Copy::Stopped ? stopped() : fail(project::kStrErrorPageSaveDetail);
        // A thumbnail that changed under the copy would not match its checksum.
        if (copied != thumbnailSize)
            return fail(project::kStrErrorPageSaveDetail);
        project::CloseFile(thumbnail);
    }
    ::unlink(thumbnailPath.c_str());
    if (PollStop())
        return stopped();

    // 9
    const QList<std::shared_ptr<TKRPageObject>> pages = PagesToSave();
    if (pageIndex < 0 || pageIndex >= pages.size() || !pages.at(pageIndex))
        return fail(project::kStrErrorPageSaveDetail);
    const TKRPageObject& page = *pages.at(pageIndex);
    if (withTemplateFields) {
        const std::string fields[templatelayout::kFieldCount] = {
            GetBookType(), GetPageSize(), GetPageNum(), GetFinish(), GetColorSpace(),
            page.getPageFileId().toStdString()};
        for (const std::string& field : fields) {
            // Shortening could cut a UTF-8 sequence and name another
            // product: a value without room for its zero byte is refused.
            if (qint64(field.size()) >= templatelayout::kFieldSize)
                return fail(project::kStrErrorProjectSave);
            if (SaveStringData(field, pageFile) < 0 ||
                PaddingProc(pageFile, templatelayout::kFieldSize - qint64(field.size())) < 0)
                return fail(project::kStrErrorProjectSave);
            if (PollStop())
                return stopped();
        }
    }
    if (eventType == kEventPageCopy && m_album)
        m_album->setPagecopyFileID(page.getPageFileId());

    // 10
    const std::string declaration(project::pagexml::kDeclarationLine);
    const std::string hashedRoot = project::PageRootLineForHashing();
    PushStringData(declaration, digest);
    PushStringData(hashedRoot, digest);
    if (PollStop())
        return stopped();

    // 11
    const auto append = [&](const std::string& text) {
        PushStringData(text, digest);
        return SaveStringData(text, body) >= 0;
    };
    const auto textFailure = [&](const std::string& text) -> std::optional<QString> {
        if (text == project::kErrorSaveDiskfull)
            return project::kStrErrorProjectSaveDiskfull;
        if (text == project::kErrorCreateData)
            return project::kStrErrorPageSaveDetail;
        return std::nullopt;
    };
    if (!append(CreateBookData()) || !append(CreatePageData(page)))
        return fail(project::kStrErrorPageSaveDetail);
    const std::string whiteBase = CreateWhiteBaseData(page, staging, eventType);
    if (const auto key = textFailure(whiteBase))
        return fail(*key);
    if (!append(whiteBase))
        return fail(project::kStrErrorPageSaveDetail);
    if (PollStop())
        return stopped();
    const int objectsWritten = SaveObjectData(page, eventType, staging, digest, body);
    if (objectsWritten == -3) {
        cleanUp();
        const QString format = platform::LocalizedStrings::localized(project::kStrErrorPageSaveBrokenLink);
        const QString missing = page.existAllImageFileFirstPath();
        m_errorMessage =
            foundation::TextFormat::format(format, {foundation::TextFormat::Argument::ofText(missing)}, QLatin1Char('.'),
                                           true)
                .value_or(format);
        return false;
    }
    if (objectsWritten < 0)
        return fail(objectsWritten == -1 ? project::kStrErrorPageSaveDetail : project::kStrErrorProjectSaveDiskfull);
    if (PollStop())
        return stopped();
    const std::string pageEnd = project::pagewriter::Spaces(project::pagewriter::kPageFilePageEndIndent) +
                                std::string(project::pagexml::kPageEndLine);
    if (!append(CreateGuideLineData(page, 0, eventType)) || !append(CreateGroupData(page, eventType)) ||
        !append(pageEnd))
        return fail(project::kStrErrorPageSaveDetail);
    if (PollStop())
        return stopped();
    const std::string sloppyBorders = CreateSlopyBorderDataForPageData(staging, eventType, page);
    if (const auto key = textFailure(sloppyBorders))
        return fail(*key);
    if (!append(setLine(project::pagexml::kSloppyBorderSet, false)) || !append(sloppyBorders) ||
        !append(setLine(project::pagexml::kSloppyBorderSet, true)))
        return fail(project::kStrErrorPageSaveDetail);
    if (PollStop())
        return stopped();
    const std::string masks = CreateStencilDataForPageData(staging, eventType, page);
    if (const auto key = textFailure(masks))
        return fail(*key);
    if (!append(setLine(project::pagexml::kMaskSet, false)) || !append(masks) ||
        !append(setLine(project::pagexml::kMaskSet, true)) ||
        !append(project::pagewriter::Spaces(project::pagewriter::kBookIndent) +
                std::string(project::pagexml::kBookEndLine)) ||
        !append(std::string(project::pagexml::kRootEndLine)))
        return fail(project::kStrErrorPageSaveDetail);
    if (PollStop())
        return stopped();

    // 12
    const std::string root = project::FinishXmlChecksum(digest, hashedRoot);
    if (SaveStringData(declaration, pageFile) < 0 || SaveStringData(root, pageFile) < 0)
        return fail(project::kStrErrorPageSaveDetail);
    if (PollStop())
        return stopped();

    // 13
    if (::lseek(body, 0, SEEK_SET) < 0)
        return fail(project::kStrErrorPageSaveDetail);
    const project::Copy copied =
        project::CopyChunks(body, pageFile, pagelayout::kCopyChunk, [](const char*, std::size_t) {}, poll);
    if (copied != project::Copy::Done)
        return copied == project::Copy::Stopped ? stopped() : fail(project::kStrErrorPageSaveDetail);
    project::CloseFile(body);
    ::unlink(saveCachePath.c_str());
    const int closing = pageFile;
    pageFile = -1;
    if (::close(closing) != 0)
        return fail(project::kStrErrorPageSaveDetail);
    ClearSlopyStencilArray();
    PollStop();
    return true;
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

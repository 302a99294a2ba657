#include "project/CProject.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/SHA256.h"
#include "foundation/TKRCacheData.h"
#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_system.h"
#include "foundation/TextValues.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/AtomicFile.h"
#include "platform/FileDescriptors.h"
#include "platform/JpegCodec.h"
#include "platform/LocalizedStrings.h"
#include "project/EngineFiles.h"
#include "project/EngineFormat.h"
#include "project/EngineUtil.h"
#include "project/PageXmlWriter.h"
#include "project/XmlPageLines.h"
#include "project/ProjectFileLayout.h"
#include "project/ProjectKeys.h"
#include "project/XmlPageVocabulary.h"
#include "project/XmlText.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemValues.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The save runs on a task's worker, and the page stays the main thread's: a
// copy made there is drawn, so the page and its objects keep nothing of it.
QImage freshlyDrawnThumbnail(const TKRPageObject& page)
{
    return page.drawingCopy()->thumbnailImageInRect(QRectF(QPointF(0, 0), page.getThumbnailSize()));
}

using namespace project::layout;
using project::CloseFile;
using project::Copy;
using project::CopyChunks;
using project::OpenForWriting;

void putLittleEndian(QByteArray& out, qint64 offset, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// The text in a fixed field: its bytes, zero-filled; the caller has checked the length.
void putField(QByteArray& out, qint64 offset, const std::string& text)
{
    std::memcpy(out.data() + offset, text.data(), text.size());
}

quint8 low8(int value) { return quint8(value & 0xFF); }

// The four components of the application's version, missing ones 0.
std::array<quint8, kAppVersionComponents> applicationVersionBytes()
{
    std::array<quint8, kAppVersionComponents> bytes{};
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    for (int i = 0; i < kAppVersionComponents && i < parts.size(); ++i)
        bytes[i] = low8(foundation::intValue(parts.at(i)));
    return bytes;
}

} // namespace

QList<std::shared_ptr<TKRPageObject>> CProject::PagesToSave() const
{
    if (!m_album)
        return {};
    return m_album->getPageArray();
}

std::string CProject::CreateStringDataCheckSum(std::string_view text)
{
    SHA256 digest;
    PushStringData(text, digest);
    return project::HexDigest(digest);
}

qint64 CProject::SaveStringData(std::string_view text, int fileDescriptor)
{
    if (::lseek(fileDescriptor, 0, SEEK_END) < 0)
        return -1;
    if (!platform::writeAll(fileDescriptor, text))
        return -1;
    return qint64(text.size());
}

bool CProject::SavePageThumbnail(const std::string& path, qint64 pageIndex)
{
    const QList<std::shared_ptr<TKRPageObject>> pages = PagesToSave();
    if (pageIndex < 0 || pageIndex >= pages.size() || !pages.at(pageIndex))
        return false;
    TKRPageObject& page = *pages.at(pageIndex);
    // A template project's pages may carry thumbnails of another product's
    // pages; they are drawn afresh.
    QImage image = m_bTemplate ? freshlyDrawnThumbnail(page) : page.thumbnailData();
    if (image.isNull())
        return false;
    return WriteThumbnailJpeg(path, image);
}

bool CProject::SaveDrawnPageThumbnail(const std::string& path, qint64 pageIndex)
{
    const QList<std::shared_ptr<TKRPageObject>> pages = PagesToSave();
    if (pageIndex < 0 || pageIndex >= pages.size() || !pages.at(pageIndex))
        return false;
    const QImage image = freshlyDrawnThumbnail(*pages.at(pageIndex));
    return !image.isNull() && WriteThumbnailJpeg(path, image);
}

bool CProject::WriteThumbnailJpeg(const std::string& path, QImage image)
{
    // Stored upright and without alpha, so every reader shows it as it is.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        flat.setDevicePixelRatio(image.devicePixelRatio());
        {
            QPainter painter(&flat);
            painter.drawImage(0, 0, image);
        }
        image = flat;
    }
    platform::JpegCodec::EncodeOptions options;
    options.quality = 100;
    const QByteArray jpeg = platform::JpegCodec::encode(image, options);
    if (jpeg.isEmpty())
        return false;
    // A scratch file, copied into the project file and removed: no sync.
    return platform::writeCacheFile(QString::fromStdString(path), jpeg);
}

bool CProject::SaveProject(const std::string& path, const std::string& imageFolderPath)
{
    return WriteProjectFile(path, imageFolderPath, false);
}

bool CProject::SaveProjectInPageSplitFormat(const std::string& mainPath, const std::string& rootPath)
{
    m_strRootPath = rootPath;
    m_nSaveMode = project::kModePageSplit;
    // The pages' content and their images go to the page files; the main
    // file has no image folder of its own.
    return WriteProjectFile(mainPath, {}, true);
}

bool CProject::WriteProjectFile(const std::string& path, const std::string& imageFolderPath, bool pageSplit)
{
    // The body (sections, thumbnails, page documents) goes straight into the
    // target behind room left for the header, which is written last; each
    // page document is written as it is made, its root line (which holds the
    // document's checksum) rewritten in place once the document is complete.
    // Each exit goes through one of these: whatever is still open is closed and
    // the scratch files go, so a failed or stopped run leaves only the target
    // (which the caller discards) behind.
    const std::string cache = TKRCacheData::cacheFolderPath().toStdString();
    int target = -1;
    int thumbnail = -1;
    const auto cleanUp = [&] {
        CloseFile(thumbnail);
        CloseFile(target);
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
    m_nEventType = kEventSaveProject;
    // The decorations of a page-split book live in its page files.
    if (!pageSplit)
        MakeSlopyStencilArray();
    m_strFolderPath = project::Util::GetFolderPath(path);
    m_strProjectName = project::Util::GetProjectName(path);
    const QList<std::shared_ptr<TKRPageObject>> pages = PagesToSave();
    const qint64 pageCount = pages.size();
    if (pageCount > kMaxPages)
        return fail(project::kStrErrorProjectSave);

    // 2 - 4
    if (!TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(path)))
        return fail(project::kStrErrorProjectSave);
    if (PollStop())
        return stopped();
    if (!TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(cache + "/tmp")))
        return fail(project::kStrErrorProjectSave);
    const QString staging = QString::fromStdString(imageFolderPath);
    if (!staging.isEmpty()) {
        if (QFileInfo(staging).isDir() && !QFileInfo(staging).isSymLink()) {
            TKRUtils::deleteDirectory(staging);
            if (PollStop())
                return stopped();
        }
        if (!TKRUtils::makeDirectoryFromFilePath(staging))
            return fail(project::kStrErrorProjectSave);
    }

    // The folder records go into the header; the header's size is known now.
    QStringList folders;
    if (!m_bTemplate) {
        if (AppDelegateServices* delegate = AppDelegateServices::instance())
            for (const QString& folder : delegate->folderPathList()) {
                // Beyond what one record or the count byte holds, the tab is
                // kept by the palettes only.
                if (folders.size() < kMaxFolderRecords && folder.toUtf8().size() <= kFolderRecordSize)
                    folders.append(folder);
            }
    }
    const qint64 pageTableOffset = PageTableOffset(kFormatVersion, int(folders.size()));
    const qint64 headerSize = pageTableOffset + kPageEntrySize * pageCount;

    // 5
    target = OpenForWriting(path);
    if (target < 0 || ::ftruncate(target, off_t(headerSize)) != 0 || ::lseek(target, 0, SEEK_END) < 0)
        return fail(project::kStrErrorProjectSave);
    const int body = target;
    SetProgress(0);

    // 6: the sections, appended to the body.
    std::array<quint64, kSectionCount> sectionSizes{};
    const auto sectionFailure = [&](qint64 written, bool diskFullCounts) {
        return fail(diskFullCounts && written == -2 ? project::kStrErrorProjectSaveDiskfull
                                                    : project::kStrErrorProjectSave);
    };
    qint64 written = 0;
    if (!pageSplit) {
        written = SaveStencilData(imageFolderPath, body);
        if (written < 0)
            return sectionFailure(written, true);
        sectionSizes[0] = quint64(written);
        SetProgress(7);
        written = SaveSlopyBorderData(imageFolderPath, body);
        if (written < 0)
            return sectionFailure(written, true);
        sectionSizes[1] = quint64(written);
        SetProgress(14);
    } else {
        SetProgress(20);
    }
    written = SaveOrganizerThumnailData(imageFolderPath, body);
    if (written < 0)
        return sectionFailure(written, false);
    sectionSizes[2] = quint64(written);
    SetProgress(pageSplit ? 26 : 20);
    written = SavePirolexInfoData(body);
    if (written < 0)
        return sectionFailure(written, false);
    sectionSizes[3] = quint64(written);
    SetProgress(pageSplit ? 32 : 26);

    // 7: thumbnails.
    std::vector<quint64> thumbnailSizes(pageCount, 0);
    std::vector<std::string> thumbnailChecksums(pageCount);
    std::vector<quint64> documentSizes(pageCount, 0);
    qint64 tenths = pageSplit ? 320 : 260;
    for (qint64 k = 0; k < pageCount; ++k) {
        if (IsCancel()) {
            cleanUp();
            return false;
        }
        const std::string thumbnailPath = cache + "/" + project::Format(kThumbnailFileFormat, int(k));
        // A page nobody has looked at yet has no thumbnail: a new book's
        // pages get theirs only once shown, and the book must still save.
        if (!SavePageThumbnail(thumbnailPath, k) && !SaveDrawnPageThumbnail(thumbnailPath, k))
            return fail(project::kStrErrorProjectSave);
        thumbnail = project::OpenForReading(thumbnailPath);
        if (thumbnail < 0) {
            // The page still opens; its thumbnail is simply absent.
            thumbnailChecksums[k] = CreateStringDataCheckSum({});
            if (SaveStringData({}, body) < 0)
                return fail(project::kStrErrorProjectSave);
        } else {
            SHA256 digest;
            quint64 copied = 0;
            const Copy result = CopyChunks(
                thumbnail, body, kThumbnailCopyChunk,
                [&](const char* bytes, std::size_t size) {
                    digest.Push(bytes, quint32(size));
                    copied += size;
                },
                poll);
            if (result != Copy::Done)
                return result == Copy::Stopped ? stopped() : fail(project::kStrErrorProjectSave);
            CloseFile(thumbnail);
            thumbnailSizes[k] = copied;
            thumbnailChecksums[k] = project::HexDigest(digest);
        }
        ::unlink(thumbnailPath.c_str());
        if (PollStop())
            return stopped();
        tenths += 100 / pageCount;
        SetProgress(double(tenths / 10));
    }

    // 8: the identifier file, an outside input: one that does not read as
    // INI is as good as none.
    SetProgress(30);
    std::optional<TKRUtils::IniSection> idSet;
    {
        const QString idSetPath = TKRUtils::appUserRootFolderPath() + QLatin1Char('/') +
                                  QString::fromStdString(m_strProjectName) + QLatin1Char('.') +
                                  QLatin1String(kIdSetExtension);
        if (QFileInfo(idSetPath).isFile()) {
            foundation::FileError error{};
            const std::optional<TKRUtils::IniDocument> document = TKRUtils::readWindowsIniFile(idSetPath, &error);
            if (document && document->contains(project::kIdSetSection))
                idSet = document->value(project::kIdSetSection);
        }
    }
    const TKRUtils::IniSection* pageIds = idSet ? &*idSet : nullptr;

    // 9: page documents.
    const std::string hashedRoot = project::PageRootLineForHashing();
    const std::string pageEnd = project::pagewriter::Spaces(project::pagewriter::kProjectPageEndIndent) +
                                std::string(project::pagexml::kPageEndLine);
    const std::string rootEnd(project::pagexml::kRootEndLine);
    const std::string declaration(project::pagexml::kDeclarationLine);
    tenths = 300;
    for (qint64 k = 0; k < pageCount; ++k) {
        TKRPageObject& page = *pages.at(k);
        SHA256 digest;
        PushStringData(declaration, digest);
        PushStringData(hashedRoot, digest);
        const std::string pageLine = CreatePageData(page, pageIds);
        PushStringData(pageLine, digest);
        // A page-split main file keeps only what opening the book needs; the
        // page's content is in its page file.
        std::string whiteBase;
        if (!pageSplit) {
            whiteBase = CreateWhiteBaseData(page, imageFolderPath, kEventSaveProject);
            if (whiteBase == project::kErrorSaveDiskfull)
                return fail(project::kStrErrorProjectSaveDiskfull);
            if (whiteBase == project::kErrorCreateData)
                return fail(project::kStrErrorPageSaveDetail);
            PushStringData(whiteBase, digest);
        }

        // The document's head, its root line holding the checksum's
        // placeholder until the rest is written.
        const off_t documentStart = ::lseek(body, 0, SEEK_END);
        if (documentStart < 0)
            return fail(project::kStrErrorProjectSave);
        const off_t rootAt = documentStart + off_t(declaration.size());
        const std::string* const head[] = {&declaration, &hashedRoot, &pageLine, &whiteBase};
        for (const std::string* piece : head) {
            if (!platform::writeAll(body, *piece))
                return fail(project::kStrErrorProjectSave);
        }
        const int objects = body;
        int result = 0;
        if (!pageSplit) {
            result = SaveObjectData(page, kEventSaveProject, imageFolderPath, digest, objects);
            if (result < 0)
                return fail(result == -1 ? project::kStrErrorProjectSave : project::kStrErrorProjectSaveDiskfull);
            if (PollStop())
                return stopped();
        }
        result = SaveOrganizerData(page, 0, imageFolderPath, digest, objects);
        if (result < 0)
            return fail(result == -1 ? project::kStrErrorPageSaveDetail : project::kStrErrorProjectSaveDiskfull);
        if (PollStop())
            return stopped();

        const std::string tail =
            pageSplit ? CreateProofSystemData(page, kEventSaveProject) + pageEnd + rootEnd
                      : CreateGuideLineData(page, 0, kEventSaveProject) + CreateProofSystemData(page, kEventSaveProject) +
                            CreateGroupData(page, kEventSaveProject) + pageEnd + rootEnd;
        PushStringData(tail, digest);
        const std::string root = project::FinishXmlChecksum(digest, hashedRoot);
        if (PollStop())
            return stopped();

        if (root.size() != hashedRoot.size() || !platform::writeAll(body, tail)
            || ::pwrite(body, root.data(), root.size(), rootAt) != ssize_t(root.size()))
            return fail(project::kStrErrorProjectSave);
        const off_t documentEnd = ::lseek(body, 0, SEEK_END);
        if (documentEnd < 0)
            return fail(project::kStrErrorProjectSave);
        documentSizes[k] = quint64(documentEnd - documentStart);
        tenths += 300 / pageCount;
        SetProgress(double(tenths / 10));
        if (PollStop())
            return stopped();
    }

    // 10 - 13: the header, built whole (it is small) and written in one go.
    if (!pageSplit)
        SetProgress(60);
    const std::string codes[kStringFieldCount] = {GetFileID(pageIds), GetBookType(), GetPageSize(),
                                                  GetPageNum(), GetFinish(), GetColorSpace()};
    for (const std::string& code : codes) {
        // A longer text would shift every field after it.
        if (qint64(code.size()) > kStringFieldSize)
            return fail(project::kStrErrorProjectSave);
    }
    QByteArray header(headerSize, '\0');
    header[kVersionOffset] = char(kFormatVersion);
    for (int i = 0; i < kStringFieldCount; ++i)
        header[kCodeLengthsOffset + i] = char(low8(int(codes[i].size())));
    header[kPageCountOffset] = char(pageCount);
    const auto version = applicationVersionBytes();
    for (int i = 0; i < kAppVersionComponents; ++i)
        header[kAppVersionOffset + i] = char(version[i]);
    if (PollStop())
        return stopped();
    header[kPlatformOffset] = char(kPlatformCode);
    header[kSaveModeOffset] = char(SaveModeCode(m_nSaveMode));
    header[kDisplayModeOffset] = char(low8(AppDelegateState::sharedInstance().displayMode()));
    header[kTemplateSaveModeOffset] = char(m_bTemplate ? TemplateSaveModeCode(m_nTemplateSaveMode) : 0);
    std::memcpy(header.data() + kChecksumOffset, foundation::kXmlChecksumConstant, kChecksumSize);
    for (int i = 0; i < kStringFieldCount; ++i)
        putField(header, kStringsOffset + kStringFieldSize * i, codes[i]);
    if (PollStop())
        return stopped();
    const qint32 bookQueueId = TKRConfigurationData::sharedInstance().configurationIntData(
        TKRConfigurationData::kProofBookInfo, TKRConfigurationData::ProofBookInfoKey::BookQueueID);
    putLittleEndian(header, kBookQueueIdOffset, quint32(bookQueueId), 4);
    header[kWordSizeOffset] = char(low8(TKRUtils::getOSBitNum()));
    header[kFolderCountOffset] = char(folders.size());
    const TKRSystemValues& system = TKRSystemValues::sharedInstance();
    int systemPart = 0;
    for (const char* name : {"os-version-major", "os-version-minor", "os-version-revision"})
        header[kSystemVersionOffset + systemPart++] =
            char(low8(foundation::intValue(system.getSystemValue(QString::fromLatin1(name)))));
    header[kHandOverFlagOffset] =
        char(!pageSplit && AppDelegateState::sharedInstance().isMoveOrganizerFromTemplate() ? 1 : 0);
    // A page-split save goes on counting from its page documents.
    if (pageSplit) {
        tenths += 100;
        SetProgress(double(tenths / 10));
    } else {
        SetProgress(70);
    }
    for (int i = 0; i < kSectionCount; ++i)
        putLittleEndian(header, kSectionSizesOffset + 8 * i, sectionSizes[i], 8);
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QByteArray bytes = folders.at(i).toUtf8();
        std::memcpy(header.data() + kHeaderSize + kFolderRecordSize * i, bytes.constData(), bytes.size());
    }

    // 14: the page table.
    if (!pageSplit)
        tenths = 700;
    for (qint64 k = 0; k < pageCount; ++k) {
        if (IsCancel()) {
            cleanUp();
            return false;
        }
        const qint64 entry = pageTableOffset + kPageEntrySize * k;
        putLittleEndian(header, entry + kPageEntryThumbnailSizeOffset, thumbnailSizes[k], 8);
        putLittleEndian(header, entry + kPageEntryDocumentSizeOffset, documentSizes[k], 8);
        std::memcpy(header.data() + entry + kPageEntryChecksumOffset, thumbnailChecksums[k].data(), kChecksumSize);
        if (PollStop())
            return stopped();
        tenths += 100 / pageCount;
        SetProgress(double(tenths / 10));
    }
    // 15: the header checksum, over the header alone.
    SetProgress(80);
    {
        SHA256 digest;
        CProject::PushStringData(std::string_view(header.constData(), std::size_t(header.size())), digest);
        const std::string checksum = project::HexDigest(digest);
        std::memcpy(header.data() + kChecksumOffset, checksum.data(), kChecksumSize);
        if (PollStop())
            return stopped();
    }

    // 16: the header in the room left for it before the body.
    SetProgress(90);
    if (PollStop())
        return stopped();
    if (::pwrite(target, header.constData(), size_t(header.size()), 0) != ssize_t(header.size()))
        return fail(project::kStrErrorProjectSave);

    // 17
    if (::close(target) != 0) {
        target = -1;
        return fail(project::kStrErrorProjectSave);
    }
    target = -1;
    SetProgress(100);
    ClearSlopyStencilArray();
    PollStop();
    return true;
}

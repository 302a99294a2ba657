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

namespace {

// One write of a project file, a step per member. The body (sections,
// thumbnails, page documents) goes straight into the target behind room left
// for the header, which is written last; each page document is written as it
// is made, its root line (which holds the document's checksum) rewritten in
// place once the document is complete. What a step leaves open is closed when
// the write goes, and each scratch thumbnail is removed by its guard, so a
// failed or stopped run leaves only the target (which the caller discards).
class ProjectFileWrite {
public:
    ProjectFileWrite(CProject& engine, const std::string& path, const std::string& imageFolderPath, bool pageSplit)
        : m_engine(engine)
        , m_path(path)
        , m_imageFolderPath(imageFolderPath)
        , m_pageSplit(pageSplit)
        , m_cache(TKRCacheData::cacheFolderPath().toStdString())
    {
    }

    bool run()
    {
        using Step = Went (ProjectFileWrite::*)();
        static constexpr Step kSteps[] = {
            &ProjectFileWrite::takePages,          &ProjectFileWrite::makeFolders,
            &ProjectFileWrite::measureHeader,      &ProjectFileWrite::openTarget,
            &ProjectFileWrite::appendSections,     &ProjectFileWrite::appendThumbnails,
            &ProjectFileWrite::readIdentifierFile, &ProjectFileWrite::appendPageDocuments,
            &ProjectFileWrite::fillHeader,         &ProjectFileWrite::fillPageTable,
            &ProjectFileWrite::stampHeader,        &ProjectFileWrite::writeHeader,
        };
        for (const Step step : kSteps) {
            switch ((this->*step)()) {
            case Went::On:
                continue;
            case Went::Stopped:
                return true;
            case Went::Failed:
            case Went::Cancelled:
                return false;
            }
        }
        return true;
    }

private:
    // How a step ended: the write goes on, or ends.
    enum class Went { On, Failed, Stopped, Cancelled };

    Went fail(const QString& key)
    {
        m_engine.m_errorMessage = platform::LocalizedStrings::localized(key);
        return Went::Failed;
    }
    void advance(qint64 tenths)
    {
        m_tenths += tenths;
        m_engine.SetProgress(double(m_tenths / 10));
    }

    // 1
    Went takePages()
    {
        CProject::m_nEventType = CProject::kEventSaveProject;
        // The decorations of a page-split book live in its page files.
        if (!m_pageSplit)
            m_engine.MakeSlopyStencilArray();
        m_engine.m_strFolderPath = project::Util::GetFolderPath(m_path);
        m_engine.m_strProjectName = project::Util::GetProjectName(m_path);
        m_pages = m_engine.PagesToSave();
        m_pageCount = m_pages.size();
        if (m_pageCount > kMaxPages)
            return fail(project::kStrErrorProjectSave);
        return Went::On;
    }

    // 2 - 4
    Went makeFolders()
    {
        if (!TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(m_path)))
            return fail(project::kStrErrorProjectSave);
        if (m_engine.PollStop())
            return Went::Stopped;
        if (!TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(m_cache + "/tmp")))
            return fail(project::kStrErrorProjectSave);
        const QString staging = QString::fromStdString(m_imageFolderPath);
        if (!staging.isEmpty()) {
            if (QFileInfo(staging).isDir() && !QFileInfo(staging).isSymLink()) {
                TKRUtils::deleteDirectory(staging);
                if (m_engine.PollStop())
                    return Went::Stopped;
            }
            if (!TKRUtils::makeDirectoryFromFilePath(staging))
                return fail(project::kStrErrorProjectSave);
        }
        return Went::On;
    }

    // The folder records go into the header; the header's size is known now.
    Went measureHeader()
    {
        if (!m_engine.m_bTemplate) {
            if (AppDelegateServices* delegate = AppDelegateServices::instance())
                for (const QString& folder : delegate->folderPathList()) {
                    // Beyond what one record or the count byte holds, the tab is
                    // kept by the palettes only.
                    if (m_folders.size() < kMaxFolderRecords && folder.toUtf8().size() <= kFolderRecordSize)
                        m_folders.append(folder);
                }
        }
        m_pageTableOffset = PageTableOffset(CProject::kFormatVersion, int(m_folders.size()));
        m_headerSize = m_pageTableOffset + kPageEntrySize * m_pageCount;
        return Went::On;
    }

    // 5
    Went openTarget()
    {
        m_target.reset(OpenForWriting(m_path));
        if (!m_target || ::ftruncate(m_target.get(), off_t(m_headerSize)) != 0
            || ::lseek(m_target.get(), 0, SEEK_END) < 0)
            return fail(project::kStrErrorProjectSave);
        m_engine.SetProgress(0);
        return Went::On;
    }

    // 6: the sections, appended to the body. A full staging disk counts only
    // for the decoration sets, which copy images.
    Went appendSection(int section, qint64 written, bool diskFullCounts, int progress)
    {
        if (written < 0)
            return fail(diskFullCounts && written == -2 ? project::kStrErrorProjectSaveDiskfull
                                                        : project::kStrErrorProjectSave);
        m_sectionSizes[section] = quint64(written);
        m_engine.SetProgress(progress);
        return Went::On;
    }
    Went appendSections()
    {
        const int body = m_target.get();
        if (!m_pageSplit) {
            if (appendSection(0, m_engine.SaveStencilData(m_imageFolderPath, body), true, 7) != Went::On
                || appendSection(1, m_engine.SaveSlopyBorderData(m_imageFolderPath, body), true, 14) != Went::On)
                return Went::Failed;
        } else {
            m_engine.SetProgress(20);
        }
        if (appendSection(2, m_engine.SaveOrganizerThumnailData(m_imageFolderPath, body), false,
                          m_pageSplit ? 26 : 20) != Went::On
            || appendSection(3, m_engine.SavePirolexInfoData(body), false, m_pageSplit ? 32 : 26) != Went::On)
            return Went::Failed;
        return Went::On;
    }

    // 7: thumbnails.
    Went appendThumbnails()
    {
        m_thumbnailSizes.assign(std::size_t(m_pageCount), 0);
        m_thumbnailChecksums.assign(std::size_t(m_pageCount), {});
        m_tenths = m_pageSplit ? 320 : 260;
        for (qint64 k = 0; k < m_pageCount; ++k) {
            if (m_engine.IsCancel())
                return Went::Cancelled;
            if (const Went went = appendThumbnail(k); went != Went::On)
                return went;
            advance(100 / m_pageCount);
        }
        return Went::On;
    }
    Went appendThumbnail(qint64 k)
    {
        platform::ScratchFile scratch(m_cache + "/" + project::Format(kThumbnailFileFormat, int(k)));
        // A page nobody has looked at yet has no thumbnail: a new book's
        // pages get theirs only once shown, and the book must still save.
        if (!m_engine.SavePageThumbnail(scratch.path(), k) && !m_engine.SaveDrawnPageThumbnail(scratch.path(), k))
            return fail(project::kStrErrorProjectSave);
        scratch.reset(project::OpenForReading(scratch.path()));
        if (!scratch) {
            // The page still opens; its thumbnail is simply absent.
            m_thumbnailChecksums[k] = CProject::CreateStringDataCheckSum({});
            if (CProject::SaveStringData({}, m_target.get()) < 0)
                return fail(project::kStrErrorProjectSave);
        } else {
            SHA256 digest;
            quint64 copied = 0;
            const Copy result = CopyChunks(
                scratch.get(), m_target.get(), kThumbnailCopyChunk,
                [&](const char* bytes, std::size_t size) {
                    digest.Push(bytes, quint32(size));
                    copied += size;
                },
                [this] { return m_engine.PollStop(); });
            if (result != Copy::Done)
                return result == Copy::Stopped ? Went::Stopped : fail(project::kStrErrorProjectSave);
            m_thumbnailSizes[k] = copied;
            m_thumbnailChecksums[k] = project::HexDigest(digest);
        }
        scratch.remove();
        return m_engine.PollStop() ? Went::Stopped : Went::On;
    }

    // 8: the identifier file, an outside input: one that does not read as
    // INI is as good as none.
    Went readIdentifierFile()
    {
        m_engine.SetProgress(30);
        const QString idSetPath = TKRUtils::appUserRootFolderPath() + QLatin1Char('/') +
                                  QString::fromStdString(m_engine.m_strProjectName) + QLatin1Char('.') +
                                  QLatin1String(kIdSetExtension);
        if (QFileInfo(idSetPath).isFile()) {
            foundation::FileError error{};
            const std::optional<TKRUtils::IniDocument> document = TKRUtils::readWindowsIniFile(idSetPath, &error);
            if (document && document->contains(project::kIdSetSection))
                m_idSet = document->value(project::kIdSetSection);
        }
        m_pageIds = m_idSet ? &*m_idSet : nullptr;
        return Went::On;
    }

    // 9: page documents.
    Went appendPageDocuments()
    {
        m_documentSizes.assign(std::size_t(m_pageCount), 0);
        m_tenths = 300;
        for (qint64 k = 0; k < m_pageCount; ++k) {
            if (const Went went = appendPageDocument(k); went != Went::On)
                return went;
            advance(300 / m_pageCount);
            if (m_engine.PollStop())
                return Went::Stopped;
        }
        return Went::On;
    }
    Went appendPageDocument(qint64 k)
    {
        const int body = m_target.get();
        TKRPageObject& page = *m_pages.at(k);
        SHA256 digest;
        CProject::PushStringData(m_declaration, digest);
        CProject::PushStringData(m_hashedRoot, digest);
        const std::string pageLine = m_engine.CreatePageData(page, m_pageIds);
        CProject::PushStringData(pageLine, digest);
        // A page-split main file keeps only what opening the book needs; the
        // page's content is in its page file.
        std::string whiteBase;
        if (!m_pageSplit) {
            whiteBase = m_engine.CreateWhiteBaseData(page, m_imageFolderPath, CProject::kEventSaveProject);
            if (whiteBase == project::kErrorSaveDiskfull)
                return fail(project::kStrErrorProjectSaveDiskfull);
            if (whiteBase == project::kErrorCreateData)
                return fail(project::kStrErrorPageSaveDetail);
            CProject::PushStringData(whiteBase, digest);
        }

        // The document's head, its root line holding the checksum's
        // placeholder until the rest is written.
        const off_t documentStart = ::lseek(body, 0, SEEK_END);
        if (documentStart < 0)
            return fail(project::kStrErrorProjectSave);
        const off_t rootAt = documentStart + off_t(m_declaration.size());
        const std::string* const head[] = {&m_declaration, &m_hashedRoot, &pageLine, &whiteBase};
        for (const std::string* piece : head) {
            if (!platform::writeAll(body, *piece))
                return fail(project::kStrErrorProjectSave);
        }
        if (const Went went = appendPageSets(page, digest); went != Went::On)
            return went;

        const std::string tail = m_pageSplit
            ? m_engine.CreateProofSystemData(page, CProject::kEventSaveProject) + m_pageEnd + m_rootEnd
            : m_engine.CreateGuideLineData(page, 0, CProject::kEventSaveProject) +
                  m_engine.CreateProofSystemData(page, CProject::kEventSaveProject) +
                  m_engine.CreateGroupData(page, CProject::kEventSaveProject) + m_pageEnd + m_rootEnd;
        CProject::PushStringData(tail, digest);
        const std::string root = project::FinishXmlChecksum(digest, m_hashedRoot);
        if (m_engine.PollStop())
            return Went::Stopped;
        if (root.size() != m_hashedRoot.size() || !platform::writeAll(body, tail)
            || ::pwrite(body, root.data(), root.size(), rootAt) != ssize_t(root.size()))
            return fail(project::kStrErrorProjectSave);
        const off_t documentEnd = ::lseek(body, 0, SEEK_END);
        if (documentEnd < 0)
            return fail(project::kStrErrorProjectSave);
        m_documentSizes[k] = quint64(documentEnd - documentStart);
        return Went::On;
    }
    // The object set (not in a page-split main file) and the organizer set,
    // streamed into the body and the document's digest.
    Went appendPageSets(const TKRPageObject& page, SHA256& digest)
    {
        const int objects = m_target.get();
        int result = 0;
        if (!m_pageSplit) {
            result = m_engine.SaveObjectData(page, CProject::kEventSaveProject, m_imageFolderPath, digest, objects);
            if (result < 0)
                return fail(result == -1 ? project::kStrErrorProjectSave : project::kStrErrorProjectSaveDiskfull);
            if (m_engine.PollStop())
                return Went::Stopped;
        }
        result = m_engine.SaveOrganizerData(page, 0, m_imageFolderPath, digest, objects);
        if (result < 0)
            return fail(result == -1 ? project::kStrErrorPageSaveDetail : project::kStrErrorProjectSaveDiskfull);
        return m_engine.PollStop() ? Went::Stopped : Went::On;
    }

    // 10 - 13: the header, built whole (it is small) and written in one go.
    Went fillHeader()
    {
        if (!m_pageSplit)
            m_engine.SetProgress(60);
        const std::string codes[kStringFieldCount] = {m_engine.GetFileID(m_pageIds), CProject::GetBookType(),
                                                      CProject::GetPageSize(),        CProject::GetPageNum(),
                                                      CProject::GetFinish(),          CProject::GetColorSpace()};
        for (const std::string& code : codes) {
            // A longer text would shift every field after it.
            if (qint64(code.size()) > kStringFieldSize)
                return fail(project::kStrErrorProjectSave);
        }
        m_header = QByteArray(m_headerSize, '\0');
        m_header[kVersionOffset] = char(CProject::kFormatVersion);
        for (int i = 0; i < kStringFieldCount; ++i)
            m_header[kCodeLengthsOffset + i] = char(low8(int(codes[i].size())));
        m_header[kPageCountOffset] = char(m_pageCount);
        const auto version = applicationVersionBytes();
        for (int i = 0; i < kAppVersionComponents; ++i)
            m_header[kAppVersionOffset + i] = char(version[i]);
        if (m_engine.PollStop())
            return Went::Stopped;
        fillModes();
        std::memcpy(m_header.data() + kChecksumOffset, foundation::kXmlChecksumConstant, kChecksumSize);
        for (int i = 0; i < kStringFieldCount; ++i)
            putField(m_header, kStringsOffset + kStringFieldSize * i, codes[i]);
        if (m_engine.PollStop())
            return Went::Stopped;
        fillRunFields();
        // A page-split save goes on counting from its page documents.
        if (m_pageSplit)
            advance(100);
        else
            m_engine.SetProgress(70);
        for (int i = 0; i < kSectionCount; ++i)
            putLittleEndian(m_header, kSectionSizesOffset + 8 * i, m_sectionSizes[i], 8);
        for (qsizetype i = 0; i < m_folders.size(); ++i) {
            const QByteArray bytes = m_folders.at(i).toUtf8();
            std::memcpy(m_header.data() + kHeaderSize + kFolderRecordSize * i, bytes.constData(), bytes.size());
        }
        return Went::On;
    }
    void fillModes()
    {
        m_header[kPlatformOffset] = char(kPlatformCode);
        m_header[kSaveModeOffset] = char(SaveModeCode(m_engine.m_nSaveMode));
        m_header[kDisplayModeOffset] = char(low8(AppDelegateState::sharedInstance().displayMode()));
        m_header[kTemplateSaveModeOffset] =
            char(m_engine.m_bTemplate ? TemplateSaveModeCode(m_engine.m_nTemplateSaveMode) : 0);
    }
    // What the header takes from the run: the proof queue, the system, the
    // organizer hand-over, the folder tabs' count.
    void fillRunFields()
    {
        const qint32 bookQueueId = TKRConfigurationData::sharedInstance().configurationIntData(
            TKRConfigurationData::kProofBookInfo, TKRConfigurationData::ProofBookInfoKey::BookQueueID);
        putLittleEndian(m_header, kBookQueueIdOffset, quint32(bookQueueId), 4);
        m_header[kWordSizeOffset] = char(low8(TKRUtils::getOSBitNum()));
        m_header[kFolderCountOffset] = char(m_folders.size());
        const TKRSystemValues& system = TKRSystemValues::sharedInstance();
        int systemPart = 0;
        for (const char* name : {"os-version-major", "os-version-minor", "os-version-revision"})
            m_header[kSystemVersionOffset + systemPart++] =
                char(low8(foundation::intValue(system.getSystemValue(QString::fromLatin1(name)))));
        m_header[kHandOverFlagOffset] =
            char(!m_pageSplit && AppDelegateState::sharedInstance().isMoveOrganizerFromTemplate() ? 1 : 0);
    }

    // 14: the page table.
    Went fillPageTable()
    {
        if (!m_pageSplit)
            m_tenths = 700;
        for (qint64 k = 0; k < m_pageCount; ++k) {
            if (m_engine.IsCancel())
                return Went::Cancelled;
            const qint64 entry = m_pageTableOffset + kPageEntrySize * k;
            putLittleEndian(m_header, entry + kPageEntryThumbnailSizeOffset, m_thumbnailSizes[k], 8);
            putLittleEndian(m_header, entry + kPageEntryDocumentSizeOffset, m_documentSizes[k], 8);
            std::memcpy(m_header.data() + entry + kPageEntryChecksumOffset, m_thumbnailChecksums[k].data(),
                        kChecksumSize);
            if (m_engine.PollStop())
                return Went::Stopped;
            advance(100 / m_pageCount);
        }
        return Went::On;
    }

    // 15: the header checksum, over the header alone.
    Went stampHeader()
    {
        m_engine.SetProgress(80);
        SHA256 digest;
        CProject::PushStringData(std::string_view(m_header.constData(), std::size_t(m_header.size())), digest);
        const std::string checksum = project::HexDigest(digest);
        std::memcpy(m_header.data() + kChecksumOffset, checksum.data(), kChecksumSize);
        return m_engine.PollStop() ? Went::Stopped : Went::On;
    }

    // 16 - 17: the header in the room left for it before the body.
    Went writeHeader()
    {
        m_engine.SetProgress(90);
        if (m_engine.PollStop())
            return Went::Stopped;
        if (::pwrite(m_target.get(), m_header.constData(), size_t(m_header.size()), 0) != ssize_t(m_header.size()))
            return fail(project::kStrErrorProjectSave);
        if (::close(m_target.release()) != 0)
            return fail(project::kStrErrorProjectSave);
        m_engine.SetProgress(100);
        m_engine.ClearSlopyStencilArray();
        m_engine.PollStop();
        return Went::On;
    }

    CProject& m_engine;
    const std::string& m_path;
    const std::string& m_imageFolderPath;
    const bool m_pageSplit;
    const std::string m_cache;
    const std::string m_hashedRoot = project::PageRootLineForHashing();
    const std::string m_pageEnd = project::pagewriter::Spaces(project::pagewriter::kProjectPageEndIndent) +
                                  std::string(project::pagexml::kPageEndLine);
    const std::string m_rootEnd{project::pagexml::kRootEndLine};
    const std::string m_declaration{project::pagexml::kDeclarationLine};

    QList<std::shared_ptr<TKRPageObject>> m_pages;
    qint64 m_pageCount = 0;
    QStringList m_folders;
    qint64 m_pageTableOffset = 0;
    qint64 m_headerSize = 0;
    platform::ScopedDescriptor m_target;
    std::array<quint64, kSectionCount> m_sectionSizes{};
    std::vector<quint64> m_thumbnailSizes;
    std::vector<std::string> m_thumbnailChecksums;
    std::vector<quint64> m_documentSizes;
    std::optional<TKRUtils::IniSection> m_idSet;
    const TKRUtils::IniSection* m_pageIds = nullptr;
    QByteArray m_header;
    qint64 m_tenths = 0;
};

} // namespace

bool CProject::WriteProjectFile(const std::string& path, const std::string& imageFolderPath, bool pageSplit)
{
    return ProjectFileWrite(*this, path, imageFolderPath, pageSplit).run();
}

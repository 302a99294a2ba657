#include "project/CProject.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/SHA256.h"
#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_text.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/FileDescriptors.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/UserDefaults.h"
#include "project/EngineFiles.h"
#include "project/EngineUtil.h"
#include "project/ParkedImageCache.h"
#include "project/ProjectFileLayout.h"
#include "project/ProjectKeys.h"
#include "project/ProjectOrganizerServices.h"
#include "project/XmlText.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemValues.h"

#include <QFileInfo>
#include <QImage>

#include <unistd.h>

namespace layout = project::layout;

namespace {

static_assert(layout::DisplayModeFromCode(AppDelegateState::DocumentMode) == AppDelegateState::DocumentMode
              && layout::DisplayModeFromCode(AppDelegateState::AutolayoutMode) == AppDelegateState::AutolayoutMode
              && layout::DisplayModeFromCode(AppDelegateState::AutolayoutMode + 1) == -1,
              "the file stores every display mode of the run as it is, and no other");

// Files of this version and later come from a newer program.
constexpr int kRefusedVersion = layout::kHandOverFlagVersion + 1;
constexpr quint8 kOtherPlatformCode = 1;

QString openError()
{
    return platform::LocalizedStrings::localized(project::kStrErrorProjectOpen);
}

quint64 littleEndian(const unsigned char* bytes, int size)
{
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// A fixed field's text: up to its first zero byte, or all of it.
std::string sqlFieldText(const unsigned char* field, size_t size)
{
    size_t length = 0;
    while (length < size && field[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char*>(field), length);
}

// Sums of sizes from a file never wrap: a sum beyond the range stays at its
// end, where no read can succeed.
quint64 plus(quint64 a, quint64 b)
{
    return a > std::numeric_limits<quint64>::max() - b ? std::numeric_limits<quint64>::max() : a + b;
}

bool seekTo(int fd, quint64 offset)
{
    return offset <= quint64(std::numeric_limits<off_t>::max()) && ::lseek(fd, off_t(offset), SEEK_SET) >= 0;
}

// What an opening changes besides the album it makes, set aside or noted
// before it starts: the image cache of the book that is open (parked, so that
// Dispose finds nothing to delete), every user default, the delegate's state
// the header carries; and no album writes its recovery cache meanwhile, so the
// open book's stays as it is.
class OpeningRollback {
public:
    OpeningRollback()
        : m_defaults(platform::UserDefaults::standard().dictionaryRepresentation())
        , m_displayMode(AppDelegateState::sharedInstance().displayMode())
        , m_handOver(AppDelegateState::sharedInstance().isMoveOrganizerFromTemplate())
        , m_pirolex(AppDelegateState::sharedInstance().isPirolexCollabo())
    {
        m_cache.park();
    }
    ~OpeningRollback() = default;
    OpeningRollback(const OpeningRollback&) = delete;
    OpeningRollback& operator=(const OpeningRollback&) = delete;

    // The opening succeeded: the old image cache goes.
    void keep() { m_cache.discard(); }

    // The opening failed: everything as it was.
    void restore()
    {
        m_cache.restore();
        restoreDefaults();
        AppDelegateState& state = AppDelegateState::sharedInstance();
        state.setDisplayMode(m_displayMode);
        state.setIsMoveOrganizerFromTemplate(m_handOver);
        if (state.isPirolexCollabo() != m_pirolex) {
            if (AppDelegateServices* delegate = AppDelegateServices::instance())
                platform::runOnMainThread([delegate, on = m_pirolex] { delegate->setPirolexFlag(on); }, true);
        }
    }

private:
    void restoreDefaults() const
    {
        platform::UserDefaults& defaults = platform::UserDefaults::standard();
        const QVariantMap now = defaults.dictionaryRepresentation();
        if (now == m_defaults)
            return;
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (!m_defaults.contains(it.key()))
                defaults.remove(it.key());
        for (auto it = m_defaults.cbegin(); it != m_defaults.cend(); ++it)
            if (now.value(it.key()) != it.value())
                defaults.setValue(it.key(), it.value());
        defaults.synchronize();
    }

    TKRAlbumObject::PageCashHold m_pageCashHold;
    project::ParkedImageCache m_cache;
    const QVariantMap m_defaults;
    const int m_displayMode;
    const bool m_handOver;
    const bool m_pirolex;
};

} // namespace

void CProject::Dispose()
{
    m_stencilArray.clear();
    m_slopyArray.clear();
    const std::string cache = project::GetUserDirectory(2);
    if (!cache.empty())
        TKRUtils::deleteDirectory(QString::fromStdString(cache));
}

bool CProject::SetThumbnailData(int fileDescriptor, quint64 size, const std::string& checksum, TKRPageObject& page)
{
    std::optional<QByteArray> bytes = ReadSectionData(fileDescriptor, size);
    if (!bytes || CreateStringDataCheckSum(std::string_view(bytes->constData(), size_t(bytes->size()))) != checksum) {
        m_errorMessage = openError();
        return false;
    }
    QImage image = QImage::fromData(*bytes);
    if (image.isNull())
        return false;
    const QSize thumbnailSize = page.getThumbnailSize().toSize();
    if (!thumbnailSize.isEmpty() && image.size() != thumbnailSize)
        image = image.scaled(thumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    page.setThumbnailData(image);
    return true;
}

void CProject::SetProofSystemInfoTopList(qint32 bookQueueId)
{
    using Store = TKRConfigurationData;
    Store& store = Store::sharedInstance();
    store.setConfigurationBoolData(false, Store::kProofBookInfo, Store::ProofBookInfoKey::AutoLinkage);
    store.setConfigurationIntData(bookQueueId, Store::kProofBookInfo, Store::ProofBookInfoKey::BookQueueID);
    QVariantMap linkOptions;
    std::string previous;
    for (const CTKRProofSystem& entry : m_proofSystemList) {
        if (project::Util::CompareNoCase(entry.pageFileID, previous))
            continue;
        const QString pageFileId = QString::fromStdString(entry.pageFileID);
        std::shared_ptr<TKRPageObject> page;
        for (const auto& candidate : m_album ? m_album->getPageArray() : TKRAlbumObject::PageList()) {
            if (candidate && candidate->getPageFileId().compare(pageFileId, Qt::CaseInsensitive) == 0) {
                page = candidate;
                break;
            }
        }
        if (!page)
            continue;
        const qsizetype areas = page->getProofAreaArray().size();
        if (areas < 2)
            continue;
        linkOptions.insert(pageFileId, entry.option >= 0 && entry.option < areas ? entry.option : 0);
        previous = entry.pageFileID;
    }
    store.setConfigurationData(linkOptions, Store::kProofBookInfo, Store::ProofBookInfoKey::LinkOption);
}

bool CProject::OpenProject(const std::string& path)
{
    OpeningRollback rollback;
    if (!ReadProjectFile(path)) {
        // Nothing of a failed opening is handed over: not the pages read
        // before the failure, not what it changed on the way.
        m_album.reset();
        rollback.restore();
        return false;
    }
    rollback.keep();
    return true;
}

bool CProject::ReadProjectFile(const std::string& path)
{
    m_nEventType = kEventOpenProject;
    Dispose();
    platform::ScopedDescriptor file(project::OpenForReading(path));
    if (!file) {
        m_errorMessage = openError();
        return false;
    }
    const int fd = file.get();
    const auto fail = [this] {
        m_errorMessage = openError();
        return false;
    };

    m_strProjectName = project::Util::GetProjectName(path);
    m_strFolderPath = project::Util::GetFolderPath(path);
    if (!TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(project::GetUserDirectory(2) + "/tmp")))
        return fail();
    m_stencilData.folderPath = m_strFolderPath;
    m_slopyBorderData.folderPath = m_strFolderPath;
    m_pageData.folderPath = m_strFolderPath;
    if (PollStop())
        return false;
    SetProgress(0);

    // ---- header: hashed as read, the checksum field as the constant ----
    SHA256 digest;
    const auto hashed = [&](unsigned char* into, size_t size) {
        if (!platform::readFull(fd, into, size))
            return false;
        digest.Push(into, quint32(size));
        return true;
    };
    unsigned char leading[layout::kChecksumOffset];
    // The version decides before anything else is read.
    if (IsCancel() || !hashed(leading, 1))
        return fail();
    const int version = leading[0];
    if (version >= kRefusedVersion) {
        // Only a file shaped like a project is called one of a newer version.
        unsigned char header[layout::kStringsOffset + layout::kStringFieldSize * layout::kStringFieldCount];
        const bool whole = platform::preadFull(fd, header, sizeof header, 0);
        m_errorMessage = whole && layout::LooksLikeProjectHeader(header, sizeof header)
            ? platform::LocalizedStrings::localized(project::kStrErrorProjectOpenVersionError)
            : openError();
        return false;
    }
    m_nSaveFormatVersion = version;
    m_stencilData.version = m_slopyBorderData.version = m_pageData.version = quint8(version);
    if (PollStop())
        return false;
    for (qint64 i = 1; i < layout::kChecksumOffset; ++i) {
        if (IsCancel() || !hashed(leading + i, 1))
            return fail();
        if (i == layout::kSaveModeOffset)
            m_nSaveMode = layout::SaveModeFromCode(leading[i]);
        else if (i == layout::kDisplayModeOffset) {
            const int displayMode = layout::DisplayModeFromCode(leading[i]);
            if (displayMode < 0)
                return fail();
            AppDelegateState::sharedInstance().setDisplayMode(displayMode);
        }
        else if (i == layout::kTemplateSaveModeOffset && m_bTemplate)
            m_nTemplateSaveMode = layout::TemplateSaveModeFromCode(leading[i]);
        if (PollStop())
            return false;
    }
    const int pageCount = leading[layout::kPageCountOffset];
    const quint8 platformCode = leading[layout::kPlatformOffset];

    unsigned char storedChecksum[layout::kChecksumSize];
    if (!platform::readFull(fd, storedChecksum, sizeof storedChecksum))
        return fail();
    digest.Push(foundation::kXmlChecksumConstant, quint32(layout::kChecksumSize));
    const std::string expectedChecksum = sqlFieldText(storedChecksum, sizeof storedChecksum);
    if (PollStop())
        return false;
    SetProgress(2);

    std::vector<std::string> codes;
    for (int i = 0; i < layout::kStringFieldCount; ++i) {
        unsigned char field[layout::kStringFieldSize];
        if (IsCancel() || !hashed(field, sizeof field))
            return fail();
        codes.push_back(sqlFieldText(field, sizeof field));
        if (PollStop())
            return false;
    }
    SetProgress(5);

    // BookQueueID to the section sizes, then the two later sizes.
    unsigned char tail[layout::kHeaderSize - layout::kBookQueueIdOffset];
    const size_t tailSize = size_t((version < layout::kFolderRecordsVersion ? layout::kOldHeaderSize : layout::kHeaderSize)
                                   - layout::kBookQueueIdOffset);
    if (!hashed(tail, tailSize))
        return fail();
    const auto at = [&](qint64 offset) { return tail + (offset - layout::kBookQueueIdOffset); };
    const qint32 bookQueueId =
        version < layout::kBookQueueIdVersion ? -1 : qint32(quint32(littleEndian(at(layout::kBookQueueIdOffset), 4)));
    const int folderCount = *at(layout::kFolderCountOffset);
    if (version >= layout::kHandOverFlagVersion && !m_bTemplate)
        AppDelegateState::sharedInstance().setIsMoveOrganizerFromTemplate(*at(layout::kHandOverFlagOffset) == 1);
    const int sectionCount = version < layout::kFolderRecordsVersion ? layout::kOldSectionCount : layout::kSectionCount;
    quint64 sectionSizes[layout::kSectionCount] = {};
    for (int i = 0; i < sectionCount; ++i)
        sectionSizes[i] = littleEndian(at(layout::kSectionSizesOffset + 8 * i), 8);

    if (platformCode == layout::kPlatformCode && version >= layout::kSystemVersionVersion) {
        const QString fileSystem =
            QStringLiteral("%1.%2").arg(int(*at(layout::kSystemVersionOffset))).arg(int(*at(layout::kSystemVersionOffset + 1)));
        const TKRSystemValues& values = TKRSystemValues::sharedInstance();
        const QString running = values.getSystemValue(QStringLiteral("os-version-major")) + '.'
                                + values.getSystemValue(QStringLiteral("os-version-minor"));
        if (TKRUtils::compareVersion(fileSystem, running) != 0)
            m_bDifferentOS = true;
    }

    std::optional<QStringList> folders;
    if (version >= layout::kFolderRecordsVersion) {
        folders.emplace();
        std::vector<unsigned char> record(layout::kFolderRecordSize);
        for (int i = 0; i < folderCount; ++i) {
            if (!hashed(record.data(), record.size()))
                return fail();
            if (platformCode == kOtherPlatformCode)
                continue;
            const QString folder = QString::fromStdString(sqlFieldText(record.data(), record.size()));
            if (!folder.isEmpty() && QFileInfo::exists(folder))
                folders->append(folder);
        }
    }
    if (PollStop())
        return false;
    SetProgress(10);

    struct PageEntry {
        quint64 thumbnailSize = 0;
        quint64 documentSize = 0;
        std::string thumbnailChecksum;
    };
    std::vector<PageEntry> entries(static_cast<size_t>(pageCount));
    for (int k = 0; k < pageCount; ++k) {
        unsigned char entry[layout::kPageEntrySize];
        if (IsCancel() || !hashed(entry, sizeof entry))
            return fail();
        entries[size_t(k)].thumbnailSize = littleEndian(entry + layout::kPageEntryThumbnailSizeOffset, 8);
        entries[size_t(k)].documentSize = littleEndian(entry + layout::kPageEntryDocumentSizeOffset, 8);
        entries[size_t(k)].thumbnailChecksum =
            sqlFieldText(entry + layout::kPageEntryChecksumOffset, size_t(layout::kChecksumSize));
        if (PollStop())
            return false;
        SetProgress((100 + 50 * (k + 1) / pageCount) / 10.0);
    }
    SetProgress(20);

    if (project::HexDigest(digest) != expectedChecksum)
        return fail();
    if (PollStop())
        return false;
    SetProgress(22);

    // ---- the book ----
    if (!CreateBook(codes) || !m_album)
        return fail();
    m_nEventType = kEventOpenProject;
    if (PollStop())
        return false;
    SetProgress(25);
    m_album->setSaveMode(m_nSaveMode);

    // From here on the album stands: a damaged part is reported, not fatal.
    const auto damaged = [this] {
        m_errorMessage = openError();
        return true;
    };
    quint64 offset = quint64(layout::PageTableOffset(version, folderCount)) + quint64(pageCount) * layout::kPageEntrySize;
    if (!seekTo(fd, offset) || !SetStencilData(fd, sectionSizes[0]))
        return damaged();
    SetProgress(27);
    offset = plus(offset, sectionSizes[0]);
    if (!seekTo(fd, offset) || !SetSlopyBorderData(fd, sectionSizes[1]))
        return damaged();
    offset = plus(offset, sectionSizes[1]);
    if (version >= layout::kFolderRecordsVersion) {
        if (!seekTo(fd, offset) || !SetOrganizerThumbnailData(fd, sectionSizes[2]))
            return damaged();
        if (m_organizerThumbData.m_organizerPhotos) {
            if (ProjectOrganizerServices* organizer = ProjectOrganizerServices::instance())
                organizer->setOrganizerThumbnailDatas(*m_album, *m_organizerThumbData.m_organizerPhotos);
        }
        offset = plus(offset, sectionSizes[2]);
    }
    const bool collaboration = sectionSizes[3] != 0;
    if (collaboration && (!seekTo(fd, offset) || !SetPirolexData(fd, sectionSizes[3])))
        return damaged();
    offset = plus(offset, sectionSizes[3]);
    if (AppDelegateServices* delegate = AppDelegateServices::instance())
        platform::runOnMainThread([delegate, collaboration] { delegate->setPirolexFlag(collaboration); }, true);
    if (PollStop())
        return false;
    SetProgress(30);

    const TKRAlbumObject::PageList pages = m_album->getPageArray();
    if (pages.isEmpty())
        return damaged();
    const int readable = std::min<int>(pageCount, int(pages.size()));

    // ---- thumbnails, then page documents, each found by the page table ----
    quint64 documentOffset = offset;
    for (const PageEntry& entry : entries)
        documentOffset = plus(documentOffset, entry.thumbnailSize);
    std::vector<bool> storedThumbnails(size_t(readable), false);
    for (int k = 0; k < readable; ++k) {
        if (IsCancel())
            return damaged();
        const PageEntry& entry = entries[size_t(k)];
        if (pages[k] && seekTo(fd, offset)
            && SetThumbnailData(fd, entry.thumbnailSize, entry.thumbnailChecksum, *pages[k])) {
            storedThumbnails[size_t(k)] = true;
            if (m_nSaveMode == project::kModePageSplit)
                pages[k]->setIsReadPageData(false);
        }
        offset = plus(offset, entry.thumbnailSize);
        if (PollStop())
            return false;
        SetProgress((300 + 50 * (k + 1) / pageCount) / 10.0);
    }

    SetProgress(35);
    const bool oldCovers = project::UsesOldCoverNumbers(version, codes[1]);
    for (int k = 0; k < readable; ++k) {
        if (IsCancel())
            return damaged();
        const PageEntry& entry = entries[size_t(k)];
        const quint64 at = documentOffset;
        documentOffset = plus(documentOffset, entry.documentSize);
        const std::shared_ptr<TKRPageObject>& page = pages[k];
        if (!page) {
            SetProgress((350 + 650 * (k + 1) / pageCount) / 10.0);
            if (PollStop())
                return false;
            continue;
        }
        if (entry.documentSize == 0)
            continue;
        std::optional<QByteArray> document;
        if (seekTo(fd, at))
            document = ReadSectionData(fd, entry.documentSize);
        if (!document || !TKRSha256::checkXmlSHA256FromData(*document)) {
            m_errorMessage = openError();
            continue;
        }
        m_pageData.Clear();
        m_pageData.payloadMode = m_nSaveMode;
        m_pageData.templateDefault = m_bTemplate;
        // A document that passed its checksum but does not parse whole is no
        // damage of transport: the file was written wrong, and part of a page
        // must not pass for the page.
        if (!m_pageData.ReadXMLFile(std::move(*document))) {
            m_errorMessage = openError();
            return false;
        }
        if (oldCovers)
            m_pageData.pageFileID = project::RenumberedOldCover(codes[2], m_pageData.pageFileID);
        if (!project::Util::CompareNoCase(m_pageData.pageFileID, page->getPageFileId().toStdString())) {
            m_errorMessage = openError();
            continue;
        }
        if (PollStop())
            return false;
        if (m_album->saveMode() == -1) {
            m_nSaveMode = m_pageData.payloadMode;
            m_album->setSaveMode(m_nSaveMode);
        }
        SetPageData(*page, 0, storedThumbnails[size_t(k)]);
        if (PollStop())
            return false;
        m_proofSystemList.push_back(m_pageData.proofSystem);
        SetProgress((350 + 650 * (k + 1) / pageCount) / 10.0);
    }

    file.reset();
    SetProgress(100);
    SetProofSystemInfoTopList(bookQueueId);
    if (m_album->saveMode() == -1) {
        using Store = TKRConfigurationData;
        m_nSaveMode = Store::sharedInstance().configurationIntData(Store::kAlbumSetting,
                                                                   Store::AlbumSettingKey::DefaultSaveMode);
        m_album->setSaveMode(m_nSaveMode);
    }

    if (m_bDifferentOS)
        DifferentOSVersionAlert();
    if (m_bNotAvailableFont)
        FontAlert();
    if (m_bOpenMessage)
        InvisibleBookAlert();
    if (m_bFontSizeUnderMin)
        ChangeFontSizeAlert();
    if (PollStop())
        return false;

    if (platformCode == layout::kPlatformCode && folders && !m_bTemplate
        && AppDelegateState::sharedInstance().displayMode() != AppDelegateState::OrganizerMode) {
        if (AppDelegateServices* delegate = AppDelegateServices::instance())
            platform::runOnMainThread([delegate, list = *folders] { delegate->closeAndOpenAtFolderTab(list); },
                                      true);
    }
    m_album->setConvertMode(m_bConvertMode);
    return true;
}

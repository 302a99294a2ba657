/*
 * Reads a project file back into an album, and puts the run back as it was when that fails.
 * OpenProject sets up a rollback, then a reader walks a fixed list of steps: header bytes in file
 * order, each fed to a running digest, then the digest check, then the book, its sections,
 * thumbnails and page documents. The steps share the reader's offsets and sizes, and fill the
 * engine's members as they go. Positions in the body are never stored; they follow from adding up
 * the sizes in the header. A true result can still come with an error text, for a book that opened
 * with damaged parts.
 */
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

// Checked at compile time because readModes passes the decoded value straight to setDisplayMode
// and takes a negative one as a bad file. A new display mode added past AutolayoutMode breaks the
// build here until the layout's mapping knows it.
static_assert(layout::DisplayModeFromCode(AppDelegateState::DocumentMode) == AppDelegateState::DocumentMode
              && layout::DisplayModeFromCode(AppDelegateState::AutolayoutMode) == AppDelegateState::AutolayoutMode
              && layout::DisplayModeFromCode(AppDelegateState::AutolayoutMode + 1) == -1,
              "the file stores every display mode of the run as it is, and no other");

// Files of this version and later come from a newer program.
constexpr int kRefusedVersion = layout::kHandOverFlagVersion + 1;
// Folder records in a file with this platform code are hashed like the others but not kept.
constexpr quint8 kOtherPlatformCode = 1;

QString openError()
{
    return platform::LocalizedStrings::localized(project::kStrErrorProjectOpen);
}

// Goes from the last byte down, since the highest byte is stored last: the bytes 34 12 (hex) give
// 0x12 first, then 0x1234.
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
    // A text that fills its field has no zero byte after it, so the size has to bound the scan as
    // well.
    size_t length = 0;
    while (length < size && field[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char*>(field), length);
}

// Sums of sizes from a file never wrap: a sum beyond the range stays at its
// end, where no read can succeed.
quint64 plus(quint64 a, quint64 b)
{
    // Compares by subtracting, as the test itself must not wrap: with b = 5 and a two below the
    // maximum, a is greater than the maximum less 5, and the maximum is returned.
    return a > std::numeric_limits<quint64>::max() - b ? std::numeric_limits<quint64>::max() : a + b;
}

// The range is tested before the cast, because off_t is signed and a larger offset would not
// survive the conversion. This is where a sum that plus() held at its end is turned away.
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
    // Has to be built before the reading starts: openFile calls Dispose, which deletes the image
    // cache folder, and readModes and readHeaderTail change the delegate's state before the
    // header's checksum has been compared.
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
        // This flag is changed through the delegate on the main thread, so it is touched only when
        // it differs. The lambda takes the old value by copy and does not depend on this object.
        if (state.isPirolexCollabo() != m_pirolex) {
            if (AppDelegateServices* delegate = AppDelegateServices::instance())
                platform::runOnMainThread([delegate, on = m_pirolex] { delegate->setPirolexFlag(on); }, true);
        }
    }

private:
    void restoreDefaults() const
    {
        platform::UserDefaults& defaults = platform::UserDefaults::standard();
        // A copy of the defaults, so removing keys below does not disturb the loop that walks it.
        const QVariantMap now = defaults.dictionaryRepresentation();
        if (now == m_defaults)
            return;
        // Keys the opening added go first. The second loop then writes back those it changed or
        // removed: a removed key reads as an invalid QVariant here, which differs from the value
        // noted.
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (!m_defaults.contains(it.key()))
                defaults.remove(it.key());
        for (auto it = m_defaults.cbegin(); it != m_defaults.cend(); ++it)
            if (now.value(it.key()) != it.value())
                defaults.setValue(it.key(), it.value());
        defaults.synchronize();
    }

    // Declared first, so it is taken before the other members are set up and given up only after
    // they are gone.
    TKRAlbumObject::PageCashHold m_pageCashHold;
    project::ParkedImageCache m_cache;
    const QVariantMap m_defaults;
    const int m_displayMode;
    const bool m_handOver;
    const bool m_pirolex;
};

} // namespace

// Leaves the album alone: only the two stencil arrays and the cache folder go. An empty folder
// name is skipped rather than handed to a recursive delete.
void CProject::Dispose()
{
    m_stencilArray.clear();
    m_slopyArray.clear();
    const std::string cache = project::GetUserDirectory(2);
    if (!cache.empty())
        TKRUtils::deleteDirectory(QString::fromStdString(cache));
}

// The checksum covers the encoded bytes as stored, so it is compared before decoding. Unreadable
// or mismatching bytes set the error text; bytes that match but do not decode to an image return
// false without one. In both cases the page's thumbnail is not touched.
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
    // The page's own size wins over the stored one, even if that distorts the image. A page whose
    // thumbnail size is empty takes the image unscaled.
    const QSize thumbnailSize = page.getThumbnailSize().toSize();
    if (!thumbnailSize.isEmpty() && image.size() != thumbnailSize)
        image = image.scaled(thumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    page.setThumbnailData(image);
    return true;
}

// Turns the proof entries gathered from the page documents into a map from page file ID to chosen
// proof area, and stores it with the queue ID. Needs the album and m_proofSystemList complete, so
// the reader calls it last, from finish.
void CProject::SetProofSystemInfoTopList(qint32 bookQueueId)
{
    using Store = TKRConfigurationData;
    Store& store = Store::sharedInstance();
    store.setConfigurationBoolData(false, Store::kProofBookInfo, Store::ProofBookInfoKey::AutoLinkage);
    store.setConfigurationIntData(bookQueueId, Store::kProofBookInfo, Store::ProofBookInfoKey::BookQueueID);
    QVariantMap linkOptions;
    std::string previous;
    for (const CTKRProofSystem& entry : m_proofSystemList) {
        // Only the last entry that was stored is compared, so this skips repeats that follow each
        // other. For the IDs A, a, B, A the second is skipped, while the fourth is looked up again
        // and replaces the first one's option in the map.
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
        // With fewer than two areas there is nothing to choose between, so the page gets no
        // option.
        const qsizetype areas = page->getProofAreaArray().size();
        if (areas < 2)
            continue;
        // An option outside the page's areas falls back to the first: with 3 areas, 2 is kept,
        // while 3 and -1 become 0.
        linkOptions.insert(pageFileId, entry.option >= 0 && entry.option < areas ? entry.option : 0);
        previous = entry.pageFileID;
    }
    // Written even when the map is empty, so the options of the book opened before do not linger.
    store.setConfigurationData(linkOptions, Store::kProofBookInfo, Store::ProofBookInfoKey::LinkOption);
}

bool CProject::OpenProject(const std::string& path)
{
    OpeningRollback rollback;
    if (!ReadProjectFile(path)) {
        // Nothing of a failed opening is handed over: not the pages read
        // before the failure, not what it changed on the way.
        m_album.reset();
        // The album is dropped first, while the rollback still holds back the writing of recovery
        // caches.
        rollback.restore();
        return false;
    }
    rollback.keep();
    return true;
}

namespace {

// One reading of a project file, a step per member. Each step goes on (no
// result yet) or ends the reading: false without an album's worth of data (a
// stop, or a failure with its text), true once the album stands even when a
// part of it is damaged (its text set). The file is closed when the reading
// goes.
class ProjectFileRead {
public:
    ProjectFileRead(CProject& engine, const std::string& path) : m_engine(engine), m_path(path) {}

    // The order of the steps is the order of the file. Up to readPageTable each step reads on from
    // where the one before stopped, so none can be moved or left out without shifting the later
    // fields and changing the digest. After checkHeader the steps seek for themselves.
    bool run()
    {
        using Step = Ended (ProjectFileRead::*)();
        static constexpr Step kSteps[] = {
            &ProjectFileRead::openFile,         &ProjectFileRead::readVersion,
            &ProjectFileRead::readModes,        &ProjectFileRead::readChecksumField,
            &ProjectFileRead::readCodes,        &ProjectFileRead::readHeaderTail,
            &ProjectFileRead::readFolderRecords, &ProjectFileRead::readPageTable,
            &ProjectFileRead::checkHeader,      &ProjectFileRead::makeBook,
            &ProjectFileRead::readSections,     &ProjectFileRead::readThumbnails,
            &ProjectFileRead::readPageDocuments, &ProjectFileRead::finish,
        };
        for (const Step step : kSteps) {
            if (const Ended ended = (this->*step)())
                return *ended;
        }
        // Not reached through the present list, as finish gives a result on every path.
        return true;
    }

private:
    // No value: the reading goes on.
    using Ended = std::optional<bool>;

    // Holds sizes, not offsets. The checksum is the thumbnail's; a page document carries its own
    // inside its XML.
    struct PageEntry {
        quint64 thumbnailSize = 0;
        quint64 documentSize = 0;
        std::string thumbnailChecksum;
    };

    Ended fail()
    {
        m_engine.m_errorMessage = openError();
        return false;
    }
    // From here on the album stands: a damaged part is reported, not fatal.
    Ended damaged()
    {
        // Ending with true makes OpenProject keep the album and discard the old cache. The steps
        // after the damaged one do not run, finish included.
        m_engine.m_errorMessage = openError();
        return true;
    }
    Ended goOnUnlessStopped() const { return m_engine.PollStop() ? Ended(false) : std::nullopt; }
    // Header bytes are hashed as they are read.
    bool hashed(unsigned char* into, size_t size)
    {
        // Reads from the current file position, so calls must follow the file's order. A short
        // read returns before the digest is touched.
        if (!platform::readFull(m_file.get(), into, size))
            return false;
        m_digest.Push(into, quint32(size));
        return true;
    }

    Ended openFile()
    {
        CProject::m_nEventType = CProject::kEventOpenProject;
        // Deletes the cache folder of the user directory, which is why the open book's cache must
        // already be parked. The folder is made again further down.
        m_engine.Dispose();
        m_file.reset(project::OpenForReading(m_path));
        if (!m_file)
            return fail();
        m_engine.m_strProjectName = project::Util::GetProjectName(m_path);
        m_engine.m_strFolderPath = project::Util::GetFolderPath(m_path);
        if (!TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(project::GetUserDirectory(2) + "/tmp")))
            return fail();
        m_engine.m_stencilData.folderPath = m_engine.m_strFolderPath;
        m_engine.m_slopyBorderData.folderPath = m_engine.m_strFolderPath;
        m_engine.m_pageData.folderPath = m_engine.m_strFolderPath;
        if (m_engine.PollStop())
            return false;
        m_engine.SetProgress(0);
        return std::nullopt;
    }

    // The version decides before anything else is read.
    Ended readVersion()
    {
        // Only the first byte is taken here. It settles which of the later fields exist, and
        // readModes goes on from the second.
        if (m_engine.IsCancel() || !hashed(m_leading, 1))
            return fail();
        m_version = m_leading[0];
        if (m_version >= kRefusedVersion) {
            // Only a file shaped like a project is called one of a newer version.
            unsigned char header[layout::kStringsOffset + layout::kStringFieldSize * layout::kStringFieldCount];
            // A positioned read, which leaves the file position and the digest alone. A file too
            // short to fill the buffer gets the general error text.
            const bool whole = platform::preadFull(m_file.get(), header, sizeof header, 0);
            m_engine.m_errorMessage = whole && layout::LooksLikeProjectHeader(header, sizeof header)
                ? platform::LocalizedStrings::localized(project::kStrErrorProjectOpenVersionError)
                : openError();
            return false;
        }
        m_engine.m_nSaveFormatVersion = m_version;
        m_engine.m_stencilData.version = m_engine.m_slopyBorderData.version = m_engine.m_pageData.version =
            quint8(m_version);
        return goOnUnlessStopped();
    }

    // The bytes up to the checksum: counts, versions, platform and the modes,
    // each mode checked where it is read.
    Ended readModes()
    {
        // Starts at 1 because readVersion has taken byte 0. The index is both the offset in the
        // file and the place in m_leading.
        for (qint64 i = 1; i < layout::kChecksumOffset; ++i) {
            if (m_engine.IsCancel() || !hashed(m_leading + i, 1))
                return fail();
            if (i == layout::kSaveModeOffset)
                m_engine.m_nSaveMode = layout::SaveModeFromCode(m_leading[i]);
            else if (i == layout::kDisplayModeOffset) {
                const int displayMode = layout::DisplayModeFromCode(m_leading[i]);
                if (displayMode < 0)
                    return fail();
                // Set before the header's checksum is known to match; if a later step fails, the
                // rollback puts the old mode back.
                AppDelegateState::sharedInstance().setDisplayMode(displayMode);
            }
            else if (i == layout::kTemplateSaveModeOffset && m_engine.m_bTemplate)
                m_engine.m_nTemplateSaveMode = layout::TemplateSaveModeFromCode(m_leading[i]);
            if (m_engine.PollStop())
                return false;
        }
        // A single byte in the file, so a project holds at most 255 pages.
        m_pageCount = m_leading[layout::kPageCountOffset];
        m_platformCode = m_leading[layout::kPlatformOffset];
        return std::nullopt;
    }

    // The stored checksum, hashed as the constant it replaced.
    Ended readChecksumField()
    {
        unsigned char stored[layout::kChecksumSize];
        if (!platform::readFull(m_file.get(), stored, sizeof stored))
            return fail();
        // The writer hashes the header with this constant standing in the checksum's place and
        // puts the result there afterwards. Pushing the stored text instead would make every
        // digest differ, as would pushing the constant at another point in the sequence.
        m_digest.Push(foundation::kXmlChecksumConstant, quint32(layout::kChecksumSize));
        m_expectedChecksum = sqlFieldText(stored, sizeof stored);
        if (m_engine.PollStop())
            return false;
        m_engine.SetProgress(2);
        return std::nullopt;
    }

    Ended readCodes()
    {
        // The codes keep the order in which fillHeader writes them; later steps rely on index 1
        // being the book type and index 2 the page size. The length bytes in the header are not
        // consulted, since the first zero byte ends each text.
        for (int i = 0; i < layout::kStringFieldCount; ++i) {
            unsigned char field[layout::kStringFieldSize];
            if (m_engine.IsCancel() || !hashed(field, sizeof field))
                return fail();
            m_codes.push_back(sqlFieldText(field, sizeof field));
            if (m_engine.PollStop())
                return false;
        }
        m_engine.SetProgress(5);
        return std::nullopt;
    }

    // BookQueueID to the section sizes, then the two later sizes.
    Ended readHeaderTail()
    {
        // Sized for the longer header. An older file fills only the front of it, so a field added
        // later may be looked at only behind its version check.
        unsigned char tail[layout::kHeaderSize - layout::kBookQueueIdOffset];
        const size_t tailSize =
            size_t((m_version < layout::kFolderRecordsVersion ? layout::kOldHeaderSize : layout::kHeaderSize)
                   - layout::kBookQueueIdOffset);
        if (!hashed(tail, tailSize))
            return fail();
        // Takes offsets counted from the start of the file, as the layout gives them:
        // kBookQueueIdOffset itself lands on tail[0].
        const auto at = [&](qint64 offset) { return tail + (offset - layout::kBookQueueIdOffset); };
        // Goes through the unsigned 32-bit value so that a stored -1, four FF bytes, comes back as
        // -1. Versions without the field get the same -1.
        m_bookQueueId = m_version < layout::kBookQueueIdVersion
            ? -1
            : qint32(quint32(littleEndian(at(layout::kBookQueueIdOffset), 4)));
        m_folderCount = *at(layout::kFolderCountOffset);
        if (m_version >= layout::kHandOverFlagVersion && !m_engine.m_bTemplate)
            AppDelegateState::sharedInstance().setIsMoveOrganizerFromTemplate(*at(layout::kHandOverFlagOffset) == 1);
        // Sizes an older file does not have keep the 0 they were initialised with.
        const int sectionCount =
            m_version < layout::kFolderRecordsVersion ? layout::kOldSectionCount : layout::kSectionCount;
        for (int i = 0; i < sectionCount; ++i)
            m_sectionSizes[i] = littleEndian(at(layout::kSectionSizesOffset + 8 * i), 8);

        // Compares major and minor only: the stored bytes 13 and 4 make "13.4". The revision byte
        // is left out, so a differing revision raises no alert.
        if (m_platformCode == layout::kPlatformCode && m_version >= layout::kSystemVersionVersion) {
            const QString fileSystem = QStringLiteral("%1.%2")
                                           .arg(int(*at(layout::kSystemVersionOffset)))
                                           .arg(int(*at(layout::kSystemVersionOffset + 1)));
            const TKRSystemValues& values = TKRSystemValues::sharedInstance();
            const QString running = values.getSystemValue(QStringLiteral("os-version-major")) + '.'
                                    + values.getSystemValue(QStringLiteral("os-version-minor"));
            if (TKRUtils::compareVersion(fileSystem, running) != 0)
                m_engine.m_bDifferentOS = true;
        }
        return std::nullopt;
    }

    // The folder tabs of this platform that still exist.
    Ended readFolderRecords()
    {
        if (m_version >= layout::kFolderRecordsVersion) {
            // Set even if no record follows. An empty list means the file had no tabs to offer,
            // while no list means its version could not store them, and finish acts only on the
            // former.
            m_folders.emplace();
            std::vector<unsigned char> record(layout::kFolderRecordSize);
            for (int i = 0; i < m_folderCount; ++i) {
                if (!hashed(record.data(), record.size()))
                    return fail();
                // Skipped only after hashing, because the header's checksum covers these records
                // whatever platform they came from.
                if (m_platformCode == kOtherPlatformCode)
                    continue;
                const QString folder = QString::fromStdString(sqlFieldText(record.data(), record.size()));
                if (!folder.isEmpty() && QFileInfo::exists(folder))
                    m_folders->append(folder);
            }
        }
        if (m_engine.PollStop())
            return false;
        m_engine.SetProgress(10);
        return std::nullopt;
    }

    Ended readPageTable()
    {
        m_entries.resize(static_cast<size_t>(m_pageCount));
        for (int k = 0; k < m_pageCount; ++k) {
            unsigned char entry[layout::kPageEntrySize];
            if (m_engine.IsCancel() || !hashed(entry, sizeof entry))
                return fail();
            PageEntry& read = m_entries[size_t(k)];
            read.thumbnailSize = littleEndian(entry + layout::kPageEntryThumbnailSizeOffset, 8);
            read.documentSize = littleEndian(entry + layout::kPageEntryDocumentSizeOffset, 8);
            read.thumbnailChecksum = sqlFieldText(entry + layout::kPageEntryChecksumOffset, size_t(layout::kChecksumSize));
            if (m_engine.PollStop())
                return false;
            // Integer steps in tenths of a percent: with 4 pages the first gives 100 + 12 = 112,
            // shown as 11.2, and the last 150, shown as 15. Without pages the loop does not run,
            // so there is no division by zero.
            m_engine.SetProgress((100 + 50 * (k + 1) / m_pageCount) / 10.0);
        }
        m_engine.SetProgress(20);
        return std::nullopt;
    }

    Ended checkHeader()
    {
        // Until here the counts and sizes are unproven. A wrong folder or page count changes how
        // many bytes were hashed, so it shows up as a mismatch, if not already as a short read.
        if (project::HexDigest(m_digest) != m_expectedChecksum)
            return fail();
        if (m_engine.PollStop())
            return false;
        m_engine.SetProgress(22);
        return std::nullopt;
    }

    Ended makeBook()
    {
        if (!m_engine.CreateBook(m_codes) || !m_engine.m_album)
            return fail();
        // Set again so that the sections and pages are read under the open event, whatever
        // CreateBook left here.
        CProject::m_nEventType = CProject::kEventOpenProject;
        if (m_engine.PollStop())
            return false;
        m_engine.SetProgress(25);
        m_engine.m_album->setSaveMode(m_engine.m_nSaveMode);
        return std::nullopt;
    }

    // The mask, sloppy-border, organizer and collaboration sections, each
    // found by the sizes before it.
    Ended readSections()
    {
        const int fd = m_file.get();
        // Computed from the counts instead of taken from the file position. Each section is sought
        // anew, so a reader that stops short of its section's end does not shift the next one.
        m_offset = quint64(layout::PageTableOffset(m_version, m_folderCount)) + quint64(m_pageCount) * layout::kPageEntrySize;
        if (!seekTo(fd, m_offset) || !m_engine.SetStencilData(fd, m_sectionSizes[0]))
            return damaged();
        m_engine.SetProgress(27);
        m_offset = plus(m_offset, m_sectionSizes[0]);
        if (!seekTo(fd, m_offset) || !m_engine.SetSlopyBorderData(fd, m_sectionSizes[1]))
            return damaged();
        m_offset = plus(m_offset, m_sectionSizes[1]);
        // An older file has no organizer section, so the offset stays where it is and the next
        // part is looked for there.
        if (m_version >= layout::kFolderRecordsVersion) {
            if (!seekTo(fd, m_offset) || !m_engine.SetOrganizerThumbnailData(fd, m_sectionSizes[2]))
                return damaged();
            if (m_engine.m_organizerThumbData.m_organizerPhotos) {
                if (ProjectOrganizerServices* organizer = ProjectOrganizerServices::instance())
                    organizer->setOrganizerThumbnailDatas(*m_engine.m_album,
                                                          *m_engine.m_organizerThumbData.m_organizerPhotos);
            }
            m_offset = plus(m_offset, m_sectionSizes[2]);
        }
        // A size of 0 means the section is absent, which is no damage. The delegate is told either
        // way, so a flag left on by an earlier book is switched off.
        const bool collaboration = m_sectionSizes[3] != 0;
        if (collaboration && (!seekTo(fd, m_offset) || !m_engine.SetPirolexData(fd, m_sectionSizes[3])))
            return damaged();
        m_offset = plus(m_offset, m_sectionSizes[3]);
        if (AppDelegateServices* delegate = AppDelegateServices::instance())
            platform::runOnMainThread([delegate, collaboration] { delegate->setPirolexFlag(collaboration); }, true);
        if (m_engine.PollStop())
            return false;
        m_engine.SetProgress(30);
        return std::nullopt;
    }

    // Thumbnails, then page documents, each found by the page table.
    Ended readThumbnails()
    {
        m_pages = m_engine.m_album->getPageArray();
        if (m_pages.isEmpty())
            return damaged();
        // The table and the album made from the codes may disagree on the number of pages; only
        // those both have are read.
        m_readable = std::min<int>(m_pageCount, int(m_pages.size()));
        // The documents start behind all thumbnails, so the sum runs over the whole table,
        // including entries beyond m_readable. With thumbnails from 1000 and sizes 200 and 300,
        // the first document is at 1500.
        m_documentOffset = m_offset;
        for (const PageEntry& entry : m_entries)
            m_documentOffset = plus(m_documentOffset, entry.thumbnailSize);
        m_storedThumbnails.assign(size_t(m_readable), false);
        for (int k = 0; k < m_readable; ++k) {
            // From here a cancel ends like damage, with the album kept and the error text set,
            // whereas a stop returns false and the album is dropped.
            if (m_engine.IsCancel())
                return damaged();
            const PageEntry& entry = m_entries[size_t(k)];
            if (m_pages[k] && seekTo(m_file.get(), m_offset)
                && m_engine.SetThumbnailData(m_file.get(), entry.thumbnailSize, entry.thumbnailChecksum, *m_pages[k])) {
                // Passed on to SetPageData later. A thumbnail that fails leaves this false and the
                // loop goes on to the next page.
                m_storedThumbnails[size_t(k)] = true;
                if (m_engine.m_nSaveMode == project::kModePageSplit)
                    m_pages[k]->setIsReadPageData(false);
            }
            // Moves on whether or not the thumbnail was good, so one bad entry does not misplace
            // the rest.
            m_offset = plus(m_offset, entry.thumbnailSize);
            if (m_engine.PollStop())
                return false;
            m_engine.SetProgress((300 + 50 * (k + 1) / m_pageCount) / 10.0);
        }
        return std::nullopt;
    }

    Ended readPageDocuments()
    {
        m_engine.SetProgress(35);
        m_oldCovers = project::UsesOldCoverNumbers(m_version, m_codes[1]);
        for (int k = 0; k < m_readable; ++k) {
            if (m_engine.IsCancel())
                return damaged();
            if (const Ended ended = readPageDocument(k))
                return ended;
        }
        return std::nullopt;
    }
    // Page k's document onto its page. A document that cannot be read, fails
    // its checksum or names another page leaves the page empty and the
    // reading goes on with the error text set.
    Ended readPageDocument(int k)
    {
        const PageEntry& entry = m_entries[size_t(k)];
        // The start is noted and the running offset moved before any early return, so a skipped or
        // damaged document does not shift those after it.
        const quint64 at = m_documentOffset;
        m_documentOffset = plus(m_documentOffset, entry.documentSize);
        const std::shared_ptr<TKRPageObject>& page = m_pages[k];
        if (!page) {
            m_engine.SetProgress((350 + 650 * (k + 1) / m_pageCount) / 10.0);
            return goOnUnlessStopped();
        }
        // No document was stored: the page stays as CreateBook made it, and no error text is set.
        if (entry.documentSize == 0)
            return std::nullopt;
        std::optional<QByteArray> document;
        if (seekTo(m_file.get(), at))
            document = CProject::ReadSectionData(m_file.get(), entry.documentSize);
        // Tested on the raw bytes before parsing. If the seek failed, document is still empty and
        // ends here too.
        if (!document || !TKRSha256::checkXmlSHA256FromData(*document)) {
            m_engine.m_errorMessage = openError();
            return std::nullopt;
        }
        CTKRXmlPageData& record = m_engine.m_pageData;
        // One record serves all pages, so it is cleared each time; otherwise values from the page
        // before could show through. The mode and template flag are set after that, for the parser
        // to start from.
        record.Clear();
        record.payloadMode = m_engine.m_nSaveMode;
        record.templateDefault = m_engine.m_bTemplate;
        // A document that passed its checksum but does not parse whole is no
        // damage of transport: the file was written wrong, and part of a page
        // must not pass for the page.
        if (!record.ReadXMLFile(std::move(*document)))
            return fail();
        // Has to come before the comparison below, as the page carries the new number and the
        // document the old one.
        if (m_oldCovers)
            record.pageFileID = project::RenumberedOldCover(m_codes[2], record.pageFileID);
        if (!project::Util::CompareNoCase(record.pageFileID, page->getPageFileId().toStdString())) {
            m_engine.m_errorMessage = openError();
            return std::nullopt;
        }
        if (m_engine.PollStop())
            return false;
        // The header named no known save mode, so the first document accepted decides for the
        // whole book. If the mode is still -1 after all pages, finish takes the configured
        // default.
        if (m_engine.m_album->saveMode() == -1) {
            m_engine.m_nSaveMode = record.payloadMode;
            m_engine.m_album->setSaveMode(m_engine.m_nSaveMode);
        }
        m_engine.SetPageData(*page, 0, m_storedThumbnails[size_t(k)]);
        if (m_engine.PollStop())
            return false;
        // Only documents that reached their page add an entry; SetProofSystemInfoTopList works
        // through them in page order.
        m_engine.m_proofSystemList.push_back(record.proofSystem);
        // Carries the progress from 35 to 100: with 2 pages, 350 + 325 gives 67.5 and then 350 +
        // 650 gives 100.
        m_engine.SetProgress((350 + 650 * (k + 1) / m_pageCount) / 10.0);
        return std::nullopt;
    }

    // What the book's reading leaves to the run: the proof settings, a save
    // mode, the alerts, the folder tabs.
    Ended finish()
    {
        // The file is closed before the alerts, which may keep the user waiting.
        m_file.reset();
        m_engine.SetProgress(100);
        m_engine.SetProofSystemInfoTopList(m_bookQueueId);
        if (m_engine.m_album->saveMode() == -1) {
            using Store = TKRConfigurationData;
            m_engine.m_nSaveMode =
                Store::sharedInstance().configurationIntData(Store::kAlbumSetting, Store::AlbumSettingKey::DefaultSaveMode);
            m_engine.m_album->setSaveMode(m_engine.m_nSaveMode);
        }
        if (m_engine.m_bDifferentOS)
            CProject::DifferentOSVersionAlert();
        if (m_engine.m_bNotAvailableFont)
            CProject::FontAlert();
        if (m_engine.m_bOpenMessage)
            m_engine.InvisibleBookAlert();
        if (m_engine.m_bFontSizeUnderMin)
            CProject::ChangeFontSizeAlert();
        // Even this late a stop fails the opening: OpenProject then drops the finished album and
        // restores the previous state.
        if (m_engine.PollStop())
            return false;

        // Folder paths mean something only on the platform that wrote them. A template or the
        // organizer mode leaves the present tabs as they are.
        if (m_platformCode == layout::kPlatformCode && m_folders && !m_engine.m_bTemplate
            && AppDelegateState::sharedInstance().displayMode() != AppDelegateState::OrganizerMode) {
            if (AppDelegateServices* delegate = AppDelegateServices::instance())
                platform::runOnMainThread(
                    [delegate, list = *m_folders] { delegate->closeAndOpenAtFolderTab(list); }, true);
        }
        m_engine.m_album->setConvertMode(m_engine.m_bConvertMode);
        return true;
    }

    CProject& m_engine;
    // A reference to the caller's string, so the reader must not outlive the call that made it.
    const std::string& m_path;
    platform::ScopedDescriptor m_file;
    SHA256 m_digest;
    unsigned char m_leading[layout::kChecksumOffset] = {};
    int m_version = 0;
    int m_pageCount = 0;
    quint8 m_platformCode = 0;
    std::string m_expectedChecksum;
    std::vector<std::string> m_codes;
    qint32 m_bookQueueId = -1;
    int m_folderCount = 0;
    quint64 m_sectionSizes[layout::kSectionCount] = {};
    std::optional<QStringList> m_folders;
    std::vector<PageEntry> m_entries;
    quint64 m_offset = 0;
    TKRAlbumObject::PageList m_pages;
    int m_readable = 0;
    quint64 m_documentOffset = 0;
    std::vector<bool> m_storedThumbnails;
    bool m_oldCovers = false;
};

} // namespace

bool CProject::ReadProjectFile(const std::string& path)
{
    // The reader is a temporary: its file is closed on return, before OpenProject keeps or
    // restores the old state.
    return ProjectFileRead(*this, path).run();
}

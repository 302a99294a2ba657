/*
 * Keeps one cache file per page position and rebuilds an album from those files. Writing takes a
 * snapshot of the page on the calling thread and leaves encoding and saving to the writer, so
 * whoever renames or deletes cache files must first wait for the queued writes. Loading builds an
 * empty album from the stored specification path and then fills its pages one by one from the
 * files. A page that cannot be read makes the whole recovery fail.
 */
#include "model/book/TKRAlbumObject.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TextValues.h"
#include "model/book/BookKeys.h"
#include "model/book/PageCacheRefresh.h"
#include "model/book/PageCacheWriter.h"
#include "model/book/TKRPageObject.h"
#include "platform/KeyedArchive.h"
#include "platform/NotificationKeys.h"
#include "platform/SmallFile.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kCachePrefix = QStringLiteral("apc");

// Every entry of the cache folder that belongs to the cache.
QStringList cacheEntries()
{
    const QDir folder(TKRUtils::pageCashFolderPath());
    if (!folder.exists())
        return {};
    return folder.entryList({kCachePrefix + QLatin1Char('*')},
                            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Clears the process-wide recovery flag however the book reading ends.
struct RecoveringScope {
    RecoveringScope() { TKRAlbumObject::setRecoveringPageCash(true); }
    ~RecoveringScope() { TKRAlbumObject::setRecoveringPageCash(false); }
    // A copy would clear the flag when it is destroyed, while the original scope is still running.
    RecoveringScope(const RecoveringScope&) = delete;
    RecoveringScope& operator=(const RecoveringScope&) = delete;
};

} // namespace

// Page 12 has its file at "apc12" in the cache folder. The temporary name starts with the same
// prefix, so cacheEntries finds a parked file as well.
QString TKRAlbumObject::pageCashName() { return TKRUtils::pageCashFolderPath() + QLatin1Char('/') + kCachePrefix; }

QString TKRAlbumObject::pageCashName(qint64 page) { return pageCashName() + QString::number(page); }

QString TKRAlbumObject::pageCashTmpName() { return pageCashName() + QStringLiteral("tmp"); }

// Holds are counted, not flagged, so that the end of one hold does not lift another that is still
// alive.
TKRAlbumObject::PageCashHold::PageCashHold() { s_pageCashHolds.fetch_add(1); }

TKRAlbumObject::PageCashHold::~PageCashHold() { s_pageCashHolds.fetch_sub(1); }

bool TKRAlbumObject::isPageCashHeld() { return s_pageCashHolds.load() > 0; }

void TKRAlbumObject::createPageCash(const platform::Notification& notification)
{
    bool ok = false;
    // A missing or unreadable number must not pass for page 0, which is what toLongLong returns on
    // failure; hence the ok flag.
    const qint64 n = notification.userInfo.value(platform::kNotificationObjectKey).toLongLong(&ok);
    if (!ok || isPageCashHeld())
        return;
    writePageCash(n);
}

void TKRAlbumObject::pageEdited(const TKRPageObject& page) { m_pageCacheRefresh->pageEdited(&page); }

// Returns true when nothing is left to do for the page and false when it has to be tried again
// later. The pointer is only compared, never followed, so it may belong to a page that no longer
// exists.
bool TKRAlbumObject::refreshPageCash(const void* page)
{
    const auto at = std::find_if(m_pageObjectArray.cbegin(), m_pageObjectArray.cend(),
                                 [page](const PageRef& p) { return p.get() == page; });
    // A page that left the book needs no file.
    if (at == m_pageObjectArray.cend())
        return true;
    // An open undo group means that a change to the page is still under way, and a snapshot now
    // could catch it half done.
    if ((*at)->undoManager().groupingLevel() > 0)
        return false;
    // The index is worked out at this moment because the page may have moved since it was edited.
    writePageCash(at - m_pageObjectArray.cbegin());
    return true;
}

void TKRAlbumObject::writePageCash(qint64 n)
{
    if (n < 0 || n >= m_pageObjectArray.size())
        return;
    // Path i is always page i's file, also when a later page asks first.
    while (m_pageCashPathArray.size() <= n)
        m_pageCashPathArray.append(pageCashName(m_pageCashPathArray.size()));
    // The snapshot is taken here, on the thread that edits the page; the
    // writer only encodes and writes it.
    auto snapshot = std::make_shared<const TKRPageObject::ArchiveSnapshot>(m_pageObjectArray.at(n)->archiveSnapshot());
    // The lambda shares ownership of the snapshot, which therefore outlives this call, and it does
    // not touch the page, which may go on changing.
    m_pageCacheWriter->post(n, m_pageCashPathArray.at(n), [snapshot] {
        platform::ArchiveEncoder coder(TKRPageObject::kClassName);
        TKRPageObject::encodeSnapshot(*snapshot, coder);
        return coder.encodedData();
    });
}

// The page in the book is left alone until the file has been read and decoded completely, so a
// false return leaves it as it was.
bool TKRAlbumObject::readPageCash(qint64 page)
{
    if (page < 0 || page >= m_pageObjectArray.size() || page >= m_curDocumentArray.size())
        return false;
    const QFileInfo info(pageCashName(page));
    if (!info.isFile())
        return false;
    const std::optional<QByteArray> bytes =
        platform::readSmallFile(info.filePath(), platform::ArchiveDecoder::kMaxArchiveSize);
    if (!bytes)
        return false;
    const auto coder = platform::ArchiveDecoder::fromData(*bytes, TKRPageObject::archiveClasses());
    if (!coder)
        return false;
    const std::shared_ptr<TKRPageObject> decoded = TKRPageObject::initWithCoder(*coder);
    if (!decoded)
        return false;
    const PageRef& target = m_pageObjectArray.at(page);
    target->setCashInfo(*decoded);
    // Number and name belong to the position in the book, so they are set after the cached
    // contents and override what came with them.
    target->setPageNum(page);
    target->setPageName(m_curDocumentArray.at(page).value(book::kDocumentName).toString());
    return true;
}

void TKRAlbumObject::waitForPageCashWrites() { m_pageCacheWriter->waitForPendingWrites(); }

// Waits for the writers of all albums, not just one, because a write still queued would bring a
// file back after its deletion.
void TKRAlbumObject::deletePageCash()
{
    book::PageCacheWriter::waitForAllPendingWrites();
    const QString folder = TKRUtils::pageCashFolderPath();
    for (const QString& name : cacheEntries()) {
        const QString path = folder + QLatin1Char('/') + name;
        // Errors are ignored; a folder goes only when it is empty.
        if (!QFile::remove(path))
            QDir(folder).rmdir(name);
    }
}

// Looks at the stored settings and the file names without opening a file, so a true answer does
// not promise that loadProjectWithCashData succeeds.
bool TKRAlbumObject::existCashData()
{
    const platform::UserDefaults& defaults = platform::UserDefaults::standard();
    if (!defaults.dictionary(foundation::kBookAttributes).contains(settings::kBookTypeKey))
        return false;
    if (!defaults.contains(settings::kBookSpecFilePath))
        return false;
    return !cacheEntries().isEmpty();
}

std::shared_ptr<TKRAlbumObject> TKRAlbumObject::loadProjectWithCashData()
{
    const platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // The stored path must lead into the definition folder.
    const QString specPath = TKRUtils::xmlRootFilePath(defaults.string(settings::kBookSpecFilePath));
    if (specPath.isEmpty())
        return nullptr;

    std::shared_ptr<TKRAlbumObject> album;
    {
        // The new album must not write its empty pages over the files still
        // to be read.
        RecoveringScope recovering;
        QString title;
        QString message;
        QString button;
        // The texts for an error message are not passed on; the caller learns of a failure from
        // the null result alone.
        album = albumWithSpecXml(specPath, &title, &message, &button);
    }
    if (!album)
        return nullptr;
    // A mode no book can have keeps the new book's default.
    const int saveMode = foundation::intValue(defaults.value(settings::kCurrentSaveMode));
    if (saveMode >= SingleFile && saveMode <= PackagedImages)
        album->setSaveMode(saveMode);

    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    for (qsizetype i = 0; i < album->getPageArray().size(); ++i) {
        if (!album->readPageCash(i))
            return nullptr;
        // Sent after page i has been read, so a cache write that follows from it holds the
        // restored contents and not the empty page.
        center.post(book::kCreatePageCashNotification, album.get(), {{platform::kNotificationObjectKey, qint64(i)}});
    }
    return album;
}

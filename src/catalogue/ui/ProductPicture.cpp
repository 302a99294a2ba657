#include "catalogue/ui/ProductPicture.h"

#include "catalogue/ui/CatalogueUiKeys.h"
#include "foundation/AppDelegateServices.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/AtomicFile.h"
#include "platform/HttpSession.h"
#include "platform/MainThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <chrono>
#include <thread>

namespace catalogue {

namespace {

// Product pictures are small; a reply far larger is not one.
constexpr qint64 kMaxPictureBytes = 64LL * 1024 * 1024;
// How often a waiting worker looks whether the one before it has ended.
constexpr std::chrono::milliseconds kWaitStep{10};
// How often the main thread looks whether the workers it waits for have ended.
constexpr std::chrono::milliseconds kJoinStep{2};

QString pictureFolder() { return TKRUtils::productImageRootFolderPath(); }

QString inFolder(const QString& name) { return pictureFolder() + QLatin1Char('/') + name; }

// The file name the answer's "url" ends in, when it may name a file of the
// picture folder; empty otherwise. The name is the server's: one that is not
// a plain name (a "..", a separator) would lead the replacement out of the
// folder. The last segment is decoded only once it is cut off, so that an
// encoded separator stays in the name and refuses it.
QString pictureFileName(const QVariantMap& info)
{
    const QString url = info.value(foundation::kImageInfoUrl).toString();
    if (url.isEmpty())
        return {};
    const QString path = QUrl(url).path(QUrl::FullyEncoded);
    const QString name = QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
    return !name.isEmpty() && TKRUtils::checkInputString(name) ? name : QString();
}

} // namespace

ProductPicture::ProductPicture(std::mutex& workerLock, std::function<void(const QImage&)> show)
    : m_workerLock(workerLock), m_show(std::move(show))
{
}

ProductPicture::~ProductPicture()
{
    m_alive.reset();
    windowClose();
    waitForWorkers();
}

std::mutex& ProductPicture::pickerPanesLock()
{
    static std::mutex lock;
    return lock;
}

void ProductPicture::startDownload(const QString& bookTypeCode)
{
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (it->thread.isRunning()) {
            // Asked to stop; the new worker waits until it has.
            it->threadCancelFlag->store(true);
            ++it;
        } else {
            it = m_workers.erase(it);
        }
    }
    Worker& worker = m_workers.emplace_back();
    worker.threadCancelFlag = std::make_shared<std::atomic<bool>>(false);
    worker.thread.start([this, bookTypeCode, cancel = worker.threadCancelFlag] { run(bookTypeCode, *cancel); });
}

void ProductPicture::windowClose()
{
    m_isDownload.store(false);
    for (Worker& worker : m_workers)
        worker.threadCancelFlag->store(true);
}

bool ProductPicture::isWorking() const
{
    for (const Worker& worker : m_workers) {
        if (worker.thread.isRunning())
            return true;
    }
    return false;
}

void ProductPicture::waitForWorkers()
{
    // A worker never waits for the main thread (pictures are handed over without
    // waiting), so this wait serves no events: it often runs while the pane's
    // window is being taken apart, where no event may be delivered.
    while (isWorking())
        std::this_thread::sleep_for(kJoinStep);
    for (Worker& worker : m_workers)
        worker.thread.join();
    m_workers.clear();
}

QVariantMap ProductPicture::imageInfoDict() const
{
    std::lock_guard lock(m_infoLock);
    return m_imageInfoDict;
}

void ProductPicture::setImageInfoDict(const QVariantMap& info)
{
    std::lock_guard lock(m_infoLock);
    m_imageInfoDict = info;
}

bool ProductPicture::markRunning(const std::atomic<bool>& cancel)
{
    std::lock_guard lock(m_workerLock);
    // The worker before this one has been asked to stop; it needs no lock to end.
    while (m_threadStateFlag.load()) {
        if (cancel.load())
            return false;
        std::this_thread::sleep_for(kWaitStep);
    }
    if (cancel.load())
        return false;
    m_threadStateFlag.store(true);
    return true;
}

void ProductPicture::run(const QString& bookTypeCode, const std::atomic<bool>& cancel)
{
    if (cancel.load() || !markRunning(cancel))
        return;
    const QString name = bookTypeCode.isEmpty() ? kDefaultPictureName : bookTypeCode;
    // The code comes from the book index; only a plain name is looked up in the folder.
    const QString cachedName = name + kPictureExtension;
    if (TKRUtils::checkInputString(cachedName))
        showIfExists(inFolder(cachedName));

    setImageInfoDict({});
    if (!cancel.load()) {
        std::optional<QVariantMap> info;
        if (const AppDelegateServices* delegate = AppDelegateServices::instance())
            info = delegate->getImageInfoOfParam(name, &cancel);
        setImageInfoDict(info.value_or(QVariantMap()));
        const QString fileName = info ? pictureFileName(*info) : QString();
        if (fileName.isEmpty()) {
            showIfExists(inFolder(kDefaultPictureFile));
        } else {
            const QString checksum = info->value(foundation::kImageInfoChecksum).toString();
            const QString cached = inFolder(fileName);
            if (QFileInfo(cached).isFile() && TKRSha256::getFileSha256(cached) == checksum)
                show(cached);
            else if (!cancel.load())
                download(info->value(foundation::kImageInfoUrl).toString(), fileName, checksum, cancel);
        }
    }
    m_threadStateFlag.store(false);
}

void ProductPicture::download(const QString& url, const QString& fileName, const QString& checksum,
                              const std::atomic<bool>& cancel)
{
    m_isDownload.store(true);
    platform::HttpOptions options;
    options.cancel = &cancel;
    options.maxReplyBytes = kMaxPictureBytes;
    const platform::HttpResult reply = platform::HttpSession::shared().get(url, options);
    // A failed transfer, or one the closing window gave up, changes nothing.
    if (reply.ok() && m_isDownload.load() && !cancel.load()) {
        std::lock_guard lock(m_pictureLock);
        const QString cached = inFolder(fileName);
        const QString temporary = inFolder(kPictureTempPrefix + fileName);
        QDir().mkpath(pictureFolder());
        if (!platform::writeFileAtomically(temporary, reply.body)) {
            show(inFolder(kDefaultPictureFile));
        } else if (TKRSha256::getFileSha256(temporary) == checksum) {
            QFile::remove(cached);
            if (!QFile::rename(temporary, cached))
                QFile::remove(temporary);
            show(cached);
        } else {
            QFile::remove(temporary);
            show(QFileInfo(cached).isFile() ? cached : inFolder(kDefaultPictureFile));
        }
    }
    m_isDownload.store(false);
}

void ProductPicture::showIfExists(const QString& path) const
{
    if (QFileInfo(path).isFile())
        show(path);
}

void ProductPicture::show(const QString& path) const
{
    // Decoded here, off the main thread; the screen only puts it up.
    QImage image;
    image.load(path);
    platform::runOnMainThread(
        [alive = m_aliveToken, show = m_show, image] {
            if (alive.lock() && show)
                show(image);
        },
        false);
}

} // namespace catalogue

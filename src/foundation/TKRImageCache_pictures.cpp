// The decoded pictures of the image cache: one decode per file, space and
// scale step, shared by every box, page, thumbnail and export that draws it.

#include "foundation/TKRImageCache.h"

#include "foundation/TKRUtils_imageReading.h"
#include "platform/ImageReader.h"

#include <QFile>

#include <condition_variable>
#include <list>
#include <memory>

#include <sys/stat.h>

namespace {

// The file as it is on disk now: a photo changed or replaced under the same
// name gives another stamp, so its old pictures no longer serve.
struct FileStamp {
    qint64 size = -1;
    qint64 device = 0;
    qint64 inode = 0;
    qint64 modified = 0; // nanoseconds
    qint64 changed = 0;

    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path)
{
    FileStamp stamp;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.size = qint64(info.st_size);
    stamp.device = qint64(info.st_dev);
    stamp.inode = qint64(info.st_ino);
    stamp.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changed = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return stamp;
}

bool coversSize(const QSize& big, const QSize& small)
{
    return big.width() >= small.width() && big.height() >= small.height();
}

} // namespace

bool TKRImageCache::Picture::covers(const QSize& cover) const
{
    if (image.isNull())
        return false;
    // The whole picture serves every size; a smaller one only what it reaches.
    if (scaleDenominator == 1)
        return true;
    return !cover.isEmpty() && coversSize(image.size(), cover);
}

struct TKRImageCache::PictureStore {
    struct Entry {
        QString path;
        FileStamp stamp;
        QByteArray space; // the ICC bytes of the space the picture is in
        QSize asked;      // the cover it was decoded for (empty: whole)
        Use use = Use::ReadsBytes; // what it was decoded for
        bool ready = false;
        Picture picture;
        qint64 bytes = 0;
    };
    using Entries = std::list<std::shared_ptr<Entry>>; // most recently used first

    std::mutex mutex;
    std::condition_variable decoded;
    Entries entries;
    qint64 bytes = 0;
    qint64 decodes = 0;

    // Within the budget again, the least recently used first; pictures being
    // decoded stay.
    void trim(qint64 budget)
    {
        for (auto it = entries.end(); bytes > budget && it != entries.begin();) {
            --it;
            if (!(*it)->ready)
                continue;
            bytes -= (*it)->bytes;
            it = entries.erase(it);
        }
    }
};

TKRImageCache::TKRImageCache()
    : m_pictures(std::make_unique<PictureStore>())
{
}

TKRImageCache::~TKRImageCache() = default;

TKRImageCache::Picture TKRImageCache::picture(const QString& path, const platform::ColorSpaceRef& space,
                                              const QSize& cover, Use use)
{
    if (path.isEmpty())
        return {};
    const platform::ColorSpaceRef wanted = space ? space : platform::ColorSpace::sRGB();
    const QByteArray spaceKey = wanted->iccData();
    const FileStamp stamp = stampOf(path);
    if (stamp.size < 0)
        return {};
    const auto same = [&](const PictureStore::Entry& e) {
        return e.path == path && e.stamp == stamp && e.space == spaceKey;
    };
    // Bytes in RGBA order serve a draw as they are; a picture in the drawing
    // format serves a reader of bytes once reordered, which costs far less
    // than decoding again.
    const auto suits = [&](const PictureStore::Entry& e) {
        return use == Use::DrawsOnly || e.use == Use::ReadsBytes;
    };
    // An entry being decoded serves when what it was asked for covers this.
    const auto willCover = [&](const PictureStore::Entry& e) {
        return e.asked.isEmpty() || (!cover.isEmpty() && coversSize(e.asked, cover));
    };

    PictureStore& store = *m_pictures;
    std::unique_lock lock(store.mutex);
    std::shared_ptr<PictureStore::Entry> found;
    for (;;) {
        std::shared_ptr<PictureStore::Entry> best;
        std::shared_ptr<PictureStore::Entry> pending;
        for (auto it = store.entries.begin(); it != store.entries.end(); ++it) {
            const std::shared_ptr<PictureStore::Entry>& e = *it;
            if (!same(*e))
                continue;
            if (!e->ready) {
                if (willCover(*e) && (!pending || e->use == use))
                    pending = e;
                continue;
            }
            // The smallest kept picture that covers serves, in the format
            // asked for when one of that size is.
            if (!e->picture.covers(cover))
                continue;
            if (!best || e->picture.scaleDenominator > best->picture.scaleDenominator
                || (e->picture.scaleDenominator == best->picture.scaleDenominator && e->use == use
                    && best->use != use))
                best = e;
        }
        if (best) {
            store.entries.remove(best);
            store.entries.push_front(best);
            found = best;
            break;
        }
        if (!pending)
            break;
        // Another thread reads it: wait rather than read the file twice.
        store.decoded.wait(lock, [&] { return pending->ready; });
        if (pending->picture.covers(cover)) {
            found = pending;
            break;
        }
        if (pending->picture.image.isNull())
            return {}; // the file cannot be read: no second try within the same moment
    }
    if (found) {
        if (suits(*found))
            return found->picture;
        Picture bytes = found->picture;
        lock.unlock();
        bytes.image = bytes.image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        if (bytes.image.isNull())
            return {};
        auto converted = std::make_shared<PictureStore::Entry>(*found);
        converted->use = Use::ReadsBytes;
        converted->picture = bytes;
        converted->bytes = bytes.image.sizeInBytes();
        lock.lock();
        store.entries.push_front(converted);
        store.bytes += converted->bytes;
        store.trim(kPictureBudget);
        return bytes;
    }

    auto entry = std::make_shared<PictureStore::Entry>();
    entry->path = path;
    entry->stamp = stamp;
    entry->space = spaceKey;
    entry->asked = cover;
    entry->use = use;
    store.entries.push_front(entry);
    ++store.decodes;
    lock.unlock();

    Picture picture;
    picture.image = TKRUtils::newCoveringImage(
        path, cover, wanted, &picture.storedSize, &picture.orientation, &picture.scaleDenominator,
        use == Use::DrawsOnly ? platform::ImageReader::kDrawingFormat : QImage::Format_RGBA8888_Premultiplied);
    if (picture.image.isNull())
        picture = Picture();

    lock.lock();
    entry->picture = picture;
    entry->ready = true;
    if (picture.image.isNull()) {
        // Nothing to keep: a later draw tries again.
        store.entries.remove(entry);
    } else {
        entry->bytes = picture.image.sizeInBytes();
        store.bytes += entry->bytes;
        store.trim(kPictureBudget);
    }
    lock.unlock();
    store.decoded.notify_all();
    return picture;
}

void TKRImageCache::forgetPictures()
{
    PictureStore& store = *m_pictures;
    const std::lock_guard lock(store.mutex);
    store.entries.remove_if([](const std::shared_ptr<PictureStore::Entry>& e) { return e->ready; });
    store.bytes = 0;
}

qint64 TKRImageCache::pictureDecodes() const
{
    PictureStore& store = *m_pictures;
    const std::lock_guard lock(store.mutex);
    return store.decodes;
}

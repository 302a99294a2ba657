/*
 * Passes plain-typed questions and requests to the application delegate, its state, the palettes
 * or the server query. The three queries about the open book go through onMainThread, which runs a
 * lambda on the main thread and waits, so a worker receives ids or a flag and no book objects. The
 * autolayout cache pointer is fetched the same way, while the remaining calls run on whichever
 * thread makes them.
 */
#include "app/DelegateServices.h"

#include "app/services/AppPaletteServices.h"
#include "app/windows/OpenSavePanels.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "autolayout/TKRAutoLayoutThumbnailCache.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/HttpSession.h"
#include "platform/MainThread.h"
#include "server/ServerQueries.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"

#include <QLocale>

#include <functional>

namespace app {

namespace {

// Answers ask on the main thread, where the book is opened, changed and closed.
template <typename Answer>
Answer onMainThread(const std::function<Answer()>& ask)
{
    // On the main thread there is nobody to hand the question to, so it is answered in place.
    if (platform::isMainThread())
        return ask();
    // The lambda writes into this local by reference, so the call has to wait, which is what the
    // true asks for. A worker must not hold a lock the main thread may want while it waits here,
    // or neither could go on. Answer also has to be default constructible.
    Answer answer{};
    platform::runOnMainThread([&] { answer = ask(); }, true);
    return answer;
}

} // namespace

// The panels object lives for this one call and works with the album that is open at this moment.
std::optional<AppDelegateServices::OpenPanelChoice> DelegateServices::openPanel(int type, const QString& folderPath)
{
    return OpenSavePanels(m_delegate.state(), m_delegate.getAlbumObject()).openPanel(type, folderPath);
}

void DelegateServices::openFilesAtProgram(const QString& application, const QStringList& files, bool skipCache)
{
    OpenSavePanels(m_delegate.state(), m_delegate.getAlbumObject()).openFilesAtProgram(application, files, skipCache);
}

bool DelegateServices::isBookOpen() const
{
    return onMainThread<bool>([this] { return m_delegate.getAlbumObject() != nullptr; });
}

std::optional<QString> DelegateServices::openBookFileId() const
{
    return onMainThread<std::optional<QString>>([this]() -> std::optional<QString> {
        const std::shared_ptr<TKRAlbumObject> album = m_delegate.getAlbumObject();
        // No value means that no book is open; with a book open the album's id is passed on as it
        // is.
        if (!album)
            return std::nullopt;
        return album->getFileId();
    });
}

std::optional<QStringList> DelegateServices::openBookPageFileIds() const
{
    return onMainThread<std::optional<QStringList>>([this]() -> std::optional<QStringList> {
        const std::shared_ptr<TKRAlbumObject> album = m_delegate.getAlbumObject();
        if (!album)
            return std::nullopt;
        QStringList ids;
        // A missing page adds an empty string instead of being skipped, so entry n still belongs
        // to page n: three pages with the second one null give three entries.
        for (const TKRAlbumObject::PageRef& page : album->getPageArray())
            ids.append(page ? page->getFileId() : QString());
        return ids;
    });
}

QString DelegateServices::collaborationApplicationVersion() const
{
    const AppDelegateState& state = m_delegate.state();
    if (!state.isPirolexCollabo())
        return QString(QLatin1String(""));
    // The file gives its version as it likes; a number is written as the file wrote it.
    const QVariant version = state.pirolexInfoDict().value(settings::kPirolexVersion);
    // The stored type decides how the version is written. A double takes the shortest form that
    // reads back to the same value, so 1.2 gives 1.2 without a tail of digits. A missing entry or
    // a type not listed ends in the default.
    switch (version.typeId()) {
    case QMetaType::QString: return version.toString();
    case QMetaType::Double: return QString::number(version.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::LongLong: return QString::number(version.toLongLong());
    default: return QString(QLatin1String(""));
    }
}

bool DelegateServices::isPirolexCollabo() const { return m_delegate.state().isPirolexCollabo(); }

void DelegateServices::setPirolexFilePath(const QString& path) { m_delegate.setPirolexFilePath(path); }

bool DelegateServices::makePirolexFileData() { return m_delegate.makePirolexFileData(); }

void DelegateServices::setPirolexFlag(bool on) { m_delegate.setPirolexFlag(on); }

// A project save asks from its worker: the palettes answer from what the tabs
// were when they last changed.
QStringList DelegateServices::folderPathList() const
{
    const AppPaletteServices* palettes = m_delegate.dockingManager();
    // Without a palette manager the answer is the same as with no folder tabs.
    return palettes ? palettes->folderPathList() : QStringList();
}

void DelegateServices::closeAndOpenAtFolderTab(const QStringList& paths)
{
    if (AppPaletteServices* palettes = m_delegate.dockingManager())
        palettes->closeAndOpenAtFolderTab(paths);
}

// The window is the main thread's; the cache it owns is read on the calling
// thread, so that a worker drawing pages decodes a missing thumbnail itself.
QRectF DelegateServices::organizerWindowRect() const
{
    return m_delegate.organizerWindowRect();
}

QImage DelegateServices::autolayoutSmallThumbnail(const QString& path) const
{
    // Tested first, so that an empty path does not wait for the main thread.
    if (path.isEmpty())
        return {};
    // Just the pointer is fetched on the main thread; the lookup below uses it on the calling
    // thread, so the cache has to live until this method returns.
    const TKRAutoLayoutThumbnailCache* cache =
        onMainThread<const TKRAutoLayoutThumbnailCache*>([this] { return m_delegate.autolayoutCacheManager(); });
    if (!cache)
        return {};
    const TKRAutoLayoutThumbnailCache::ItemRef item = cache->thumbnail(path);
    return item ? item->smallThumbCGImage() : QImage();
}

std::optional<QVariantMap> DelegateServices::getImageInfoOfParam(const QString& param,
                                                                 const std::atomic<bool>* cancel) const
{
    platform::HttpOptions options;
    // The flag is handed on by address and has to outlive the request.
    options.cancel = cancel;
    return server::getImageInfoOfParam(param, options);
}

} // namespace app

/*
 * Carries out what a palette's row describes on the files of the grid: filtering the listing,
 * applying, trashing, copying to the favourites and taking in dropped files. The base class
 * supplies the selection, and the row decides which notification, question, extensions and menu
 * items are used. Deleting and dropping change the disk first and then list the pane's folder
 * again, so the grid shows the real result even when single files failed. A context click runs
 * from the mouse press through the menu to the same methods the pane's menu uses.
 */
#include "palettes/DockingMaterialThumbnailView.h"

#include "canvas/CanvasKeys.h"
#include "model/book/BookAlerts.h"
#include "palettes/DockingView.h"
#include "palettes/PalettesShellServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationKeys.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

// The row is kept by reference and must outlive the grid; those from dockingMaterialKind() last
// until the program ends.
DockingMaterialThumbnailView::DockingMaterialThumbnailView(const palettes::DockingMaterialKind& kind, QWidget* parent)
    : DockingThumbnailView(parent)
    , m_kind(kind)
{
    setType(kind.type);
    setIsObserveParentFolder(true);
    setAcceptDrops(kind.acceptsDroppedFiles);
}

// The base destructor would be too late for this, since virtual calls no longer reach this class
// by then. A subclass with its own isValidFile() needs the same stop in its own destructor.
DockingMaterialThumbnailView::~DockingMaterialThumbnailView()
{
    // isValidFile() of this class is called by the listing workers.
    stopThumbnailThreads();
}

bool DockingMaterialThumbnailView::isValidFile(const QString& path) const
{
    // A row without a test accepts no file. Since listing workers call this, it reads the constant
    // row and changes nothing.
    return m_kind.isValidFile && m_kind.isValidFile(path);
}

QString DockingMaterialThumbnailView::appliedPath(const QString& listedPath) const
{
    return m_kind.appliedExtension.isEmpty() ? listedPath
                                             : palettes::pathWithExtension(listedPath, m_kind.appliedExtension);
}

// ---- apply and cancel ----

QVariant DockingMaterialThumbnailView::applyEntry(const BaseThumbnailItem& item) const
{
    return appliedPath(item.filePath());
}

void DockingMaterialThumbnailView::apply()
{
    // An empty selection would otherwise post an empty list to the observers.
    if (selectCount() == 0 || m_kind.applyNotification.isEmpty())
        return;
    QVariantList entries;
    for (const ItemPtr& item : selectedThumbnail())
        entries.append(applyEntry(*item));
    QVariantMap userInfo{{platform::kNotificationObjectKey, entries}};
    // The same entries go out a second time under the other key, not a different list.
    if (m_kind.applyCarriesThumbItemArray)
        userInfo.insert(canvas::kThumbItemArray, entries);
    platform::NotificationCenter::defaultCenter().post(m_kind.applyNotification, this, userInfo);
}

QStringList DockingMaterialThumbnailView::cancelPaths() const
{
    QStringList paths;
    for (const ItemPtr& item : selectedThumbnail())
        paths.append(appliedPath(item->filePath()));
    return paths;
}

// ---- the Trash ----

void DockingMaterialThumbnailView::deleteSelectedFile()
{
    // Taken before the question is asked, so the files trashed are those selected at that moment,
    // whatever happens to the selection while the question is open.
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return;
    const int answer = book::askUser(QStringLiteral("STR_PAIN_COMMON_DELETE_TITLE"),
                                     platform::localized(m_kind.deleteQuestionKey),
                                     {QStringLiteral("STR_PAIN_COMMON_DELETE_OK"),
                                      QStringLiteral("STR_PAIN_COMMON_DELETE_CANCEL")});
    // 0 stands for the first button in the list above, the one that deletes, so the order of the
    // two keys matters. Every other answer leaves the files alone.
    if (answer != 0)
        return;
    // A file that cannot go (or a missing companion) stays; the listing
    // afterwards shows what is on disk.
    for (const QString& file : files) {
        QFile::moveToTrash(file);
        for (const QString& extension : m_kind.companionExtensions)
            QFile::moveToTrash(palettes::pathWithExtension(file, extension));
    }
    didTrashFiles(files);
    listAgain();
}

// ---- favourites ----

QStringList DockingMaterialThumbnailView::copySelectedFilesToFavorites()
{
    const QStringList files = selectedFiles();
    if (files.isEmpty() || !m_kind.favoriteFolder)
        return {};
    // The result of mkpath() is not looked at: if the folder cannot be made, the copies below fail
    // one by one and the paths are still returned.
    const QString favorites = m_kind.favoriteFolder();
    QDir().mkpath(favorites);
    QStringList targets;
    for (const QString& file : files) {
        // Categories are flattened here: "A/x.txt" and "B/x.txt" both lead to "x.txt" in the
        // favourites. The first is copied, the second finds the name in use, and the answer holds
        // that path twice.
        const QString target = favorites + QLatin1Char('/') + QFileInfo(file).fileName();
        // QFile::copy never replaces a file; a name there already stays as it is.
        QFile::copy(file, target);
        targets.append(target);
    }
    return targets;
}

void DockingMaterialThumbnailView::listAgain()
{
    // The pane's folder, not the last listed one: a listing asked for just
    // before (a new category) may not have finished yet.
    DockingView* owner = pane();
    // A grid without a pane falls back to the folder it listed last.
    makeBackgroundImageArray(owner ? owner->folderPath() : thumbnailParentPath(), true);
    if (owner) {
        owner->updateTumbnail();
        owner->horizonScrollUpdate();
    }
}

QRectF DockingMaterialThumbnailView::placeThumbnail(BaseThumbnailItem& item) const
{
    ThumbDisps disps = item.thumbnailDisps();
    disps.thumbRect = calcThumbnailRect(disps.backRect, item);
    // Stored before the area is tested, so the item also keeps a rectangle without area.
    item.setThumbDisps(disps);
    if (disps.thumbRect.width() == 0 || disps.thumbRect.height() == 0)
        return {};
    return disps.thumbRect;
}

std::shared_ptr<TKRAlbumObject> DockingMaterialThumbnailView::activeAlbum()
{
    const PalettesShellServices* shell = PalettesShellServices::instance();
    return shell ? shell->getAlbumObject() : nullptr;
}

// ---- context menu ----

QMenu* DockingMaterialThumbnailView::menuForEvent(QContextMenuEvent* event)
{
    // The click has to act on the selection before rightClickCount() is read below.
    selectThumbnailInContextMenu(QPointF(event->pos()));
    // A menu asked for by the keyboard is refused unless Meta is held.
    const bool mouseMade =
        event->reason() == QContextMenuEvent::Mouse || event->modifiers().testFlag(Qt::MetaModifier);
    if (!mouseMade || rightClickCount() <= 0)
        return nullptr;
    auto* menu = new QMenu(this);
    // The menu deletes itself on closing; m_contextMenu is a QPointer and turns null then, so
    // contextMenu() does not return a dangling pointer.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool showingFavorites = m_kind.favoriteFolder && thumbnailParentPath() == m_kind.favoriteFolder();
    for (const palettes::MaterialMenuEntry& entry : m_kind.contextMenu) {
        QAction* item = menu->addAction(platform::localized(entry.titleKey));
        // The key identifies the item independently of the language its title is shown in.
        item->setObjectName(entry.titleKey);
        item->setEnabled(!(entry.action == palettes::MaterialMenuAction::Favorite && showingFavorites));
        const palettes::MaterialMenuAction action = entry.action;
        connect(item, &QAction::triggered, this, [this, action] { runContextAction(action); });
    }
    m_contextMenu = menu;
    return menu;
}

void DockingMaterialThumbnailView::runContextAction(palettes::MaterialMenuAction action)
{
    // The rows put just these two actions in their context menus; any other would be ignored here.
    if (action == palettes::MaterialMenuAction::Favorite)
        addSelectedFileToFavorites();
    else if (action == palettes::MaterialMenuAction::Delete)
        deleteSelectedFile();
}

QMenu* DockingMaterialThumbnailView::contextMenu() const
{
    return m_contextMenu.data();
}

void DockingMaterialThumbnailView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::MetaModifier)) {
        // The context click is handed over directly, and the return keeps the base class from also
        // treating the press as an ordinary left click.
        QContextMenuEvent context(QContextMenuEvent::Mouse, event->position().toPoint(),
                                  event->globalPosition().toPoint(), event->modifiers());
        contextMenuEvent(&context);
        event->accept();
        return;
    }
    DockingThumbnailView::mousePressEvent(event);
}

// ---- files dropped from elsewhere ----

bool DockingMaterialThumbnailView::copyDroppedFiles(const QList<QUrl>& urls)
{
    const DockingView* owner = pane();
    const QString folder = owner ? owner->folderPath() : thumbnailParentPath();
    // An empty folder path would turn the targets below into paths at the root of the disk, so it
    // ends the drop here.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    bool copied = false;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo source(url.toLocalFile());
        // The virtual test is used, so a drop brings in nothing that the listing would refuse.
        if (!source.exists() || source.isDir() || !isValidFile(source.absoluteFilePath()))
            continue;
        // A file dropped onto the folder it already lies in meets its own name here and is
        // skipped.
        const QFileInfo target(folder + QLatin1Char('/') + source.fileName());
        // A name already there is never overwritten, not even by a dangling link.
        if (target.exists() || target.isSymLink())
            continue;
        if (QFile::copy(source.absoluteFilePath(), target.filePath()))
            copied = true;
    }
    // One successful copy is enough to list again; if all were skipped or failed, the grid stays
    // untouched.
    if (copied)
        droppedFilesCopied();
    return copied;
}

void DockingMaterialThumbnailView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_kind.acceptsDroppedFiles) {
        DockingThumbnailView::dragEnterEvent(event);
        return;
    }
    // Forcing a copy tells the source to keep its file, even if it proposed a move. The content is
    // not examined until the drop, so any drag looks welcome up to then.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DockingMaterialThumbnailView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_kind.acceptsDroppedFiles) {
        DockingThumbnailView::dragMoveEvent(event);
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DockingMaterialThumbnailView::dropEvent(QDropEvent* event)
{
    if (!m_kind.acceptsDroppedFiles) {
        DockingThumbnailView::dropEvent(event);
        return;
    }
    event->setDropAction(Qt::CopyAction);
    // Accepted before anything is copied, so the source sees an accepted drop even when every file
    // is skipped.
    event->accept();
    const QMimeData* data = event->mimeData();
    if (data && data->hasUrls())
        copyDroppedFiles(data->urls());
}

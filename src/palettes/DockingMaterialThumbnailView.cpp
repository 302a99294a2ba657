#include "palettes/DockingMaterialThumbnailView.h"

#include "canvas/CanvasKeys.h"
#include "model/book/BookAlerts.h"
#include "palettes/DockingView.h"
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

DockingMaterialThumbnailView::DockingMaterialThumbnailView(const palettes::DockingMaterialKind& kind, QWidget* parent)
    : DockingThumbnailView(parent)
    , m_kind(kind)
{
    setType(kind.type);
    setIsObserveParentFolder(true);
    setAcceptDrops(kind.acceptsDroppedFiles);
}

DockingMaterialThumbnailView::~DockingMaterialThumbnailView()
{
    // isValidFile() of this class is called by the listing workers.
    stopThumbnailThreads();
}

bool DockingMaterialThumbnailView::isValidFile(const QString& path) const
{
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
    if (selectCount() == 0 || m_kind.applyNotification.isEmpty())
        return;
    QVariantList entries;
    for (const ItemPtr& item : selectedThumbnail())
        entries.append(applyEntry(*item));
    QVariantMap userInfo{{platform::kNotificationObjectKey, entries}};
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
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return;
    const int answer = book::askUser(QStringLiteral("STR_PAIN_COMMON_DELETE_TITLE"),
                                     platform::localized(m_kind.deleteQuestionKey),
                                     {QStringLiteral("STR_PAIN_COMMON_DELETE_OK"),
                                      QStringLiteral("STR_PAIN_COMMON_DELETE_CANCEL")});
    if (answer != 0)
        return;
    // A file that cannot go (or a missing companion) stays; the listing
    // afterwards shows what is on disk.
    for (const QString& file : files) {
        QFile::moveToTrash(file);
        for (const QString& extension : m_kind.companionExtensions)
            QFile::moveToTrash(palettes::pathWithExtension(file, extension));
    }
    listAgain();
}

void DockingMaterialThumbnailView::listAgain()
{
    makeBackgroundImageArray(thumbnailParentPath(), true);
    if (DockingView* owner = pane()) {
        owner->updateTumbnail();
        owner->horizonScrollUpdate();
    }
}

// ---- context menu ----

QMenu* DockingMaterialThumbnailView::menuForEvent(QContextMenuEvent* event)
{
    selectThumbnailInContextMenu(QPointF(event->pos()));
    const bool mouseMade =
        event->reason() == QContextMenuEvent::Mouse || event->modifiers().testFlag(Qt::MetaModifier);
    if (!mouseMade || rightClickCount() <= 0)
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString key = m_kind.menuKey(palettes::MaterialMenuAction::Delete);
    QAction* remove = menu->addAction(platform::localized(key));
    remove->setObjectName(key);
    connect(remove, &QAction::triggered, this, [this] { deleteSelectedFile(); });
    m_contextMenu = menu;
    return menu;
}

QMenu* DockingMaterialThumbnailView::contextMenu() const
{
    return m_contextMenu.data();
}

void DockingMaterialThumbnailView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::MetaModifier)) {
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
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    bool copied = false;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo source(url.toLocalFile());
        if (!source.exists() || source.isDir() || !isValidFile(source.absoluteFilePath()))
            continue;
        const QFileInfo target(folder + QLatin1Char('/') + source.fileName());
        // A name already there is never overwritten, not even by a dangling link.
        if (target.exists() || target.isSymLink())
            continue;
        if (QFile::copy(source.absoluteFilePath(), target.filePath()))
            copied = true;
    }
    if (copied)
        listAgain();
    return copied;
}

void DockingMaterialThumbnailView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_kind.acceptsDroppedFiles) {
        DockingThumbnailView::dragEnterEvent(event);
        return;
    }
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
    event->accept();
    const QMimeData* data = event->mimeData();
    if (data && data->hasUrls())
        copyDroppedFiles(data->urls());
}

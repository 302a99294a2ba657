#pragma once

#include "palettes/DockingMaterialKind.h"
#include "palettes/DockingThumbnailView.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QVariant>

class QMenu;
class TKRAlbumObject;

// The grid of a decoration-material palette: the files of the shown folder
// (every category below the root) that its kind accepts, applied, cancelled,
// trashed and (illustrations) dropped in as the kind's row says. It watches
// its folder; the pane lists it again when it changes.
class DockingMaterialThumbnailView : public DockingThumbnailView {
public:
    explicit DockingMaterialThumbnailView(const palettes::DockingMaterialKind& kind, QWidget* parent = nullptr);
    ~DockingMaterialThumbnailView() override;

    const palettes::DockingMaterialKind& kind() const { return m_kind; }

    // Posts the kind's apply notification with one entry per selected item,
    // current item first; nothing without a selection.
    void apply() override;
    // What cancel names: the selected items' applied files.
    QStringList cancelPaths() const;
    // Asks, then moves the selected files and their companions to the Trash
    // (failures leave a file where it is) and lists the folder again.
    void deleteSelectedFile() override;
    // Palettes with favourites copy the selected files there; the others do nothing.
    virtual void addSelectedFileToFavorites() {}
    // Copies the dropped local files the kind accepts into the pane's shown
    // folder (made when missing), never over a file of the same name; lists
    // again when one was copied, and answers whether one was.
    bool copyDroppedFiles(const QList<QUrl>& urls);

    // The file the canvas applies for a listed one.
    QString appliedPath(const QString& listedPath) const;
    // The menu of the last context click, while it is open.
    QMenu* contextMenu() const;

protected:
    bool isValidFile(const QString& path) const override;
    // Copies each selected file into the kind's favourites folder (made when
    // missing) under its own name, never over a file there; failures are
    // ignored. Answers the favourite's path of every selected file.
    QStringList copySelectedFilesToFavorites();
    // Told the files a deletion sent to the Trash (or tried to), before the
    // folder is listed again.
    virtual void didTrashFiles(const QStringList& files) { Q_UNUSED(files); }
    // After a drop copied at least one file: the folder is listed again.
    virtual void droppedFilesCopied() { listAgain(); }
    // Lists the shown folder again and refreshes the pane's status and scroller.
    void listAgain();
    // Where the item's image goes in its cell (calcThumbnailRect), kept as the
    // item's thumbRect; an empty rectangle when it has no area.
    QRectF placeThumbnail(BaseThumbnailItem& item) const;
    // The application's open book; none without one (main thread).
    static std::shared_ptr<TKRAlbumObject> activeAlbum();
    // The entry apply posts for an item: its applied path.
    virtual QVariant applyEntry(const BaseThumbnailItem& item) const;
    // A mouse-made context click on a selection: the kind's context items
    // (the favourite item off while the favourites are shown).
    QMenu* menuForEvent(QContextMenuEvent* event) override;
    // Meta (the design's Control) with the left button is a context click.
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void runContextAction(palettes::MaterialMenuAction action);

    const palettes::DockingMaterialKind& m_kind;
    QPointer<QMenu> m_contextMenu;
};

#pragma once

#include "palettes/DockingThumbnailView.h"

#include "foundation/WorkerThread.h"

#include <QHash>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

// The grid of a folder tab: the photos of one folder on disk (image files of the
// RGB colour model only), each with a badge counting its uses in the open book
// and a tool tip naming the pages that use it. It can show every photo, only
// the unused ones or only the used ones, and a folder dropped on it from the
// file manager opens in its pane.
//
// The selection is always kept in grid order, so that what is applied or
// dragged arrives on the page in the order of the grid, not of the clicks.
class DockingFolderThumbnailView : public DockingThumbnailView {
public:
    enum DisplayType { DisplayAll = 0, DisplayUnused = 1, DisplayUsed = 2 };

    explicit DockingFolderThumbnailView(QWidget* parent = nullptr);
    ~DockingFolderThumbnailView() override;

    // The display type of a sort-type entry: 3 unused, 4 used, others all.
    static int displayTypeOfSortEntry(int index);
    int displayType() const { return m_displayType.load(); }
    // Stores the entry's display type; a change shows the filtered photos anew.
    void setDisplayType(int sortEntryIndex);
    bool isFileExtension() const { return m_isFileExtension; }

    // The book's photos changed: the marks and tips follow, and a filtered grid
    // shows its photos anew (main thread).
    void makeToolTipStart();
    // The display preferences changed: names with or without extension.
    void handleChangeValueFromShow();
    // Shows the filtered photos anew, keeping their selection; with
    // makeThumbnails the missing small thumbnails are made on a worker.
    void drawThumbnailData(bool makeThumbnails);

    // The tool tip of a photo: name, pixel size, date, size in KB and, for a
    // photo the book uses, the names of its pages.
    static QString toolTipText(const QString& name, const QSizeF& pixels, const QString& date, quint64 bytes,
                               const QStringList& pageNames);
    // How often the open book uses the photo, and the names of the pages that
    // use it in book order: one walk of the book answers every photo until
    // the book or one of its pages changes (main thread).
    qsizetype bookUseCount(const QString& path) const;
    QStringList usingPageNames(const QString& path) const;

    // The name under a photo and in its tip.
    QString infoString(const BaseThumbnailItem& item) const override;

    // ---- overrides of the grid bases ----
    void makeThumbnailViewArray() override;
    void apply() override;
    // Photos are never deleted from a folder tab.
    void deleteSelectedFile() override {}
    void setSelIndexArrayPtr(const QList<qint64>& indexes) override;
    using BaseThumbnailView::selectThumbnail;
    bool selectThumbnail(const QPointF& point, Qt::KeyboardModifiers modifiers, bool isDrag) override;

protected:
    bool isValidFile(const QString& path) const override;
    void sortShownItems(ItemList& items) const override;
    QString toolTipOfItem(const BaseThumbnailItem& item) const override;
    void drawInfoString(QPainter& painter, const BaseThumbnailItem& item) override;
    QMenu* menuForEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void readFileExtensionSetting();
    struct BookUse {
        qsizetype count = 0;
        QStringList pages;
        const void* lastPage = nullptr;
    };
    const QHash<QString, BookUse>& bookUses() const;
    void forgetBookUses();

    bool m_isFileExtension = false;
    // Read by the listing worker's filter too.
    std::atomic<int> m_displayType{DisplayAll};
    std::unique_ptr<QMenu> m_contextMenu;
    mutable std::optional<QHash<QString, BookUse>> m_bookUses;
    foundation::WorkerThread m_thumbnailWorker;
    std::vector<platform::ObserverGuard> m_folderObservers;
};

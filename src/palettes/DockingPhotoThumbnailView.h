#pragma once

#include "palettes/DockingThumbnailView.h"

#include "foundation/WorkerThread.h"

#include <QHash>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QMenu;

// What the two photo grids of the palettes share, the folder tab's and the
// collaboration folder's: they offer image files of the RGB colour model only,
// name their photos with or without the extension as the display settings
// say, show every photo, only those the open book does not use or only those
// it uses, mark each used photo with a badge and a tool tip naming its pages,
// and offer a context menu that opens the photo in another application or
// shows its file information. Photos are never deleted from these grids.
class DockingPhotoThumbnailView : public DockingThumbnailView {
public:
    enum DisplayType { DisplayAll = 0, DisplayUnused = 1, DisplayUsed = 2 };

    ~DockingPhotoThumbnailView() override;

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

    // The image files of the listed folder that are not offered because they
    // are not RGB, in listing order.
    QStringList leftOutFiles() const override;

    // The name under a photo and in its tip.
    QString infoString(const BaseThumbnailItem& item) const override;
    void deleteSelectedFile() override {}

protected:
    explicit DockingPhotoThumbnailView(QWidget* parent = nullptr);

    bool isValidFile(const QString& path) const override;
    void threadMain_BackgroundImageArray(const QString& path) override;
    // A photo whose picture cannot be read has no thumbnail to drag: trying
    // to drag it names the file, once per press, instead of doing nothing.
    void prepareDragImage(const QPointF& location) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The sort key the photos are put in order by: the two filter entries
    // keep the name order.
    qint64 shownSortKey() const;
    // The photos of the list that the display type shows, in list order
    // (main thread: the book is asked).
    ItemList itemsOfDisplayType(const ItemList& items) const;
    QString toolTipOfItem(const BaseThumbnailItem& item) const override;
    // Over a photo: the photo is selected for the menu, which opens it in
    // another application or shows its file information.
    QMenu* menuForEvent(QContextMenuEvent* event) override;
    // A use badge drawn at its own size with its top-left corner at origin.
    static void drawBadge(QPainter& painter, const QImage& badge, const QPointF& origin);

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
    // Filled by the listing worker, read by the pane's status on the main thread.
    mutable std::mutex m_leftOutMutex;
    mutable QStringList m_leftOutFiles;
    bool m_pictureChecked = false;
    foundation::WorkerThread m_thumbnailWorker;
    std::vector<platform::ObserverGuard> m_photoObservers;
};

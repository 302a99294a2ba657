#pragma once

#include "foundation/ui/CategoryGrid.h"
#include "foundation/ui/TKRCategory.h"
#include "palettes/DockingPhotoThumbnailView.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>

// The grid of the collaboration folder palette (tab type 16): the photos the
// collaboration file names, with what every photo grid of the palettes does
// (DockingPhotoThumbnailView), grouped into one category per collaboration
// folder in the folder order of the file. Each category starts on a row of
// its own under a header tag with its name and photo count; each photo shows
// its colour label as a band, its rating in stars, its name and its use
// badge. Keys move the selection inside the current photo's category only,
// and sorting sorts inside each category.
//
// The full list holds every listed photo in file order; the shown list the
// photos the filter passes, in the same order; every shown photo is in
// exactly one category. Selection indexes refer to the shown list and the
// current photo is the first of them. The categories belong to the main
// thread: the listing worker has them built and laid out there.
class DockingPirolexThumbnailView : public DockingPhotoThumbnailView {
public:
    using CategoryList = QList<TKRCategory>;

    // What the index queries answer for "no such category".
    static constexpr qint64 kNotFound = -1;
    // Points beside the columns left for the vertical scroller.
    static constexpr double kScrollerRoom = 15;
    // A cell sits this far in from its slot, left and top, is twice as much
    // narrower and three times as much lower; a category ends this far below
    // its last cell.
    static constexpr double kCellInset = foundation::categorygrid::kCellInset;
    // Between two categories while a collaboration is on.
    static constexpr double kCollaborationGap = 20;
    // The size of the names under the photos, in points at zoom 1.
    static constexpr double kNameFontSize = 12;

    explicit DockingPirolexThumbnailView(QWidget* parent = nullptr);
    ~DockingPirolexThumbnailView() override;

    // Main thread.
    const CategoryList& viewCategoryArray() const { return m_viewCategoryArray; }

    // ---- listing ----
    // Makes the photo's item and appends it to the full list (listing
    // worker): 0, or 1 after the out-of-memory alert when it cannot be made,
    // which ends the listing.
    virtual int createPirolexThumbnailItem(const QString& path, const QString& categoryName, qint32 rate,
                                           qint32 label, qint32 angle, const QStringList& keywords);
    // Lists the collaboration again (the collaboration file was read anew).
    void reloadPirolexFolder();

    // ---- categories (main thread) ----
    // The first category of exactly that name.
    qint64 categoryIndexOfName(const QString& name) const;
    // The category holding the item object and its position there (local index).
    qint64 categoryIndexOfThumbItem(const BaseThumbnailItem* item, qint64* localIndex = nullptr) const;
    qint64 categoryIndexOfViewIndex(qint64 viewIndex, qint64* localIndex = nullptr) const;
    // 0 for an index outside the categories.
    qint64 thumbnailCountForCategoryIndex(qint64 index) const;
    // The shown-list index of a category's photo; kNotFound for none.
    qint64 indexOfCategoryIndex(qint64 category, qint64 local) const;
    // The shown-list indexes of the photos first … last of the category, in
    // its order; empty when last < first.
    QList<qint64> indexesOfCategoryIndex(qint64 category, qint64 first, qint64 last) const;
    // Where the item goes in a list kept in the current sort order (by
    // bisection): after every entry it belongs behind.
    qint64 insertIndexOfThumbnailItem(const BaseThumbnailItem& item, const TKRCategory::ItemList& list) const;
    // Whether the item belongs behind the other in the current sort order;
    // for a key that compares nothing: at the end when ascending.
    bool isBackwordThumbnailItem(const BaseThumbnailItem& item, const BaseThumbnailItem& other) const;
    static double categoryTagHeight() { return TKRCategory::kTagHeight; }
    static QFont drawCategoryTagAttribute() { return TKRCategory::tagFont(); }
    // The tag's text: "STR_PIROLEX_WINDOW_TAB_TITLE" with name and photo count.
    static QString categoryTagText(const TKRCategory& category);
    // The label of a category's tag, measured for its text.
    QRectF categoryLabelRect(qint64 index) const;

    // ---- a photo's strip ----
    // The rating the photo's keywords give, in the localised star texts;
    // empty without one.
    static QString ratingString(const BaseThumbnailItem& item);
    // The band's colour code: 1 red, 2 yellow, 3 green, 4 blue, 5 grey for a
    // rated photo without a label, 0 for no band.
    static int colorLabelCode(const BaseThumbnailItem& item);
    // The band picture of that size (whole points); none without a band.
    QImage colorLabelBgImage(const BaseThumbnailItem& item, const QSizeF& size) const;
    // The font of the ratings at the current zoom: bold, (zoom - 0.5) x 2 + 10 points.
    QFont ratingFont() const;

    // ---- overrides of the grid bases ----
    void makeThumbnailViewArray() override;
    void removeThumbnailAllObject() override;
    void setRelatedDispArg(bool withImageRects) override;
    void setThumbnailDisps(bool withImageRects) override;
    qint64 indexOfThumbnailAtPoint(const QPointF& point) const override;
    QList<qint64> indexesOfThumbnailsInRect(const QRectF& rect) const override;
    void sortUsingDescriptorsThumbnailArray() override;
    // Tips for the visible photos and for every category's label.
    void makeToolTip() override;
    // "ApplyImage" with one {"filePath", "rotate"} per selected photo.
    void apply() override;
    QSet<QString> archiveClasses() const override;
    ItemPtr itemWithCoder(const platform::ArchiveDecoder& coder) const override;

protected:
    void threadSub_BackgroundImageArray(const QString& path, bool isParent) override;
    // Existing plain files, not hidden, RGB images.
    bool isValidFile(const QString& path) const override;
    // The shown list keeps the full list's order; the categories are what
    // is sorted (sortUsingDescriptorsThumbnailArray).
    void sortShownItems(ItemList&) const override {}
    void drawByDrawRect(QPainter& painter, const QRectF& rect) override;
    void drawInfoString(QPainter& painter, const BaseThumbnailItem& item) override;
    void drawCategoryTag(QPainter& painter, const TKRCategory& category);
    bool performKeyEquivalent(QKeyEvent* event) override;
    // Tips are made for what is visible when one is asked for, so they
    // follow every scroll.
    bool event(QEvent* event) override;

private:
    void layOut(bool withImageRects);
    // Files the item into its category, a new one placed by the folder order.
    void fileIntoCategory(const ItemPtr& item, const QStringList& order, QHash<QString, qint64>& byName);
    // The category list changed: the item places are found anew.
    void categoriesChanged()
    {
        m_places.categoriesChanged();
        m_places.shownListChanged();
    }
    // The arrows: the selection moves inside the current photo's category.
    void moveInCategory(bool forward, qint64 step, Qt::KeyboardModifiers modifiers);
    void scrollToCurrentCell();

    CategoryList m_viewCategoryArray;
    bool m_inLayout = false;
    bool m_layoutAgain = false;
    foundation::categorygrid::ItemPlaces m_places;
    // Band pictures by colour code and size.
    mutable QHash<quint64, QImage> m_labelBands;
};

#pragma once

#include "foundation/ui/CategoryGrid.h"
#include "foundation/ui/TKRCategory.h"
#include "organizer/TKROrgBaseThumbnailView.h"

#include <QHash>
#include <QList>

#include <functional>

// The organizer's grouped photo grid: each category begins with a header tag
// across the grid with its name on a label, and its photos follow in rows of
// their own. By default photos are grouped by folder (during a collaboration
// by their collaboration folder, in the collaboration file's order); the
// keyword view files them by keyword instead (addToCategories).
//
// Three kinds of index: the category index (in viewCategoryArray()), the
// local index (in a category's list) and the view index (in the shown list,
// which keeps the order in which items were added, not the display order).
// The selection and the anchor hold view indexes; items are matched by
// identity. Selection, keys and rubber bands stay inside one category. Main
// thread only.
class TKRCategoryThumbnailView : public TKROrgBaseThumbnailView {
public:
    using CategoryList = QList<TKRCategory>;

    // What the index queries answer for "no such category".
    static constexpr qint64 kNotFound = -1;
    // Points beside the columns left for the vertical scroller.
    static constexpr double kScrollerRoom = 15;
    // Cells sit this far in from their slot, left and top, and are twice as
    // much narrower and lower; a category ends this far below its last row.
    static constexpr double kCellInset = 10;
    // During a collaboration: between two categories, and below the grid.
    static constexpr double kCollaborationGap = 13;
    static constexpr double kCollaborationExtraHeight = 25;

    explicit TKRCategoryThumbnailView(QWidget* parent = nullptr);
    ~TKRCategoryThumbnailView() override;

    const CategoryList& viewCategoryArray() const { return m_viewCategoryArray; }

    // ---- building the groups ----
    // The shown list and the categories made anew from the full list, then the
    // selection from the items' flags.
    void makeThumbnailViewArray() override;
    // Files one item into the shown list and the categories.
    void addThumbnailViewArray(const OrgItemPtr& item);
    void removeThumbnailAllObject() override;
    void removeThumbnailObject(const ItemPtr& item) override;
    // Every item of the path leaves the categories (emptied ones go) and the
    // shown list.
    void removeThumbnailViewArrayFromFilePath(const QString& path);
    // Sorts the full list and each category's list; the category order and
    // the shown list stay.
    void sortThumbnailArray(int sortType, bool ascending) override;

    // ---- queries ----
    qint64 categoryIndexOfName(const QString& name) const;
    QString categoryNameOfIndex(qint64 index) const;
    qint64 categoryIndexOfThumbItem(const BaseThumbnailItem* item, qint64* localIndex = nullptr) const;
    qint64 categoryIndexOfViewIndex(qint64 viewIndex, qint64* localIndex = nullptr) const;
    // kNotFound for an item not in the shown list.
    qint64 indexOfCategoryIndex(qint64 category, qint64 local) const;
    // The view indexes of the category's items first to last, in local order.
    QList<qint64> indexesOfCategoryIndex(qint64 category, qint64 first, qint64 last) const;
    qint64 thumbnailCountForCategory(const QString& name) const;
    qint64 thumbnailCountForCategoryIndex(qint64 index) const;
    qint64 selectThumbnailCountForCategoryIndex(qint64 index) const;
    static double categoryTagHeight() { return TKRCategory::kTagHeight; }
    // The category whose tag / label / frame holds the point; -1 for none. A
    // point in no frame counts for the last category.
    qint64 categoryTabIndexOfPoint(const QPointF& point) const;
    qint64 categoryDrawAreaIndexOfPoint(const QPointF& point) const;
    qint64 categoryFrameIndexOfPoint(const QPointF& point) const;
    // The label of a category's tag.
    QRectF categoryLabelRect(qint64 index) const;

    // ---- the category menu's commands (negative index: nothing) ----
    void selectAllThumbnails(qint64 index);
    void unselectAllThumbnails(qint64 index);
    // The category's photos that lie on no page go to the delegate.
    void deleteThumbnailOfIndex(qint64 index);

    // ---- layout ----
    // Columns from the pane's width less 15, frame, tags and cells.
    void setRelatedDispArg(bool withImageRects) override;
    void setThumbnailDisps(bool withImageRects) override;
    qint64 indexOfThumbnailAtPoint(const QPointF& point) const override;
    QList<qint64> indexesOfThumbnailsInRect(const QRectF& rect) const override;
    // The rubber band, cut to the inside of the category it started in.
    QRectF dragSelectionRect() const override;
    void doubleClick(const QPointF& point) override;

    // The tag text's font (bold 12 points).
    static QFont drawCategoryTagAttribute() { return TKRCategory::tagFont(); }

    // ---- what the photo list asks of its grouped views ----
    void applyFilter() override;

protected:
    // Files the item under its categories; shown collects the shown list.
    // The folder grouping here; the keyword view files by keyword.
    virtual void addToCategories(const OrgItemPtr& item, ItemList& shown);
    // The shown list and the categories made anew from the full list.
    void rebuildCategories();
    // Whether the delegate's filter shows the item (its flag follows).
    bool passesFilter(const OrgItemPtr& item) const;
    // Puts the item into the category of that name at its sort position, or
    // into a new category at newAt(name) (the category list's position).
    void fileIntoCategory(const QString& name, const ItemPtr& item, const std::function<qsizetype()>& newAt);
    // Marks the shown list changed (the index caches are made again).
    void shownListChanged();
    // The shown items of exactly that path, in shown order.
    ItemList shownItemsOfPath(const QString& path) const;
    // New and removed photos are filed and taken out without a rebuild.
    void showInsertedItem(const OrgItemPtr& item) override { addThumbnailViewArray(item); }
    void hideRemovedPath(const QString& path) override { removeThumbnailViewArrayFromFilePath(path); }

    // Found through the categories, in display order, without the view
    // indexes.
    ItemList itemsMeetingRect(const QRectF& rect) const override;
    void drawByDrawRect(QPainter& painter, const QRectF& rect) override;
    void drawCategoryTag(QPainter& painter, const TKRCategory& category);
    // Space previews, Delete removes the selection's photos; the arrows and
    // Command-A keep to the current photo's category.
    bool performKeyEquivalent(QKeyEvent* event) override;
    void mouseDown(QMouseEvent* event, int clickCount) override;
    void mouseDragged(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

    CategoryList m_viewCategoryArray;

private:
    bool categoryKey(QKeyEvent* event);
    // A press released over a label: that category alone becomes the
    // selection, or none when it was wholly selected.
    void toggleCategoryAt(const QPointF& point);
    void selectCategoryItems(const QList<qint64>& viewIndexes);
    // Made again when stale: name → category index, path → view indexes.
    void nameCache() const;
    void pathCache() const;

    enum class TagPress { None, Toggle, Swallow };
    TagPress m_tagPress = TagPress::None;
    foundation::categorygrid::ItemPlaces m_places;
    mutable QHash<QString, qint64> m_categoryOfName;
    mutable QHash<QString, QList<qint64>> m_viewIndexesOfPath;
    mutable bool m_namesValid = false;
    mutable bool m_pathsValid = false;
};

#pragma once

#include "foundation/BaseThumbnailItem.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

class QFontMetricsF;

// One group of a category grid: a name (a folder path, a keyword, a
// collaboration folder), its items in display order, and where its header tag
// and its whole area (tag and photos) lie in the grid. The organizer's keyword
// and folder grids and the palettes' collaboration folder grid share it; each
// draws the tags itself. Items are shared with the grid's lists and found by
// identity. Main thread only.
class TKRCategory {
public:
    using ItemPtr = std::shared_ptr<BaseThumbnailItem>;
    using ItemList = QList<ItemPtr>;

    // The header tag: 19 points high; its label starts 10 points in, is 16
    // points wider than its text and never wider than 400; the text keeps 4
    // points clear on either side.
    static constexpr double kTagHeight = 19;
    static constexpr double kLabelOffset = 10;
    static constexpr double kLabelTextExtra = 16;
    static constexpr double kLabelMaxWidth = 400;
    static constexpr double kLabelTextInset = 4;

    TKRCategory() = default;
    explicit TKRCategory(const QString& name) : m_category(name) {}

    const QString& category() const { return m_category; }
    void setCategory(const QString& name) { m_category = name; }

    const ItemList& viewArray() const { return m_viewArray; }
    // Replaces the items (a sort keeps them, in another order).
    void setViewArray(const ItemList& items) { m_viewArray = items; }
    void addViewArray(const ItemPtr& item) { m_viewArray.append(item); }
    // The index is clamped to the list.
    void insertViewArray(const ItemPtr& item, qsizetype index);
    // Removes every item of exactly that path, from the last to the first;
    // answers how many went.
    qsizetype removeViewArrayFromFilePath(const QString& path);
    // Removes the item object; false when it is not in the category.
    bool removeViewArrayItem(const BaseThumbnailItem* item);
    // The item object's position; -1 when it is not in the category.
    qsizetype indexOfItem(const BaseThumbnailItem* item) const;
    qsizetype count() const { return m_viewArray.size(); }
    bool isEmpty() const { return m_viewArray.isEmpty(); }

    QRectF tagRect() const { return m_tagRect; }
    void setTagRect(const QRectF& rect) { m_tagRect = rect; }
    QRectF frameRect() const { return m_frameRect; }
    void setFrameRect(const QRectF& rect) { m_frameRect = rect; }

    // The label of the category's own name, or of a text, measured with the
    // tag font's metrics: x = floor(tag x + 10), y = floor(tag y), width =
    // ceil(text width + 16) but at most 400, height = ceil(tag height).
    QRectF tagDrawRect(const QFontMetricsF& metrics) const { return tagDrawRect(metrics, m_category); }
    QRectF tagDrawRect(const QFontMetricsF& metrics, const QString& text) const;
    // Where the text goes in a label: 4 points in on either side, centred on
    // the label's height.
    static QRectF tagTextRect(const QRectF& label, double textHeight);

    // The font and colour of the tag text: bold 12 points (grid points are
    // device-independent pixels), dark grey; the text is elided in the middle.
    static QFont tagFont();
    static QColor tagTextColor();

    // An item's folder: its file path without the last component ("/" for a
    // file at the root, empty for a bare name).
    static QString folderPath(const BaseThumbnailItem& item);

private:
    QString m_category;
    ItemList m_viewArray;
    QRectF m_tagRect;
    QRectF m_frameRect;
};

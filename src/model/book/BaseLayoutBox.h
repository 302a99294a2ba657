#pragma once

#include "model/book/TKRBoxTemplate.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantList>

#include <array>
#include <optional>

class TKRPageObject;

// One layout-box template as a palette or a layout-box chooser shows it: the
// template's boxes placed in the box area of a page in four mirror variants
// (index 2 x vertical + horizontal: as is, left-right, top-bottom, both), a
// small preview of each, and whether the template fits the page at all.
//
// Previews are scaled so that the longer side of the palette's page size
// (BookPaletteServices::maxPageSize, else the page's own size) is 100 points,
// and show the boxes where they lie on the page (upright images). No lock of
// its own: the owner builds it on one thread at a time.
class BaseLayoutBox {
public:
    // One placed box of a variant: in preview points relative to the draw area.
    struct Element {
        QRectF rect;
        double degree = 0;
        bool fit = false;
    };
    using Elements = QList<Element>;

    BaseLayoutBox();

    void setBoxInfo(const TKRBoxTemplate::Template& boxInfo);
    const TKRBoxTemplate::Template& boxInfo() const { return m_boxInfo; }
    // The template's box-area id; null until a template is set.
    const QString& layoutBoxId() const { return m_layoutBoxId; }

    void setHorizontalReverse(bool reverse) { m_horizontalReverse = reverse; }
    void setVerticalReverse(bool reverse) { m_verticalReverse = reverse; }
    bool horizontalReverse() const { return m_horizontalReverse; }
    bool verticalReverse() const { return m_verticalReverse; }

    // Places the four variants on the page's box area and draws their previews.
    void makeBoxImage(const TKRPageObject& page);
    bool isMakeImage() const { return m_isMakeImage; }
    void resetLayoutBoxImage();

    // The current variant's preview; a null image when none was made.
    QImage layoutBoxImage() const;
    // The first preview's size; zero without previews.
    QSizeF size() const;
    // The current variant's boxes; nullopt when there are none.
    std::optional<Elements> boxInfoArray() const;
    bool isUsableBox() const { return !m_layoutBoxId.isNull() && !m_boxInfo.isEmpty(); }
    // Whether the template places at least one box on a page with these box areas.
    bool isVisible(const QVariantList& boxAreaArray) const;

    QRectF drawArea() const { return m_drawArea; }
    double ratio() const { return m_ratio; }

private:
    int currentIndex() const { return 2 * int(m_verticalReverse) + int(m_horizontalReverse); }
    // The mount areas of the first box area with the template's id (ignoring case).
    std::optional<QVariantList> mountAreasOf(const QVariantList& boxAreaArray) const;
    void setRatio(const QSizeF& pageSize);
    void setElementArray();
    void makeLayoutBoxImageArray();
    void drawBoxElement(QImage& image, int index) const;

    QString m_layoutBoxId;
    QList<Elements> m_elementArray;
    TKRBoxTemplate::Template m_boxInfo;
    bool m_verticalReverse = false;
    bool m_horizontalReverse = false;
    bool m_isMakeImage = false;
    QRectF m_drawArea;
    double m_ratio = 0;
    QVariantList m_boxAreaArray;
    QList<QImage> m_layoutBoxImageArray;
    QImage m_boxImage;
};

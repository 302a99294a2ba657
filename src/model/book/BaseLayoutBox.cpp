/*
 * Turns a layout-box template into placed boxes and small pictures for its mirror variants.
 * makeBoxImage runs the steps in a fixed order: mount areas and draw area, the scale, the scaled
 * boxes, then the pictures, with later steps reading members that earlier ones set. The reverse
 * flags only choose which finished variant the getters return, so switching them needs no new
 * drawing, while the previews follow a new template or page only at the next makeBoxImage.
 */
#include "model/book/BaseLayoutBox.h"

#include "foundation/GeometryText.h"
#include "foundation/UiPictures.h"
#include "model/book/BookKeys.h"
#include "model/book/BookPaletteServices.h"
#include "model/book/TKRPageObject.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The preview's longer side, in points.
constexpr double kPreviewSide = 100.0;
constexpr double kBoxImageOpacity = 0.8;
// The system's dark grey.
const QColor kOutlineColor = QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3);

const QImage& sharedBoxImage()
{
    // Loaded on the first call; the copies held by the boxes share its pixel data.
    static const QImage image = foundation::uiImage(QStringLiteral("layoutbox"));
    return image;
}

// Only four exact zeros count as unset; an empty rectangle away from the origin does not.
bool isZeroRect(const QRectF& rect)
{
    return rect.x() == 0 && rect.y() == 0 && rect.width() == 0 && rect.height() == 0;
}

} // namespace

BaseLayoutBox::BaseLayoutBox()
    : m_boxImage(sharedBoxImage())
{
}

void BaseLayoutBox::setBoxInfo(const TKRBoxTemplate::Template& boxInfo)
{
    m_layoutBoxId = boxInfo.value(book::kTemplateInformation).value(book::kTemplateBoxId);
    m_boxInfo = boxInfo;
}

// nullopt means that no entry has the id, while a matching entry without mounts gives an empty
// list; makeBoxImage treats both alike.
std::optional<QVariantList> BaseLayoutBox::mountAreasOf(const QVariantList& boxAreaArray) const
{
    for (const QVariant& entry : boxAreaArray) {
        const QVariantMap area = entry.toMap();
        if (area.value(book::kBoxArea).toString().compare(m_layoutBoxId, Qt::CaseInsensitive) == 0)
            return area.value(book::kBoxMountArea).toList();
    }
    return std::nullopt;
}

void BaseLayoutBox::makeBoxImage(const TKRPageObject& page)
{
    m_isMakeImage = true;
    m_boxAreaArray = mountAreasOf(page.getBoxAreaArray()).value_or(QVariantList());
    if (!m_boxAreaArray.isEmpty())
        m_drawArea = TKRBoxTemplate::getAllBoxMountArea(m_boxAreaArray);
    const BookPaletteServices* palette = BookPaletteServices::instance();
    QSizeF pageSize = palette ? palette->maxPageSize() : QSizeF(0, 0);
    // Zero by zero stands for an unknown palette size, whether no service is installed or it
    // reports none.
    if (pageSize.width() == 0 && pageSize.height() == 0)
        pageSize = QSizeF(page.getPageWidth(), page.getPageHeight());
    setRatio(pageSize);
    setElementArray();
    makeLayoutBoxImageArray();
}

void BaseLayoutBox::setRatio(const QSizeF& pageSize)
{
    // A size that gives no finite scale keeps the one there is.
    if (!(pageSize.width() > 0) || !(pageSize.height() > 0) || !std::isfinite(pageSize.width())
        || !std::isfinite(pageSize.height()))
        return;
    // The smaller scale lets both sides fit: a 400 x 200 page gives min(0.25, 0.5) = 0.25 and so a
    // 100 x 50 preview.
    m_ratio = std::min(kPreviewSide / pageSize.width(), kPreviewSide / pageSize.height());
}

void BaseLayoutBox::setElementArray()
{
    m_elementArray.clear();
    // The loop order must match currentIndex, with vertical as the outer loop. A variant without
    // boxes is appended too, so that the later ones keep their index.
    for (const bool vertical : {false, true}) {
        for (const bool horizontal : {false, true}) {
            Elements elements;
            const QMap<QString, QVariantList> placed =
                TKRBoxTemplate::getBoxLocates(m_boxInfo, m_boxAreaArray, horizontal, vertical);
            for (const QVariantList& boxes : placed) {
                for (const QVariant& box : boxes) {
                    const QVariantMap record = box.toMap();
                    const QRectF rect = foundation::rectFromString(record.value(book::kBoxRect).toString());
                    if (isZeroRect(rect))
                        continue;
                    // Subtracting the scaled draw-area origin makes positions start at the
                    // picture's corner: with ratio 0.25, x 500 and a draw area from x 100 give 125
                    // - 25 = 100.
                    elements.append({QRectF(rect.x() * m_ratio - m_drawArea.x() * m_ratio,
                                            rect.y() * m_ratio - m_drawArea.y() * m_ratio, rect.width() * m_ratio,
                                            rect.height() * m_ratio),
                                     record.value(book::kBoxDegree).toDouble(), record.value(book::kBoxFit).toBool()});
                }
            }
            m_elementArray.append(elements);
        }
    }
}

void BaseLayoutBox::makeLayoutBoxImageArray()
{
    m_layoutBoxImageArray.clear();
    if (isZeroRect(m_drawArea))
        return;
    // The range check has to come before the conversion to int, which is undefined for NaN or huge
    // values; its negated form rejects NaN as well.
    const double width = std::floor(m_drawArea.width() * m_ratio);
    const double height = std::floor(m_drawArea.height() * m_ratio);
    // A damaged box area gives no preview rather than a giant one.
    if (!(width >= 1 && height >= 1 && width <= 4096 && height <= 4096))
        return;
    for (int index = 0; index < 4; ++index) {
        QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
        drawBoxElement(image, index);
        m_layoutBoxImageArray.append(image);
    }
}

void BaseLayoutBox::drawBoxElement(QImage& image, int index) const
{
    // A new QImage has uninitialised pixels, so the whole picture is filled first.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setPen(QPen(kOutlineColor, 1));
    painter.setBrush(Qt::NoBrush);
    for (const Element& element : m_elementArray.value(index)) {
        // Moving the origin to the centre before rotating turns the box about its own middle;
        // restore then undoes the transform for the next box.
        const QPointF centre = element.rect.center();
        const QRectF local(-element.rect.width() / 2, -element.rect.height() / 2, element.rect.width(),
                           element.rect.height());
        painter.save();
        painter.translate(centre);
        painter.rotate(element.degree);
        painter.setOpacity(kBoxImageOpacity);
        painter.drawImage(local, m_boxImage);
        painter.setOpacity(1.0);
        painter.drawRect(local);
        painter.restore();
    }
}

// Drops the pictures only: the placed boxes, ratio and draw area stay, so boxInfoArray still
// answers.
void BaseLayoutBox::resetLayoutBoxImage()
{
    m_isMakeImage = false;
    m_layoutBoxImageArray.clear();
}

QImage BaseLayoutBox::layoutBoxImage() const
{
    return m_layoutBoxImageArray.value(currentIndex());
}

QSizeF BaseLayoutBox::size() const
{
    return m_layoutBoxImageArray.isEmpty() ? QSizeF(0, 0) : QSizeF(m_layoutBoxImageArray.first().size());
}

std::optional<BaseLayoutBox::Elements> BaseLayoutBox::boxInfoArray() const
{
    const Elements elements = m_elementArray.value(currentIndex());
    if (elements.isEmpty())
        return std::nullopt;
    return elements;
}

// Works from the areas passed in and changes no member, so it can be asked before makeBoxImage.
// Only the unmirrored variant is tried.
bool BaseLayoutBox::isVisible(const QVariantList& boxAreaArray) const
{
    const std::optional<QVariantList> mounts = mountAreasOf(boxAreaArray);
    if (!mounts)
        return false;
    const QMap<QString, QVariantList> placed = TKRBoxTemplate::getBoxLocates(m_boxInfo, *mounts, false, false);
    for (const QVariantList& boxes : placed)
        for (const QVariant& box : boxes)
            if (!isZeroRect(foundation::rectFromString(box.toMap().value(book::kBoxRect).toString())))
                return true;
    return false;
}

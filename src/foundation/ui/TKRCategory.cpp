/*
 * Keeps one category's item list and works out where its header label and text are drawn. Items
 * are looked up by address, except in the removal by path, which can match several.
 */
#include "foundation/ui/TKRCategory.h"

#include <QColor>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

void TKRCategory::insertViewArray(const ItemPtr& item, qsizetype index)
{
    m_viewArray.insert(std::clamp<qsizetype>(index, 0, m_viewArray.size()), item);
}

qsizetype TKRCategory::removeViewArrayFromFilePath(const QString& path)
{
    qsizetype removed = 0;
    // Going backwards keeps the positions still to be visited valid after a removal.
    for (qsizetype k = m_viewArray.size() - 1; k >= 0; --k) {
        if (m_viewArray.at(k)->filePath() == path) {
            m_viewArray.removeAt(k);
            ++removed;
        }
    }
    return removed;
}

bool TKRCategory::removeViewArrayItem(const BaseThumbnailItem* item)
{
    const qsizetype at = indexOfItem(item);
    if (at < 0)
        return false;
    m_viewArray.removeAt(at);
    return true;
}

qsizetype TKRCategory::indexOfItem(const BaseThumbnailItem* item) const
{
    for (qsizetype k = 0; k < m_viewArray.size(); ++k)
        if (m_viewArray.at(k).get() == item)
            return k;
    return -1;
}

QRectF TKRCategory::tagDrawRect(const QFontMetricsF& metrics, const QString& text) const
{
    // A text 50.3 wide gives ceil(66.3) = 67; from 384 upwards the label stays at 400.
    const double width = std::min(std::ceil(metrics.horizontalAdvance(text) + kLabelTextExtra), kLabelMaxWidth);
    return QRectF(std::floor(m_tagRect.x() + kLabelOffset), std::floor(m_tagRect.y()), width,
                  std::ceil(m_tagRect.height()));
}

QRectF TKRCategory::tagTextRect(const QRectF& label, double textHeight)
{
    // Half the height difference centres the text: 15 high in a label of 19, it starts 2 below the
    // label's top.
    return QRectF(label.x() + kLabelTextInset, label.y() - (textHeight - label.height()) / 2,
                  label.width() - 2 * kLabelTextInset, textHeight);
}

QFont TKRCategory::tagFont()
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(12);
    return font;
}

QColor TKRCategory::tagTextColor()
{
    return QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1.0f);
}

QString TKRCategory::folderPath(const BaseThumbnailItem& item)
{
    const QString path = item.filePath();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    // "/a/b.jpg" gives "/a"; for "/b.jpg" the slash itself is kept, as left(0) would be empty.
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

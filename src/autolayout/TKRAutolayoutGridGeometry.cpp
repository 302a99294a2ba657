#include "autolayout/TKRAutolayoutGridGeometry.h"

#include "foundation/TKRUtils_text.h"
#include "foundation/TextFormat.h"

#include <algorithm>
#include <cmath>

namespace TKRAutolayoutGridGeometry {

namespace {

double wholePart(double value)
{
    return std::isfinite(value) && value > 0 ? std::trunc(value) : 0.0;
}

constexpr double kBackgroundBelow = 7;
constexpr double kBackgroundBelowCollaboration = 19;
constexpr double kMaskBelowCollaboration = 21;
constexpr double kCollaborationCellShortening = 25;
constexpr double kCellInset = 5;

} // namespace

double cellWidth(double rate)
{
    return wholePart((kThumbnailSide + kAddWidth) * rate);
}

double cellHeight(double rate, bool isInfoView)
{
    return wholePart((kAddHeight + kThumbnailSide) * rate) + (isInfoView ? kInfoStripHeight : 0);
}

QRectF cellRect(qint64 index, double width, double height, qint64 columns, bool isWide, bool collaboration)
{
    if (isWide)
        return QRectF(double(index) * width + kCellInset, kCellInset, width - 2 * kCellInset, height - 2 * kCellInset);
    const qint64 column = columns > 0 ? index % columns : 0;
    const qint64 row = columns > 0 ? index / columns : index;
    const double shorter = collaboration ? kCollaborationCellShortening : 2 * kCellInset;
    return QRectF(double(column) * width + kCellInset, double(row) * height + kCellInset, width - 2 * kCellInset,
                  height - shorter);
}

QRectF imageRect(const QRectF& cell, const QSizeF& imageSize, double rate, double infoHeight)
{
    QSizeF image = imageSize;
    if (!(image.width() > 0 && image.height() > 0))
        image = QSizeF(kMissingThumbnailSide, kMissingThumbnailSide);
    const double roomWidth = cell.width() - kAddWidth * rate - 10;
    const double roomHeight = cell.height() - kAddHeight * rate - infoHeight - 10;
    const double scale = std::min(roomWidth / image.width(), roomHeight / image.height());
    if (!(scale > 0))
        return QRectF();
    const double w = scale * image.width();
    const double h = scale * image.height();
    return QRectF(cell.x() + cell.width() / 2 - w / 2, cell.y() + cell.height() / 2 + infoHeight / 2 - h / 2, w, h);
}

QRectF drawnImageRect(const QRectF& r, double infoHeight)
{
    return QRectF(std::floor(r.x()), std::floor(r.y()) - infoHeight, std::ceil(r.width()), std::ceil(r.height()));
}

double textBaseLine(const QRectF& cell, double stripHeight, double rate)
{
    return cell.y() + cell.height() - stripHeight - 0.5 * kAddHeight * rate;
}

QRectF ratingArea(const QRectF& cell, double stripHeight, double rate, double lineHeight)
{
    const double base = textBaseLine(cell, stripHeight, rate);
    return QRectF(cell.x() + 5 * rate, base + 5 * rate, 65, lineHeight);
}

QRectF fileNameArea(const QRectF& cell, double stripHeight, double rate, double lineHeight, bool collaboration)
{
    const double base = textBaseLine(cell, stripHeight, rate);
    if (!collaboration)
        return QRectF(cell.x() + 5 * rate, base + 5 * rate, cell.width() - 10 * rate, 2 * lineHeight);
    return QRectF(std::floor(cell.x() + 2.5 * rate), std::floor(base + 1.3 * lineHeight),
                  std::ceil(cell.width() - 5 * rate), 2 * std::ceil(lineHeight));
}

QRectF keywordArea(const QRectF& cell, double stripHeight, double rate, double lineHeight, bool collaboration)
{
    const double base = textBaseLine(cell, stripHeight, rate);
    const double lines = collaboration ? 3.4 : 2.4;
    return QRectF(std::floor(cell.x() + 2.5 * rate), std::floor(base + lines * lineHeight),
                  std::ceil(cell.width() - 5 * rate), std::ceil(lineHeight));
}

QRectF backgroundRect(const QRectF& cell, bool collaboration)
{
    return QRectF(std::floor(cell.x()), std::floor(cell.y()), std::ceil(cell.width()),
                  std::ceil(cell.height()) + (collaboration ? kBackgroundBelowCollaboration : kBackgroundBelow));
}

QRectF maskRect(const QRectF& cell, bool collaboration)
{
    return QRectF(std::floor(cell.x()), std::floor(cell.y()), std::ceil(cell.width()),
                  std::ceil(cell.height()) + (collaboration ? kMaskBelowCollaboration : kBackgroundBelow));
}

QPointF badgeOrigin(const QRectF& r, double infoHeight, qint64 rotation, const QSizeF& badgeSize)
{
    const QRectF image = r.translated(0, -infoHeight);
    const QPointF corner = rotation % 180 == 0
        ? QPointF(image.x() + image.width(), image.y() + image.height())
        : image.center() + QPointF(image.height() / 2, image.width() / 2);
    return QPointF(corner.x() - 0.6 * badgeSize.width(), corner.y() - 0.8 * badgeSize.height());
}

qint64 dropPosition(const QPointF& point, double width, double height, double frameWidth, qint64 shownCount)
{
    if (!(width > 0 && height > 0))
        return 0;
    const double position =
        std::round(point.x() / width) + std::trunc(frameWidth / width) * std::floor(point.y() / height);
    if (!(position > 0))
        return 0;
    return position >= double(shownCount) ? shownCount : qint64(position);
}

qint64 insertIndex(qint64 count, const std::function<bool(qint64)>& isAfter)
{
    qint64 low = 0;
    qint64 high = count;
    while (low < high) {
        const qint64 probe = (low + high) / 2;
        if (isAfter(probe))
            low = probe + 1;
        else
            high = probe;
    }
    return high;
}

QString toolTipText(const QString& name, const QSizeF& pixels, quint64 fileSize, const QString& date,
                    const QStringList& keywords)
{
    using foundation::TextFormat;
    const QString size =
        TextFormat::format(QStringLiteral("%.0f KB"), {TextFormat::Argument::ofReal(double(fileSize) / 1024.0)})
            .value_or(QString());
    const QString joined = keywords.join(QLatin1Char(','));
    std::vector<TextFormat::Argument> arguments{
        TextFormat::Argument::ofText(name),        TextFormat::Argument::ofReal(pixels.width()),
        TextFormat::Argument::ofReal(pixels.height()), TextFormat::Argument::ofText(size),
        TextFormat::Argument::ofText(date)};
    if (joined.isEmpty())
        return TextFormat::format(QStringLiteral("%@\n%.0f x %.0f pixel\n%@\ndate:%@"), arguments).value_or(QString());
    arguments.push_back(TextFormat::Argument::ofText(joined));
    return TextFormat::format(QStringLiteral("%@\n%.0f x %.0f pixel\n%@\ndate:%@\n%@"), arguments)
        .value_or(QString());
}

int pirolexRate(const QStringList& keywords, const QString& rateMark)
{
    for (const QString& keyword : keywords) {
        const int count = TKRUtils::searchWordWithRange(keyword, rateMark);
        if (count > 0)
            return count <= 5 ? count : 0;
    }
    return 0;
}

QString pirolexLabelKey(const QStringList& keywords, const QString& rateKeyword, const QString& labelKeyword,
                        const QStringList& colourTexts, const QStringList& availableKeys)
{
    static const QStringList kColourKeys{QStringLiteral("red"), QStringLiteral("yellow"), QStringLiteral("green"),
                                         QStringLiteral("blue")};
    if (keywords.isEmpty())
        return QString();
    const bool rated = std::any_of(keywords.begin(), keywords.end(),
                                   [&](const QString& k) { return !rateKeyword.isEmpty() && k.contains(rateKeyword); });
    QString key;
    for (const QString& keyword : keywords) {
        if (labelKeyword.isEmpty() || !keyword.contains(labelKeyword))
            continue;
        for (qsizetype c = 0; c < kColourKeys.size() && c < colourTexts.size(); ++c) {
            if (!colourTexts.at(c).isEmpty() && keyword.contains(colourTexts.at(c))) {
                key = kColourKeys.at(c);
                break;
            }
        }
        if (!key.isEmpty())
            break;
    }
    if (!key.isEmpty() && availableKeys.contains(key))
        return key;
    return rated ? QStringLiteral("gaay") : QString();
}

} // namespace TKRAutolayoutGridGeometry

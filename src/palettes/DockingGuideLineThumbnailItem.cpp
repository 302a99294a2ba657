/*
 * Reads one guide-line set from its ini file, turns the line positions into pixels of a given page
 * and draws the lines, either with a caller's painter or into an image at page size. setPageSize()
 * and setGuideLineFilePath() have to come first: without a page size nothing is drawn, and without
 * the file there are no lines. Both ways of drawing go through drawGuideLine(), which uses the
 * converted positions and does not read the file again. The image is cached behind a mutex, as two
 * threads may ask for it.
 */
#include "palettes/DockingGuideLineThumbnailItem.h"

#include "foundation/ColorRGB.h"
#include "foundation/TKRUtils_ini.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TextValues.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "platform/KeyedArchive.h"
#include "settings/TKRConfigurationData.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QString kGuideLineInfoDicKey = QStringLiteral("_guideLineInfoDic");

// A unit name of a set as the unit conversions number it; a set without the
// key counts its positions in micrometres, which no conversion changes.
constexpr int kMicrometres = 0;

int unitOfName(const QString& name)
{
    if (name == QLatin1String("mm"))
        return foundation::Millimetre;
    if (name == QLatin1String("pixel"))
        return foundation::Pixel;
    if (name == QLatin1String("%"))
        return foundation::Percent;
    return foundation::Inch;
}

// The line section's positions "<prefix>1" ... up to the number of keys it
// holds, each moved by origin and turned into page pixels; a value that is
// no finite number reads as 0.
QVariantMap pixelPositions(const TKRUtils::IniSection& section, const QString& prefix, int unit, double origin,
                           double finishExtent, double dpi)
{
    QVariantMap positions;
    for (qsizetype i = 1; i <= section.size(); ++i) {
        const QString key = prefix + QString::number(i);
        // The origin is added before the conversion, so it has to be in the set's own unit. In
        // percent, a value of 45 with an origin of 5 on a finish width of 1000 pixels gives 50 *
        // 1000 / 100 = 500.
        const float v = foundation::floatValue(section.value(key)) + float(origin);
        float position = unit == foundation::Percent
                             ? float(double(v) * finishExtent / 100)
                             : float(TKRUtils::convertUnitFrom(unit, foundation::Pixel, v, dpi));
        // A finish extent of 0 makes the percent origin infinite or NaN; the position then becomes
        // 0 instead of reaching the painter.
        if (!std::isfinite(position))
            position = 0;
        positions.insert(key, position);
    }
    return positions;
}

// The entries of a line section in key order "<prefix>1" upwards.
QList<double> sectionValues(const QVariantMap& section, const QString& prefix)
{
    // Counting the keys up keeps numeric order, where the map's own order would put x10 before x2.
    // It relies on pixelPositions() having filled the numbers from 1 to size() without a gap.
    QList<double> values;
    for (qsizetype i = 1; i <= section.size(); ++i)
        values.append(section.value(prefix + QString::number(i)).toDouble());
    return values;
}

} // namespace

// The page size stays unset after decoding, so drawGuideLine() draws nothing until setPageSize()
// is called.
DockingGuideLineThumbnailItem::DockingGuideLineThumbnailItem(const platform::ArchiveDecoder& coder)
    : BaseThumbnailItem(coder)
    , m_guideLineInfoDic(coder.decodeValue(kGuideLineInfoDicKey).toMap())
{
}

DockingGuideLineThumbnailItem::DockingGuideLineThumbnailItem(const DockingGuideLineThumbnailItem& other)
    : BaseThumbnailItem(other)
    , m_guideLineInfoDic(other.m_guideLineInfoDic)
    , m_pageSize(other.m_pageSize)
{
    // A mutex cannot be copied, so the image is copied by hand. Only the source needs its lock, as
    // no other thread can know the new item yet.
    std::lock_guard lock(other.m_imageMutex);
    m_thumbnailImage = other.m_thumbnailImage;
}

std::shared_ptr<BaseThumbnailItem> DockingGuideLineThumbnailItem::copy() const
{
    return std::make_shared<DockingGuideLineThumbnailItem>(*this);
}

void DockingGuideLineThumbnailItem::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    BaseThumbnailItem::encodeWithCoder(coder);
    coder.encodeValue(kGuideLineInfoDicKey, m_guideLineInfoDic);
}

bool DockingGuideLineThumbnailItem::setGuideLineFilePath(const QString& path, const TKRPageObject& page)
{
    // The path goes in first because makeGuideLineInfoDic() reads filePath(); it stays set when
    // the reading fails.
    setFilePath(path);
    return makeGuideLineInfoDic(page);
}

QString DockingGuideLineThumbnailItem::guideLineType() const
{
    return m_guideLineInfoDic.value(book::kGuideLineInformation).toMap().value(book::kGuideLineType).toString();
}

bool DockingGuideLineThumbnailItem::makeGuideLineInfoDic(const TKRPageObject& page)
{
    const std::optional<TKRUtils::IniDocument> set = TKRUtils::readWindowsIniFile(filePath(), nullptr);
    if (!set)
        return false;
    const TKRUtils::IniSection information = set->value(book::kGuideLineInformation);
    const QString boxArea = page.getAlBoxMountAreaDict().value(book::kBoxArea).toString();
    if (information.value(book::kGuideLineType).compare(boxArea, Qt::CaseInsensitive) != 0)
        return false;

    const double dpi = page.getDpi();
    const int unit =
        information.contains(book::kGuideLineUnit) ? unitOfName(information.value(book::kGuideLineUnit)) : kMicrometres;
    const QPointF originMicrometres = page.getDefaultOriginCoordPos();
    QPointF origin;
    // A percentage has no fixed size, so the origin goes by way of pixels: 50 pixels on a finish
    // width of 1000 become 5 percent.
    if (unit == foundation::Percent) {
        const QPointF pixels = TKRUtils::convertMicroMUnitTo(foundation::Pixel, originMicrometres, dpi);
        origin = QPointF(pixels.x() / page.getFinishAreaWidth() * 100, pixels.y() / page.getFinishAreaHeight() * 100);
    } else {
        origin = TKRUtils::convertMicroMUnitTo(unit, originMicrometres, dpi);
    }

    QVariantMap info;
    for (auto section = set->cbegin(); section != set->cend(); ++section) {
        QVariantMap entries;
        for (auto entry = section.value().cbegin(); entry != section.value().cend(); ++entry)
            entries.insert(entry.key(), entry.value());
        info.insert(section.key(), entries);
    }
    // These two maps replace the text entries that the loop above has copied under the same
    // section names, so they must be inserted after it.
    info.insert(book::kGuideLineXSection,
                pixelPositions(set->value(book::kGuideLineXSection), QStringLiteral("x"), unit, origin.x(),
                               page.getFinishAreaWidth(), dpi));
    info.insert(book::kGuideLineYSection,
                pixelPositions(set->value(book::kGuideLineYSection), QStringLiteral("y"), unit, origin.y(),
                               page.getFinishAreaHeight(), dpi));
    m_guideLineInfoDic = info;
    return true;
}

void DockingGuideLineThumbnailItem::drawGuideLine(QPainter& painter, const QRectF& rect, bool isMakeImage) const
{
    if (!(m_pageSize.width() > 0) || !(m_pageSize.height() > 0))
        return;
    // The smaller ratio keeps the whole page inside rect: a 2000 x 1000 page in a 100 x 100 rect
    // is scaled by 0.05, so x position 500 lies 25 from the left edge. The lines themselves run
    // the full length of rect.
    const double scale = std::min(rect.width() / m_pageSize.width(), rect.height() / m_pageSize.height());
    QPainterPath lines;
    for (const double p : sectionValues(m_guideLineInfoDic.value(book::kGuideLineXSection).toMap(), QStringLiteral("x"))) {
        lines.moveTo(rect.x() + p * scale, rect.y());
        lines.lineTo(rect.x() + p * scale, rect.y() + rect.height());
    }
    for (const double p : sectionValues(m_guideLineInfoDic.value(book::kGuideLineYSection).toMap(), QStringLiteral("y"))) {
        lines.moveTo(rect.x(), rect.y() + p * scale);
        lines.lineTo(rect.x() + rect.width(), rect.y() + p * scale);
    }
    const ColorRGB color = TKRConfigurationData::sharedInstance().guideLineColorRGB();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor(int(color.selectColorRed()), int(color.selectColorGreen()), int(color.selectColorBlue())));
    pen.setWidthF(isMakeImage ? 5 : 1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(lines);
    painter.restore();
}

// Takes no lock, because thumbnailImage() calls it while holding m_imageMutex, which one thread
// cannot lock twice.
QImage DockingGuideLineThumbnailItem::drawnImage() const
{
    const QSize size(int(m_pageSize.width()), int(m_pageSize.height()));
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawGuideLine(painter, QRectF(QPointF(0, 0), m_pageSize), true);
    return image;
}

void DockingGuideLineThumbnailItem::createGuideLineThumbImage()
{
    setThumbnailImage(drawnImage());
}

QImage DockingGuideLineThumbnailItem::thumbnailImage() const
{
    // The lock is held while drawing, so a second caller waits and gets the finished image. After
    // a null result the next call tries again.
    std::lock_guard lock(m_imageMutex);
    // At page size the image holds tens of megabytes; only a set that is
    // dragged needs it, so it is drawn when first asked for.
    if (m_thumbnailImage.isNull())
        m_thumbnailImage = drawnImage();
    return m_thumbnailImage;
}

void DockingGuideLineThumbnailItem::setThumbnailImage(const QImage& image)
{
    // setPageSize() and makeGuideLineInfoDic() leave a cached image as it is; passing a null image
    // here makes thumbnailImage() draw it anew.
    std::lock_guard lock(m_imageMutex);
    m_thumbnailImage = image;
}

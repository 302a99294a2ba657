#include "autolayout/TKRAutolayoutBaseThumbnailView.h"

#include "autolayout/TKRAutolayoutGridGeometry.h"
#include "foundation/PhotoGridCells.h"
#include "foundation/TKRUtils_drawing.h"
#include "foundation/TKRUtils_text.h"
#include "platform/LocalizedStrings.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

namespace Geo = TKRAutolayoutGridGeometry;

const QColor kAutolayoutGridTextGray(51, 51, 51);
const QColor kAutolayoutGridFrameGray(102, 102, 102);

} // namespace

QString TKRAutolayoutBaseThumbnailView::infoString(const BaseThumbnailItem& item) const
{
    const auto* photo = dynamic_cast<const Item*>(&item);
    const QString name = photo ? photo->originalFileName() : item.fileName();
    if (m_isFileExtension)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

QString TKRAutolayoutBaseThumbnailView::keywordString(const Item& item) const
{
    const QStringList keywords = item.propertyIPTCKeywords();
    return keywords.isEmpty() ? QString() : keywords.join(QLatin1Char(','));
}

QString TKRAutolayoutBaseThumbnailView::ratingString(const Item& item) const
{
    const int rate = Geo::pirolexRate(item.pirolexKeywords(), platform::localized("STR_PIROLEX_RATE_1"));
    return rate > 0 ? TKRUtils::getRateString(rate) : QString();
}

QImage TKRAutolayoutBaseThumbnailView::colorLabelBgImage(const Item& item) const
{
    const QString key = Geo::pirolexLabelKey(
        item.pirolexKeywords(), platform::localized("STR_PIROLEX_RATE_KEYWORD"),
        platform::localized("STR_PIROLEX_LABEL_KEYWORD"),
        {platform::localized("STR_PIROLEX_LABEL_RED"), platform::localized("STR_PIROLEX_LABEL_YELLOW"),
         platform::localized("STR_PIROLEX_LABEL_GREEN"), platform::localized("STR_PIROLEX_LABEL_BLUE")},
        m_colorLabelBgImages.keys());
    return key.isEmpty() ? QImage() : m_colorLabelBgImages.value(key);
}

void TKRAutolayoutBaseThumbnailView::drawRect(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(rect, Qt::white);
    BaseThumbnailView::drawRect(painter, rect);
}

void TKRAutolayoutBaseThumbnailView::drawThumbnailAllBackRect(QPainter& painter, qint64 index,
                                                             const BaseThumbnailItem& item)
{
    if (index < 0 || index >= viewArray().size())
        return;
    const bool collaboration = isCollaboration();
    const QRectF back = Geo::backgroundRect(item.thumbnailDisps().backRect, collaboration);
    const auto state = m_selection.cellState(index);
    painter.save();
    if (state != foundation::ThumbSelection::CellState::Plain && !m_selectBgImage.isNull())
        painter.drawImage(back, m_selectBgImage);
    if (m_delegate && !m_activeBorderImage.isNull()
        && (m_delegate->containActivePageThumbnail(index) || m_delegate->containSelectThumbnailInPageThumbnail(index)))
        painter.drawImage(back, m_activeBorderImage);
    painter.restore();
}

void TKRAutolayoutBaseThumbnailView::drawThumbnail(QPainter& painter, BaseThumbnailItem& item)
{
    // Cells are only drawn by paint events, so every draw asks for the mask;
    // a photo's cell redrawn once its thumbnail is made keeps it.
    const auto* photo = dynamic_cast<const Item*>(&item);
    drawThumbnail(painter, item, m_delegate && photo && m_delegate->isCanDrawMaskThumbnail(*photo));
}

void TKRAutolayoutBaseThumbnailView::drawThumbnail(QPainter& painter, BaseThumbnailItem& item, bool isMask)
{
    ThumbDisps disps = item.thumbnailDisps();
    if (disps.backRect.isNull())
        return;
    disps.thumbRect = calcThumbnailRect(disps.backRect, item);
    item.setThumbDisps(disps);
    if (!(disps.thumbRect.width() > 0 && disps.thumbRect.height() > 0))
        return;
    const QRectF drawn = Geo::drawnImageRect(disps.thumbRect, infoHeight());
    const QImage image = item.smallThumbCGImage();
    if (!image.isNull())
        drawThumbnailImage(painter, image, drawn, item.rotate());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kAutolayoutGridFrameGray, 1));
    painter.setBrush(Qt::NoBrush);
    const qint64 turn = item.rotate();
    if (turn % 90 == 0) {
        // Quarter turns stay on the pixel grid: stroke the turned rectangle
        // itself.
        const QPointF centre = drawn.center();
        const QRectF turned = turn % 180 == 0
            ? drawn
            : QRectF(centre.x() - drawn.height() / 2, centre.y() - drawn.width() / 2, drawn.height(), drawn.width());
        painter.drawRect(turned);
    } else {
        painter.translate(drawn.center());
        painter.rotate(-double(turn)); // as drawThumbnailImage turns
        painter.drawRect(QRectF(-drawn.width() / 2, -drawn.height() / 2, drawn.width(), drawn.height()));
    }
    painter.restore();
    if (isMask)
        painter.drawImage(Geo::maskRect(disps.backRect, isCollaboration()), maskImage());
}

void TKRAutolayoutBaseThumbnailView::drawInfoString(QPainter& painter, const BaseThumbnailItem& item)
{
    const auto* photo = dynamic_cast<const Item*>(&item);
    if (!photo)
        return;
    const QRectF cell = item.thumbnailDisps().backRect;
    const double r = m_metrics.thumbnailSizeRate;
    const double strip = double(m_metrics.infoViewAddBottomHeight);
    if (m_metrics.isInfoView) {
        const bool collaboration = isCollaboration();
        const double line = textLineHeight();
        painter.save();
        painter.setFont(m_textFont);
        painter.setPen(kAutolayoutGridTextGray);
        const QRectF fileArea = Geo::fileNameArea(cell, strip, r, line, collaboration);
        if (collaboration) {
            QRectF ratingArea = Geo::ratingArea(cell, strip, r, line);
            ratingArea.moveLeft(fileArea.center().x() - 32.5);
            if (!m_colorLabelBgImages.isEmpty()) {
                const QImage label = colorLabelBgImage(*photo);
                if (!label.isNull())
                    painter.drawImage(ratingArea, label);
            }
            const QString rating = ratingString(*photo);
            if (!rating.isEmpty())
                painter.drawText(ratingArea, Qt::AlignHCenter | Qt::AlignTop, rating);
        }
        const QStringList lines = foundation::photogrid::twoLineText(infoString(item), m_textFont, fileArea.width());
        for (qsizetype k = 0; k < lines.size(); ++k)
            painter.drawText(QRectF(fileArea.x(), fileArea.y() + double(k) * line, fileArea.width(), line),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, lines.at(k));
        const QString keywords = keywordString(*photo);
        if (!keywords.isNull()) {
            const QRectF keywordArea = Geo::keywordArea(cell, strip, r, line, collaboration);
            if (!m_keywordBgImage.isNull())
                painter.drawImage(keywordArea, m_keywordBgImage);
            painter.drawText(keywordArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, keywords);
        }
        painter.restore();
    }
    const qint64 count = m_delegate ? m_delegate->usedCountOnPageThumbnail(item.filePath()) : 0;
    if (count > 0) {
        const QImage badge = usedCountImage(count);
        if (badge.isNull())
            return;
        const QSizeF size(badge.size());
        painter.drawImage(QRectF(Geo::badgeOrigin(item.thumbnailDisps().thumbRect, infoHeight(), item.rotate(), size),
                                 size),
                          badge);
    }
}


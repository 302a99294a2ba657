#include "organizer/TKROrgBaseThumbnailView.h"

#include "foundation/PhotoGridCells.h"
#include "foundation/TKRUtils_text.h"
#include "platform/LocalizedStrings.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

namespace Cells = foundation::photogrid;

const QColor kOrgGridTextGray = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
const QColor kOrgGridFrameGray = QColor::fromRgbF(0.4f, 0.4f, 0.4f);

const TKROrgThumbnailItem* orgGridPhoto(const BaseThumbnailItem& item)
{
    return dynamic_cast<const TKROrgThumbnailItem*>(&item);
}

QStringList orgGridKeywords(const std::optional<QStringList>& keywords)
{
    return keywords.value_or(QStringList());
}

} // namespace

// ---- texts and pictures ----

QString TKROrgBaseThumbnailView::infoString(const BaseThumbnailItem& item) const
{
    const QString name = item.fileName();
    if (m_isFileExtension)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

QString TKROrgBaseThumbnailView::keywordString(const TKROrgThumbnailItem& item) const
{
    const QStringList keywords = orgGridKeywords(item.propertyIPTCKeywords());
    return keywords.isEmpty() ? QString() : keywords.join(QLatin1Char(','));
}

QString TKROrgBaseThumbnailView::ratingString(const TKROrgThumbnailItem& item) const
{
    const int rate = Cells::pirolexRate(orgGridKeywords(item.pirolexKeywords()),
                                        platform::localized(QStringLiteral("STR_PIROLEX_RATE_1")));
    return rate > 0 ? TKRUtils::getRateString(rate) : QString();
}

QImage TKROrgBaseThumbnailView::colorLabelBgImage(const TKROrgThumbnailItem& item) const
{
    const QString key = Cells::pirolexLabelKey(
        orgGridKeywords(item.pirolexKeywords()), platform::localized(QStringLiteral("STR_PIROLEX_RATE_KEYWORD")),
        platform::localized(QStringLiteral("STR_PIROLEX_LABEL_KEYWORD")),
        {platform::localized(QStringLiteral("STR_PIROLEX_LABEL_RED")),
         platform::localized(QStringLiteral("STR_PIROLEX_LABEL_YELLOW")),
         platform::localized(QStringLiteral("STR_PIROLEX_LABEL_GREEN")),
         platform::localized(QStringLiteral("STR_PIROLEX_LABEL_BLUE"))},
        m_colorLabelBgImages.keys());
    return key.isEmpty() ? QImage() : m_colorLabelBgImages.value(key);
}

QRectF TKROrgBaseThumbnailView::fileDrawArea(const BaseThumbnailItem& item) const
{
    return Cells::fileNameArea(item.thumbnailDisps().backRect, double(m_metrics.infoViewAddBottomHeight),
                               m_metrics.thumbnailSizeRate, m_textLineHeight, isPirolexCollabo());
}

QRectF TKROrgBaseThumbnailView::ratingDrawArea(const BaseThumbnailItem& item) const
{
    QRectF area = Cells::ratingArea(item.thumbnailDisps().backRect, double(m_metrics.infoViewAddBottomHeight),
                                    m_metrics.thumbnailSizeRate, m_textLineHeight);
    area.moveCenter(QPointF(fileDrawArea(item).center().x(), area.center().y()));
    return area;
}

QRectF TKROrgBaseThumbnailView::keywordDrawRect(const BaseThumbnailItem& item) const
{
    return Cells::keywordArea(item.thumbnailDisps().backRect, double(m_metrics.infoViewAddBottomHeight),
                              m_metrics.thumbnailSizeRate, m_textLineHeight, isPirolexCollabo());
}

// ---- drawing ----

void TKROrgBaseThumbnailView::drawRect(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(rect, Qt::white);
    // Drawn also while the base would draw nothing (isClear).
    drawByDrawRect(painter, rect);
    if (m_isDrag)
        drawSelectionRect(painter);
}

void TKROrgBaseThumbnailView::drawThumbnailAllBackRect(QPainter& painter, qint64 index, const BaseThumbnailItem& item)
{
    if (index < 0 || index >= viewArray().size())
        return;
    const QRectF back = Cells::backgroundRect(item.thumbnailDisps().backRect, isPirolexCollabo());
    const std::optional<QList<qint64>>& menu = m_selection.tmpSelIndexes();
    const bool marked = m_selection.isSelected(index) || (menu && menu->contains(index));
    painter.save();
    if (marked && !m_selectBgImage.isNull())
        painter.drawImage(back, m_selectBgImage);
    if (m_delegate && !m_activeBorderImage.isNull() && m_delegate->containActivePageThumbnail(item.filePath()))
        painter.drawImage(back, m_activeBorderImage);
    painter.restore();
}

void TKROrgBaseThumbnailView::drawThumbnail(QPainter& painter, BaseThumbnailItem& item)
{
    ThumbDisps disps = item.thumbnailDisps();
    // Fitted afresh each time, so a thumbnail made since the layout shows in
    // its own proportions.
    disps.thumbRect = calcThumbnailRect(disps.backRect, item);
    item.setThumbDisps(disps);
    if (!(disps.thumbRect.width() > 0 && disps.thumbRect.height() > 0))
        return;
    const QRectF drawn = Cells::drawnImageRect(disps.thumbRect, infoHeight());
    const qint64 turn = item.rotate();
    // Thumbnails are upright in memory; a positive rotation turns clockwise
    // on the screen (drawThumbnailImage turns the other way).
    const QImage image = item.smallThumbCGImage();
    if (!image.isNull())
        drawThumbnailImage(painter, image, drawn, shownRotation(item));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kOrgGridFrameGray, 1));
    painter.setBrush(Qt::NoBrush);
    painter.translate(drawn.center());
    painter.rotate(double(turn));
    painter.drawRect(QRectF(-drawn.width() / 2, -drawn.height() / 2, drawn.width(), drawn.height()));
    painter.restore();
}

void TKROrgBaseThumbnailView::drawInfoString(QPainter& painter, const BaseThumbnailItem& item)
{
    const TKROrgThumbnailItem* photo = orgGridPhoto(item);
    if (!photo)
        return;
    if (m_metrics.isInfoView) {
        painter.save();
        painter.setFont(m_textFont);
        painter.setPen(kOrgGridTextGray);
        const QRectF nameArea = fileDrawArea(item);
        if (isPirolexCollabo()) {
            const QRectF rateArea = ratingDrawArea(item);
            if (!m_colorLabelBgImages.isEmpty()) {
                const QImage label = colorLabelBgImage(*photo);
                if (!label.isNull())
                    painter.drawImage(rateArea, label);
            }
            const QString rating = ratingString(*photo);
            if (!rating.isEmpty())
                painter.drawText(rateArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, rating);
        }
        const QStringList lines = Cells::twoLineText(infoString(item), m_textFont, nameArea.width());
        for (qsizetype k = 0; k < lines.size(); ++k)
            painter.drawText(QRectF(nameArea.x(), nameArea.y() + double(k) * m_textLineHeight, nameArea.width(),
                                    m_textLineHeight),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, lines.at(k));
        const QString keywords = keywordString(*photo);
        if (!keywords.isEmpty()) {
            const QRectF line = keywordDrawRect(item);
            if (!m_keywordBgImage.isNull())
                painter.drawImage(line, m_keywordBgImage);
            painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                             QFontMetricsF(m_textFont, this).elidedText(keywords, Qt::ElideRight, line.width()));
        }
        painter.restore();
    }
    const int count = m_delegate ? m_delegate->usedCountOnPageThumbnail(item.filePath()) : 0;
    if (count <= 0)
        return;
    const QImage badge = usedCountImage(count);
    if (badge.isNull())
        return;
    const QSizeF size(badge.size());
    painter.drawImage(QRectF(Cells::badgeOrigin(item.thumbnailDisps().thumbRect, infoHeight(), item.rotate(), size),
                             size),
                      badge);
}

// ---- tool tips ----

BaseThumbnailView::ItemList TKROrgBaseThumbnailView::itemsMeetingRect(const QRectF& rect) const
{
    const ItemList items = viewArray();
    ItemList meeting;
    for (const qint64 k : indexesOfThumbnailsInRect(rect))
        if (k >= 0 && k < items.size())
            meeting.append(items[k]);
    return meeting;
}

void TKROrgBaseThumbnailView::makeToolTip()
{
    removeAllToolTips();
    for (const ItemPtr& shown : itemsMeetingRect(visibleRect())) {
        const BaseThumbnailItem& item = *shown;
        const TKROrgThumbnailItem* photo = orgGridPhoto(item);
        // The size is read as a single-precision number, as the tips always showed it.
        const auto bytes = quint64(float(item.fileSize()));
        addToolTip(item.thumbnailDisps().backRect,
                   Cells::toolTipText(infoString(item), item.imageOrgSize(), bytes, item.updataDate(),
                                      photo ? orgGridKeywords(photo->propertyIPTCKeywords()) : QStringList()));
    }
}


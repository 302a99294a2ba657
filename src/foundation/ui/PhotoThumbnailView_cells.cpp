/*
 * Works out the texts and areas of a photo cell and paints the cell from them. The geometry comes
 * from Cells functions, fed with the cell's backRect, the current rate and the line height of the
 * last layout, so a layout has to precede useful areas. Drawing a photo stores its fitted
 * thumbRect back in the item, and the used-count badge drawn later with the strip is placed by
 * that rectangle. The selection, border, keyword and label pictures are only read here, and a null
 * one is skipped. Tool tips and the name line share infoString, so a changed extension choice has
 * to refresh both.
 */
#include "foundation/ui/PhotoThumbnailView.h"

#include "foundation/PhotoGridCells.h"
#include "foundation/TKRUtils_text.h"
#include "platform/LocalizedStrings.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

namespace Cells = foundation::photogrid;

const QColor kPhotoCellTextGray = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
const QColor kPhotoCellFrameGray = QColor::fromRgbF(0.4f, 0.4f, 0.4f);

// Takes a key and not a text, and looks it up at each call; no result is kept here.
QString photoCellText(const char* key)
{
    return platform::localized(QString::fromLatin1(key));
}

} // namespace

// ---- the extension choice ----

void PhotoThumbnailView::followFileExtensionChoice(const QString& notification, std::function<bool()> readChoice)
{
    // Stored first, then called at once through the member, so an empty function must not be
    // passed: calling one throws.
    m_readFileExtensionChoice = std::move(readChoice);
    m_isFileExtension = m_readFileExtensionChoice();
    auto& center = platform::NotificationCenter::defaultCenter();
    // The callback holds a bare this, so the registration is kept in a member that goes away with
    // the grid.
    m_showObserver = platform::ObserverGuard(
        center, center.addObserver(notification, nullptr, [this](const platform::Notification&) {
            handleChangeValueFromShow();
        }));
}

void PhotoThumbnailView::handleChangeValueFromShow()
{
    // Read before the tool tips are made, because infoString, which they use, depends on the flag.
    // A grid that follows no choice keeps its flag but is refreshed all the same.
    if (m_readFileExtensionChoice)
        m_isFileExtension = m_readFileExtensionChoice();
    makeToolTip();
    update();
}

void PhotoThumbnailView::SimplePreView()
{
    const ItemList selected = selectedThumbnail();
    // The empty notification name stands for names not yet handed in.
    if (selected.isEmpty() || m_simplePreviewNames.notification.isEmpty())
        return;
    const PreviewPaths preview = previewPaths(selected, previewCandidates());
    const SimplePreviewNames& names = m_simplePreviewNames;
    platform::NotificationCenter::defaultCenter().post(
        names.notification, this,
        {{names.typeKey, type()}, {names.startIndexKey, preview.startIndex}, {names.filePathsKey, preview.paths}});
}

// ---- tool tips ----

BaseThumbnailView::ItemList PhotoThumbnailView::itemsMeetingRect(const QRectF& rect) const
{
    const ItemList items = viewArray();
    ItemList meeting;
    // An index beyond the shown photos is dropped instead of reaching the list access.
    for (const qint64 k : indexesOfThumbnailsInRect(rect))
        if (k >= 0 && k < items.size())
            meeting.append(items[k]);
    return meeting;
}

void PhotoThumbnailView::makeToolTip()
{
    // Clearing first lets this run at every request without piling up tips for cells that have
    // scrolled away.
    removeAllToolTips();
    for (const ItemPtr& shown : itemsMeetingRect(visibleRect())) {
        const BaseThumbnailItem& item = *shown;
        addToolTip(item.thumbnailDisps().backRect,
                   Cells::toolTipText(infoString(item), item.imageOrgSize(), toolTipFileSize(item), item.updataDate(),
                                      photoKeywords(item)));
    }
}

// ---- texts and areas ----

double PhotoThumbnailView::infoHeight() const
{
    // The area methods below read the strip height straight from the metrics instead, so they give
    // the same areas while the strip is hidden.
    return m_metrics.isInfoView ? double(m_metrics.infoViewAddBottomHeight) : 0.0;
}

QString PhotoThumbnailView::infoString(const BaseThumbnailItem& item) const
{
    const QString name = shownFileName(item);
    if (m_isFileExtension)
        return name;
    // Only the last dot counts, and not a leading one: "a.b.jpg" becomes "a.b", while ".jpg" (dot
    // at 0) and "photo" (dot at -1) stay whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

QString PhotoThumbnailView::keywordString(const BaseThumbnailItem& item) const
{
    const QStringList keywords = photoKeywords(item);
    return keywords.isEmpty() ? QString() : keywords.join(QLatin1Char(','));
}

QString PhotoThumbnailView::ratingString(const BaseThumbnailItem& item) const
{
    // A rate of 0 or less means unrated and gives a null text, which drawInfoString skips.
    const int rate = Cells::pirolexRate(photoPirolexKeywords(item), photoCellText("STR_PIROLEX_RATE_1"));
    return rate > 0 ? TKRUtils::getRateString(rate) : QString();
}

QImage PhotoThumbnailView::colorLabelBgImage(const BaseThumbnailItem& item) const
{
    // The keys of the pictures held now are handed in as well. Before a layout has made label
    // pictures that list is empty, and value() gives a null picture for a key that is not there.
    const QString key = Cells::pirolexLabelKey(
        photoPirolexKeywords(item), photoCellText("STR_PIROLEX_RATE_KEYWORD"),
        photoCellText("STR_PIROLEX_LABEL_KEYWORD"),
        {photoCellText("STR_PIROLEX_LABEL_RED"), photoCellText("STR_PIROLEX_LABEL_YELLOW"),
         photoCellText("STR_PIROLEX_LABEL_GREEN"), photoCellText("STR_PIROLEX_LABEL_BLUE")},
        m_colorLabelBgImages.keys());
    return key.isEmpty() ? QImage() : m_colorLabelBgImages.value(key);
}

QRectF PhotoThumbnailView::fileDrawArea(const BaseThumbnailItem& item) const
{
    return Cells::fileNameArea(item.thumbnailDisps().backRect, double(m_metrics.infoViewAddBottomHeight),
                               m_metrics.thumbnailSizeRate, m_textLineHeight, inCollaboration());
}

QRectF PhotoThumbnailView::ratingDrawArea(const BaseThumbnailItem& item) const
{
    QRectF area = Cells::ratingArea(item.thumbnailDisps().backRect, double(m_metrics.infoViewAddBottomHeight),
                                    m_metrics.thumbnailSizeRate, m_textLineHeight);
    // Only the horizontal centre is taken from the name area; size and height on the cell stay.
    // With a name area centred at x 80, a rating area centred at (70, 200) moves to (80, 200).
    area.moveCenter(QPointF(fileDrawArea(item).center().x(), area.center().y()));
    return area;
}

QRectF PhotoThumbnailView::keywordDrawRect(const BaseThumbnailItem& item) const
{
    return Cells::keywordArea(item.thumbnailDisps().backRect, double(m_metrics.infoViewAddBottomHeight),
                              m_metrics.thumbnailSizeRate, m_textLineHeight, inCollaboration());
}

// ---- drawing ----

void PhotoThumbnailView::drawRect(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(rect, Qt::white);
    // Unlike the grid base, drawn also while isClear is set.
    drawByDrawRect(painter, rect);
    // Drawn after the cells so that they cannot cover it; a negative index means there is no drop
    // target.
    if (m_dropCursorThumbIndex >= 0)
        drawDropCursor(painter, m_dropCursorThumbIndex);
    if (m_isDrag)
        drawSelectionRect(painter);
}

void PhotoThumbnailView::drawThumbnailAllBackRect(QPainter& painter, qint64 index, const BaseThumbnailItem& item)
{
    if (index < 0 || index >= viewArray().size())
        return;
    // Both pictures are drawn into this one rectangle, so the border lines up with the selection
    // box.
    const QRectF back = Cells::backgroundRect(item.thumbnailDisps().backRect, inCollaboration());
    // The selected photos and those of the context-menu selection look alike.
    const std::optional<QList<qint64>>& menu = m_selection.tmpSelIndexes();
    // While a context menu has its own selection, photos of either list are marked; without one
    // the plain selection decides alone.
    const bool marked = m_selection.isSelected(index) || (menu && menu->contains(index));
    painter.save();
    if (marked && !m_selectBgImage.isNull())
        painter.drawImage(back, m_selectBgImage);
    // Drawn second, so that the selection background does not cover the border.
    if (!m_activeBorderImage.isNull() && isOnActivePage(index, item))
        painter.drawImage(back, m_activeBorderImage);
    painter.restore();
}

void PhotoThumbnailView::drawThumbnail(QPainter& painter, BaseThumbnailItem& item)
{
    drawFramedPhoto(painter, item);
}

bool PhotoThumbnailView::drawFramedPhoto(QPainter& painter, BaseThumbnailItem& item)
{
    // This is a copy, so the fitted rectangle counts for others only once it is set on the item
    // again.
    ThumbDisps disps = item.thumbnailDisps();
    if (disps.backRect.isNull())
        return false;
    // Fitted afresh each time, so a thumbnail made since the layout shows in
    // its own proportions.
    disps.thumbRect = calcThumbnailRect(disps.backRect, item);
    // Stored before the size test, so even an empty rectangle replaces the one from an earlier
    // drawing. The badge in drawInfoString reads it from the item.
    item.setThumbDisps(disps);
    // Written as a negated "greater than" so that a width or height that is not a number is
    // refused too.
    if (!(disps.thumbRect.width() > 0 && disps.thumbRect.height() > 0))
        return false;
    const QRectF drawn = Cells::drawnImageRect(disps.thumbRect, infoHeight());
    const qint64 turn = item.rotate();
    // A photo whose thumbnail is not made yet has a null image: its frame is still drawn and the
    // result is still true.
    const QImage image = item.smallThumbCGImage();
    // The base counts turns the other way, so a rotation of 90 is passed as 270, while the frame
    // below uses 90 itself. Both must show the same clockwise turn.
    if (!image.isNull())
        drawThumbnailImage(painter, image, drawn, shownRotation(item));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kPhotoCellFrameGray, 1));
    painter.setBrush(Qt::NoBrush);
    if (turn % 90 == 0) {
        // Quarter turns stay on the pixel grid: the turned rectangle itself.
        const QPointF centre = drawn.center();
        // Half turns keep the rectangle; odd quarter turns swap its sides around the same centre.
        // A 100 by 60 rectangle centred at (50, 30) becomes 60 by 100 with its corner at (20,
        // -20).
        painter.drawRect(turn % 180 == 0 ? drawn
                                         : QRectF(centre.x() - drawn.height() / 2, centre.y() - drawn.width() / 2,
                                                  drawn.height(), drawn.width()));
    } else {
        // The origin moves to the centre before the rotation, so the frame turns about its own
        // middle and not about the view's corner.
        painter.translate(drawn.center());
        painter.rotate(double(turn)); // clockwise, as the photo
        painter.drawRect(QRectF(-drawn.width() / 2, -drawn.height() / 2, drawn.width(), drawn.height()));
    }
    painter.restore();
    return true;
}

void PhotoThumbnailView::drawInfoString(QPainter& painter, const BaseThumbnailItem& item)
{
    if (m_metrics.isInfoView) {
        painter.save();
        painter.setFont(m_textFont);
        painter.setPen(kPhotoCellTextGray);
        const QRectF nameArea = fileDrawArea(item);
        if (inCollaboration()) {
            const QRectF rateArea = ratingDrawArea(item);
            // The label goes under the rating text in the same area, so it has to be painted
            // first.
            if (!m_colorLabelBgImages.isEmpty()) {
                const QImage label = colorLabelBgImage(item);
                if (!label.isNull())
                    painter.drawImage(rateArea, label);
            }
            const QString rating = ratingString(item);
            if (!rating.isEmpty())
                painter.drawText(rateArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, rating);
        }
        // Line k starts k line heights below the top of the name area: with a line height of 14
        // and a top of 100, the second line starts at 114.
        const QStringList lines = Cells::twoLineText(infoString(item), m_textFont, nameArea.width());
        for (qsizetype k = 0; k < lines.size(); ++k)
            painter.drawText(QRectF(nameArea.x(), nameArea.y() + double(k) * m_textLineHeight, nameArea.width(),
                                    m_textLineHeight),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, lines.at(k));
        const QString keywords = keywordString(item);
        // The keyword background belongs to the text; a photo without keywords gets neither.
        if (!keywords.isEmpty()) {
            const QRectF line = keywordDrawRect(item);
            if (!m_keywordBgImage.isNull())
                painter.drawImage(line, m_keywordBgImage);
            // One line, cut at its tail.
            painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                             QFontMetricsF(m_textFont, this).elidedText(keywords, Qt::ElideRight, line.width()));
        }
        painter.restore();
    }
    // Outside the strip's condition, so the badge shows even while the strip is hidden. Zero must
    // be caught here, because usedCountImage answers it with the "more" picture.
    const qint64 count = usedCountOf(item);
    if (count <= 0)
        return;
    const QImage badge = usedCountImage(count);
    if (badge.isNull())
        return;
    const QSizeF size(badge.size());
    // Uses the thumbRect stored by drawFramedPhoto, so the photo has to be drawn first for the
    // badge to sit on it. The badge keeps its picture's size at every rate.
    painter.drawImage(QRectF(Cells::badgeOrigin(item.thumbnailDisps().thumbRect, infoHeight(), item.rotate(), size),
                             size),
                      badge);
}

/*
 * Shows a front and a back preview area side by side in small boxes and laid over each other in a
 * large one, so their relative position can be checked. Choosing a pair looks up names, areas and
 * images through the album and the hooks, then computes the layout; painting just draws the stored
 * results. Layout rectangles count y upwards from the bottom edge and are flipped when drawn. The
 * front comes first throughout: its area sets the scale and centre for the overlaid back.
 */
#include "output/PreviewOverlappingView.h"

#include "foundation/GeometryText.h"
#include "foundation/TKRUtils_geometry.h"
#include "foundation/TextValues.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "settings/TKRSystemSettings.h"
#include "settings/TKRSystemValues.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr double kOverlapMargin = 40;

QRectF overlapFitted(const QRectF& box, const QSizeF& size)
{
    return TKRUtils::CalcFittingRect(box, QRectF(QPointF(), size));
}

// Guards the divisions by the area's width and height in layFront(); an empty rectangle, the
// result of a failed lookup, is refused here.
bool isDrawableArea(const QSizeF& size) { return size.width() > 0 && size.height() > 0; }

} // namespace

namespace output {

// Splits the width into six units after three margins: one for the side boxes, five for the
// overlap box. For 1320 x 980, d is 200 and f is 300: the overlap box is 1000 x 800 at (280, 90),
// the back box starts at y 140 and the front box at y 515, which is above it as y grows upwards.
void PreviewOverlapLayout::layBoxes(const QSizeF& bounds)
{
    const double w = bounds.width();
    const double h = bounds.height();
    const double d = (w - 3 * kOverlapMargin) / 6;
    const double f = (h - 380) / 2;
    overlappingRect = QRectF(w - kOverlapMargin - 5 * d, 90, 5 * d, h - 180);
    backViewRect = QRectF(kOverlapMargin, 140, d, f);
    frontViewRect = QRectF(kOverlapMargin, f + 215, d, f);
}

void PreviewOverlapLayout::layFront(const QSizeF& frontArea)
{
    frontDrawRect = overlapFitted(frontViewRect, frontArea);
    overlaidFrontRect = overlapFitted(overlappingRect, frontArea);
    // The smaller ratio makes the front fit both ways: an area of 2000 x 1000 in a 1000 x 800 box
    // gives min(0.5, 0.8) = 0.5.
    overlaidScale = std::min(overlappingRect.width() / frontArea.width(), overlappingRect.height() / frontArea.height());
}

// Needs layFront() first, for the scale and the centre. In its side box the back is fitted on its
// own, but the overlaid one takes the front's scale so that true size differences show: at 0.5, a
// 2400 x 1200 back becomes 1200 x 600, wider than a 1000 box.
void PreviewOverlapLayout::layBack(const QSizeF& backArea)
{
    backDrawRect = overlapFitted(backViewRect, backArea);
    overlaidBackRect = QRectF(QPointF(), backArea * overlaidScale);
    overlaidBackRect.moveCenter(overlaidFrontRect.center());
}

double previewOverlapOpacity()
{
    const QVariantMap settings = TKRSystemSettings::sharedInstance().systemSettingTKRDic();
    const auto section = settings.constFind(QStringLiteral("PREVIEW"));
    if (section == settings.constEnd())
        return 0.5;
    // The setting is a percentage: 30 gives 0.3, and 150 is held at 1.
    return std::clamp(foundation::doubleValue(section->toMap().value(QStringLiteral("OVERLAP"))) / 100, 0.0, 1.0);
}

} // namespace output

PreviewOverlappingView::PreviewOverlappingView(QWidget* parent)
    : QWidget(parent)
{
}

void PreviewOverlappingView::setOverlappedImage(qint64 index)
{
    // Nothing of the pair shown before stays: a side that is not found shows
    // nothing rather than the previous pair's picture under this pair's name.
    m_frontImage = QImage();
    m_backImage = QImage();
    m_frontImageString.clear();
    m_backImageString.clear();
    m_frontArea = QSizeF();
    m_backArea = QSizeF();
    // A pair with fewer than two sides counts as none: the page name is blanked and both sides
    // stay empty.
    if (index < 0 || index >= m_previewSetArray.size() || m_previewSetArray.at(index).size() < 2) {
        if (m_hooks.setPageName)
            m_hooks.setPageName(QStringLiteral(""));
    } else {
        // The lookup also stores the side's name and image. The back is not looked up when the
        // front has no drawable area, since it could not be scaled, so its name stays blank too.
        m_frontArea = getPreviewArea(index, true).size();
        if (isDrawableArea(m_frontArea))
            m_backArea = getPreviewArea(index, false).size();
    }
    layOut();
}

void PreviewOverlappingView::layOut()
{
    // Drops the rectangles of the previous pair, so a side without an area keeps none of them.
    m_layout = {};
    m_layout.layBoxes(size());
    if (!isDrawableArea(m_frontArea))
        return;
    m_layout.layFront(m_frontArea);
    if (isDrawableArea(m_backArea))
        m_layout.layBack(m_backArea);
}

void PreviewOverlappingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The boxes depend on the widget's size, the stored areas and images do not, so no new lookup
    // is needed.
    layOut();
}

// Returns the area's rectangle, empty when not found, and on the way sets that side's name and
// image. The name is set before the album is searched, so it shows even if the area is missing.
QRectF PreviewOverlappingView::getPreviewArea(qint64 index, bool isFrontImage)
{
    if (index < 0 || index >= m_previewSetArray.size())
        return {};
    const output::PreviewPair& pair = m_previewSetArray.at(index);
    const qsizetype side = isFrontImage ? 0 : 1;
    if (side >= pair.size())
        return {};
    const output::PreviewDocument& document = pair.at(side);
    const QString name = TKRSystemValues::sharedInstance().stringFromCharset(document.name);
    (isFrontImage ? m_frontImageString : m_backImageString) = name;
    if (isFrontImage && m_hooks.setPageName)
        m_hooks.setPageName(name);
    if (!m_album)
        return {};
    const TKRAlbumObject::PageList& pages = m_album->getPageArray();
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const TKRAlbumObject::PageRef& page = pages.at(p);
        // A page that matches the file but lacks the area does not end the search; the first page
        // holding both wins.
        if (!page || page->getPageFileId() != document.file)
            continue;
        for (const QVariant& value : page->getPreviewAreaArray()) {
            const QVariantMap area = value.toMap();
            if (area.value(book::kPreviewID).toString() != document.areaId)
                continue;
            // The hook gets the page's position in the album's list, not its file id.
            if (m_hooks.previewOverlappingImage)
                (isFrontImage ? m_frontImage : m_backImage) = m_hooks.previewOverlappingImage(p, document.areaId);
            return foundation::rectFromString(area.value(book::kPreviewArea).toString());
        }
    }
    return {};
}

QRectF PreviewOverlappingView::widgetRect(const QRectF& layoutRect) const
{
    // Flips y: in a widget 980 high, a box at y 515 with height 300 gets its top at 980 - 515 -
    // 300 = 165.
    return QRectF(layoutRect.x(), height() - layoutRect.y() - layoutRect.height(), layoutRect.width(),
                  layoutRect.height());
}

void PreviewOverlappingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);

    const auto textAbove = [this](const QRectF& box) {
        return widgetRect(QRectF(box.x(), box.y() + box.height() + 5, box.width(), 20));
    };
    QFont title = font();
    title.setBold(true);
    title.setPointSize(20);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(textAbove(m_layout.overlappingRect), Qt::AlignCenter,
                     platform::localized(QStringLiteral("STR_PREVIEW_OVERLAP_POS_CHECK")));
    QFont names = title;
    names.setPointSize(17);
    painter.setFont(names);
    painter.drawText(textAbove(m_layout.backViewRect), Qt::AlignCenter, m_backImageString);
    painter.drawText(textAbove(m_layout.frontViewRect), Qt::AlignCenter, m_frontImageString);

    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_frontImage.isNull())
        painter.drawImage(widgetRect(m_layout.frontDrawRect), m_frontImage);
    if (!m_backImage.isNull())
        painter.drawImage(widgetRect(m_layout.backDrawRect), m_backImage);
    // A back larger than the front reaches beyond the overlap box: it must not
    // cover the side boxes and the names.
    painter.save();
    painter.setClipRect(widgetRect(m_layout.overlappingRect));
    // The back goes down opaque and the front is blended over it; the other order would hide the
    // front.
    if (!m_backImage.isNull())
        painter.drawImage(widgetRect(m_layout.overlaidBackRect), m_backImage);
    if (!m_frontImage.isNull()) {
        painter.setOpacity(output::previewOverlapOpacity());
        painter.drawImage(widgetRect(m_layout.overlaidFrontRect), m_frontImage);
    }
    // Ends both the clip and the opacity, which would otherwise cut off and fade the message
    // below.
    painter.restore();

    QFont message = font();
    message.setPointSize(20);
    painter.setFont(message);
    painter.setPen(QColor::fromRgbF(1, 0, 0));
    const double barTop = m_hooks.heightOfPageChangeView ? m_hooks.heightOfPageChangeView() : 0;
    const double textHeight = painter.fontMetrics().height();
    // The message hangs one text height below the top of the page-change bar: with a bar of 50 and
    // a text height of 24 it spans 26 to 46 above the bottom edge.
    painter.drawText(widgetRect(QRectF(m_layout.overlappingRect.x(), barTop - textHeight,
                                       m_layout.overlappingRect.width(), 20)),
                     Qt::AlignRight | Qt::AlignVCenter, platform::localized(QStringLiteral("STR_PREVIEW_OVERLAP_MSG")));
}

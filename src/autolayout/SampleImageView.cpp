/*
 * Paints the sample from values that the setters merely store before asking for a repaint.
 * Painting starts from the current view size and derives the photo frame, the key line band and
 * the caption corner in that order, so a resize needs no bookkeeping. The two static functions
 * depend on their arguments alone, and paintEvent passes the same frame to the caption placement
 * that it draws the photo in.
 */
#include "autolayout/SampleImageView.h"

#include "foundation/UiPictures.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A rectangle given bottom-up in a view of that height, as the painter wants it.
QRectF sampleTopDown(const QRectF& bottomUp, double viewHeight)
{
    // In a view 200 high, a rectangle 20 high at y 155 gets 200 - 155 - 20 = 25, the distance of
    // its upper edge from the top.
    return QRectF(bottomUp.x(), viewHeight - bottomUp.y() - bottomUp.height(), bottomUp.width(), bottomUp.height());
}

} // namespace

SampleImageView::SampleImageView(QWidget* parent)
    : QWidget(parent)
    , m_photo(foundation::uiImage(QStringLiteral("auto_setting_sample_photo")))
{
}

void SampleImageView::setCaption(const QString& text, const QFont& font, const QColor& color, int position,
                                 bool outside)
{
    m_captionText = text;
    m_captionFont = font;
    m_captionColor = color;
    m_position = position;
    m_outside = outside;
    update();
}

void SampleImageView::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void SampleImageView::setKeyLine(bool on, double width, const QColor& color, double sampleDpi, double displayDpi)
{
    m_keyLineOn = on;
    m_keyLineWidth = width;
    m_keyLineColor = color;
    m_sampleDpi = sampleDpi;
    m_displayDpi = displayDpi;
    update();
}

double SampleImageView::keyLineBand() const
{
    if (!m_keyLineOn)
        return 0;
    // Width 3 at 72 display and 144 sample dpi gives 1.5; width 1 gives 0.5 and is raised to 1. A
    // sample dpi of 0 or less ends at 1 too, so 0 comes back only while the line is off, which
    // paintEvent relies on.
    const double band = m_sampleDpi > 0 ? m_keyLineWidth * m_displayDpi / m_sampleDpi : 0;
    return std::isfinite(band) ? std::max(band, 1.0) : 1.0;
}

QRectF SampleImageView::photoFrame(const QSizeF& view)
{
    // A 300 × 200 view gives a 200 × 150 frame at (50, 25); a view smaller than the margins gives
    // an empty side, not a negative one.
    const QSizeF size(std::max(view.width() - 100, 0.0), std::max(view.height() - 50, 0.0));
    return QRectF(QPointF((view.width() - size.width()) / 2, (view.height() - size.height()) / 2), size);
}

QPointF SampleImageView::captionOrigin(int position, bool outside, const QRectF& photo, const QSizeF& view,
                                       const QSizeF& caption, double keyLineBand)
{
    const double W = view.width();
    const double H = view.height();
    const double cw = caption.width();
    const double ch = caption.height();
    if (!outside) {
        // Uses the photo's size alone and takes it as centred. View 300 × 200, photo 200 × 150 and
        // caption 80 × 20 give top 155, bottom 25, right 170 and left 50, flush with the photo's
        // edges.
        const double top = H - ch - (H - photo.height()) / 2;
        const double bottom = (H - photo.height()) / 2;
        const double right = W - cw - (W - photo.width()) / 2;
        const double left = (W - photo.width()) / 2;
        switch (position) {
        case 0: return {right, top};
        case 1: return {W / 2 - cw / 2, top};
        case 2: return {left, top};
        case 3: return {left, bottom};
        case 4: return {W / 2 - cw / 2, bottom};
        case 5: return {right, bottom};
        default: return {0, 0};
        }
    }
    const QRectF r = photo.adjusted(0, -keyLineBand, 0, keyLineBand);
    const double x = r.x();
    const double y = r.y();
    switch (position) {
    // With the same sizes and no band this is 25 + 150 + 10 = 185, half a caption height above the
    // photo.
    case 0: return {x + r.width() - cw, y + r.height() + ch / 2};
    case 1: return {x + r.width() / 2 - cw / 2, y + r.height() + ch / 2};
    // Matches the other two upper positions only for a vertically centred photo: 10 + 75 + 100 =
    // 185.
    case 2: return {x, ch / 2 + r.height() / 2 + H / 2};
    case 3: return {x, y - ch - 4};
    case 4: return {x + r.width() / 2 - cw / 2, y - ch - 4};
    case 5: return {x + r.width() - cw, y - ch - 4};
    default: return {0, 0};
    }
}

void SampleImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), m_backgroundColor);
    const QSizeF view = size();
    const QRectF photo = photoFrame(view);
    const QRectF photoOnScreen = sampleTopDown(photo, view.height());
    const double band = keyLineBand();
    if (band > 0) {
        // The pen's middle runs half a band outside the photo, so the line
        // covers the band just outside it.
        QPen pen(m_keyLineColor, band);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(photoOnScreen.adjusted(-band / 2, -band / 2, band / 2, band / 2));
    }
    if (!m_photo.isNull())
        painter.drawImage(photoOnScreen, m_photo);
    // The picture is stretched to the frame whatever its proportions.
    if (m_captionText.isEmpty())
        return;
    const QFontMetricsF metrics(m_captionFont);
    // Measured with the font that draws it, so the text fits the rectangle built from this size.
    const QSizeF caption(metrics.horizontalAdvance(m_captionText), metrics.height());
    const QPointF origin = captionOrigin(m_position, m_outside, photo, view, caption, band);
    painter.setFont(m_captionFont);
    painter.setPen(m_captionColor);
    painter.drawText(sampleTopDown(QRectF(origin, caption), view.height()), Qt::AlignLeft | Qt::AlignTop,
                     m_captionText);
}

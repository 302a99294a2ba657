#include "foundation/TKRUtils_drawing.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/TKRUtils_text.h"
#include "foundation/UiPictures.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// n / d for 0 <= n <= 255 * d, as a multiply and a shift: a feather divides
// every pixel of every pass, and a hardware division costs ten times as much.
// The reciprocal is rounded up by less than 2^-40 * d, which keeps the
// quotient exact while 255 * d * d < 2^40; wider divisors divide.
constexpr quint32 kLargestMultipliedDivisor = 65535;

quint64 alphaMultiplier(quint32 d)
{
    return d <= kLargestMultipliedDivisor ? (quint64(1) << 40) / d + 1 : 0;
}

quint32 dividedAlpha(quint32 n, quint32 d, quint64 multiplier)
{
    return multiplier ? quint32((n * multiplier) >> 40) : n / d;
}

} // namespace

void TKRUtils::featherAlphaPlane(uchar* plane, int width, int height, int param, FeatherScratch& scratch)
{
    if (!plane || width <= 0 || height <= 0 || param < 1)
        return;
    // The taps are -e … c-e without 0. Sums over a window come from running
    // totals, so a wide feather costs no more than a narrow one.
    const int c = param;
    const int e = (c + 1) / 2;
    const std::size_t w = std::size_t(width);
    scratch.rows.resize(w * std::size_t(height));
    scratch.sums.resize(w + 1);
    scratch.counts.resize(w);
    scratch.multipliers.resize(w);
    // Taps left of the row count as transparent; taps past its right end are
    // left out, except on the last row where they count as transparent.
    for (int x = 0; x < width; ++x) {
        const auto counted = quint32(c - qMax(0, x + c - e - (width - 1)));
        scratch.counts[std::size_t(x)] = counted;
        scratch.multipliers[std::size_t(x)] = alphaMultiplier(counted);
    }
    const auto d = quint32(c);
    const quint64 wholeMultiplier = alphaMultiplier(d);
    quint32* running = scratch.sums.data();

    for (int y = 0; y < height; ++y) {
        const uchar* row = plane + std::size_t(y) * w;
        uchar* out = scratch.rows.data() + std::size_t(y) * w;
        running[0] = 0;
        for (int x = 0; x < width; ++x)
            running[x + 1] = running[x] + row[x];
        const bool lastRow = y == height - 1;
        for (int x = 0; x < width; ++x) {
            const int lo = qMax(0, x - e);
            const int hi = qMin(width - 1, x + c - e);
            const quint32 sum = running[hi + 1] - running[lo] - row[x];
            out[x] = uchar(lastRow ? dividedAlpha(sum, d, wholeMultiplier)
                                   : dividedAlpha(sum, scratch.counts[std::size_t(x)],
                                                  scratch.multipliers[std::size_t(x)]));
        }
    }
    // The vertical pass walks the rows in memory order, keeping each column's
    // window sum as the window slides down; it writes the plane back.
    quint32* window = running;
    std::fill(window, window + w, 0u);
    const auto addRow = [&](int y) {
        const uchar* row = scratch.rows.data() + std::size_t(y) * w;
        for (std::size_t x = 0; x < w; ++x)
            window[x] += row[x];
    };
    const auto removeRow = [&](int y) {
        const uchar* row = scratch.rows.data() + std::size_t(y) * w;
        for (std::size_t x = 0; x < w; ++x)
            window[x] -= row[x];
    };
    int lo = 0;
    int hi = qMin(height - 1, c - e);
    for (int y = 0; y <= hi; ++y)
        addRow(y);
    for (int y = 0; y < height; ++y) {
        if (y > 0) {
            const int newLo = qMax(0, y - e);
            const int newHi = qMin(height - 1, y + c - e);
            for (; lo < newLo; ++lo)
                removeRow(lo);
            for (; hi < newHi; ++hi)
                addRow(hi + 1);
        }
        const uchar* own = scratch.rows.data() + std::size_t(y) * w;
        uchar* out = plane + std::size_t(y) * w;
        for (std::size_t x = 0; x < w; ++x)
            out[x] = uchar(dividedAlpha(window[x] - own[x], d, wholeMultiplier));
    }
}

TKRUtils::PixelBuffer TKRUtils::filterFeatheringAlpha(const uchar* bitmap, int width, int height, int param)
{
    if (!bitmap || width <= 0 || height <= 0)
        return {};
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    PixelBuffer result(static_cast<uchar*>(std::malloc(pixels * 4)));
    if (!result)
        return {};
    if (param < 1) {
        std::memcpy(result.get(), bitmap, pixels * 4);
        return result;
    }
    // Only the alpha is read, and the result is a black mask.
    std::vector<uchar> plane(pixels);
    for (std::size_t i = 0; i < pixels; ++i)
        plane[i] = bitmap[i * 4 + 3];
    FeatherScratch scratch;
    featherAlphaPlane(plane.data(), width, height, param, scratch);
    uchar* out = result.get();
    for (std::size_t i = 0; i < pixels; ++i, out += 4) {
        out[0] = out[1] = out[2] = 0;
        out[3] = plane[i];
    }
    return result;
}

void TKRUtils::linearGradientFill(QPainter& painter, const QPointF& from, const QPointF& to,
                                  const platform::Color& startColor, const platform::Color& endColor)
{
    const QPointF axis = to - from;
    const double length = std::hypot(axis.x(), axis.y());
    if (length <= 0 || !painter.device())
        return;
    // The shading stops at both ends: fill only the band between the two
    // perpendiculars, reaching past everything the device can show.
    const QRectF area = painter.deviceTransform().inverted().mapRect(
        QRectF(0, 0, painter.device()->width(), painter.device()->height()));
    const double reach = std::hypot(area.width(), area.height())
        + std::hypot(area.center().x() - from.x(), area.center().y() - from.y()) + length;
    const QPointF normal(-axis.y() / length * reach, axis.x() / length * reach);
    const QPolygonF band({from + normal, to + normal, to - normal, from - normal});

    QLinearGradient gradient(from, to);
    gradient.setInterpolationMode(QGradient::ComponentInterpolation);
    // Qt paints in sRGB: the end colour goes into the start colour's space and
    // both are drawn from there, component by component.
    const platform::Color end = endColor.colorSpace() && startColor.colorSpace()
            && !endColor.colorSpace()->isEqual(*startColor.colorSpace())
        ? endColor.convertedTo(startColor.colorSpace())
        : endColor;
    gradient.setColorAt(0, startColor.toQColor());
    gradient.setColorAt(1, end.toQColor());
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPolygon(band);
    painter.restore();
}

void TKRUtils::drawDiagonalStroke(QPainter& painter, const QRectF& rect, double space, double width,
                                  const platform::Color& color, bool direction)
{
    if (!(space > 0))
        return;
    const double x0 = rect.x(), y0 = rect.y(), w = rect.width(), h = rect.height();
    const double lines = std::trunc((w + h) / space);
    if (!(lines > 0) || lines > 1e6)
        return;
    const int n = int(lines);
    painter.save();
    QPen pen(color.toQColor(), width);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    for (int k = 0; k < n; ++k) {
        const double along = x0 + space * (k + 1);
        QPointF top(direction ? along - h : along, y0);
        QPointF bottom(direction ? along : along - h, y0 + h);
        // Ends outside the left or right edge slide along the line onto it;
        // the line runs at 45 degrees, so y moves as much as x.
        const double slope = h != 0 ? (bottom.x() - top.x()) / h : 0;
        auto slide = [&](QPointF& p) {
            const double edge = p.x() < x0 ? x0 : (p.x() > x0 + w ? x0 + w : p.x());
            if (edge == p.x() || slope == 0)
                return;
            p.setY(p.y() + (edge - p.x()) / slope);
            p.setX(edge);
        };
        slide(top);
        slide(bottom);
        painter.drawLine(QLineF(top, bottom));
    }
    painter.restore();
}

namespace {

struct LabelColour {
    int code;
    QColor fill;
    const char* prefix;
    const char* key;
};

const LabelColour kLabelColours[] = {
    {1, QColor(255, 61, 61), "red", "red"},
    {2, QColor(255, 243, 68), "yellow", "yellow"},
    {3, QColor(65, 224, 75), "green", "green"},
    {4, QColor(71, 136, 255), "blue", "blue"},
    {5, QColor(191, 191, 191), "gray", "gaay"},
};

const char* const kPieceParts[] = {"lefttop", "righttop", "leftbottom", "rightbottom", "left", "right", "top", "bottom"};

} // namespace

QMap<QString, QImage> TKRUtils::createColorLabelBgImages(const QSizeF& size)
{
    QMap<QString, QImage> images;
    for (const LabelColour& label : kLabelColours)
        images.insert(QString::fromLatin1(label.key), createDesColorLabelBgImage(size, label.code));
    return images;
}

QImage TKRUtils::createDesColorLabelBgImage(const QSizeF& size, int color)
{
    const LabelColour* label = &kLabelColours[4];
    for (const LabelColour& l : kLabelColours) {
        if (l.code == color && l.code != 5)
            label = &l;
    }
    QMap<QString, QString> pieces;
    for (const char* part : kPieceParts)
        pieces.insert(QString::fromLatin1(part), QString::fromLatin1(label->prefix) + "_prx_bg_" + part);
    return createColorLabelBgImage(size, label->fill, pieces);
}

QImage TKRUtils::createColorLabelBgImage(const QSizeF& size, const QColor& labelBgColor,
                                         const QMap<QString, QString>& imagePaths)
{
    const int iw = int(std::lround(size.width())), ih = int(std::lround(size.height()));
    if (iw <= 0 || ih <= 0)
        return {};
    QImage image(iw, ih, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    const double W = size.width(), H = size.height();
    QPainter p(&image);
    p.fillRect(QRectF(6, 6, W - 12, H - 12), labelBgColor);
    const struct {
        const char* part;
        QRectF rect;
    } places[] = {
        {"lefttop", {0, 0, 6, 6}},
        {"righttop", {W - 6, 0, 6, 6}},
        {"leftbottom", {0, H - 6, 6, 6}},
        {"rightbottom", {W - 6, H - 6, 6, 6}},
        {"left", {0, 6, 6, H - 12}},
        {"right", {W - 6, 6, 6, H - 12}},
        {"top", {6, 0, W - 12, 6}},
        {"bottom", {6, H - 6, W - 12, 6}},
    };
    for (const auto& place : places) {
        const QString name = imagePaths.value(QString::fromLatin1(place.part));
        if (name.isEmpty())
            continue;
        // The application's UI images are resources; a missing piece is skipped.
        const QImage piece = foundation::uiImage(name);
        if (!piece.isNull())
            p.drawImage(place.rect, piece);
    }
    p.end();
    return image;
}

QFont TKRUtils::fontFromFullName(const QString& name)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QString family;
    for (const QString& candidate : QFontDatabase::families()) {
        if ((name == candidate || name.startsWith(candidate + QLatin1Char(' '))) && candidate.size() > family.size())
            family = candidate;
    }
    if (family.isEmpty())
        return font;
    font.setFamily(family);
    if (name.size() > family.size())
        font.setStyleName(name.mid(family.size() + 1));
    return font;
}

void TKRUtils::drawAtPoint(QPainter& painter, const QString& text, const QPointF& point,
                           const QVariantMap& attributes, const platform::Color& borderColor, double borderWidth)
{
    if (text.isEmpty())
        return;
    QFont font;
    const QVariant fontValue = attributes.value(QStringLiteral("NSFont"));
    if (fontValue.canConvert<QFont>() && fontValue.metaType().id() == QMetaType::QFont) {
        font = fontValue.value<QFont>();
    } else {
        font = fontFromFullName(fontNameForString(text));
    }
    QColor fill(Qt::black);
    const QVariant colourValue = attributes.value(QStringLiteral("NSColor"));
    if (colourValue.metaType() == QMetaType::fromType<platform::Color>() && colourValue.value<platform::Color>().isValid())
        fill = colourValue.value<platform::Color>().toQColor();
    else if (colourValue.metaType().id() == QMetaType::QColor && colourValue.value<QColor>().isValid())
        fill = colourValue.value<QColor>();

    const QFontMetricsF metrics(font);
    const double baseline = point.y() + metrics.ascent();
    QPainterPath outlines;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (character != QLatin1String(" ") && character != QString(QChar(0x3000))) {
            // Each glyph goes where the whole text before it ends, so skipped
            // spaces still move the next one on.
            const double x = point.x() + metrics.horizontalAdvance(text.left(i));
            outlines.addText(QPointF(x, baseline), font, character);
        }
        i += length;
    }
    painter.save();
    QPen pen(borderColor.toQColor(), borderWidth);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(outlines, pen);
    painter.fillPath(outlines, fill);
    painter.restore();
}

// Drawing a text: the size fitted to the box on every draw, the lines placed
// where the layout puts them, then scaled into the view frame.

#include "model/objects/TKRTextObject.h"

#include "foundation/TKRUtils_colour.h"
#include "foundation/TKRUtils_units.h"
#include "model/objects/FontFaces.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>

#include <cmath>

namespace {

// The longest side a text is laid out at, in 800-dpi pixels.
constexpr double kMaxLayoutLength = 32766;
// Below this size (800-dpi pixels) a fitted text is not drawn at all.
constexpr double kMinDrawnSize = 5;
// The largest point size shown on the canvas.
constexpr double kMaxShownPointSize = 400;

bool isFiniteTextRect(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

std::optional<TKRTextObject::DrawnText> TKRTextObject::layoutForDraw(const QRectF& frame, double zoom,
                                                                    const std::optional<QColor>& color) const
{
    if (m_textStorage.isEmpty() || !isFiniteTextRect(frame) || !(frame.width() > 0) || !(frame.height() > 0))
        return std::nullopt;
    double bw = TKRUtils::convertMicroMUnitTo(foundation::Pixel, m_Rect.width(), 800);
    double bh = TKRUtils::convertMicroMUnitTo(foundation::Pixel, m_Rect.height(), 800);
    if (!(bw > 0) || !(bh > 0) || !std::isfinite(bw) || !std::isfinite(bh))
        return std::nullopt;

    // A box beyond the layout's limit keeps its scale: only the part within
    // the limit is laid out, from the bottom edge of the frame up.
    double viewWidth = frame.width();
    double viewHeight = frame.height();
    if (bw > kMaxLayoutLength) {
        viewWidth *= kMaxLayoutLength / bw;
        bw = kMaxLayoutLength;
    }
    if (bh > kMaxLayoutLength) {
        viewHeight *= kMaxLayoutLength / bh;
        bh = kMaxLayoutLength;
    }
    const QSizeF box(bw, bh);

    DrawnText d;
    d.box = box;
    double size = m_fontPointSizeFor800DPI;
    if (m_isEqualSpacing) {
        // A canvas draw keeps the list it made; while neither the text nor the
        // box changed, the list stored is the one a new search would make.
        if (!m_isRedrawDisplay && m_equalSpacingBox == box && m_equalSpacingSize == size)
            d.equalSpacing = m_equalSpacingArray;
        else
            d.equalSpacing = getEqualSpacingSizeArrayFor(box);
    }
    // Shaped once for the fit and the draw.
    const platform::ColorSpaceRef space = m_bookColorSpace ? m_bookColorSpace : platform::ColorSpace::sRGB();
    objects::TextFrameSetter setter = newFrameSetter(
        m_textStorage, m_fontFamily, size, m_bold && m_isUsedBold, m_italic && m_isUsedItalic,
        color ? std::nullopt : std::optional<ColorRGB>(m_textColorRGB), space, m_kerning, m_align, m_verticalText,
        m_isEqualSpacing, d.equalSpacing);
    if (!m_isEqualSpacing) {
        size = getFitPointSizeFor(box, size, setter);
        if (!(size >= kMinDrawnSize))
            return std::nullopt;
    }
    if (!(size > 0) || !std::isfinite(size))
        return std::nullopt;

    const double u = m_verticalText ? viewHeight / bh : viewWidth / bw;
    if (!(u > 0) || !std::isfinite(u))
        return std::nullopt;
    if (zoom > 0 && size * u / zoom > kMaxShownPointSize)
        size = kMaxShownPointSize / u * zoom;
    d.fontSize = size;
    d.scale = u;
    setter = setter.withFontSize(size);
    d.color = color ? *color : colorForBitmap(setter.foregroundColor(), space).toQColor();

    // Line space: along the lines, then across them. A vertical text's columns
    // stand from the right edge of the box leftwards.
    const QSizeF path = m_verticalText ? box.transposed() : box;
    d.frame = setter.createFrame(path);
    if (m_verticalText)
        d.lineToBox = QTransform(0, 1, -1, 0, bw, 0);
    d.boxToView = QTransform::fromScale(u, u) * QTransform::fromTranslate(frame.left(), frame.bottom() - u * bh);

    // A negative letter spacing also follows a line's last character, which
    // would put its end beyond the box: right and centred lines move back.
    const QList<objects::TextLine>& lines = d.frame.lines();
    for (int i = 0; i < lines.size(); ++i) {
        const double k = m_isEqualSpacing && i < d.equalSpacing.size() ? double(d.equalSpacing[i].kerning) : m_kerning;
        const double s = k / 72 * size;
        double shift = 0;
        if (s < 0 && m_align == 2)
            shift = s;
        else if (s < 0 && m_align == 1)
            shift = s / 2;
        d.lineShifts.append(shift);
    }

    if (m_underLine) {
        // A thumbnail draw leaves the stored size as it is and strokes with it.
        const double p800 = m_isThumbnailDraw ? m_fontPointSizeFor800DPI : size;
        d.underlineWidth = p800 * 0.05;
        const double below = objects::underlinePositionPerPixel(m_fontFamily) * size;
        const double pw = path.width();
        for (const objects::TextLine& line : lines) {
            double width = line.typographicWidth;
            if (m_isEqualSpacing)
                width -= line.trailingWhitespaceWidth;
            double x1 = 0;
            double x2 = 0;
            switch (m_align) {
            case 2: x1 = pw - width, x2 = pw; break;
            case 1: x1 = pw / 2 - width / 2, x2 = x1 + width; break;
            case 0: x2 = width; break;
            default: break;
            }
            // Never below the box: a vertical text's underline runs on the
            // side of its characters' tops, a horizontal one under them.
            double y = m_verticalText ? line.origin.y() - line.leading
                                      : line.origin.y() + below + d.underlineWidth;
            y = std::min(y, path.height());
            d.underlines.append(QLineF(x1, y, x2, y));
        }
    }
    return d;
}

void TKRTextObject::paintDrawnText(QPainter& painter, const DrawnText& d)
{
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(d.color);
    const QTransform world = painter.worldTransform();
    const QTransform boxToPainter = d.boxToView * world;
    const auto shiftInBox = [&](int line) {
        const double shift = line < d.lineShifts.size() ? d.lineShifts[line] : 0;
        if (shift == 0)
            return QTransform();
        const QPointF along = d.lineToBox.map(QPointF(shift, 0)) - d.lineToBox.map(QPointF(0, 0));
        return QTransform::fromTranslate(along.x(), along.y());
    };
    for (const objects::PlacedGlyphRun& run : d.frame.glyphRuns()) {
        painter.setWorldTransform(run.transform * shiftInBox(run.line) * boxToPainter);
        painter.drawGlyphRun(QPointF(0, 0), run.glyphRun);
    }
    if (!d.underlines.isEmpty()) {
        QPen pen(d.color, d.underlineWidth);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.setWorldTransform(d.lineToBox * boxToPainter);
        for (const QLineF& line : d.underlines) {
            if (line.p1() != line.p2())
                painter.drawLine(line);
        }
    }
    painter.restore();
}

std::optional<TKRTextObject::DrawnText> TKRTextObject::drawWithCoreText(QPainter& painter, const QRectF& frame,
                                                                       double zoom,
                                                                       const std::optional<QColor>& color) const
{
    std::optional<DrawnText> drawn = layoutForDraw(frame, zoom, color);
    if (drawn)
        paintDrawnText(painter, *drawn);
    return drawn;
}

bool TKRTextObject::drawObject(QPainter& painter, const QRectF& viewFrame, const QRectF&, double displayRatio,
                               double scaleRatio, double, bool isInGroup, bool isDrawDescription)
{
    if (m_isDescription
        && (m_isExportDraw || m_isPreviewDraw || m_isPreviewSmallThumbnailDraw || !isDrawDescription))
        return true;
    if (!isFiniteTextRect(viewFrame) || !std::isfinite(m_RotationDegree))
        return true;
    // Only a canvas draw keeps what it found; other draws may run on a worker
    // while the canvas repaints, and write nothing into the object.
    const bool keeps = isDrawDocumentView() && onMainThread();

    QTransform transform = m_tATS;
    QPointF translate = m_pntTranslate;
    if (isInGroup || !isResizing()) {
        translate = viewFrame.center();
        transform = viewTransform(translate, m_RotationDegree);
        if (keeps) {
            m_tATS = transform;
            m_pntTranslate = translate;
        }
    }

    if (!m_editing) {
        painter.save();
        painter.setTransform(transform, true);
        const std::optional<DrawnText> drawn = drawWithCoreText(painter, viewFrame.translated(-translate), scaleRatio);
        painter.restore();
        if (keeps && drawn) {
            m_fontPointSizeForEdit = drawn->scale * drawn->fontSize;
            m_fontPointSizeFor800DPI = drawn->fontSize;
            m_equalSpacingArray = drawn->equalSpacing;
            m_equalSpacingBox = drawn->box;
            m_equalSpacingSize = drawn->fontSize;
            m_isRedrawDisplay = false;
        }
        if (keeps && !m_isEqualSpacing && scaleRatio > 0 && std::isfinite(displayRatio))
            m_fontPointSize = pointSizeFor800DpiSize(m_fontPointSizeFor800DPI, displayRatio / scaleRatio);
    }
    if (keeps)
        m_dispRatio = displayRatio;
    return true;
}

void TKRTextObject::drawForOutput(QPainter& painter, const QRectF& viewFrame, const std::optional<QColor>& color) const
{
    if (!isFiniteTextRect(viewFrame) || !std::isfinite(m_RotationDegree))
        return;
    // During a resize the object stays turned about where the drag began.
    const QPointF translate = isResizing() ? m_pntTranslate : viewFrame.center();
    const QTransform transform = isResizing() ? m_tATS : viewTransform(translate, m_RotationDegree);
    painter.save();
    painter.setTransform(transform, true);
    drawWithCoreText(painter, viewFrame.translated(-translate), -1, color);
    painter.restore();
}

void TKRTextObject::drawObjectForPDF(QPainter& painter, const QRectF& viewFrame) const
{
    drawForOutput(painter, viewFrame, QColor(Qt::black));
}

void TKRTextObject::drawObjectForPNG(QPainter& painter, const QRectF& viewFrame) const
{
    drawForOutput(painter, viewFrame, std::nullopt);
}

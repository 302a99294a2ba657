/*
 * Measures the object's text in pixels at 800 dpi and derives three things from it: the font size
 * that fits a box, the kerning that fits a line to a box, and the box a changed style needs. A
 * frame setter shapes the text, a frame on a huge path gives line measures, and mesureString and
 * checkStringSize turn those into a size. Line kernings must be set before the size search, which
 * shapes the text with them.
 */
#include "model/objects/TKRTextObject.h"

#include "foundation/TKRUtils_geometry.h"
#include "foundation/TKRUtils_units.h"

#include <algorithm>
#include <cmath>

namespace {

// The path every text is measured in: wider and taller than any text.
constexpr double kMeasurePath = 32766;
// Sizes and steps beyond any text a page can hold end a search instead of
// letting a hostile box keep it running.
constexpr double kMaxFitSize = 1.0e6;
constexpr int kMaxSearchSteps = 100000;

// At 800 pixels to the inch one pixel is 25400 / 800 = 31.75 micrometres, the unit m_Rect is kept
// in.
double pixelsToMicrometres(double pixels)
{
    return TKRUtils::convertMicroMUnitFrom(foundation::Pixel, pixels, 800);
}

double micrometresToPixels(double micrometres)
{
    return TKRUtils::convertMicroMUnitTo(foundation::Pixel, micrometres, 800);
}

} // namespace

// ---- frame setters and measures ----

objects::TextFrameSetter TKRTextObject::newFrameSetter(const QString& text, const QString& fontFamily,
                                                       double fontSize, bool bold, bool italic,
                                                       const std::optional<ColorRGB>& textColorRGB,
                                                       const platform::ColorSpaceRef& colorSpace, double kerning,
                                                       qint64 align, bool textMode, bool isEqualSpacing,
                                                       const objects::EqualSpacingList& equalSpacingArray)
{
    const objects::TextStyle style{fontFamily, fontSize, bold, italic, textColorRGB, colorSpace, kerning, align,
                                   textMode};
    return objects::TextFrameSetter::create(text, style, isEqualSpacing, equalSpacingArray);
}

objects::TextFrameSetter TKRTextObject::calcFrameSetterOfKerning(const QString& line, const QString& fontFamily,
                                                                 double fontSize, bool bold, bool italic,
                                                                 const std::optional<ColorRGB>& textColorRGB,
                                                                 const platform::ColorSpaceRef& colorSpace,
                                                                 double kerning, qint64 align, bool textMode)
{
    const objects::TextStyle style{fontFamily, fontSize, bold, italic, textColorRGB, colorSpace, kerning, align,
                                   textMode};
    return objects::TextFrameSetter::createForLine(line, style);
}

// Takes the widest line and the bottom of the last one, then adds 1 and rounds up on both axes:
// 310 becomes 311. A frame without lines counts as 1 by 1.
QSizeF TKRTextObject::mesureString(const objects::TextFrame& frame, double fontSize, double kerning,
                                   bool isEqualSpacing, const objects::EqualSpacingList& equalSpacingArray)
{
    const QList<objects::TextLine>& lines = frame.lines();
    if (lines.isEmpty())
        return {1, 1};
    double width = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const objects::TextLine& line = lines[i];
        double t = line.typographicWidth;
        if (isEqualSpacing)
            t -= line.trailingWhitespaceWidth;
        const double k = isEqualSpacing && i < equalSpacingArray.size() ? double(equalSpacingArray[i].kerning)
                                                                        : kerning;
        // Kerning is relative to a font size of 72, so -7.2 at size 100 gives -10. Negative
        // spacing also follows the last glyph and pulls the line's end in, so the amount is added
        // back: 300 counts as 310.
        const double s = k / 72.0 * fontSize;
        width = std::max(width, s < 0 ? t + std::fabs(s) : t);
    }
    const objects::TextLine& last = lines.back();
    const double height = last.origin.y() + last.descent + last.leading;
    return {std::ceil(width + 1), std::ceil(height + 1)};
}

// Makes sure that a path of the returned size still yields textLines lines. A path too narrow
// wraps lines and raises the count; one too low drops lines. Both sides grow until the count is
// right, then are drawn in again.
QSizeF TKRTextObject::checkStringSize(const objects::TextFrameSetter& frameSetter, const QSizeF& size,
                                      double fontSize, int textLines)
{
    const double w = size.width();
    const double h = size.height();
    const auto count = [&](double width, double height) {
        return frameSetter.createFrame(QSizeF(width, height)).lineCount();
    };
    if (count(w, h) == textLines)
        return size;
    // The corrections step in fractions of the font size: without a size
    // there is nothing to step by.
    if (!(fontSize > 0) || !std::isfinite(fontSize))
        return size;

    // e is a share of the font size added to the original measure, not to the last trial: at size
    // 100 the trials add 5, 10, 15 and so on. Past twice the font size the growth gives up.
    float e = 0.05f;
    double W = w;
    double H = h;
    for (;;) {
        W = w + e * fontSize;
        H = h + e * fontSize;
        if (count(W, H) == textLines)
            break;
        e += 0.05f;
        if (e > 2)
            break;
    }
    // Steps a length back towards its measure while every line still fits.
    const auto shrink = [&](double& accepted, double measure, const auto& countWith) {
        float back = e;
        for (int step = 0; !(accepted < measure) && step < kMaxSearchSteps; ++step) {
            back -= 0.01f;
            const double candidate = measure + back * fontSize;
            if (countWith(candidate) != textLines)
                break;
            accepted = candidate;
        }
    };
    // The order matters: the width is tried against the height just accepted, because the second
    // lambda reads H after the first call changed it. The returned pair has thus been laid out
    // together.
    shrink(H, h, [&](double candidate) { return count(W, candidate); });
    shrink(W, w, [&](double candidate) { return count(candidate, H); });
    return {W, H};
}

// A vertical text is measured with its lines running along the width and turned over only at the
// end: 400 by 90 becomes 90 by 400.
QSizeF TKRTextObject::getStringSize(const objects::TextFrameSetter& frameSetter, bool isVertical, double fontSize,
                                    double kerning, bool isEqualSpacing,
                                    const objects::EqualSpacingList& equalSpacingArray, const QString& text)
{
    const objects::TextFrame frame = frameSetter.createFrame(QSizeF(kMeasurePath, kMeasurePath));
    const QSizeF measured = mesureString(frame, fontSize, kerning, isEqualSpacing, equalSpacingArray);
    const QSizeF size = checkStringSize(frameSetter, measured, fontSize, objects::enumeratedLineCount(text));
    return isVertical ? size.transposed() : size;
}

QSizeF TKRTextObject::getStringSize(const objects::TextFrameSetter& frameSetter, bool isVertical, double fontSize,
                                    double kerning, const QString& text)
{
    return getStringSize(frameSetter, isVertical, fontSize, kerning, false, {}, text);
}

int TKRTextObject::getLineFeedNum(const QString& text) { return objects::lineFeedCount(text); }

// Takes bold and italic as set, whatever the m_isUsed flags say; layoutStyle is the one that
// honours those.
objects::TextStyle TKRTextObject::rawStyle(double fontSize) const
{
    // Measures need no colour: making one in the book's space is left to the
    // draws.
    objects::TextStyle style;
    style.fontFamily = m_fontFamily;
    style.fontSize = fontSize;
    style.bold = m_bold;
    style.italic = m_italic;
    style.kerning = m_kerning;
    style.align = m_align;
    style.vertical = m_verticalText;
    return style;
}

objects::TextStyle TKRTextObject::layoutStyle(double fontSize) const
{
    objects::TextStyle style = rawStyle(fontSize);
    style.bold = m_bold && m_isUsedBold;
    style.italic = m_italic && m_isUsedItalic;
    return style;
}

// The setter must hold m_textStorage, since the expected line count comes from that string.
// withFontSize keeps the shaping, so a further trial size costs a layout but no new shaping.
QSizeF TKRTextObject::measureText(const objects::TextFrameSetter& frameSetter, double fontSize) const
{
    // A text without content or without a size takes no room.
    if (m_textStorage.isEmpty() || !(fontSize > 0) || !std::isfinite(fontSize))
        return {0, 0};
    return getStringSize(frameSetter.withFontSize(fontSize), m_verticalText, fontSize, m_kerning, m_isEqualSpacing,
                         m_equalSpacingArray, m_textStorage);
}

QSizeF TKRTextObject::frameIn800Dpi(const QSizeF& size) const
{
    return {micrometresToPixels(size.width()), micrometresToPixels(size.height())};
}

// ---- fitting ----

double TKRTextObject::getFitPointSizeFor(const QSizeF& box, double currentPoint) const
{
    // The text is shaped once; every trial size scales that shaping.
    return getFitPointSizeFor(box, currentPoint,
                              objects::TextFrameSetter::create(m_textStorage, layoutStyle(72), m_isEqualSpacing,
                                                               m_equalSpacingArray));
}

// Guesses in proportion to the measure at 72, climbs by 1 until the text is too big, then descends
// by 0.1 until it fits. Measures are rounded up, so the proportion is not exact. A box of 500 by
// 200 and a measure of 250 by 90 give the smaller of 144 and 160.
double TKRTextObject::getFitPointSizeFor(const QSizeF& box, double currentPoint,
                                         const objects::TextFrameSetter& setter) const
{
    const double bw = box.width();
    const double bh = box.height();
    const auto measure = [&](double size) { return measureText(setter, size); };

    if (currentPoint >= 5) {
        const QSizeF m = measure(currentPoint);
        if (std::fabs(m.width() - bw) < 0.001 && std::fabs(m.height() - bh) < 0.001)
            return currentPoint;
    }
    const QSizeF m72 = measure(72);
    // An empty text has no size to fit: it keeps the one it has.
    if (!(m72.width() > 0) || !(m72.height() > 0))
        return currentPoint;
    double r = std::min(bw * 72 / m72.width(), bh * 72 / m72.height());
    // The negated test also catches NaN, which a plain r < 0 would let through.
    if (!(r >= 0))
        r = 0;
    if (r < 5)
        return r;
    r = std::min(r, kMaxFitSize);

    // Starts up to 1 above the guess, cut to tenths: 144 gives 145. The last loop only moves down,
    // so the start must not lie too low.
    double s = std::floor((r + 1) * 10) / 10;
    QSizeF previous(0, 0);
    for (int step = 0; step < kMaxSearchSteps; ++step) {
        const QSizeF m = measure(s);
        if (m.height() > bh || m.width() > bw)
            break;
        s += 1;
        if (m == previous)
            break;
        previous = m;
    }
    // The first size on the way down that fits both sides within 0.001 wins. If none from 5 up
    // fits, the guess is returned.
    for (int step = 0; s >= 5 && step < kMaxSearchSteps; ++step) {
        const QSizeF m = measure(s);
        if (m.height() <= bh + 0.001 && m.width() <= bw + 0.001)
            return s;
        s -= 0.1;
    }
    return r;
}

// The box is in pixels. Entries hold the bare line without its break, because
// TextFrameSetter::create finds a line's kerning by comparing that text.
objects::EqualSpacingList TKRTextObject::getEqualSpacingSizeArrayFor(const QSizeF& box) const
{
    objects::EqualSpacingList list;
    for (const QString& line : objects::splitAtNewlines(m_textStorage))
        list.append({line, getFitEqualSpacingSizeFor(box, line)});
    return list;
}

// Returns a kerning, not a font size: the one at which the line, plus 50 pixels, fills the box
// along its running direction. Coarse phases pass the wanted length, then steps of 0.1 walk back
// to it. The result is never below -30. With fewer than two characters there is no gap to space,
// hence 0.
float TKRTextObject::getFitEqualSpacingSizeFor(const QSizeF& box, const QString& tempString) const
{
    if (tempString.size() - getLineFeedNum(tempString) <= 1)
        return 0;
    const double size = m_fontPointSizeFor800DPI;
    const auto measure = [&](double k) {
        if (m_textStorage.isEmpty())
            return QSizeF(50, 50);
        objects::TextStyle style = rawStyle(size);
        style.kerning = k;
        const objects::TextFrameSetter setter = objects::TextFrameSetter::createForLine(tempString, style);
        return getStringSize(setter, m_verticalText, size, k, tempString) + QSizeF(50, 50);
    };
    const auto along = [&](const QSizeF& m) { return m_verticalText ? m.height() : m.width(); };
    const double B = m_verticalText ? box.height() : box.width();

    const double x0 = along(measure(0));
    if (x0 - 0.001 < B && B < x0 + 0.001)
        return 0;
    const bool shrink = x0 + 0.001 > B;
    const auto smaller = [&](double x) { return B > x; };
    const auto larger = [&](double x) { return x > B; };

    double k = 0;
    QSizeF previous(0, 0);
    // A phase ends when its condition is met, when k has passed -30, or when a
    // trial measures the same as the last one that went on.
    const auto phase = [&](double step, bool stepFirst, auto stopWhen) {
        // Without stepFirst, k restarts at the step itself. With it, k goes on from where the
        // previous phase stopped and moves before it is measured.
        if (!stepFirst)
            k = step;
        for (int i = 0; i < kMaxSearchSteps; ++i) {
            if (stepFirst)
                k += step;
            if (k < -30)
                return;
            const QSizeF m = measure(k);
            if (m == previous || stopWhen(along(m)))
                return;
            previous = m;
            if (!stepFirst)
                k += step;
        }
    };

    double fine = 0;
    // A vertical line that fills the box at about 47 is tried at 120, then 90, 60, 30, then 35,
    // 40, 45, 50, and comes down by 0.1 from there. A horizontal one that needs -14 goes -10, -20,
    // then up.
    if (m_verticalText && shrink) {
        phase(-20, false, smaller);
        phase(2, true, larger);
        phase(-1, true, smaller);
        fine = 0.1;
    } else if (m_verticalText) {
        phase(120, false, larger);
        phase(-30, true, smaller);
        phase(5, true, larger);
        fine = -0.1;
    } else if (shrink) {
        phase(-10, false, smaller);
        fine = 0.1;
    } else {
        phase(10, false, larger);
        fine = -0.1;
    }
    // Shrinking ends at the first length that reaches past the box, stretching at the first that
    // no longer exceeds it.
    for (int i = 0; i < kMaxSearchSteps; ++i) {
        k += fine;
        if (k < -30)
            return -30;
        const double x = along(measure(k));
        if (shrink ? x >= B + 0.001 : B + 0.001 >= x)
            return float(k);
    }
    return float(k);
}

// ---- box re-layout ----

void TKRTextObject::adjustTextAreaAfterStyleChanged(qint64 oldAlign, bool oldVertical)
{
    adjustTextAreaAfterStyleChanged(oldAlign, oldVertical, m_isEqualSpacing, false);
}

// Recomputes m_Rect while holding the old box's alignment anchor in place. The new style must
// already be set; oldAlign and oldVertical carry what the object no longer knows. The unnamed
// argument has no effect, as m_isEqualSpacing is read instead.
void TKRTextObject::adjustTextAreaAfterStyleChanged(qint64 oldAlign, bool oldVertical, bool, bool isFitText)
{
    const QRectF old = m_Rect;
    if (isFitText || !m_isEqualSpacing)
        m_equalSpacingArray.clear();
    else if (old.width() != 0 && old.height() != 0)
        m_equalSpacingArray = getEqualSpacingSizeArrayFor(frameIn800Dpi(old.size()));

    double W = 0;
    double H = 0;
    if (!m_textStorage.isEmpty()) {
        const double size = m_fontPointSizeFor800DPI;
        const QSizeF pixels = measureText(
            objects::TextFrameSetter::create(m_textStorage, layoutStyle(size), m_isEqualSpacing, m_equalSpacingArray),
            size);
        W = pixelsToMicrometres(pixels.width());
        H = pixelsToMicrometres(pixels.height());
    }
    // With equal spacing the box decides the line length, so the old length along the lines stays
    // and the other side follows the measure.
    if (!isFitText && m_isEqualSpacing) {
        if (m_verticalText && old.height() != 0)
            H = old.height();
        else if (!m_verticalText && old.width() != 0)
            W = old.width();
    }

    // Moves to the old anchor, then back by the new size. Centred horizontal text at x 100, 60
    // wide, has its anchor at 130; a new width of 80 puts x at 90.
    double x = old.x();
    double y = old.y();
    if (oldVertical) {
        if (oldAlign == 1)
            y += old.height() / 2;
        else if (oldAlign == 2)
            y += old.height();
    } else {
        if (oldAlign == 1)
            x += old.width() / 2;
        else if (oldAlign == 2)
            x += old.width();
    }
    if (m_verticalText) {
        if (m_align == 1)
            y -= H / 2;
        else if (m_align == 2)
            y -= H;
        // Turning vertical places the box left of the old left edge. Turning back starts at the
        // old right edge, which reverses that shift.
        if (!oldVertical)
            x -= W;
    } else {
        if (m_align == 1)
            x -= W / 2;
        else if (m_align == 2)
            x -= W;
        if (oldVertical)
            x += old.width();
    }
    m_Rect = getRotatedRectFor(QRectF(x, y, W, H), old);
    markRedraw();
}

// A box turns about its own centre, so a resize would shift it on the page. The corner and centre
// of rect are placed by turning them about the centre of base, then the corner is turned back
// about the new centre. At a half turn, base 0,0 of 100 by 40 and rect 0,0 of 200 by 40 give
// -100,0.
QRectF TKRTextObject::getRotatedRectFor(const QRectF& rect, const QRectF& base) const
{
    const double a = m_RotationDegree;
    const QPointF c0 = base.center();
    const QPointF onPage = TKRUtils::rotatePoint(rect.topLeft(), -a, c0);
    const QPointF centre = TKRUtils::rotatePoint(rect.center(), -a, c0);
    return QRectF(TKRUtils::rotatePoint(onPage, a, centre), rect.size());
}

void TKRTextObject::setRectWithChangingFontSize(const QRectF& rect)
{
    if (!m_textStorage.isEmpty()) {
        const QSizeF pixels = frameIn800Dpi(rect.size());
        const QSizeF box(std::ceil(pixels.width()), std::ceil(pixels.height()));
        // Must come before the size search, which shapes the text with these kernings.
        if (m_isEqualSpacing)
            m_equalSpacingArray = getEqualSpacingSizeArrayFor(box);
        const double fitted = getFitPointSizeFor(box, 0);
        if (m_fontPointSizeFor800DPI > 0 && std::isfinite(m_fontPointSizeFor800DPI)) {
            // Scales by the object's present ratio of points to 800 dpi size: if 12 points stand
            // as 133.33, a fit of 200 gives 18. Results stay within 6 to 400, and a value that is
            // not finite becomes 6.
            const double point = fitted * m_fontPointSize / m_fontPointSizeFor800DPI;
            changeTextFontPoint(std::clamp(std::isfinite(point) ? point : 6.0, 6.0, 400.0));
        }
    }
    setRect(rect);
}

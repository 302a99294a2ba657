/*
 * Converts between pixels, the page's layer coordinates in micrometres and points of the view.
 * calcScaleRatio sets the offset, the paper ratio and, in fit mode, the zoom; the conversions
 * between layer and view read these members, so their results hold for the last view rectangle
 * given to it. setScaleRatio either fixes the zoom or switches to fit mode.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/TKRUtils_units.h"
#include "foundation/TextValues.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// View points per micrometre and display dot per inch: the single-precision
// value of 1 / 25400, as the stored view geometry was computed with it.
constexpr double kPointsPerMicrometrePerDpi = 3.937008061013588e-05;
// The resolution of a display that cannot be measured.
constexpr double kFallbackDisplayDpi = 72;
// Zoom limits; the lower one is the single-precision value of 0.15.
constexpr double kMinScaleRatio = double(0.15f);
constexpr double kMaxScaleRatio = 4;

// Dividing by a page side of zero gives infinity or NaN, and a view under two points gives a
// negative scale; all of these are turned down here.
bool usableScale(double scale) { return std::isfinite(scale) && scale > 0; }

} // namespace

// Gives view points per micrometre at zoom 1. At 72 dpi this is about 0.002835, so a page 210000
// micrometres wide takes about 595 points.
double TKRPageObject::displayPaperRatio()
{
    const QVariant dpiValue =
        TKRSystemSettings::sharedInstance().systemSettingTKRDic().value(settings::kDisplayDpiEntry);
    const float dpi = foundation::floatValue(dpiValue);
    return (std::isfinite(dpi) && dpi > 0 ? double(dpi) : kFallbackDisplayDpi) * kPointsPerMicrometrePerDpi;
}

// At 300 dpi, 300 pixels are one inch or 25400 micrometres. A resolution that is not positive and
// a result that is not finite both give 0, and the point, size and rectangle overloads inherit
// this.
double TKRPageObject::micrometresFromPixels(double pixels) const
{
    if (!(m_dpi > 0))
        return 0;
    const double micrometres = TKRUtils::convertMicroMUnitFrom(Pixel, pixels, m_dpi);
    return std::isfinite(micrometres) ? micrometres : 0.0;
}

QPointF TKRPageObject::micrometresFromPixels(const QPointF& pixels) const
{
    return QPointF(micrometresFromPixels(pixels.x()), micrometresFromPixels(pixels.y()));
}

QSizeF TKRPageObject::micrometresFromPixels(const QSizeF& pixels) const
{
    return QSizeF(micrometresFromPixels(pixels.width()), micrometresFromPixels(pixels.height()));
}

QRectF TKRPageObject::micrometresFromPixels(const QRectF& pixels) const
{
    return QRectF(micrometresFromPixels(pixels.topLeft()), micrometresFromPixels(pixels.size()));
}

QRectF TKRPageObject::calcScaleRatio(const QRectF& viewRect, bool andCalcViewRatio)
{
    // Starts afresh from the view's corner on each call, so the centring added below does not pile
    // up.
    m_offset = viewRect.topLeft();
    if (andCalcViewRatio) {
        const QSizeF size = micrometresFromPixels(m_whiteBaseSize);
        m_viewPaperRect = QRectF(QPointF(0, 0), size);
        m_basePaperRect = m_viewPaperRect;
        m_paperRatio = displayPaperRatio();
    }
    const double pageWidth = m_basePaperRect.width() * m_paperRatio;
    const double pageHeight = m_basePaperRect.height() * m_paperRatio;
    if (m_isFitView) {
        // A page or view too small to fit into keeps the zoom it has.
        const double sx = (viewRect.width() - 2) / pageWidth;
        const double sy = (viewRect.height() - 2) / pageHeight;
        // The smaller scale lets both sides fit. A view of 802 by 602 and a page of 400 by 600
        // points give 2 and 1, so the zoom is 1. The limits of setScaleRatio are not applied here.
        if (usableScale(sx) && usableScale(sy))
            m_scaleRatio = std::min(sx, sy);
        else if (usableScale(sx))
            m_scaleRatio = sx;
        else if (usableScale(sy))
            m_scaleRatio = sy;
    }
    const double drawnWidth = pageWidth * m_scaleRatio;
    const double drawnHeight = pageHeight * m_scaleRatio;
    // Centres the page on an axis with room to spare: 802 against 400 adds 201. On an axis where
    // the page is larger, it starts at the view's edge.
    if (viewRect.width() > drawnWidth)
        m_offset.rx() += (viewRect.width() - drawnWidth) / 2;
    if (viewRect.height() > drawnHeight)
        m_offset.ry() += (viewRect.height() - drawnHeight) / 2;
    return getViewRectFromLayerRect(m_basePaperRect);
}

// A negative value asks for fit mode, and the zoom itself changes at the next calcScaleRatio.
// Other values are held within the limits: 0 becomes 0.15 and 10 becomes 4. NaN is ignored, as
// clamp would let it through.
void TKRPageObject::setScaleRatio(double scaleRatio)
{
    if (std::isnan(scaleRatio))
        return;
    if (scaleRatio < 0) {
        m_isFitView = true;
        return;
    }
    m_isFitView = false;
    m_scaleRatio = std::clamp(scaleRatio, kMinScaleRatio, kMaxScaleRatio);
}

QPointF TKRPageObject::getViewPointFromLayerPoint(const QPointF& layerPoint) const
{
    return m_offset + m_viewPaperRect.topLeft() + m_paperRatio * (m_scaleRatio * layerPoint);
}

QSizeF TKRPageObject::getViewSizeFromLayerSize(const QSizeF& layerSize) const
{
    return layerSize * m_scaleRatio * m_paperRatio;
}

QRectF TKRPageObject::getViewRectFromLayerRect(const QRectF& layerRect) const
{
    return QRectF(getViewPointFromLayerPoint(layerRect.topLeft()), getViewSizeFromLayerSize(layerRect.size()));
}

// Undoes getViewPointFromLayerPoint in reverse order, the offsets before the division. With offset
// 10, zoom 2 and paper ratio 0.003, layer 1000 is view 16, and 16 leads back to 1000. Both ratios
// must be other than zero.
QPointF TKRPageObject::getLayerPointFromViewPoint(const QPointF& viewPoint) const
{
    return ((viewPoint - m_viewPaperRect.topLeft()) - m_offset) / m_scaleRatio / m_paperRatio;
}

// A size has no position, so the offsets play no part and the two ratios alone are divided out.
QSizeF TKRPageObject::getLayerSizeFromViewSize(const QSizeF& viewSize) const
{
    return viewSize / m_scaleRatio / m_paperRatio;
}

QRectF TKRPageObject::getLayerRectFromViewRect(const QRectF& viewRect) const
{
    return QRectF(getLayerPointFromViewPoint(viewRect.topLeft()), getLayerSizeFromViewSize(viewRect.size()));
}

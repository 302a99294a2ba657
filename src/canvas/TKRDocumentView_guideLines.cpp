/*
 * Draws the page's guide lines and runs the mouse gesture that adds, moves or removes them. A
 * gesture starts on an existing line or at the visible edge, passes through guideLineDrag and
 * finishes in GuideLineEndOperation. Meanwhile m_rulerDraggMode tells the direction,
 * m_draggingGuidIdx the line taken (-1 for a new one) and m_guideLineOldPos where it was. The page
 * holds the moving line apart from its list, and both the drawing and the position readout take it
 * from there, so it must be set before either runs.
 */
#include "canvas/TKRDocumentView.h"

#include "canvas/CanvasScrollView.h"
#include "canvas/SubRulerView.h"
#include "canvas/TKRBoxOperation.h"
#include "canvas/TKRCoordPosWindowController.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/ui/WindowMetrics.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "platform/UiServices.h"
#include "settings/TKRConfigurationData.h"

#include <QPainter>

#include <cmath>

namespace {

// Guide lines are dragged from this close to the visible edge while the
// rulers are hidden.
constexpr double kEdgeGuideLineReach = 5;
// Values of m_rulerDraggMode, which the ruler views receive as well; the end of a guide-line
// gesture sets it back to 0.
constexpr int kDraggHorizontal = 2;
constexpr int kDraggVertical = 3;

// The entries "<prefix>1" to "<prefix>n" of a guide-line set section, in
// micrometres. A missing entry or one that is no finite number reads as 0.
QList<double> guideLinePositions(const QVariant& section, const QString& prefix, double dpi)
{
    const QVariantMap entries = section.toMap();
    QList<double> positions;
    // The entry count sets the upper bound, so the numbering must run without gaps: a section with
    // only "x1" and "x3" gives two positions, that of "x1" and one for the missing "x2", and never
    // reads "x3".
    for (qsizetype i = 1; i <= entries.size(); ++i) {
        bool ok = false;
        double pixels = entries.value(prefix + QString::number(i)).toDouble(&ok);
        if (!ok || !std::isfinite(pixels))
            pixels = 0;
        positions.append(TKRUtils::convertMicroMUnitFrom(foundation::Pixel, pixels, dpi));
    }
    return positions;
}

} // namespace

// ---- drawing ----

void TKRDocumentView::drawGuideLine(QPainter& painter, const QRectF& dirtyRect)
{
    const TKRPageObject& page = *m_pageObject;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const ColorRGB color = TKRConfigurationData::sharedInstance().guideLineColorRGB();
    QPen pen(QColor::fromRgbF(float(color.selectColorRed() / 255.0), float(color.selectColorGreen() / 255.0),
                              float(color.selectColorBlue() / 255.0)));
    pen.setWidthF(1);
    painter.setPen(pen);
    // Positions are stored in layer coordinates and converted at each paint. A line outside the
    // dirty rectangle is skipped, and one inside is drawn only across that rectangle.
    auto strokeH = [&](double layerY) {
        const double y = page.getViewPointFromLayerPoint(QPointF(0, layerY)).y();
        if (y >= dirtyRect.top() && y <= dirtyRect.bottom())
            painter.drawLine(QPointF(dirtyRect.left(), y), QPointF(dirtyRect.right(), y));
    };
    auto strokeV = [&](double layerX) {
        const double x = page.getViewPointFromLayerPoint(QPointF(layerX, 0)).x();
        if (x >= dirtyRect.left() && x <= dirtyRect.right())
            painter.drawLine(QPointF(x, dirtyRect.top()), QPointF(x, dirtyRect.bottom()));
    };
    for (qsizetype i = 0; i < page.guideLineHCount(); ++i)
        strokeH(page.guideLineHAt(i));
    for (qsizetype i = 0; i < page.guideLineVCount(); ++i)
        strokeV(page.guideLineVAt(i));

    // Painted last so it lies on top. The list changes only when the gesture ends, so a line being
    // moved appears twice until then: at its old place in the normal colour and at its new one in
    // magenta.
    bool handring = false;
    bool isH = false;
    double pos = 0;
    page.getHandringGuideLine(&handring, &isH, &pos);
    if (handring) {
        pen.setColor(Qt::magenta);
        painter.setPen(pen);
        isH ? strokeH(pos) : strokeV(pos);
    }
    painter.restore();
}

void TKRDocumentView::drawRulerGuideLine(QPainter& painter)
{
    const QPointF origin = m_pageObject->getViewPointFromLayerPoint(m_pageObject->originPoint());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::magenta);
    pen.setWidthF(1);
    painter.setPen(pen);
    painter.drawLine(QPointF(origin.x(), 0), QPointF(origin.x(), height()));
    painter.drawLine(QPointF(0, origin.y()), QPointF(width(), origin.y()));
    painter.restore();
}

// ---- the gesture ----

void TKRDocumentView::setGuideLineDraggMode(int mode)
{
    m_rulerDraggMode = mode;
    // The view and both rulers must agree on the mode; either ruler may be absent.
    for (SubRulerView* ruler : {m_subHorizontalRulerView, m_subVerticalRulerView}) {
        if (ruler)
            ruler->setDraggMode(mode);
    }
    rulerViewSetNeedDisplay();
}

bool TKRDocumentView::guideLineDragging() const
{
    return m_rulerDraggMode == kDraggHorizontal || m_rulerDraggMode == kDraggVertical;
}

bool TKRDocumentView::GuideLineStartOperation(const QPointF& point)
{
    if (!m_pageObject || !m_showGuideLineSwitch)
        return false;
    bool isH = false;
    qint64 index = -1;
    if (!m_pageObject->guideLineHitTest(point, &isH, &index))
        return false;
    const double pos = isH ? m_pageObject->guideLineHAt(index) : m_pageObject->guideLineVAt(index);
    isH ? m_boxOperation->changeRefBoxHCursor() : m_boxOperation->changeRefBoxVCursor();
    m_pageObject->setHandringGuideLine(true, isH, pos);
    // Index and old position are handed back to the page together when the gesture ends, to change
    // or remove this very line.
    m_draggingGuidIdx = index;
    m_guideLineOldPos = pos;
    setGuideLineDraggMode(isH ? kDraggHorizontal : kDraggVertical);
    return true;
}

bool TKRDocumentView::startGuideLineFromEdge(const QPointF& point)
{
    if (!m_pageObject || m_showRulerSwitch || !CanvasScrollView::enclosingScrollView(this))
        return false;
    const QRectF visible = visibleRect();
    const QPointF layer = m_pageObject->getLayerPointFromViewPoint(point);
    bool isH;
    double pos;
    // The left edge is tested first, so a press in the top left corner starts a vertical line.
    // With the visible area starting at x = 200, a press at 204 is 4 away and counts, while one at
    // 206 does not.
    if (point.x() - visible.left() <= kEdgeGuideLineReach) {
        isH = false;
        pos = layer.x();
    } else if (point.y() - visible.top() <= kEdgeGuideLineReach) {
        isH = true;
        pos = layer.y();
    } else {
        return false;
    }
    m_pageObject->setHandringGuideLine(true, isH, pos);
    // Marks a line that is not in the page's list yet, so GuideLineEndOperation adds it instead of
    // modifying one.
    m_draggingGuidIdx = -1;
    m_guideLineOldPos = 0;
    setGuideLineDraggMode(isH ? kDraggHorizontal : kDraggVertical);
    return true;
}

void TKRDocumentView::guideLineDrag(const QPointF& point)
{
    const bool isH = m_rulerDraggMode == kDraggHorizontal;
    const QPointF layer = m_pageObject->getLayerPointFromViewPoint(point);
    // GuideLineEndOperation sends the position through the same adjustment, so the line is stored
    // where the drag showed it for that point.
    const double pos = m_pageObject->adjustGuideLineStop(isH ? layer.y() : layer.x(), isH);
    m_pageObject->setHandringGuideLine(true, isH, pos);
    showGuideLineReadout(point, false);
    rulerViewSetNeedDisplay();
}

bool TKRDocumentView::GuideLineEndOperation(const QPointF& point)
{
    if (!m_pageObject || !guideLineDragging())
        return false;
    const bool isH = m_rulerDraggMode == kDraggHorizontal;
    const QRectF visible = visibleRect();
    // Only the side the lines are pulled from counts: above the top for a horizontal line, left of
    // the edge for a vertical one. A release beyond the bottom or right still places the line.
    const bool outside = isH ? point.y() < visible.top() : point.x() < visible.left();
    const QPointF layer = m_pageObject->getLayerPointFromViewPoint(point);
    const double pos = m_pageObject->adjustGuideLineStop(isH ? layer.y() : layer.x(), isH);
    // An existing line is removed when released outside and moved otherwise. A new line is added
    // when released inside; outside it is simply given up, with no call that changes the list.
    if (m_draggingGuidIdx >= 0) {
        if (outside) {
            isH ? m_pageObject->removeGuideLineH(m_draggingGuidIdx, m_guideLineOldPos)
                : m_pageObject->removeGuideLineV(m_draggingGuidIdx, m_guideLineOldPos);
        } else {
            isH ? m_pageObject->modGuideLineH(m_draggingGuidIdx, m_guideLineOldPos, pos)
                : m_pageObject->modGuideLineV(m_draggingGuidIdx, m_guideLineOldPos, pos);
        }
    } else if (!outside) {
        isH ? m_pageObject->addGuideLineH(pos) : m_pageObject->addGuideLineV(pos);
    }
    m_pageObject->setHandringGuideLine(false, isH, 0);
    m_draggingGuidIdx = -1;
    setGuideLineDraggMode(0);
    return true;
}

// ---- readout ----

QString TKRDocumentView::guideLineReadoutText() const
{
    bool handring = false;
    bool isH = false;
    double pos = 0;
    m_pageObject->getHandringGuideLine(&handring, &isH, &pos);
    const QPointF origin = m_pageObject->originPoint();
    const int unit = TKRUtils::getSettingUnitType();
    // The readout is measured from the page's origin point, so a line above or left of it gives a
    // negative distance.
    double value = TKRUtils::convertMicroMUnitTo(unit, pos - (isH ? origin.y() : origin.x()), m_pageObject->getDpi());
    if (unit == foundation::Percent) {
        const double extent = isH ? m_pageObject->getFinishAreaHeight() : m_pageObject->getFinishAreaWidth();
        // Expressed as a share of the finish area along the same axis: a value of 50 on an extent
        // of 200 shows 25. An extent of 0 makes the division infinite or NaN, which is caught
        // below.
        value = value / extent * 100;
    }
    // A page without a finish area has no percent to show.
    if (!std::isfinite(value))
        value = 0;
    return TKRUtils::stringWithValue(value, unit);
}

void TKRDocumentView::showGuideLineReadout(const QPointF& point, bool atPress)
{
    TKRCoordPosWindowController& readout = TKRCoordPosWindowController::sharedInstance();
    // The readout window is placed in y-up screen coordinates.
    const QPointF screenPoint =
        foundation::WindowMetrics::flippedScreenRect(QRectF(mapToGlobal(point), QSizeF())).topLeft();
    if (atPress)
        readout.setPositionAndViewSize(screenPoint, TKRUtils::getSettingUnitType());
    else
        readout.setPosition(screenPoint);
    // The text is set before the window is shown, so it does not open with the reading of an
    // earlier gesture. Later calls of a drag only move it and renew the text.
    readout.drawPointData(guideLineReadoutText());
    if (atPress)
        readout.showWindow();
}

// ---- guide-line sets and value checks ----

void TKRDocumentView::setGuideLineData(const QVariantMap& data)
{
    if (!m_pageObject)
        return;
    const double dpi = m_pageObject->getDpi();
    // The x section holds positions along the x axis and so describes vertical lines, the y
    // section horizontal ones. Swapping the two lists in the call below would turn the whole set
    // by a right angle.
    const QList<double> vertical = guideLinePositions(data.value(book::kGuideLineXSection), QStringLiteral("x"), dpi);
    const QList<double> horizontal = guideLinePositions(data.value(book::kGuideLineYSection), QStringLiteral("y"), dpi);
    m_pageObject->resetGuideLine(vertical, horizontal);
}

bool TKRDocumentView::checkValue(const QString& text)
{
    if (TKRUtils::checkValue(text))
        return true;
    // Without UI services the alert is left out, but the text is still rejected.
    if (platform::UiServices* ui = platform::UiServices::instance()) {
        platform::AlertRequest request;
        request.message = QStringLiteral("STR_POS_GENERAL_ALERT");
        request.buttons = {QStringLiteral("STR_COMMON_OK_BTN")};
        ui->alert(request);
    }
    return false;
}

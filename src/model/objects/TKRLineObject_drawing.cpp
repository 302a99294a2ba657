/*
 * Draws a line and its handles and finds what a click hits. In a view draw createTransformStruct
 * stores the frame's centre and the transform; makeTrackerPaths maps the end points through both
 * and builds the handle areas, and hitTest compares the click with them. The transform must
 * therefore be set before the handles are made, and a click is judged by the handles last made.
 */
#include "model/objects/TKRLineObject.h"

#include "foundation/Geometry.h"
#include "foundation/TKRUtils_colour.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

bool isFiniteLineRect(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

QPainterPath closedRect(const QRectF& r)
{
    QPainterPath path;
    path.addPolygon(QPolygonF{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()});
    path.closeSubpath();
    return path;
}

const QColor kLockedColor(255, 222, 0);
const QColor kTrackerColor(0, 0, 255);

} // namespace

void TKRLineObject::createTransformStruct(const QRectF& viewFrame)
{
    if (m_RotationDegree != 0)
        calcPointByResetDegree();
    // The transform is built around the frame's centre, so points must have this centre subtracted
    // before they go through it.
    m_pntTranslate = viewFrame.center();
    m_tATS = viewTransform(m_pntTranslate, m_RotationDegree);
}

double TKRLineObject::strokeWidth(double displayRatio, double paperDPI) const
{
    // The floor also covers a width of 0, which QPen would take as a cosmetic line, one device
    // pixel wide at any scale.
    return std::max(1.0, viewUnitsFromPaperPixels(m_lineWidth, paperDPI, displayRatio));
}

bool TKRLineObject::drawObject(QPainter& painter, const QRectF& viewFrame, const QRectF&, double displayRatio,
                               double, double paperDPI, bool isInGroup, bool)
{
    // Refused before the painter or the line is touched. The negated comparison turns away a
    // resolution of 0 or below.
    if (!isFiniteLineRect(viewFrame) || !std::isfinite(displayRatio) || !std::isfinite(paperDPI) || !(paperDPI > 0))
        return false;
    // Output draws may run on a worker while the canvas repaints: they keep
    // their transform local and write nothing into the line.
    const bool keepsState = isDrawDocumentView() || m_isThumbnailDraw;
    // During a resize outside a group these stored values stay in use although the frame's centre
    // moves. The points are taken relative to the same stored centre, so the two still agree.
    QTransform transform = m_tATS;
    QPointF translate = m_pntTranslate;
    if (isInGroup || !isResizing()) {
        if (keepsState) {
            createTransformStruct(viewFrame);
            transform = m_tATS;
            translate = m_pntTranslate;
        } else {
            translate = viewFrame.center();
            transform = viewTransform(translate, m_RotationDegree);
        }
    }
    QPointF start, end;
    getPointFromRect(viewFrame, &start, &end, nullptr);

    // Without a book colour space the colour is taken as sRGB.
    const platform::ColorSpaceRef space = m_bookColorSpace ? m_bookColorSpace : platform::ColorSpace::sRGB();
    const platform::Color color =
        m_lineColor.isValid() ? m_lineColor : TKRUtils::colorWithColorSpace(space, m_lineColorRGB);
    QPen pen(colorForBitmap(color, space).toQColor(), strokeWidth(displayRatio, paperDPI));
    // Flat caps stop at the end points; square or round ones would lengthen the line by half its
    // width at both ends.
    pen.setCapStyle(Qt::FlatCap);
    painter.save();
    painter.setTransform(transform, true);
    painter.setPen(pen);
    // For the frame (100, 50, 40, 20) the centre is (120, 60), so a line of orientation 0 is drawn
    // from (-20, -10) to (20, 10).
    painter.drawLine(start - translate, end - translate);
    painter.restore();
    return true;
}

void TKRLineObject::makeTrackerPaths(const QRectF& viewFrame)
{
    QPointF start, end;
    getPointFromRect(viewFrame, &start, &end, nullptr);
    const QPointF s = m_tATS.map(start - m_pntTranslate);
    const QPointF t = m_tATS.map(end - m_pntTranslate);
    m_trackerStart = s;
    m_trackerEnd = t;
    // Emptied first, so that numbers without a handle on a line contain no point when hitTest
    // walks through them.
    for (QPainterPath& path : m_trackerPaths)
        path = QPainterPath();
    m_trackerPaths[4] = closedRect({s.x() - 4, s.y() - 4, 8, 8});
    m_trackerPaths[5] = closedRect({t.x() - 4, t.y() - 4, 8, 8});
    // The rotation areas reach outwards from the line beyond each end.
    const bool rightwards = t.x() > s.x();
    const bool downwards = s.y() < t.y();
    // For a line from (0, 0) to (100, 50), area 9 spans -8 to 4 both ways, and area 10 spans 96 to
    // 108 across and 46 to 58 down. Each reaches 4 units beyond the end's square.
    m_trackerPaths[9] = closedRect({s.x() - (rightwards ? 8 : 4), s.y() - (downwards ? 8 : 4), 12, 12});
    m_trackerPaths[10] = closedRect({t.x() - (rightwards ? 4 : 8), t.y() - (downwards ? 4 : 8), 12, 12});
}

void TKRLineObject::drawTracker(QPainter& painter, const QRectF& viewFrame, bool isActive, bool isInGroup,
                                bool isDrawTracker)
{
    // Made even when nothing is drawn below, because hitTest needs the end points of an unselected
    // line too.
    makeTrackerPaths(viewFrame);
    if (m_selected && !m_isThumbnailDraw && (!isInGroup || isDrawTracker)) {
        const QColor color = m_isLocked ? kLockedColor : kTrackerColor;
        painter.save();
        QPen pen(color, m_isLocked ? 1.1 : 0.0);
        if (!isActive && !m_isLocked)
            pen.setDashPattern({6, 4});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(m_trackerStart, m_trackerEnd);
        if (!isInGroup && canResize()) {
            painter.setPen(QPen(color, 0.0));
            painter.setBrush(Qt::white);
            painter.drawPath(m_trackerPaths[4]);
            painter.drawPath(m_trackerPaths[5]);
        }
        painter.restore();
    }
    m_isInGroup = isInGroup;
}

int TKRLineObject::hitTest(const QPointF& viewPoint) const
{
    // A locked line skips its handles but can still be hit as a body.
    if (!m_isLocked) {
        const bool resizable = canResize();
        // The end squares come before the rotation areas that overlap them, so a resizable line
        // answers with a corner there.
        for (int i = 1; i <= 12; ++i) {
            if ((i <= 8 && !resizable) || !m_trackerPaths[i].contains(viewPoint))
                continue;
            // An end point is the frame's corner where it lies.
            static const int kStartCorner[4] = {1, 3, 8, 6};
            static const int kEndCorner[4] = {8, 6, 1, 3};
            // A line from bottom left to top right has orientation 3, so its start looks up corner
            // 6 and its end corner 3.
            const int type = orientation(m_startPoint, m_endPoint);
            switch (i) {
            case 4: return reverceTrackerPoint(kStartCorner[type]);
            case 5: return reverceTrackerPoint(kEndCorner[type]);
            case 9:
            case 10: return i;
            default: return kHitNone;
            }
        }
    }
    return foundation::GetDistanceFromLineSegment(viewPoint, m_trackerStart, m_trackerEnd) <= kHitDistance
        ? kHitBody
        : kHitNone;
}

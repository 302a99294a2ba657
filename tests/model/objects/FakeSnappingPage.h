/*
 * Gives object tests a page whose snapping follows from public fields that a test sets beforehand.
 * getAdsorbValue() handles one coordinate against guide lines and then page edges. The smart-guide
 * methods share nearestKey(), and the one for points first works out where the corners of a turned
 * rectangle would land. Throughout, toH chooses the axis: true means y values, false x values. A
 * coordinate with nothing in reach comes back unchanged.
 */
#pragma once

#include "model/objects/ObjectsSnappingPage.h"

#include <QList>
#include <QtMath>

#include <cmath>
#include <optional>

// A page that snaps as the real one does: guide lines within reach on the
// admitted side of a limit, page edges within the book's snap distance, and
// smart guides to the key points (turned corners and centre) of other objects
// and to the book's guide-line stops. Lengths are micrometres.
class FakeSnappingPage : public ObjectsSnappingPage {
public:
    struct Other {
        QRectF frame;
        double degree = 0;
    };

    QRectF paper{0, 0, 210000, 297000};
    double dpi = 300;
    // The book's snap values in pixels: top, left, bottom, right.
    double snapTop = 10, snapLeft = 10, snapBottom = 10, snapRight = 10;
    // 15 view points at the zoom of the moment.
    double reach = 1500;
    bool guideSnapping = true;
    QList<float> horizontalGuides; // y values
    QList<float> verticalGuides;   // x values
    QList<Other> others;
    QList<double> horizontalStops; // y values
    QList<double> verticalStops;   // x values
    // Only reported through isShowSmartGuide(); the smart-guide methods answer the same whatever
    // it holds.
    bool smartGuide = false;
    bool pushAlt = false;

    bool isShowSmartGuide() const override { return smartGuide; }
    void setPushAltKey(bool pushed) override { pushAlt = pushed; }

    double getAdsorbValue(double v, bool toH, bool toPageEdge, bool useLimit, double limit, bool over) const override
    {
        // The Alt key switches off guide lines only; page edges still attract.
        if (guideSnapping && !pushAlt) {
            // The first guide in list order that fits wins, even if a later one is nearer. Both
            // ends of the reach are excluded: with 1500, a guide at 10000 catches 11499 but not
            // 11500.
            for (const float g : toH ? horizontalGuides : verticalGuides) {
                if (g - reach < v && v < g + reach && (!useLimit || (over ? g > limit : g < limit)))
                    return g;
            }
        }
        if (!toPageEdge)
            return v;
        const double nearEdge = toH ? paper.top() : paper.left();
        const double farEdge = toH ? paper.bottom() : paper.right();
        // Half a pixel is added to the snap distance: 10.5 pixels at 300 dpi are 889 micrometres,
        // so 800 snaps to an edge at 0 and 900 does not.
        const double nearReach = micrometres((toH ? snapTop : snapLeft) + 0.5);
        const double farReach = micrometres((toH ? snapBottom : snapRight) + 0.5);
        // Under a limit, the near edge counts only for values kept below it (over is false), and
        // the far edge only for values kept above it.
        if (nearEdge - nearReach < v && v < nearEdge + nearReach && (!useLimit || (!over && nearEdge < limit)))
            return nearEdge;
        if (farEdge - farReach < v && v < farEdge + farReach && (!useLimit || (over && limit < farEdge)))
            return farEdge;
        return v;
    }

    double getAbsorbSmartGuideValue(double v, bool toH) const override
    {
        return nearestKey(v, toH).value_or(v);
    }

    QPointF getAbsorbSmartGuidePoint(const QRectF& rect, double degree, int handle, const QPointF& p) const override
    {
        // fmod keeps the sign, so the second round brings negative angles into 0 to 360: -90
        // becomes 270.
        degree = std::fmod(std::fmod(degree, 360) + 360, 360);
        const QPointF c = rect.center();
        const auto corner = [&](bool right, bool bottom) {
            return turn(QPointF(right ? rect.right() : rect.left(), bottom ? rect.bottom() : rect.top()), c, degree);
        };
        const QPointF tl = corner(false, false), tr = corner(true, false), bl = corner(false, true),
                      br = corner(true, true);
        // own is where the handle sits now on the turned rectangle. compared holds the corners
        // that may meet a key: the handle itself at a corner, both ends of the side for an edge
        // handle.
        QPointF own;
        QList<QPointF> compared;
        switch (handle) {
        case 1: own = tl; compared = {tl}; break;
        case 3: own = tr; compared = {tr}; break;
        case 6: own = bl; compared = {bl}; break;
        case 8: own = br; compared = {br}; break;
        case 2: own = (tl + tr) / 2; compared = {tl, tr}; break;
        case 4: own = (tl + bl) / 2; compared = {tl, bl}; break;
        case 5: own = (tr + br) / 2; compared = {tr, br}; break;
        default: own = (bl + br) / 2; compared = {bl, br}; break;
        }
        const QPointF shift = p - own;
        const bool edge = handle == 2 || handle == 4 || handle == 5 || handle == 7;
        QPointF result = p;
        // The axes are settled separately, so x and y may snap to different objects, or only one
        // of them may snap.
        for (const bool toH : {false, true}) {
            std::optional<double> bestKey;
            double bestCorner = 0, bestDistance = 0;
            for (const QPointF& k : compared) {
                // The corner's place if the whole rectangle moved along with the handle to p.
                const double v = toH ? k.y() + shift.y() : k.x() + shift.x();
                if (const auto key = nearestKey(v, toH)) {
                    const double d = std::fabs(*key - v);
                    if (!bestKey || d < bestDistance) {
                        bestKey = key;
                        bestCorner = v;
                        bestDistance = d;
                    }
                }
            }
            if (!bestKey)
                continue;
            // At a corner handle, bestCorner equals p on this axis, so the sum ends exactly on the
            // key. An edge handle takes the key's coordinate directly.
            const double moved = edge ? *bestKey : (toH ? p.y() : p.x()) + *bestKey - bestCorner;
            (toH ? result.ry() : result.rx()) = moved;
        }
        return result;
    }

    // The object's own turn on the page: y down, positive degrees clockwise on screen.
    static QPointF turn(const QPointF& p, const QPointF& centre, double degree)
    {
        // Returning the point untouched keeps unturned corners free of rounding errors.
        if (std::fabs(degree) < 0.001)
            return p;
        const double a = qDegreesToRadians(degree);
        const QPointF d = p - centre;
        // With y pointing down this turns clockwise: at 90 degrees an offset of (1, 0) becomes (0,
        // 1), from right to below.
        return centre + QPointF(d.x() * std::cos(a) - d.y() * std::sin(a), d.x() * std::sin(a) + d.y() * std::cos(a));
    }

private:
    // The cast rounds the result to single precision before it is used as a reach.
    double micrometres(double pixels) const { return float(pixels / dpi * 25.4 * 1000); }

    std::optional<double> nearestKey(double v, bool toH) const
    {
        std::optional<double> best;
        double bestDistance = 0;
        for (const Other& o : others) {
            const QPointF c = o.frame.center();
            const QPointF keys[] = {turn(o.frame.topLeft(), c, o.degree), turn(o.frame.topRight(), c, o.degree),
                                    turn(o.frame.bottomLeft(), c, o.degree), turn(o.frame.bottomRight(), c, o.degree),
                                    c};
            for (const QPointF& k : keys) {
                const double key = toH ? k.y() : k.x();
                const double d = std::fabs(key - v);
                // Unlike guide lines, a key exactly at the reach still counts. On equal distance
                // the later key replaces the earlier one.
                if (d <= reach && (!best || d <= bestDistance)) {
                    best = key;
                    bestDistance = d;
                }
            }
        }
        for (const double stop : toH ? horizontalStops : verticalStops) {
            const double d = std::fabs(stop - v);
            // A stop has to be strictly nearer, so on equal distance an object's key wins over it.
            if (d <= reach && (!best || d < bestDistance)) {
                best = stop;
                bestDistance = d;
            }
        }
        return best;
    }
};

/*
 * Draws one ruler of a canvas and runs the drags that start on it, which pull out a guide line or
 * move the ruler origin. tickLayout turns the page's unit, zoom and origin into tick positions;
 * paintEvent draws these and then the marks of guide lines and of the running drag. A press stores
 * the drag mode in both paired rulers, moves update the page, and release commits the result
 * before endGesture resets the mode everywhere. The unit menu does not touch the page: it writes a
 * setting and posts a notification.
 */
#include "canvas/SubRulerView.h"

#include "canvas/CanvasKeys.h"
#include "canvas/TKRBoxOperation.h"
#include "canvas/TKRCoordPosWindowController.h"
#include "canvas/TKRDocumentView.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/ui/WindowMetrics.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "settings/TKRConfigurationData.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// These equal the Zone values of the class, because mousePressEvent stores the zone of the press
// directly as the drag mode. Change one set and the other must follow.
constexpr int kRulerModeOrigin = 1;
constexpr int kRulerModeHorizontal = 2;
constexpr int kRulerModeVertical = 3;
// Drawn ticks stay at least this many view points apart.
constexpr double kRulerMinTickGap = 3;
// Beyond this thinning a ruler has nothing readable left to draw.
constexpr double kRulerMaxThinning = 1u << 30;

struct RulerSteps {
    double label;
    double tick;
};

// The label and tick steps of a unit at a zoom; none for an unknown unit.
std::optional<RulerSteps> rulerSteps(int unit, double zoom)
{
    // A zoom below 1 takes the first column, 1 up to but not including 3 the second, and 3 or more
    // the third.
    const int band = zoom < 1 ? 0 : (zoom < 3 ? 1 : 2);
    // Rows follow the unit numbers, starting at 1. Each label step is a whole multiple of its tick
    // step, such as 100 / 5 = 20 or 1 / 0.0625 = 16, and tickLayout counts on that when it derives
    // the label interval by rounding.
    static const RulerSteps table[4][3] = {
        {{100, 5}, {10, 1}, {5, 0.5}}, // mm
        {{5, 0.25}, {1, 0.0625}, {1, 0.03125}}, // inch
        {{500, 25}, {250, 25}, {50, 5}}, // pixel
        {{10, 2}, {5, 0.5}, {1, 0.05}}, // percent
    };
    // Keeps the row index within the table.
    if (unit < foundation::Millimetre || unit > foundation::Percent)
        return std::nullopt;
    return table[unit - 1][band];
}

QColor rulerGuideLineColor()
{
    const ColorRGB color = TKRConfigurationData::sharedInstance().guideLineColorRGB();
    return QColor::fromRgbF(float(color.selectColorRed() / 255.0), float(color.selectColorGreen() / 255.0),
                            float(color.selectColorBlue() / 255.0));
}

QPointF rulerScreenPoint(const QPointF& globalPoint)
{
    // The readout window is placed in y-up screen coordinates.
    return foundation::WindowMetrics::flippedScreenRect(QRectF(globalPoint, QSizeF())).topLeft();
}

} // namespace

SubRulerView::SubRulerView(TKRDocumentView* client, int rulerType, QWidget* parent)
    : QWidget(parent)
    , m_client(client)
    , m_rulerType(rulerType)
{
    setFocusPolicy(Qt::NoFocus);
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle itself before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SubRulerView::setClientView(TKRDocumentView* client)
{
    if (m_client == client)
        return;
    m_client = client;
    update();
}

int SubRulerView::hitDraggTest(const QPointF& point, double t)
{
    // Both edges are inclusive. With t = 14, (14, 14) is the corner, (14, 15) the vertical zone,
    // (15, 14) the horizontal zone and (15, 15) none.
    if (point.x() <= t)
        return point.y() <= t ? kZoneCorner : kZoneVertical;
    return point.y() <= t ? kZoneHorizontal : kZoneNone;
}

double SubRulerView::getDrawPixelForUnit() const
{
    const TKRPageObject* page = m_client ? m_client->getPageObject().get() : nullptr;
    if (!page)
        return 0;
    const int unit = page->getUnitType();
    // Percent is measured against the finish area along this ruler's own axis, so the two rulers
    // can have different spacings. The other units share one scale taken from the page width: a
    // page 400 view points wide that measures 200 mm gives 2 points per mm on both rulers.
    if (unit == foundation::Percent) {
        const QRectF finish = page->getViewRectFromLayerRect(page->getFinishAreaRectOfCalcScaleRatio());
        return (m_rulerType == kHorizontalRuler ? finish.width() : finish.height()) / 100;
    }
    const double pageWidth = page->getViewRectFromLayerRect(page->getLayerRect()).width();
    const double units = TKRUtils::convertUnitFrom(foundation::Pixel, unit, page->getPageWidth(), page->getDpi());
    return units > 0 ? pageWidth / units : 0;
}

double SubRulerView::rulerPosition(double canvasCoordinate) const
{
    if (!m_client)
        return canvasCoordinate;
    // Going through global coordinates takes in both the scroll offset and the ruler's own
    // placement. With the canvas scrolled by 30 and the ruler starting 15 points left of the
    // viewport, the offset is -15, so canvas coordinate 100 lies at 85.
    const QPointF offset = mapFromGlobal(m_client->mapToGlobal(QPointF(0, 0)));
    return canvasCoordinate + (m_rulerType == kHorizontalRuler ? offset.x() : offset.y());
}

SubRulerView::TickLayout SubRulerView::tickLayout() const
{
    TickLayout layout;
    const TKRPageObject* page = m_client ? m_client->getPageObject().get() : nullptr;
    if (!page)
        return layout;
    const int unit = page->getUnitType();
    const std::optional<RulerSteps> steps = rulerSteps(unit, page->getScaleRatio());
    if (!steps)
        return layout;
    const double d = getDrawPixelForUnit() * steps->tick;
    // A page without a size or finish area, dpi 0 or an extreme zoom leaves
    // no spacing to count ticks by.
    if (!std::isfinite(d) || d <= 0)
        return layout;
    // The step doubles until drawn ticks are far enough apart. With d = 0.5, k = 4 gives only 2
    // points, so it ends at 8 with 4 points. The upper limit also ends the loop for tiny spacings,
    // and the ruler then gets no ticks at all.
    double k = 1;
    while (k * d < kRulerMinTickGap && k <= kRulerMaxThinning)
        k *= 2;
    if (k > kRulerMaxThinning)
        return layout;
    // Number of ticks from one label to the next, before thinning.
    const qint64 n = std::max<qint64>(1, std::llround(steps->label / steps->tick));
    const qint64 thinning = qint64(k);
    // Labels spread out along with the ticks. For mm at a zoom below 1, n is 20; with k = 8 the
    // interval becomes 4 * 20 = 80, so a label stands at every tenth drawn tick and reads 0, 400,
    // 800.
    const qint64 labelInterval = thinning == 1 ? n : (thinning / 2) * n;
    layout.spacing = d;
    layout.thinning = int(thinning);
    layout.labelInterval = int(labelInterval);

    const QPointF originView = page->getViewPointFromLayerPoint(page->originPoint());
    const double origin = rulerPosition(m_rulerType == kHorizontalRuler ? originView.x() : originView.y());
    const double length = m_rulerType == kHorizontalRuler ? width() : height();
    const QString format = unit == foundation::Percent ? QStringLiteral("%1%") : QStringLiteral("%1");
    // The index j counts steps away from the origin in either direction, so labels before the
    // origin are positive as well.
    auto add = [&](qint64 j, double position) {
        Tick tick;
        tick.position = position;
        tick.isLong = j % labelInterval == 0;
        if (tick.isLong)
            tick.label = format.arg(std::llround(double(j) * steps->tick));
        layout.ticks.append(tick);
    };
    // The first multiple of k at or beyond the index.
    auto firstIndex = [thinning](double index) {
        // Skips straight to the visible part instead of walking there from the origin. With the
        // origin at -100, d = 5 and k = 8, index 20 is rounded up to 24, which lies at 20. An
        // index too large to count exactly gives -1, and the callers' j >= 0 test then ends the
        // loop before it starts.
        const double j = std::ceil(std::max(0.0, index) / double(thinning)) * double(thinning);
        return j < 1e15 ? qint64(j) : qint64(-1);
    };
    // Forward from the origin, then backward from one step before it.
    for (qint64 j = firstIndex(-origin / d); j >= 0; j += thinning) {
        const double position = origin + double(j) * d;
        if (position >= length)
            break;
        add(j, position);
    }
    // Starting no earlier than one thinned step keeps the origin tick from being added twice. If
    // the origin lies past the ruler's end, the ticks beyond the end are skipped too.
    for (qint64 j = std::max(thinning, firstIndex((origin - length) / d)); j >= 0; j += thinning) {
        const double position = origin - double(j) * d;
        if (position < 0)
            break;
        // The first index can fall exactly on the end: origin 500, length 400 and d = 10 start at
        // index 10, position 400, which is outside.
        if (position < length)
            add(j, position);
    }
    return layout;
}

// ---- drawing ----

void SubRulerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(rect(), Qt::white);
    const bool horizontal = m_rulerType == kHorizontalRuler;
    // For the horizontal ruler this is the last pixel row and column of the corner square, 14 at a
    // thickness of 15.
    const double t = std::min(width() - 1, height() - 1);
    QPen pen(Qt::black);
    pen.setWidthF(1);
    painter.setPen(pen);
    if (horizontal) {
        painter.drawLine(QPointF(0, height() - 1), QPointF(width(), height() - 1));
        painter.drawLine(QPointF(t, 0), QPointF(t, height() + 1));
        QPen dashed = pen;
        dashed.setDashPattern({1, 1});
        painter.setPen(dashed);
        const double third = 2 * t / 3;
        painter.drawLine(QPointF(0, third), QPointF(t, third));
        painter.drawLine(QPointF(third, 0), QPointF(third, height()));
        painter.setPen(pen);
        // Keeps ticks, labels and the marks drawn later out of the corner square. The clip stays
        // on the painter, so drawMarks is bound by it too.
        painter.setClipRect(QRectF(t + 1, 0, width() - t - 1, height()));
    } else {
        painter.drawLine(QPointF(t, 0), QPointF(t, height()));
    }

    const TickLayout layout = tickLayout();
    const double thickness = kRulerThickness;
    // Short ticks fill the outer third next to the canvas, from 10 to 15 at a thickness of 15,
    // while long ones cross the whole ruler.
    const double shortStart = std::floor(2 * thickness / 3);
    QFont font = QApplication::font();
    font.setPointSizeF(8.5);
    painter.setFont(font);
    for (const Tick& tick : layout.ticks) {
        const double from = tick.isLong ? 0 : shortStart;
        if (horizontal)
            painter.drawLine(QPointF(tick.position, from), QPointF(tick.position, thickness));
        else
            painter.drawLine(QPointF(from, tick.position), QPointF(thickness, tick.position));
        if (tick.label.isEmpty())
            continue;
        if (horizontal) {
            painter.drawText(QRectF(tick.position + 4, -1, 200, thickness + 2), Qt::AlignLeft | Qt::AlignTop,
                             tick.label);
        } else {
            // The label is turned a quarter clockwise to read downwards. Save and restore undo the
            // move and the turn, which would otherwise add up from one label to the next.
            painter.save();
            painter.translate(11, tick.position + 2);
            painter.rotate(90);
            painter.drawText(QRectF(0, 0, 200, thickness), Qt::AlignLeft | Qt::AlignTop, tick.label);
            painter.restore();
        }
    }
    drawMarks(painter);
}

void SubRulerView::drawMarks(QPainter& painter)
{
    const TKRPageObject* page = m_client ? m_client->getPageObject().get() : nullptr;
    if (!page)
        return;
    const bool horizontal = m_rulerType == kHorizontalRuler;
    const double thickness = kRulerThickness;
    QPen pen(rulerGuideLineColor());
    pen.setWidthF(1);
    painter.setPen(pen);
    auto across = [&](double position) {
        if (horizontal)
            painter.drawLine(QPointF(position, 0), QPointF(position, thickness));
        else
            painter.drawLine(QPointF(0, position), QPointF(thickness, position));
    };
    auto viewOf = [page](double layerX, double layerY) {
        return page->getViewPointFromLayerPoint(QPointF(layerX, layerY));
    };
    // Each ruler marks the lines that cross its axis: the horizontal ruler shows vertical lines by
    // their x, the vertical ruler shows horizontal lines by their y.
    if (m_client->isShowingGuideLine()) {
        if (horizontal) {
            for (qsizetype i = 0; i < page->guideLineVCount(); ++i)
                across(rulerPosition(viewOf(page->guideLineVAt(i), 0).x()));
        } else {
            for (qsizetype i = 0; i < page->guideLineHCount(); ++i)
                across(rulerPosition(viewOf(0, page->guideLineHAt(i)).y()));
        }
    }
    pen.setColor(Qt::magenta);
    painter.setPen(pen);
    // Both rulers carry the drag mode, but only the one measuring the line's position marks it. A
    // horizontal line pulled out of the top ruler is therefore marked on the left one. Drawn after
    // the stored guide lines, the mark stays on top of them.
    if (m_draggingFlag == kRulerModeHorizontal || m_draggingFlag == kRulerModeVertical) {
        bool handring = false;
        bool isH = false;
        double pos = 0;
        page->getHandringGuideLine(&handring, &isH, &pos);
        if (handring && isH && !horizontal)
            across(rulerPosition(viewOf(0, pos).y()));
        if (handring && !isH && horizontal)
            across(rulerPosition(viewOf(pos, 0).x()));
    } else if (m_draggingFlag == kRulerModeOrigin) {
        // The origin cross: across the ruler at the origin, and along it where
        // the origin's other coordinate falls within the ruler.
        const QPointF origin = mapFromGlobal(m_client->mapToGlobal(viewOf(page->originPoint().x(),
                                                                          page->originPoint().y())));
        if (horizontal) {
            across(origin.x());
            painter.drawLine(QPointF(0, origin.y()), QPointF(width(), origin.y()));
        } else {
            across(origin.y());
            painter.drawLine(QPointF(origin.x(), 0), QPointF(origin.x(), height()));
        }
    }
}

// ---- gestures ----

QList<SubRulerView*> SubRulerView::bothRulers() const
{
    QList<SubRulerView*> rulers;
    for (SubRulerView* ruler : {m_horizontalRulerView, m_verticalRulerView}) {
        if (ruler)
            rulers.append(ruler);
    }
    // An unpaired ruler still has to work on itself, hence the cast in this const method.
    if (rulers.isEmpty())
        rulers.append(const_cast<SubRulerView*>(this));
    return rulers;
}

void SubRulerView::setDraggModeOfBoth(int mode)
{
    for (SubRulerView* ruler : bothRulers())
        ruler->setDraggMode(mode);
}

void SubRulerView::redisplayAll()
{
    for (SubRulerView* ruler : bothRulers())
        ruler->update();
    if (m_client)
        m_client->update();
}

void SubRulerView::mousePressEvent(QMouseEvent* event)
{
    // Control-click (Meta in Qt) is the secondary click.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::MetaModifier)) {
        // The menu has the ruler as its parent, which would keep it alive as long as the ruler;
        // the unique_ptr deletes it once exec returns.
        std::unique_ptr<QMenu> menu(menuForEvent(this));
        menu->exec(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton || !m_client || !m_client->getPageObject())
        return;
    // Only a move sets this, so a plain click neither adds a guide line nor shifts the origin on
    // release.
    m_isDrag = false;
    // The vertical ruler starts below the corner square.
    const QPointF common = event->position() + QPointF(0, m_rulerType == kVerticalRuler ? kRulerThickness : 0);
    int mode = hitDraggTest(common);
    // With guide lines hidden none can be pulled out, but the origin can still be dragged from the
    // corner.
    if ((mode == kZoneHorizontal || mode == kZoneVertical) && !m_client->isShowingGuideLine())
        mode = kZoneNone;
    if (mode == kRulerModeHorizontal || mode == kRulerModeVertical) {
        TKRCoordPosWindowController& readout = TKRCoordPosWindowController::sharedInstance();
        readout.setPositionAndViewSize(rulerScreenPoint(event->globalPosition()), TKRUtils::getSettingUnitType());
        readout.drawPointData(m_client->guideLineReadoutText());
        readout.showWindow();
    }
    // Both rulers get the mode because the drag is marked on either of them. A press outside the
    // zones stores 0, which makes the following moves do nothing.
    setDraggModeOfBoth(mode);
}

void SubRulerView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_draggingFlag == 0 || !m_client || !m_client->getPageObject())
        return;
    m_isDrag = true;
    m_client->setRulerDraggMode(m_draggingFlag);
    dragStep(event->globalPosition(), event->modifiers());
}

// The caller must have checked the client and its page, as both are dereferenced here.
void SubRulerView::dragStep(const QPointF& globalPoint, Qt::KeyboardModifiers modifiers)
{
    TKRPageObject& page = *m_client->getPageObject();
    const QPointF canvasPoint = m_client->mapFromGlobal(globalPoint);
    if (m_draggingFlag == kRulerModeOrigin) {
        moveOrigin(canvasPoint, modifiers);
        return;
    }
    const bool isH = m_draggingFlag == kRulerModeHorizontal;
    const QPointF layer = page.getLayerPointFromViewPoint(canvasPoint);
    isH ? m_client->boxOperation()->changeRefBoxHCursor() : m_client->boxOperation()->changeRefBoxVCursor();
    // A horizontal line is placed by the layer y, a vertical one by x. The page holds the handled
    // line during the drag, and drawMarks reads it back from there. Release applies the same
    // adjustment, so a line dropped at the same point lands where it was shown.
    page.setHandringGuideLine(true, isH, page.adjustGuideLineStop(isH ? layer.y() : layer.x(), isH));
    redisplayAll();
    TKRCoordPosWindowController& readout = TKRCoordPosWindowController::sharedInstance();
    readout.setPosition(rulerScreenPoint(globalPoint));
    readout.drawPointData(m_client->guideLineReadoutText());
}

void SubRulerView::moveOrigin(const QPointF& canvasPoint, Qt::KeyboardModifiers modifiers)
{
    TKRPageObject& page = *m_client->getPageObject();
    const QPointF layer = page.getLayerPointFromViewPoint(canvasPoint);
    // Option (Alt) lets the origin follow the pointer past the guide lines.
    page.setPushAltKey(modifiers & Qt::AltModifier);
    page.setOriginPoint(QPointF(page.getAdsorbValue(layer.x(), false, false), page.getAdsorbValue(layer.y(), true, false)));
    // The page keeps this flag between calls, so it is cleared as soon as both coordinates are
    // computed; it applies to this step alone.
    page.setPushAltKey(false);
    redisplayAll();
}

void SubRulerView::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button in mid-drag, or losing the canvas or page, also ends the gesture,
    // without adding a line. Otherwise both rulers would stay in their drag mode.
    if (event->button() != Qt::LeftButton || m_draggingFlag == 0 || !m_client || !m_client->getPageObject()) {
        if (m_draggingFlag != 0)
            endGesture();
        return;
    }
    TKRPageObject& page = *m_client->getPageObject();
    if (m_isDrag) {
        const QPointF canvasPoint = m_client->mapFromGlobal(event->globalPosition());
        if (m_draggingFlag == kRulerModeOrigin) {
            // Applies the release point itself, which may differ from the last reported move.
            moveOrigin(canvasPoint, event->modifiers());
            m_client->sendSelectedObjectInfo();
        } else {
            const bool isH = m_draggingFlag == kRulerModeHorizontal;
            // Takes the handled line off the page before a permanent one is added, also when the
            // line is discarded.
            page.setHandringGuideLine(false, isH, 0);
            // A line let go over the ruler it came from is not wanted.
            if (!rect().contains(event->position().toPoint())) {
                const QPointF layer = page.getLayerPointFromViewPoint(canvasPoint);
                const double pos = page.adjustGuideLineStop(isH ? layer.y() : layer.x(), isH);
                isH ? page.addGuideLineH(pos) : page.addGuideLineV(pos);
            }
            m_client->boxOperation()->changeDefMouseCursor();
        }
    }
    endGesture();
}

// Runs after a plain click too, because the press has already opened the readout for a guide line.
// The canvas may be gone by now, hence the check.
void SubRulerView::endGesture()
{
    TKRCoordPosWindowController::sharedInstance().orderOut();
    setDraggModeOfBoth(0);
    m_isDrag = false;
    if (m_client)
        m_client->setRulerDraggMode(0);
    redisplayAll();
}

// ---- the unit menu ----

void SubRulerView::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(menuForEvent(this));
    menu->exec(event->globalPos());
}

QMenu* SubRulerView::menuForEvent(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // Without a page this is 0, which matches none of the units, so no entry is checked.
    const int current = m_client && m_client->getPageObject() ? m_client->getPageObject()->getUnitType() : 0;
    static const struct {
        const char* key;
        int unit;
    } items[] = {{"STR_MENU_O_RULER_INCH", foundation::Inch},
                 {"STR_MENU_O_RULER_MM", foundation::Millimetre},
                 {"STR_MENU_O_RULER_PIXEL", foundation::Pixel},
                 {"STR_MENU_O_RULER_PERCENT", foundation::Percent}};
    for (const auto& item : items) {
        QAction* action = menu->addAction(platform::localized(item.key));
        action->setCheckable(true);
        action->setChecked(item.unit == current);
        const int unit = item.unit;
        // The action is passed on as the notification's sender. With the ruler as context object,
        // the connection ends when the ruler is destroyed.
        connect(action, &QAction::triggered, this, [this, unit, action] { handleMenuRulerUnit(unit, action); });
    }
    menu->addSeparator();
    QAction* guide = menu->addAction(platform::localized("STR_MENU_O_RULER_GUIDELINE"));
    guide->setCheckable(true);
    guide->setChecked(m_client && m_client->isShowingGuideLine());
    connect(guide, &QAction::triggered, this, [this, guide] { handleMenuRulerGuide(guide); });
    return menu;
}

void SubRulerView::handleMenuRulerUnit(int unit, QObject* item)
{
    const TKRPageObject* page = m_client ? m_client->getPageObject().get() : nullptr;
    // Picking the current unit again writes nothing and posts nothing. Without a page there is
    // nothing to compare, so the setting is written.
    if (page && page->getUnitType() == unit)
        return;
    // The setting is stored before the notification goes out, so a receiver that reads it finds
    // the new unit.
    TKRConfigurationData::sharedInstance().setConfigurationIntData(
        unit, TKRConfigurationData::kDocumentWindowSetting,
        TKRConfigurationData::DocumentWindowSettingKey::DocumentWindowRulerUnit);
    platform::NotificationCenter::defaultCenter().post(canvas::kToggleRuler, item);
}

void SubRulerView::handleMenuRulerGuide(QObject* item)
{
    TKRConfigurationData::sharedInstance().setConfigurationBoolData(
        !(m_client && m_client->isShowingGuideLine()), TKRConfigurationData::kDocumentWindowSetting,
        TKRConfigurationData::DocumentWindowSettingKey::DocumentWindowVisibleGuide);
    platform::NotificationCenter::defaultCenter().post(canvas::kToggleGuideLine, item);
}

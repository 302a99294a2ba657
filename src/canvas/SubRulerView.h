#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

class QMenu;
class TKRDocumentView;

// One of the two rulers of a canvas, along the top (the horizontal ruler,
// which also spans the corner square) or the left of its scroll view. Ticks
// and labels are in the page's unit counted from the page's ruler origin; the
// user pulls new guide lines out of a ruler, drags the origin out of the
// corner and picks the unit from its menu. The drag modes are the canvas's:
// 0 none, 1 origin, 2 horizontal guide line, 3 vertical guide line.
class SubRulerView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRulerThickness = 15;
    enum RulerType { kHorizontalRuler = 0, kVerticalRuler = 1 };
    enum Zone { kZoneNone = 0, kZoneCorner = 1, kZoneHorizontal = 2, kZoneVertical = 3 };

    SubRulerView(TKRDocumentView* client, int rulerType, QWidget* parent = nullptr);

    int rulerType() const { return m_rulerType; }
    TKRDocumentView* client() const { return m_client; }
    // The canvas the ruler measures; a new one redraws the ruler.
    void setClientView(TKRDocumentView* client);
    void setHorizontalRulerView(SubRulerView* ruler) { m_horizontalRulerView = ruler; }
    void setVertivalRulerView(SubRulerView* ruler) { m_verticalRulerView = ruler; }
    void setDraggMode(int mode) { m_draggingFlag = mode; }
    int draggMode() const { return m_draggingFlag; }

    // The zone of a point in the rulers' common frame (the corner square's
    // top-left at 0, 0), with t the thickness less one.
    static int hitDraggTest(const QPointF& point, double t = kRulerThickness - 1);
    // View points per unit along this ruler; 0 when the page gives none.
    double getDrawPixelForUnit() const;

    struct Tick {
        double position = 0; // along the ruler, in its own coordinates
        bool isLong = false;
        QString label; // long ticks only
    };
    struct TickLayout {
        double spacing = 0; // d: view points between neighbouring ticks
        int thinning = 1; // k: every k-th tick is drawn
        int labelInterval = 0; // L: every L-th tick is long and labelled
        QList<Tick> ticks;
    };
    // The ticks this ruler draws now; none for an unknown unit or a spacing
    // that is zero, negative or not finite.
    TickLayout tickLayout() const;
    // Where a canvas view coordinate along this ruler lies in the ruler.
    double rulerPosition(double canvasCoordinate) const;

    // The unit menu, made afresh for every request; the caller owns it.
    QMenu* menuForEvent(QWidget* parent = nullptr);
    // unit: 1 mm, 2 inch, 3 pixel, 4 percent. The item is the notification's sender.
    void handleMenuRulerUnit(int unit, QObject* item);
    void handleMenuRulerGuide(QObject* item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Both rulers (or this one alone before they are paired).
    QList<SubRulerView*> bothRulers() const;
    void setDraggModeOfBoth(int mode);
    void redisplayAll();
    // The gesture's step at the pointer: the handled guide line or the origin.
    void dragStep(const QPointF& globalPoint, Qt::KeyboardModifiers modifiers);
    void moveOrigin(const QPointF& canvasPoint, Qt::KeyboardModifiers modifiers);
    void endGesture();
    void drawMarks(class QPainter& painter);

    // Guarded: a scroll view may take another canvas and delete this one.
    QPointer<TKRDocumentView> m_client;
    int m_rulerType;
    SubRulerView* m_horizontalRulerView = nullptr;
    SubRulerView* m_verticalRulerView = nullptr;
    int m_draggingFlag = 0;
    bool m_isDrag = false;
};

#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

// The label inside the position readout: its text drawn at (2, 2).
class TKRCoordPosView : public QWidget {
public:
    explicit TKRCoordPosView(QWidget* parent = nullptr);

    const QString& strPoint() const { return m_strPoint; }
    // A null text changes nothing; otherwise the text is shown and the view
    // takes its size plus 5 each way.
    void drawPointData(const QString& text);
    // The same, answering that size (the zero size for a null text).
    QSizeF drawRectData(const QString& text);

    // The text's size with the view's font.
    QSizeF textSize(const QString& text) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_strPoint;
};

// The light yellow readout beside the pointer: a frameless window that never
// takes mouse events. One window for the whole application, made on first use;
// whoever shows it last owns it. Points and frames are y-up screen coordinates.
class TKRCoordPosWindowController {
public:
    static TKRCoordPosWindowController& sharedInstance();

    TKRCoordPosWindowController();
    ~TKRCoordPosWindowController();
    TKRCoordPosWindowController(const TKRCoordPosWindowController&) = delete;
    TKRCoordPosWindowController& operator=(const TKRCoordPosWindowController&) = delete;

    QWidget* window() const { return m_window; }
    TKRCoordPosView* coordPosView() const { return m_coordPosView; }

    // The window's upper-left corner at (x + 5, y − 5).
    void setPosition(const QPointF& point);
    // The window's lower-left corner at (x + 5, y − 5), 20 high and as wide as
    // the unit's values need (70 mm, 61 percent, 73 any other).
    void setPositionAndViewSize(const QPointF& point, int unitType);
    // The window's upper-left corner exactly at the point.
    void setFrameTopLeftPoint(const QPointF& point);
    // The text shown; the window keeps its size.
    void drawPointData(const QString& text);
    // The text shown, and the window takes the text's size plus 5.
    void drawRectData(const QString& text);

    QRectF frame() const;
    void showWindow();
    void orderOut();

private:
    void setFrame(const QRectF& frame);

    QWidget* m_window;
    TKRCoordPosView* m_coordPosView;
};

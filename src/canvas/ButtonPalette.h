#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <optional>
#include <vector>

class MouseOverButton;

namespace canvas {

// One button of a floating button palette: its images (normal, under the
// mouse, pressed or on), the string key of its tooltip, and whether it stays on.
struct PaletteButtonSpec {
    QString image;
    QString mouseOverImage;
    QString alternateImage;
    QString toolTipKey;
    bool toggle = false;
};

// What tells the tool palette from the align palette: the button table, the
// largest size an edge drag may reach, and the system settings entry of the
// default column count with the one-column size it falls back to.
struct ButtonPaletteSpec {
    std::vector<PaletteButtonSpec> buttons;
    int sizeLimit = 0;
    const char* settingsSection = "";
    const char* settingsKey = "";
};

// The cell of every palette button.
inline constexpr int kPaletteCell = 34;

// (columns × 34 + 8, rows × 34 + 20).
QSize paletteViewSize(int columns, int rows);
// ceil(count / columns) for columns ≥ 1.
int paletteRows(int buttonCount, int columns);
// Columns made so that no row stays empty: 6 of 14 buttons become 5.
int normalisedPaletteColumns(int buttonCount, int columns);

// The content of a floating button palette: a grid of 34-point cells from
// (4, 18), reflowed when the column count changes or the right or bottom edge
// is dragged, with a grip drawn in the bottom-right corner. Coordinates inside
// the view grow downwards; the panel frame the drag works on is a y-up screen
// rectangle, as stored layouts keep it.
class ButtonPaletteView : public QWidget {
public:
    ButtonPaletteView(const ButtonPaletteSpec& spec, int buttonCountWidth, QWidget* parent = nullptr);
    ~ButtonPaletteView() override;

    int buttonCount() const { return int(m_spec.buttons.size()); }
    MouseOverButton* button(int index) const;

    // Clamped to 1..button count; the buttons are laid out again.
    void setButtonCountWidth(int columns);
    int buttonCountWidth() const { return m_buttonCountWidth; }
    int buttonCountHeight() const { return m_buttonCountHeight; }
    QSize viewSize(int columns, int rows) const { return paletteViewSize(columns, rows); }

    // Builds the buttons anew in the grid, keeping each index's enabled and on states.
    void layoutButtons();

    void setEnabledAll(bool enabled);
    void enableButton(int index, bool enabled);
    bool isButtonEnabled(int index) const;
    void setButtonOn(int index, bool on);
    bool isButtonOn(int index) const;

protected:
    // A click on a button; its object name is its index.
    virtual void buttonClicked(MouseOverButton* button) = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum DragPos { NoDrag = 0, RightEdge = 1, BottomEdge = 2 };
    DragPos edgeAt(const QPointF& point) const;
    void updateCursor(const QPointF& point);
    void dragTo(const QPointF& globalPoint);

    ButtonPaletteSpec m_spec;
    std::vector<MouseOverButton*> m_buttons;
    std::vector<bool> m_enabledStates;
    std::vector<bool> m_onStates;
    int m_buttonCountWidth = 1;
    int m_buttonCountHeight = 1;
    bool m_draggingFlag = false;
    DragPos m_dragPos = NoDrag;
    QPointF m_dragPoint;
    QRectF m_draggedPanelRect;
};

// A floating palette window above the page windows that never takes the
// keyboard focus, with its place, visibility and column count kept in a
// layout record {"x", "y", "width", "height", "visible", "buttonCountWidth"}.
// Frames are y-up screen rectangles; the window's Qt geometry is turned at
// this boundary only.
class ButtonPalettePanel : public QWidget {
public:
    ButtonPalettePanel(ButtonPaletteView* view, const ButtonPaletteSpec& spec, const QVariantMap& systemSettings);

    ButtonPaletteView* paletteView() const { return m_view; }

    // The size chosen at creation from the system settings.
    QSizeF creationSize() const { return QSizeF(m_width, m_height); }

    // The panel frame, y up.
    QRectF frame() const;
    void setFrame(const QRectF& frame, bool display);

    // 1 brings the panel to the front, anything else orders it out.
    void setVisibleState(int visible);
    bool isPaletteVisible() const { return isVisible(); }
    void orderFront();
    void orderOut();

    QVariantMap windowInfo() const;
    // Without a record the panel is only shown and the answer is NO.
    bool loadWindow(const std::optional<QVariantMap>& record);
    // The default layout: the record's place and visibility, the columns of the
    // system settings, and the panel shown.
    void initWindow(const QVariantMap& record);

private:
    ButtonPaletteView* m_view;
    ButtonPaletteSpec m_spec;
    QVariantMap m_systemSettings;
    double m_width = 0;
    double m_height = 0;
};

// A palette's column count stored in a layout: missing, wrong or below 1 gives 1.
int storedButtonCountWidth(const std::optional<QVariantMap>& windowsInfo, const QString& windowKey);

} // namespace canvas

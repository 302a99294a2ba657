#pragma once

#include "editors/ValueMenuPane.h"

class ColorSelectButton;
class MenuTextField;
class QToolButton;
class TKRAsciiConboBoxEx;

namespace editors {

// The pane of a line: its start and end points, width and colour, and the
// width and colour of the next line the shape tool draws. Points are not
// clamped and there is no interlock; the width box is filled from the system
// settings' "LINEWIDTH" section.
class LineMenuView : public ValueMenuPane {
    Q_OBJECT
public:
    static constexpr int kLineType = 2;

    explicit LineMenuView(QWidget* parent = nullptr);

    void setDataInfo(const QVariantMap& info) override;
    QVariantMap getDataInfo() const override;
    void resetLocate() override;
    void setCreateObjectMenuEditable(bool editable) override;
    void setHiddenShapeButton(bool hidden) override;
    void setAppendixMenuEditable(bool editable) override;

    // The width box's action: the width limited to 1-100 and sent.
    void changedSize();

    MenuTextField* fieldX() const { return m_x; }
    MenuTextField* fieldY() const { return m_y; }
    MenuTextField* fieldX2() const { return m_x2; }
    MenuTextField* fieldY2() const { return m_y2; }
    MenuTextField* fieldC() const { return m_c; }
    TKRAsciiConboBoxEx* sizeBox() const { return m_size; }
    QToolButton* rectangleButton() const { return m_rectangle; }
    QToolButton* ellipseButton() const { return m_ellipse; }
    QToolButton* lineButton() const { return m_line; }
    ColorSelectButton* colorButton() const { return m_color; }

protected:
    void sendField(MenuTextField* field) override;

private:
    // Kinds name the one coordinate the canvas moves.
    enum ParamKind { kParamX = 0, kParamX2 = 1, kParamY = 2, kParamY2 = 3 };
    void fillSizeBox();
    void sendStartAndEndPoint(int kind);

    MenuTextField* m_x = nullptr;
    MenuTextField* m_y = nullptr;
    MenuTextField* m_x2 = nullptr;
    MenuTextField* m_y2 = nullptr;
    MenuTextField* m_c = nullptr;
    TKRAsciiConboBoxEx* m_size = nullptr;
    QToolButton* m_rectangle = nullptr;
    QToolButton* m_ellipse = nullptr;
    QToolButton* m_line = nullptr;
    ColorSelectButton* m_color = nullptr;
    // Return in the box both activates an item and ends editing: one send.
    bool m_sizeHandled = false;
};

} // namespace editors

#pragma once

#include "editors/ValueMenuPane.h"

class ColorSelectButton;
class MouseOverButton;
class QLabel;
class QToolButton;

namespace editors {

// The pane of a rectangle or an ellipse: position, size, angle and colour of
// the selected shape, and the kind and colour of the next shape the shape tool
// draws. The two kinds differ only in their report type and in which
// shape-kind button is their own.
class ShapeMenuView : public ValueMenuPane {
    Q_OBJECT
public:
    // The rectangle and ellipse report types.
    enum ShapeType { kRectangleType = 3, kEllipseType = 4 };

    explicit ShapeMenuView(ShapeType type, QWidget* parent = nullptr);

    void setDataInfo(const QVariantMap& info) override;
    QVariantMap getDataInfo() const override;
    void resetLocate() override;
    void setCreateObjectMenuEditable(bool editable) override;
    void setHiddenShapeButton(bool hidden) override;
    void setAppendixMenuEditable(bool editable) override;

    MenuTextField* fieldX() const { return m_x; }
    MenuTextField* fieldY() const { return m_y; }
    MenuTextField* fieldW() const { return m_w; }
    MenuTextField* fieldH() const { return m_h; }
    MenuTextField* fieldC() const { return m_c; }
    QToolButton* rectangleButton() const { return m_rectangle; }
    QToolButton* ellipseButton() const { return m_ellipse; }
    QToolButton* lineButton() const { return m_line; }
    ColorSelectButton* colorButton() const { return m_color; }
    MouseOverButton* effectButton() const { return m_effect; }
    QToolButton* interlockButton() const { return m_interLock; }

protected:
    void sendField(MenuTextField* field) override;
    void beforeEnterSend(MenuTextField* field, const QString& newText) override;

private:
    // Kinds name the one value the canvas applies.
    enum ParamKind { kParamX = 0, kParamY = 2, kParamWidth = 4, kParamHeight = 5 };
    void sendRectData(int kind);
    void sendAngleData();
    void refreshInterlock();

    ShapeType m_type;
    MenuTextField* m_x = nullptr;
    MenuTextField* m_y = nullptr;
    MenuTextField* m_w = nullptr;
    MenuTextField* m_h = nullptr;
    MenuTextField* m_c = nullptr;
    QToolButton* m_rectangle = nullptr;
    QToolButton* m_ellipse = nullptr;
    QToolButton* m_line = nullptr;
    ColorSelectButton* m_color = nullptr;
    MouseOverButton* m_effect = nullptr;
    QToolButton* m_interLock = nullptr;
};

class RectangleMenuView : public ShapeMenuView {
    Q_OBJECT
public:
    explicit RectangleMenuView(QWidget* parent = nullptr) : ShapeMenuView(kRectangleType, parent) {}
};

class EllipseMenuView : public ShapeMenuView {
    Q_OBJECT
public:
    explicit EllipseMenuView(QWidget* parent = nullptr) : ShapeMenuView(kEllipseType, parent) {}
};

} // namespace editors

#pragma once

#include "editors/RectMenuPane.h"

class ColorSelectButton;
class MouseOverButton;
class QLabel;
class QToolButton;

namespace editors {

// The pane of a rectangle or an ellipse: position, size, angle and colour of
// the selected shape, and the kind and colour of the next shape the shape tool
// draws. The two kinds differ only in their report type and in which
// shape-kind button is their own.
class ShapeMenuView : public RectMenuPane {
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

    QToolButton* rectangleButton() const { return m_rectangle; }
    QToolButton* ellipseButton() const { return m_ellipse; }
    QToolButton* lineButton() const { return m_line; }
    ColorSelectButton* colorButton() const { return m_color; }
    MouseOverButton* effectButton() const { return m_effect; }

private:
    ShapeType m_type;
    QToolButton* m_rectangle = nullptr;
    QToolButton* m_ellipse = nullptr;
    QToolButton* m_line = nullptr;
    ColorSelectButton* m_color = nullptr;
    MouseOverButton* m_effect = nullptr;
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

#pragma once

#include "foundation/ui/TKRSliderCell.h"

#include <QSlider>

#include <memory>

namespace foundation {

// A slider drawn by a TKRSliderCell: the bar over the whole slider, the knob
// where the style puts its handle, so that the mouse finds it there.
class ImageSlider : public QSlider {
public:
    explicit ImageSlider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);
    ~ImageSlider() override;

    TKRSliderCell& cell() { return *m_cell; }
    // Replaces the cell (a subclass may draw its own way); null is ignored.
    void setCell(std::unique_ptr<TKRSliderCell> cell);
    void setBackgroundColor(const QColor& color);

    // Where the knob is drawn, in the slider's coordinates.
    QRect knobRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<TKRSliderCell> m_cell;
};

} // namespace foundation

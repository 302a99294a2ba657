#pragma once

class QSlider;

// Told about every move of the pop-up slider it opened (its value is a
// percentage, 0 to 100). The page view maps it to a zoom, the palette panes to
// a thumbnail size. A delegate that goes away stops being told.
class CanvasSliderDelegate {
public:
    virtual ~CanvasSliderDelegate();
    virtual void movedThumbnailSlider(QSlider* slider) = 0;

protected:
    CanvasSliderDelegate() = default;
    CanvasSliderDelegate(const CanvasSliderDelegate&) = default;
    CanvasSliderDelegate& operator=(const CanvasSliderDelegate&) = default;
};

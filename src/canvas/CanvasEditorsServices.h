#pragma once

#include "platform/ServiceSlot.h"

#include <QVariantMap>

class ImageEffect;

// What the canvas asks of the property window and the image effect window.
// The application installs it; with none installed a new object takes no
// attributes and no effect is remembered.
class CanvasEditorsServices : public platform::ServiceSlot<CanvasEditorsServices> {
public:
    virtual ~CanvasEditorsServices() = default;

    // The attributes of a new object made with the property window's current pane.
    virtual QVariantMap getDataInfo() const = 0;
    // Keeps the effect as the one the effect window offers next.
    virtual void setSaveEffect(const ImageEffect& effect) = 0;
    // The tooltip text of an object from its attributes with the page's
    // resolution, white-base size and geometry relative to the ruler origin.
    virtual QString Tooltips(const QVariantMap& attributes) const
    {
        Q_UNUSED(attributes);
        return {};
    }
};

namespace canvas {

// The property window's attributes, or none without an installed window.
inline QVariantMap editorDataInfo()
{
    const CanvasEditorsServices* editors = CanvasEditorsServices::instance();
    return editors ? editors->getDataInfo() : QVariantMap();
}

} // namespace canvas

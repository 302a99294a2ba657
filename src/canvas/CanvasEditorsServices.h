#pragma once

#include "platform/ServiceSlot.h"

#include <QVariantList>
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
    // Runs the image effect window modally for the selection: the effect to
    // edit (the last selected object's), one entry per selected object (its
    // effect under "imageEffect"), the tab to show first and whether that tab's
    // effect starts switched on. Answers 128 (OK) or 129 (Cancel) and leaves
    // the edited effect in effect. Without a window, 129 and nothing changes.
    virtual int runImageEffectWindow(ImageEffect& effect, const QVariantList& entries, int tabIndex, bool switchOn)
    {
        Q_UNUSED(effect);
        Q_UNUSED(entries);
        Q_UNUSED(tabIndex);
        Q_UNUSED(switchOn);
        return 129;
    }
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

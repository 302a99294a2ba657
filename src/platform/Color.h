#pragma once

#include "platform/ColorSpace.h"

#include <QColor>
#include <QList>

namespace platform {

// A colour: components (0-1 each, as many as its space has) and alpha in a
// colour space. A default-made colour is invalid: it stands for "no colour".
class Color {
public:
    Color() = default;
    // Invalid when space is none or the component count does not fit it.
    Color(ColorSpaceRef space, QList<double> components, double alpha = 1.0);
    static Color sRGB(double red, double green, double blue, double alpha = 1.0);

    bool isValid() const { return m_space != nullptr; }
    const ColorSpaceRef& colorSpace() const { return m_space; }
    int numberOfComponents() const { return int(m_components.size()); }
    const QList<double>& components() const { return m_components; }
    double alpha() const { return m_alpha; }
    // The components followed by alpha: numberOfComponents() + 1 values.
    void getComponents(double* out) const;

    // The same colour expressed in target; invalid when either space is none
    // or no transform between them can be made.
    Color convertedTo(const ColorSpaceRef& target) const;
    // For drawing with Qt, which works in sRGB; an invalid QColor for no colour.
    QColor toQColor() const;

private:
    ColorSpaceRef m_space;
    QList<double> m_components;
    double m_alpha = 1.0;
};

} // namespace platform

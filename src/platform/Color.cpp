/*
 * Keeps colours either complete or invalid and converts them through ColorSpace. A component count
 * that does not fit, or a failed conversion, leaves the space null, so callers test isValid() on
 * the result.
 */
#include "platform/Color.h"

#include <algorithm>

namespace platform {

Color::Color(ColorSpaceRef space, QList<double> components, double alpha)
    : m_alpha(alpha)
{
    if (space && components.size() == space->numberOfComponents()) {
        m_space = std::move(space);
        m_components = std::move(components);
    }
}

Color Color::sRGB(double red, double green, double blue, double alpha)
{
    return Color(ColorSpace::sRGB(), {red, green, blue}, alpha);
}

void Color::getComponents(double* out) const
{
    for (const double c : m_components)
        *out++ = c;
    *out = m_alpha;
}

Color Color::convertedTo(const ColorSpaceRef& target) const
{
    if (!m_space || !target)
        return {};
    // Equal profiles need no transform, so the components pass through exactly, without rounding
    // or clipping.
    if (m_space->isEqual(*target))
        return Color(target, m_components, m_alpha);
    double out[4] = {};
    if (!ColorSpace::convertComponents(*m_space, m_components.constData(), *target, out))
        return {};
    return Color(target, QList<double>(out, out + target->numberOfComponents()), m_alpha);
}

QColor Color::toQColor() const
{
    const Color c = convertedTo(ColorSpace::sRGB());
    if (!c.isValid())
        return {};
    // Alpha and components of an sRGB colour arrive here unclipped, and QColor refuses values
    // outside 0-1.
    const auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return QColor::fromRgbF(float(unit(c.m_components[0])), float(unit(c.m_components[1])),
                            float(unit(c.m_components[2])), float(unit(m_alpha)));
}

} // namespace platform

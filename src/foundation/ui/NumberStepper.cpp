/*
 * Holds a number within limits and changes it through two arrow buttons. Clicks and programmatic
 * steps call the action when the value changes, while setting the value or the limits adjusts it
 * silently. That lets an owner write a value back from its own handler without being called again.
 */
#include "foundation/ui/NumberStepper.h"

#include <QToolButton>

#include <cmath>
#include <limits>

namespace foundation {

NumberStepper::NumberStepper(QWidget* parent)
    : QWidget(parent)
{
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        // Clicking an arrow leaves the focus where it was, so a field being edited next to it does
        // not lose it.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
    }
    // Must follow the creation of both buttons. With auto-repeat a held button keeps emitting
    // clicked, and each one is a step.
    setAutorepeat(true);
    connect(m_up, &QToolButton::clicked, this, [this] { stepUp(); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepDown(); });
}

int NumberStepper::intValue() const
{
    if (std::isnan(m_value))
        return 0;
    return int(std::clamp(std::trunc(m_value), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

double NumberStepper::clamped(double value) const
{
    if (std::isnan(value))
        return m_minValue;
    // The lower limit wins if the limits are crossed, which can happen briefly while they are set
    // one after the other; std::clamp would be undefined then.
    return std::max(m_minValue, std::min(m_maxValue, value));
}

void NumberStepper::setDoubleValue(double value)
{
    m_value = clamped(value);
}

void NumberStepper::setMinValue(double value)
{
    m_minValue = value;
    m_value = clamped(m_value);
}

void NumberStepper::setMaxValue(double value)
{
    m_maxValue = value;
    m_value = clamped(m_value);
}

bool NumberStepper::autorepeat() const
{
    return m_up->autoRepeat();
}

void NumberStepper::setAutorepeat(bool repeat)
{
    m_up->setAutoRepeat(repeat);
    m_down->setAutoRepeat(repeat);
}

void NumberStepper::step(double delta)
{
    // With limits 0 and 9999, a step of 1 from 9999 wraps to 0, or stays at 9999 without wrapping;
    // an unchanged value calls no action.
    double next = m_value + delta;
    if (next > m_maxValue)
        next = m_valueWraps ? m_minValue : m_maxValue;
    else if (next < m_minValue)
        next = m_valueWraps ? m_maxValue : m_minValue;
    if (next == m_value)
        return;
    m_value = next;
    if (m_action)
        m_action();
}

QSize NumberStepper::sizeHint() const
{
    return {19, 22};
}

void NumberStepper::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // For an odd height the lower button gets the extra pixel: 23 splits into 11 and 12.
    const int upper = height() / 2;
    m_up->setGeometry(0, 0, width(), upper);
    m_down->setGeometry(0, upper, width(), height() - upper);
}

} // namespace foundation

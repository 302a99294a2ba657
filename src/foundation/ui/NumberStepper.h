#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

namespace foundation {

// A pair of up and down arrows holding a number, the part of a number box that
// steps. Held arrows repeat; at a limit the value stops there, or jumps to the
// other limit when it wraps.
class NumberStepper : public QWidget {
public:
    explicit NumberStepper(QWidget* parent = nullptr);

    double doubleValue() const { return m_value; }
    int intValue() const;
    // Kept within minValue ... maxValue.
    void setDoubleValue(double value);

    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }
    void setMinValue(double value);
    void setMaxValue(double value);
    double increment() const { return m_increment; }
    void setIncrement(double increment) { m_increment = increment; }
    bool valueWraps() const { return m_valueWraps; }
    void setValueWraps(bool wraps) { m_valueWraps = wraps; }
    bool autorepeat() const;
    void setAutorepeat(bool repeat);

    // Called after an arrow changed the value.
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // What a click on the up or down arrow does.
    void stepUp() { step(m_increment); }
    void stepDown() { step(-m_increment); }

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(double delta);
    double clamped(double value) const;

    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    double m_value = 0;
    double m_minValue = 0;
    double m_maxValue = 9999;
    double m_increment = 1;
    bool m_valueWraps = false;
    std::function<void()> m_action;
};

} // namespace foundation

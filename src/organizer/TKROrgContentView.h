#pragma once

#include <QWidget>

// The organizer window's background, which the autolayout window shares:
// light grey above the bottom bar, the bottom bar (its lowest 50 points) a
// shade darker under a white and a grey line, drawn without antialiasing.
class TKROrgContentView : public QWidget {
public:
    static constexpr int kBottomBarHeight = 50;

    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

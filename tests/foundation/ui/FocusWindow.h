#pragma once

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>

// An active window holding a control and a plain field to move the focus to.
struct FocusWindow {
    QWidget window;
    QLineEdit* other = new QLineEdit;

    explicit FocusWindow(QWidget* control)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(control);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
    }
    bool active() { return QTest::qWaitForWindowActive(&window); }
};

#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace modalanswer {

// Acts on the modal window of that class as soon as the event loop of its
// exec() runs; a missing window fails the test. Flush with
// QCoreApplication::processEvents() when the window may not come up.
template <class Window>
void whenModal(std::function<void(Window&)> act, bool* shown = nullptr)
{
    QTimer::singleShot(0, [act, shown] {
        auto* window = dynamic_cast<Window*>(QApplication::activeModalWidget());
        if (shown)
            *shown = window != nullptr;
        if (window)
            act(*window);
        else if (!shown)
            ADD_FAILURE() << "the modal window did not come up";
    });
}

// A window whose buttons each end its session with a code of their own.
template <class Window>
struct ButtonCode {
    const char* name;
    QPushButton* (Window::*button)() const; // none: the close box
    int code;
};

// Runs a new window per case, presses the case's button once the session
// runs, and expects the session's answer.
template <class Window>
void expectButtonCodes(std::initializer_list<ButtonCode<Window>> cases)
{
    for (const ButtonCode<Window>& c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        QTimer::singleShot(0, &window, [&] {
            if (c.button)
                (window.*c.button)()->click();
            else
                window.close();
        });
        EXPECT_EQ(window.exec(), c.code);
    }
}

} // namespace modalanswer

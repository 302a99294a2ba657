#pragma once

#include "ModalAnswers.h"

#include <QPushButton>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace modalanswer {

using testsupport::whenModal;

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

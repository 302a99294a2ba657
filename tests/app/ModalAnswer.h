#pragma once

#include <QApplication>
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

} // namespace modalanswer

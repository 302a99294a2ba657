#pragma once

#include "platform/ServiceSlot.h"

#include <QRectF>

#include <optional>

// What the application delegate needs of the floating property window.
class AppPropertyWindowServices : public platform::ServiceSlot<AppPropertyWindowServices> {
public:
    virtual ~AppPropertyWindowServices() = default;

    // The window's frame on the screen, y up; none before the window exists.
    virtual std::optional<QRectF> frame() const = 0;
    virtual void orderOut() = 0;
    virtual void showWindow() = 0;
};

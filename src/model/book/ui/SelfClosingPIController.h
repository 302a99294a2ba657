#pragma once

#include "foundation/ui/PIController.h"

// A progress task that cannot be cancelled: its window shows no buttons, the
// worker starts as soon as the window has loaded, and the window closes
// itself shortly after the bar is full. A task supplies runThread, which
// stores its result (true when the bar is to fill) and ends with
// performEndThread().
class SelfClosingPIController : public PIController {
public:
    explicit SelfClosingPIController(QWidget* parent = nullptr);

protected:
    void startThread() override;
    void endThread() override;
    // Ends the modal run, hides the window and leaves the task ended.
    void finish();
};

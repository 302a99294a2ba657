#pragma once

#include "foundation/ui/PIController.h"

#include <QTimer>

namespace outputtests {

// exec() of a progress task with OK pressed once its job has ended well.
inline int execWithOkWhenDone(PIController& task)
{
    QTimer okWhenDone;
    okWhenDone.setInterval(5);
    QObject::connect(&okWhenDone, &QTimer::timeout, &task, [&task] {
        if (task.threadStateFlag() == foundation::ProgressTask::kThreadEnded && task.isVisible())
            task.onOKButton();
    });
    okWhenDone.start();
    return task.exec();
}

} // namespace outputtests

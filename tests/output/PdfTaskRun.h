#pragma once

#include "output/PdfOutputPIController.h"

#include <QTimer>

namespace pdftaskrun {

// exec() with OK pressed once the job has ended well.
inline int runPdfTask(PdfOutputPIController& task)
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

} // namespace pdftaskrun

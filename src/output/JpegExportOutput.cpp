/*
 * Turns an export request into one run of the modal export task, choosing the target setter by
 * output type.
 */
#include "output/JpegExportOutput.h"

#include "output/ExpotJpegPIController.h"

#include <QApplication>

namespace output {

void JpegExportOutput::exportJpeg(const JpegExport& request)
{
    ExpotJpegPIController task(QApplication::activeWindow());
    switch (request.outputType) {
    case OnePageToFile:
        task.setPath(request.path, request.page);
        break;
    case ListedPagesToFolder:
        task.setDir(request.path, request.indexList, request.pageArray);
        break;
    case AllPagesToFolder:
        task.setDir(request.path, request.pageArray);
        break;
    // An unknown type ends here, before exec, so no progress window opens for a job without a
    // target.
    default:
        return;
    }
    task.setOutputSize(request.outputSize);
    task.exec();
}

} // namespace output

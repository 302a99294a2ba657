/*
 * Runs each book-wide page job by building a controller on the stack, handing it the pages and
 * staying in exec() until its window closes.
 */
#include "model/book/ui/QtBookTaskServices.h"

#include "model/book/ui/RasterizeTextPIController.h"

namespace book {

void QtBookTaskServices::rasterizeAllPages(const PageList& pages)
{
    RasterizeTextPIController task;
    task.setPageArray(pages);
    task.exec();
}

void QtBookTaskServices::changeBackgroundColorOfAllPages(const PageList& pages, const ColorRGB& color)
{
    RasterizeTextPIController task;
    task.setAllPageBackColor(pages, color);
    task.exec();
}

} // namespace book

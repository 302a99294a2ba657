/*
 * Changes every page of a list in one of two ways while a worker thread drives the progress bar. A
 * setter picks the job and stores its pages, the window's load starts the worker, and runThread
 * runs the job, stores its result and reports the end. Both jobs share one loop, which hands each
 * page to a callback.
 */
#include "model/book/ui/RasterizeTextPIController.h"

#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBaseObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"

namespace {

// The bar's share taken at the start, and the share spread over the pages.
constexpr double kStartShare = 0.05;
constexpr double kPagesShare = 0.8;

} // namespace

RasterizeTextPIController::RasterizeTextPIController(QWidget* parent)
    : SelfClosingPIController(parent)
{
}

// The worker uses this object's members, so it is stopped here, before they are destroyed.
RasterizeTextPIController::~RasterizeTextPIController() { stopWorker(); }

void RasterizeTextPIController::setPageArray(const PageList& pages)
{
    m_actionType = RasterizeAllTexts;
    m_pageObjectArray = pages;
}

void RasterizeTextPIController::setAllPageBackColor(const PageList& pages, const ColorRGB& color)
{
    m_actionType = BackgroundColor;
    m_pageObjectArray = pages;
    m_backColor = color;
}

void RasterizeTextPIController::windowDidLoad() { startThread(); }

void RasterizeTextPIController::setControllTitlrString()
{
    // Only empty strings are filled in, so a title or message set beforehand is kept.
    if (m_windowTitleString.isEmpty())
        m_windowTitleString = platform::LocalizedStrings::localized(
            m_actionType == RasterizeAllTexts ? book::kStrPrgTitleRasterizing : book::kStrPrgTitleDrawBgAllPages);
    if (m_stateString.isEmpty())
        m_stateString = platform::LocalizedStrings::localized(book::kStrPrgMessage);
    PIController::setControllTitlrString();
}

void RasterizeTextPIController::runThread(std::any)
{
    m_output = m_actionType == RasterizeAllTexts ? rasterizeAllPages() : changeBackgroundColorOfAllPages();
    performEndThread();
}

void RasterizeTextPIController::forEachPage(const std::function<void(TKRPageObject&)>& work)
{
    requestIncrementPI(piMaxValue() * kStartShare);
    if (m_pageObjectArray.isEmpty())
        return;
    // With a maximum of 100 and 4 pages, the start takes 5 and each page 20, so the loop ends at
    // 85. The empty list has returned above, which avoids a division by zero.
    const double step = piMaxValue() / double(m_pageObjectArray.size()) * kPagesShare;
    // The pages are the main thread's, which draws them meanwhile: each page's
    // change is made there, the worker waiting, and the bar moves in between.
    for (const std::shared_ptr<TKRPageObject>& page : std::as_const(m_pageObjectArray)) {
        // Because the call waits, the lambda may capture work and page by reference.
        platform::runOnMainThread([&] { work(*page); }, true);
        requestIncrementPI(step);
    }
}

bool RasterizeTextPIController::rasterizeAllPages()
{
    forEachPage([](TKRPageObject& page) {
        TKRPageObject::ObjectList texts;
        for (const TKRPageObject::ObjectRef& object : page.getObjectArray()) {
            if (object->objectType() == TKRBaseObject::TextType && !object->isDescription())
                texts.append(object);
        }
        // The texts were collected first, so the page's object array is not being walked while
        // rasterizeText works on the page.
        if (!texts.isEmpty())
            page.rasterizeText(texts);
    });
    return true;
}

bool RasterizeTextPIController::changeBackgroundColorOfAllPages()
{
    const ColorRGB color = m_backColor;
    forEachPage([color](TKRPageObject& page) {
        const qsizetype areas = page.getBackColorArray().size();
        for (qsizetype j = 0; j < areas; ++j)
            page.setFillRectColor(color, j);
    });
    return true;
}

#include "autolayout/TKRAutolayoutSetPagePIController.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutolayoutPageMutableArray.h"
#include "foundation/ItemPass.h"
#include "foundation/WorkerThread.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRBoxTemplate.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRTextObject.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"


#include <algorithm>
#include <optional>

// The working values of one run; none outlives it.
struct TKRAutolayoutSetPagePIController::FillRun {
    QList<std::shared_ptr<TKRPageObject>> pages;
    // No options: the options are not applied.
    FillOptions options;
    CaptionList previousCaptions;
    CaptionList captions;
    TKRAutolayoutThumbnailItem::ItemList used;
    qsizetype cursor = 0;
    bool exhausted = false;
    double step = 0;
    // Per page, the end of the photo indexes it takes (the start is the end
    // before it): where the photos' thumbnails are made ahead of the pages.
    QList<qsizetype> photoEnds;
};

namespace {

// Where each page's photos end in the list: a shown page takes one photo per
// photo box that is neither locked nor a description box, as the fill does.
QList<qsizetype> photoEndsOfPages(const QList<std::shared_ptr<TKRPageObject>>& pages, qsizetype photos)
{
    QList<qsizetype> ends;
    qsizetype end = 0;
    for (const auto& page : pages) {
        if (page && page->showFlag())
            for (const auto& object : page->getObjectArray())
                if (object->objectType() == TKRBaseObject::BoxType && !object->isLocked() && !object->isDescription())
                    ++end;
        end = std::min(end, photos);
        ends.append(end);
    }
    return ends;
}

} // namespace

TKRAutolayoutSetPagePIController::TKRAutolayoutSetPagePIController(QWidget* parent)
    : TKRAutolayoutPageFillTask(parent)
{
}

TKRAutolayoutSetPagePIController::~TKRAutolayoutSetPagePIController()
{
    stopWorker();
    if (m_pageThumbView && m_fillThread && m_pageThumbView->operateThumbThread() == m_fillThread)
        m_pageThumbView->setOperateThumbThread(nullptr);
}

void TKRAutolayoutSetPagePIController::windowDidLoad()
{
    startThread();
}

void TKRAutolayoutSetPagePIController::startThread()
{
    // Registered here, on the main thread, before the worker exists, so that
    // the page area never reads a record the worker is writing.
    m_fillThread = std::make_shared<TKRAutolayoutFillThread>();
    if (m_pageThumbView)
        m_pageThumbView->setOperateThumbThread(m_fillThread);
    TKRAutolayoutPageFillTask::startThread();
}

void TKRAutolayoutSetPagePIController::runThread(std::any)
{
    const std::shared_ptr<TKRAutolayoutFillThread> thread = m_fillThread;
    m_output = operateThumbnailItem();
    performEndThread();
    thread->finished.store(true);
    foundation::wakeMainThread();
}

bool TKRAutolayoutSetPagePIController::isFillCancelled() const
{
    return m_fillThread && m_fillThread->cancelled.load();
}

void TKRAutolayoutSetPagePIController::incrementBar(double step)
{
    if (step > 0)
        requestIncrementPI(step);
}

bool TKRAutolayoutSetPagePIController::operateThumbnailItem()
{
    if (!m_pageThumbView)
        return false;

    FillRun run;
    platform::runOnMainThread(
        [&] {
            TKRAutolayoutPageThumbnailView& view = *m_pageThumbView;
            view.setMakeToolTipsFlag(false);
            view.updateIncreaseOrDecreasePage(m_thumbArray.size());
            view.setMakeToolTipsFlag(true);
            if (const TKRAutolayoutPageMutableArray* list = view.pageAreaArray())
                if (const auto album = list->getOrgAlbumObject())
                    run.pages = album->getPageArray();
            run.options = prepareOptions(view.isApplyOptionSettings());
            if (view.captionTextArray())
                run.previousCaptions = *view.captionTextArray();
            // Without a window the bar does not move.
            if (isWindowLoaded() && !run.pages.isEmpty())
                run.step = (piMaxValue() - valuePI()) / double(run.pages.size());
            run.photoEnds = photoEndsOfPages(run.pages, m_thumbArray.size());
        },
        true);

    fillPages(run);
    if (m_thumbArray.isEmpty())
        clearAllPages(run);

    platform::runOnMainThread(
        [&] {
            m_pageThumbView->setCaptionTextArray(run.captions);
            if (!run.used.isEmpty())
                platform::NotificationCenter::defaultCenter().post(
                    autolayout::kAutolayoutUsedImageChanged, this,
                    {{autolayout::kUsedImageThumbArrayKey, QVariant::fromValue(run.used)}});
        },
        true);
    TKRAutolayoutPageThumbnailView* view = m_pageThumbView;
    platform::runOnMainThread([view] { view->makeToolTip(); }, false);
    return true;
}

void TKRAutolayoutSetPagePIController::fillPages(FillRun& run)
{
    // The pages are the main thread's, which draws them and answers for them
    // at any moment: each page is filled there, in one waiting hand-off, and
    // the events in between keep the window and the cancel alive.
    const auto fillOne = [&](qsizetype i) {
        if (isFillCancelled())
            return false;
        const std::shared_ptr<TKRPageObject> page = run.pages.at(i);
        platform::runOnMainThread(
            [&] {
                if (page && page->showFlag())
                    fillPage(run, i, *page);
            },
            true);
        return true;
    };
    const qsizetype photos = run.photoEnds.isEmpty() ? 0 : run.photoEnds.last();
    if (m_thumbnailThreadCount == 1 || photos == 0) {
        for (qsizetype i = 0; i < run.pages.size(); ++i)
            if (!fillOne(i))
                break;
        return;
    }
    // Page i's photos are decoded on the pool while the pages before it are
    // filled; its draw then finds their pictures made (or waits for the one
    // being made).
    const TKRAutolayoutThumbnailItem::ItemList& list = m_thumbArray;
    const QList<qsizetype>& ends = run.photoEnds;
    foundation::runOrderedItemPass(
        run.pages.size(), foundation::thumbnailPassThreadCount(m_thumbnailThreadCount, photos),
        [&](qsizetype i) {
            for (qsizetype k = i == 0 ? 0 : ends.at(i - 1); k < ends.at(i); ++k) {
                if (isFillCancelled())
                    break;
                list.at(k)->makeSmallThumbnail();
            }
            return true;
        },
        [&](qsizetype i, bool) { return fillOne(i); });
}

void TKRAutolayoutSetPagePIController::fillPage(FillRun& run, qint64 index, TKRPageObject& page)
{
    page.setThumbnailRedrawFlag(false);

    applyBackground(run.options, index, page);

    if (!m_thumbArray.isEmpty()) {
        TKRPageObject::ObjectList sorted = page.getObjectArray();
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return book::compareBoxAreaIndex(*a, *b) < 0;
        });
        if (run.exhausted) {
            page.removeObjectImageWithoutDescription(sorted, 0);
        } else {
            for (qsizetype k = 0; k < sorted.size(); ++k) {
                if (isFillCancelled())
                    break;
                const TKRPageObject::ObjectRef& object = sorted.at(k);
                if (object->objectType() != TKRBaseObject::BoxType) {
                    incrementBar(run.step);
                    continue;
                }
                if (object->isLocked() || object->isDescription())
                    continue;
                const auto box = std::static_pointer_cast<TKRBoxObject>(object);
                const TKRAutolayoutThumbnailItem::ItemRef& photo = m_thumbArray.at(run.cursor);
                page.setThumbnailAtBox(box, photo->filePath(), photo->originalPath(), double(photo->rotate()));
                run.used.append(photo);
                if (++run.cursor >= m_thumbArray.size()) {
                    run.exhausted = true;
                    if (k + 1 < sorted.size())
                        page.removeObjectImageWithoutDescription(sorted, k + 1);
                    break;
                }
            }
        }
    }

    applyPageOptions(run.options, page, run.previousCaptions, run.captions, false);

    refreshPage(index, page);
    incrementBar(run.step);
}

void TKRAutolayoutSetPagePIController::clearAllPages(FillRun& run)
{
    double step = 0;
    platform::runOnMainThread(
        [&] {
            if (isWindowLoaded() && !run.pages.isEmpty())
                step = (piMaxValue() - valuePI()) / double(run.pages.size());
        },
        true);
    TKRPageObject::ObjectList previous(run.previousCaptions.begin(), run.previousCaptions.end());
    // On the main thread page by page, as the fill.
    for (qsizetype i = 0; i < run.pages.size(); ++i) {
        if (isFillCancelled())
            break;
        const std::shared_ptr<TKRPageObject> page = run.pages.at(i);
        if (!page)
            continue;
        platform::runOnMainThread(
            [&] {
                page->removeObject(previous);
                page->setThumbnailRedrawFlag(false);
                page->removeObjectImageWithoutDescription(page->getObjectArray(), 0);
                refreshPage(i, *page);
                incrementBar(step);
            },
            true);
    }
}

/*
 * Fills one page's boxes with photos and applies the autolayout options to one page or to all. A
 * caller sets the page area, and for a single page its number and photos, before one of the
 * operate methods. Each run prepares one FillOptions and hands it by reference from step to step,
 * which is how the caption number carries on. For each page the old captions are read from the
 * page area, the page is changed and refreshed, and the new captions are stored back under the
 * same index.
 */
#include "autolayout/organizer/TKROrgAutolayoutSetPagePIController.h"

#include "autolayout/AutolayoutShellServices.h"
#include "autolayout/TKRAutolayoutUserOptionData.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRBoxTemplate.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "organizer/TKROrgThumbnailItem.h"
#include "settings/AppDelegateState.h"

#include <algorithm>

namespace {

// The type test also guards the cast to TKRBoxObject in placePhotos, which is unchecked.
bool isOrgFillBox(const TKRBaseObject& object)
{
    return object.objectType() == TKRBaseObject::BoxType && !object.isLocked() && !object.isDescription();
}

} // namespace

TKROrgAutolayoutSetPagePIController::TKROrgAutolayoutSetPagePIController(QWidget* parent)
    : TKRAutolayoutPageFillTask(parent)
{
}

TKROrgAutolayoutSetPagePIController::~TKROrgAutolayoutSetPagePIController() = default;

QList<std::shared_ptr<TKRPageObject>> TKROrgAutolayoutSetPagePIController::pageList()
{
    const std::shared_ptr<TKRAlbumObject> album = autolayout::openAlbum();
    return album ? album->getPageArray() : QList<std::shared_ptr<TKRPageObject>>();
}

// Needs a page area, which operateAllPages has tested before it asks; without an operation thread
// the run counts as not cancelled.
bool TKROrgAutolayoutSetPagePIController::isAllPagesCancelled() const
{
    const auto& thread = m_pageThumbView->operateThumbThread();
    return thread && thread->cancelled.load();
}

void TKROrgAutolayoutSetPagePIController::numberAfterEarlierPages(FillOptions& run,
                                                                   const QList<std::shared_ptr<TKRPageObject>>& pages,
                                                                   qint64 pageNumber)
{
    // Only caption choice 3 is numbered; the other choices leave the sequence number alone.
    if (!run.options || run.options->captionIndex() != 3)
        return;
    // Adds to the number already in run, so it may be called only once per run. For page 2, with
    // counts of 4 and 3 on pages 0 and 1, the number rises by 7. The limit keeps a page number
    // past the end of the book within the list.
    for (qint64 i = 0; i < std::min<qint64>(pageNumber, pages.size()); ++i)
        if (pages.at(i))
            run.sequenceNumber += pages.at(i)->boxObjectCountCutDescription();
}

bool TKROrgAutolayoutSetPagePIController::operateThumbnailItem()
{
    if (!m_pageThumbView)
        return false;
    const QList<std::shared_ptr<TKRPageObject>> pages = pageList();
    // False also comes back when the page number lies outside the book or the page is null.
    if (m_nowPageNumber < 0 || m_nowPageNumber >= pages.size() || !pages.at(m_nowPageNumber))
        return false;
    TKROrgAutolayoutPageThumbnailView& view = *m_pageThumbView;
    view.setMakeToolTipsFlag(false);
    view.setMakeToolTipsFlag(true);
    FillOptions run = prepareOptions(view.isApplyOptionSettings());
    CaptionList captions;

    TKRPageObject& page = *pages.at(m_nowPageNumber);
    // Switched off before the first change, so that the background, each photo and the options do
    // not each redraw the thumbnail.
    page.setThumbnailRedrawFlag(false);
    applyBackground(run, m_nowPageNumber, page);
    placePhotos(page);
    numberAfterEarlierPages(run, pages, m_nowPageNumber);
    // Reads the page's present captions and collects the new ones in the separate list, which
    // replaces the old only after the refresh.
    applyPageOptions(run, page, view.captionTextArray(m_nowPageNumber), captions, false);
    refreshPage(m_nowPageNumber, page);
    view.setCaptionTextArray(captions, m_nowPageNumber);
    view.makeToolTip();
    return true;
}

// Takes two passes. With boxes vertical, horizontal, horizontal and photos V1, V2, H1, the first
// pass puts V1 into the first box, finds nothing for V2 and puts H1 into the second; the second
// pass gives V2 the third box.
void TKROrgAutolayoutSetPagePIController::placePhotos(TKRPageObject& page)
{
    // A copy, so boxes can be struck off as they are taken without removing them from the page.
    TKRPageObject::ObjectList sorted = page.getObjectArray();
    // The stable sort keeps objects that compare equal in the page's own order, so the same page
    // fills the same way each time.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return book::compareBoxAreaIndex(*a, *b) < 0; });
    // When set, the shape test is skipped and each photo takes the first free box.
    const bool inBoxOrder = AppDelegateState::sharedInstance().isMoveOrganizerFromTemplate();
    const auto place = [&page](const TKRPageObject::ObjectRef& object, const TKROrgThumbnailItem& photo) {
        page.setThumbnailAtBoxFromOrganizer(std::static_pointer_cast<TKRBoxObject>(object), photo.filePath(),
                                            photo.originalPath(), double(photo.rotate()));
    };

    TKROrgAutolayoutPageThumbnailView::OrgItemList leftover;
    for (const auto& photo : std::as_const(m_thumbArray)) {
        if (!photo)
            continue;
        const QSize size = photo->smallThumbCGImage().size();
        if (size.isEmpty())
            continue;
        // The small thumbnail's size stands for the photo's. Photo and box both go through
        // formFromObject with their own rotation, so the two results can be compared.
        const int shape = TKRPageObject::formFromObject(QRectF(QPointF(), QSizeF(size)), double(photo->rotate()));
        // Set in advance and taken back below when no box is found; the second pass sets it again
        // if the photo gets a box after all.
        photo->setLayoutInAutolayoutFlag(true);
        const auto box = std::find_if(sorted.begin(), sorted.end(), [&](const TKRPageObject::ObjectRef& object) {
            return isOrgFillBox(*object)
                   && (inBoxOrder || TKRPageObject::formFromObject(object->getRect(), object->getDegree()) == shape);
        });
        if (box == sorted.end()) {
            photo->setLayoutInAutolayoutFlag(false);
            leftover.append(photo);
            continue;
        }
        // Copied before the erase, which makes the iterator invalid.
        const TKRPageObject::ObjectRef taken = *box;
        sorted.erase(box);
        place(taken, *photo);
    }

    // What no box of its own shape took goes into the free boxes left, in box order.
    for (const TKRPageObject::ObjectRef& object : std::as_const(sorted)) {
        if (leftover.isEmpty())
            break;
        // The list still holds locked, description and other objects, since only taken boxes were
        // struck off. Photos still left over when it ends keep their surplus mark.
        if (!isOrgFillBox(*object))
            continue;
        const auto photo = leftover.takeFirst();
        photo->setLayoutInAutolayoutFlag(true);
        place(object, *photo);
    }
}

// Returns true even when there was nothing to work on, so the result does not tell whether the
// page changed.
bool TKROrgAutolayoutSetPagePIController::operateThumbnailItemOfCurrentPage()
{
    if (!m_pageThumbView)
        return true;
    const QList<std::shared_ptr<TKRPageObject>> pages = pageList();
    TKROrgAutolayoutPageThumbnailView& view = *m_pageThumbView;
    view.setMakeToolTipsFlag(false);
    view.setMakeToolTipsFlag(true);
    if (m_nowPageNumber < 0 || m_nowPageNumber >= pages.size() || !pages.at(m_nowPageNumber))
        return true;
    FillOptions run = prepareOptions(view.isApplyOptionSettings());
    // A single page does not run through the pages before it, so their count is added first; the
    // run over all pages reaches the same number by itself.
    numberAfterEarlierPages(run, pages, m_nowPageNumber);
    operatePageOptions(run, m_nowPageNumber, *pages.at(m_nowPageNumber), false);
    view.makeToolTip();
    return true;
}

bool TKROrgAutolayoutSetPagePIController::operateThumbnailItemOfAllPage()
{
    operateAllPages(false);
    if (m_pageThumbView)
        m_pageThumbView->makeToolTip();
    return true;
}

bool TKROrgAutolayoutSetPagePIController::operateCaptionTextOfAllPage()
{
    operateAllPages(true);
    return true;
}

void TKROrgAutolayoutSetPagePIController::operateAllPages(bool captionsOnly)
{
    if (!m_pageThumbView)
        return;
    m_pageThumbView->setMakeToolTipsFlag(false);
    m_pageThumbView->setMakeToolTipsFlag(true);
    // The numbers run on over the pages.
    FillOptions run = prepareOptions(m_pageThumbView->isApplyOptionSettings());
    const QList<std::shared_ptr<TKRPageObject>> pages = pageList();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // Asked between pages only: a page once begun is finished, and the pages already done keep
        // their changes.
        if (isAllPagesCancelled())
            break;
        // A null page is skipped but still uses its index, so later pages keep matching their
        // items.
        if (pages.at(i))
            operatePageOptions(run, i, *pages.at(i), captionsOnly);
    }
}

void TKROrgAutolayoutSetPagePIController::operatePageOptions(FillOptions& run, qint64 index, TKRPageObject& page,
                                                             bool captionsOnly)
{
    page.setThumbnailRedrawFlag(false);
    // Renewing captions must leave the background as it is.
    if (!captionsOnly)
        applyBackground(run, index, page);
    CaptionList captions;
    applyPageOptions(run, page, m_pageThumbView->captionTextArray(index), captions, captionsOnly);
    refreshPage(index, page);
    m_pageThumbView->setCaptionTextArray(captions, index);
}

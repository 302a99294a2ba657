/*
 * Offers the templates that suit one page, filters them by photo shapes or box count, and turns
 * pointer and arrow moves into notifications. The chooser first stores the catalogue, page, photos
 * and count; makeThumbnailViewArray() then copies these into a PreviewRun together with a filter
 * callback. listTemplates() supplies the candidates from the shared catalogue, and
 * previewRunFinished() selects the page's own template once the shown list is settled. Hover,
 * arrows, leaving and clicking all announce a template through post(), which works on indexes into
 * the shown list, so an index is meaningful only until the next rebuild.
 */
#include "autolayout/organizer/TKROrgAutoSelectLayoutBoxThumbnailView.h"

#include "autolayout/AutolayoutShellServices.h"
#include "autolayout/organizer/TKROrgAutolayoutPageThumbnailView.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/NotificationCenter.h"
#include "settings/TKRConfigurationData.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

// One cell of the list, and one step of the arrows.
constexpr double kOrgSelectBoxCellStep = 88;

} // namespace

TKROrgAutoSelectLayoutBoxThumbnailView::TKROrgAutoSelectLayoutBoxThumbnailView(QWidget* parent)
    : TKRSelectLayoutBoxThumbnailView(parent)
{
    keepActivePageNum(0);
    // Without tracking Qt sends move events only while a button is held, and the hover preview in
    // mouseMoveEvent() would not run.
    setMouseTracking(true);
}

TKROrgAutoSelectLayoutBoxThumbnailView::~TKROrgAutoSelectLayoutBoxThumbnailView()
{
    // The workers call back into this class: they end before it goes.
    stopThumbnailThreads();
    stopMakeBoxImageThread();
}

// ---- what the chooser hands over ----

void TKROrgAutoSelectLayoutBoxThumbnailView::setActivePageNum(qint64 page, const OrgItemList& photos)
{
    keepActivePageNum(page);
    // The photos are kept even for a negative page; makeThumbnailViewArray() then works with an
    // empty list instead.
    m_disposedThumbsArray = photos;
}

void TKROrgAutoSelectLayoutBoxThumbnailView::setAspectRatioFlag(bool aspectRatio, bool opacityAspectRatio,
                                                                bool putInSquare)
{
    m_rule = {aspectRatio, opacityAspectRatio, putInSquare};
    makeThumbnailViewArray(false, false);
}

void TKROrgAutoSelectLayoutBoxThumbnailView::setSelectBoxNum(qint64 count)
{
    // Kept here as well because makeThumbnailViewArray() reads this member for the shape counts
    // and for the filter.
    m_orgSelectBoxCount = count;
    TKRSelectLayoutBoxThumbnailView::setSelectBoxNum(count);
}

// ---- the rules ----

QVariantMap TKROrgAutoSelectLayoutBoxThumbnailView::shapesForBoxCount(const OrgItemList& photos, qint64 count)
{
    // Only the photos that can get a box are counted: of 5 photos with a count of 3, the first 3.
    const OrgItemList considered = photos.size() > count ? photos.mid(0, count) : photos;
    QVariantMap shapes = TKROrgAutolayoutPageThumbnailView::numberOfImageCnt(considered);
    if (photos.size() < count)
        shapes.insert(QStringLiteral("square"), shapes.value(QStringLiteral("square")).toLongLong() + count - photos.size());
    // Example: count 4 with 2 photos, one of them square, gives a square count of 1 + 4 - 2 = 3.
    return shapes;
}

bool TKROrgAutoSelectLayoutBoxThumbnailView::refineSelectBoxWithAspectRatio(
    const std::optional<BaseLayoutBox::Elements>& boxes, const QVariantMap& shapes, qint64 count, bool opacity)
{
    // Count 0 passes before the boxes are looked at, so even a template without an element list is
    // shown.
    if (count == 0)
        return true;
    return boxes && refineBoxWithAspectRatio(Photos{qsizetype(count), shapes}, *boxes, opacity);
}

bool TKROrgAutoSelectLayoutBoxThumbnailView::refineSelectBoxIsPutInSquare(
    const std::optional<BaseLayoutBox::Elements>& boxes, qint64 count, bool putInSquare)
{
    if (count == 0)
        return true;
    // A template without an element list is treated as having zero boxes, so it fails the size
    // test for any positive count.
    const BaseLayoutBox::Elements none;
    const BaseLayoutBox::Elements& list = boxes ? *boxes : none;
    if (list.size() != count)
        return false;
    // refineBoxWithSquare() answering true hides the template only while the switch is off.
    return putInSquare || !refineBoxWithSquare(list);
}

// ---- rebuilding ----

bool TKROrgAutoSelectLayoutBoxThumbnailView::makeThumbnailViewArray(bool makeBoxImage, bool)
{
    if (isClosing())
        return false;
    // The selection is held as shown indexes, which may stand for other templates after the
    // rebuild.
    removeSelIndexes();
    PreviewRun run;
    run.items = thumbnailArray();
    run.makeBoxImage = makeBoxImage;
    // The open album comes first; the view's own album is used only when none is open. A negative
    // page number leaves the run without a page, box areas or photos.
    std::shared_ptr<TKRAlbumObject> album = autolayout::openAlbum();
    if (!album)
        album = albumObject();
    const qint64 pageNumber = activePageNum();
    if (album && pageNumber >= 0)
        run.page = album->getPageObjectAtPage(pageNumber);
    // The page's box areas as they are now: the list fits the templates to
    // them; its own area is the page's autolayout mount area.
    if (run.page)
        run.boxAreas = run.page->getBoxAreaArray();
    run.boxAreaId = boxAreaDict().value(book::kBoxArea).toString();
    const OrgItemList photos = pageNumber >= 0 ? m_disposedThumbsArray : OrgItemList();
    const qint64 count = m_orgSelectBoxCount;
    const Rule rule = m_rule;
    const QVariantMap shapes = shapesForBoxCount(photos, count);
    // The ambiguous rule shows the exact matches first, then the others.
    run.passes = rule.opacityAspectRatio && count > 0 ? 2 : 1;
    // The filter captures copies and not the view, so a setter called while the run is going on
    // cannot change its answers halfway.
    run.shows = [rule, count, shapes](int pass, const std::optional<BaseLayoutBox::Elements>& boxes) {
        // Pass 0 asks for the exact match and pass 1 for the ambiguous one. With count 0 a single
        // pass is enough, since the filter then lets everything through.
        if (rule.aspectRatio || rule.opacityAspectRatio)
            return refineSelectBoxWithAspectRatio(boxes, shapes, count, pass > 0);
        return refineSelectBoxIsPutInSquare(boxes, count, rule.putInSquare);
    };
    removeAllToolTips();
    startPreviewRun(std::move(run));
    return true;
}

void TKROrgAutoSelectLayoutBoxThumbnailView::listTemplates(const QString& folder)
{
    // This local reference keeps the catalogue alive through the loops even if the member is given
    // a new one.
    const CatalogueRef catalogue = m_boxThumbItemDict;
    if (!catalogue)
        return;
    // Both sides are cleaned before comparing, so a trailing slash or a ".." does not spoil the
    // match. This is a comparison of text; links are not resolved.
    const QString wanted = QDir::cleanPath(folder);
    ItemList items;
    // The root folder stands for the whole catalogue: it lists the templates of every group, not
    // just those lying directly in the root.
    if (wanted == QDir::cleanPath(TKRUtils::boxRootFolderPath())) {
        for (const auto& item : catalogue->allBoxThumbItemArray())
            items.append(item);
    } else {
        for (const TKROrgAutolayoutBoxCatalogue::Folder& entry : catalogue->folders())
            if (QDir::cleanPath(entry.path) == wanted)
                for (const auto& item : entry.items)
                    items.append(item);
    }
    const bool dispose = TKRConfigurationData::sharedInstance().configurationBoolData(
        TKRConfigurationData::kBox, TKRConfigurationData::BoxKey::Relocation);
    // The items belong to the shared catalogue, so the flag is set on the same objects that other
    // readers of the catalogue see.
    for (const ItemPtr& item : std::as_const(items))
        if (auto* box = dynamic_cast<DockingBoxThumbnailItem*>(item.get()))
            box->setDispose(dispose);
    addThumbnailObjects(items);
}

void TKROrgAutoSelectLayoutBoxThumbnailView::previewRunFinished()
{
    // Looked up only now because the index depends on what the filter let through. If the page's
    // own template was filtered out, nothing is selected and the list does not scroll.
    const qint64 own = ownTemplateIndex();
    if (own < 0)
        return;
    selectOnly(own);
    updateScrollingPosition();
}

// ---- the shown templates ----

qint64 TKROrgAutoSelectLayoutBoxThumbnailView::shownIndexAt(const QPointF& point) const
{
    const ItemList shown = viewArray();
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown.at(i)->thumbnailDisps().backRect.contains(point))
            return i;
    return -1;
}

qint64 TKROrgAutoSelectLayoutBoxThumbnailView::ownTemplateIndex() const
{
    if (m_boxTemplateFilePath.isEmpty())
        return -1;
    const ItemList shown = viewArray();
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown.at(i)->filePath() == m_boxTemplateFilePath)
            return i;
    return -1;
}

void TKROrgAutoSelectLayoutBoxThumbnailView::selectOnly(qint64 shownIndex)
{
    // The current index is set along with the selection, since updateScrollingPosition() and the
    // arrow handling read the current index.
    setSelIndexArrayPtr({shownIndex});
    setCurrentIndex(shownIndex);
    setSelectState();
    update();
}

void TKROrgAutoSelectLayoutBoxThumbnailView::post(const QString& name, qint64 shownIndex)
{
    const ItemList shown = viewArray();
    // The -1 that shownIndexAt() gives for a point outside the cells ends here, so callers may
    // pass it on unchecked.
    if (shownIndex < 0 || shownIndex >= shown.size())
        return;
    // The variant holds exactly the shared pointer type declared as a meta-type in the header; a
    // receiver has to ask for that same type.
    auto item = std::dynamic_pointer_cast<DockingBoxThumbnailItem>(shown.at(shownIndex));
    if (!item)
        return;
    platform::NotificationCenter::defaultCenter().post(
        name, this, {{kBoxThumbItemKey, QVariant::fromValue(item)}, {kBoxAreaIndexKey, boxAreaIndex()}});
}

void TKROrgAutoSelectLayoutBoxThumbnailView::postDisplay(qint64 shownIndex)
{
    post(kDisplayBoxThumbItem, shownIndex);
}

// ---- scrolling ----

void TKROrgAutoSelectLayoutBoxThumbnailView::setScrollingPosition(bool left)
{
    DockingGridOwner* owner = gridOwner();
    if (!owner)
        return;
    // With the visible part starting at 176, left asks for 88 and right for 264.
    const QRectF visible = visibleRect();
    owner->scrollHorizontallyTo(visible.x() + (left ? -kOrgSelectBoxCellStep : kOrgSelectBoxCellStep));
}

void TKROrgAutoSelectLayoutBoxThumbnailView::updateScrollingPosition()
{
    DockingGridOwner* owner = gridOwner();
    const qint64 current = currentIndex();
    if (!owner || current < 0)
        return;
    const double start = double(current) * kOrgSelectBoxCellStep;
    const QRectF visible = visibleRect();
    // Scrolls when the cell begins left of the visible part or does not fit whole before its right
    // edge. With 200 to 500 visible, index 5 starts at 440 and has 60 left, less than 88, so it
    // scrolls to 440; index 3 at 264 has 236 and stays.
    if (visible.x() > start || visible.right() - start < kOrgSelectBoxCellStep)
        owner->scrollHorizontallyTo(start);
}

// ---- keys and mouse ----

bool TKROrgAutoSelectLayoutBoxThumbnailView::performKeyEquivalent(QKeyEvent* event)
{
    // Taken before the base class handles the key, so that an arrow press that moves nothing, as
    // at the end of the list, posts no preview.
    const qint64 before = currentIndex();
    const bool handled = TKRSelectLayoutBoxThumbnailView::performKeyEquivalent(event);
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Every arrow move, Shift ones included, shows the new current template.
    if (handled && arrow && currentIndex() >= 0 && currentIndex() != before) {
        postDisplay(currentIndex());
        updateScrollingPosition();
    }
    return handled;
}

void TKROrgAutoSelectLayoutBoxThumbnailView::mouseMoveEvent(QMouseEvent* event)
{
    // With a button held the move is left to the base class and previews nothing.
    if (event->buttons() != Qt::NoButton) {
        TKRSelectLayoutBoxThumbnailView::mouseMoveEvent(event);
        return;
    }
    const qint64 over = shownIndexAt(event->position());
    // Moves within the same cell stop here, so a template is announced once per entry and not for
    // each mouse event.
    if (over == m_mouseOverThumbNumber)
        return;
    m_mouseOverThumbNumber = over;
    // Between cells the number is already stored as -1, so going back to the same template
    // previews it again, while the last selection stays.
    if (over < 0)
        return;
    postDisplay(over);
    selectOnly(over);
    postSelectThumbnail();
}

void TKROrgAutoSelectLayoutBoxThumbnailView::leaveEvent(QEvent* event)
{
    // Forgotten so that coming back onto the same cell counts as a new entry.
    m_mouseOverThumbNumber = -1;
    const qint64 own = ownTemplateIndex();
    if (own >= 0) {
        postDisplay(own);
        selectOnly(own);
        updateScrollingPosition();
    }
    TKRSelectLayoutBoxThumbnailView::leaveEvent(event);
}

void TKROrgAutoSelectLayoutBoxThumbnailView::mouseDown(QMouseEvent* event, int clickCount)
{
    m_isDown = true;
    // A press never applies a template; mouseUp() does that. Here only a single left press inside
    // the message area has a further effect.
    if (event->button() != Qt::LeftButton || clickCount == 2)
        return;
    const QPointF point = event->position();
    m_seletionPoint = point;
    if (msgArea().contains(point)) {
        // Tells mouseUp() that this click belongs to the message, so its release neither applies a
        // template nor closes the chooser.
        m_isMouseDownPainBoxAreaMsg = true;
        platform::NotificationCenter::defaultCenter().post(kSelectMessageArea, this);
        if (DockingGridOwner* owner = gridOwner())
            owner->horizonScrollUpdate();
    }
}

void TKROrgAutoSelectLayoutBoxThumbnailView::mouseUp(QMouseEvent* event)
{
    // Calls BaseThumbnailView directly, which steps over any handling of the release in the
    // strip's own class.
    BaseThumbnailView::mouseUp(event);
    // Read and cleared in one step, so the mark cannot carry over to the next click.
    const bool fromMessage = std::exchange(m_isMouseDownPainBoxAreaMsg, false);
    if (fromMessage)
        return;
    // The template under the release counts, not the one under the press. A release outside every
    // cell posts nothing but still runs the close action.
    post(kLayoutBoxThumbItem, shownIndexAt(event->position()));
    if (m_closeAction)
        m_closeAction();
}

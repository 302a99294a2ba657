/*
 * Builds the template catalogue on a worker and lays pages out with the template that suits their
 * photos. Each build gets a number and a cancel flag of its own; its result is queued to the main
 * thread, which swaps it in only if no newer build has started. setBoxesOfPageView clears the
 * page, has serchBoxDataWithAspectRatio pick a template by photo count and shapes, and then fills
 * the page.
 */
#include "autolayout/organizer/TKROrgAutolayoutPageThumbnailView.h"

#include "autolayout/TKRAutolayoutPageLayouts.h"
#include "foundation/BoxShape.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_layoutChoice.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "organizer/TKROrgThumbnailItem.h"
#include "palettes/DockingBoxThumbnailItem.h"
#include "platform/MainThread.h"

#include <QVariantList>

// ---- the catalogue ----

void TKROrgAutolayoutPageThumbnailView::createBoxThumbnailItems()
{
    // The old build keeps its own flag, set for good, while the new build gets a fresh one; a
    // shared flag reset to false could let the old build carry on.
    if (m_catalogueCancelled)
        m_catalogueCancelled->store(true);
    // The build never waits for the main thread, so joining it serves nothing.
    m_catalogueWorker.join();
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_catalogueCancelled = cancelled;
    // From here until the swap, started is ahead of swapped, and waitForBoxThumbnailItems waits
    // for exactly that gap to close.
    const quint64 generation = ++m_life->started;
    const QString root = TKRUtils::boxRootFolderPath();
    // The queued hand-off can run after the view is gone. It therefore holds this shared record,
    // whose view pointer is then null, and not the view itself.
    const std::shared_ptr<ViewLife> life = m_life;
    m_catalogueWorker.start([root, cancelled, life, generation] {
        // Built whole into a new catalogue; the main thread swaps it in.
        auto built = std::make_shared<const TKROrgAutolayoutBoxCatalogue>(
            TKROrgAutolayoutBoxCatalogue::build(root, [&cancelled] { return cancelled->load(); }));
        if (cancelled->load())
            return;
        platform::runOnMainThread(
            [life, built, generation] {
                if (life->view)
                    life->view->swapInCatalogue(built, generation);
            },
            false);
        // Lets a main thread waiting in waitForBoxThumbnailItems take up the hand-off just queued.
        foundation::wakeMainThread();
    });
}

void TKROrgAutolayoutPageThumbnailView::swapInCatalogue(const CatalogueRef& catalogue, quint64 generation)
{
    // A build that a newer one replaced hands over nothing.
    if (generation != m_life->started)
        return;
    {
        // The lock covers just the pointer swap. A reader that took the former catalogue keeps it
        // alive through its own reference.
        std::lock_guard<std::mutex> lock(m_catalogueMutex);
        m_boxThumbItemDict = catalogue;
    }
    // Set after the catalogue, so whoever waited for this number finds the new one in force.
    m_life->swapped = generation;
}

void TKROrgAutolayoutPageThumbnailView::waitForBoxThumbnailItems()
{
    const std::shared_ptr<ViewLife> life = m_life;
    // With no build ever started both numbers are 0 and this returns at once. If build 2 replaced
    // build 1, the wait lasts until number 2 is swapped in. The condition reads the local record,
    // not the view, because serving the main thread can run other code.
    foundation::serveMainThreadUntil([&life] { return life->swapped == life->started; });
}

TKROrgAutolayoutPageThumbnailView::CatalogueRef TKROrgAutolayoutPageThumbnailView::boxThumbItemDict() const
{
    std::lock_guard<std::mutex> lock(m_catalogueMutex);
    return m_boxThumbItemDict;
}

QList<TKROrgAutolayoutBoxCatalogue::ItemRef> TKROrgAutolayoutPageThumbnailView::allBoxThumbItemArray() const
{
    // Relies on a catalogue being set, if only an empty one, before the first build ends.
    return boxThumbItemDict()->allBoxThumbItemArray();
}

// ---- shapes and the layout choice ----

QVariantMap TKROrgAutolayoutPageThumbnailView::numberOfImageCnt(const OrgItemList& photos)
{
    // The three counts can add up to less than the number of photos. Of five photos with one
    // lacking a thumbnail four are counted, yet isOrgLayoutFit still asks for five boxes.
    qint64 square = 0;
    qint64 vertical = 0;
    qint64 horizontal = 0;
    for (const OrgItemRef& photo : photos) {
        if (!photo)
            continue;
        const QSize size = photo->smallThumbCGImage().size();
        if (size.isEmpty())
            continue;
        switch (foundation::boxShape(QRectF(QPointF(), QSizeF(size)), double(photo->rotate()))) {
        case foundation::BoxShape::Square: ++square; break;
        case foundation::BoxShape::Vertical: ++vertical; break;
        case foundation::BoxShape::Horizontal: ++horizontal; break;
        }
    }
    return {{QStringLiteral("square"), square},
            {QStringLiteral("vertical"), vertical},
            {QStringLiteral("horizontal"), horizontal}};
}

namespace {

// The template's boxes on the page as the shape test takes them.
QVariantList orgLayoutBoxList(const BaseLayoutBox::Elements& elements)
{
    QVariantList boxes;
    boxes.reserve(elements.size());
    for (const BaseLayoutBox::Element& element : elements)
        boxes.append(QVariantMap{{QStringLiteral("rect"), element.rect}, {QStringLiteral("degree"), element.degree}});
    return boxes;
}

// Tests 3 to 5 of a candidate: its box id is the area's (letter case
// counts), it has a box per photo and the boxes suit the photos' shapes.
bool isOrgLayoutFit(const DockingBoxThumbnailItem& item, const QString& areaId, qsizetype photoCount,
                    const QVariantMap& shapes, bool loose)
{
    if (item.boxInfoDic().value(QStringLiteral("information")).value(QStringLiteral("boxid")) != areaId)
        return false;
    const std::optional<BaseLayoutBox::Elements> elements = item.layoutBox().boxInfoArray();
    // A template without a box list counts as 0 boxes and is turned down, since the caller never
    // gets here without photos.
    const qsizetype boxCount = elements ? elements->size() : 0;
    if (boxCount != photoCount)
        return false;
    return TKRUtils::refineBoxWithOpacityAspectRatio(elements ? orgLayoutBoxList(*elements) : QVariantList(), shapes,
                                                     loose);
}

} // namespace

bool TKROrgAutolayoutPageThumbnailView::serchBoxDataWithAspectRatio(TKRPageObject& page, const OrgItemList& photos)
{
    if (photos.isEmpty())
        return true;
    const QVariantList& boxAreas = page.getBoxAreaArray();
    // A page without box areas has nowhere to put a template.
    if (boxAreas.isEmpty())
        return false;
    const QVariantMap firstArea = boxAreas.first().toMap();
    const QString areaId = firstArea.value(book::kBoxArea).toString();
    const QRectF mount = autolayout::boxAreaMountRect(page, firstArea);
    const QPointF centre(mount.x() + mount.width() * 0.5, mount.y() + mount.height() * 0.5);
    const QVariantMap shapes = numberOfImageCnt(photos);
    const QList<TKROrgAutolayoutBoxCatalogue::ItemRef> candidates = allBoxThumbItemArray();

    TKROrgAutolayoutBoxCatalogue::ItemRef chosen;
    // The strict pass goes first over the whole catalogue, so a strict match in seventh place
    // beats a loose one in second. Within a pass the catalogue's order decides.
    for (const auto& item : candidates) {
        BaseLayoutBox& layoutBox = item->layoutBox();
        if (!layoutBox.isVisible(boxAreas))
            continue;
        layoutBox.makeBoxImage(page);
        if (isOrgLayoutFit(*item, areaId, photos.size(), shapes, false)) {
            chosen = item;
            break;
        }
    }
    // The loose pass does not ask isVisible; the box id test alone ties a template to the page's
    // area.
    for (qsizetype i = 0; !chosen && i < candidates.size(); ++i) {
        const auto& item = candidates.at(i);
        // A box list made earlier, for this page or another, serves.
        if (!item->layoutBox().isMakeImage())
            item->layoutBox().makeBoxImage(page);
        if (isOrgLayoutFit(*item, areaId, photos.size(), shapes, true))
            chosen = item;
    }
    if (!chosen)
        return false;
    page.setBoxTemplateFilePath(chosen->filePath());
    page.setLayoutBox(chosen->boxInfoDic(), centre, false, false, false, nullptr, 0);
    return true;
}

void TKROrgAutolayoutPageThumbnailView::setBoxesOfPageView(qint64 pageIndex, bool isRreposition)
{
    TKROrgAutolayoutPageThumbnailPageItem* item = orgPageItemAt(pageIndex);
    if (!item || !item->pageObj())
        return;
    const std::shared_ptr<TKRPageObject> page = item->pageObj();
    const bool relayout = isRreposition && !m_isTemplateFlag;
    if (relayout)
        page->removeAllObject();
    // The photos come from the page item and not from the page's objects, so they survive
    // removeAllObject.
    const OrgItemList photos = item->thumbItems();
    page->setThumbnailRedrawFlag(false);
    if (relayout)
        serchBoxDataWithAspectRatio(*page, photos);
    // Runs whether or not a template was found; the answer of the search is not needed here.
    setBoxThumbnails(photos, pageIndex);
    // Numbers run over every page's photos.
    if (isNumberedCaptions())
        setCaptionTextOfAllPage();
    // Nothing between switching the flag off and this line may return early, or the page would be
    // left with its redraw flag off.
    page->setThumbnailRedrawFlag(true);
    update();
}

/*
 * Puts boxes on album pages from template files and reads back which photos those boxes hold.
 * Template lists come from boxArrayOfFolderPath in a fixed order; placeBoxesForPhotoCount hands
 * them to serchBoxData, which either places an exact fit or leaves the nearest smaller template
 * for its caller to place. setBoxOfOrganizer drives this page by page and holds rendering back
 * until a page is complete. Photo indexes are running counts over the shown pages in album order,
 * so the show flags must be settled before the functions that fill, report or mark pages run.
 */
#include "autolayout/TKRAutolayoutPageLayouts.h"

#include "autolayout/TKRAutolayoutPageMutableArray.h"
#include "autolayout/TKRAutolayoutPageThumbnailPageItem.h"
#include "autolayout/TKRAutolayoutThumbnailItem.h"
#include "foundation/ThumbListing.h"
#include "foundation/TKRUtils_layoutChoice.h"
#include "foundation/TKRUtils_units.h"
#include "model/book/BookKeys.h"
#include "model/book/TKROrganizerData.h"
#include "model/objects/TKRBoxObject.h"

#include <QDir>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>

Q_LOGGING_CATEGORY(autolayoutPageLayoutLog, "vz.autolayout.layouts")

namespace autolayout {

namespace {

// Pixels, the unit the page's spec gives its box areas in.
constexpr int kPageLayoutPixelUnit = 3;

QPointF pageLayoutCentre(const QRectF& rect)
{
    return {rect.x() + rect.width() * 0.5, rect.y() + rect.height() * 0.5};
}

// One dotted component is enough, so a plain file inside a dotted folder is hidden too: "a/.b/c"
// is left out, "a/b.c" is kept.
bool isPageLayoutHiddenPath(const QString& relativePath)
{
    const QStringList names = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::any_of(names.begin(), names.end(),
                       [](const QString& name) { return name.startsWith(QLatin1Char('.')); });
}

// Places a template with neither mirror nor move of the boxes there.
void placePageLayoutTemplate(TKRPageObject& page, const TKRBoxTemplate::Template& info, const QPointF& centre)
{
    int status = TKRPageObject::LayoutDone;
    page.setLayoutBox(info, centre, false, false, false, &status, 0);
}

// A photo box that takes photos in the fill.
bool isPageLayoutFillBox(const TKRBoxObject& box)
{
    return box.objectType() == TKRBaseObject::BoxType && !box.isLocked() && !box.isDescription();
}

// The item's preview follows its page, rendered once.
void redrawPageLayoutItem(TKRPageObject& page, TKRAutolayoutPageThumbnailPageItem* item)
{
    // Callers that place boxes keep this flag off meanwhile, so it has to be on again before the
    // redraw is asked for. The preview is read last, to get the picture with the new boxes.
    page.setThumbnailRedrawFlag(true);
    page.thumbnailRedraw();
    if (item)
        item->setPagePreview(page.thumbnailData());
}

// A position in this list counts shown pages only and is not an album index: with page 1 of 0, 1,
// 2 hidden, position 1 is album page 2.
QList<TKRAutolayoutPageMutableArray::ItemRef> shownPageItems(const TKRAutolayoutPageMutableArray& pages)
{
    QList<TKRAutolayoutPageMutableArray::ItemRef> shown;
    for (const auto& item : pages.array())
        if (item && item->pageObj() && item->pageObj()->showFlag())
            shown.append(item);
    return shown;
}

} // namespace

QList<TemplateFile> templateFilesUnder(const QString& folder)
{
    QStringList files;
    foundation::ThumbFolderWalk walk;
    walk.recursive = true;
    walk.cancelled = [] { return false; };
    walk.file = [&files](const QString& path) {
        files.append(path);
        return true;
    };
    walk.folderEntered = [](const QString&) {};
    foundation::walkThumbnailFolder(folder, walk);

    // Relative paths sorted, so that templates always meet in the same order.
    const QDir root(folder);
    QList<TemplateFile> relative;
    for (const QString& path : files) {
        // The test for dotted names uses the path below the root, so a dotted folder above the
        // root does not hide everything in it.
        const QString sub = root.relativeFilePath(path);
        if (!isPageLayoutHiddenPath(sub))
            relative.append({sub, path});
    }
    // QString's operator< compares character codes, not numbers or locale order: "10.xml" comes
    // before "2.xml", and "Z" before "a". The order matters beyond looks, because serchBoxData
    // takes the first of several templates with equal counts.
    std::sort(relative.begin(), relative.end(),
              [](const TemplateFile& a, const TemplateFile& b) { return a.relativePath < b.relativePath; });
    return relative;
}

BoxTemplateList boxArrayOfFolderPath(const QString& folder)
{
    BoxTemplateList templates;
    for (const TemplateFile& file : templateFilesUnder(folder)) {
        foundation::FileError error;
        if (std::optional<TKRBoxTemplate::Template> info = TKRBoxTemplate::readBoxTemplateFile(file.path, &error))
            templates.append(*info);
    }
    return templates;
}

QRectF boxAreaMountRect(const TKRPageObject& page, const QVariantMap& boxArea)
{
    // The union is taken while the areas are still in pixels. Only the result is converted, with
    // the page's own dpi, since a pixel has no fixed length without it.
    const QRectF pixels = TKRBoxTemplate::getAllBoxMountArea(boxArea.value(book::kBoxMountArea).toList());
    return TKRUtils::convertMicroMUnitFrom(kPageLayoutPixelUnit, pixels, page.getDpi());
}

// best is both input and output: its box count is the mark a smaller template has to beat, so one
// best can be carried through several lists. For 5 photos and matching templates of 2, 4, 4 and 6
// boxes, best goes from the 2 to the first 4, the second 4 is not larger, the 6 is too big, and
// the answer is false. A template of 5 would be placed on the spot.
bool serchBoxData(TKRPageObject& page, const QStringList& photos, const BoxTemplateList& templates,
                  TKRBoxTemplate::Template& best)
{
    const qint64 photoCount = photos.size();
    if (photoCount == 0)
        return true;
    const QVariantList& boxAreas = page.getBoxAreaArray();
    if (boxAreas.isEmpty())
        return false;
    qint64 bestCount = TKRBoxTemplate::getBoxCount(best);
    for (const QVariant& areaValue : boxAreas) {
        const QVariantMap boxArea = areaValue.toMap();
        const QString areaId = boxArea.value(book::kBoxArea).toString();
        for (const TKRBoxTemplate::Template& info : templates) {
            // A template belongs to one kind of box area. One whose id is not this area's is
            // passed over even when its count fits.
            if (info.value(QStringLiteral("information")).value(QStringLiteral("boxid")) != areaId)
                continue;
            const qint64 count = TKRBoxTemplate::getBoxCount(info);
            if (count == photoCount) {
                // An exact fit is placed here and best keeps whatever it held, so after true the
                // caller must not place best as well.
                placePageLayoutTemplate(page, info, pageLayoutCentre(boxAreaMountRect(page, boxArea)));
                return true;
            }
            if (count < photoCount && count > bestCount) {
                best = info;
                bestCount = count;
            }
        }
    }
    return false;
}

void placeBoxesForPhotoCount(TKRPageObject& page, const QStringList& photos, const BoxTemplateList& autolayoutTemplates,
                             const BoxTemplateList& boxTemplates)
{
    // The old boxes go before the search, because serchBoxData may place its template straight
    // away. With no photos the search answers true at once, so the page stays cleared.
    page.removeAllBoxObjectWithOutDescriptionObject();
    TKRBoxTemplate::Template best;
    // The second list is searched only when the first has no exact fit, and best carries over. For
    // 5 photos, an autolayout template of 3 loses to a layout-box template of 4, but one of 4 is
    // kept against another 4. An exact fit in the second list wins over either.
    if (serchBoxData(page, photos, autolayoutTemplates, best) || serchBoxData(page, photos, boxTemplates, best))
        return;
    // The first box area takes the largest smaller template, and free boxes the
    // photos it cannot hold; a page without box areas takes nothing.
    const QVariantList& boxAreas = page.getBoxAreaArray();
    if (boxAreas.isEmpty())
        return;
    const QRectF mount = boxAreaMountRect(page, boxAreas.constFirst().toMap());
    const qint64 placed = TKRBoxTemplate::getBoxCount(best);
    // The length is what the template leaves over: 7 photos and a template of 4 boxes give 3
    // entries. It must not go below zero, as mid() reads a length of -1 as the whole list.
    const QStringList rest = photos.mid(0, std::max<qsizetype>(0, photos.size() - placed));
    if (!best.isEmpty())
        placePageLayoutTemplate(page, best, pageLayoutCentre(mount));
    if (!rest.isEmpty())
        page.setEmptyBox(rest, mount.topLeft(), best.isEmpty() ? 1 : best.size() + 1);
}

// Position i counts shown pages, so a hidden page uses up no entry and keeps its boxes. value(i)
// gives an empty list past the end: with 3 shown pages and 2 entries, the third page is cleared of
// its photo boxes.
void setBoxOfOrganizer(const TKRAutolayoutPageMutableArray& pages, const QList<QStringList>& allotment,
                       const BoxTemplateList& autolayoutTemplates, const BoxTemplateList& boxTemplates)
{
    const auto shown = shownPageItems(pages);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const auto& item = shown.at(i);
        TKRPageObject& page = *item->pageObj();
        // Rendered once, after all its boxes are placed.
        page.setThumbnailRedrawFlag(false);
        placeBoxesForPhotoCount(page, allotment.value(i), autolayoutTemplates, boxTemplates);
        redrawPageLayoutItem(page, item.get());
    }
}

bool setLayoutBoxThumbnail(const AlbumPageList& albumPages, const TKRAutolayoutPageMutableArray& pages,
                           const QList<LayoutSetEntry>& entries)
{
    if (entries.isEmpty())
        return false;
    // One cursor moves forward through the entries while b walks the album, which is why the
    // entries must be in page order. With page numbers 2, 0 the entry for 0 would not be reached,
    // as the cursor still waits for 2 when b is 0.
    qsizetype cursor = 0;
    for (qsizetype b = 0; b < albumPages.size(); ++b) {
        const auto& page = albumPages.at(b);
        if (!page)
            continue;
        page->setThumbnailRedrawFlag(false);
        if (cursor < entries.size() && entries.at(cursor).pageNo == b) {
            const QString& path = entries.at(cursor).filePath;
            ++cursor;
            const QVariantList& boxAreas = page->getBoxAreaArray();
            foundation::FileError error;
            // info has a value only when boxAreas is not empty, and constFirst below depends on
            // that.
            const std::optional<TKRBoxTemplate::Template> info =
                path.isEmpty() || boxAreas.isEmpty() ? std::nullopt
                                                     : TKRBoxTemplate::readBoxTemplateFile(path, &error);
            if (info)
                placePageLayoutTemplate(*page, *info,
                                        pageLayoutCentre(boxAreaMountRect(*page, boxAreas.constFirst().toMap())));
            // This runs for an entry whose template did not read as well. The same index b serves
            // both lists, so items must stand in album order; a missing item comes back null and
            // only the page is redrawn.
            redrawPageLayoutItem(*page, pages.objectAtIndex(b).get());
        }
        page->setThumbnailRedrawFlag(true);
    }
    return true;
}

// The item keeps only the number of the arrangement; both orders are worked out from it and the
// box count each time. The number must therefore be reset when the page's boxes change, or the old
// order would not describe what the page shows.
bool changePagePhotoArrangement(TKRAutolayoutPageThumbnailPageItem& item)
{
    const std::shared_ptr<TKRPageObject> page = item.pageObj();
    if (!page)
        return false;
    const int count = int(page->objectCountCutDescription(TKRBaseObject::BoxType));
    if (count < 2)
        return false;
    const int current = int(std::max<qint64>(0, item.sortThumbCnt()));
    // The numbers run from 0 to getMaxNumber(count) - 1 and then wrap. If three boxes have 6
    // arrangements, 4 leads to 5 and 5 back to 0; a stored number beyond the range also returns to
    // 0.
    const int next = current < TKRUtils::getMaxNumber(count) - 1 ? current + 1 : 0;
    item.setSortThumbCnt(next);
    // The page already shows the photos in the current arrangement, so the move needs the order
    // they are in as well as the one they are to get.
    const QList<int> oldOrder = TKRUtils::sortIndexArray(current, count);
    const QList<int> newOrder = TKRUtils::sortIndexArray(next, count);
    if (!oldOrder.isEmpty() && !newOrder.isEmpty()) {
        QList<qint64> oldIndexes(oldOrder.begin(), oldOrder.end());
        const QList<qint64> newIndexes(newOrder.begin(), newOrder.end());
        page->sortPageThumbnails(newIndexes, oldIndexes, false);
    }
    item.setPagePreview(page->thumbnailData());
    return true;
}

// Boxes without a photo are included and stay in the page's list order. A position here therefore
// need not match one in allThumbnailFilePathArray, which sorts the boxes and leaves empty ones
// out.
TKRPageObject::ObjectList allThumbnailBoxObject(const AlbumPageList& albumPages)
{
    TKRPageObject::ObjectList boxes;
    for (const auto& page : albumPages) {
        if (!page || !page->showFlag())
            continue;
        for (const auto& object : page->getObjectArray())
            if (object && object->objectType() == TKRBaseObject::BoxType && !object->isLocked()
                && !object->isDescription())
                boxes.append(object);
    }
    return boxes;
}

QStringList allThumbnailFilePathArray(const AlbumPageList& albumPages)
{
    QStringList paths;
    for (const auto& page : albumPages) {
        if (!page || !page->showFlag())
            continue;
        // The sort works on a local list, so the page's own box order stays as it is. It is
        // stable, so boxes that compare equal keep their list order and repeated calls give the
        // same sequence.
        QList<TKRPageObject::BoxRef> boxes = page->boxObjectArrayWithDescription(false);
        std::stable_sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) {
            return book::compareBoxAreaIndex(*a, *b) < 0;
        });
        // An empty box adds nothing, so a position in the result is not a box index. A photo used
        // in two boxes is listed twice.
        for (const auto& box : boxes)
            if (isPageLayoutFillBox(*box) && box->hasImage())
                paths.append(box->imageOriginalPath());
    }
    return paths;
}

QList<QList<std::shared_ptr<TKROrganizerData>>> sortedThumbnailsAtOrganizerData(const AlbumPageList& albumPages)
{
    QList<QList<std::shared_ptr<TKROrganizerData>>> lists;
    for (const auto& page : albumPages) {
        QList<std::shared_ptr<TKROrganizerData>> records;
        // The set starts anew for each page: a photo shown twice on one page gives one record,
        // taken from the first box, while a photo on two pages gives one on each.
        QSet<QString> listed;
        if (page) {
            for (const auto& box : page->boxObjectArray()) {
                if (!isPageLayoutFillBox(*box) || !box->hasImage() || listed.contains(box->imageOriginalPath()))
                    continue;
                listed.insert(box->imageOriginalPath());
                auto record = std::make_shared<TKROrganizerData>();
                record->setOriginalPath(box->imageOriginalPath());
                record->setCachePath(box->imagePath());
                record->setRotation(box->offsetRotateDegree());
                records.append(record);
            }
        }
        // Null pages and pages without photos add an empty list too, which keeps entry i in step
        // with album page i.
        lists.append(records);
    }
    return lists;
}

ActivePageReport activePageReport(const TKRAutolayoutPageMutableArray& pages, qint64 currentPageNumber)
{
    ActivePageReport report;
    const TKRAutolayoutPageMutableArray::ItemRef current = pages.objectAtIndex(currentPageNumber);
    if (!current || !current->pageObj() || !current->pageObj()->showFlag())
        return report;
    // The photos are poured into the shown pages in album order, one per box
    // that takes photos, so the page's first index is the count before it.
    qint64 next = 0;
    // With shown pages of 3 and 2 boxes before it, the current page starts at index 5. The count
    // used here and the test in the loop below must accept the same boxes, or the indexes would
    // drift.
    for (qint64 i = 0; i < currentPageNumber; ++i) {
        const auto item = pages.objectAtIndex(i);
        if (item && item->pageObj() && item->pageObj()->showFlag())
            next += item->pageObj()->objectCountCutDescription(TKRBaseObject::BoxType);
    }
    for (const auto& box : current->pageObj()->boxObjectArray()) {
        // The two lists do not run in parallel. An empty box that takes photos gets an index but
        // no item, and a locked box with a photo gets an item but no index. For next at 5 and
        // boxes locked with photo, open with photo, open and empty, the report has 2 items and the
        // indexes 5 and 6.
        if (isPageLayoutFillBox(*box))
            report.indexes.append(next++);
        if (!box->hasImage())
            continue;
        auto photo = std::make_shared<TKRAutolayoutThumbnailItem>();
        photo->setOriginalPath(box->imageOriginalPath());
        photo->setImageFilePath(box->imagePath());
        if (!box->imageOriginalPath().isEmpty())
            photo->setLayoutFlag(true);
        report.items.append(photo);
    }
    return report;
}

PageSelectionMarks changeMultiSelect(const TKRAutolayoutPageMutableArray& pages, bool mark,
                                     const std::optional<QStringList>& selectedPaths,
                                     const QList<qint64>& selectedIndexes)
{
    PageSelectionMarks marks;
    const QSet<qint64> indexes(selectedIndexes.begin(), selectedIndexes.end());
    // start is the index of the page's first box, so a page covers start to start + count - 1.
    // Shown pages of 3 and 2 boxes cover 0 to 2 and 3 to 4, and a selected index 4 falls on the
    // second.
    qint64 start = 0;
    for (const auto& item : shownPageItems(pages)) {
        TKRPageObject& page = *item->pageObj();
        page.setMutiActive(false);
        if (!mark)
            continue;
        const QList<TKRPageObject::BoxRef> boxes = page.boxObjectArrayWithDescription(false);
        const qint64 count = boxes.size();
        bool inRange = false;
        for (qint64 i = start; i < start + count && !inRange; ++i)
            inRange = indexes.contains(i);
        bool matched = false;
        // Both tests are needed: a photo used on several pages matches by path on each, and the
        // index range tells which of them was meant.
        if (inRange) {
            if (!selectedPaths) {
                qCWarning(autolayoutPageLayoutLog, "Error _selectedThumbFilePath is nil!");
                page.setMutiActive(false);
            } else {
                for (const auto& box : boxes) {
                    const auto selected = [&](const QString& path) {
                        return !path.isEmpty() && selectedPaths->contains(path);
                    };
                    // Either path may match, and empty ones are ruled out so that a box without a
                    // photo does not match an empty entry in the selection.
                    if (selected(box->imageOriginalPath()) || selected(box->imagePath())) {
                        page.setMutiActive(true);
                        marks.boxes.append(box);
                        matched = true;
                    }
                }
            }
        }
        // A match marks the page's whole range, not just the matching boxes: one hit on a page
        // covering 3 to 4 adds both 3 and 4.
        if (matched)
            for (qint64 i = start; i < start + count; ++i)
                marks.indexes.append(i);
        // The range moves on for pages without a match too, otherwise later pages would be
        // compared with the wrong indexes.
        start += count;
    }
    return marks;
}

} // namespace autolayout

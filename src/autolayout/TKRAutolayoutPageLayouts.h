#pragma once

#include "model/book/TKRBoxTemplate.h"
#include "model/book/TKRPageObject.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TKRAutolayoutPageMutableArray;
class TKRAutolayoutPageThumbnailPageItem;
class TKRAutolayoutThumbnailItem;
class TKROrganizerData;

// How the pages of the autolayout's page area get their boxes, and what the
// page area reports about the photos in them. The page view calls these on
// the main thread, as the album's pages.
//
// A page's box area is a record of its spec (book::kBoxArea with its id,
// book::kBoxMountArea with its mount areas); templates are placed at the
// centre of a box area's mount rectangle, in micrometres.
namespace autolayout {

using BoxTemplateList = QList<TKRBoxTemplate::Template>;

// The files under the folder, its sub-folders included, each folder entered
// once however many links lead to it, sorted by their paths relative to the
// folder; entries with a name beginning with "." are left out.
struct TemplateFile {
    QString relativePath;
    QString path;
};
QList<TemplateFile> templateFilesUnder(const QString& folder);
// Every template under the folder in that order; files that do not read are
// skipped.
BoxTemplateList boxArrayOfFolderPath(const QString& folder);

// The union of the box area's mount areas, in micrometres at the page's dpi.
QRectF boxAreaMountRect(const TKRPageObject& page, const QVariantMap& boxArea);

// Places the first template whose box count equals the photos' count and
// whose box-area id is one of the page's (box areas, then templates, in
// order) at the centre of that box area, and answers true; with no photos
// answers true at once, placing nothing. Otherwise best becomes the template
// with the largest box count below the photos' count met so far (the first
// of equal counts stays) and the answer is false.
bool serchBoxData(TKRPageObject& page, const QStringList& photos, const BoxTemplateList& templates,
                  TKRBoxTemplate::Template& best);

// The boxes of a page the organizer allotted photos to (file paths, in the
// page's order): its unlocked photo boxes go, then the exact template of the
// autolayout templates, else of the layout-box templates; failing both, the
// largest smaller template at the centre of the page's first box area plus a
// free photo box, numbered after the template's, for each photo it cannot
// hold. A page without box areas gets nothing placed.
void placeBoxesForPhotoCount(TKRPageObject& page, const QStringList& photos, const BoxTemplateList& autolayoutTemplates,
                             const BoxTemplateList& boxTemplates);
// The same for every shown page, position i taking allotment entry i (a page
// without an entry has no photos); each item's preview follows its page.
void setBoxOfOrganizer(const TKRAutolayoutPageMutableArray& pages, const QList<QStringList>& allotment,
                       const BoxTemplateList& autolayoutTemplates, const BoxTemplateList& boxTemplates);

// One page of a layout set: the album page's index and its template file.
struct LayoutSetEntry {
    qint64 pageNo = -1;
    QString filePath;
};
// Applies the entries (in page order, at most one per page) to the album's
// pages, each at the centre of the page's first box area; a file that does
// not read, or a page without box areas, places nothing. Items of the list
// whose page got a template take its new preview. False for an empty list.
bool setLayoutBoxThumbnail(const QList<std::shared_ptr<TKRPageObject>>& albumPages,
                           const TKRAutolayoutPageMutableArray& pages,
                           const QList<LayoutSetEntry>& entries);

// Moves the page's photos to the next of their arrangements (n! of them for
// n photos, at most 1000, in a cycle) and keeps its number in the item.
// False, changing nothing, for fewer than two photo boxes.
bool changePagePhotoArrangement(TKRAutolayoutPageThumbnailPageItem& item);

// The album's pages (TKRAlbumObject::getPageArray) hand back:
using AlbumPageList = QList<std::shared_ptr<TKRPageObject>>;
// the photo boxes that take photos, of every shown page, in page and list order;
TKRPageObject::ObjectList allThumbnailBoxObject(const AlbumPageList& albumPages);
// the source paths of the photos in them, in the box order the fill uses;
QStringList allThumbnailFilePathArray(const AlbumPageList& albumPages);
// per page (shown or not) the photos its boxes show, each source once.
QList<QList<std::shared_ptr<TKROrganizerData>>> sortedThumbnailsAtOrganizerData(const AlbumPageList& albumPages);

// What the page area tells the photo pane about its current page: a photo
// record for every photo box showing a photo, and the photo-list indexes of
// the boxes that take photos. Both empty without a shown current page.
struct ActivePageReport {
    QList<std::shared_ptr<TKRAutolayoutThumbnailItem>> items;
    QList<qint64> indexes;
};
ActivePageReport activePageReport(const TKRAutolayoutPageMutableArray& pages, qint64 currentPageNumber);

// Marks every shown page that shows a selected photo (by source or image
// path) inside a range of selected indexes; all marks go first. Without
// mark the marks are only cleared. selectedPaths none is logged and counts
// as nothing selected.
struct PageSelectionMarks {
    QList<TKRPageObject::BoxRef> boxes;
    QList<qint64> indexes;
};
PageSelectionMarks changeMultiSelect(const TKRAutolayoutPageMutableArray& pages, bool mark,
                                     const std::optional<QStringList>& selectedPaths,
                                     const QList<qint64>& selectedIndexes);

} // namespace autolayout

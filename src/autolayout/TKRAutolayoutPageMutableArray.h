#pragma once

#include "autolayout/TKRAutolayoutPageThumbnailPageItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TKRAlbumObject;

// The autolayout's page list: one item per album page, in album order, and
// which pages are shown for the book's current page count.
//
// The page counts a product offers are the album's steps (codes such as
// "24"); a step keeps the first pages of each variable kind (the album's
// variable-page file ids) that its page set has, and the shown pages take the
// step's page names in order. With automatic page count on, the list chooses
// the first step whose shown pages offer at least as many photo boxes as the
// photo list has photos, else the last step.
//
// Pages are shown or hidden through their own show flag, and a hidden page
// has the empty name; the list never removes an item. Missing step data is
// only logged (category "vz.autolayout.pages").
//
//   TKRAutolayoutPageMutableArray pages(album, true, QString());  // first step
//   pages.updateThumbnailItems(photoCount);   // the step for that many photos
//   pages.selectedXmlPageName();              // -> "32"
//
// Main thread, as the album's pages.
class TKRAutolayoutPageMutableArray {
public:
    using ItemRef = std::shared_ptr<TKRAutolayoutPageThumbnailPageItem>;

    // The list of the album's pages, showing its starting step: with automatic
    // page count the first step (the last one, and automatic page count off,
    // when the product has no variable pages); without it the step of the
    // page code, or nothing shown or hidden when the code is no step ("ALL").
    TKRAutolayoutPageMutableArray(std::shared_ptr<TKRAlbumObject> album, bool withPageChange,
                                  const QString& pageCount);

    // Shows exactly the pages of the step; false, changing no page, when the
    // album has no data for it.
    bool changeAlbumPageShowHide(const QString& stepCode);
    // The photo boxes that take photos (neither locked nor description) on the
    // shown pages.
    qint64 nowShowPageSetBoxCount() const;
    // With automatic page count, shows the first step whose boxes hold the
    // photos, else the last; nothing when the shown boxes already equal the
    // count. The first argument has no effect.
    void updatePageUpDownDataArrayIndex(qint64 ignored, qint64 thumnailCount);
    // updatePageUpDownDataArrayIndex for the photo count, with automatic page
    // count only.
    void updateThumbnailItems(qint64 thumnailCount);
    // The current step's code; empty when there is none.
    QString selectedXmlPageName() const;
    qint64 pageUpDownDataArrayIndex() const { return m_pageUpDownDataArrayIndex; }
    bool useAudoPageCountChange() const { return m_useAudoPageCountChange; }

    // Pages shown by the last step shown.
    qint64 count() const { return qint64(m_showPageCount); }
    // Pages of the album, shown or not.
    qint64 orignalPageCount() const;
    // The first item at or after the index whose page is shown; null when
    // none (also for an index outside the list).
    ItemRef objectAtIndexStateShowPage(qint64 index) const;

    // Plain operations on the items. Indexes outside the list change nothing
    // and answer false (null).
    const QList<ItemRef>& getPageAreaArray() const { return m_pageAreaArray; }
    const QList<ItemRef>& array() const { return m_pageAreaArray; }
    ItemRef objectAtIndex(qint64 index) const;
    void addObject(const ItemRef& item);
    // index may be the count (appends).
    bool insertPageObjectAtIndex(qint64 index, const ItemRef& item);
    bool replacePageObjectAtIndex(qint64 index, const ItemRef& item);
    bool exchangeObjectAtIndex(qint64 index, qint64 withObjectAtIndex);
    // Takes the item out of from and puts it in at to; those between shift by one.
    bool moveObjectAtIndex(qint64 from, qint64 to);

    std::shared_ptr<TKRAlbumObject> getOrgAlbumObject() const { return m_albumObjectOrg; }

private:
    QList<ItemRef> m_pageAreaArray;
    QStringList m_pageUpDownDataArray;
    qint64 m_pageUpDownDataArrayIndex = 0;
    quint64 m_showPageCount = 0;
    std::shared_ptr<TKRAlbumObject> m_albumObjectOrg;
    bool m_useAudoPageCountChange = false;
};

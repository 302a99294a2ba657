/*
 * Passes organizer records between a list and the shown pages, and puts the pages into a new
 * order. A reordering must first pass isPageOrder, because takePageOrder indexes the page array
 * without checks. takePageOrder reports the positions that got another page, and
 * replacePageOfAutolayout uses that to renew just those cache files.
 */
#include "model/book/TKRAlbumObject.h"

#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"

// Takes a list made per shown page or one made per page index. With page 0 hidden and pages 1 and
// 2 shown, two records go to pages 1 and 2; with three records, record 0 is passed over and
// records 1 and 2 go to their own indexes. In the second form a short list leaves the remaining
// pages as they were.
void TKRAlbumObject::setOrganizerDatas(const QList<OrganizerDataList>& records)
{
    const PageList shown = getShownPageArray();
    // Hidden pages before shown ones would shift a list made per shown page
    // against the page indexes.
    if (records.size() == shown.size() && records.size() != m_pageObjectArray.size()) {
        for (qsizetype i = 0; i < shown.size(); ++i)
            shown.at(i)->setOrganizerData(records.at(i));
        return;
    }
    for (qsizetype i = 0; i < m_pageObjectArray.size() && i < records.size(); ++i) {
        if (m_pageObjectArray.at(i)->showFlag())
            m_pageObjectArray.at(i)->setOrganizerData(records.at(i));
    }
}

// Gives one record per shown page, in page order, which is a form setOrganizerDatas takes back.
QList<TKRAlbumObject::OrganizerDataList> TKRAlbumObject::organizerDatas() const
{
    QList<OrganizerDataList> records;
    for (const PageRef& page : m_pageObjectArray) {
        if (page->showFlag())
            records.append(page->organizerData());
    }
    return records;
}

void TKRAlbumObject::organizerDataMoveCache()
{
    for (const PageRef& page : std::as_const(m_pageObjectArray)) {
        if (page->showFlag())
            page->organizerDataMoveCache();
    }
}

// True for a permutation of the page indexes. The right length, no index out of range and no
// repeat together mean that each page occurs once: for three pages {2, 0, 1} passes, while {0, 0,
// 1} fails at the second 0.
bool TKRAlbumObject::isPageOrder(const QList<qint64>& order) const
{
    const qsizetype count = m_pageObjectArray.size();
    if (order.size() != count)
        return false;
    QList<bool> taken(count, false);
    for (const qint64 old : order) {
        if (old < 0 || old >= count || taken.at(old))
            return false;
        taken[old] = true;
    }
    return true;
}

// Entry i of newOrder is the old index of the page that goes to position i. {0, 2, 1} leaves page
// 0 alone, swaps the other two and returns {1, 2}.
QList<qint64> TKRAlbumObject::takePageOrder(const QList<qint64>& newOrder)
{
    PageList pages;
    QList<qint64> moved;
    for (qsizetype i = 0; i < newOrder.size(); ++i) {
        const PageRef& page = m_pageObjectArray.at(newOrder.at(i));
        pages.append(page);
        if (newOrder.at(i) == i)
            continue;
        // Names, file names and titles belong to positions; contents move.
        page->setPageNum(i);
        if (i < m_curDocumentArray.size()) {
            const QVariantMap& document = m_curDocumentArray.at(i);
            page->setPageName(document.value(book::kDocumentName).toString());
            page->setIOFileName(document.value(book::kDocumentIOFileName).toString());
            page->setPdfTitle(document.value(book::kDocumentPDFTitle).toString());
        }
        page->setEditFlag();
        moved.append(i);
    }
    // Replaced only after the loop, since newOrder refers to the old positions throughout.
    m_pageObjectArray = pages;
    return moved;
}

// True when the move changes the place of a page but not the sequence of ids. For {A, B, B, C}
// moving 1 to 2 gives the same list, while moving 0 to 1 gives {B, A, B, C} and so false. A move
// to the same place or out of range is false too.
bool TKRAlbumObject::moveKeepsPageKinds(const QStringList& pageIds, qint64 from, qint64 to)
{
    const qint64 count = pageIds.size();
    if (from == to || from < 0 || from >= count || to < 0 || to >= count)
        return false;
    QStringList moved = pageIds;
    moved.move(from, to);
    return moved == pageIds;
}

void TKRAlbumObject::replacePageOfAutolayout(const QList<qint64>& newOrder)
{
    if (!isPageOrder(newOrder))
        return;
    const QList<qint64> moved = takePageOrder(newOrder);
    // Cache file i holds whatever page stands at position i: writes queued
    // for the old order land first, then the moved positions are written again.
    waitForPageCashWrites();
    for (const qint64 position : moved)
        requestPageCash(position);
}

/*
 * Decides which album pages are shown for a page-count step and keeps a list of page items beside
 * the album. The constructor picks a starting index into the step codes and applies it through
 * changeAlbumPageShowHide, which writes names and show flags into the album's own pages.
 * updateThumbnailItems later tries the steps in order and measures each with
 * nowShowPageSetBoxCount, which reads those flags back. The item list is separate: the constructor
 * leaves it empty, and changes to it do not alter the album's page order.
 */
#include "autolayout/TKRAutolayoutPageMutableArray.h"

#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"

#include <QHash>
#include <QLoggingCategory>
#include <QSet>

namespace {

Q_LOGGING_CATEGORY(autolayoutPageListLog, "vz.autolayout.pages")

constexpr int kAutolayoutPhotoBoxType = 1;

} // namespace

TKRAutolayoutPageMutableArray::TKRAutolayoutPageMutableArray(std::shared_ptr<TKRAlbumObject> album,
                                                             bool withPageChange, const QString& pageCount)
    : m_albumObjectOrg(std::move(album))
    , m_useAudoPageCountChange(withPageChange)
{
    if (m_albumObjectOrg)
        m_pageUpDownDataArray = m_albumObjectOrg->getAutolayoutPagepageUpDownDataArray();

    if (m_useAudoPageCountChange) {
        const bool variablePages =
            m_albumObjectOrg && !m_albumObjectOrg->getAutolayoutDecreaseProcessKeyArray().isEmpty();
        if (!variablePages) {
            // Without variable pages there are no counts per step: the pages
            // stay as they are and the book keeps its largest page count.
            m_useAudoPageCountChange = false;
            m_pageUpDownDataArrayIndex = m_pageUpDownDataArray.size() - 1;
        }
    } else {
        // A code that is no step returns before any page is touched: the index stays 0 and count()
        // stays 0, whatever the pages' own flags say.
        const qsizetype index = m_pageUpDownDataArray.indexOf(pageCount);
        if (index < 0)
            return;
        m_pageUpDownDataArrayIndex = index;
    }
    changeAlbumPageShowHide(selectedXmlPageName());
}

// Walks the pages once with a budget for each variable kind and the step's names in hand. Take a
// budget of 1 for kind A, three names, and pages A, A, X, Y: the first A gets name 1, the second A
// is hidden, X gets name 2 and Y name 3. Any page after that is hidden, as the names are used up.
bool TKRAutolayoutPageMutableArray::changeAlbumPageShowHide(const QString& stepCode)
{
    // Reset before the checks, so after a false answer count() is 0 although the pages keep their
    // former flags.
    m_showPageCount = 0;
    if (!m_albumObjectOrg)
        return false;
    const QVariantMap decrease = m_albumObjectOrg->getAutolayoutPageDecreaseProcessDic();
    if (decrease.isEmpty()) {
        qCInfo(autolayoutPageListLog, "getAutolayoutPageDecreaseProcessDic err");
        return false;
    }
    const auto counts = decrease.constFind(stepCode);
    if (counts == decrease.constEnd()) {
        qCInfo(autolayoutPageListLog, "changeAlbumPageShowHide param err %s", qUtf8Printable(stepCode));
        return false;
    }
    const QVariantMap nameDic = m_albumObjectOrg->getAutolayoutPageNameDic();
    const auto names = nameDic.constFind(stepCode);
    if (names == nameDic.constEnd()) {
        qCInfo(autolayoutPageListLog, "changeAlbumPageShowHide getAutolayoutPageNameDic param err %s",
               qUtf8Printable(stepCode));
        return false;
    }

    const TKRAlbumObject::PageList& pages = m_albumObjectOrg->getPageArray();
    if (pages.isEmpty())
        return true;
    const QStringList variableIds = m_albumObjectOrg->getAutolayoutDecreaseProcessKeyArray();
    const QSet<QString> variable(variableIds.cbegin(), variableIds.cend());
    QHash<QString, qint64> remaining;
    const QVariantMap stepCounts = counts->toMap();
    for (auto it = stepCounts.cbegin(); it != stepCounts.cend(); ++it)
        remaining.insert(it.key(), it.value().toLongLong());
    const QStringList stepNames = names->toStringList();

    qsizetype namePosition = 0;
    for (const TKRAlbumObject::PageRef& page : pages) {
        if (!page)
            continue;
        bool show = namePosition < stepNames.size();
        const QString fileId = page->getPageFileId();
        if (variable.contains(fileId)) {
            // The reference lets the decrement below reach the table. A variable kind the step
            // gives no count for is inserted with 0 here, so its pages are hidden.
            qint64& left = remaining[fileId];
            if (left <= 0)
                show = false;
            else
                --left;
        }
        // The name position moves on only for a shown page, so hidden pages leave no gap in the
        // names.
        if (show) {
            page->setPageName(stepNames.at(namePosition));
            page->setShowFlag(true);
            ++m_showPageCount;
            ++namePosition;
        } else {
            page->setPageName(QString(QLatin1String("")));
            page->setShowFlag(false);
        }
    }
    return true;
}

// Reads the flags on the pages rather than m_showPageCount, so it also holds when a page's flag
// was changed outside this class.
qint64 TKRAutolayoutPageMutableArray::nowShowPageSetBoxCount() const
{
    if (!m_albumObjectOrg)
        return 0;
    qint64 boxes = 0;
    for (const TKRAlbumObject::PageRef& page : m_albumObjectOrg->getPageArray()) {
        if (page && page->showFlag())
            boxes += page->objectCountCutDescription(kAutolayoutPhotoBoxType);
    }
    return boxes;
}

// Trying a step means really showing it, since the boxes are counted from the page flags; the
// search stops on the step it keeps, so nothing has to be undone. If the steps hold 40, 60 and 80
// photos, 50 or 60 photos give index 1 and 100 give index 2. Starting from the first step lets the
// book shrink again when photos are removed. The first fit is the smallest one only while the
// steps are listed by rising size.
void TKRAutolayoutPageMutableArray::updatePageUpDownDataArrayIndex(qint64 ignored, qint64 thumnailCount)
{
    Q_UNUSED(ignored);
    // An exact fit keeps the current step, even if an earlier step would hold the same number.
    if (!m_useAudoPageCountChange || nowShowPageSetBoxCount() == thumnailCount)
        return;
    if (m_pageUpDownDataArray.isEmpty())
        return;
    for (qsizetype i = 0; i < m_pageUpDownDataArray.size(); ++i) {
        changeAlbumPageShowHide(m_pageUpDownDataArray.at(i));
        if (nowShowPageSetBoxCount() >= thumnailCount) {
            m_pageUpDownDataArrayIndex = i;
            return;
        }
    }
    // No step holds every photo: the largest, shown last, stays.
    m_pageUpDownDataArrayIndex = m_pageUpDownDataArray.size() - 1;
}

void TKRAutolayoutPageMutableArray::updateThumbnailItems(qint64 thumnailCount)
{
    if (m_useAudoPageCountChange)
        updatePageUpDownDataArrayIndex(0, thumnailCount);
}

QString TKRAutolayoutPageMutableArray::selectedXmlPageName() const
{
    // value() gives an empty code for an index outside the list, such as the -1 that size() - 1
    // yields when there are no steps.
    return m_pageUpDownDataArray.value(m_pageUpDownDataArrayIndex);
}

qint64 TKRAutolayoutPageMutableArray::orignalPageCount() const
{
    return m_albumObjectOrg ? m_albumObjectOrg->getPageArray().size() : 0;
}

TKRAutolayoutPageMutableArray::ItemRef TKRAutolayoutPageMutableArray::objectAtIndexStateShowPage(qint64 index) const
{
    // at() below needs a valid index, so a negative one is turned away here; one past the end
    // simply skips the loop. With items 3 and 4 hidden and 5 shown, index 3 gives item 5.
    if (index < 0)
        return nullptr;
    for (qsizetype i = index; i < m_pageAreaArray.size(); ++i) {
        const ItemRef& item = m_pageAreaArray.at(i);
        if (item && item->pageObj() && item->pageObj()->showFlag())
            return item;
    }
    return nullptr;
}

TKRAutolayoutPageMutableArray::ItemRef TKRAutolayoutPageMutableArray::objectAtIndex(qint64 index) const
{
    // value() answers a null item outside the list. Callers pass unchecked page numbers and test
    // the result for null.
    return m_pageAreaArray.value(index);
}

void TKRAutolayoutPageMutableArray::addObject(const ItemRef& item)
{
    m_pageAreaArray.append(item);
}

bool TKRAutolayoutPageMutableArray::insertPageObjectAtIndex(qint64 index, const ItemRef& item)
{
    // An index equal to the size is allowed here and appends; replacing, swapping and moving need
    // an existing item and refuse it.
    if (index < 0 || index > m_pageAreaArray.size())
        return false;
    m_pageAreaArray.insert(index, item);
    return true;
}

bool TKRAutolayoutPageMutableArray::replacePageObjectAtIndex(qint64 index, const ItemRef& item)
{
    if (index < 0 || index >= m_pageAreaArray.size())
        return false;
    m_pageAreaArray.replace(index, item);
    return true;
}

bool TKRAutolayoutPageMutableArray::exchangeObjectAtIndex(qint64 index, qint64 withObjectAtIndex)
{
    const qsizetype size = m_pageAreaArray.size();
    if (index < 0 || index >= size || withObjectAtIndex < 0 || withObjectAtIndex >= size)
        return false;
    // Only the items trade places. setLayoutBoxThumbnail pairs album page and item by index, so
    // the album's pages have to be exchanged as well to stay in step.
    m_pageAreaArray.swapItemsAt(index, withObjectAtIndex);
    return true;
}

bool TKRAutolayoutPageMutableArray::moveObjectAtIndex(qint64 from, qint64 to)
{
    const qsizetype size = m_pageAreaArray.size();
    if (from < 0 || from >= size || to < 0 || to >= size)
        return false;
    // to is the item's final position, counted after it was taken out: moving 0 to 2 turns a, b,
    // c, d into b, c, a, d.
    m_pageAreaArray.move(from, to);
    return true;
}

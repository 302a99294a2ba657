/*
 * Fills the pages of a new album from the kept pages of an old book. convertBook first has the
 * album load its default page content, then walks the old pages in order and finds targets through
 * the conversion rules or, failing those, through the page's own ID. Each placement goes through
 * convPage, which records the filled page numbers in m_convPageArray so that no new page is used
 * twice. Organizer data follows by the old page's position in the input list, and filled pages are
 * released before the next old page is handled.
 */
#include "catalogue/BookConversion.h"

#include "catalogue/CatalogueKeys.h"
#include "foundation/ProgressTask.h"
#include "model/book/TKRPageObject.h"

#include <QMetaType>

#include <algorithm>

namespace catalogue {

namespace {

// A rule takes part unless its "ConvRule_NoConvert" says "true" in any case.
bool ruleCounts(const QVariantMap& rule)
{
    // A rule without the entry yields an empty text here and therefore takes part.
    return rule.value(kConvRuleNoConvert).toString().compare(QLatin1String("true"), Qt::CaseInsensitive) != 0;
}

} // namespace

BookConversion::BookConversion(BookConversionInput input) : m_input(std::move(input)) {}

QStringList BookConversion::ruleIds(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() != QMetaType::QVariantList)
        return {};
    QStringList ids;
    for (const QVariant& id : value.toList()) {
        // One element of another type voids the whole list, so a rule is never applied in part.
        if (id.typeId() != QMetaType::QString)
            return {};
        ids.append(id.toString());
    }
    return ids;
}

qint64 BookConversion::convPage(const TKRPageObject& oldPage, const QString& fileId)
{
    TKRAlbumObject& album = *m_input.album;
    // The search restarts at page 0 each time and skips filled pages. If new pages 2 and 5 share
    // an ID, the first old page sent to that ID fills 2, the second fills 5, and a third gets -1.
    for (qint64 n = 0; n < album.getPageCount(); ++n) {
        const TKRAlbumObject::PageRef page = album.getPageObjectAtPage(n);
        if (!page || m_convPageArray.contains(n) || page->getPageFileId().compare(fileId, Qt::CaseInsensitive) != 0)
            continue;
        page->convPageObject(oldPage);
        m_convPageArray.append(n);
        return n;
    }
    return -1;
}

void BookConversion::giveOrganizerData(TKRPageObject& newPage, qsizetype oldPosition) const
{
    if (oldPosition >= m_input.orgSortedData.size())
        return;
    newPage.setOrganizerData(m_input.orgSortedData.at(oldPosition));
    newPage.organizerDataMoveCache();
}

bool BookConversion::convertBook(foundation::ProgressTask* progress)
{
    // Forgetting earlier placements makes every page of the album available again when the
    // conversion is repeated.
    m_convPageArray.clear();
    if (!m_input.album)
        return false;
    TKRAlbumObject& album = *m_input.album;
    album.readDefaultSettingPageData(progress, foundation::ProgressTask::piMaxValue());
    album.setOrganizerThumbnailDatas(m_input.orgThumbnailInfo);

    const QList<qint64> deleted = m_input.deletePageArray.value_or(QList<qint64>());
    const qsizetype oldCount = m_input.pageArray.size();
    // With 20 old pages each step is a twentieth of the maximum; the lower bound of 1 avoids a
    // division by zero for an empty book.
    const double step = foundation::ProgressTask::piMaxValue() / double(std::max<qsizetype>(oldCount, 1));
    for (qsizetype i = 0; i < oldCount; ++i) {
        // A stop is noticed between old pages; the pages copied before it stay in the album.
        if (progress && progress->waitWhilePaused() == foundation::ProgressTask::kThreadStop)
            return false;
        const TKRAlbumObject::PageRef& oldPage = m_input.pageArray.at(i);
        if (!oldPage || deleted.contains(i) || !oldPage->showFlag())
            continue;
        const QString id = oldPage->getPageFileId();
        // The pages this old page filled give back their drawing caches before
        // the next page, so that a long book does not hold every image at once.
        TKRAlbumObject::PageList filled;
        const auto place = [&](const QString& target) -> TKRAlbumObject::PageRef {
            const qint64 n = convPage(*oldPage, target);
            TKRAlbumObject::PageRef page = n < 0 ? nullptr : album.getPageObjectAtPage(n);
            if (page)
                filled.append(page);
            return page;
        };

        bool matched = false;
        bool stepped = true;
        for (const QVariant& value : m_input.convRuleArray.value_or(QVariantList())) {
            const QVariantMap rule = value.toMap();
            if (!ruleCounts(rule))
                continue;
            const QStringList to = ruleIds(rule.value(kConvRuleTo));
            for (const QString& from : ruleIds(rule.value(kConvRuleFrom))) {
                // The rule's source ID must match in exact case, whereas convPage ignores case
                // when it looks for the target.
                if (from != id)
                    continue;
                // Set before any target is tried, so a rule with an empty target list, or whose
                // targets are all taken, still keeps the page from being placed by its ID.
                matched = true;
                for (const QString& target : to) {
                    if (const TKRAlbumObject::PageRef page = place(target); page && page->showFlag())
                        giveOrganizerData(*page, i);
                }
            }
        }
        // A page a rule took is never placed by its ID as well.
        if (!matched) {
            if (const TKRAlbumObject::PageRef page = place(id)) {
                if (page->showFlag())
                    giveOrganizerData(*page, i);
                else
                    stepped = false;
            }
        }
        for (const TKRAlbumObject::PageRef& page : std::as_const(filled))
            page->releaseWithoutMinimumInfo();
        if (stepped && progress)
            progress->requestIncrementPI(step);
    }
    return true;
}

} // namespace catalogue

#pragma once

#include "model/book/TKRAlbumObject.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

class TKRPageObject;

namespace foundation {
class ProgressTask;
}

// Carries the pages of a book onto the new, empty album of another product:
// the album first loads its pages' default content, then every kept old page
// is copied onto a page of the new album chosen by the conversion rules of the
// new product or, without a rule for its page file ID, by that ID. The
// organizer's per-page photo data travels with the pages.
//
//   catalogue::BookConversion conversion({newAlbum, oldShownPages, ...});
//   conversion.convertBook(task); // on the task's worker
//
// The conversion holds the new album and the old pages for as long as it lives;
// it writes only the new album and its pages.
namespace catalogue {

struct BookConversionInput {
    std::shared_ptr<TKRAlbumObject> album;
    // The old book's shown pages, in book order.
    TKRAlbumObject::PageList pageArray;
    // Positions in pageArray of the pages left out.
    std::optional<QList<qint64>> deletePageArray;
    // {"ConvRule_From", "ConvRule_To", "ConvRule_NoConvert"} each.
    std::optional<QVariantList> convRuleArray;
    QVariantList orgThumbnailInfo;
    // The organizer's photo data per old page, in the order of pageArray.
    QList<TKRAlbumObject::OrganizerDataList> orgSortedData;
};

class BookConversion {
public:
    explicit BookConversion(BookConversionInput input);

    // The whole conversion. progress (may be null) gets the default-content
    // load's progress and one step of its maximum divided by the number of old
    // pages per kept, shown page; a stop asked of it ends the work early
    // (false then).
    bool convertBook(foundation::ProgressTask* progress);

    // Copies the old page onto the first page of the new album, in page order,
    // whose page file ID equals fileId ignoring case and that no old page has
    // filled yet; that page's number, or -1 when there is none.
    qint64 convPage(const TKRPageObject& oldPage, const QString& fileId);

    // The numbers of the new pages filled so far, in the order they were filled.
    const QList<qint64>& convPageArray() const { return m_convPageArray; }

    // A rule's list of page file IDs; anything but a list of texts is empty.
    static QStringList ruleIds(const QVariant& value);

private:
    // The new page takes the old page's organizer data (when the list reaches
    // that far) and moves its organizer photos into the cache.
    void giveOrganizerData(TKRPageObject& newPage, qsizetype oldPosition) const;

    BookConversionInput m_input;
    QList<qint64> m_convPageArray;
};

} // namespace catalogue

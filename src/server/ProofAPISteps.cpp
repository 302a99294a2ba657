/*
 * Runs the upload steps of a proof linkage on the worker thread, from asking the server for the
 * JPEG size to sending the pages and closing the queue. The size step has to come first, because
 * its result travels in the run and every page export reads it there. The three linkages then
 * differ in which pages they pick and what they do beforehand, but share one routine that exports
 * and sends a page and one that closes the run. A false answer ends the whole chain, and an
 * untouched errMsg marks a stop by the user. Changes to page flags go through the main thread.
 */
#include "server/ProofAPI.h"

#include "foundation/GeometryText.h"
#include "foundation/ProgressTask.h"
#include "foundation/TextFormat.h"
#include "model/book/PageFileName.h"
#include "model/objects/ObjectsKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/TemporaryFolder.h"
#include "server/ProofBook.h"
#include "server/ServerKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace {

using platform::localized;
using Store = TKRConfigurationData;

// The checkpoint between two pieces of work: false when the user stopped the run.
bool proofStepGoesOn(const ProofUploadRun& run)
{
    // Does not return while the stop question is still up, so a caller acts on the user's answer
    // and not on the pause.
    return foundation::ProgressTask::waitWhilePaused(run.threadStateFlag) != foundation::ProgressTask::kThreadStop;
}

// A failed request ends the step with its text, unless the user stopped the
// run: the stop cancels the request under way, and a stop is no error.
bool proofStepFails(const ProofUploadRun& run, const QString& text, QString& errMsg)
{
    // The checkpoint comes before the text is set: a request that fails while the stop question is
    // open reports its error only if the user chooses to carry on.
    if (proofStepGoesOn(run))
        errMsg = text;
    return false;
}

// The error text of a reply; empty when the call succeeded.
QString proofReplyError(const std::optional<QVariantMap>& reply, qint64 errNum)
{
    // Callers dereference the reply once this text is empty, so a nullopt reply has to yield a
    // text.
    return ProofAPI::errorCheck2(reply, errNum);
}

// A reply value as a whole number; 0 when it is none.
qint64 proofReplyNumber(const QVariantMap& reply, const char* key)
{
    // Only whole decimal text counts: " 42 " gives 42, while "42.5", an empty text or a missing
    // key gives 0.
    return reply.value(QString::fromLatin1(key)).toString().trimmed().toLongLong();
}

void proofPostState(const QString& text)
{
    platform::NotificationCenter::defaultCenter().postOnMainThread(
        server::kSetStateStringPINotification, nullptr, {{server::kProgressStateStringValue, text}});
}

// k counts from 1, so the first of 12 pages is shown with the numbers 1 and 12.
void proofPostPageState(int k, int count, const char* actionKey)
{
    using Argument = foundation::TextFormat::Argument;
    // A translation whose conversions do not fit two numbers still shows the count.
    const QString counter
        = foundation::TextFormat::format(localized("STR_LINK_PROGRESS_NUMBER"),
                                         {Argument::ofInteger(k), Argument::ofInteger(count)})
              .value_or(QString::number(k) + QLatin1Char('/') + QString::number(count));
    proofPostState(localized("STR_LINK_PROGRESS_STATE_LBL") + QLatin1Char('\n') + counter + QLatin1Char(' ')
                   + localized(actionKey));
}

// Changes of the book's page flags post notifications the windows observe.
void proofOnMainThread(std::function<void()> change)
{
    platform::runOnMainThread(std::move(change), true);
}

// Read from the settings on each call, so a choice stored meanwhile takes effect; a missing or
// non-map value gives an empty map.
QVariantMap proofStoredLinkOption()
{
    return Store::sharedInstance().configurationData(Store::kProofBookInfo, Store::ProofBookInfoKey::LinkOption).toMap();
}

bool proofAreaNumbersFinite(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("[-+]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][-+]?[0-9]+)?"));
    if (text.contains(QLatin1String("inf"), Qt::CaseInsensitive) || text.contains(QLatin1String("nan"), Qt::CaseInsensitive))
        return false;
    for (auto it = number.globalMatch(text); it.hasNext();) {
        if (!std::isfinite(it.next().captured().toDouble()))
            return false;
    }
    return true;
}

// A page without an entry, or with one that is no whole number, gets index 0, the same as an
// explicit choice of the first area.
qint64 proofAreaIndex(const QVariantMap& linkOption, const QString& pageID)
{
    return linkOption.value(pageID).toString().trimmed().toLongLong();
}

// Sends page (the k-th of count of the run); false ends the step.
bool proofSendPage(ProofUploadRun& run, int page, int k, int count, qint64 bqid, bool rememberPosition,
                   QString& errMsg)
{
    ProofBook& book = *run.book;
    const QRectF area = ProofAPI::getProofArea(book, page);
    // A page with nothing to upload counts as done: its edit flag is cleared so that it does not
    // stay pending, and the run goes on without a request, a linkage time or a remembered
    // position.
    if (area == QRectF()) {
        proofOnMainThread([&book, page] { book.cancelProofBookEditFlag(page); });
        return true;
    }

    proofPostPageState(k, count, "STR_LINK_PROGRESS_RASTERRIZ");
    const QString jpegPath
        = platform::TemporaryFolder::filePath(book::pageFileBaseName(book.getIOFileName(page)) + QStringLiteral(".jpg"));
    // Deletes the JPEG on every way out from here on. It is set up before the export, so a partly
    // written file goes too, and it lives until the function returns, after the synchronous upload
    // has read the file.
    struct Removal {
        QString path;
        ~Removal() { QFile::remove(path); }
    } removal{jpegPath};

    // Each page gets an equal part of the bar by the book's page count, not by the pages in this
    // run, and the export may use 0.8 of it. With a maximum of 100 and 20 pages that is 100 / 20 *
    // 0.8 = 4. The lower bound of 1 prevents a division by zero.
    const double budget = run.piMaxValue / std::max(1, book.pageCount()) * double(0.8f);
    const QSize size(int(run.jpegWidth), int(run.jpegHeight));
    // The export watches the thread state itself, so false means either a stop or a real failure;
    // only the failure gets a text.
    if (!book.exportJpeg(page, jpegPath, false, size, area, run.threadStateFlag, budget)) {
        if (proofStepGoesOn(run))
            errMsg = localized("STR_ERROR_PROOFBOOK_EXPORT_JPEG_MSG") + QLatin1Char('[')
                + localized("STR_ERROR_API_APPLICATION_FAILD") + QLatin1Char(']');
        return false;
    }

    proofPostPageState(k, count, "STR_LINK_PROGRESS_UPDATE");
    qint64 error = 0;
    const std::optional<QVariantMap> reply
        = ProofAPI::proofAPIOfPageUpdate(ProofAPI::makeDictOfPageUpdate(jpegPath, book.getPageNum(page), bqid),
                                         ProofAPI::makeOptDictOfPageUpdate(book, page), &error, run.cancel);
    if (const QString text = proofReplyError(reply, error); !text.isEmpty())
        return proofStepFails(run, text, errMsg);

    // Reached only after the server accepted the page. A page that failed or was stopped earlier
    // keeps its edit flag and old linkage time, so a later linkage that checks the flags picks it
    // up again.
    const QString now = ProofAPI::nowTime();
    proofOnMainThread([&book, page, now, rememberPosition] {
        book.setLastLinkageTime(page, now);
        book.cancelProofBookEditFlag(page);
        if (rememberPosition)
            book.setOldPageNum(page, book.getPageNum(page));
    });
    // A stop during the upload still leaves this page recorded as sent; false only keeps the next
    // page and the closing requests from starting.
    return proofStepGoesOn(run);
}

// The requests after the pages; the key only when the queue list names one queue.
bool proofCloseStep(ProofUploadRun& run, qint64 bqid, QString* bookqueueKey, QString& errMsg)
{
    proofPostState(localized("STR_LINK_PROGRESS_STATE_LBL"));
    qint64 error = 0;
    const QVariantMap queue{{QStringLiteral("bqid"), bqid}};
    const std::optional<QVariantMap> updated = ProofAPI::proofAPIOfApiName(
        QStringLiteral("bookqueue/update"), queue, ProofAPI::makeOptDictOfBookQueueUpdate(), &error, run.cancel);
    if (const QString text = proofReplyError(updated, error); !text.isEmpty())
        return proofStepFails(run, text, errMsg);
    if (!proofStepGoesOn(run))
        return false;
    // The queue is queried even when the caller wants no key, and a failure here fails the step
    // all the same.
    const std::optional<QVariantMap> shown
        = ProofAPI::proofAPIOfApiName(QStringLiteral("bookqueue/show"), queue, {}, &error, run.cancel);
    if (const QString text = proofReplyError(shown, error); !text.isEmpty())
        return proofStepFails(run, text, errMsg);
    if (bookqueueKey) {
        // With no entry, several entries or no "bqkey", the caller's key stays as it was and the
        // step still succeeds.
        const QVariantList list = shown->value(QStringLiteral("bookqueue_list")).toList();
        if (list.size() == 1 && list.first().toMap().contains(QStringLiteral("bqkey")))
            *bookqueueKey = list.first().toMap().value(QStringLiteral("bqkey")).toString();
    }
    return true;
}

} // namespace

bool ProofAPI::getJpegSizeAndWebUrl(ProofUploadRun& run, QString& webUrl, QString& errMsg)
{
    // Cleared first, so a failed or stopped step leaves 0 by 0 and no size from an earlier
    // attempt.
    run.jpegWidth = 0;
    run.jpegHeight = 0;
    qint64 error = 0;
    const std::optional<QVariantMap> system
        = proofAPIOfApiName(QStringLiteral("system/show"), {}, {}, &error, run.cancel);
    if (const QString text = proofReplyError(system, error); !text.isEmpty())
        return proofStepFails(run, text, errMsg);
    if (!proofStepGoesOn(run))
        return false;
    const std::optional<QVariantMap> account
        = proofAPIOfApiName(QStringLiteral("account/show"), {}, {}, &error, run.cancel);
    if (const QString text = proofReplyError(account, error); !text.isEmpty())
        return proofStepFails(run, text, errMsg);

    if (system->contains(QStringLiteral("app_url_owner")))
        webUrl = system->value(QStringLiteral("app_url_owner")).toString();
    run.jpegWidth = proofReplyNumber(*system, "upload_image_width");
    run.jpegHeight = proofReplyNumber(*system, "upload_image_height");
    // The account's size overrides the system's one dimension at a time. With 1200 by 1600 from
    // the system and 800 by 0 from the account, the run gets 800 by 1600.
    if (const qint64 width = proofReplyNumber(*account, "upload_image_width"); width > 0)
        run.jpegWidth = width;
    if (const qint64 height = proofReplyNumber(*account, "upload_image_height"); height > 0)
        run.jpegHeight = height;
    return true;
}

bool ProofAPI::newLinkage(ProofUploadRun& run, const QString& clientName, QString& bookqueueKey, QString& errMsg)
{
    ProofBook& book = *run.book;
    qint64 error = 0;
    const std::optional<QVariantMap> created = proofAPIOfApiName(
        QStringLiteral("bookqueue/new"), {}, makeOptDictOfBookNew(clientName, book), &error, run.cancel);
    if (const QString text = proofReplyError(created, error); !text.isEmpty())
        return proofStepFails(run, text, errMsg);
    if (!proofStepGoesOn(run))
        return false;
    // Without a queue number of its own the book must not count as linked:
    // storing 0 would tie it to a queue that is not its own.
    const qint64 bqid = proofReplyNumber(*created, "bqid");
    // A missing, unreadable or zero number ends here with the same text as a request that got no
    // reply.
    if (bqid <= 0)
        return proofStepFails(run, errorCheck2(std::nullopt, 0), errMsg);
    // Stored before the first page goes out, so a run that breaks off midway leaves the book tied
    // to the queue that already holds its first pages.
    Store::sharedInstance().setConfigurationIntData(bqid, Store::kProofBookInfo, Store::ProofBookInfoKey::BookQueueID);
    // Pages this run does not reach go with the next follow-up linkage.
    proofOnMainThread([&book] { book.setProofBookEditFlag(); });

    const int count = book.pageCount();
    for (int page = 0; page < count; ++page) {
        if (!proofSendPage(run, page, page + 1, count, bqid, true, errMsg))
            return false;
    }
    return proofCloseStep(run, bqid, &bookqueueKey, errMsg);
}

bool ProofAPI::nextLinkage(ProofUploadRun& run, qint64 bqID, bool isCheckEditFlag, const QVariantMap& oldLinkOptData,
                           QString& bookqueueKey, QString& errMsg)
{
    ProofBook& book = *run.book;
    // The new order goes out before any page, because the uploads below name pages by their
    // current numbers.
    if (book.isProofBookPageSort()) {
        qint64 error = 0;
        const std::optional<QVariantMap> sorted = proofAPIOfApiName(
            QStringLiteral("page/sort"), makeDictOfPageSort(book, bqID), {}, &error, run.cancel);
        if (const QString text = proofReplyError(sorted, error); !text.isEmpty())
            return proofStepFails(run, text, errMsg);
        // The server now knows the new order, so the current numbers become the old ones. For a
        // page moved from 3 to 5 the request carried page_no[3] = 5; without this step the next
        // run would send that move again.
        proofOnMainThread([&book] {
            for (int page = 0; page < book.pageCount(); ++page)
                book.setOldPageNum(page, book.getPageNum(page));
        });
        platform::NotificationCenter::defaultCenter().postOnMainThread(objects::kChangeProofEditFlagNotification);
    }
    if (!proofStepGoesOn(run))
        return false;

    const int count = book.pageCount();
    for (int page = 0; page < count; ++page) {
        // Without the check flag every page goes. With it, a page goes when it was edited or when
        // its area choice changed, which alters the upload even if the page itself was not
        // touched.
        const bool send = !isCheckEditFlag || isChangeLinkOption(oldLinkOptData, book.getPageFileId(page))
            || book.isProofBookEditFlag(page);
        // The counter shows the place in the book: if only the second and seventh of 10 pages go,
        // it reads 2 of 10, then 7 of 10. Positions are not remembered here, as the sort step has
        // done that.
        if (send && !proofSendPage(run, page, page + 1, count, bqID, false, errMsg))
            return false;
    }
    return proofCloseStep(run, bqID, &bookqueueKey, errMsg);
}

bool ProofAPI::pageLinkage(ProofUploadRun& run, const QList<qint64>& indexList, qint64 bqID, bool isCheckEditFlag,
                           QString& errMsg)
{
    ProofBook& book = *run.book;
    const int count = int(indexList.size());
    // The counter follows the list, and skipped entries use up their number: for indexes 4, 99 and
    // 6 in a 10-page book it shows 1 of 3, then 3 of 3.
    for (int k = 0; k < count; ++k) {
        const qint64 index = indexList[k];
        // An index the book no longer has names no page to send.
        if (index < 0 || index >= book.pageCount())
            continue;
        const int page = int(index);
        if ((!isCheckEditFlag || book.isProofBookEditFlag(page))
            && !proofSendPage(run, page, k + 1, count, bqID, false, errMsg))
            return false;
    }
    // The closing requests run even if no page was sent; the null pointer says that no key is
    // wanted.
    return proofCloseStep(run, bqID, nullptr, errMsg);
}

QRectF ProofAPI::getProofArea(const ProofBook& book, int page)
{
    const QVariantList areas = book.getProofAreaArray(page);
    if (areas.isEmpty())
        return QRectF();
    qint64 index = 0;
    // A single area is used whatever the stored choice says. With three areas a stored 2 picks the
    // third, while 3 is out of range and falls back to the first.
    if (areas.size() > 1) {
        index = proofAreaIndex(proofStoredLinkOption(), book.getPageFileId(page));
        // Choices stored for another product: the first area, as the linkage window shows it.
        if (index < 0 || index >= areas.size())
            index = 0;
    }
    const QString text = areas[int(index)].toMap().value(QStringLiteral("Proof-Area")).toString();
    // The rectangle reader reads an overflowing number as 0; such an area is
    // none at all rather than a part of the page nobody chose.
    if (!proofAreaNumbersFinite(text))
        return QRectF();
    return foundation::rectFromString(text);
}

bool ProofAPI::isChangeLinkOption(const QVariantMap& oldLinkOption, const QString& pageID)
{
    // Compares the plain indexes, so a missing entry against a stored 0 is no change, while a
    // missing entry against a stored 1 is one.
    return proofAreaIndex(oldLinkOption, pageID) != proofAreaIndex(proofStoredLinkOption(), pageID);
}

/*
 * Runs the two dialogs-and-requests flows that upload a proof book: the whole book, or chosen
 * pages of a book already linked. Both check the stored user id and password, sign in, ask the
 * server about the stored queue number, and then hand the upload to a ProofBookAPIPIController.
 * The requests run one after another, and a flow stops at the first cancel or failed check. The
 * caller learns from the returned proof:: code whether to go on, stop, link the whole book first
 * or try again with changed settings.
 */
#include "server/ProofAPI.h"

#include "foundation/TKRUtils_text.h"
#include "platform/LocalizedStrings.h"
#include "server/ProofAlerts.h"
#include "server/ProofBook.h"
#include "server/ProofBookAPIPIController.h"
#include "server/ProofRequestPIController.h"
#include "server/TKRLinkWindowController.h"
#include "settings/TKRConfigurationData.h"

namespace {

using LinkageStore = TKRConfigurationData;

// The server's code for a book queue it no longer holds.
constexpr qint64 kLinkageQueueDeleted = 9301;

// Test cancelled before the other two fields: after a cancel, a missing reply says nothing about
// the server.
struct LinkageReply {
    bool cancelled = false;
    std::optional<QVariantMap> reply;
    qint64 errNum = 0;
};

// One call behind the request window, so that Cancel can end it.
LinkageReply linkageRequest(const QString& name, const QVariantMap& paraDict)
{
    LinkageReply result;
    // run() answers true when the request was not cancelled, hence the negation. The lambda holds
    // its own copies of name and paraDict because it is called on the worker thread.
    result.cancelled = !ProofRequestPIController::run(
        [name, paraDict](qint64* errNum, const std::atomic<bool>* cancel) {
            return ProofAPI::proofAPIOfApiName(name, paraDict, {}, errNum, cancel);
        },
        result.reply, result.errNum);
    return result;
}

// "ProofBookInfo" as stored; one that is no dictionary counts as missing.
QVariantMap linkageProofBookInfo()
{
    return LinkageStore::sharedInstance().configurationCategoryDictionary(LinkageStore::kProofBookInfo).value_or(
        QVariantMap());
}

QString linkageInfoKey(int key)
{
    return LinkageStore::keyString(key, LinkageStore::kProofBookInfo);
}

qint64 linkageBookQueueID(const QVariantMap& info)
{
    return server::proofBookQueueID(info.value(linkageInfoKey(LinkageStore::ProofBookInfoKey::BookQueueID)));
}

bool linkageTaskOutput(const ProofBookAPIPIController& task)
{
    // The pointer form of any_cast gives null for an empty or differently typed output instead of
    // throwing, so a run that left no bool counts as failed.
    const bool* output = std::any_cast<bool>(&task.getOutput());
    return output && *output;
}

// The preferences on the user pane: retry when closed with OK.
int linkageUserSettings(int retry)
{
    // The retry code differs by flow: kSettingsChanged for the whole book, kPageLinkageAgain for
    // pages, so that the caller can tell which one to repeat.
    return server::proofRunUserSettings() ? retry : proof::kCancelled;
}

void linkageOk(const char* messageKey)
{
    server::proofAlert(platform::localized(messageKey), {QStringLiteral("STR_COMMON_OK_BTN")});
}

// What one entry of "bookqueue_list" tells the window.
void linkageFillWindow(TKRLinkWindowController& window, const QVariantMap& queue)
{
    const QString clientName = QStringLiteral("client_name");
    if (queue.contains(clientName))
        window.setClientName(queue.value(clientName).toString());
    // Set even when the date is missing or unreadable; the window then gets an empty text, whereas
    // an absent client name leaves its field untouched.
    window.setLastUpdateDay(
        ProofAPI::dateFromUTC(queue.value(QStringLiteral("last_sync_at")).toString()).value_or(QString()));
    const QString count = QStringLiteral("approve_cnt");
    if (queue.contains(count)) {
        bool ok = false;
        // Going through text accepts a number or a string: " 12 " gives 12, while "abc" fails to
        // parse and is shown as 0.
        const qint64 approved = queue.value(count).toString().trimmed().toLongLong(&ok);
        window.setapproveCnt(ok ? approved : 0);
    }
}

} // namespace

int ProofAPI::linkageOfProofBook(ProofBook& book)
{
    int check = checkUserIDAndPassword();
    if (check != proof::kGoOn)
        return check;

    const LinkageReply session = linkageRequest(QStringLiteral("session/auth_user2"), makeDictOfSessionAuthUser2());
    if (session.cancelled)
        return proof::kCancelled;
    if ((check = errorCheck(session.reply, session.errNum)) != proof::kGoOn)
        return check;

    // Read whole before the window opens: the window stores the new choices,
    // and the upload compares them with these old ones.
    const QVariantMap info = linkageProofBookInfo();
    // A stored value of another type gives an empty map, so the upload then has no old options to
    // compare with.
    const QVariant storedOptions = info.value(linkageInfoKey(LinkageStore::ProofBookInfoKey::LinkOption));
    const QVariantMap oldLinkOption
        = storedOptions.typeId() == QMetaType::QVariantMap ? storedOptions.toMap() : QVariantMap();
    const qint64 bookQueueID = linkageBookQueueID(info);

    TKRLinkWindowController window;
    // 0 is a valid queue number; -1, a book not linked yet, skips the request and leaves the
    // window without link data.
    if (bookQueueID >= 0) {
        const LinkageReply queues
            = linkageRequest(QStringLiteral("bookqueue/show"), {{QStringLiteral("bqid"), bookQueueID}});
        if (queues.cancelled)
            return proof::kCancelled;
        // Tested ahead of errorCheck, because a deleted queue does not end this flow: the window
        // still opens, only marked as having no link data.
        if (server::proofResultCode(queues.reply) == kLinkageQueueDeleted) {
            window.setIsLinkData(false);
        } else {
            if ((check = errorCheck(queues.reply, queues.errNum)) != proof::kGoOn)
                return check;
            window.setIsLinkData(true);
            // The reply may be dereferenced only because errorCheck has passed. An empty list, or
            // one with several queues, leaves the window's details unfilled.
            const QVariantList list = queues.reply->value(QStringLiteral("bookqueue_list")).toList();
            if (list.size() == 1)
                linkageFillWindow(window, list.first().toMap());
        }
    }
    window.setBookQueueID(bookQueueID);
    window.setProofBook(&book);
    if (window.exec() != 1) {
        window.hide();
        return proof::kGoOn;
    }
    // The window is hidden but stays alive, since the task below still reads the choices from it.
    window.hide();

    ProofBookAPIPIController task;
    task.setProofBook(&book);
    // The number is read back from the window, not from bookQueueID, so the choice made there
    // decides: -1 creates a new queue under the client name, anything else updates that queue.
    if (window.bookQueueID() == -1) {
        task.setClientName(TKRUtils::encodeURIComponent(window.clientName()));
        task.setLinkType(ProofBookAPIPIController::NewLinkage);
    } else {
        task.setBookQueueID(window.bookQueueID(), window.isCheckEditFlag(), oldLinkOption);
        task.setLinkType(ProofBookAPIPIController::NextLinkage);
    }
    task.exec();

    // Must come before the output test: a cancelled run would otherwise be taken for a failed one
    // and bring up the user settings.
    if (task.isCancel())
        return proof::kGoOn;
    if (!linkageTaskOutput(task))
        return linkageUserSettings(proof::kSettingsChanged);

    // Turns a null text into "no owner"; an empty but non-null text is still passed on as a value.
    const std::optional<QString> owner
        = task.linkURLOwner().isNull() ? std::nullopt : std::optional<QString>(task.linkURLOwner());
    if (!openWebURL(owner, session.reply->value(QStringLiteral("session_id")).toString(), task.bookqueueKey()))
        server::proofAlert(server::proofWebOpenFailureText("STR_ERROR_API_APPLICATION_FAILD"),
                           {QStringLiteral("STR_COMMON_OK_BTN")});
    return proof::kGoOn;
}

int ProofAPI::linkageOfPage(ProofBook& book, const QList<qint64>& indexes)
{
    if (indexes.isEmpty())
        return proof::kCommunicationFailure;
    // The shared checks answer kSettingsChanged, which stands for the whole-book flow; here it
    // becomes kPageLinkageAgain, and other codes pass unchanged.
    const auto retryFor = [](int code) { return code == proof::kSettingsChanged ? proof::kPageLinkageAgain : code; };

    int check = checkUserIDAndPassword();
    if (check != proof::kGoOn)
        return retryFor(check);

    const qint64 bookQueueID = linkageBookQueueID(linkageProofBookInfo());
    // This and the page-order test need only local data, so they turn the user back before any
    // request is sent.
    if (bookQueueID < 0) {
        linkageOk("STR_WARNING_LINK_PAGE_NOT_LINKAGE");
        return proof::kNeedsLinkage;
    }
    // Only a whole-book linkage sends the new page order.
    if (book.isProofBookPageSort()) {
        linkageOk("STR_WARNING_LINK_PAGE_SORT");
        return proof::kNeedsLinkage;
    }

    bool isCheckEditFlag = false;
    for (const qint64 index : indexes) {
        // The range is tested before the narrowing to int. With 4 pages and indexes 7 and 2, 7 is
        // skipped and page 2 alone decides.
        if (index >= 0 && index < book.pageCount() && book.isProofBookEditFlag(int(index))) {
            isCheckEditFlag = true;
            break;
        }
    }
    // With no edited page among the chosen ones the user must confirm. OK is button 0; Cancel, or
    // -1 when nobody can be asked, ends the flow.
    if (!isCheckEditFlag
        && server::proofAlert(platform::localized("STR_LINK_MSG_ENDING_LINKAGE"),
                              {QStringLiteral("STR_COMMON_OK_BTN"), QStringLiteral("STR_COMMON_CANCEL_BTN")})
            != 0)
        return proof::kCancelled;

    const LinkageReply session = linkageRequest(QStringLiteral("session/auth_user2"), makeDictOfSessionAuthUser2());
    if (session.cancelled)
        return proof::kCancelled;
    if ((check = errorCheck(session.reply, session.errNum)) != proof::kGoOn)
        return retryFor(check);

    // Just the result code and errors of this reply matter: it confirms that the queue still
    // exists before pages are uploaded to it.
    const LinkageReply pages = linkageRequest(QStringLiteral("page/show"), {{QStringLiteral("bqid"), bookQueueID}});
    if (pages.cancelled)
        return proof::kCancelled;
    if (server::proofResultCode(pages.reply) == kLinkageQueueDeleted) {
        linkageOk("STR_WARNING_LINK_PAGE_DEL_LINKAGE");
        return proof::kNeedsLinkage;
    }
    if ((check = errorCheck(pages.reply, pages.errNum)) != proof::kGoOn)
        return retryFor(check);

    ProofBookAPIPIController task;
    task.setProofBook(&book);
    task.setIndexList(indexes, bookQueueID, isCheckEditFlag);
    task.setLinkType(ProofBookAPIPIController::PageLinkage);
    task.exec();
    // Settings are offered only for a failure that was not cancelled; success and cancel both end
    // in kGoOn.
    if (!linkageTaskOutput(task) && !task.isCancel())
        return linkageUserSettings(proof::kPageLinkageAgain);
    return proof::kGoOn;
}

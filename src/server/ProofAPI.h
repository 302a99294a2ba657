#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <optional>

class ProofBook;
typedef struct _xmlDoc xmlDoc;

// What one upload run carries from the size step to the link step: the book,
// the task's thread state and cancel flag, the bar's maximum, and what the size
// step learnt. Nothing of it outlives the run.
struct ProofUploadRun {
    ProofBook* book = nullptr;
    // 0 run, 1 paused (the stop question is up), 2 stop.
    const std::atomic<qint32>* threadStateFlag = nullptr;
    // Raised when the user confirms the stop: a request under way ends at once.
    const std::atomic<bool>* cancel = nullptr;
    double piMaxValue = 100.0;
    // The JPEG size of the pages; 0 leaves that dimension unscaled.
    qint64 jpegWidth = 0;
    qint64 jpegHeight = 0;
};

// Result codes of the proof-server checks and flows.
namespace proof {
constexpr int kGoOn = 0;                  // also: done, or a failure already reported
constexpr int kNeedsLinkage = 1;          // showWebPage: link the whole book first
constexpr int kSettingsChanged = 1;       // the checks: the user corrected the settings
constexpr int kPageLinkageAgain = 2;      // linkageOfPage: call again
constexpr int kShowWebPageAgain = 3;      // showWebPage: call again
constexpr int kOrderSystemAgain = 5;      // linkageOfOrderSystem: call again
constexpr int kCancelled = 6;
constexpr int kCommunicationFailure = 7;  // already reported

// openWebOfOrderSystem: the page could not be opened.
constexpr qint64 kWebPageNotOpened = 3;
} // namespace proof

// The client of the proof server's web API and the order system's sign-in:
// class operations only, no state from one call to the next beyond the cookies
// of the shared HTTP session. Every request is synchronous and secure-only (each
// carries a password, its digest or the session cookie); plain http is refused
// before connecting, loopback excepted. Passwords, digests, keys and filled
// URLs are never logged.
class ProofAPI {
public:
    ProofAPI() = delete;

    // Transport. The "proof" endpoint is asked anew for every call. nullopt when
    // there is no endpoint, no reply (transfer error, cancel, time-out, not
    // UTF-8) or the reply is not XML; errNum is then 2 for a reply that was not
    // XML, else 0. A call name without a parser gives an empty map. Pairs go out
    // in key order; a number is sent as its decimal text.
    static std::optional<QVariantMap> proofAPIOfApiName(const QString& name, const QVariantMap& paraDict,
                                                        const QVariantMap& optParaDict, qint64* errNum = nullptr,
                                                        const std::atomic<bool>* cancel = nullptr);
    // "page/update" as a multipart request; the plain pair "file" is the path of
    // the JPEG to send (an unreadable file is sent empty).
    static std::optional<QVariantMap> proofAPIOfPageUpdate(const QVariantMap& paraDict, const QVariantMap& optParaDict,
                                                           qint64* errNum = nullptr,
                                                           const std::atomic<bool>* cancel = nullptr);

    // Parsers: empty unless the root is `response`; "response" is its `value`,
    // every other entry the first element of its name under the root.
    static QVariantMap sessionAuthUser2(xmlDoc* doc);
    static QVariantMap systemShow(xmlDoc* doc);
    static QVariantMap accountShow(xmlDoc* doc);
    static QVariantMap accountUpdate(xmlDoc* doc);
    static QVariantMap bookqueueShow(xmlDoc* doc);
    static QVariantMap bookqueueNew(xmlDoc* doc);
    static QVariantMap bookqueueUpdate(xmlDoc* doc);
    static QVariantMap pageShow(xmlDoc* doc);
    static QVariantMap pageUpdate(xmlDoc* doc);
    static QVariantMap pageSort(xmlDoc* doc);
    static QVariantMap orderSignin(xmlDoc* doc);

    // Parameter sets, encoded where the server expects it.
    static QVariantMap makeDictOfSessionAuthUser2();
    static QVariantMap makeDictOfPageUpdate(const QString& jpegPath, qint64 pageNo, qint64 bqid);
    static QVariantMap makeOptDictOfPageUpdate(const ProofBook& book, int page);
    // clientName comes percent-encoded by the caller.
    static QVariantMap makeOptDictOfBookNew(const QString& clientName, const ProofBook& book);
    static QVariantMap makeOptDictOfBookQueueUpdate();
    // bqid and, per page, "page_no[<old number>]" with the new number.
    static QVariantMap makeDictOfPageSort(const ProofBook& book, qint64 bqid);

    // Checks. Main thread: they alert and may open the preferences on the user
    // pane. 0 go on, 1 the user changed the settings, 6 cancelled, 7 a
    // communication failure (also a reply without a whole-number result code).
    static int checkUserIDAndPassword();
    static int errorCheck(const std::optional<QVariantMap>& reply, qint64 errNum);
    // The same decision without showing anything: empty on success, else the text.
    static QString errorCheck2(const std::optional<QVariantMap>& reply, qint64 errNum);

    // "yyyyMMddHHmmss" in UTC.
    static QString nowTime();
    // The time the server is sent: "now".
    static QString dateToUTC();
    // A server time ("yyyy-MM-dd'T'HH:mm:ss'Z'") as "yyyy/MM/dd HH:mm:ss" in the
    // computer's zone; nullopt when it does not parse.
    static std::optional<QString> dateFromUTC(const QString& text);

    // The linkages, main thread, modal from start to end; each request waits in
    // a small window whose Cancel ends it (6).
    // How callers repeat them is written on PalettesProofServices.
    //
    // The whole book: sign-in, the book queue's state, the linkage window, the
    // upload and the proof web page. 0 done or ended by the user, 1 call again
    // (the user corrected the settings), 6 cancelled, 7 communication failure.
    static int linkageOfProofBook(ProofBook& book);
    // The listed pages (indexes in book order) of a linked book: 0 done or
    // ended by the user, 1 link the whole book first, 2 call again, 6
    // cancelled, 7 communication failure or no page given.
    static int linkageOfPage(ProofBook& book, const QList<qint64>& indexes);

    // The proof web page of the linked book: 0 opened or reported, 1 link the
    // book first, 3 call again, 6 cancelled, 7 communication failure.
    static int showWebPage(ProofBook& book);
    // Fills the template and hands it to the browser; false when it makes no
    // URL or one that is neither https nor loopback.
    static bool openWebURL(const std::optional<QString>& urlTemplate, const QString& sessionID,
                           const QString& bookqueueKey);
    // Signs in to the order system and opens its upload page: 0 opened or
    // reported, 5 call again, 6 cancelled, 7 communication failure.
    static int linkageOfOrderSystem(const QString& outputFolder, bool isPdfFile);
    // The sign-in reply ("response", "session_id", "access_key"); nullopt as
    // for the proof calls.
    static std::optional<QVariantMap> orderSystemOfSignin(qint64* errNum = nullptr,
                                                          const std::atomic<bool>* cancel = nullptr);
    // 0 opened; the upload endpoint query's error number when not 0; 3 not opened.
    static qint64 openWebOfOrderSystem(const QVariantMap& signin, bool isPdfFile);

    // The upload steps, on the task's worker thread. Each answers true, or false
    // with errMsg set; a stop (thread state 2) answers false and leaves errMsg
    // as it was. The size step fills the run's JPEG size first.
    static bool getJpegSizeAndWebUrl(ProofUploadRun& run, QString& webUrl, QString& errMsg);
    // A new book queue for the client (name percent-encoded), then every page.
    static bool newLinkage(ProofUploadRun& run, const QString& clientName, QString& bookqueueKey, QString& errMsg);
    // The new page order when pages moved, then the changed pages (or all).
    static bool nextLinkage(ProofUploadRun& run, qint64 bqID, bool isCheckEditFlag, const QVariantMap& oldLinkOptData,
                            QString& bookqueueKey, QString& errMsg);
    // The pages at these indexes (book order), only the edited ones with the check flag.
    static bool pageLinkage(ProofUploadRun& run, const QList<qint64>& indexList, qint64 bqID, bool isCheckEditFlag,
                            QString& errMsg);
    // The page's area to upload; the zero rectangle when it has none.
    static QRectF getProofArea(const ProofBook& book, int page);
    // The page's stored area choice differs from the one in oldLinkOption.
    static bool isChangeLinkOption(const QVariantMap& oldLinkOption, const QString& pageID);
};

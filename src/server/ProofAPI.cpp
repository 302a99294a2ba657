/*
 * Talks to the proof service and the order system over HTTP, turns their XML replies into maps and
 * opens their web pages in the browser. A call looks up its endpoint, posts a body built from two
 * maps, and hands the reply to the parser chosen for that call, which keeps the result code under
 * "response". The two top-level flows check the credentials first, then sign in, judge each reply
 * with errorCheck, and finally fill a URL template with the values received. When the user has
 * edited the settings on the way, they return a code asking the caller to start again rather than
 * resuming halfway.
 */
#include "server/ProofAPI.h"
#include "server/ProofAlerts.h"

#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_text.h"
#include "foundation/encryptionAES.h"
#include "platform/HttpSession.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"
#include "server/ProofBook.h"
#include "server/ServerKeys.h"
#include "server/ServerQueries.h"
#include "server/ServerReply.h"
#include "server/StoredRecords.h"
#include "server/TKRConfigurationController.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemValues.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QUrl>

#include <libxml/tree.h>

#include <cmath>
#include <initializer_list>

namespace {

using platform::localized;

// Used both in the Content-Type header and in the body; the two must agree, or the server cannot
// split the parts.
const QByteArray kProofBoundary = "xxxxx2011";
const QString kProofNow = QStringLiteral("now");

platform::HttpOptions proofRequestOptions(const std::atomic<bool>* cancel)
{
    platform::HttpOptions options;
    options.secureOnly = true;
    // Only the address of the flag is kept, so the caller's flag must outlive the request.
    options.cancel = cancel;
    options.timeoutSeconds = 0;
    options.maxReplyBytes = server::kMaxReplyBytes;
    return options;
}

QString proofSystemValue(const char* name)
{
    return TKRSystemValues::sharedInstance().getSystemValue(QString::fromLatin1(name));
}

QString proofAppValue()
{
    return QStringLiteral("TKR") + QCoreApplication::applicationVersion();
}

// Deciphered only to build a request; never kept or shown.
QString proofStoredPassword()
{
    const QVariantMap info = server::storedDictionary(settings::kUserInfo).value_or(QVariantMap());
    const QString stored = server::textValue(info, server::userInfoKey(TKRConfigurationData::UserInfoKey::Password));
    // A missing password and one that cannot be deciphered both come back as null; proofEncoded
    // makes that empty, and checkUserIDAndPassword then asks for the settings.
    if (stored.isNull())
        return QString();
    return encryptionAES::decryptBase64String(stored, TKRConfigurationData::sharedInstance().passwordKeyString())
        .value_or(QString());
}

// Pages go to the browser only where a request could go: https, or loopback.
bool proofOpenInBrowser(const QString& text)
{
    // StrictMode makes a malformed address invalid instead of letting Qt repair it, so the address
    // checked is the one that is opened.
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && platform::isLoopbackHost(url.host())))
        return false;
    return QDesktopServices::openUrl(url);
}

// Joins the pairs as they are, without escaping, so values must arrive percent-encoded where they
// need it. Pairs follow key order, the optional ones after the others: bqid 7 with option app
// "TKR1" gives "bqid=7&opt[app]=TKR1".
QByteArray proofFormBody(const QVariantMap& paraDict, const QVariantMap& optParaDict)
{
    QString text;
    for (auto it = paraDict.begin(); it != paraDict.end(); ++it) {
        if (!text.isEmpty())
            text += QLatin1Char('&');
        text += it.key() + QLatin1Char('=') + it.value().toString();
    }
    for (auto it = optParaDict.begin(); it != optParaDict.end(); ++it) {
        if (!text.isEmpty())
            text += QLatin1Char('&');
        text += QStringLiteral("opt[") + it.key() + QStringLiteral("]=") + it.value().toString();
    }
    return text.toUtf8();
}

// Builds the body for a call that carries an image. Values go in as raw UTF-8, because multipart
// parts are delimited by the boundary and need no percent-encoding; encoded values would reach the
// server with their escapes.
QByteArray proofMultipartBody(const QVariantMap& paraDict, const QVariantMap& optParaDict)
{
    const QByteArray boundaryLine = "--" + kProofBoundary + "\r\n";
    QByteArray body;
    for (auto it = paraDict.begin(); it != paraDict.end(); ++it) {
        body += boundaryLine;
        // The value under "file" is a local path: the file's content is sent, and of the path only
        // the file name.
        if (it.key() == QLatin1String("file")) {
            const QString path = it.value().toString();
            body += "Content-Disposition: form-data; name=\"" + it.key().toUtf8() + "\"; filename=\""
                + QFileInfo(path).fileName().toUtf8() + "\"\r\n";
            body += "Content-Type:image/jpeg\r\n";
            body += "\r\n";
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                body += file.readAll();
            // This line break belongs to the next boundary, not to the image, and has to be there
            // even after binary data.
            body += "\r\n";
        } else {
            body += "Content-Disposition: form-data; name=\"" + it.key().toUtf8() + "\"\r\n";
            body += "\r\n" + it.value().toString().toUtf8() + "\r\n";
        }
    }
    for (auto it = optParaDict.begin(); it != optParaDict.end(); ++it) {
        body += boundaryLine;
        body += "Content-Disposition: form-data; name=opt[" + it.key().toUtf8() + "]\r\n";
        body += "\r\n" + it.value().toString().toUtf8() + "\r\n";
    }
    // The two closing hyphens mark the end of the body; without them a reader would expect another
    // part.
    body += "--" + kProofBoundary + "--";
    return body;
}

using ProofParser = QVariantMap (*)(xmlDoc*);

// The reply read by the call's parser: nothing when no text came, nothing with
// error 2 when it is not XML.
std::optional<QVariantMap> proofParsedReply(const platform::HttpResult& result, ProofParser parser, qint64& error)
{
    const std::optional<QByteArray> text = server::replyText(result);
    if (!text)
        return std::nullopt;
    const server::XmlDocument doc = server::parseReplyXml(*text);
    if (!doc) {
        error = server::kErrorReplyNotXml;
        return std::nullopt;
    }
    // A call without a parser yields an empty map for a well-formed reply. That map has no result
    // code, so errorCheck reports it as a communication failure.
    return parser ? parser(doc.get()) : QVariantMap();
}

// Sends one request to the "proof" endpoint's call and parses the reply.
std::optional<QVariantMap> proofSend(const QString& name, const QByteArray& contentType, const QByteArray& body,
                                     ProofParser parser, qint64* errNum, const std::atomic<bool>* cancel)
{
    qint64 ignored = 0;
    qint64& error = errNum ? *errNum : ignored;
    // Reset before any work, so that a value left from the caller's previous call cannot be taken
    // for an error of this one.
    error = 0;
    const platform::HttpOptions options = proofRequestOptions(cancel);
    platform::HttpOptions endpointOptions;
    endpointOptions.cancel = cancel;
    // The lookup receives the cancel flag as well, so one flag covers both steps of the call.
    const std::optional<QString> base = server::getServerInfoOfTarget(server::kTargetProof, &error, endpointOptions);
    if (!base)
        return std::nullopt;
    // The call's name is part of the path: "page/show" is posted to the base followed by
    // "/page/show.xml".
    const QString url = *base + QLatin1Char('/') + name + QStringLiteral(".xml");
    return proofParsedReply(platform::HttpSession::shared().post(url, contentType, body, options), parser, error);
}

// The `response` root with its result code, or null (and nothing read) for any other root.
xmlNode* proofResponseRoot(xmlDoc* doc, QVariantMap& reply)
{
    xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!root || !server::isElement(root, "response"))
        return nullptr;
    // A root without the attribute is still returned and its elements read, but the reply then has
    // no "response" entry and proofResultCode finds no code.
    if (const std::optional<QString> value = server::attribute(root, "value"))
        reply.insert(QStringLiteral("response"), *value);
    return root;
}

// Each name's first element directly under parent; missing ones are left out.
void proofTakeFirst(xmlNode* parent, std::initializer_list<const char*> names, QVariantMap& into)
{
    for (const char* name : names) {
        if (xmlNode* element = server::firstChildElement(parent, name))
            into.insert(QString::fromLatin1(name), server::elementText(element));
    }
}

// The names from every `opt` child, a later `opt` overwriting an earlier one.
void proofTakeFromOpts(xmlNode* parent, std::initializer_list<const char*> names, QVariantMap& into)
{
    // Merging goes name by name: a later `opt` that lacks a name leaves the value an earlier one
    // gave.
    for (xmlNode* opt = parent->children; opt; opt = opt->next) {
        if (server::isElement(opt, "opt"))
            proofTakeFirst(opt, names, into);
    }
}

// For replies whose fields lie directly under the root. An empty list of names keeps just the
// result code, which suffices for calls that only report success; a foreign root gives an empty
// map.
QVariantMap proofScalarReply(xmlDoc* doc, std::initializer_list<const char*> names)
{
    QVariantMap reply;
    if (xmlNode* root = proofResponseRoot(doc, reply))
        proofTakeFirst(root, names, reply);
    return reply;
}

// A list reply: absent list, no entry; present, one map per item (maybe none).
QVariantMap proofListReply(xmlDoc* doc, const char* listName, const char* itemName,
                           std::initializer_list<const char*> fields)
{
    QVariantMap reply;
    xmlNode* root = proofResponseRoot(doc, reply);
    if (!root)
        return reply;
    // The result code is already in the reply here, so an error reply without a list can still be
    // judged by errorCheck.
    xmlNode* list = server::firstChildElement(root, listName);
    if (!list)
        return reply;
    QVariantList items;
    for (xmlNode* item = list->children; item; item = item->next) {
        if (!server::isElement(item, itemName))
            continue;
        QVariantMap entry;
        proofTakeFirst(item, fields, entry);
        // Books and pages share this one set of optional names; those an item does not have are
        // simply absent from its entry.
        proofTakeFromOpts(item, {"client_name", "approve_cnt", "last_sync_at"}, entry);
        items.append(entry);
    }
    reply.insert(QString::fromLatin1(listName), items);
    return reply;
}

// Finds the parser by the exact name of the call. A new call needs an entry here, or its reply is
// reduced to an empty map and counts as failed. The order system's sign-in is not listed because
// orderSystemOfSignin passes its parser directly.
ProofParser proofParserForCall(const QString& name)
{
    static const QList<QPair<QString, ProofParser>> parsers{
        {QStringLiteral("session/auth_user2"), &ProofAPI::sessionAuthUser2},
        {QStringLiteral("system/show"), &ProofAPI::systemShow},
        {QStringLiteral("account/show"), &ProofAPI::accountShow},
        {QStringLiteral("account/update"), &ProofAPI::accountUpdate},
        {QStringLiteral("bookqueue/show"), &ProofAPI::bookqueueShow},
        {QStringLiteral("bookqueue/new"), &ProofAPI::bookqueueNew},
        {QStringLiteral("bookqueue/update"), &ProofAPI::bookqueueUpdate},
        {QStringLiteral("page/show"), &ProofAPI::pageShow},
        {QStringLiteral("page/update"), &ProofAPI::pageUpdate},
        {QStringLiteral("page/sort"), &ProofAPI::pageSort},
    };
    for (const auto& [call, parser] : parsers) {
        if (call == name)
            return parser;
    }
    return nullptr;
}

// Replaces every occurrence; a template without the placeholder comes back unchanged, so a
// template may use just some of them.
QString proofFill(QString text, const QString& placeholder, const QString& value)
{
    return text.replace(placeholder, value);
}

QString proofEncoded(const QString& text)
{
    // Null is turned into an empty string first, so a missing setting is handled like an empty
    // one.
    return TKRUtils::encodeURIComponent(text.isNull() ? QString(QLatin1String("")) : text);
}

} // namespace

namespace server {

// Gives a code only when the reply has one that reads as a whole number: "0" gives 0, while a
// missing value, "", "abc" or a number too large for 64 bits gives nothing. Callers can thus tell
// "the server refused" from "no usable answer".
std::optional<qint64> proofResultCode(const std::optional<QVariantMap>& reply)
{
    if (!reply)
        return std::nullopt;
    const QVariant value = reply->value(QStringLiteral("response"));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    bool ok = false;
    const qint64 code = value.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(code) : std::nullopt;
}

// Accepts numbers only, as the stored value may have been saved as an integer or a double: 12 and
// 12.0 give 12, while 12.5 and the text "12" give nothing.
std::optional<qint64> proofWholeNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Beyond 2^53 a double no longer holds every whole number.
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.0e15)
            return qint64(number);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Folds everything unusable into -1, the one value that means "not linked" to showWebPage: a
// missing entry, 3.5 and -7 all give -1, whereas 0 is a valid id.
qint64 proofBookQueueID(const QVariant& stored)
{
    const qint64 id = proofWholeNumber(stored).value_or(-1);
    return id < 0 ? -1 : id;
}

qint64 proofStoredBookQueueID()
{
    using Store = TKRConfigurationData;
    return proofBookQueueID(
        Store::sharedInstance().configurationData(Store::kProofBookInfo, Store::ProofBookInfoKey::BookQueueID));
}

QString proofCommunicationFailureText()
{
    return localized("STR_UPDATE_FAIL_CONNECT") + QLatin1Char('[') + localized("STR_ERROR_API_SERVER_FAILD")
        + QLatin1Char(']');
}

// The reason and the code follow in brackets, so code 12 ends the message with "[12]".
QString proofServerErrorText(qint64 code)
{
    return localized("STR_ERROR_PROOFBOOK_API_FAILED") + QLatin1Char('[') + localized("STR_ERROR_API_RETURN_FAILD")
        + QStringLiteral("][") + QString::number(code) + QLatin1Char(']');
}

QString proofWebOpenFailureText(const char* reasonKey)
{
    return localized("STR_ERROR_WEB_OPEN_FAILED") + QLatin1Char('[') + localized(reasonKey) + QLatin1Char(']');
}

// Returns the number of the button pressed, which callers compare with the order of buttonKeys: 0
// is the first. Without a user interface it is -1, which equals no button, so a question counts as
// not confirmed.
int proofAlert(const QString& message, const QStringList& buttonKeys)
{
    platform::UiServices* ui = platform::UiServices::instance();
    if (!ui)
        return -1;
    platform::AlertRequest request;
    request.message = message;
    for (const QString& key : buttonKeys)
        request.buttons.append(localized(key));
    return ui->alert(request).button;
}

bool proofRunUserSettings()
{
    TKRConfigurationController controller;
    // The tab has to be set before exec, which returns only after the user has finished with the
    // window.
    controller.setDefaultTabWithIdentifier(server::kUserInfoToolbarItem);
    return controller.exec() == 1;
}

} // namespace server

using server::proofAlert;
using server::proofCommunicationFailureText;
using server::proofResultCode;
using server::proofRunUserSettings;
using server::proofServerErrorText;
using server::proofWebOpenFailureText;

// The general way to make a call, with a form body. Since proofFormBody escapes nothing, text in
// both maps should come through proofEncoded, as the makeDict methods for form calls do it.
std::optional<QVariantMap> ProofAPI::proofAPIOfApiName(const QString& name, const QVariantMap& paraDict,
                                                       const QVariantMap& optParaDict, qint64* errNum,
                                                       const std::atomic<bool>* cancel)
{
    return proofSend(name, "application/x-www-form-urlencoded", proofFormBody(paraDict, optParaDict),
                     proofParserForCall(name), errNum, cancel);
}

// Page upload has its own entry point because the image needs a multipart body. The maps for it
// come from makeDictOfPageUpdate and makeOptDictOfPageUpdate, which leave their values unencoded.
std::optional<QVariantMap> ProofAPI::proofAPIOfPageUpdate(const QVariantMap& paraDict, const QVariantMap& optParaDict,
                                                          qint64* errNum, const std::atomic<bool>* cancel)
{
    return proofSend(QStringLiteral("page/update"), "multipart/form-data; boundary=" + kProofBoundary,
                     proofMultipartBody(paraDict, optParaDict), &ProofAPI::pageUpdate, errNum, cancel);
}

QVariantMap ProofAPI::sessionAuthUser2(xmlDoc* doc)
{
    return proofScalarReply(doc, {"session_id"});
}

QVariantMap ProofAPI::systemShow(xmlDoc* doc)
{
    return proofScalarReply(doc, {"app_url_owner", "app_url_guest", "app_url_public", "term_of_validity",
                                  "upload_image_width", "upload_image_height"});
}

QVariantMap ProofAPI::accountShow(xmlDoc* doc)
{
    QVariantMap reply;
    if (xmlNode* root = proofResponseRoot(doc, reply)) {
        proofTakeFirst(root, {"user_id", "office", "last_login_time"}, reply);
        // Here the image size is taken from the `opt` elements, while systemShow finds fields of
        // the same names directly under the root.
        proofTakeFromOpts(root, {"upload_image_width", "upload_image_height"}, reply);
    }
    return reply;
}

QVariantMap ProofAPI::accountUpdate(xmlDoc* doc)
{
    return proofScalarReply(doc, {"user_id", "office", "last_login_time"});
}

QVariantMap ProofAPI::bookqueueShow(xmlDoc* doc)
{
    return proofListReply(doc, "bookqueue_list", "bookqueue",
                          {"bqid", "privacy", "page_count", "bqkey", "limit_data", "created_at", "updated_at"});
}

QVariantMap ProofAPI::bookqueueNew(xmlDoc* doc)
{
    return proofScalarReply(doc, {"bqid"});
}

QVariantMap ProofAPI::bookqueueUpdate(xmlDoc* doc)
{
    return proofScalarReply(doc, {});
}

QVariantMap ProofAPI::pageShow(xmlDoc* doc)
{
    return proofListReply(doc, "page_list", "page", {"page_no", "comment_count", "created_at", "updated_at"});
}

QVariantMap ProofAPI::pageUpdate(xmlDoc* doc)
{
    return proofScalarReply(doc, {});
}

QVariantMap ProofAPI::pageSort(xmlDoc* doc)
{
    return proofScalarReply(doc, {});
}

// Parses the sign-in reply; openWebOfOrderSystem puts both values into the upload page's address.
QVariantMap ProofAPI::orderSignin(xmlDoc* doc)
{
    return proofScalarReply(doc, {"session_id", "access_key"});
}

// The values are encoded here because proofFormBody joins them unchanged; a "&" in a password
// would otherwise start a new pair.
QVariantMap ProofAPI::makeDictOfSessionAuthUser2()
{
    return QVariantMap{
        {QStringLiteral("user_id"), proofEncoded(proofSystemValue("userid"))},
        {QStringLiteral("password"), proofEncoded(proofStoredPassword())},
        {QStringLiteral("office"), proofEncoded(proofSystemValue("office"))},
    };
}

QVariantMap ProofAPI::makeDictOfPageUpdate(const QString& jpegPath, qint64 pageNo, qint64 bqid)
{
    // Holds the path, not the image: proofMultipartBody reads the file when the request is built,
    // so it must still exist then.
    return QVariantMap{
        {QStringLiteral("file"), jpegPath},
        {QStringLiteral("page_no"), pageNo},
        {QStringLiteral("bqid"), bqid},
        {QStringLiteral("updated_at"), dateToUTC()},
    };
}

// Values stay unencoded, as this map goes into a multipart body; the form variants below encode
// the same fields.
QVariantMap ProofAPI::makeOptDictOfPageUpdate(const ProofBook& book, int page)
{
    return QVariantMap{
        {QStringLiteral("page_title"), TKRSystemValues::sharedInstance().stringFromCharset(book.getPageName(page))},
        {QStringLiteral("app"), proofAppValue()},
        {QStringLiteral("os"), proofSystemValue("os-type")},
        {QStringLiteral("last_sync_at"), dateToUTC()},
        {QStringLiteral("pageid"), book.getPageFileId(page)},
    };
}

// For a form body, so the values gathered here are encoded. The book name is the album's file name
// without its last suffix: "trip.v2.book" gives "trip.v2".
QVariantMap ProofAPI::makeOptDictOfBookNew(const QString& clientName, const ProofBook& book)
{
    return QVariantMap{
        {QStringLiteral("client_name"), clientName},
        {QStringLiteral("book_type"), proofEncoded(proofSystemValue("booktype"))},
        {QStringLiteral("app"), proofEncoded(proofAppValue())},
        {QStringLiteral("os"), proofEncoded(proofSystemValue("os-type"))},
        {QStringLiteral("last_sync_at"), proofEncoded(dateToUTC())},
        {QStringLiteral("book_name"), proofEncoded(QFileInfo(book.getAlbumFilePath()).completeBaseName())},
    };
}

QVariantMap ProofAPI::makeOptDictOfBookQueueUpdate()
{
    return QVariantMap{
        {QStringLiteral("app"), proofEncoded(proofAppValue())},
        {QStringLiteral("os"), proofEncoded(proofSystemValue("os-type"))},
        {QStringLiteral("last_sync_at"), proofEncoded(dateToUTC())},
    };
}

// Describes a reordering as one pair per page, with the old number in the key and the new one as
// the value: a page moved from 3 to 1 becomes "page_no[3]=1". Old numbers must differ between
// pages, since a repeated key would overwrite the earlier pair.
QVariantMap ProofAPI::makeDictOfPageSort(const ProofBook& book, qint64 bqid)
{
    QVariantMap pairs{{QStringLiteral("bqid"), bqid}};
    for (int page = 0; page < book.pageCount(); ++page)
        pairs.insert(QStringLiteral("page_no[") + QString::number(book.getOldPageNum(page)) + QLatin1Char(']'),
                     book.getPageNum(page));
    return pairs;
}

// Run before any request, so that missing credentials lead to the settings window rather than a
// refusal by the server. Edited settings are not checked again here; the caller has to start over
// for that.
int ProofAPI::checkUserIDAndPassword()
{
    if (!proofEncoded(proofSystemValue("userid")).isEmpty() && !proofEncoded(proofStoredPassword()).isEmpty())
        return proof::kGoOn;
    proofAlert(localized("STR_ERROR_PROOFBOOK_ID_PASSWORD_NOTHING"), {QStringLiteral("STR_COMMON_OK_BTN")});
    return proofRunUserSettings() ? proof::kSettingsChanged : proof::kCancelled;
}

// Turns a reply into the next step, asking the user where needed. kGoOn is returned for code 0
// alone, which also guarantees that the reply holds a map, so callers may dereference it
// afterwards.
int ProofAPI::errorCheck(const std::optional<QVariantMap>& reply, qint64 /*errNum*/)
{
    // A reply without a whole-number result code says nothing of success:
    // taken as 0 it would report a failure as done.
    const std::optional<qint64> code = proofResultCode(reply);
    if (!code) {
        proofAlert(proofCommunicationFailureText(), {QStringLiteral("STR_COMMON_OK_BTN")});
        return proof::kCommunicationFailure;
    }
    if (*code == 0)
        return proof::kGoOn;
    const int answer = proofAlert(proofServerErrorText(*code),
                                  {QStringLiteral("STR_COMMON_OK_BTN"), QStringLiteral("STR_COMMON_CANCEL_BTN")});
    // Only OK, button 0, leads to the settings. Cancel and the -1 of a missing user interface both
    // end the attempt.
    if (answer != 0)
        return proof::kCancelled;
    return proofRunUserSettings() ? proof::kSettingsChanged : proof::kCancelled;
}

// Judges a reply as errorCheck does but shows nothing: an empty text means success, any other is
// the message to display. This suits callers that must not open a window or that gather messages.
QString ProofAPI::errorCheck2(const std::optional<QVariantMap>& reply, qint64 /*errNum*/)
{
    const std::optional<qint64> code = proofResultCode(reply);
    if (!code)
        return proofCommunicationFailureText();
    return *code == 0 ? QString(QLatin1String("")) : proofServerErrorText(*code);
}

QString ProofAPI::nowTime()
{
    // Fixed width and UTC, so the texts sort by time: 3:04:05 on 1 May 2011 gives
    // "20110501030405".
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
}

// Reads no clock: the fixed word is what the requests carry in "updated_at" and "last_sync_at".
QString ProofAPI::dateToUTC()
{
    return kProofNow;
}

std::optional<QString> ProofAPI::dateFromUTC(const QString& text)
{
    QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
    if (!moment.isValid())
        return std::nullopt;
    // The quoted 'Z' is matched as plain text, so the parsed moment counts as local time until
    // this line. Setting the zone keeps the digits and changes their meaning; without it the time
    // would be off by the local offset. At UTC+9, "2011-05-01T03:00:00Z" gives "2011/05/01
    // 12:00:00".
    moment.setTimeZone(QTimeZone::utc());
    return moment.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

// Needs three replies before it can open the page: the session id, the address template and the
// book's key. Each is judged before the next request is sent, so the first failure ends the flow
// with a single message.
int ProofAPI::showWebPage(ProofBook& book)
{
    // A book never linked has no queue on the server to show.
    const qint64 bqid = server::proofStoredBookQueueID();
    if (bqid == -1)
        return proof::kNeedsLinkage;

    // Asked only when the flag is set. Yes sends the caller to the linkage first; No, or having no
    // user interface, goes on to the page as the server has it.
    if (book.isProofBookEditedFlagForAllPage()
        && proofAlert(localized("STR_LINK_PROOF_CHECK"),
                      {QStringLiteral("STR_COMMON_YES_BTN"), QStringLiteral("STR_COMMON_NO_BTN")})
            == 0)
        return proof::kNeedsLinkage;

    // Changed settings become this flow's own "again" code, so the caller knows which flow to
    // restart; other results pass through unchanged.
    const auto retryFor = [](int check) { return check == proof::kSettingsChanged ? proof::kShowWebPageAgain : check; };
    int check = checkUserIDAndPassword();
    if (check != proof::kGoOn)
        return retryFor(check);

    qint64 error = 0;
    const std::optional<QVariantMap> session
        = proofAPIOfApiName(QStringLiteral("session/auth_user2"), makeDictOfSessionAuthUser2(), {}, &error);
    if ((check = errorCheck(session, error)) != proof::kGoOn)
        return retryFor(check);
    const std::optional<QVariantMap> system = proofAPIOfApiName(QStringLiteral("system/show"), {}, {}, &error);
    if ((check = errorCheck(system, error)) != proof::kGoOn)
        return retryFor(check);
    const std::optional<QVariantMap> queues
        = proofAPIOfApiName(QStringLiteral("bookqueue/show"), {{QStringLiteral("bqid"), bqid}}, {}, &error);
    if ((check = errorCheck(queues, error)) != proof::kGoOn)
        return retryFor(check);

    // The key is used only when exactly one queue came back. With none or several the key stays
    // empty, as it would be unclear which book is meant.
    QString key = QLatin1String("");
    const QVariantList list = queues->value(QStringLiteral("bookqueue_list")).toList();
    if (list.size() == 1 && list.first().toMap().contains(QStringLiteral("bqkey")))
        key = list.first().toMap().value(QStringLiteral("bqkey")).toString();

    const QVariant owner = system->value(QStringLiteral("app_url_owner"));
    // Keeps "no template in the reply" apart from an empty one; openWebURL stops at the first, and
    // proofOpenInBrowser refuses the second.
    const std::optional<QString> urlTemplate
        = owner.isValid() ? std::optional<QString>(owner.toString()) : std::nullopt;
    if (!openWebURL(urlTemplate, session->value(QStringLiteral("session_id")).toString(), key))
        proofAlert(proofWebOpenFailureText("STR_ERROR_API_APPLICATION_FAILD"), {QStringLiteral("STR_COMMON_OK_BTN")});
    // A page that did not open has already been reported, so the caller is not asked to act on it
    // again.
    return proof::kGoOn;
}

// Fills the template and opens the result. False means there was no template, the address was
// refused or the desktop did not take it; the caller shows the one message for all three.
bool ProofAPI::openWebURL(const std::optional<QString>& urlTemplate, const QString& sessionID,
                          const QString& bookqueueKey)
{
    if (!urlTemplate)
        return false;
    QString url = *urlTemplate;
    url = proofFill(url, QStringLiteral("{bqid}"), proofEncoded(QString::number(server::proofStoredBookQueueID())));
    url = proofFill(url, QStringLiteral("{session_id}"), proofEncoded(sessionID));
    url = proofFill(url, QStringLiteral("{bookqueue_key}"), bookqueueKey);
    url = proofFill(url, QStringLiteral("{userid}"), proofEncoded(proofSystemValue("userid")));
    url = proofFill(url, QStringLiteral("{office}"), proofEncoded(proofSystemValue("office")));
    url = proofFill(url, QStringLiteral("{language}"), proofEncoded(proofSystemValue("language")));
    return proofOpenInBrowser(url);
}

// Same pattern as showWebPage, with one sign-in request and then the upload page. isPdfFile only
// selects which page is opened.
int ProofAPI::linkageOfOrderSystem(const QString& /*outputFolder*/, bool isPdfFile)
{
    const auto retryFor = [](int check) { return check == proof::kSettingsChanged ? proof::kOrderSystemAgain : check; };
    int check = checkUserIDAndPassword();
    if (check != proof::kGoOn)
        return retryFor(check);
    qint64 error = 0;
    const std::optional<QVariantMap> signin = orderSystemOfSignin(&error);
    if ((check = errorCheck(signin, error)) != proof::kGoOn)
        return retryFor(check);
    // The reply can be dereferenced here because errorCheck has let it pass. The result is 0 once
    // the page has opened; the two codes tested below differ only in the reason shown to the user.
    const qint64 opened = openWebOfOrderSystem(*signin, isPdfFile);
    if (opened == server::kErrorReplyNotXml)
        proofAlert(proofWebOpenFailureText("STR_ERROR_API_SERVER_FAILD"), {QStringLiteral("STR_COMMON_OK_BTN")});
    else if (opened == proof::kWebPageNotOpened)
        proofAlert(proofWebOpenFailureText("STR_ERROR_API_APPLICATION_FAILD"), {QStringLiteral("STR_COMMON_OK_BTN")});
    return proof::kGoOn;
}

std::optional<QVariantMap> ProofAPI::orderSystemOfSignin(qint64* errNum, const std::atomic<bool>* cancel)
{
    qint64 ignored = 0;
    qint64& error = errNum ? *errNum : ignored;
    error = 0;
    platform::HttpOptions endpointOptions;
    endpointOptions.cancel = cancel;
    const std::optional<QString> urlTemplate
        = server::getServerInfoOfTarget(server::kTargetSignin, &error, endpointOptions);
    if (!urlTemplate)
        return std::nullopt;

    const QVariantMap info = server::storedDictionary(settings::kUserInfo).value_or(QVariantMap());
    // Which stored entry identifies the user depends on the office: the user ID for the offices
    // storedOfficeIsTypeA accepts, the activation code for the others.
    const QString userId = server::textValue(
        info, server::storedOfficeIsTypeA() ? server::userInfoKey(TKRConfigurationData::UserInfoKey::UserID)
                                            : settings::kActivationCode);
    QString url = *urlTemplate;
    url = proofFill(url, QStringLiteral("{userid}"), proofEncoded(userId));
    // This template receives the SHA-256 digest, whereas makeDictOfSessionAuthUser2 passes the
    // password itself; the two sign-ins are not interchangeable.
    const QString digest = TKRSha256::getStringSha256(proofStoredPassword());
    url = proofFill(url, QStringLiteral("{password}"), proofEncoded(digest));
    // Encoded once more as a whole, as the order system decodes it: only what
    // a URL fragment allows stays, so the escapes above are escaped again.
    const QByteArray encoded = QUrl::toPercentEncoding(url, "!$&'()*+,;=:@/?");

    return proofParsedReply(
        platform::HttpSession::shared().get(QString::fromLatin1(encoded), proofRequestOptions(cancel)),
        &ProofAPI::orderSignin, error);
}

// Returns 0 when the browser took the page, the lookup's error if that failed, or
// kWebPageNotOpened.
qint64 ProofAPI::openWebOfOrderSystem(const QVariantMap& signin, bool isPdfFile)
{
    qint64 error = 0;
    const std::optional<QString> urlTemplate
        = server::getServerInfoOfTarget(isPdfFile ? server::kTargetUpload : server::kTargetUploadJpg, &error);
    if (error != 0)
        return error;
    // A lookup that gave neither an error nor a template ends up as an empty address, which
    // proofOpenInBrowser refuses, so it is reported as a page that did not open.
    QString url = urlTemplate.value_or(QString(QLatin1String("")));
    // A field absent from the sign-in reply gives an empty text, so its placeholder is removed
    // rather than left in the address.
    const auto signinValue = [&signin](const char* key) { return signin.value(QString::fromLatin1(key)).toString(); };
    url = proofFill(url, QStringLiteral("{session_id}"), proofEncoded(signinValue("session_id")));
    url = proofFill(url, QStringLiteral("{access_key}"), proofEncoded(signinValue("access_key")));
    return proofOpenInBrowser(url) ? 0 : proof::kWebPageNotOpened;
}

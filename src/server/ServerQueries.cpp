#include "server/ServerQueries.h"

#include "foundation/TKRUtils_text.h"
#include "foundation/TextFormat.h"
#include "platform/HttpSession.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/UiServices.h"
#include "server/ServerKeys.h"
#include "server/ServerReply.h"
#include "settings/TKRSystemSettings.h"
#include "settings/TKRSystemValues.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QStringDecoder>
#include <QUrl>

#include <libxml/tree.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <thread>

namespace server {

namespace {

// What a request carried, as the reply's filters compare it: the encoded texts.
struct Request {
    QString url;
    QString office;
    QString language;
};

Request buildRequest(const QString& command, const std::optional<QString>& param)
{
    const TKRSystemValues& values = TKRSystemValues::sharedInstance();
    Request request;
    request.office = TKRUtils::encodeURIComponent(values.getSystemValue(QStringLiteral("office")));
    request.language = TKRUtils::encodeURIComponent(values.getSystemValue(QStringLiteral("language")));
    QString base = TKRSystemSettings::sharedInstance().serverURL();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    request.url = base + kInterfacePath + QStringLiteral("?CMD=") + command + QStringLiteral("&OS=M&BIT=64")
        + QStringLiteral("&USERID=") + TKRUtils::encodeURIComponent(values.getSystemValue(QStringLiteral("userid")))
        + QStringLiteral("&OFFICE=") + request.office + QStringLiteral("&LANG=") + request.language
        + QStringLiteral("&TKRV=") + TKRUtils::encodeURIComponent(QCoreApplication::applicationVersion());
    // Encoded like every other value, so that an id holding "&" or "#" cannot
    // change the query.
    if (param)
        request.url += QStringLiteral("&PARAM=") + TKRUtils::encodeURIComponent(*param);
    return request;
}

// The whole reply as UTF-8 text; nullopt after a transfer error (a cancel
// included), for an empty reply (no reply at all) and for bytes that are not UTF-8.
std::optional<QByteArray> fetchText(const QString& url, platform::HttpOptions options = {})
{
    options.maxReplyBytes = std::min(options.maxReplyBytes, kMaxReplyBytes);
    std::optional<QByteArray> text = replyText(platform::HttpSession::shared().get(url, options));
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

// A filter attribute that is missing, "ALL" or the sent value, ignoring case.
bool applies(xmlNode* check, const char* name, const QString& sent)
{
    const std::optional<QString> value = attribute(check, name);
    return !value || value->compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0
        || value->compare(sent, Qt::CaseInsensitive) == 0;
}

// The first entry, in document order, of a check that applies to the request,
// whose key attribute is missing or equals wanted ignoring case.
xmlNode* findEntry(xmlDoc* doc, const char* rootName, const char* key, const QString& wanted, const Request& request)
{
    xmlNode* root = xmlDocGetRootElement(doc);
    if (!root || !isElement(root, rootName))
        return nullptr;
    for (xmlNode* check = root->children; check; check = check->next) {
        if (!isElement(check, "check") || !applies(check, "office", request.office)
            || !applies(check, "language", request.language))
            continue;
        for (xmlNode* entry = check->children; entry; entry = entry->next) {
            if (!isElement(entry))
                continue;
            const std::optional<QString> value = attribute(entry, key);
            if (!value || value->compare(wanted, Qt::CaseInsensitive) == 0)
                return entry;
        }
    }
    return nullptr;
}

} // namespace

QString requestURL(const QString& command, const std::optional<QString>& param)
{
    return buildRequest(command, param).url;
}

std::optional<QString> getServerInfoOfTarget(const QString& target, qint64* errNum, const platform::HttpOptions& options)
{
    if (errNum)
        *errNum = 0;
    const Request request = buildRequest(kCommandServerInfo, std::nullopt);
    const std::optional<QByteArray> text = fetchText(request.url, options);
    if (!text)
        return std::nullopt;
    const XmlDocument doc = parseReplyXml(*text);
    if (!doc) {
        if (errNum)
            *errNum = kErrorReplyNotXml;
        return std::nullopt;
    }
    xmlNode* entry = findEntry(doc.get(), "server-info", "target", target, request);
    return entry ? attribute(entry, "url") : std::nullopt;
}

std::optional<QVariantMap> getImageInfoOfParam(const QString& param, const platform::HttpOptions& options)
{
    const Request request = buildRequest(kCommandGetImage, param);
    const std::optional<QByteArray> text = fetchText(request.url, options);
    if (!text)
        return std::nullopt;
    const XmlDocument doc = parseReplyXml(*text);
    if (!doc)
        return std::nullopt;
    xmlNode* entry = findEntry(doc.get(), "images", "val", param, request);
    if (!entry)
        return std::nullopt;
    // The record ends at the first missing attribute: an entry without "url"
    // gives an empty record, which callers take as no picture.
    QVariantMap record;
    if (const std::optional<QString> url = attribute(entry, "url")) {
        record.insert(kImageUrl, *url);
        if (const std::optional<QString> checksum = attribute(entry, "checksum"))
            record.insert(kImageChecksum, *checksum);
    }
    return record;
}

platform::HttpResult sendCommandServingEvents(const QString& command)
{
    platform::HttpOptions options;
    options.maxReplyBytes = kMaxReplyBytes;
    const QString url = buildRequest(command, std::nullopt).url;
    platform::HttpResult result;
    QEventLoop loop;
    std::thread worker([&] {
        result = platform::HttpSession::shared().get(url, options);
        platform::queueOnMainThread(&loop, [&loop] { loop.quit(); });
    });
    loop.exec();
    worker.join();
    return result;
}

QString replyFileName()
{
    return kInterfacePath.section(QLatin1Char('/'), -1) + QStringLiteral(".xml");
}

bool openLinkPage(const QString& param)
{
    const QString address = requestURL(kCommandLink, param);
    if (QDesktopServices::openUrl(QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode)))
        return true;
    // Without a browser to start the request would end in silence: the user
    // is told, with the address to open by hand.
    if (platform::UiServices* ui = platform::UiServices::instance()) {
        platform::AlertRequest alert;
        alert.title = platform::LocalizedStrings::localized(QStringLiteral("STR_COMMON_ERROR_TITLE"));
        const QString text = platform::LocalizedStrings::localized(QStringLiteral("STR_ERROR_NO_BROWSER"));
        alert.message = foundation::TextFormat::format(text, {foundation::TextFormat::Argument::ofText(address)})
                            .value_or(text);
        alert.buttons = {platform::LocalizedStrings::localized(QStringLiteral("STR_COMMON_OK_BTN"))};
        ui->alert(alert);
    }
    return false;
}

} // namespace server

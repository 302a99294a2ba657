#pragma once

#include "platform/HttpSession.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// The requests to the service's web interface that every command shares, and
// the two queries whose replies the application reads itself. The queries are
// synchronous: the calling thread, the main thread included, waits for the
// reply or the session's time-out. Nothing is shown to the user; callers report
// a failure in their own words.
namespace server {

// The interface's URL for a command: CMD, OS, BIT, USERID, OFFICE, LANG, TKRV
// in this order and, for GETIMAGE and LINK, PARAM. Every value but the fixed
// command and platform codes is percent-encoded.
QString requestURL(const QString& command, const std::optional<QString>& param = std::nullopt);

// The endpoint URL the server names for target; nullopt when no reply came or
// nothing matches. errNum is set to 0, or to 2 when the reply is not XML.
// options carry the caller's cancel flag to the request.
std::optional<QString> getServerInfoOfTarget(const QString& target, qint64* errNum = nullptr,
                                             const platform::HttpOptions& options = {});

// The product picture with that id: {"url", "checksum"}, empty when the entry
// has no "url"; nullopt when no reply came, it is not XML or nothing matches.
// options carry the caller's cancel flag, secure-only and time-out to the
// request; the reply stays capped at the size of a picture list.
std::optional<QVariantMap> getImageInfoOfParam(const QString& param, const platform::HttpOptions& options = {});

// Sends command without PARAM and waits for the whole reply as it came,
// serving the calling (main) thread's events meanwhile so that its windows
// stay drawn. The reply is capped at the size of a list.
platform::HttpResult sendCommandServingEvents(const QString& command);

// The file name a command's list reply is kept under: the interface program's
// name with "xml" added.
QString replyFileName();

// Hands the LINK page with that code to the user's browser; waits for nothing.
// false when no browser could be asked.
bool openLinkPage(const QString& param);

} // namespace server

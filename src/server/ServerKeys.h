#pragma once

#include "foundation/FoundationKeys.h"
#include "settings/SettingsKeys.h"

#include <QString>

// Names of the service's web interface: its program, its commands, the
// endpoint targets and the codes of its web pages.
namespace server {

// The one web-interface program, below the server's scheme and host.
inline const QString kInterfacePath = QStringLiteral("/clienttool/s/tkr2if.cgi");

inline const QString kCommandServerInfo = QStringLiteral("SERVERINFO");
inline const QString kCommandGetImage = QStringLiteral("GETIMAGE");
inline const QString kCommandLink = QStringLiteral("LINK");
inline const QString kCommandApplicationUpdate = QStringLiteral("PGUPD");
inline const QString kCommandDefinitionUpdate = QStringLiteral("XMLUPD");

// Endpoints named in the SERVERINFO reply.
inline const QString kTargetProof = QStringLiteral("proof");
inline const QString kTargetSignin = QStringLiteral("signin");
inline const QString kTargetUpload = QStringLiteral("upload");
inline const QString kTargetUploadJpg = QStringLiteral("upload_jpg");

// Keys of a product-picture record (the delegate hands the record on as it is).
inline const QString& kImageUrl = foundation::kImageInfoUrl;
inline const QString& kImageChecksum = foundation::kImageInfoChecksum;

// The web pages a LINK request opens.
inline const QString kLinkOnlineHelp = QStringLiteral("0000");
inline const QString kLinkGlobalSite = QStringLiteral("0001");
inline const QString kLinkPdfOrder = QStringLiteral("0002");
inline const QString kLinkFonts = QStringLiteral("0003");
inline const QString kLinkJpegOrder = QStringLiteral("0006");
inline const QString kLinkApplicationUpdateNotes = QStringLiteral("1000");
inline const QString kLinkDefinitionUpdateNotes = QStringLiteral("1001");

// The error number of a SERVERINFO reply that is not XML.
constexpr qint64 kErrorReplyNotXml = 2;

// The text-table file named by the language record ("language"); the other
// keys of the office and user records are the settings store's.
inline const QString kLanguageCharset = QStringLiteral("charset");
// The office type whose customers give user id, name and phone.
inline const QString kOfficeTypeA = QStringLiteral("A");
// The identity of a customer of any other office type, inside "userinfo".
inline const QString& kActivationCode = settings::kActivationCode;
// The stored ruler unit while none was chosen.
constexpr int kRulerUnitNotChosen = -1;

// The preferences window's panes, by the identifiers of their toolbar items.
inline const QString kOfficeInfoToolbarItem = QStringLiteral("officeInfoToolbarItem");
inline const QString kUserInfoToolbarItem = QStringLiteral("userInfoToolbarItem");
inline const QString kRulerInfoToolbatItem = QStringLiteral("rulerInfoToolbatItem");
inline const QString kActionInfoToolbatItem = QStringLiteral("actionInfoToolbatItem");
inline const QString kShowInfoToolbarItem = QStringLiteral("showInfoToolbarItem");

// The proof-book upload's state text, posted to its progress window.
inline const QString kSetStateStringPINotification = QStringLiteral("SetStateStringPI");
inline const QString kProgressStateStringValue = QStringLiteral("ProgressStateStringValue");

} // namespace server

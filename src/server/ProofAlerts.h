#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// What the proof-server calls share: the result code of a reply, stored
// numbers, the failure texts, the alerts, and the preferences on the user pane.
// The alerts and the preferences: main thread.
namespace server {

// The result code when the reply has a whole number as its "response".
std::optional<qint64> proofResultCode(const std::optional<QVariantMap>& reply);
// A stored number: only whole numbers count; text, flags and anything else
// read as missing.
std::optional<qint64> proofWholeNumber(const QVariant& value);
// A stored proof-book queue number; -1 (not linked) when none is stored, it is
// no whole number or it is below 0, which no queue has. Every proof call reads
// the open book's number ("BookQueueID" of "ProofBookInfo") this one way.
qint64 proofBookQueueID(const QVariant& stored);
qint64 proofStoredBookQueueID();
QString proofCommunicationFailureText();
QString proofServerErrorText(qint64 code);
QString proofWebOpenFailureText(const char* reasonKey);
// The index of the button answered; -1 when nobody can be asked.
int proofAlert(const QString& message, const QStringList& buttonKeys);
// The preferences on the user pane, so that the user can correct the user id
// and password: true when closed with OK.
bool proofRunUserSettings();

} // namespace server

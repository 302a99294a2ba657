#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace testsupport {

// tests/data of the source tree.
QString dataDir();
// The bytes of a file under tests/data; empty when it cannot be read.
QByteArray dataFile(const QString& relativePath);
// The whole file; empty when it cannot be read.
QByteArray readFile(const QString& path);
// Creates or replaces the file (and its folder); false when it could not be written whole.
bool writeFile(const QString& path, const QByteArray& bytes);
// The private folder of this test program, emptied before every test (HOME and
// the XDG folders live in it).
QString sandboxDir();
// Runs fn while no file of this process may grow past maxBytes: a write beyond
// fails (EFBIG) instead of stopping the program.
void withFileSizeLimit(qint64 maxBytes, const std::function<void()>& fn);
// Runs the event loop until pred() holds or timeoutMs passed; answers pred().
bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 5000);
// Delivers the calls queued for the main thread, and those they queue in turn,
// until a pass delivers none; answers how many it delivered. A worker that has
// ended has queued all it hands over, so after this its results are in place.
int serveQueuedCalls();
// Keeps what alive until the running test ends; then fails the test with
// message unless done() answers true.
void keepUntilTestEnd(std::shared_ptr<void> what, std::function<bool()> done, std::string message);

} // namespace testsupport

#pragma once

#include "foundation/WorkerThread.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace foundation {

// The full-size previews of a photo list's active photo. Each request is made
// on a thread of its own, one preview at a time; a request is dropped when
// another photo was asked for before its thread got to it, and a finished
// preview is handed on only while its photo is still the one asked for.
//
// The photo asked for is replaced by the main thread and compared by the
// preview threads under a lock held for nothing else, so neither waits for
// the other's work; the previews take turns under a lock of their own.
class FullSizePreviews {
public:
    // Called on the preview's thread with the picture and the file it was
    // made of.
    using Deliver = std::function<void(const QImage& image, const QString& path)>;

    explicit FullSizePreviews(Deliver deliver);
    // Stops, as stop() does.
    ~FullSizePreviews();
    FullSizePreviews(const FullSizePreviews&) = delete;
    FullSizePreviews& operator=(const FullSizePreviews&) = delete;

    // The file whose preview was asked for last; empty when none.
    QString askedPath() const;
    // Asks for the preview of the file (empty: none); nothing when that file
    // is the one asked for already.
    void ask(const QString& path, bool useExifOrientation);
    // No file is asked for any more: a preview still being made is dropped.
    void forget() { store({}); }
    // Forgets the file asked for and joins every preview thread; what they had
    // not yet delivered is dropped.
    void stop();

private:
    void store(const QString& path);
    bool isStillAsked(const QString& path) const;
    void make(const QString& path, bool useExifOrientation);

    Deliver m_deliver;
    mutable std::mutex m_askedMutex;
    // Replaced whole, so a reader never sees a text being written.
    std::shared_ptr<const QString> m_asked;
    std::mutex m_makingMutex;
    std::vector<std::unique_ptr<WorkerThread>> m_threads;
};

} // namespace foundation

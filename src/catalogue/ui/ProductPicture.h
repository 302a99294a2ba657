#pragma once

#include "foundation/WorkerThread.h"

#include <QImage>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

// The product sample picture of the picker screens: the picture of the chosen
// book type, named by the service, verified by its SHA-256 and kept in the
// user's product-picture folder. Each request runs on a worker thread of its
// own; a new one stops the running one and waits for it, so a screen runs one
// worker at a time. Pictures reach the screen on the main thread:
//
//   catalogue::ProductPicture picture(catalogue::ProductPicture::pickerPanesLock(),
//                                     [label](const QImage& image) { ... });
//   picture.startDownload(bookTypeCode); // "" asks for the default picture
namespace catalogue {

class ProductPicture {
public:
    // show runs on the main thread with the picture to show; a null image when
    // the file cannot be read. workerLock guards the start of workers and is
    // shared by the screens whose workers take turns.
    ProductPicture(std::mutex& workerLock, std::function<void(const QImage&)> show);
    // Stops the workers and waits for them (main thread); nothing is shown afterwards.
    ~ProductPicture();
    ProductPicture(const ProductPicture&) = delete;
    ProductPicture& operator=(const ProductPicture&) = delete;

    // The lock the new-book panes and the favourite editor share.
    static std::mutex& pickerPanesLock();

    // Starts a worker for the picture of the book type. Main thread.
    void startDownload(const QString& bookTypeCode);
    // The window closes: a running download is given up at once.
    void windowClose();
    // Some worker has not ended yet.
    bool isWorking() const;
    // Waits until every worker has ended (main thread; no events are served).
    void waitForWorkers();

    // The last answer of the service ({"url", "checksum"}), empty before one came.
    QVariantMap imageInfoDict() const;
    bool isDownload() const { return m_isDownload.load(); }

private:
    struct Worker {
        foundation::WorkerThread thread;
        std::shared_ptr<std::atomic<bool>> threadCancelFlag;
    };
    void run(const QString& bookTypeCode, const std::atomic<bool>& cancel);
    bool markRunning(const std::atomic<bool>& cancel);
    void download(const QString& url, const QString& fileName, const QString& checksum,
                  const std::atomic<bool>& cancel);
    void show(const QString& path) const;
    void showIfExists(const QString& path) const;
    void setImageInfoDict(const QVariantMap& info);

    std::mutex& m_workerLock;
    std::function<void(const QImage&)> m_show;
    // Lives as long as pictures may still be shown; queued hand-offs hold it
    // weakly, through a copy of m_aliveToken that never changes.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    const std::weak_ptr<int> m_aliveToken = m_alive;
    std::list<Worker> m_workers; // main thread only
    std::atomic<bool> m_threadStateFlag{false};
    std::atomic<bool> m_isDownload{false};
    // Replacing a cached picture and showing it.
    std::mutex m_pictureLock;
    mutable std::mutex m_infoLock;
    QVariantMap m_imageInfoDict;
};

} // namespace catalogue

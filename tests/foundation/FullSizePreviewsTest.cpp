/*
 * Checks that full-size previews are delivered one at a time, that a photo passed over while
 * waiting is dropped, and that a repeated ask makes nothing new until the request is forgotten.
 * The tests write small JPEGs to the sandbox and give the previews a callback that records paths
 * in HeldDeliveries. That struct is shared by the delivering thread and the test thread, so its
 * mutex guards the list and the flag. A test waits for a number of deliveries, calls stop() and
 * then compares the list.
 */
#include "foundation/FullSizePreviews.h"

#include "TestSupport.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

QString previewPhoto(const QString& name)
{
    const QString folder = testsupport::sandboxDir() + QStringLiteral("/previews");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    EXPECT_TRUE(image.save(path, "JPEG"));
    return path;
}

// Records what the previews deliver; the first delivery is held until let go.
struct HeldDeliveries {
    std::mutex mutex;
    std::condition_variable changed;
    QStringList delivered;
    bool released = false;

    void deliver(const QString& path)
    {
        std::unique_lock lock(mutex);
        delivered.append(path);
        changed.notify_all();
        // wait() gives up the mutex while it blocks, so waitFor() can see the first path and the
        // test can ask for more photos meanwhile. If release() came first, this returns at once.
        if (delivered.size() == 1)
            changed.wait(lock, [this] { return released; });
    }
    bool waitFor(qsizetype count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return delivered.size() >= count; });
    }
    void release()
    {
        const std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

} // namespace

TEST(FullSizePreviews, APreviewWaitsItsTurnAndIsDroppedOnceAnotherPhotoIsAsked)
{
    const QString first = previewPhoto("first.jpg");
    const QString passed = previewPhoto("passed.jpg");
    const QString last = previewPhoto("last.jpg");
    // The callback below refers to this object, so it is declared first and destroyed after the
    // previews.
    HeldDeliveries held;
    foundation::FullSizePreviews previews([&held](const QImage& image, const QString& path) {
        EXPECT_EQ(image.size(), QSize(40, 30));
        held.deliver(path);
    });

    previews.ask(first, false);
    ASSERT_TRUE(held.waitFor(1));
    // While the first is being handed on, the photo passed over waits its
    // turn and is no longer asked for when it comes.
    previews.ask(passed, false);
    previews.ask(last, false);
    EXPECT_EQ(previews.askedPath(), last);
    held.release();
    ASSERT_TRUE(held.waitFor(2));
    previews.stop();
    // The list is read without the mutex, so this has to stay after stop().
    EXPECT_EQ(held.delivered, (QStringList{first, last}));
    EXPECT_TRUE(previews.askedPath().isEmpty());
}

TEST(FullSizePreviews, TheFileAskedForAlreadyIsNotMadeAgainUntilItIsForgotten)
{
    const QString photo = previewPhoto("again.jpg");
    HeldDeliveries held;
    held.release();
    foundation::FullSizePreviews previews([&held](const QImage&, const QString& path) { held.deliver(path); });

    previews.ask(photo, false);
    ASSERT_TRUE(held.waitFor(1));
    previews.ask(photo, false);
    previews.forget();
    previews.ask(photo, false);
    ASSERT_TRUE(held.waitFor(2));
    previews.stop();
    EXPECT_EQ(held.delivered, (QStringList{photo, photo}));
}

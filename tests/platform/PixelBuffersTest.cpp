#include "platform/PixelBuffers.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace {

// One thread that runs each step given to it and answers when it is done,
// so that a test can interleave what two workers do.
class StepThread {
public:
    StepThread()
        : m_thread([this] { loop(); })
    {
    }
    ~StepThread()
    {
        run({});
        m_thread.join();
    }
    void run(std::function<void()> step)
    {
        std::unique_lock lock(m_mutex);
        m_step = std::move(step);
        m_pending = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_pending; });
    }

private:
    void loop()
    {
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_pending; });
            const std::function<void()> step = std::move(m_step);
            if (step)
                step();
            m_pending = false;
            m_changed.notify_all();
            if (!step)
                return;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_step;
    bool m_pending = false;
    std::thread m_thread;
};

} // namespace

// Pages drawn on two workers at once: each worker's next page takes the
// memory of its own last one, whatever the other gave back in between.
TEST(PixelBuffers, EachWorkerTakesBackTheMemoryOfItsOwnLastPage)
{
    // Declared first, so that they outlive their workers and go on this thread.
    QImage pageOfA, pageOfB;
    StepThread a;
    StepThread b;
    const uchar* memoryOfA = nullptr;
    a.run([&] {
        pageOfA = platform::newRecycledImage(3000, 2000, QImage::Format_ARGB32_Premultiplied);
        memoryOfA = pageOfA.constBits();
    });
    b.run([&] { pageOfB = platform::newRecycledImage(3000, 2000, QImage::Format_ARGB32_Premultiplied); });
    ASSERT_FALSE(pageOfA.isNull());
    ASSERT_FALSE(pageOfB.isNull());
    a.run([&] { pageOfA = QImage(); });
    b.run([&] { pageOfB = QImage(); });
    a.run([&] { pageOfA = platform::newRecycledImage(3000, 2000, QImage::Format_RGBA8888); });
    EXPECT_EQ(pageOfA.constBits(), memoryOfA);
    EXPECT_EQ(pageOfA.format(), QImage::Format_RGBA8888);
    a.run([&] { pageOfA.fill(Qt::white); });
    EXPECT_EQ(pageOfA.pixel(2999, 1999), qRgb(255, 255, 255));
}

// A draw holds a page, an object's bitmap and its layer at once: all three
// come back from the thread's memory at the next draw, each to its own size.
TEST(PixelBuffers, OneDrawsImagesOfSeveralSizesAreTakenBackEach)
{
    StepThread worker;
    worker.run([] {
        const QSize sizes[] = {{3000, 2000}, {1200, 1000}, {700, 850}};
        std::vector<const uchar*> first;
        {
            std::vector<QImage> draw;
            for (const QSize& s : sizes)
                draw.push_back(platform::newRecycledImage(s.width(), s.height(), QImage::Format_ARGB32_Premultiplied));
            for (const QImage& image : draw)
                first.push_back(image.constBits());
        }
        std::vector<QImage> again;
        for (const QSize& s : sizes)
            again.push_back(platform::newRecycledImage(s.width(), s.height(), QImage::Format_ARGB32_Premultiplied));
        for (std::size_t k = 0; k < again.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(again[k].constBits(), first[k]);
            EXPECT_EQ(again[k].size(), sizes[k]);
        }
        // Small images are ordinary ones; other formats than 32-bit none.
        EXPECT_EQ(platform::newRecycledImage(16, 16, QImage::Format_RGBA8888).size(), QSize(16, 16));
        EXPECT_TRUE(platform::newRecycledImage(3000, 2000, QImage::Format_Grayscale8).isNull());
    });
}

#pragma once

// What the thumbnail grid benchmarks share: the thumbnails of a scene, the
// viewport repaint and scroll step they measure, and the offscreen main.

#include "foundation/ui/BaseThumbnailView.h"

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace gridbench {

// count distinct gradient pictures, every third one portrait.
inline QList<QImage> thumbnails(int count, const QSize& landscape)
{
    QList<QImage> images;
    for (int i = 0; i < count; ++i) {
        QImage image(i % 3 == 0 ? landscape.transposed() : landscape, QImage::Format_RGBA8888_Premultiplied);
        QPainter p(&image);
        QLinearGradient g(0, 0, image.width(), image.height());
        g.setColorAt(0, QColor::fromHsv(i * 37 % 360, 200, 230));
        g.setColorAt(1, QColor::fromHsv(i * 37 % 360, 120, 80));
        p.fillRect(image.rect(), g);
        p.end();
        images.append(image);
    }
    return images;
}

// The whole visible part drawn into an image of the viewport's size, as the
// backing store is.
inline void repaintViewport(benchmark::State& state, BaseThumbnailView* grid, QScrollArea* area)
{
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();
    const QRect visible = grid->visibleRect().toAlignedRect();
    QImage target(visible.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        grid->render(&target, QPoint(), QRegion(visible));
    state.counters["cells"] = double(grid->indexesOfThumbnailsInRect(QRectF(visible)).size());
}

// A scroll by a third of the viewport each step, with the repaint it causes.
inline void scrollSteps(benchmark::State& state, QScrollArea* area)
{
    QScrollBar* bar = area->verticalScrollBar();
    int value = 0;
    for (auto _ : state) {
        value = (value + 267) % bar->maximum();
        bar->setValue(value);
        area->viewport()->repaint();
    }
}

inline int runOffscreen(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace gridbench

#pragma once

#include "palettes/DockingThumbnailView.h"
#include "palettes/DockingView.h"

#include <QCoreApplication>
#include <QDrag>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>

#include <memory>

namespace palettegridfixtures {

// A palette grid whose drags are recorded instead of run (Qt's drag loop
// waits for a real mouse).
class TestPaletteGrid : public DockingThumbnailView {
public:
    int deleted = 0;
    QMimeData dragged;

    void deleteSelectedFile() override { ++deleted; }
    void setAnchor(qint64 index) { m_selection.setBaseIndex(index); }
    using DockingThumbnailView::performKeyEquivalent;
    using DockingThumbnailView::prepareDragImage;

protected:
    void beginDraggingSession(QDrag* drag) override
    {
        dragged.clear();
        for (const QString& format : drag->mimeData()->formats())
            dragged.setData(format, drag->mimeData()->data(format));
        draggingSessionEnded(Qt::CopyAction);
    }
};

// A pane with a test grid, as a material's pane sets itself up.
class TestPane : public DockingView {
public:
    TestPane()
        : grid(new TestPaletteGrid)
    {
        setThumbnailGrid(grid);
        createStatusBar();
    }
    TestPaletteGrid* grid;
};

// count items named p0.jpg, p1.jpg, … with a small thumbnail each.
inline void fillGrid(DockingThumbnailView* grid, int count, const QString& folder = QStringLiteral("/photos"))
{
    BaseThumbnailView::ItemList items;
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<BaseThumbnailItem>();
        item->setFilePath(QStringLiteral("%1/p%2.jpg").arg(folder).arg(i));
        QImage image(80, 60, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::darkCyan);
        item->setSmallThumbCGImage(image);
        items.append(item);
    }
    grid->addThumbnailObjects(items);
    grid->makeThumbnailViewArray();
    grid->updateThumbnailView(true, true, true);
    QCoreApplication::processEvents();
}

inline bool pressKey(TestPaletteGrid* grid, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    const bool handled = grid->performKeyEquivalent(&event);
    QCoreApplication::processEvents();
    return handled;
}

} // namespace palettegridfixtures

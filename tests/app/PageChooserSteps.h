#pragma once

#include "app/windows/PageChooserThumbnailView.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

// What a person does with the page choosers' grids.
namespace pagechoosersteps {

// The centre of the cell of the shown page at the position.
inline QPointF pageCentre(const app::PageChooserThumbnailView& grid, qint64 position)
{
    for (const auto& item : grid.viewArray())
        if (item->thumbIndex() == position)
            return item->thumbnailDisps().backRect.center();
    ADD_FAILURE() << "page " << position << " is not shown";
    return {};
}

inline QList<qint64> shownPositions(const app::PageChooserThumbnailView& grid)
{
    QList<qint64> positions;
    for (const auto& item : grid.viewArray())
        positions.append(item->thumbIndex());
    return positions;
}

// A press, a move with the left button held, or a release at the point.
inline void mouse(QWidget* grid, QEvent::Type type, const QPointF& at, Qt::KeyboardModifiers modifiers = {})
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, grid->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      modifiers);
    QApplication::sendEvent(grid, &event);
}

inline void clickPage(app::PageChooserThumbnailView& grid, qint64 position, Qt::KeyboardModifiers modifiers = {})
{
    const QPointF at = pageCentre(grid, position);
    mouse(&grid, QEvent::MouseButtonPress, at, modifiers);
    mouse(&grid, QEvent::MouseButtonRelease, at, modifiers);
}

} // namespace pagechoosersteps

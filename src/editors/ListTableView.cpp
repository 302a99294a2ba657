#include "editors/ListTableView.h"

#include <QDropEvent>
#include <QKeyEvent>

ListTableView::ListTableView(QWidget* parent) : QTableView(parent) {}

void ListTableView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Space:
        event->accept();
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void ListTableView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTableView::dragEnterEvent(event);
}

void ListTableView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTableView::dragMoveEvent(event);
}

void ListTableView::dropEvent(QDropEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTableView::dropEvent(event);
    // The model has moved the rows itself; answering the drag with no action
    // keeps the view from removing the dragged rows afterwards.
    if (event->isAccepted())
        event->setDropAction(Qt::IgnoreAction);
}

/*
 * Turns mouse, keyboard, wheel and context-menu input on a thumbnail grid into selection changes,
 * scrolling and commands. m_selection keeps the selection as indexes into viewArray(), while each
 * item also carries a selected flag, so a change goes to m_selection first and setSelectState()
 * then copies it to the items. Clicks, arrow keys and selecting all follow that path, then call
 * postSelectThumbnail() and repaint. A single left press selects nothing by itself: the move or
 * release after it decides between dragging items, drawing a band and a plain click. A
 * context-menu selection outlasts the menu's hiding, so that the chosen command can still use it.
 */
#include "foundation/ui/BaseThumbnailView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

bool shiftIn(Qt::KeyboardModifiers m) { return m.testFlag(Qt::ShiftModifier); }
// Command is Ctrl, Option is Alt.
bool commandIn(Qt::KeyboardModifiers m) { return m.testFlag(Qt::ControlModifier); }
bool optionIn(Qt::KeyboardModifiers m) { return m.testFlag(Qt::AltModifier); }

// How far a wheel notch moves a wide grid, in points.
constexpr double kWideWheelStep = 10;

} // namespace

void BaseThumbnailView::setSelIndexArrayPtr(const QList<qint64>& indexes)
{
    m_selection.setSelIndexArray(indexes);
    setSelectState();
}

// Clears the indexes only; the items keep their flags until setSelectState() runs.
void BaseThumbnailView::removeSelIndexes()
{
    m_selection.removeSelIndexes();
}

// Makes the items' flags match the indexes. All flags are cleared first, because m_selection does
// not say which items have just left the selection.
void BaseThumbnailView::setSelectState()
{
    const ItemList items = viewArray();
    for (const ItemPtr& item : items)
        item->setSelect(false);
    // An index can lie past the end when the list has become shorter, so the range is tested
    // before each access.
    for (const qint64 k : m_selection.selIndexes())
        if (k >= 0 && k < items.size())
            items[k]->setSelect(true);
}

// The reverse of setSelectState(): reads the flags and stores the indexes in ascending order. It
// suits a list whose order has changed, since the flag travels with its item: a selected item that
// moved from 5 to 2 is found again at 2.
void BaseThumbnailView::rebuildSelIndexes()
{
    const ItemList items = viewArray();
    QList<qint64> selected;
    for (qsizetype k = 0; k < items.size(); ++k)
        if (items[k]->isSelected())
            selected.append(k);
    m_selection.setSelIndexArray(selected);
}

void BaseThumbnailView::setCurrentIndex(qint64 index)
{
    m_selection.setCurrentIndex(index);
}

BaseThumbnailView::ItemList BaseThumbnailView::selectedThumbnail() const
{
    const ItemList items = viewArray();
    ItemList selected;
    for (const qint64 k : selectIndexesArray())
        if (k >= 0 && k < items.size())
            selected.append(items[k]);
    return selected;
}

QStringList BaseThumbnailView::selectedFiles() const
{
    QStringList files;
    for (const ItemPtr& item : selectedThumbnail())
        files.append(item->filePath());
    return files;
}

QStringList BaseThumbnailView::shownFiles() const
{
    QStringList files;
    for (const ItemPtr& item : viewArray())
        files.append(item->filePath());
    return files;
}

// Does not ask allowMutiSelect() itself; performKeyEquivalent() does so before calling it.
void BaseThumbnailView::selectAll()
{
    m_selection.selectAll(viewArray().size());
    setSelectState();
    postSelectThumbnail();
    update();
}

// Asks the window for its focus widget rather than the application, so the answer can be true
// while another window is active. Focus on a child of the view counts too.
bool BaseThumbnailView::isFirstResponder(const QWidget* view)
{
    if (!view)
        return false;
    const QWidget* focus = view->window()->focusWidget();
    return focus && (focus == view || view->isAncestorOf(focus));
}

bool BaseThumbnailView::selectThumbnail(const QPointF& point, Qt::KeyboardModifiers modifiers, bool isDrag)
{
    return selectThumbnail(point, isDrag, shiftIn(modifiers), commandIn(modifiers));
}

// Hit-tests the point and lets m_selection apply the click rules. A changed selection is copied to
// the items before postSelectThumbnail(), so whatever that call reads is up to date; a result with
// only notify set skips the copy and the repaint. The return value tells whether the click hit,
// not whether anything changed.
bool BaseThumbnailView::selectThumbnail(const QPointF& point, bool isDrag, bool shiftDown, bool commandDown)
{
    const foundation::ThumbSelection::ClickResult result =
        m_selection.click(indexOfThumbnailAtPoint(point), isDrag, shiftDown, commandDown);
    if (result.changed) {
        setSelectState();
        postSelectThumbnail();
        setThumbnailDisps(false);
        update();
    } else if (result.notify) {
        postSelectThumbnail();
    }
    return result.hit;
}

void BaseThumbnailView::selectThumbnailInContextMenu(const QPointF& point)
{
    if (m_openedContextMenu)
        menuClose();
    m_selection.selectInContextMenu(indexOfThumbnailAtPoint(point));
    update();
}

// Ties the context-menu selection to the life of the menu. It must run before the menu is shown,
// as contextMenuEvent() does, or aboutToShow is missed.
void BaseThumbnailView::addObseverMenuNotification(QMenu* menu)
{
    if (!menu)
        return;
    // stopObservingMenu() clears m_observedMenu, so the earlier menu is remembered here.
    // Disconnecting before close() keeps its aboutToHide from marking the new menu as closed.
    QPointer<QMenu> earlier = m_observedMenu;
    stopObservingMenu();
    if (earlier && earlier != menu)
        earlier->close();
    m_openedContextMenu = true;
    m_observedMenu = menu;
    m_menuConnections.append(connect(menu, &QMenu::aboutToShow, this, [this] { m_doMenuAction = false; }));
    m_menuConnections.append(connect(menu, &QMenu::aboutToHide, this, [this] {
        m_openedContextMenu = false;
        // Queued: the chosen command runs after the menu hides, and must still
        // find the context-menu selection.
        QMetaObject::invokeMethod(this, [this] { menuClose(); }, Qt::QueuedConnection);
    }));
    // When a command is chosen, the menuClose() queued by the hiding finds m_doMenuAction set and
    // returns. The call queued here clears the flag first and then does the work.
    m_menuConnections.append(connect(menu, &QMenu::triggered, this, [this](QAction*) {
        m_doMenuAction = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_doMenuAction = false;
                menuClose();
            },
            Qt::QueuedConnection);
    }));
}

// Drops the context-menu selection once the menu is hidden and no command is pending. While
// m_openedContextMenu is still set the selection stays, but the connections are removed all the
// same.
void BaseThumbnailView::menuClose()
{
    if (m_doMenuAction)
        return;
    if (!m_openedContextMenu && m_selection.dropContextMenuSelection())
        update();
    stopObservingMenu();
}

void BaseThumbnailView::stopObservingMenu()
{
    for (const QMetaObject::Connection& c : std::as_const(m_menuConnections))
        disconnect(c);
    m_menuConnections.clear();
    m_observedMenu = nullptr;
}

QMenu* BaseThumbnailView::menuForEvent(QContextMenuEvent*)
{
    return nullptr;
}

// A null menu from menuForEvent() means the view has none here, and the ignored event goes on to
// the parent. Otherwise the selection is set before popup(), which returns at once without waiting
// for a choice.
void BaseThumbnailView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = menuForEvent(event);
    if (!menu) {
        event->ignore();
        return;
    }
    selectThumbnailInContextMenu(QPointF(event->pos()));
    addObseverMenuNotification(menu);
    menu->popup(event->globalPos());
    event->accept();
}

// The band between the press point and the current point, empty when no drag runs. Normalizing
// allows dragging in any direction: from (50, 40) to (10, 90) gives x 10, y 40, width 40, height
// 50.
QRectF BaseThumbnailView::dragSelectionRect() const
{
    if (!m_isDrag)
        return {};
    return QRectF(m_seletionPoint, m_currentMousePoint).normalized();
}

void BaseThumbnailView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    mouseDown(event, 1);
}

void BaseThumbnailView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    mouseDown(event, 2);
}

// The distance counts only until a drag has begun; after that every move passes, so a band can
// shrink back to its starting point.
void BaseThumbnailView::mouseMoveEvent(QMouseEvent* event)
{
    if (!event->buttons().testFlag(Qt::LeftButton))
        return;
    // A hand that trembles during a click starts neither a drag nor a band.
    if (!m_isDrag
        && (event->position() - m_seletionPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    mouseDragged(event);
}

void BaseThumbnailView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    mouseUp(event);
}

// Records where the press happened, for the drag threshold, the hit test in mouseDragged() and the
// fixed corner of the band. Selecting waits for mouseUp(), so pressing on one of several selected
// items does not reduce the selection before they can be dragged.
void BaseThumbnailView::mouseDown(QMouseEvent* event, int clickCount)
{
    m_isDown = true;
    if (event->button() == Qt::LeftButton)
        m_seletionPoint = event->position();
    if (clickCount == 2 && selectCount() > 0)
        apply();
    postSelectThumbnail();
}

// Chooses between dragging items and drawing a band by what lies under the press point, not under
// the pointer. selectMouseRange() clears m_isDown, so later moves of the same band skip the hit
// test and stay a band even when items scroll under the press point.
void BaseThumbnailView::mouseDragged(QMouseEvent* event)
{
    m_isDrag = true;
    const qint64 pressed = m_isDown ? indexOfThumbnailAtPoint(m_seletionPoint) : -1;
    if (pressed >= 0) {
        if (!m_selection.isSelected(pressed)) {
            // Dragging an unselected item selects it first.
            m_isDown = false;
            m_isDrag = false;
            // Set only while selectThumbnail() runs, so that a move handled during that call
            // starts no band.
            m_isNotDrag = true;
            selectThumbnail(m_seletionPoint, event->modifiers(), false);
            m_isNotDrag = false;
        }
        prepareDragImage(event->position());
    } else if (!m_isNotDrag) {
        selectMouseRange(event->position());
    }
}

// Without a drag the release is the click, and it selects at the release point. After a drag the
// selection is already in place and only the band has to be removed and the change announced.
void BaseThumbnailView::mouseUp(QMouseEvent* event)
{
    if (!m_isDrag) {
        selectThumbnail(event->position(), event->modifiers(), false);
        return;
    }
    // Taken before m_isDrag is cleared, since dragSelectionRect() is empty afterwards. The margin
    // of 2 covers the outline, and the alignment rounds outwards: x 10.4 with width 30 becomes 8
    // to 43.
    const QRect band = dragSelectionRect().adjusted(-2, -2, 2, 2).toAlignedRect();
    update(band);
    m_mouseUpOperation = true;
    m_isDrag = false;
    m_isDown = false;
    m_isNotDrag = false;
    update(band);
    postSelectThumbnail();
}

// Replaces the whole selection with the items under the band, so items it no longer touches are
// deselected. Needs m_isDrag set, or the band would be empty. postSelectThumbnail() is left to
// mouseUp() rather than called for each move.
void BaseThumbnailView::selectMouseRange(const QPointF& location)
{
    m_isDown = false;
    m_currentMousePoint = location;
    setSelIndexArrayPtr(indexesOfThumbnailsInRect(dragSelectionRect()));
    // Dragging past the visible edge scrolls the view along; the size of 1 by 1 is there because
    // an empty rectangle is refused.
    if (!visibleRect().contains(location))
        scrollRectToVisible(QRectF(location, QSizeF(1, 1)));
    m_isClear = false;
    update();
}

void BaseThumbnailView::scrollRectToVisible(const QRectF& rect)
{
    QScrollArea* area = enclosingScrollArea();
    if (!area || !rect.isValid())
        return;
    // ensureVisible() takes a point and margins, so the rectangle is passed as its centre and half
    // its size, rounded up. A cell at (100, 200) of 160 by 120 becomes the point (180, 260) with
    // margins 80 and 60.
    const QPointF c = rect.center();
    area->ensureVisible(int(std::lround(c.x())), int(std::lround(c.y())), int(std::ceil(rect.width() / 2)),
                                int(std::ceil(rect.height() / 2)));
}

// Tells which keys performKeyEquivalent() would take, without acting on them. Keep the two
// switches in step, including the conditions on the scroll area and on Ctrl+A.
bool BaseThumbnailView::isGridKey(const QKeyEvent* event) const
{
    switch (event->key()) {
    case Qt::Key_Delete: case Qt::Key_Backspace:
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Return: case Qt::Key_Enter:
        return true;
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown:
        return enclosingScrollArea() != nullptr;
    case Qt::Key_A:
        return commandIn(event->modifiers()) && allowMutiSelect();
    default:
        return false;
    }
}

void BaseThumbnailView::keyPressEvent(QKeyEvent* event)
{
    if (performKeyEquivalent(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

// Returns true when the key was used; on false keyPressEvent() hands it to QWidget. Only the arrow
// keys leave the switch by break, so arrow has a value whenever the code below it runs.
bool BaseThumbnailView::performKeyEquivalent(QKeyEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    using Arrow = foundation::ThumbSelection::Arrow;
    Arrow arrow;
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        deleteSelectedFile();
        update();
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!enclosingScrollArea())
            return false;
        scrollKey(event->key());
        update();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        apply();
        update();
        if (const qint64 current = currentIndex(); current >= 0)
            scrollRectToVisible(geometry().cellRect(current));
        return true;
    case Qt::Key_A:
        if (!commandIn(modifiers) || !allowMutiSelect())
            return false;
        selectAll();
        return true;
    case Qt::Key_Right: arrow = Arrow::Right; break;
    case Qt::Key_Down: arrow = Arrow::Down; break;
    case Qt::Key_Left: arrow = Arrow::Left; break;
    case Qt::Key_Up: arrow = Arrow::Up; break;
    default:
        return false;
    }
    // One geometry serves both the step and the scrolling, so the cell scrolled to comes from the
    // same column count that chose it.
    const foundation::ThumbGridGeometry g = geometry();
    const qint64 count = viewArray().size();
    if (!m_selection.arrowKey(arrow, optionIn(modifiers), shiftIn(modifiers), g.columns, g.isWide, count))
        return false;
    setSelectState();
    postSelectThumbnail();
    update();
    if (const qint64 current = currentIndex(); current >= 0)
        scrollRectToVisible(g.cellRect(current));
    return true;
}

// Scrolls vertically if there is any vertical range, and sideways only otherwise. Values past the
// ends are harmless, as the scroll bar limits them: page up from 100 with a visible height of 400
// asks for -300 and lands on 0.
void BaseThumbnailView::scrollKey(int key)
{
    QScrollArea* area = enclosingScrollArea();
    if (!area)
        return;
    QScrollBar* vertical = area->verticalScrollBar();
    QScrollBar* horizontal = area->horizontalScrollBar();
    const QRectF visible = visibleRect();
    const QSizeF frame = size();
    const auto toInt = [](double v) { return int(std::lround(v)); };
    if (vertical->maximum() > 0) {
        const bool atTop = visible.top() <= 0;
        const bool atBottom = visible.bottom() >= frame.height();
        switch (key) {
        case Qt::Key_Home: if (!atTop) vertical->setValue(0); break;
        // The last position is the full height less the visible part: 2000 with 600 visible gives
        // 1400.
        case Qt::Key_End: if (!atBottom) vertical->setValue(toInt(frame.height() - visible.height())); break;
        case Qt::Key_PageUp: if (!atTop) vertical->setValue(toInt(visible.y() - visible.height())); break;
        case Qt::Key_PageDown: if (!atBottom) vertical->setValue(toInt(visible.y() + visible.height())); break;
        default: break;
        }
    } else if (horizontal->maximum() > 0) {
        const bool atLeft = visible.left() <= 0;
        const bool atRight = visible.right() >= frame.width();
        switch (key) {
        case Qt::Key_Home: if (!atLeft) horizontal->setValue(0); break;
        case Qt::Key_End: if (!atRight) horizontal->setValue(toInt(frame.width() - visible.width())); break;
        case Qt::Key_PageUp:
            if (!atLeft)
                horizontal->setValue(toInt(std::max(0.0, visible.x() - visible.width())));
            break;
        case Qt::Key_PageDown: if (!atRight) horizontal->setValue(toInt(visible.x() + visible.width())); break;
        default: break;
        }
    }
}

void BaseThumbnailView::wheelEvent(QWheelEvent* event)
{
    scrollWheel(event);
}

void BaseThumbnailView::scrollWheel(QWheelEvent* event)
{
    QScrollArea* area = enclosingScrollArea();
    if (!isWide() || !area) {
        event->ignore(); // the scroll area scrolls as usual
        return;
    }
    // One row: only sideways movements scroll it. A wheel turned with Shift
    // held moves sideways, as on systems whose mice have no second wheel.
    double notches = event->angleDelta().x() / 120.0;
    if (notches == 0 && shiftIn(event->modifiers()))
        notches = event->angleDelta().y() / 120.0;
    if (notches != 0) {
        const QRectF visible = visibleRect();
        // A positive notch moves towards the left end, and fractions from fine wheels count. With
        // width 1000, 300 visible and x at 695, one notch of -1 asks for 705 and is held at 700.
        const double x = std::clamp(visible.x() - notches * kWideWheelStep, 0.0,
                                    std::max(0.0, double(width()) - visible.width()));
        area->horizontalScrollBar()->setValue(int(std::lround(x)));
    }
    // Accepted even when nothing moved, so a plain vertical turn over a wide grid is not passed on
    // to the scroll area.
    event->accept();
}

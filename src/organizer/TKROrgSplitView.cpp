/*
 * Turns the divider of a two-pane splitter into a drag bar that also carries a collapse button.
 * The handle passes painting and mouse events to the split in the split's coordinates, and the
 * split decides whether a press may start a drag. Drawing sets m_splitBarButtonRect, which both
 * the hit test and the collapsed test read, so neither answers yes until the divider has been
 * drawn. Dragging, the button and setDisplayAutolayout all pass their position through the
 * constraint before the splitter moves. Stacked splits that hold the same ButtonFlags see each
 * other's collapsed state.
 */
#include "organizer/TKROrgSplitView.h"

#include "foundation/UiPictures.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitterHandle>

#include <cmath>

namespace {

QImage orgSplitViewImage(const QString& name)
{
    // Kept for the life of the program. A null image is stored too, so a missing picture is looked
    // up once and not at every repaint.
    static QHash<QString, QImage> cache;
    auto found = cache.constFind(name);
    if (found == cache.constEnd())
        found = cache.insert(name, foundation::uiImage(name));
    return found.value();
}

} // namespace

// The divider of a TKROrgSplitView: draws through the split and leaves the
// button's clicks and the blocked drags to it; every drag goes through the
// split's position constraint.
class TKROrgSplitViewHandle : public QSplitterHandle {
public:
    TKROrgSplitViewHandle(Qt::Orientation orientation, TKROrgSplitView* split)
        : QSplitterHandle(orientation, split), m_split(split)
    {
        // Without tracking, moves arrive only while a button is held, and the hover image and
        // cursor would not follow the pointer.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Shifts the origin to the split's, because drawDividerInRect also records the button's
        // place in those coordinates.
        painter.translate(-pos());
        m_split->drawDividerInRect(painter, QRectF(geometry()));
    }

    void moveEvent(QMoveEvent* event) override
    {
        QSplitterHandle::moveEvent(event);
        replaceButton();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QSplitterHandle::resizeEvent(event);
        replaceButton();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // A press the split takes must leave m_dragging false: the release then goes to
        // dividerMouseUp, which is where the button acts.
        if (m_split->dividerMouseDown(inSplit(event))) {
            m_dragging = false;
            return;
        }
        m_dragging = true;
        // The offset keeps the grabbed spot under the pointer: grabbed 5 points in, with the
        // pointer now at 205, the divider is proposed at 200.
        m_offset = pick(event->position());
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_dragging && (event->buttons() & Qt::LeftButton)) {
            const double proposed = pick(m_split->mapFromGlobal(event->globalPosition())) - m_offset;
            moveSplitter(int(std::lround(m_split->constrainedPosition(proposed, 0))));
            return;
        }
        m_split->dividerMouseMoved(inSplit(event));
        setCursor(m_split->isButtonHit(inSplit(event)) ? Qt::ArrowCursor
                  : orientation() == Qt::Horizontal   ? Qt::SplitHCursor
                                                      : Qt::SplitVCursor);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const bool wasDragging = m_dragging;
        m_dragging = false;
        // A release that ends a drag is not reported, so dropping the divider cannot toggle the
        // pane.
        if (!wasDragging)
            m_split->dividerMouseUp(inSplit(event));
    }

    void leaveEvent(QEvent* event) override
    {
        QSplitterHandle::leaveEvent(event);
        m_split->dividerMouseExited();
    }

private:
    QPointF inSplit(const QMouseEvent* event) const { return event->position() + QPointF(pos()); }
    double pick(const QPointF& point) const { return orientation() == Qt::Horizontal ? point.x() : point.y(); }

    // Keeps the button with the divider once it has been drawn.
    void replaceButton()
    {
        // A null rectangle has no image size to reuse; the first paint places the button.
        if (m_split->m_splitBarButtonRect.isNull())
            return;
        m_split->placeButton(QRectF(geometry()), m_split->m_splitBarButtonRect.size());
    }

    TKROrgSplitView* m_split;
    bool m_dragging = false;
    double m_offset = 0;
};

TKROrgSplitView::TKROrgSplitView(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent), m_flags(std::make_shared<ButtonFlags>())
{
    setHandleWidth(kDividerThickness);
    // Lets the divider's range reach the fully collapsed positions that collapseDivider aims for.
    setChildrenCollapsible(true);
}

QSplitterHandle* TKROrgSplitView::createHandle()
{
    return new TKROrgSplitViewHandle(orientation(), this);
}

void TKROrgSplitView::setButtonFlags(std::shared_ptr<ButtonFlags> flags)
{
    // Null is ignored, so m_flags can be read everywhere without a check.
    if (flags)
        m_flags = std::move(flags);
}

bool TKROrgSplitView::isMainSplitWithAutolayout() const
{
    return !isVertical() && !m_isAutolayout && m_isDisplayAutolayout;
}

void TKROrgSplitView::placeButton(const QRectF& dividerRect, const QSizeF& imageSize)
{
    const QPointF centre = dividerRect.center();
    m_splitBarButtonRect = QRectF(centre - QPointF(imageSize.width() / 2, imageSize.height() / 2), imageSize);
}

void TKROrgSplitView::drawDividerInRect(QPainter& painter, const QRectF& rect)
{
    painter.save();
    const QImage background = orgSplitViewImage(isVertical() ? QStringLiteral("closer_tate_bg")
                                                             : QStringLiteral("closer_yoko_bg"));
    if (!background.isNull())
        painter.drawImage(rect, background, QRectF(background.rect()));
    const QImage button = closeButtonImage();
    // Done even when the image is null: the size is then 0 by 0, the rectangle is null, and the
    // button can be neither hit nor counted as collapsed.
    placeButton(rect, QSizeF(button.size()));
    if (!button.isNull())
        painter.drawImage(m_splitBarButtonRect, button);
    painter.restore();
}

QImage TKROrgSplitView::closeButtonImage() const
{
    const bool collapsed = isCollapseDivider();
    bool closed = collapsed;
    QString base;
    if (isVertical()) {
        base = QStringLiteral("closer_tate_btn");
    } else {
        base = QStringLiteral("closer_yoko_btn");
        // With the layout pane shown the main split's button points the other way.
        if (isMainSplitWithAutolayout())
            closed = !collapsed;
    }
    // The suffix order is part of the picture's name: a closed button under the pointer gives
    // "closer_yoko_btn_close_hov".
    if (closed)
        base += QStringLiteral("_close");
    if (m_isButtonOver)
        base += QStringLiteral("_hov");
    return orgSplitViewImage(base);
}

QPair<int, int> TKROrgSplitView::dividerRange() const
{
    int min = 0, max = 0;
    // Qt's handle 0 lies before the first pane and stays hidden, so the divider this class calls 0
    // is Qt's handle 1. With fewer than two panes the range is 0 to 0.
    if (count() >= 2)
        getRange(1, &min, &max);
    return {min, max};
}

double TKROrgSplitView::minPossiblePosition() const
{
    return dividerRange().first;
}

double TKROrgSplitView::maxPossiblePosition() const
{
    return dividerRange().second;
}

bool TKROrgSplitView::isCollapseDivider() const
{
    if (m_splitBarButtonRect.isNull())
        return false;
    // The state is read from the button's place, with 4 points of slack. With a minimum of 0, a
    // button at x 4 counts as collapsed and one at x 5 does not.
    if (isVertical())
        return minPossiblePosition() >= m_splitBarButtonRect.x() - 4;
    // Collapsed here means a button top of at most 72.5. The 68.5 target rounds to 69, so a button
    // 8 high in the 12-point divider sits at 71 and passes.
    if (isMainSplitWithAutolayout())
        return m_splitBarButtonRect.y() - 4 <= kAutolayoutCollapsedPosition;
    return maxPossiblePosition() <= m_splitBarButtonRect.y() + 4;
}

double TKROrgSplitView::constrainedPosition(double proposed, int index) const
{
    return m_constraint ? m_constraint(*this, proposed, index) : proposed;
}

void TKROrgSplitView::collapseDivider()
{
    double target = 0;
    if (isVertical())
        target = minPossiblePosition();
    else if (isMainSplitWithAutolayout())
        target = kAutolayoutCollapsedPosition;
    else
        target = maxPossiblePosition();
    // Saved before the move, because moving the divider takes the button with it. expandDivider
    // proposes this value.
    m_splitBarExpandPos = isVertical() ? m_splitBarButtonRect.x() : m_splitBarButtonRect.y();
    setDividerPosition(constrainedPosition(target, 0));
}

void TKROrgSplitView::expandDivider()
{
    setDividerPosition(constrainedPosition(m_splitBarExpandPos, 0));
}

void TKROrgSplitView::setDividerPosition(double position)
{
    if (count() < 2)
        return;
    moveSplitter(int(std::lround(position)), 1);
}

double TKROrgSplitView::dividerPosition() const
{
    if (count() == 0)
        return 0;
    // The divider starts where the first pane ends, collapsed or not.
    const QRect edge = count() > 1 ? handle(1)->geometry() : widget(0)->geometry();
    if (count() > 1)
        return isVertical() ? edge.x() : edge.y();
    // Position plus size gives the far edge; QRect's own right() and bottom() are one less.
    return isVertical() ? edge.x() + edge.width() : edge.y() + edge.height();
}

void TKROrgSplitView::setDisplayAutolayout(bool display)
{
    m_isDisplayAutolayout = display;
    if (isVertical() || !m_isAutolayout)
        return;
    // Set before the divider moves, so that a constraint reading the flags already sees the new
    // state.
    m_flags->isAutolayoutButtonPush = !display;
    if (display)
        expandDivider();
    else
        collapseDivider();
}

bool TKROrgSplitView::isButtonHit(const QPointF& point) const
{
    return !m_splitBarButtonRect.isNull() && m_splitBarButtonRect.contains(point);
}

bool TKROrgSplitView::dividerMouseDown(const QPointF& point) const
{
    if (isButtonHit(point))
        return true;
    if (isVertical())
        return false;
    // Stacked splits refuse drags while the page area is collapsed by its button; the layout split
    // also refuses them while its own pane is collapsed or off.
    return m_flags->isPageButtonPush || (m_isAutolayout && m_flags->isAutolayoutButtonPush);
}

void TKROrgSplitView::toggleCollapse()
{
    if (isCollapseDivider())
        expandDivider();
    else
        collapseDivider();
}

bool TKROrgSplitView::dividerMouseUp(const QPointF& point)
{
    if (!isButtonHit(point))
        return false;
    if (isVertical()) {
        toggleCollapse();
    } else if (m_isAutolayout) {
        // The click is still reported as the button's, but nothing moves while the pane is off or
        // the page area is collapsed.
        if (!m_isDisplayAutolayout || m_flags->isPageButtonPush)
            return true;
        // Read before the toggle: an expanded pane is about to collapse, so the flag becomes true.
        // After the toggle the answer would be reversed.
        m_flags->isAutolayoutButtonPush = !isCollapseDivider();
        toggleCollapse();
    } else {
        if (m_flags->isAutolayoutButtonPush && m_isDisplayAutolayout)
            return true;
        m_flags->isPageButtonPush = !isCollapseDivider();
        toggleCollapse();
    }
    updateDividers();
    return true;
}

void TKROrgSplitView::dividerMouseMoved(const QPointF& point)
{
    const bool over = isButtonHit(point);
    // Repaints only when the pointer enters or leaves the button, not on every move.
    if (over == m_isButtonOver)
        return;
    m_isButtonOver = over;
    updateDividers();
}

void TKROrgSplitView::dividerMouseExited()
{
    if (!m_isButtonOver)
        return;
    m_isButtonOver = false;
    updateDividers();
}

void TKROrgSplitView::updateDividers()
{
    // Starts at 1 to pass over Qt's hidden first handle.
    for (int k = 1; k < count(); ++k)
        handle(k)->update();
}

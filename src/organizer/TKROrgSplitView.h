#pragma once

#include <QImage>
#include <QPair>
#include <QRectF>
#include <QSplitter>

#include <functional>
#include <memory>

class QPainter;

// The organizer window's split: two panes with a 12-point divider that carries
// a small close button. The button collapses one pane and brings it back. Side
// by side (horizontal orientation) the first pane collapses; stacked, the
// second, except in the main split while the layout pane is shown, where the
// upper area shrinks to kAutolayoutCollapsedPosition.
//
// The two stacked splits of one window share their button flags, so that the
// page area and the layout pane cannot be collapsed against each other; the
// window hands both the same flags. The window also constrains every divider
// position (positionConstraint), for dragging and for the button alike.
class TKROrgSplitView : public QSplitter {
public:
    // Shared by the stacked splits of one organizer window.
    struct ButtonFlags {
        // The main split's button collapsed the page area.
        bool isPageButtonPush = false;
        // The layout split's button collapsed the layout pane, or the pane is off.
        bool isAutolayoutButtonPush = false;
    };
    // Proposed position of the divider at the index in, allowed position out.
    using PositionConstraint = std::function<double(const TKROrgSplitView& split, double proposed, int index)>;

    static constexpr int kDividerThickness = 12;
    static constexpr double kAutolayoutCollapsedPosition = 68.5;

    explicit TKROrgSplitView(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Side by side: the panes are left and right of a vertical divider.
    bool isVertical() const { return orientation() == Qt::Horizontal; }
    int dividerThickness() const { return kDividerThickness; }

    // Draws the divider over rect (the split's coordinates) and places the
    // close button centred in it.
    void drawDividerInRect(QPainter& painter, const QRectF& rect);
    // The close button's image for the current state; null when missing.
    QImage closeButtonImage() const;

    bool isCollapseDivider() const;
    void collapseDivider();
    void expandDivider();

    // Divider 0 to the position (the far edge of the first pane).
    void setDividerPosition(double position);
    // The far edge of the first pane; 0 without panes.
    double dividerPosition() const;
    // The range divider 0 can take, collapsing included.
    double minPossiblePosition() const;
    double maxPossiblePosition() const;

    void setIsAutolayout(bool isAutolayout) { m_isAutolayout = isAutolayout; }
    bool isAutolayout() const { return m_isAutolayout; }
    // In the layout split, showing the pane expands it, hiding collapses it.
    void setDisplayAutolayout(bool display);
    bool isDisplayAutolayout() const { return m_isDisplayAutolayout; }

    bool isPageButtonPush() const { return m_flags->isPageButtonPush; }
    bool isAutolayoutButtonPush() const { return m_flags->isAutolayoutButtonPush; }
    void setButtonFlags(std::shared_ptr<ButtonFlags> flags);
    const std::shared_ptr<ButtonFlags>& buttonFlags() const { return m_flags; }

    void setPositionConstraint(PositionConstraint constraint) { m_constraint = std::move(constraint); }
    // The position the constraint allows (the proposal without one).
    double constrainedPosition(double proposed, int index) const;

    double splitBarExpandPos() const { return m_splitBarExpandPos; }
    // Where the button was last drawn; null until the divider was drawn.
    QRectF splitBarButtonRect() const { return m_splitBarButtonRect; }
    bool isButtonOver() const { return m_isButtonOver; }

    // Mouse on the divider, in the split's coordinates. dividerMouseDown
    // answers whether the press is swallowed (no dragging starts);
    // dividerMouseUp whether the release was the button's.
    virtual bool dividerMouseDown(const QPointF& point) const;
    virtual bool dividerMouseUp(const QPointF& point);
    void dividerMouseMoved(const QPointF& point);
    void dividerMouseExited();

protected:
    QSplitterHandle* createHandle() override;
    bool isButtonHit(const QPointF& point) const;
    void toggleCollapse();
    void updateDividers();

private:
    friend class TKROrgSplitViewHandle;
    bool isMainSplitWithAutolayout() const;
    // Places the button centred in the divider with the image's size.
    void placeButton(const QRectF& dividerRect, const QSizeF& imageSize);
    QPair<int, int> dividerRange() const;

    double m_splitBarExpandPos = 100;
    QRectF m_splitBarButtonRect;
    bool m_isButtonOver = false;
    bool m_isAutolayout = false;
    bool m_isDisplayAutolayout = false;
    std::shared_ptr<ButtonFlags> m_flags;
    PositionConstraint m_constraint;
};

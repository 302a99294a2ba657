#pragma once

#include "organizer/TKROrgPageThumbnailView.h"

#include <QList>

#include <functional>

class QCheckBox;

// The grid of the page-deletion chooser while the organizer is open: the
// candidate pages as the organizer's page strip shows them, each with the
// organizer photos allocated to it and a check box in its band. A click on a
// page flips its box while the box is usable; nothing is dragged, selected or
// removed, no context menu comes up and only the scrolling keys act. It tells
// the organizer's photo list nothing of what it shows.
class OrganizerPageDeleteThumbnailView : public TKROrgPageThumbnailView {
public:
    using PageList = QList<std::shared_ptr<TKRPageObject>>;

    explicit OrganizerPageDeleteThumbnailView(QWidget* parent = nullptr);

    // The candidate pages of the shown pages, with the photos of their
    // organizer data (the same order as the pages; a page beyond it has none),
    // one check box each, tagged with the page's position.
    void createPageDeleteThumbnail(const PageList& pages, const QList<OrganizerDataList>& orgData,
                                   const QList<qint64>& canDeletePageIndexes);

    // The boxes in candidate order, one per page area.
    const QList<QCheckBox*>& checkBoxArray() const { return m_checkBoxArray; }
    // Every box usable while ticks may be added, otherwise the ticked ones.
    void canAddDeletePage(bool canAdd);
    // After a box was flipped (by itself or by a click on its page).
    void clickDeleteCheckBox();
    void setClickDeleteCheckBoxHandler(std::function<void()> handler) { m_clickDeleteCheckBox = std::move(handler); }

    void setThumbnailDisps(bool withImageRects) override;
    void mouseMoved(const QPointF& point) override;
    QMenu* menuForEvent(QContextMenuEvent* event) override;

protected:
    bool isAnnouncingChanges() const override { return false; }
    bool performKeyEquivalent(QKeyEvent* event) override;
    void mouseDown(QMouseEvent* event, int clickCount) override;
    void mouseDragged(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

private:
    QList<QCheckBox*> m_checkBoxArray;
    std::function<void()> m_clickDeleteCheckBox;
};

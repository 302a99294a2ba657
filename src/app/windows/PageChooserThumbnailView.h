#pragma once

#include "app/windows/PageChooserRules.h"
#include "palettes/DockingPageThumbnailView.h"

#include <QList>
#include <QSizeF>

#include <functional>

class QCheckBox;

namespace app {

// The page grid of the two page choosers: a page-palette grid that shows the
// book's stored page thumbnails at one scale, each with the page palette's
// name under it. What tells the choosers apart are its settings: the
// page-deletion chooser shows only the candidate pages, each with a check box
// that a click on the page flips; the split-page chooser shows every page and
// selects them as every grid does, the rubber band included.
//
// Positions are the pages' places in the list the grid is filled with. Keys
// are swallowed (Escape goes on to the window), nothing is dragged and the
// context menu is the window's.
class PageChooserThumbnailView : public DockingPageThumbnailView {
public:
    struct Settings {
        // Columns that fill the first frame; the margins are a tenth of a
        // column's share of it.
        int columns = 2;
        bool allowMultipleSelection = false;
        bool candidatesOnly = true;
        // One check box per page (the candidates' shown) that the mouse
        // flips; without them the mouse selects.
        bool checkBoxes = true;
        // Where the label starts in its cell.
        double labelLeft = 30;
    };

    PageChooserThumbnailView(const Settings& settings, const QSizeF& frame, QWidget* parent = nullptr);
    ~PageChooserThumbnailView() override;

    const Settings& settings() const { return m_settings; }
    const PageChooserSetup& setup() const { return m_setup; }

    // The candidate positions; others are neither shown (candidatesOnly) nor ticked.
    void setCanDeletePageArray(const QList<qint64>& positions) { m_canDeletePageArray = positions; }
    bool checkCanDelete(qint64 position) const { return m_canDeletePageArray.contains(position); }

    // Fills the grid with the pages: their items, the thumbnail worker and,
    // with check boxes, one box per page.
    void fill(const TKRAlbumObject::PageList& pages);

    // The boxes by position; empty without check boxes.
    const QList<QCheckBox*>& checkBoxArray() const { return m_checkBoxArray; }
    // Whether further pages may be ticked: every box enabled, or the ticked ones only.
    void canAddDeletePage(bool canAdd);
    bool canAddDeletePageState() const { return m_canAddDeletePage; }
    // After a box was flipped (by itself or by a click on its page).
    void clickDeleteCheckBox();
    void setClickDeleteCheckBoxHandler(std::function<void()> handler) { m_clickDeleteCheckBox = std::move(handler); }

    // The position of the shown page whose cell holds the point; -1 for none.
    qint64 positionAtPoint(const QPointF& point) const;

    // The page palette's name of the item's page; empty beyond its names.
    QString infoString(const BaseThumbnailItem& item) const override;

    int createThumbnailItemWithPageObj(const TKRAlbumObject::PageRef& page, qint64 index) override;
    void makeThumbnailViewArray() override;
    void setRelatedDispArg(bool withImageRects) override;
    void setThumbnailDisps(bool withImageRects) override;
    QRectF calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const override;
    // A chooser opens nothing.
    void apply() override {}

protected:
    void drawThumbnail(QPainter& painter, BaseThumbnailItem& item) override;
    void drawInfoString(QPainter& painter, const BaseThumbnailItem& item) override;
    QMenu* menuForEvent(QContextMenuEvent* event) override;
    bool performKeyEquivalent(QKeyEvent* event) override;
    void mouseDown(QMouseEvent* event, int clickCount) override;
    void mouseDragged(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;
    void prepareDragImage(const QPointF& location) override;

private:
    void makeCheckBoxes(qint64 count);
    void layOut(bool withImageRects);

    Settings m_settings;
    PageChooserSetup m_setup;
    QList<qint64> m_canDeletePageArray;
    QList<QCheckBox*> m_checkBoxArray;
    bool m_canAddDeletePage = false;
    // The page under the last mouse-down of the page-deletion chooser.
    qint64 m_selectIndex = -1;
    // The split chooser's press began on a page, and the pointer has moved since.
    bool m_pressOnPage = false;
    bool m_draggedFromPage = false;
    bool m_inLayout = false;
    bool m_layoutPending = false;
    std::function<void()> m_clickDeleteCheckBox;
};

} // namespace app

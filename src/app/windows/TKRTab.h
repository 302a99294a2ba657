#pragma once

#include "foundation/ui/TabStripBar.h"
#include "foundation/ui/TabStripItem.h"

#include <QPointF>
#include <QSizeF>

#include <memory>
#include <vector>

class QMimeData;
class PageTabWindowLink;
class TKRTab;

// One page's tab in a page window's strip: the page's name, a close button on
// the selected tab, and the gestures that drag the tab to another window.
class TKRTabItem : public TabStripItem {
    Q_OBJECT
public:
    // The payload type of a dragged tab and its archive's class name.
    static const QString kDragMimeType;
    static const QString kArchiveClassName;

    explicit TKRTabItem(QWidget* parent = nullptr);

    // Label, size and close button for the text; the pictures follow the size.
    void setTabLayout(const QString& label);

    void setIsActive(bool active);

    qint64 tabIndex() const { return m_tabIndex; }
    void setTabIndex(qint64 index) { m_tabIndex = index; }
    qint64 tabPage() const { return m_tabPage; }
    void setTabPage(qint64 page) { m_tabPage = page; }
    qint64 activeTabNo() const { return m_activeTabNo; }
    void setActiveTabNo(qint64 number) { m_activeTabNo = number; }
    TKRTab* tkrTab() const { return m_tkrTab; }
    void setTkrTab(TKRTab* tab) { m_tkrTab = tab; }
    qint64 winNum() const { return m_winNum; }

    // Posts the close request for this tab.
    void closeTabItem() override;
    // The drag payload: a keyed archive of the page window's number and this
    // tab's position (both taken now).
    std::unique_ptr<QMimeData> dragPayload();
    // What a payload carries; a field that is missing, beyond an int or not in
    // a page tab's archive reads as window 0 and position -1.
    struct PayloadFields {
        qint64 winNum = 0;
        qint64 tabIndex = -1;
    };
    static PayloadFields readPayload(const QMimeData& payload);

    bool isDragging() const { return m_isDragging; }
    bool isFreeSpace() const { return m_isFreeSpace; }
    bool isTabAvailable() const { return m_isTabAvailable; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PageTabWindowLink* windowLink() const;
    void setCursorType(int type) const;

    qint64 m_tabIndex = 0;
    qint64 m_tabPage = 0;
    qint64 m_activeTabNo = -1;
    TKRTab* m_tkrTab = nullptr;
    qint64 m_winNum = 0;
    QPointF m_mouseDownPoint;
    bool m_isPressed = false;
    bool m_isDragging = false;
    bool m_isFreeSpace = false;
    bool m_isTabAvailable = false;
};

// The strip of page tabs along the top of a page window, with two arrows that
// scroll it when the tabs do not fit. Items are laid out from the first visible
// one; the strip's edge clips those that do not fit.
class TKRTab : public TabStripBar {
    Q_OBJECT
public:
    explicit TKRTab(QWidget* parent = nullptr);
    ~TKRTab() override;

    // The page window around the strip; none in tests of the strip alone.
    void setWindowLink(PageTabWindowLink* link) { m_windowLink = link; }
    PageTabWindowLink* windowLink() const { return m_windowLink; }

    // A new item for the page named label, appended and selected.
    TKRTabItem* addTkrTabItem(const QString& label, qint64 pageNumber);
    // Only for 0 <= index < count; no selection.
    bool insertTkrTabItem(TKRTabItem* item, qint64 index);
    void insertTkrTabItemLast(TKRTabItem* item);
    // Removes (without deleting) the item at index and selects the last one;
    // null for an index outside the strip. The caller owns the result.
    TKRTabItem* takeTkrTabItem(qint64 index);
    // Removes and deletes; false outside the strip.
    bool delTkrTabItem(qint64 index);
    void selectTkrTabItem(TKRTabItem* item);
    void selectTkrTabItemAtIndex(qint64 index);

    qint64 countTkrTabItem() const { return qint64(m_tkrTabItemArray.size()); }
    const std::vector<TKRTabItem*>& tkrTabItemArray() const { return m_tkrTabItemArray; }
    qint64 indexOfTabItem(const TKRTabItem* item) const;
    // The position of the item showing the page, -1 for none.
    qint64 indexOfTabItemAtIndex(qint64 pageNumber) const;
    qint64 firstTabIndex() const { return m_firstTabIndex; }
    void setFirstTabIndex(qint64 index) { m_firstTabIndex = index; }
    qint64 tabWidthSum() const { return m_tabWidthSum; }

    void updateTkrTab();
    void updateTkrTab(const QString& label, qint64 pageNumber, qint64 index);
    void controlArrow();
    // The position a tab dropped at x (strip coordinates) goes to.
    qint64 getInsertIndex(double x) const;

    void actionArrowLeft() override;
    void actionArrowRight() override;

protected:
    void layoutTabs() override { updateTkrTab(); }

private:
    void postTabChanged(qint64 page, qint64 index);

    std::vector<TKRTabItem*> m_tkrTabItemArray;
    qint64 m_tabWidthSum = 0;
    qint64 m_firstTabIndex = 0;
    PageTabWindowLink* m_windowLink = nullptr;
};

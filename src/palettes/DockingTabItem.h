#pragma once

#include "foundation/ui/TabStripItem.h"

#include <QPointF>
#include <QSizeF>

#include <memory>
#include <optional>

class DockingTab;
class QMimeData;

// One tab of a palette window's tab bar: the palette's title, a close button,
// and the gestures that move the tab into another palette window or tear it
// off into a new one. Frames are measured from the tab's bottom-left corner.
class DockingTabItem : public TabStripItem {
    Q_OBJECT
public:
    explicit DockingTabItem(QWidget* parent = nullptr);

    // Stores type and path and re-titles and sizes the tab from them.
    void setTabType(int type, const QString& folderPath);

    // Selected or not; re-applies the close-button rule.
    void setIsActive(bool active);
    // While the palettes are fixed, whether the button stays hidden; otherwise
    // it shows exactly on the active tab.
    void setHiddenCloseButton(bool hidden);
    // The collaboration folder's tab never shows one.
    void setHiddenCloseButtonOfPirolexTab();
    bool isCloseButtonShown() const;

    // Posts the close request ("CloseTab") for this tab.
    void closeTabItem() override;

    int tabType() const { return m_tabType; }
    QString tabFolderPath() const { return m_tabFolderPath; }
    void setTabFolderPath(const QString& path) { m_tabFolderPath = path; }
    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index) { m_tabIndex = index; }
    DockingTab* dockingTab() const { return m_dockingTab; }
    void setDockingTab(DockingTab* bar) { m_dockingTab = bar; }
    qint64 winNum() const { return m_winNum; }

    // The drag payload: an archive of the window number, type, path and
    // position, all taken now.
    std::unique_ptr<QMimeData> dragPayload();
    // What a palette tab's payload carries; nullopt for anything else (a page
    // tab's payload, a damaged archive, a number beyond an int).
    struct PayloadFields {
        qint64 winNum = 0;
        int tabType = -1;
        QString tabFolderPath;
        int tabIndex = -1;
    };
    static std::optional<PayloadFields> readPayload(const QMimeData& payload);
    // The payload's MIME type.
    static QString payloadMimeType();

    bool isDragging() const { return m_isDragging; }
    bool isFreeSpace() const { return m_isFreeSpace; }
    bool isTabAvailable() const { return m_isTabAvailable; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyCloseButtonRule();
    qint64 ownWindowNumber() const;

    int m_tabType = -1;
    int m_tabIndex = 0;
    QString m_tabFolderPath;
    bool m_hiddenWhileFixed = true;
    bool m_pirolexHidden = false;
    DockingTab* m_dockingTab = nullptr;
    qint64 m_winNum = 0;
    bool m_isDragging = false;
    bool m_isFreeSpace = false;
    bool m_isTabAvailable = false;
    bool m_isTabDownEvent = false;
    QPointF m_mouseDownPoint;
};

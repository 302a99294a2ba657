#pragma once

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <memory>
#include <optional>

class DockingTab;
class QLabel;
class QMimeData;
class QToolButton;

// One tab of a palette window's tab bar: the palette's title, a close button,
// and the gestures that move the tab into another palette window or tear it
// off into a new one. Frames are measured from the tab's bottom-left corner.
class DockingTabItem : public QWidget {
    Q_OBJECT
public:
    // Straight-line distance the pointer may move before a press becomes a drag.
    static constexpr double kDragThreshold = 10.0;

    explicit DockingTabItem(QWidget* parent = nullptr);

    // Stores type and path and re-titles and sizes the tab from them.
    void setTabType(int type, const QString& folderPath);
    // The tab size of a label size, and the close button's frame (y up).
    static QSizeF tabSizeForLabel(const QSizeF& labelSize);
    static QRectF closeButtonFrame(const QSizeF& labelSize);

    void setTabImage(const QString& name);
    void setTabImageInactive(const QString& name);
    // Selected or not; re-applies the close-button rule.
    void setIsActive(bool active);
    bool isActive() const { return m_isActive; }
    // While the palettes are fixed, whether the button stays hidden; otherwise
    // it shows exactly on the active tab.
    void setHiddenCloseButton(bool hidden);
    // The collaboration folder's tab never shows one.
    void setHiddenCloseButtonOfPirolexTab();
    bool isCloseButtonShown() const;

    // Posts the close request ("CloseTab") for this tab.
    void closeTabItem();

    int tabType() const { return m_tabType; }
    QString tabFolderPath() const { return m_tabFolderPath; }
    void setTabFolderPath(const QString& path) { m_tabFolderPath = path; }
    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index) { m_tabIndex = index; }
    QSizeF tabSize() const { return m_tabSize; }
    void setTabSize(const QSizeF& size);
    DockingTab* dockingTab() const { return m_dockingTab; }
    void setDockingTab(DockingTab* bar) { m_dockingTab = bar; }
    qint64 winNum() const { return m_winNum; }
    QString labelText() const;
    QToolButton* closeButton() const { return m_closeButton; }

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
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyCloseButtonRule();
    QImage scaledTabImage(const QString& name) const;
    qint64 ownWindowNumber() const;

    QLabel* m_tabLabel = nullptr;
    QToolButton* m_closeButton = nullptr;
    QString m_tabImageActiveName;
    QString m_tabImageInactiveName;
    QImage m_tabImageActive;
    QImage m_tabImageInactive;
    int m_tabType = -1;
    int m_tabIndex = 0;
    QSizeF m_tabSize;
    QString m_tabFolderPath;
    bool m_isActive = false;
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

#pragma once

#include <QVariantMap>
#include <QWidget>

#include <memory>

class TKRAlbumObject;
class TKRPageObject;
class TKRSelectLayoutBoxFrameView;

// The layout-box chooser panel: a frameless, translucent tool window that
// stays on top, takes the activation when shown and shows only what its
// content view paints (the frame with its arrow). It closes with its close
// button or soon after it lost the activation; when the user emptied a page
// that had photo boxes when the panel opened, it first asks whether to leave
// the page so (first button), to put the boxes back (second: posts
// "undoBoxThumbanil", sender: the panel) or to go on choosing (third).
// Main thread.
class TKRSelectLayoutBoxWindow : public QWidget {
public:
    // How long the panel stays after losing the activation, in milliseconds.
    static constexpr int kResignCloseDelayMs = 100;

    explicit TKRSelectLayoutBoxWindow(QWidget* parent = nullptr);
    ~TKRSelectLayoutBoxWindow() override;

    TKRSelectLayoutBoxFrameView* arrowView() const { return m_arrowView; }

    void setArrowPoint(double x);
    double arrowPoint() const { return m_arrowPoint; }
    void setAlbumObject(const std::shared_ptr<TKRAlbumObject>& album);
    void setActivePageNum(qint64 page);
    void makeLayoutBoxList(const std::shared_ptr<TKRPageObject>& page);
    void makeSelectBoxNumber();
    void setStartingObjectCnt(qint64 count);
    void setObjectCnt(qint64 count) { m_objectCnt = count; }
    qint64 startingObjectCnt() const { return m_startingObjectCnt; }
    qint64 objectCnt() const { return m_objectCnt; }
    // YES also resets the content for a new opening.
    void setIsShowDlgFlag(bool shown);
    bool isShowDlgFlag() const { return m_isShowDlg; }
    void setApplyBoxFrag(bool applying) { m_applySelectBox = applying; }
    bool isApplyBox() const { return m_applySelectBox; }
    QVariantMap getSelectBoxAreaDict() const;
    void setIsPushEndBtn(bool pushed) { m_isPushEndBtn = pushed; }
    bool isRunMsg() const { return m_isRunMsg; }

    // Shown, raised and given the activation.
    void makeKeyAndOrderFront();
    // Lost the activation: closes a moment later unless busy.
    void resignKeyWindow();
    // Closes, first asking when the page was emptied (see above).
    void orderOut();
    // Closes without asking.
    void closePanel();
    // The close button.
    void endButton();

protected:
    bool event(QEvent* event) override;

private:
    TKRSelectLayoutBoxFrameView* m_arrowView = nullptr;
    double m_arrowPoint = -1;
    bool m_isPushEndBtn = false;
    bool m_isRunMsg = false;
    bool m_isShowMsg = false;
    qint64 m_startingObjectCnt = 0;
    qint64 m_objectCnt = 0;
    bool m_isShowDlg = false;
    bool m_applySelectBox = false;
};

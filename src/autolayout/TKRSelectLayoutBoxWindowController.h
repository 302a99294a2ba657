#pragma once

#include "autolayout/TKRAutolayoutLayoutBoxChooser.h"

#include <memory>

class TKRSelectLayoutBoxWindow;

// The autolayout page area's layout-box chooser: it owns the chooser panel and
// answers the page area's calls on it. factory() is what the application
// installs as the page area's chooser factory. Main thread.
class TKRSelectLayoutBoxWindowController : public TKRAutolayoutLayoutBoxChooser {
public:
    TKRSelectLayoutBoxWindowController();
    ~TKRSelectLayoutBoxWindowController() override;

    static Factory factory();

    TKRSelectLayoutBoxWindow* window() const { return m_window.get(); }

    QSizeF windowSize() const override;
    void showAt(const QPointF& topLeft, double arrowOffset) override;
    void orderOut() override;
    void close() override;
    void makeKey() override;
    bool isShowDlgFlag() const override;
    void setIsShowDlgFlag(bool shown) override;
    void setAlbumObject(const std::shared_ptr<TKRAlbumObject>& album) override;
    void setActivePageNum(qint64 pageNumber) override;
    void makeLayoutBoxList(const std::shared_ptr<TKRPageObject>& page) override;
    void makeSelectBoxNumber() override;
    void setStartingObjectCnt(qint64 count) override;
    void setObjectCnt(qint64 count) override;
    QVariantMap getSelectBoxAreaDict() const override;
    void setApplyBoxFrag(bool applying) override;

private:
    std::unique_ptr<TKRSelectLayoutBoxWindow> m_window;
};

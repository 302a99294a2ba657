#pragma once

#include "autolayout/organizer/TKROrgAutoSelectLayoutBoxThumbnailView.h"

#include <QDialog>
#include <QVariantMap>

#include <memory>

class TKROrgAutoSelectLayoutBoxFrameView;
class TKRPageObject;

// The organizer's layout-box chooser panel: a frameless, translucent dialog
// that stays on top and shows only what its content view paints (the frame
// with its arrow). It runs modally: code 1 after a pick or the removal of the
// page's boxes, 0 from its close button or Escape. Main thread.
class TKROrgAutoSelectLayoutBoxWindow : public QDialog {
public:
    explicit TKROrgAutoSelectLayoutBoxWindow(QWidget* parent = nullptr);
    ~TKROrgAutoSelectLayoutBoxWindow() override;

    TKROrgAutoSelectLayoutBoxFrameView* arrowView() const { return m_arrowView; }

    // What the page area hands over, each to the content view.
    void setArrowPoint(double x);
    void setTrackingArea(const QRect& frame);
    void setBoxThumbnailDict(TKROrgAutoSelectLayoutBoxThumbnailView::CatalogueRef catalogue);
    void setActivePageNum(qint64 page, const TKROrgPagePhotos::ItemList& photos);
    void makeLayoutBoxList(const std::shared_ptr<TKRPageObject>& page);
    void makeSelectBoxNumber(qint64 count);
    void setBoxFilePath(const QString& path);
    QVariantMap selectTemplateState() const;
    void setSelectTemplateState(const QVariantMap& state);
    void initArrowView();

private:
    TKROrgAutoSelectLayoutBoxFrameView* m_arrowView = nullptr;
};

// Makes the chooser panel for one opening and ends its modal run.
class TKROrgAutoSelectLayoutBoxWindowController {
public:
    TKROrgAutoSelectLayoutBoxWindowController();
    ~TKROrgAutoSelectLayoutBoxWindowController();

    TKROrgAutoSelectLayoutBoxWindow* window() const { return m_window.get(); }
    // Ends the modal run with code 1.
    void closeWindow();

private:
    std::unique_ptr<TKROrgAutoSelectLayoutBoxWindow> m_window;
};

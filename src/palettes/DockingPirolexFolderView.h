#pragma once

#include "palettes/DockingPhotoView.h"

#include "platform/NotificationCenter.h"

class DockingPirolexThumbnailView;

// The pane of the collaboration folder tab (type 16): the grid of the
// collaboration's photos under a toolbar that sorts and filters them
// (DockingPhotoView) and sizes them. The tab exists only while a
// collaboration is on; the pane lists the collaboration again whenever the
// application read its file anew ("ReloadPirolexFolder").
class DockingPirolexFolderView : public DockingPhotoView {
    Q_OBJECT
public:
    explicit DockingPirolexFolderView(QWidget* parent = nullptr);
    ~DockingPirolexFolderView() override;

    DockingPirolexThumbnailView* pirolexGrid() const { return m_grid; }

    // The sort pop-up on a line of its own when the three controls do not fit
    // one line, the two buttons on the next.
    void setToolBarFrame() override;
    void showMenu() override;
    // The slider runs over factors 0.5 … 2.0.
    double sliderThumbRate(double value) const override;
    double sliderValueOfThumbRate(double rate) const override;
    // "ReloadPirolexFolder": the grid lists the collaboration again.
    void reloadPirolexFolderNotification();

private:
    DockingPirolexThumbnailView* m_grid = nullptr;
    platform::ObserverGuard m_reloadObserver;
};

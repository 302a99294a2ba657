#pragma once

#include "app/windows/PageChooserWindow.h"
#include "model/book/TKRAlbumObject.h"

#include <QList>

class OrganizerPageDeleteThumbnailView;

// The chooser of the pages a product change drops while the organizer is
// open: the candidate pages as the organizer's page strip shows them, with
// their organizer photos and a check box each, under the guidance of the page
// chooser. Run with exec(): 1 after OK; Cancel and the close button end with
// 0 at once, without a question; under a forced conversion OK is the only way
// out.
//
//   OrganizerPageDeleteWindowController window;
//   window.setNeedSelectPages(2);
//   window.setCanDeletePageArray({0, 1, 2, 3});
//   window.setPageArray(shownPages);
//   window.setSortedOrgData(photosPerShownPage);
//   window.setForcingConvert(forced);
//   window.loadWindow();
//   window.updateCancelBtnState();
//   if (window.exec() == 1) use(window.checkPageArray());
class OrganizerPageDeleteWindowController : public app::PageChooserWindow {
public:
    explicit OrganizerPageDeleteWindowController(QWidget* parent = nullptr);
    ~OrganizerPageDeleteWindowController() override;

    void setNeedSelectPages(qint64 count) { m_needSelectPages = count; }
    qint64 needSelectPages() const { return m_needSelectPages; }
    void setCanDeletePageArray(const QList<qint64>& positions) { m_canDeletePageArray = positions; }
    // The organizer's photos per shown page, in the pages' order.
    void setSortedOrgData(const QList<TKRAlbumObject::OrganizerDataList>& data) { m_sortedOrgData = data; }
    void setForcingConvert(bool forcing) { m_ForcingConvert = forcing; }

    // Under a forced conversion: Cancel and the close button are disabled.
    void updateCancelBtnState();
    // Guidance, OK and whether further pages may be ticked, from the ticks.
    void updateNeedSelectPages();
    qint64 calcCheckPages() const;
    // The candidates of the ticked boxes, in the boxes' order.
    QList<qint64> checkPageArray() const;

    OrganizerPageDeleteThumbnailView* thumbnailView() const { return m_thumbnailView; }

protected:
    void awakeFromNib() override;
    bool acceptsOk() override;
    bool confirmsCancel() override { return true; }
    bool canLeave() const override { return !m_ForcingConvert; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OrganizerPageDeleteWindowController(OrganizerPageDeleteThumbnailView* grid, QWidget* parent);
    // The pages follow the height of the visible part of the grid.
    void handleFrameChangeSize();

    OrganizerPageDeleteThumbnailView* m_thumbnailView = nullptr;
    qint64 m_needSelectPages = 0;
    QList<TKRAlbumObject::OrganizerDataList> m_sortedOrgData;
    QList<qint64> m_canDeletePageArray;
    bool m_ForcingConvert = false;
};

#pragma once

#include "app/windows/PageChooserWindow.h"

#include <QList>

class PageDeleteThumbnailView;

// The chooser of the pages a product change drops: the candidate pages of the
// book with a check box each, and a guidance that counts down to the number
// of pages that must go. Run with exec(): 1 after OK, 0 after a confirmed
// Cancel or close. OK is enabled exactly when as many pages as needed are
// ticked; under a forced conversion OK is the only way out.
//
//   PageDeleteWindowController window;
//   window.setNeedSelectPages(2);
//   window.setCanDeletePageArray({0, 1, 2, 3});
//   window.setPageArray(shownPages);
//   window.setForcingConvert(forced);
//   window.loadWindow();
//   window.updateForcingSetting();
//   if (window.exec() == 1) use(window.checkPageArray());
class PageDeleteWindowController : public app::PageChooserWindow {
public:
    explicit PageDeleteWindowController(QWidget* parent = nullptr);

    void setNeedSelectPages(qint64 count) { m_needSelectPages = count; }
    qint64 needSelectPages() const { return m_needSelectPages; }
    void setCanDeletePageArray(const QList<qint64>& positions) { m_canDeletePageArray = positions; }
    void setForcingConvert(bool forcing) { m_ForcingConvert = forcing; }

    // Under a forced conversion: Cancel and the close button are disabled.
    void updateForcingSetting();
    // Guidance, OK and whether further pages may be ticked, from the ticks.
    void updateNeedSelectPages();
    qint64 calcCheckPages() const;
    // The positions of the ticked pages, ascending.
    QList<qint64> checkPageArray() const;

    PageDeleteThumbnailView* thumbnailView() const { return m_thumbnailView; }

protected:
    void awakeFromNib() override;
    bool acceptsOk() override;
    bool confirmsCancel() override;
    bool canLeave() const override { return !m_ForcingConvert; }

private:
    PageDeleteWindowController(PageDeleteThumbnailView* grid, QWidget* parent);

    PageDeleteThumbnailView* m_thumbnailView = nullptr;
    qint64 m_needSelectPages = 0;
    QList<qint64> m_canDeletePageArray;
    bool m_ForcingConvert = false;
};

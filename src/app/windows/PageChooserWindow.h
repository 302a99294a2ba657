#pragma once

#include "model/book/TKRAlbumObject.h"

#include <QDialog>

class BaseThumbnailView;
class DockingManager;
class QLabel;
class QPushButton;

namespace app {

class PageChooserThumbnailView;

// What the windows of the two page choosers share: the guidance over the grid
// in its scroll area, Cancel and OK under it; OK ends with 1 once the chooser
// allows it; Cancel, Escape and the close button ask first (the close button
// once: the Cancel its closing runs does not ask again) and end with 0.
class PageChooserWindow : public QDialog {
public:
    ~PageChooserWindow() override;

    void setPageArray(const TKRAlbumObject::PageList& pages) { m_pageArray = pages; }
    // The palette manager whose page names label the pages.
    void setDockingManager(DockingManager* manager) { m_manager = manager; }

    // Fills the window once; showing it does so too.
    void loadWindow();

    void clickOk();
    void clickCancel();

    QLabel* guidanceLabel() const { return m_guidanceLabel; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    // Escape is Cancel.
    void reject() override;

protected:
    // The window takes the grid into its scroll area; the grid's size is its first frame.
    PageChooserWindow(BaseThumbnailView* grid, QWidget* parent);

    virtual void awakeFromNib() = 0;
    // Whether OK may end the window now (it tells the user why not).
    virtual bool acceptsOk() = 0;
    // Whether the user confirms leaving without a result.
    virtual bool confirmsCancel() = 0;
    // Whether the window may be left without OK at all.
    virtual bool canLeave() const { return true; }

    // The guidance and OK of a page-deletion chooser for the ticks so far;
    // whether further pages may be ticked.
    bool showPageDeleteGuidance(qint64 needed, qint64 ticked);
    // Under a forced conversion: Cancel and the close button disabled.
    void disableLeaving();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    QLabel* m_guidanceLabel = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    TKRAlbumObject::PageList m_pageArray;
    bool m_clickOKBtn = false;
    DockingManager* m_manager = nullptr;

private:
    BaseThumbnailView* m_grid = nullptr;
    bool m_loaded = false;
};

} // namespace app

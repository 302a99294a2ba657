#pragma once

#include "app/windows/PageChooserWindow.h"

#include <QList>

class SelectSplitPageThumbnailView;

// The chooser of the pages of a page-split project to read: every page of the
// book, selected by clicks, modifier keys or a rubber band. Run with exec():
// 1 after OK with at least one page selected, 0 after a confirmed Cancel or
// close; the result is the positions of the selected pages.
class SelectSplitPageWindowController : public app::PageChooserWindow {
public:
    explicit SelectSplitPageWindowController(QWidget* parent = nullptr);

    // The positions of the selected pages.
    QList<qint64> checkPageArray() const;

    SelectSplitPageThumbnailView* thumbnailView() const { return m_thumbnailView; }

protected:
    void awakeFromNib() override;
    // Only with a page selected; else the user is told so.
    bool acceptsOk() override;
    bool confirmsCancel() override;

private:
    SelectSplitPageWindowController(SelectSplitPageThumbnailView* grid, QWidget* parent);

    SelectSplitPageThumbnailView* m_thumbnailView = nullptr;
};

#pragma once

#include "app/windows/PageChooserThumbnailView.h"

// The grid of the split-page chooser: three columns on its first frame, every
// page, several selected by clicks, modifier keys or a rubber band.
class SelectSplitPageThumbnailView : public app::PageChooserThumbnailView {
public:
    static Settings selectSplitPageSettings() { return Settings{3, true, false, false, 10}; }

    explicit SelectSplitPageThumbnailView(const QSizeF& frame, QWidget* parent = nullptr)
        : PageChooserThumbnailView(selectSplitPageSettings(), frame, parent)
    {
    }

    void createPageSelectThumbnail(const TKRAlbumObject::PageList& pages) { fill(pages); }
};

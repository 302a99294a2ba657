#pragma once

#include "app/windows/PageChooserThumbnailView.h"

// The grid of the page-deletion chooser: two columns on its first frame, the
// candidate pages alone, each with its check box; a click on a page flips the
// box while the guidance allows it.
class PageDeleteThumbnailView : public app::PageChooserThumbnailView {
public:
    static Settings pageDeleteSettings() { return Settings{2, false, true, true, 30}; }

    explicit PageDeleteThumbnailView(const QSizeF& frame, QWidget* parent = nullptr)
        : PageChooserThumbnailView(pageDeleteSettings(), frame, parent)
    {
    }

    void createPageDeleteThumbnail(const TKRAlbumObject::PageList& pages) { fill(pages); }
};

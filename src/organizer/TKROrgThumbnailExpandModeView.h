#pragma once

#include "foundation/ui/ExpandModeView.h"
#include "organizer/OrgGridModeView.h"
#include "organizer/TKROrgThumbnailExpandImageView.h"
#include "organizer/TKROrgThumbnailExpandThumbnailView.h"
#include "organizer/TKROrgThumbnailModeView.h"

#include <memory>

// The photo list's view mode 3: the active photo large, above a one-row strip
// of every photo. The list's requests go to the strip
// (organizer::OrgGridRequests).
class TKROrgThumbnailExpandModeView
    : public organizer::OrgGridRequests<foundation::ExpandModeView<
          TKROrgThumbnailModeView, TKROrgThumbnailExpandImageView, TKROrgThumbnailExpandThumbnailView>> {
public:
    explicit TKROrgThumbnailExpandModeView(QWidget* parent = nullptr);
    ~TKROrgThumbnailExpandModeView() override;

    // A new expand view, as the photo list takes it; view, when given,
    // receives it.
    static std::unique_ptr<TKROrgThumbnailModeView> makeModeView(TKROrgThumbnailExpandModeView** view = nullptr);

    TKROrgThumbnailExpandThumbnailView* thumbnailView() const { return m_thumbView; }
    // Hands the paths to the list's removal.
    void removeSharedThumbnails(const QStringList& paths);

    // The strip and the picture.
    void display() override;
};

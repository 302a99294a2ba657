#pragma once

#include "organizer/OrgGridModeView.h"
#include "organizer/TKRCategoryThumbnailView.h"

#include <memory>

// The photo list's view mode 1: its photos grouped by IPTC keyword, photos
// without keywords last under "STR_ORG_NO_KEYWORD". A photo with several
// keywords shows in each group: its own item under the first, a copy under
// every further one, all of them marked as copies. The copies live only in
// the shown list and the groups, made anew at each rebuild; the path lists
// name each photo once.
class TKROrgThumbnailTagModeView : public TKRCategoryThumbnailView {
public:
    using Mode = organizer::OrgGridModeView<TKROrgThumbnailTagModeView>;

    explicit TKROrgThumbnailTagModeView(QWidget* parent = nullptr);
    ~TKROrgThumbnailTagModeView() override;

    // The view in its scroll area, as the photo list takes it; grid, when
    // given, receives the view.
    static std::unique_ptr<TKROrgThumbnailModeView> makeModeView(TKROrgThumbnailTagModeView** grid = nullptr);

    // The groups made anew; the selection is left as it was (callers
    // rebuild it).
    void makeThumbnailViewArray() override;
    QStringList allFilePathArray() const override;
    QStringList selectedFilePathArray() const override;
    // Turns the photos, then redraws.
    void rotateThumbnail(const QStringList& paths, int degrees);
    // Copies in other groups that have no picture yet get the photo's.
    void doneReadImage(const OrgItemPtr& item) override;

    // The group name of the photos without keywords.
    static QString noKeywordName();

protected:
    void addToCategories(const OrgItemPtr& item, ItemList& shown) override;
};

/*
 * Hands the shared tab a TKRAutolayoutImageInfoKeywordView at construction; the getter's
 * static_cast depends on the base returning that same view, so change both types together.
 */
#pragma once

#include "autolayout/TKRAutolayoutImageInfoKeywordView.h"
#include "foundation/ui/PhotoKeywordTab.h"

// The keyword tab: the keyword view of the active photo.
class TKRAutolayoutImageInfoKeywordTabView : public PhotoKeywordTab {
public:
    explicit TKRAutolayoutImageInfoKeywordTabView(QWidget* parent = nullptr)
        : PhotoKeywordTab(new TKRAutolayoutImageInfoKeywordView, parent)
    {
    }

    TKRAutolayoutImageInfoKeywordView* keywordView() const
    {
        return static_cast<TKRAutolayoutImageInfoKeywordView*>(photoKeywordView());
    }
};

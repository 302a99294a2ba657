#pragma once

#include "foundation/ui/PhotoKeywordTab.h"
#include "organizer/TKROrgImageInfoKeywordView.h"

// The keyword tab: the keyword view of the active photo.
class TKROrgImageInfoKeywordTabView : public PhotoKeywordTab {
public:
    explicit TKROrgImageInfoKeywordTabView(QWidget* parent = nullptr)
        : PhotoKeywordTab(new TKROrgImageInfoKeywordView, parent)
    {
    }

    TKROrgImageInfoKeywordView* keywordView() const
    {
        return static_cast<TKROrgImageInfoKeywordView*>(photoKeywordView());
    }
};

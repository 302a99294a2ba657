#pragma once

#include "foundation/ui/PhotoKeywordView.h"

// The autolayout's keyword view: "AutoKeywordReplacedNotification" after
// every write that took; after a write the file refused the list shows the
// file's keywords again and nothing is announced, so the photo pane's list
// never claims keywords the file does not hold.
class TKRAutolayoutImageInfoKeywordView : public PhotoKeywordView {
public:
    explicit TKRAutolayoutImageInfoKeywordView(QWidget* parent = nullptr);
};

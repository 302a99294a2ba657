#pragma once

#include "foundation/ui/PhotoKeywordView.h"

// The organizer's keyword view: "OrgKeywordReplacedNotification" after every
// write, also when the write failed, so that the photo lists read the photo
// again.
class TKROrgImageInfoKeywordView : public PhotoKeywordView {
public:
    explicit TKROrgImageInfoKeywordView(QWidget* parent = nullptr);
};

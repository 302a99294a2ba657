#pragma once

#include "foundation/ui/PhotoInfoPreviewView.h"

// The organizer's preview of the active photo; its frame follows
// "OrgImageInfoStrokeRect".
class TKROrgImageInfoMainView : public PhotoInfoPreviewView {
public:
    explicit TKROrgImageInfoMainView(QWidget* parent = nullptr);
};

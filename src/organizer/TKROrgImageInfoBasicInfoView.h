#pragma once

#include "foundation/ui/PhotoBasicInfoView.h"

// The basic facts of the organizer's active photo, with the organizer's texts.
class TKROrgImageInfoBasicInfoView : public PhotoBasicInfoView {
public:
    explicit TKROrgImageInfoBasicInfoView(QWidget* parent = nullptr)
        : PhotoBasicInfoView(QStringLiteral("STR_ORG_INFO_"), parent)
    {
    }
};

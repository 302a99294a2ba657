#pragma once

#include "foundation/ui/PhotoBasicInfoView.h"

// The basic facts of the autolayout's active photo, with the autolayout's texts.
class TKRAutolayoutImageInfoBasicInfoView : public PhotoBasicInfoView {
public:
    explicit TKRAutolayoutImageInfoBasicInfoView(QWidget* parent = nullptr)
        : PhotoBasicInfoView(QStringLiteral("STR_AUTO_INFO_"), parent)
    {
    }
};

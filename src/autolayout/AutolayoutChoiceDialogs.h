#pragma once

#include "autolayout/TKRAutolayoutChoiceWindows.h"

namespace autolayout {

// The autolayout window's choice windows as they are: the option window and
// the layout-set choice window, each made for one run and gone after it.
class AutolayoutChoiceDialogs : public TKRAutolayoutChoiceWindows {
public:
    int runOptionWindow(QWidget* parent) override;
    int runLayoutSetWindow(QWidget* parent, const QList<LayoutSetRecord>& sets, LayoutSetRecord& chosen) override;
};

} // namespace autolayout

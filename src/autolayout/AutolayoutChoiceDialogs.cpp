/*
 * Runs each choice window to its end and hands its outcome back as a return code.
 */
#include "autolayout/AutolayoutChoiceDialogs.h"

#include "autolayout/TKRAutolayoutSetOptionWindowController.h"
#include "autolayout/TKRAutolayoutSetWindowController.h"

namespace autolayout {

int AutolayoutChoiceDialogs::runOptionWindow(QWidget* parent)
{
    TKRAutolayoutSetOptionWindowController window(parent);
    return window.exec();
}

int AutolayoutChoiceDialogs::runLayoutSetWindow(QWidget* parent, const QList<LayoutSetRecord>& sets,
                                                LayoutSetRecord& chosen)
{
    TKRAutolayoutSetWindowController window(parent);
    window.setSaveList(sets);
    // A code other than 1, or a 1 with no set selected, returns 0 and leaves the caller's record
    // as it was.
    if (window.exec() != 1)
        return 0;
    const std::optional<LayoutSetRecord> set = window.selectListDict();
    if (!set)
        return 0;
    chosen = *set;
    return 1;
}

} // namespace autolayout

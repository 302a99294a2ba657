#pragma once

#include "autolayout/TKRAutolayoutLayoutSets.h"
#include "platform/HookSlot.h"

#include <QList>

#include <functional>
#include <memory>

class QWidget;

// The autolayout window's two modal choice windows as its controller runs
// them: the option window and the layout-set choice window (which also
// renames and deletes the user's sets). Their code installs a factory; with
// none installed the window's option and layout-set buttons stay disabled.
class TKRAutolayoutChoiceWindows {
public:
    virtual ~TKRAutolayoutChoiceWindows() = default;

    // Runs the option window, centred over parent: 1 when the user confirmed
    // new options, which are then stored under "option".
    virtual int runOptionWindow(QWidget* parent) = 0;
    // Runs the layout-set window over parent listing the sets: 1 with the set
    // the user chose in chosen; anything else chose none.
    virtual int runLayoutSetWindow(QWidget* parent, const QList<autolayout::LayoutSetRecord>& sets,
                                   autolayout::LayoutSetRecord& chosen)
        = 0;

    using Factory = std::function<std::unique_ptr<TKRAutolayoutChoiceWindows>()>;
    struct FactoryHook : platform::HookSlot<FactoryHook, Factory> {};
    // None while no factory is installed.
    static std::unique_ptr<TKRAutolayoutChoiceWindows> make();
    static bool isInstalled();
};

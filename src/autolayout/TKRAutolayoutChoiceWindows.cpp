/*
 * Calls the factory held in the hook slot; an empty std::function tests false, so make returns
 * null.
 */
#include "autolayout/TKRAutolayoutChoiceWindows.h"

std::unique_ptr<TKRAutolayoutChoiceWindows> TKRAutolayoutChoiceWindows::make()
{
    const Factory& factory = FactoryHook::instance();
    return factory ? factory() : nullptr;
}

bool TKRAutolayoutChoiceWindows::isInstalled()
{
    return bool(FactoryHook::instance());
}

#include "autolayout/TKRAutolayoutChoiceWindows.h"

namespace {

TKRAutolayoutChoiceWindows::Factory& choiceWindowsFactory()
{
    static TKRAutolayoutChoiceWindows::Factory factory;
    return factory;
}

} // namespace

void TKRAutolayoutChoiceWindows::setFactory(Factory factory)
{
    choiceWindowsFactory() = std::move(factory);
}

std::unique_ptr<TKRAutolayoutChoiceWindows> TKRAutolayoutChoiceWindows::make()
{
    const Factory& factory = choiceWindowsFactory();
    return factory ? factory() : nullptr;
}

bool TKRAutolayoutChoiceWindows::isInstalled()
{
    return bool(choiceWindowsFactory());
}

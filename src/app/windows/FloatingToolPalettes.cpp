/*
 * Hands each call on to one of the two panel singletons and keeps no state of its own. Reading or
 * loading a record goes through sharedInstance, while ordering out goes through existingInstance
 * and does nothing when that answers null.
 */
#include "app/windows/FloatingToolPalettes.h"

#include "canvas/TKRAlignButtonsPanel.h"
#include "canvas/ToolButtonsPanel.h"

namespace {

// An empty map becomes nullopt, so the panels can tell "no record" from a record; a map with even
// one key is passed on.
std::optional<QVariantMap> recordOrNone(const QVariantMap& record)
{
    return record.isEmpty() ? std::nullopt : std::optional<QVariantMap>(record);
}

} // namespace

QVariantMap FloatingToolPalettes::getToolWindowInfo() const
{
    return ToolButtonsPanel::sharedInstance().getToolWindowInfo();
}

QVariantMap FloatingToolPalettes::getAlignWindowInfo() const
{
    return TKRAlignButtonsPanel::sharedInstance().getAlignWindowInfo();
}

void FloatingToolPalettes::orderOutToolWindow()
{
    if (ToolButtonsPanel* palette = ToolButtonsPanel::existingInstance())
        palette->orderOut();
}

void FloatingToolPalettes::orderOutAlignWindow()
{
    if (TKRAlignButtonsPanel* palette = TKRAlignButtonsPanel::existingInstance())
        palette->orderOut();
}

void FloatingToolPalettes::loadToolWindow(const QVariantMap& toolWindow)
{
    ToolButtonsPanel::sharedInstance().loadToolWindow(recordOrNone(toolWindow));
}

void FloatingToolPalettes::loadAlignWindow(const QVariantMap& alignWindow)
{
    TKRAlignButtonsPanel::sharedInstance().loadAlignWindow(recordOrNone(alignWindow));
}

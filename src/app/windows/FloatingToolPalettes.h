#pragma once

#include "app/services/AppToolPaletteServices.h"

// The tool and align palettes as the application delegate sees them: each is
// made on first use, placed from its layout record, and an empty record only
// shows it.
class FloatingToolPalettes : public AppToolPaletteServices {
public:
    QVariantMap getToolWindowInfo() const override;
    QVariantMap getAlignWindowInfo() const override;
    void orderOutToolWindow() override;
    void orderOutAlignWindow() override;
    void loadToolWindow(const QVariantMap& toolWindow) override;
    void loadAlignWindow(const QVariantMap& alignWindow) override;
};

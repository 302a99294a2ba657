#pragma once

#include "canvas/ButtonPalette.h"
#include "foundation/ColorRGB.h"
#include "model/objects/ObjectsToolPaletteServices.h"

// The tool palette's content: 14 buttons (undo, redo, the tools, delete,
// rotations, preview, book conversion, order output) in a resizable grid. A
// tool button makes its index the current tool; every button announces itself
// with its notification, the view as sender.
class ToolButtonsView : public canvas::ButtonPaletteView {
public:
    static constexpr int kButtonCount = 14;
    static constexpr int kSizeLimit = 509;

    explicit ToolButtonsView(int buttonCountWidth, QWidget* parent = nullptr);

    static const canvas::ButtonPaletteSpec& spec();

    int toolMode() const { return m_toolMode; }
    int lupeMode() const { return m_lupeMode; }
    const ColorRGB& selectedBkColor() const { return m_selectedBkColor; }
    int pushingButton() const { return m_pushingButton; }

    // The button's index comes from its name; an unknown one does nothing.
    void toolButtonActions(MouseOverButton* sender);
    // Acts exactly as a click on the button with that index.
    void changeToolMode(int mode);
    void changeSelectMode();

protected:
    void buttonClicked(MouseOverButton* button) override { toolButtonActions(button); }

private:
    void performAction(int index);
    void showOnlyOn(int index);

    int m_toolMode = -1;
    int m_lupeMode = 0;
    ColorRGB m_selectedBkColor = ColorRGB::blackColorRGB();
    int m_pushingButton = -1;
};

// The floating tool palette. It answers the undo manager's button updates
// (installed as ObjectsToolPaletteServices while it lives).
class ToolButtonsPanel : public canvas::ButtonPalettePanel, public ObjectsToolPaletteServices {
public:
    // The palette of the application, made on first use from the system
    // settings and the stored window layout.
    static ToolButtonsPanel& sharedInstance();
    // Whether sharedInstance() was made.
    static ToolButtonsPanel* existingInstance();

    // A palette sized by the system settings, with the stored layout's columns.
    ToolButtonsPanel(const QVariantMap& systemSettings, const std::optional<QVariantMap>& windowsInfo);
    ~ToolButtonsPanel() override;

    ToolButtonsView* toolBarPanelView() const { return m_toolBarPanelView; }

    int toolMode() const { return m_toolBarPanelView->toolMode(); }
    int lupeMode() const { return m_toolBarPanelView->lupeMode(); }
    const ColorRGB& selectedBkColor() const { return m_toolBarPanelView->selectedBkColor(); }
    void changeToolMode(int mode) { m_toolBarPanelView->changeToolMode(mode); }
    void changeSelectMode() { m_toolBarPanelView->changeSelectMode(); }

    // Every button enabled, then undo and redo disabled.
    void enableButtonsInitialize();
    void enableAllButtons() { m_toolBarPanelView->setEnabledAll(true); }
    void disableAllButtons() { m_toolBarPanelView->setEnabledAll(false); }
    void enableButton(int index, bool enable) { m_toolBarPanelView->enableButton(index, enable); }
    void enableButton2(int button, bool enable) override { enableButton(button, enable); }

    QVariantMap getToolWindowInfo() const { return windowInfo(); }
    bool loadToolWindow(const std::optional<QVariantMap>& toolWindow) { return loadWindow(toolWindow); }
    // The default layout's "toolWindow" of the application's initial layout.
    void initToolWindow();

    using QWidget::setVisible;
    // 1 brings the palette to the front, anything else orders it out.
    void setVisible(int visible) { setVisibleState(visible); }

private:
    ToolButtonsView* m_toolBarPanelView;
};

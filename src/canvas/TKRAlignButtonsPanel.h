#pragma once

#include "canvas/ButtonPalette.h"

// The align palette's content: 13 buttons that ask the active page's canvas to
// pull, fit, line up or space out the selected objects. Each click posts one
// notification with its type number, the view as sender.
class TKRAlignButtonsView : public canvas::ButtonPaletteView {
public:
    static constexpr int kButtonCount = 13;
    static constexpr int kSizeLimit = 475;

    explicit TKRAlignButtonsView(int buttonCountWidth, QWidget* parent = nullptr);

    static const canvas::ButtonPaletteSpec& spec();

    // The button's index comes from its name; one outside 0..12 posts nothing.
    void alignButtonActions(MouseOverButton* sender);
    // Posts what the button with that index posts.
    void performAction(int index);

    // Menu items tagged 0 and 1 are always on, 2 only while the main window is
    // a page window, any other tag is off.
    bool validateMenuItem(int tag) const;

protected:
    void buttonClicked(MouseOverButton* button) override { alignButtonActions(button); }
};

// The floating align palette.
class TKRAlignButtonsPanel : public canvas::ButtonPalettePanel {
public:
    static TKRAlignButtonsPanel& sharedInstance();
    static TKRAlignButtonsPanel* existingInstance();

    TKRAlignButtonsPanel(const QVariantMap& systemSettings, const std::optional<QVariantMap>& windowsInfo);
    ~TKRAlignButtonsPanel() override;

    TKRAlignButtonsView* alignBarPanelView() const { return m_alignBarPanelView; }

    // All 13 buttons; named apart from QWidget::setEnabled, which would switch
    // the whole window.
    void setButtonsEnabled(bool enabled) { m_alignBarPanelView->setEnabledAll(enabled); }
    void enableButton(int index, bool enable) { m_alignBarPanelView->enableButton(index, enable); }

    QVariantMap getAlignWindowInfo() const { return windowInfo(); }
    bool loadAlignWindow(const std::optional<QVariantMap>& alignWindow) { return loadWindow(alignWindow); }
    // The default layout's "alignWindow" of the application's initial layout.
    void initAlignWindow();

    using QWidget::setVisible;
    // 1 brings the palette to the front, anything else orders it out.
    void setVisible(int visible) { setVisibleState(visible); }

private:
    TKRAlignButtonsView* m_alignBarPanelView;
};

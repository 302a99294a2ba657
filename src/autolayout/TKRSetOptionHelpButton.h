#pragma once

#include <QPushButton>

// The option window's help button: while the pointer is over it, the shared
// position readout beside the pointer explains the number format. Pressing it
// does nothing.
class TKRSetOptionHelpButton : public QPushButton {
public:
    explicit TKRSetOptionHelpButton(QWidget* parent = nullptr);
    ~TKRSetOptionHelpButton() override;

    bool isShowingHelp() const { return m_showingHelp; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void hideHelp();

    bool m_showingHelp = false;
};

#pragma once

#include "editors/RectMenuPane.h"
#include "platform/NotificationCenter.h"

class ColorSelectButton;
class MouseOverButton;

namespace editors {

// The panes of the two page tools. Their position fields and interlock
// switch only keep the row in line with the other panes: always empty and
// disabled.
class PageToolMenuView : public RectMenuPane {
    Q_OBJECT
public:
    void resetLocate() override;
    void setCreateObjectMenuEditable(bool editable) override;

protected:
    PageToolMenuView(int objectType, QWidget* parent);
    static MouseOverButton* makePageToolButton(QWidget* parent, const QString& image, const QString& mouseOver,
                                               const QString& disabled, const char* toolTipKey);
};

// The background colour tool's pane: the colour the tool paints, and painting
// it into every fill area of the book. Choosing the tool opens the colour
// dialog at once; the colour itself changes no page.
class BGColorMenuView : public PageToolMenuView {
    Q_OBJECT
public:
    static constexpr int kBgColorType = 8;

    explicit BGColorMenuView(QWidget* parent = nullptr);
    ~BGColorMenuView() override;

    void setDataInfo(const QVariantMap& info) override;
    QVariantMap getDataInfo() const override;
    void setAppendixMenuEditable(bool editable) override;

    ColorSelectButton* colorButton() const { return m_color; }
    MouseOverButton* allPagesButton() const { return m_allPages; }

    // The colour dialog from the button's colour; every change and the OK'd
    // colour are posted as the tool's colour.
    void showColorWindow();
    // After asking, paints the colour into every fill area of every page.
    void clickAllBackColor();

private:
    ColorSelectButton* m_color = nullptr;
    MouseOverButton* m_allPages = nullptr;
    platform::ObserverGuard m_openObserver;
};

// The zoom tool's pane: one step in, one step out, or the page fitted into
// the active page window.
class LupeMenuView : public PageToolMenuView {
    Q_OBJECT
public:
    static constexpr int kLupeType = 9;

    explicit LupeMenuView(QWidget* parent = nullptr);

    void setDataInfo(const QVariantMap& info) override;
    QVariantMap getDataInfo() const override;

    MouseOverButton* expandButton() const { return m_expand; }
    MouseOverButton* reductionButton() const { return m_reduction; }
    MouseOverButton* fitButton() const { return m_fit; }

private:
    MouseOverButton* m_expand = nullptr;
    MouseOverButton* m_reduction = nullptr;
    MouseOverButton* m_fit = nullptr;
    int m_lupeMode = 1;
};

} // namespace editors

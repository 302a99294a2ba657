#pragma once

#include "editors/RectMenuPane.h"

class MenuTextField;
class MouseOverButton;

namespace editors {

// The pane of an illustration: X, Y, W, H, angle and the magnification of its
// image, and the image effect button. Every end of editing counts as Return
// here: relative input and the interlock work on both paths and a valid value
// is sent even when unchanged.
class IllustMenuView : public RectMenuPane {
    Q_OBJECT
public:
    static constexpr int kIllustType = 0;

    explicit IllustMenuView(QWidget* parent = nullptr);

    void setDataInfo(const QVariantMap& info) override;
    QVariantMap getDataInfo() const override;
    void resetLocate() override;
    void setCreateObjectMenuEditable(bool editable) override;

    MenuTextField* fieldM() const { return m_m; }
    MouseOverButton* effectButton() const { return m_effect; }

protected:
    void sendField(MenuTextField* field) override;

private:
    MenuTextField* m_m = nullptr;
    MouseOverButton* m_effect = nullptr;
};

} // namespace editors

#pragma once

#include "editors/RectMenuPane.h"

#include <QStringList>

#include <optional>

class ColorSelectButton;
class MenuTextField;
class MouseOverButton;
class QLineEdit;
class QSlider;
class TKRAsciiConboBoxEx;
class TKRConboBoxEx;

namespace editors {

// The pane of a text and of the text tool: X, Y and the angle editable, W and
// H only shown, and the text's attributes (face, size, direction, bold,
// italic, underline, colour, kerning, alignment). A change of an attribute is
// posted at once; the text tool asks getDataInfo for the text it makes.
class TextMenuView : public RectMenuPane {
    Q_OBJECT
public:
    static constexpr int kTextType = 5;
    static constexpr double kMinimumFontSize = 6.0;
    static constexpr double kMaximumFontSize = 400.0;
    static constexpr double kKerningLimit = 20.0;

    explicit TextMenuView(QWidget* parent = nullptr);

    void setDataInfo(const QVariantMap& info) override;
    QVariantMap getDataInfo() const override;
    void resetLocate() override;
    void setCreateObjectMenuEditable(bool editable) override;
    void setAppendixMenuEditable(bool editable) override;

    TKRConboBoxEx* fontBox() const { return m_font; }
    TKRAsciiConboBoxEx* sizeBox() const { return m_size; }
    MouseOverButton* directionButton() const { return m_direction; }
    MouseOverButton* boldButton() const { return m_bold; }
    MouseOverButton* italicButton() const { return m_italic; }
    MouseOverButton* underlineButton() const { return m_underline; }
    ColorSelectButton* colorButton() const { return m_color; }
    QSlider* kerningSlider() const { return m_kerningSlider; }
    QLineEdit* kerningField() const { return m_kerningField; }
    // 0 left or top, 1 centre, 2 right or bottom.
    MouseOverButton* alignButton(int align) const { return m_align[align]; }
    MouseOverButton* equalSpacingButton() const { return m_equalSpacing; }
    bool isVertical() const { return m_vertical; }
    // The PostScript names of the font list's items, in its order.
    const QStringList& fontNames() const { return m_fontNames; }

    // The actions of the controls.
    void changedFontName();
    void changedFontSize();
    void changedKerning(double value);
    void clickAlign(int align);
    void clickEqualSpacing();
    void checkBoldAndItaric();
    void setTextDirection(bool vertical);

private:
    void fillFontBox();
    void fillSizeBox();
    // The selected item's PostScript name, or the typed text.
    QString currentFontName() const;
    QList<QWidget*> appendixControls() const;
    void setKerningControls(double value);
    // Runs the handler once per user action: activation and the end of editing
    // may both report the same change.
    bool firstReport(bool& handled);

    TKRConboBoxEx* m_font = nullptr;
    TKRAsciiConboBoxEx* m_size = nullptr;
    MouseOverButton* m_direction = nullptr;
    MouseOverButton* m_bold = nullptr;
    MouseOverButton* m_italic = nullptr;
    MouseOverButton* m_underline = nullptr;
    ColorSelectButton* m_color = nullptr;
    QSlider* m_kerningSlider = nullptr;
    QLineEdit* m_kerningField = nullptr;
    MouseOverButton* m_align[3] = {};
    MouseOverButton* m_equalSpacing = nullptr;

    bool m_vertical = false;
    QStringList m_fontNames;
    // The face last shown or posted; none for a typed name no face has.
    std::optional<QString> m_currentFont;
    double m_currentSize = 0.0;
    double m_currentKerning = 0.0;
    bool m_fontHandled = false;
    bool m_sizeHandled = false;
};

// The default entry of the system settings' font size list; none without one.
std::optional<double> defaultFontSize();

} // namespace editors

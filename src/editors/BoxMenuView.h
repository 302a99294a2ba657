#pragma once

#include "editors/RectMenuPane.h"

class MenuTextField;
class MouseOverButton;
class QLabel;

namespace editors {

// The pane of a photo box: the box's X, Y, W, H, angle and magnification, and
// the photo inside it (its offset from the box, displayed size, angle and
// magnification), with the image effect, interlock and reset buttons. The box
// fields work as a rectangle's; the photo fields take absolute entries only,
// on Return and on any other end of editing alike, and send only a change. In
// the percent unit the photo fields are percentages of the box.
class BoxMenuView : public RectMenuPane {
    Q_OBJECT
public:
    static constexpr int kBoxType = 1;

    explicit BoxMenuView(QWidget* parent = nullptr);

    void setDataInfo(const QVariantMap& info) override;
    QVariantMap getDataInfo() const override;
    void resetLocate() override;
    // The box fields and their buttons by the first flag, the photo fields by
    // the second. The one-flag form of the other panes is ignored here.
    using RectMenuPane::setCreateObjectMenuEditable;
    void setCreateObjectMenuEditable(bool box, bool image);
    // Fills the photo fields from a converted report.
    void setInsideInfo(const QVariantMap& info);
    // A photo field's text for a value in the ruler unit.
    static QString stringWithValueImage(double value);

    MenuTextField* fieldM() const { return m_m; }
    MenuTextField* imageFieldX() const { return m_imageX; }
    MenuTextField* imageFieldY() const { return m_imageY; }
    MenuTextField* imageFieldW() const { return m_imageW; }
    MenuTextField* imageFieldH() const { return m_imageH; }
    MenuTextField* imageFieldC() const { return m_imageC; }
    MenuTextField* imageFieldM() const { return m_imageM; }
    MouseOverButton* effectButton() const { return m_effect; }
    MouseOverButton* resetButton() const { return m_reset; }

protected:
    void sendField(MenuTextField* field) override;
    std::optional<QString> readAbsolute(const MenuTextField* field, const FieldReading& reading,
                                        const QString& text) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Kinds name the one photo value the canvas applies.
    enum ImageParamKind { kImageParamX = 0, kImageParamY = 2, kImageParamWidth = 4, kImageParamHeight = 5 };
    std::vector<MenuTextField*> boxFields() const;
    std::vector<MenuTextField*> imageFields() const;
    bool isImageLength(const MenuTextField* field) const;
    // The box's size as the box fields last showed it, in the ruler unit.
    QSizeF shownBoxSize() const;
    void sendMagniData();
    void sendImageRectData(int kind);
    void sendImageAngleData();
    void sendImageMagniData();

    MenuTextField* m_m = nullptr;
    MenuTextField* m_imageX = nullptr;
    MenuTextField* m_imageY = nullptr;
    MenuTextField* m_imageW = nullptr;
    MenuTextField* m_imageH = nullptr;
    MenuTextField* m_imageC = nullptr;
    MenuTextField* m_imageM = nullptr;
    MouseOverButton* m_effect = nullptr;
    MouseOverButton* m_reset = nullptr;
    // The band behind the photo group runs from this label to the reset button.
    QLabel* m_imageXLabel = nullptr;
};

} // namespace editors

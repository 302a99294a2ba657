#pragma once

#include "foundation/ColorRGB.h"
#include "foundation/RGBColor.h"
#include "platform/ColorSpace.h"
#include "platform/NotificationCenter.h"

#include <QAbstractButton>

// The colour well of the panes, the effect window and the preferences: a
// framed swatch of its colour. It does not open the dialog itself; its owner
// does, through ColorSelectWindowController::showColorSelectWindow.
class ColorSelectButton : public QAbstractButton {
public:
    explicit ColorSelectButton(QWidget* parent = nullptr);

    ColorRGB selectColorRGB() const { return m_selectColorRGB; }
    void setSelectColorRGB(const ColorRGB& color);
    void setSelectRGBColor(const RGBColor& color);
    // Takes the new book's colour space when it has a usable one (see
    // ColorSelectWindowController::workingColorSpace); the colour is kept as it is.
    void newAlbumCreated();

    const platform::ColorSpaceRef& workingColorSpace() const { return m_workingColorSpace; }

    QSize sizeHint() const override { return {40, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRGB m_selectColorRGB;
    platform::ColorSpaceRef m_workingColorSpace;
    platform::ObserverGuard m_newAlbumObserver;
};

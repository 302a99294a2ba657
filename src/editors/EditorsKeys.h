#pragma once

#include <QString>

// The names the property window meets the canvas and its panes by, beside
// those of canvas/CanvasKeys.h.
namespace editors {

// Posted by the shape-kind buttons of the shape panes; the window is their
// only observer and decides from them which kind the shape tool draws.
inline const QString kExtensionMenuRectangle = QStringLiteral("EXTENSIONMENURECTANGLE");
inline const QString kExtensionMenuEllipse = QStringLiteral("EXTENSIONMENUELLIPSE");
inline const QString kExtensionMenuLine = QStringLiteral("EXTENSIONMENULINE");

// Written into a converted report: the unrotated rectangle's top-left corner
// turned about its centre, which the panes show as X/Y.
inline const QString kAppMenuRotatedPoint = QStringLiteral("AppMenuRotatedPoint");
// The zoom pane's answer to getDataInfo: how the zoom tool steps.
inline const QString kAppMenuLupeMode = QStringLiteral("AppMenuLupeMode");
// Keys of the attributes a tooltip is made from.
inline const QString kImagePath = QStringLiteral("imagePath");
inline const QString kMagni = QStringLiteral("magni");

// The width/height interlock button's pictures.
inline const QString kInterlockImage = QStringLiteral("size_btn_interlock");
inline const QString kInterlockHoverImage = QStringLiteral("size_btn_interlock_hov");
inline const QString kInterlockDisabledImage = QStringLiteral("size_btn_interlock_dis");
// The switch while it is on.
inline const QString kInterlockPushedImage = QStringLiteral("size_btn_interlock_pus");

// Posted by the colour select dialog after every change of its colour, the
// dialog as sender, the colour (a ColorRGB) under kSelectedColor.
inline const QString kColorSelectNotification = QStringLiteral("ColorSelectNotification");
inline const QString kSelectedColor = QStringLiteral("SelectedColor");
// The drag type of the rows of a ListTableView moved within their list.
inline const QString kListTableViewItemDragging = QStringLiteral("listTableViewItemDragging");

// The panes in tab order.
enum MenuTab {
    kInitialTab = 0,
    kRectangleTab = 1,
    kEllipseTab = 2,
    kLineTab = 3,
    kTextTab = 4,
    kBoxTab = 5,
    kIllustTab = 6,
    kHeteroTab = 7,
    kGroupTab = 8,
    kBgColorTab = 9,
    kLupeTab = 10,
    kMenuTabCount = 11,
};

// The shape kinds the shape tool draws, in the order of their panes.
enum DrawType { kDrawRectangle = 0, kDrawEllipse = 1, kDrawLine = 2 };

} // namespace editors

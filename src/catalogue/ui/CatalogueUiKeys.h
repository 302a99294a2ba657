#pragma once

#include "settings/SettingsKeys.h"

#include <QString>

// Names of the catalogue's windows: notifications, the panes' label keys, the
// product pictures' files and the texts of the string table they show. The
// model's keys are catalogue/CatalogueKeys.h's.
namespace catalogue {

// ---- Notifications ----
// A picker pane has ended its window (sender: the pane, no user info).
inline const QString kCloseWindowNotification = QStringLiteral("CloseWindow");
// The autolayout starts again on the open book: its pane re-creates the product
// ("object": the book's "BookAttributes").
inline const QString kInitSetSelectBookNotification = QStringLiteral("initSetSelectBook");

// The new-book window. "kChangedSelectBookTab": a tab of the strip became the
// selected one ("object": {"WinNo", "tabType"}); "changeTab": select a tab
// {"tabIndex"}; "setSelectBook": the choose tab restores its choice, or applies
// the favourite {"TabSelectBook"}; "pirolexSetSelectBook": the photo-selection
// product presets the pickers (user info: its codes); "chnageFavoriteView":
// the favourites tab shows its list or editor {"tabType", "TabSelectBook",
// "tabIsNewAddtion"}.
inline const QString kChangedSelectBookTabNotification = QStringLiteral("kChangedSelectBookTab");
inline const QString kChangeTabNotification = QStringLiteral("changeTab");
inline const QString kSetSelectBookNotification = QStringLiteral("setSelectBook");
inline const QString kPirolexSetSelectBookNotification = QStringLiteral("pirolexSetSelectBook");
inline const QString kChnageFavoriteViewNotification = QStringLiteral("chnageFavoriteView");
inline const QString kWinNoKey = QStringLiteral("WinNo");
inline const QString kTabTypeKey = QStringLiteral("tabType");
inline const QString kTabIndexKey = QStringLiteral("tabIndex");
inline const QString kTabSelectBookKey = QStringLiteral("TabSelectBook");
inline const QString kTabIsNewAddtionKey = QStringLiteral("tabIsNewAddtion");
// The collaboration data's product ("BookTypeKey", "SizeKey", "PageKey", "FinishKey").
inline const QString& kPirolexProductKey = settings::kPirolexProduct;

// ---- The new-book window's tabs ----
// Tab types: the choose tab and the favourites tab.
inline constexpr qint64 kChooseTabType = 0;
inline constexpr qint64 kFavoriteTabType = 1;
// The pictures of a tab, and the class name of an archived tab item.
inline const QString kTabImageActive = QStringLiteral("tab_on.png");
inline const QString kTabImageInactive = QStringLiteral("tab_off.png");
inline const QString kSelectBookTabItemClassName = QStringLiteral("SelectBookTabItem");
inline const QString kTabWinNumKey = QStringLiteral("_winNum");
inline const QString kTabTypeArchiveKey = QStringLiteral("_tabType");
inline const QString kTabIndexArchiveKey = QStringLiteral("_tabIndex");

// ---- The panes' label texts (keys of their text dictionary) ----
inline const QString kWindowTitle = QStringLiteral("WindowTitle");
inline const QString kBookTypeTitle = QStringLiteral("BookTypeTitle");
inline const QString kBookSizeTitle = QStringLiteral("BookSizeTitle");
inline const QString kPageNumberTitle = QStringLiteral("PageNumberTitle");
inline const QString kFinishingTitle = QStringLiteral("FinishingTitle");
inline const QString kColorSpaceTitle = QStringLiteral("ColorSpaceTitle");
inline const QString kCancelTitle = QStringLiteral("CancelTitle");
inline const QString kOkTitle = QStringLiteral("OkTitle");
// The change-book window's OK label (spelled so by that window).
inline const QString kOKTitle = QStringLiteral("OKTitle");

// ---- Product pictures ----
// The picture of the placeholder book type, and the file shown when the
// service names none.
inline const QString kDefaultPictureName = QStringLiteral("default");
inline const QString kDefaultPictureFile = QStringLiteral("default.jpg");
inline const QString kPictureExtension = QStringLiteral(".jpg");
// A download is written beside its target under this prefix until its digest is checked.
inline const QString kPictureTempPrefix = QStringLiteral("temp_");

// ---- Texts of the string table ----
inline const QString kStrConvDefSelect = QStringLiteral("STR_CONV_DEF_SELECT_STR");
inline const QString kStrCreateTitle = QStringLiteral("STR_CREATE_TITLE");
inline const QString kStrCreateBookType = QStringLiteral("STR_CREATE_BOOKTYPE");
inline const QString kStrCreateSize = QStringLiteral("STR_CREATE_SIZE");
inline const QString kStrCreatePageNum = QStringLiteral("STR_CREATE_PEGE_NUM");
inline const QString kStrCreateFinish = QStringLiteral("STR_CREATE_FINISH");
inline const QString kStrCreateColorSpace = QStringLiteral("STR_CREATE_COLORSPACE");
inline const QString kStrCreateCancelBtn = QStringLiteral("STR_CREATE_CANCEL_BTN");
inline const QString kStrCreateOkBtn = QStringLiteral("STR_CREATE_OK_BTN");
// The change-book window: its labels and the question before a product change.
inline const QString kStrConvTitle = QStringLiteral("STR_CONV_TITLE");
inline const QString kStrConvBookType = QStringLiteral("STR_CONV_BOOKTYPE");
inline const QString kStrConvSize = QStringLiteral("STR_CONV_SIZE");
inline const QString kStrConvPageNum = QStringLiteral("STR_CONV_PEGE_NUM");
inline const QString kStrConvFinish = QStringLiteral("STR_CONV_FINISH");
inline const QString kStrConvColorSpace = QStringLiteral("STR_CONV_COLORSPACE");
inline const QString kStrConvCancelBtn = QStringLiteral("STR_CONV_CANCEL_BTN");
inline const QString kStrConvOkBtn = QStringLiteral("STR_CONV_OK_BTN");
inline const QString kStrConvWorning3 = QStringLiteral("STR_CONV_WORNING_3");
inline const QString kStrCommonYesBtn = QStringLiteral("STR_COMMON_YES_BTN");
inline const QString kStrCommonNoBtn = QStringLiteral("STR_COMMON_NO_BTN");
// OK with a level left unchosen: the alert's title and the text naming the level.
inline const QString kStrCommonTitle = QStringLiteral("STR_COMMON_TITLE");
inline const QString kStrCreateErrSelectBook = QStringLiteral("STR_CREATE_ERRSELECT_BOOK");
inline const QString kStrCreateErrSelectSize = QStringLiteral("STR_CREATE_ERRSELECT_SIZE");
inline const QString kStrCreateErrSelectPage = QStringLiteral("STR_CREATE_ERRSELECT_PAGE");
inline const QString kStrCreateErrSelectFinish = QStringLiteral("STR_CREATE_ERRSELECT_FINSH");
inline const QString kStrCreateErrSelectColor = QStringLiteral("STR_CREATE_ERRSELECT_COLOR");
// The tabs' labels, and a favourite whose book type the index no longer offers.
inline const QString kStrSelectTabName = QStringLiteral("STR_ADD_FAVORITE_SELECT_TAB_NAME");
inline const QString kStrFavoriteTabName = QStringLiteral("STR_ADD_FAVORITE_FAVORITE_TAB_NAME");
inline const QString kStrCommonWarningTitle = QStringLiteral("STR_COMMON_WARNING_TITLE");
inline const QString kStrNoSelectionItem = QStringLiteral("STR_ADD_FAVORITE_NO_SELECTION_ITEM");
inline const QString kStrCommonOkBtn = QStringLiteral("STR_COMMON_OK_BTN");
// The save-format pop-up: its label and its items in the order of their positions.
inline const QString kStrSaveFormat = QStringLiteral("STR_OPTION_OPERATION_ALBUM");
inline const QString kStrSaveFormatItems[] = {
    QStringLiteral("STR_OPTION_OPERATION_ALBUM_ONE_FILE_FORMAT"),
    QStringLiteral("STR_OPTION_OPERATION_ALBUM_PAGE_SPLIT_FORMAT"),
    QStringLiteral("STR_OPTION_OPERATION_ALBUM_LINK_FORMAT"),
    QStringLiteral("STR_OPTION_OPERATION_ALBUM_PACKAGED_FORMAT"),
};

} // namespace catalogue

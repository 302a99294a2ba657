#pragma once

#include "platform/NotificationCenter.h"
#include "platform/ServiceSlot.h"

// What the shell needs of the main menu and of the commands the tool palette
// and the menu post.
class AppMenuServices : public platform::ServiceSlot<AppMenuServices> {
public:
    virtual ~AppMenuServices() = default;

    // Gives the main menu, then its submenus, their texts.
    virtual void localizeMenu() = 0;
    virtual void localizeSubMenu() = 0;
    // Shows or hides the JPEG export and replace items for the chosen office.
    virtual void setShowExportAndReplaceJPEG() = 0;
    // The main menu is the menu row again (the organizer or autolayout window closed).
    virtual void setMainMenu() {}
    // The linked-image list of the open book (the Tool menu's command); nothing without a book.
    virtual void linkImageList() {}

    // The handlers of "TOOLPREVIEW", "TOOLPDF", "TOOLCONVERTBOOKTYPE",
    // "SimplePreview" and "ReLinkLayoutNotification".
    virtual void previewNotification(const platform::Notification& notification) = 0;
    virtual void outputPdfNotification(const platform::Notification& notification) = 0;
    virtual void convertBookTypeNotification(const platform::Notification& notification) = 0;
    virtual void simplePreviewNotification(const platform::Notification& notification) = 0;
    virtual void reLinkLayoutNotification(const platform::Notification& notification) = 0;
};

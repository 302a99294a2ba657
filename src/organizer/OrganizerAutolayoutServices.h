#pragma once

#include "platform/ServiceSlot.h"

#include <memory>

class QWidget;
class TKRAlbumObject;

// What the organizer window needs of the autolayout: its option window and the
// automatic layout pane of the three-stage display. The autolayout implements
// it and the application installs it; with none installed the option window
// answers 0 (nothing stored) and there is no pane.
class OrganizerAutolayoutServices : public platform::ServiceSlot<OrganizerAutolayoutServices> {
public:
    // The organizer's automatic layout pane (its controller). The controller
    // owns its view; the view lives in the parent it was made for and goes
    // with the controller.
    class LayoutPane {
    public:
        virtual ~LayoutPane() = default;
        // The pane's widget, for the organizer's split view.
        virtual QWidget* view() const = 0;
        // Prepares the layout-box templates the pane chooses from.
        virtual void createBoxThumbnailItems() = 0;
        // Builds the pane's pages from the book.
        virtual void setInitialOrgData(const std::shared_ptr<TKRAlbumObject>& album) = 0;
        // Clears and sets the pane's edit mark.
        virtual void cancelEdited() = 0;
        virtual void setEdited() = 0;
        // Removes the captions the pane placed on all pages.
        virtual void removeAllCaptionText() = 0;
        // Pages built from a template lose the template's photos first.
        virtual void setIsTemplateFlag(bool isTemplate) = 0;
        virtual bool isTemplateFlag() const = 0;
        // YES: the next update applies the stored options.
        virtual void setApplyOptionSettingsFlag(bool apply) = 0;
    };

    virtual ~OrganizerAutolayoutServices() = default;

    // Runs the automatic layout option window modally over parent: 1 when the
    // user confirmed new options, which are then stored; anything else stored
    // nothing.
    virtual int runAutolayoutSetOptionWindow(QWidget* parent) = 0;
    // A new pane inside parent, not filled yet.
    virtual std::unique_ptr<LayoutPane> makeOrgAutolayoutPageViewController(QWidget* parent) = 0;
};

namespace organizer {

// The option window's answer; 0 when no autolayout is installed.
inline int runAutolayoutSetOptionWindow(QWidget* parent)
{
    OrganizerAutolayoutServices* autolayout = OrganizerAutolayoutServices::instance();
    return autolayout ? autolayout->runAutolayoutSetOptionWindow(parent) : 0;
}

// A new pane; none when no autolayout is installed.
inline std::unique_ptr<OrganizerAutolayoutServices::LayoutPane> makeOrgAutolayoutPageViewController(QWidget* parent)
{
    OrganizerAutolayoutServices* autolayout = OrganizerAutolayoutServices::instance();
    return autolayout ? autolayout->makeOrgAutolayoutPageViewController(parent) : nullptr;
}

} // namespace organizer

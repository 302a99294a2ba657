#pragma once

#include "app/services/AppOrganizerServices.h"

namespace app {

class MainMenu;
class ProjectCommands;

// Makes the organizer windows the delegate opens. The application, File and
// Help items of a window's menu row run the main menu's commands of the same
// tags under its rules; its product change runs the project's.
class OrganizerShell : public AppOrganizerServices {
public:
    OrganizerShell(MainMenu& mainMenu, ProjectCommands& project);
    std::unique_ptr<Window> makeOrgWindowController() override;

private:
    MainMenu& m_mainMenu;
    ProjectCommands& m_project;
};

} // namespace app

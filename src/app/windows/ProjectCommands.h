#pragma once

#include "app/services/AppProjectServices.h"

class TKRAppllicationDelegate;

namespace app {

// The delegate's project commands on its project flows: a new book through the
// new-book window, opening books from the open panel or the history, saving,
// closing, the book's properties, the product change and the page cache of an
// unfinished run. Each hands the book to the window that is to show it: the
// page windows, the organizer or the autolayout.
class ProjectCommands : public AppProjectServices {
public:
    explicit ProjectCommands(TKRAppllicationDelegate& delegate);

    bool deleteAlbumObject() override;
    void checkOpenProject(const QString& path) override;
    void checkOpenProjectInSplitPageFormat(const QString& path) override;
    bool loadAlbumObject(const QString& path, qint64* saveFormatVersion) override;
    QList<qint64> openPageSplitProject(const QString& path) override;
    void convertBookType() override;
    bool existCashData() override;
    void deletePageCash() override;
    bool createAlbumObjectWithCashData() override;
    void createNewProjectWith(int mode) override;
    void openProject() override;

    // Opens a project of the history (no panel, no autolayout question).
    void openProjectHistory(const QString& path);
    void saveProject();
    void saveProjectAsOtherName();
    void saveTemplateProject();
    // Closes the book after its save prompt, then the organizer and autolayout windows.
    void closeProject();
    // The book's property panel, run modally.
    void openBookProperty();
    // The same with the page count of the autolayout window's page-count step.
    void openBookPropertyForAuto();

private:
    // The new-book window's result; -1 when it cannot be run.
    int runNewBookWindow();
    // Opens the autolayout window over the open book; true when the command
    // ends there (a refusal, a window that cannot be made, the open book
    // made again for it), false when a new book is still to be chosen.
    bool openAutolayoutWindow(int startingMode, bool newAutolayout);
    // The new-book window for the autolayout window, and its book handed over.
    void newAutolayoutBook();
    // Opens path and hands the book to its window; the loader reports failures.
    void openAt(const QString& path);
    void convertIfForced();

    TKRAppllicationDelegate& m_delegate;
};

} // namespace app

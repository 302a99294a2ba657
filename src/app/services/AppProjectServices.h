#pragma once

#include "platform/ServiceSlot.h"

#include <QList>
#include <QString>

// What the launch, the files handed to the application and the quit need of
// the project flows: opening and closing books, the page cache of an
// unfinished run, and the new-book and open commands of the start window.
// Every flow sets the delegate's book itself.
class AppProjectServices : public platform::ServiceSlot<AppProjectServices> {
public:
    virtual ~AppProjectServices() = default;

    // Closes the open book after the save prompt; false when the user cancelled
    // or the save failed (the book stays open).
    virtual bool deleteAlbumObject() = 0;
    // The template question for a template project, and the page-split flag.
    virtual void checkOpenProject(const QString& path) = 0;
    virtual void checkOpenProjectInSplitPageFormat(const QString& path) = 0;
    // Loads a project over the open book; reports its own failures.
    virtual bool loadAlbumObject(const QString& path, qint64* saveFormatVersion) = 0;
    // The pages of the opened page-split project that were read, ascending.
    virtual QList<qint64> openPageSplitProject(const QString& path) = 0;
    // Changes the product of the open book (the book must be converted).
    virtual void convertBookType() = 0;

    // An unfinished run left pages in the page cache.
    virtual bool existCashData() = 0;
    virtual void deletePageCash() = 0;
    // Rebuilds the book from the page cache; true when it is open.
    virtual bool createAlbumObjectWithCashData() = 0;

    // A new book: 0 in the page windows, 1 in the organizer, 2 in the autolayout.
    virtual void createNewProjectWith(int mode) = 0;
    // Asks for a project and opens it.
    virtual void openProject() = 0;
};

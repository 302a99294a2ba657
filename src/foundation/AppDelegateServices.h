#pragma once

#include "platform/ServiceSlot.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <optional>

// What lower folders ask of the application delegate, in plain types. The
// delegate implements it and installs it at start-up; until then (and in tests
// that install nothing) no book is open, no collaboration runs and the palettes
// have no folder tabs.
class AppDelegateServices : public platform::ServiceSlot<AppDelegateServices> {
public:
    // An open panel's answer: the chosen path, or for the photo-file types
    // (13 and 15) every chosen path in the panel's order; whether the sub-folder
    // box of the photo-folder type (12) was ticked.
    struct OpenPanelChoice {
        QString selectPath;
        QStringList selectPathArray;
        bool isAddSubFolder = false;
    };

    virtual ~AppDelegateServices() = default;

    // A book is open, saved or not (a new book has no file id yet).
    virtual bool isBookOpen() const = 0;
    // The open book's file id (empty for a new book); nullopt when no book is open.
    virtual std::optional<QString> openBookFileId() const = 0;
    // The file ids of the open book's pages in book order; nullopt when no book is open.
    virtual std::optional<QStringList> openBookPageFileIds() const = 0;
    // The collaboration data's application version while a collaboration with
    // read data runs; empty otherwise.
    virtual QString collaborationApplicationVersion() const = 0;
    // True while the application works with a Pirolex collaboration file.
    virtual bool isPirolexCollabo() const = 0;

    // Makes path the collaboration file: AppDelegateState's pirolexFilePath and
    // the user default "pirolexFilePath".
    virtual void setPirolexFilePath(const QString& path) = 0;
    // Reads the collaboration file (AppDelegateState's pirolexFilePath) into the
    // delegate's collaboration data; false when it is missing or no valid file.
    virtual bool makePirolexFileData() = 0;
    // Turns the collaboration mode on or off; its folder tab opens or closes
    // on the main thread.
    virtual void setPirolexFlag(bool on) = 0;
    // The paths of the palettes' open folder tabs, in window and tab order.
    virtual QStringList folderPathList() const = 0;
    // Replaces every folder tab by one tab per path; an empty list keeps the
    // tabs. Main thread only.
    virtual void closeAndOpenAtFolderTab(const QStringList& paths) = 0;
    // The autolayout thumbnail cache's small thumbnail for an image path (made
    // first when the cached item has none); a null image when the autolayout
    // window is not the current display or the cache holds no item for it.
    virtual QImage autolayoutSmallThumbnail(const QString& path) const = 0;
    // The organizer window's frame on the screen; a zero rectangle while there
    // is none. Main thread only.
    virtual QRectF organizerWindowRect() const { return {}; }

    // The application's open panel of a display type (0-16), starting at
    // folderPath for the folder types 2 and 12; nullopt when cancelled or when
    // no application runs. Main thread only.
    virtual std::optional<OpenPanelChoice> openPanel(int type, const QString& folderPath)
    {
        Q_UNUSED(type);
        Q_UNUSED(folderPath);
        return std::nullopt;
    }
    // Opens the files with the application of a desktop entry (its path or file
    // URL, as the open-with menus carry it), without a shell; skipCache leaves
    // out the files of the user root's cache. Main thread only.
    virtual void openFilesAtProgram(const QString& application, const QStringList& files, bool skipCache)
    {
        Q_UNUSED(application);
        Q_UNUSED(files);
        Q_UNUSED(skipCache);
    }

    // The product picture the service names for param (a book-type code or
    // "default"): {"url", "checksum"} (the keys of FoundationKeys.h); nullopt
    // when no answer came. Blocks the calling worker until the reply or the
    // time-out; once cancel is set the wait may end at once without an answer.
    // A delegate that cannot ask the service answers nothing.
    virtual std::optional<QVariantMap> getImageInfoOfParam(const QString& param,
                                                           const std::atomic<bool>* cancel) const
    {
        Q_UNUSED(param);
        Q_UNUSED(cancel);
        return std::nullopt;
    }
};

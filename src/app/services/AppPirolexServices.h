#pragma once

#include "platform/ServiceSlot.h"

#include <QString>
#include <QVariantMap>

// What the shell needs of the collaboration with the photo-selection product.
class AppPirolexServices : public platform::ServiceSlot<AppPirolexServices> {
public:
    virtual ~AppPirolexServices() = default;

    // A selection file handed over: user info "commands", a list of paths.
    virtual void interprocessCommunication(const QVariantMap& userInfo) = 0;
    // Reads the collaboration file; false when it is missing or unusable.
    virtual bool makePirolexFileData() = 0;
    // Stores the collaboration file's path (and the "pirolexFilePath" default).
    virtual void setPirolexFilePath(const QString& path) = 0;
    // Collaboration on or off, with the collaboration's folder palette.
    virtual void setPirolexFlag(bool on) = 0;
    // Runs the collaboration's start window modally: 1 new book, 2 new book in
    // the organizer, 3 new book in the autolayout, other nothing.
    virtual int runPirolexCollaboOpenWindow() = 0;
};

#pragma once

#include "platform/ServiceSlot.h"

#include <QString>

#include <memory>

class TKRAlbumObject;

// What the main menu needs of the PDF output task: the confirmation PDF of
// every page. Its item stays disabled until the task is installed.
class AppPdfOutputServices : public platform::ServiceSlot<AppPdfOutputServices> {
public:
    struct Outcome {
        bool output = false;    // the PDF was written
        bool cancelled = false; // the user stopped the task
        QString failureText;    // why it was not, when the task could tell
    };
    virtual ~AppPdfOutputServices() = default;
    // Writes the book's confirmation PDF to path in the task's modal window.
    virtual Outcome runConfirmationPdf(const std::shared_ptr<TKRAlbumObject>& album, const QString& path) = 0;
};

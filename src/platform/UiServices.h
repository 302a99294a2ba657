#pragma once

#include "platform/LocalizedStrings.h"
#include "platform/ServiceSlot.h"

#include <QString>
#include <QStringList>

namespace platform {

enum class AlertStyle { Informational, Warning, Critical };

struct AlertRequest {
    QString title;
    QString message;
    QStringList buttons;       // up to three; none means a single "OK"
    QString checkBoxTitle;     // empty: no check box
    bool checkBoxState = false;
    AlertStyle style = AlertStyle::Warning;
    // false: no button answers Return, so a warning cannot be waved away by a
    // key press meant for something else.
    bool hasDefaultButton = true;
};

struct AlertAnswer {
    int button = 0;            // index into AlertRequest::buttons
    bool checkBoxState = false;
};

struct OpenPanelRequest {
    QString title;
    QString message;
    QString directory;
    QStringList fileTypes;     // extensions without dot; empty: any
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool allowsMultipleSelection = false;
};

struct SavePanelRequest {
    QString title;
    QString message;
    QString directory;
    QString fileName;
    QStringList fileTypes;
};

// The seam through which model code asks a person. The application installs a
// Qt implementation at start-up; tests install scripted answers.
class UiServices : public ServiceSlot<UiServices> {
public:
    virtual ~UiServices() = default;

    virtual AlertAnswer alert(const AlertRequest& request) = 0;
    // The chosen paths; empty when cancelled.
    virtual QStringList openPanel(const OpenPanelRequest& request) = 0;
    // The chosen path; empty when cancelled.
    virtual QString savePanel(const SavePanelRequest& request) = 0;
};

// One alert whose title and message are texts and whose buttons are given by
// their string keys; the answer's button index (0 when no one can be asked).
inline int alertWithButtonKeys(const QString& title, const QString& message, const QStringList& buttonKeys)
{
    UiServices* ui = UiServices::instance();
    if (!ui)
        return 0;
    AlertRequest request;
    request.title = title;
    request.message = message;
    for (const QString& key : buttonKeys)
        request.buttons << localized(key);
    return ui->alert(request).button;
}

} // namespace platform

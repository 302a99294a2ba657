#pragma once

#include <QString>

class QDialog;
class QLabel;
class QProgressBar;

// The parts both update windows are made of.
namespace server::updatewindow {

struct Parts {
    QLabel* guidance = nullptr;
    QProgressBar* progress = nullptr;
};
// Names and makes the dialog application-modal, with its guidance text and
// its hidden, indeterminate progress bar.
Parts makeParts(QDialog& dialog, const QString& name);
// Orders the launch's splash out, then shows the dialog centred on the screen
// and runs it.
int runCentred(QDialog& dialog);

} // namespace server::updatewindow

/*
 * Shows alerts and file panels as modal Qt dialogs and returns what the user chose. Each method
 * builds and runs its dialog inside one runOnMainThread call, whose lambda reads the request and
 * writes a local result by reference, so that call must have finished before the method returns.
 * The two file panels share nameFilter for their type lists, and a cancelled panel gives an empty
 * result.
 */
#include "foundation/ui/QtUiServices.h"

#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace foundation {

namespace {

QString nameFilter(const QStringList& types)
{
    // No types means no filter at all; "jpg" and "png" together become "*.jpg *.png".
    if (types.isEmpty())
        return {};
    QStringList patterns;
    for (const QString& t : types)
        patterns << QStringLiteral("*.") + t;
    return patterns.join(QLatin1Char(' '));
}

} // namespace

platform::AlertAnswer QtUiServices::alert(const platform::AlertRequest& request)
{
    platform::AlertAnswer answer;
    platform::runOnMainThread([&] {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(request.title);
        box.setText(request.title);
        box.setInformativeText(request.message);
        switch (request.style) {
        case platform::AlertStyle::Informational: box.setIcon(QMessageBox::Information); break;
        case platform::AlertStyle::Warning: box.setIcon(QMessageBox::Warning); break;
        case platform::AlertStyle::Critical: box.setIcon(QMessageBox::Critical); break;
        }
        QStringList titles = request.buttons;
        // An empty request still gets one button, so the list of buttons below has a first and a
        // last element.
        if (titles.isEmpty())
            titles << platform::LocalizedStrings::localized(QStringLiteral("STR_OK"));
        QList<QAbstractButton*> buttons;
        // At most three buttons are made; further titles are dropped, so answer.button stays
        // between 0 and 2.
        for (int i = 0; i < titles.size() && i < 3; ++i) {
            // The first button is the default; the last of several answers Escape.
            // Without a default the first button takes no accept role either:
            // the button box would make the first accepting button the default.
            auto role = i != 0 ? QMessageBox::RejectRole
                                : (request.hasDefaultButton ? QMessageBox::AcceptRole : QMessageBox::ActionRole);
            QPushButton* b = box.addButton(titles[i], role);
            buttons << b;
            // Push buttons in a dialog are auto-default, so Enter could press one of them unless
            // both flags are cleared.
            if (!request.hasDefaultButton) {
                b->setAutoDefault(false);
                b->setDefault(false);
            } else if (i == 0) {
                box.setDefaultButton(b);
            }
        }
        box.setEscapeButton(buttons.size() > 1 ? buttons.last() : buttons.first());
        QCheckBox* check = nullptr;
        if (!request.checkBoxTitle.isEmpty()) {
            check = new QCheckBox(request.checkBoxTitle, &box);
            check->setChecked(request.checkBoxState);
            box.setCheckBox(check);
        }
        box.exec();
        // indexOf gives -1 when the clicked button is not in the list; that is reported as button
        // 0.
        answer.button = std::max<qsizetype>(0, buttons.indexOf(box.clickedButton()));
        // Without a check box the caller gets back the state it passed in.
        answer.checkBoxState = check ? check->isChecked() : request.checkBoxState;
    }, true);
    return answer;
}

QStringList QtUiServices::openPanel(const platform::OpenPanelRequest& request)
{
    QStringList chosen;
    platform::runOnMainThread([&] {
        QFileDialog dialog(QApplication::activeWindow(), request.title, request.directory, nameFilter(request.fileTypes));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Directory mode picks a single folder, so allowsMultipleSelection counts only in the file
        // modes.
        if (request.canChooseDirectories && !request.canChooseFiles)
            dialog.setFileMode(QFileDialog::Directory);
        else
            dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                               : QFileDialog::ExistingFile);
        if (!request.message.isEmpty())
            dialog.setLabelText(QFileDialog::LookIn, request.message);
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.selectedFiles();
    }, true);
    return chosen;
}

QString QtUiServices::savePanel(const platform::SavePanelRequest& request)
{
    QString chosen;
    platform::runOnMainThread([&] {
        QFileDialog dialog(QApplication::activeWindow(), request.title, request.directory, nameFilter(request.fileTypes));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(request.fileName);
        // The suffix is added to a name typed without one: with "jpg" first in the list, "photo"
        // becomes "photo.jpg".
        if (!request.fileTypes.isEmpty())
            dialog.setDefaultSuffix(request.fileTypes.first());
        // The emptiness test guards first(), which must not be called on an empty list.
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }, true);
    return chosen;
}

} // namespace foundation

#pragma once

#include <QList>

class QWidget;

// The frame the photo lists of the organizer and the autolayout share: a
// toolbar band above the photos and a status band below them, parted from the
// photos by grey lines.
namespace foundation {

struct PhotoListPaneParts {
    // The toolbar: the view buttons, a gap, the list's commands, then, at
    // the right end, the search, sort and display controls.
    QList<QWidget*> viewButtons;
    QList<QWidget*> commands;
    QList<QWidget*> trailing;
    QWidget* photos = nullptr;
    // The status line, then the size controls at its right.
    QWidget* statusText = nullptr;
    QList<QWidget*> sizeControls;
};

// Lays the parts out in pane, the toolbar toolbarBand and the status line
// statusBand points high.
void layoutPhotoListPane(QWidget* pane, const PhotoListPaneParts& parts, int toolbarBand, int statusBand);
// The pane's frame and the lines under the toolbar and over the status line,
// in a grey of 0.8 without antialiasing; called from the pane's paint event.
void drawPhotoListPaneBands(QWidget* pane, int toolbarBand, int statusBand);

} // namespace foundation

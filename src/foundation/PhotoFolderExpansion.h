#pragma once

#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// How the photo lists (the organizer's and the autolayout's) turn the paths a
// user hands them (a drop, the folders read by a drop) into photo files, with
// the question whether to read each folder they meet.
//
//   expandPhotoPaths({"/p/a.jpg", "/p/notes.txt", "/p/trip"}, false, true, false, out)
//       ->  asks about /p/trip; Yes: {"/p/a.jpg", "/p/trip/b.jpg", ...}
namespace foundation {

// Answers of the sub-folder question, in button order.
enum SubFolderAnswer { SubFolderYes = 0, SubFolderAll = 1, SubFolderNo = 2 };

// The image files among paths (JPEG, PNG, TIFF, BMP, Photoshop, of an RGB
// colour model the readers take), in the order given, folders opened in
// place. Names beginning with "." and paths where nothing is are passed over.
// With ask, each folder raises the sub-folder question ("STR_COMMON_CONFIRMATION",
// "STR_ORG_THUMBNAIL_READ_FROM_SUB_DIRECTORY" with the folder): Yes reads it
// and asks on inside, All reads it and everything below without asking, No
// skips it and turns sub-folders off for the folders after it; asking stops
// after an All. Without ask a folder is read when sub-folders are on and
// skipped otherwise. With answersOpenLaterFolders a Yes or an All also turns
// sub-folders on for the folders after it. Each folder is read once however
// many links lead to it, the folders the paths lie in included, so a link
// cycle ends. An image whose path the names check refuses is left out and
// sets isOutChar.
QStringList expandPhotoPaths(const QStringList& paths, bool subDir, bool ask, bool answersOpenLaterFolders,
                             bool& isOutChar);
// The files the user chooses in the application's open panel of panelType
// (none when cancelled or without an application), links resolved, that are
// there (a link that leads nowhere counts as missing), in the order chosen;
// with skipHidden names beginning with "." are passed over. Files whose paths
// the names check refuses are left out with one warning
// (showSpecialCharacterWarning).
QStringList askForPhotoFiles(int panelType, bool skipHidden);
// The one warning for paths left out for their characters
// ("STR_FILE_OPEN_FOLDER_WARNING_SPECIAL_TEKENS", with an OK button).
void showSpecialCharacterWarning();

// The real folders read so far, by device and inode.
using VisitedFolders = QSet<QPair<quint64, quint64>>;
// Marks the real folder behind path as read; false when it was read already
// (a link cycle or a second link to it) or cannot be looked at.
bool firstVisitOfFolder(const QString& path, VisitedFolders& visited);
// The entries of a folder as full paths, by name; none for an unreadable one.
QStringList folderEntryPaths(const QString& folderPath);

} // namespace foundation

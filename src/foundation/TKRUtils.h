#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

#include <optional>

// The foundation's helper operations: a class of static functions, never
// instantiated. The declarations are grouped by concern; each concern's
// definitions live in TKRUtils_<concern>.cpp.
class TKRUtils {
public:
    TKRUtils() = delete;

    // ---- Lengths and display units ----------------------------------------


    // ---- Colour -------------------------------------------------------------


    // ---- Folder layout and well-known files --------------------------------


    // ---- INI settings files --------------------------------------------------


    // ---- Image reading and previews ----------------------------------------


    // ---- Drawing and image processing --------------------------------------


    // ---- File operations and file types ------------------------------------


    // ---- Text, sorting and comparison --------------------------------------


    // ---- Geometry ------------------------------------------------------------


    // ---- Application and system services -----------------------------------


    // ---- Digests, base64, compression ----------------------------------------


    // ---- Progress and watching ----------------------------------------------
    // The modification date of what lies at path, a symbolic link being followed;
    // none when nothing exists there.
    static std::optional<QDateTime> fileModificationDate(const QString& path);
    // Entry name -> modification date for every entry of the folder (not
    // recursive, hidden names included, links followed); entries without a date
    // are left out. None when the folder does not exist.
    static std::optional<QMap<QString, QDateTime>> fileModificationDatesFromFolderPath(const QString& folder);


};

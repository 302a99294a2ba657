#pragma once

#include <QString>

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
    static QString stringInBase64FromData(const QByteArray& data);
    // Empty when the text is not ASCII.
    static QByteArray dataFromBase64String(const QString& text);
    // zlib format (RFC 1950), default level. Empty data comes back unchanged;
    // a null array when zlib fails.
    static QByteArray zlibDeflate(const QByteArray& data);


    // ---- Progress and watching ----------------------------------------------


};

#pragma once

#include "foundation/FileError.h"

#include <QMap>
#include <QString>

#include <optional>

// INI settings files, read and written as a whole.
//
//   "[UNDO]\nUPPERLIMIT=100\n"  <->  {"UNDO": {"UPPERLIMIT": "100"}}
namespace TKRUtils {

// An INI document: section name -> key -> value, all texts.
using IniSection = QMap<QString, QString>;
using IniDocument = QMap<QString, IniSection>;
// A text comparison answering negative, zero or positive (compare, BoxItemCompare).
using TextComparison = int (*)(const QString&, const QString&);
// nullopt with the error set when the path is empty or the file unreadable as
// UTF-8; malformed lines are skipped, never an error.
std::optional<IniDocument> readWindowsIniFile(const QString& path, foundation::FileError* error);
// Replaces the file atomically; sections in sortMethod's order (the map's own
// order without one), keys in plain text order.
bool writeWindowsIniFile(const QString& path, const IniDocument& info, foundation::FileError* error,
                         TextComparison sortMethod = nullptr);

} // namespace TKRUtils

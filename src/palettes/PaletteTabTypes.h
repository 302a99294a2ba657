#pragma once

#include <QString>

#include <optional>

// What a palette tab's type code decides: whether tabs of it are made from
// data at all, the tab's title and the folder a new tab of it shows.
namespace palettes {

// The types made from data: 0, 1, 2, 3, 4, 9, 11, 12, 13, 14, 16.
bool isAllowedTabType(int type);
// The palette's name in the system settings ("BOX", "STENCIL", ...); empty for
// other codes.
QString paletteName(int type);
// The localised-text key of the tab title; empty for other codes.
QString tabTitleKey(int type);
// The tab's title: the table's text, for folder tabs the folder's name in
// brackets (or the "no folder" text for an empty path); nullopt for codes
// outside the table, whose tabs keep the title they have.
std::optional<QString> tabTitle(int type, const QString& path);
// The folder a new tab shows when none is given: the material root, empty for
// the page and organizer tabs, home + "Pictures" for folder tabs; nullopt for
// the collaboration folder (its path must be given) and codes outside the table.
std::optional<QString> defaultTabPath(int type);
// The folder a blank folder tab shows.
QString blankFolderPath();
// A rate of an older layout's size code: 0, 1, 2 give 0.8, 1.0, 1.2; others 1.0.
double thumbRateFromSizeCode(qint64 code);

} // namespace palettes

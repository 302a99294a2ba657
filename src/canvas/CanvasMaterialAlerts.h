#pragma once

#include <QString>

namespace canvas {

// A material (sloppy border, mask, board) or photo file that is not there;
// the path is shown in the text, never used as its format.
void warnMissingMaterialFile(const QString& path);
// An image file the page cannot take (outside the RGB colour model).
void warnFileFormat(const QString& path);
// An image file whose picture cannot be read (damaged or cut short).
void warnUnreadableFile(const QString& path);

} // namespace canvas

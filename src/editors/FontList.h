#pragma once

#include "model/objects/FontFaces.h"

#include <QFont>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace editors {

// One entry of the text pane's font list.
struct FontListItem {
    QString name;                 // PostScript name, what a text stores
    QString displayName;          // what the list shows
    std::optional<QFont> preview; // the face itself, sized to the control; none in a plain list
};

struct FontList {
    QList<FontListItem> items;
    int defaultIndex = 0; // the default face's item, 0 when it is not listed
};

// The font list over the faces given (installed ones by default). Each face is
// measured between two writes of the "FontCombobox" marker, so that a face
// that takes the process down leaves the marker set and the next build lists
// plain names. Names beginning "." are private faces and never listed; a face
// that cannot be made or measured is left out. whileMarked, when given, is
// called for each face while its marker is set, where a face that takes the
// process down would do so.
FontList buildFontList(double previewHeightLimit, bool withPreviews,
                       const QList<objects::FontFace>& faces = objects::installedFontFaces(),
                       const std::function<void(const objects::FontFace&)>& whileMarked = {});

// Whether the last build ended without clearing the marker.
bool fontListMarkedInvalid();

// The largest whole point size, 11 at most, at which twice the larger of the
// face's ascent and descent fits the height; none when not even 1 point fits
// or the face cannot be made.
std::optional<QFont> fontListPreviewFont(const objects::FontFace& face, double heightLimit);

} // namespace editors

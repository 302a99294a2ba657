#pragma once

#include <QtGlobal>

#include <string>

// One decoration image of a book: a mask (stencil) or a sloppy border with its
// tint. Books store each distinct decoration once, in a set; photo boxes name
// theirs by index. Shared between the engine's lists and the page records of a
// page load.
struct CTKRDecoration {
    static constexpr qint64 kMask = 1;
    static constexpr qint64 kSloppyBorder = 2;

    // Position in its list when it was added; what the boxes refer to.
    qint64 index = 0;
    // Full path of the image, UTF-8.
    std::string filePath;
    // Sloppy borders: the tint as a colour reference (red in bits 0-7, green
    // 8-15, blue 16-23); masks: 0.
    quint64 color = 0;
    qint64 kind = 0;
    // The image belongs to a template.
    bool isTemplate = false;
    // Reading only: the number of base64 chunks the entry announces, and their
    // text joined as it arrives (emptied once decoded).
    qint32 splitCount = 0;
    std::string base64Text;
};

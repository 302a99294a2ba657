#pragma once

#include <QImage>

#include <string>

// What the page-template palette needs of a template file without reading its
// page: the product the page came from, the page's data-file ID and the
// thumbnail. Filled by CProject::GetPageTemplateInfo.
struct TTKRPageTemplateFiles {
    // The codes as stored, each up to its first zero byte (at most the
    // field's 128 bytes), UTF-8.
    std::string bookType;
    std::string bookSize;
    std::string bookNumber;
    std::string bookFinish;
    std::string bookColor;
    std::string pageFileID;
    // Upright as stored; null when the template has none or it does not decode.
    QImage thumbnailImage;
};

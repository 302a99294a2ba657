#pragma once

#include "platform/ServiceSlot.h"

#include <QList>
#include <QString>

#include <memory>

class TKRPageObject;

// What the album's page commands need of the output: exporting pages as JPEG
// files through the export task, run modally. The output installs it; with none
// installed nothing is exported.
class BookOutputServices : public platform::ServiceSlot<BookOutputServices> {
public:
    enum OutputSize { HighSize = 0, LowSize = 1 };
    enum OutputType {
        ListedPagesToFolder = 0, // indexList of pages into the folder
        AllPagesToFolder = 1,    // every page into the folder
        OnePageToFile = 2,       // page into the file at path
    };

    struct JpegExport {
        int outputType = OnePageToFile;
        int outputSize = HighSize;
        QString path;                                     // the file or the folder
        std::shared_ptr<TKRPageObject> page;              // OnePageToFile
        QList<qint64> indexList;                          // ListedPagesToFolder
        QList<std::shared_ptr<TKRPageObject>> pageArray;  // the folder types: all pages
    };

    virtual ~BookOutputServices() = default;

    virtual void exportJpeg(const JpegExport& request) = 0;
};

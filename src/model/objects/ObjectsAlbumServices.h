#pragma once

#include "platform/ServiceSlot.h"

#include <QImage>
#include <QString>

// What the placed objects need of the open book (the album): its photo-folder
// watcher, its thumbnail cache and its save mode. The album implements it and is installed
// while a book is open; with none installed (no book open) the calls do nothing.
class ObjectsAlbumServices : public platform::ServiceSlot<ObjectsAlbumServices> {
public:
    virtual ~ObjectsAlbumServices() = default;

    // Starts or stops watching one image file.
    virtual void addObservedPath(const QString& path) = 0;
    virtual void removeObservedPath(const QString& path) = 0;
    // The picture cached for a path (a null image when none), and storing one.
    virtual QImage thumbImage(const QString& path) const = 0;
    virtual void addThumbImage(const QImage& image, const QString& path) = 0;
    // The book's save mode: 1 one file, 2 page-split, 3 linked images (image
    // paths stay the originals), 4 packaged images.
    virtual int saveMode() const = 0;
};

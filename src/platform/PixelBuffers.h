#pragma once

#include <QImage>

namespace platform {

// An uninitialised 32-bit image of many pixels. Memory that was mapped
// once costs nothing to write again, while fresh memory costs a fault for
// every 4 KB page of it on its first write, more than the drawing or
// decoding that writes it. So each thread keeps the last few such buffers
// that went on it, and a new image about the size of one of them takes it:
// the pages a job draws one after the other on a thread (page, its objects'
// bitmaps and layers, decoded photos) write memory that is mapped already,
// and a worker's buffers go when the worker ends. Buffers of several
// megapixels lie on huge pages where the system offers them. Images of
// fewer pixels than that are ordinary images. Null when the memory is
// missing or the format is no 32-bit one.
QImage newRecycledImage(int width, int height, QImage::Format format);

} // namespace platform

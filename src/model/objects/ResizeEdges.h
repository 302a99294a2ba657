#pragma once

#include <QPointF>
#include <QRectF>

namespace objects {

// The four edges of a frame during a handle drag. A drag past the opposite
// edge leaves left > right or top > bottom: the frame turns over.
struct ResizedEdges {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    // The frame the edges enclose, moved by the centre correction.
    QRectF frame(const QPointF& correction) const;
};

// The edges of the start frame after a drag by delta (the whole drag since it
// began) on a handle: edge handles 2 top, 4 left, 5 right, 7 bottom move one
// edge; corner handles 1, 3, 6, 8 move the two edges that meet there, keeping
// the start frame's proportions with Shift and making a square anchored at
// the opposite corner with Command alone. Any other handle moves nothing.
ResizedEdges resizedEdges(const QRectF& start, const QPointF& delta, int handle, quint64 modifyFlags,
                          bool draggDirIsH);

} // namespace objects

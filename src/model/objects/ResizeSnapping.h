#pragma once

#include <QPointF>
#include <QRectF>

class ObjectsSnappingPage;

namespace objects {

// Who drags: a single object follows the modifier keys on all eight handles; a
// group answers its corners only, always keeps its proportions, and a group
// without width or height snaps the mouse to guides alone.
enum class ResizeSnapping { Object, Group };

// The dragged handle's displacement along the unrotated axes of a frame turned
// by degree, since the drag began with the frame start, for the mouse at a
// point in page micrometres: constrained by the modifier keys and snapped to
// the page's guide lines, page edges and smart guides (not with Option).
// current is the frame as it stands on the page now. Handles outside 1 to 8
// give (0, 0). Tells the page whether Option is held; changes nothing else.
QPointF resizeMoveValue(const QRectF& start, double degree, const QRectF& current, const QPointF& mouse,
                        int byResizeClip, quint64 modifyFlags, bool draggDirIsH, ObjectsSnappingPage& pageObject,
                        ResizeSnapping who);

} // namespace objects

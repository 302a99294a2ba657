#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Images composed from pieces, for skinned buttons.
namespace AddImageMethod {

// An image of the given size: the left piece at the left edge and the right
// piece at the right edge, each in its own size, and the centre piece between
// them stretched to the width left over, in its own height. Every piece is
// drawn whole over what lies below at full opacity; a piece that cannot be read
// leaves its place empty. Ends wider than the image leave no centre.
QImage imageCreatedWithSize(const QSize& size, const QString& leftPath, const QString& rightPath,
                            const QString& centerPath);

} // namespace AddImageMethod

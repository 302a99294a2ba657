#pragma once

#include "../model/book/PageFixtures.h"

#include "model/objects/ObjectsKeys.h"

namespace decoratedboxes {

// A box with a photo wearing the decorations given (a path each, or none);
// a box can only come to wear both from a stored book.
inline std::shared_ptr<TKRBoxObject> decoratedBox(const QString& sloppyBorder, const ColorRGB& tint, const QString& mask,
                                           bool templateImages = false)
{
    std::shared_ptr<TKRBoxObject> box = boxtest::boxWithPhoto({0, 0, 10000, 10000});
    if (!sloppyBorder.isEmpty())
        box->setSloppyBorder({}, sloppyBorder, sloppyBorder, tint, false, true);
    if (!mask.isEmpty()) {
        QVariantMap paths = box->allImageFilePath();
        paths.insert(objects::kStencilPathKey, mask);
        box->setAllImageFilePath(paths);
    }
    box->setSloppyTemplateImage(templateImages);
    box->setStencilTemplateImage(templateImages);
    return box;
}

} // namespace decoratedboxes

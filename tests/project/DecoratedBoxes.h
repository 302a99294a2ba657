#pragma once

#include "PageFixtures.h"

#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRGroupObject.h"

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

// The boxes and the shape placeOnPage puts on a page.
struct PlacedObjects {
    std::shared_ptr<TKRBoxObject> photo;
    std::shared_ptr<TKRBoxObject> bordered;
    std::shared_ptr<TKRBoxObject> masked;
    std::shared_ptr<TKRShapeObject> shape;
};

// Puts on the page a photo box, a box with the decoration as sloppy border,
// one with it as mask (a sloppy border hides a mask, so each has its own box)
// and a shape with a drop shadow, then groups the photo with the shape.
inline PlacedObjects placeOnPage(TKRPageObject& page, const QString& decoration)
{
    PlacedObjects placed{pagefixtures::photoBox(), pagefixtures::photoBox(QRectF(90000, 20000, 40000, 30000)),
                         pagefixtures::photoBox(QRectF(140000, 20000, 40000, 30000)), pagefixtures::shape()};
    placed.bordered->setSloppyBorder({}, decoration, decoration, ColorRGB(255, 128, 0), false, true);
    QVariantMap paths = placed.masked->allImageFilePath();
    paths.insert(objects::kStencilPathKey, decoration);
    placed.masked->setAllImageFilePath(paths);
    pagefixtures::switchDropShadowOn(*placed.shape);
    for (const TKRPageObject::ObjectRef& object :
         TKRPageObject::ObjectList{placed.photo, placed.bordered, placed.masked, placed.shape})
        page.addObjectNotUpdate(object);
    auto group = TKRGroupObject::initWithObjectArray({placed.photo, placed.shape});
    EXPECT_TRUE(group);
    if (group)
        page.addGroupObject(group);
    return placed;
}

} // namespace decoratedboxes

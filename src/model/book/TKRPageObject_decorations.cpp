/*
 * Changes borders, stencils, effects, template flags, the photo inside boxes and the text of
 * objects as undoable steps. Border, stencil and effect changes all run through decorateObjects,
 * which records how each object was and registers an undo that calls setDecorateAndEffect; since
 * that method uses decorateObjects as well, an undo records its own redo. The flag, photo and text
 * setters reach the same end by registering themselves with the previous values.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/TKRUtils_folders.h"
#include "model/book/CopyDictionary.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRTextObject.h"

#include <algorithm>

namespace {

TKRBoxObject* asPhotoBox(TKRBaseObject& object)
{
    // The type decides before the cast, so an object of a class derived from TKRBoxObject but with
    // another type is refused.
    if (object.objectType() != TKRBaseObject::BoxType)
        return nullptr;
    return dynamic_cast<TKRBoxObject*>(&object);
}

const TKRBoxObject* asPhotoBox(const TKRBaseObject& object)
{
    return asPhotoBox(const_cast<TKRBaseObject&>(object));
}

bool holdsPhoto(const TKRBaseObject& object)
{
    const TKRBoxObject* box = asPhotoBox(object);
    return box && box->hasImage();
}

// A grouped box keeps its frame, so that its group keeps its shape; others
// shrink back unless fixed.
void removeSloppyBorder(TKRBoxObject& box, bool grouped)
{
    if (grouped)
        box.cancelSloppyBorder(false);
    else
        box.cancelSloppyBorder();
}

// Seven parallel lists: how the changed objects were, taken before the change,
// or what they are to become.
struct DecorationRecord {
    TKRPageObject::ObjectList objects;
    QStringList sloppyPaths;
    QStringList sloppyOriginalPaths;
    QList<ColorRGB> sloppyColors;
    QStringList stencilPaths;
    QStringList stencilOriginalPaths;
    QList<ImageEffect> effects;

    // To be called before the change. Every list grows by one entry for any object, with empty
    // paths and black for one that is no photo box, so an index means the same object in all
    // seven.
    void append(const TKRPageObject::ObjectRef& object)
    {
        objects.append(object);
        const TKRBoxObject* box = asPhotoBox(*object);
        sloppyPaths.append(box ? box->sloppyImagePath() : QString());
        sloppyOriginalPaths.append(box ? box->sloppyImageOriginalPath() : QString());
        sloppyColors.append(box && box->isAppliedSloppyBorder() ? box->sloppyColor() : ColorRGB::blackColorRGB());
        stencilPaths.append(box ? box->stencilImagePath() : QString());
        stencilOriginalPaths.append(box ? box->stencilImageOriginalPath() : QString());
        // The effect is copied by value; a kept pointer would follow later changes to it.
        const std::shared_ptr<ImageEffect> effect = object->imageEffect();
        effects.append(effect ? *effect : ImageEffect());
    }

    // Here the entry describes the target state, taken from the decoration and not from the
    // object.
    void append(const TKRPageObject::ObjectRef& object, const book::CopiedDecoration& decoration)
    {
        objects.append(object);
        sloppyPaths.append(decoration.sloppyPath);
        sloppyOriginalPaths.append(decoration.sloppyOriginalPath);
        sloppyColors.append(decoration.sloppyColor);
        stencilPaths.append(decoration.stencilPath);
        stencilOriginalPaths.append(decoration.stencilOriginalPath);
        effects.append(*decoration.effect);
    }

    // Runs through the page's setter, so applying a record is itself an undoable step.
    void applyTo(TKRPageObject& page) const
    {
        page.setDecorateAndEffect(objects, sloppyPaths, sloppyOriginalPaths, sloppyColors, stencilPaths,
                                  stencilOriginalPaths, effects);
    }
};

} // namespace

// Null and locked objects and those that visits refuses are left out. change gets the index in
// objects, not in the record, so that callers can use it for their parallel lists: with a locked
// object at 0 and an accepted box at 1, change gets 1 while the record holds one entry.
void TKRPageObject::decorateObjects(const ObjectList& objects,
                                    const std::function<bool(const TKRBaseObject&)>& visits,
                                    const std::function<void(TKRBaseObject&, qsizetype)>& change)
{
    UndoGroup step(m_undoMan);
    DecorationRecord record;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const ObjectRef& object = objects.at(i);
        if (!object || object->isLocked() || !visits(*object))
            continue;
        // Recorded before the change, as the record is what the undo restores.
        record.append(object);
        change(*object, i);
    }
    if (record.objects.isEmpty())
        return;
    registerUndo([this, record] { record.applyTo(*this); });
    thumbnailRedraw();
}

// ---- sloppy borders and stencils ----

void TKRPageObject::setSloppyBorder(const ObjectList& objects, const QStringList& fromPathArray,
                                    const QList<ColorRGB>& colorArray)
{
    const QString base = TKRUtils::sloppyBorderBaseImagePath();
    // Cut to the shortest list, so that fromPathArray.at(i) and colorArray.at(i) stay in range for
    // each index decorateObjects hands out.
    const qsizetype count = std::min({objects.size(), fromPathArray.size(), colorArray.size()});
    decorateObjects(
        objects.first(count),
        holdsPhoto,
        [&](TKRBaseObject& object, qsizetype i) {
            // holdsPhoto admitted only photo boxes, so asPhotoBox gives no null here.
            TKRBoxObject& box = *asPhotoBox(object);
            const bool grouped = groupObject(&box) != nullptr;
            const QString& path = fromPathArray.at(i);
            // An empty path asks for the border to go.
            if (path.isEmpty()) {
                removeSloppyBorder(box, grouped);
                return;
            }
            if (grouped)
                box.setSloppyBorder(base, path, colorArray.at(i), false);
            else
                box.setSloppyBorder(base, path, colorArray.at(i));
        });
}

void TKRPageObject::cancelSloppyBorder(const ObjectList& objects)
{
    decorateObjects(
        objects,
        [](const TKRBaseObject& object) {
            // Boxes without a border are left out, so a selection with none adds no undo for them.
            const TKRBoxObject* box = asPhotoBox(object);
            return box && box->isAppliedSloppyBorder();
        },
        [this](TKRBaseObject& object, qsizetype) {
            TKRBoxObject& box = *asPhotoBox(object);
            removeSloppyBorder(box, groupObject(&box) != nullptr);
        });
}

void TKRPageObject::setStencil(const ObjectList& objects, const QStringList& fromPathArray)
{
    decorateObjects(
        objects.first(std::min(objects.size(), fromPathArray.size())),
        holdsPhoto,
        [&](TKRBaseObject& object, qsizetype i) {
            TKRBoxObject& box = *asPhotoBox(object);
            const QString& path = fromPathArray.at(i);
            // The stencil replaces a border; a grouped box drops it in place.
            if (!path.isEmpty() && groupObject(&box))
                box.cancelSloppyBorder(false);
            box.setStencil(path);
        });
}

void TKRPageObject::cancelStencil(const ObjectList& objects)
{
    decorateObjects(
        objects,
        [](const TKRBaseObject& object) {
            const TKRBoxObject* box = asPhotoBox(object);
            return box && box->isAppliedStencil();
        },
        [](TKRBaseObject& object, qsizetype) { asPhotoBox(object)->cancelStencil(); });
}

// Serves as the undo of the decoration methods and as the way pasteCopyInfoDic applies a
// decoration. Objects that are no photo box take part too, but get only the effect.
void TKRPageObject::setDecorateAndEffect(const ObjectList& objects, const QStringList& sloppyPath,
                                         const QStringList& sloppyOriginalPath, const QList<ColorRGB>& sloppyColor,
                                         const QStringList& stencilPath, const QStringList& stencileOriginalPath,
                                         const QList<ImageEffect>& effect)
{
    const qsizetype count = std::min({objects.size(), sloppyPath.size(), sloppyOriginalPath.size(),
                                      sloppyColor.size(), stencilPath.size(), stencileOriginalPath.size(),
                                      effect.size()});
    const QString base = TKRUtils::sloppyBorderBaseImagePath();
    decorateObjects(
        objects.first(count), [](const TKRBaseObject&) { return true; },
        [&](TKRBaseObject& object, qsizetype i) {
            if (TKRBoxObject* box = asPhotoBox(object)) {
                const bool grouped = groupObject(box) != nullptr;
                if (sloppyPath.at(i).isEmpty()) {
                    removeSloppyBorder(*box, grouped);
                } else {
                    // The last argument is false for a grouped box, which has to keep its frame.
                    box->setSloppyBorder(base, sloppyPath.at(i), sloppyOriginalPath.at(i), sloppyColor.at(i),
                                         !grouped);
                }
                // Where a stencil follows, the border gives way to it without changing the grouped
                // box's frame.
                if (!stencilPath.at(i).isEmpty() && grouped)
                    box->cancelSloppyBorder(false);
                box->setStencil(stencilPath.at(i), stencileOriginalPath.at(i));
            }
            // Last, so that what a decoration switched off comes back.
            object.setImageEffect(std::make_shared<ImageEffect>(effect.at(i)));
        });
}

void TKRPageObject::pasteCopyInfoDic(const QVariantMap& copyDict)
{
    const std::optional<book::CopiedDecoration> decoration = book::readCopiedDecoration(copyDict);
    if (!decoration)
        return;
    DecorationRecord record;
    // The record is filled with what the objects are to become; the state they are in is recorded
    // by decorateObjects when this one is applied. An empty selection leaves it empty and nothing
    // changes.
    for (const ObjectRef& object : std::as_const(m_selectedObjectArray))
        record.append(object, *decoration);
    record.applyTo(*this);
}

// ---- template flags ----

void TKRPageObject::changeTemplateImageFlags(const ObjectList& objects, const QList<bool>& flags, bool sloppy)
{
    UndoGroup step(m_undoMan);
    ObjectList touched;
    QList<bool> oldFlags;
    for (qsizetype i = 0; i < objects.size() && i < flags.size(); ++i) {
        const ObjectRef& object = objects.at(i);
        TKRBoxObject* box = object ? asPhotoBox(*object) : nullptr;
        if (!box)
            continue;
        // touched and oldFlags grow together, leaving out what is no photo box, so they match
        // index for index when the undo passes them back.
        touched.append(object);
        if (sloppy) {
            oldFlags.append(box->isSloppyTemplateImage());
            box->setSloppyTemplateImage(flags.at(i));
        } else {
            oldFlags.append(box->isStencilTemplateImage());
            box->setStencilTemplateImage(flags.at(i));
        }
    }
    // The canvas pairs this step with its decoration step, so it is there even
    // when no box changed.
    registerUndo([this, touched, oldFlags, sloppy] { changeTemplateImageFlags(touched, oldFlags, sloppy); });
}

void TKRPageObject::changeSloppyTemplateImageFlag(const ObjectList& objects, const QList<bool>& templateFlagArray)
{
    changeTemplateImageFlags(objects, templateFlagArray, true);
}

void TKRPageObject::changeStencilTemplateImageFlag(const ObjectList& objects, const QList<bool>& templateFlagArray)
{
    changeTemplateImageFlags(objects, templateFlagArray, false);
}

// ---- effects ----

void TKRPageObject::setImageEffect(const ObjectList& objects, const QList<ImageEffect>& withEffects)
{
    // The new values go in through setImageEffectParts, yet the undo puts back the whole effect
    // from the record.
    decorateObjects(
        objects.first(std::min(objects.size(), withEffects.size())), [](const TKRBaseObject&) { return true; },
        [&](TKRBaseObject& object, qsizetype i) { object.setImageEffectParts(withEffects.at(i)); });
}

void TKRPageObject::setImageEffect(const ObjectList& objects, const QVariantMap& withEffectDict, int withType)
{
    decorateObjects(objects, [](const TKRBaseObject&) { return true; }, [&](TKRBaseObject& object, qsizetype) {
        // Works on a copy, so the effect the object holds now is not altered before the new one
        // replaces it; an object without an effect starts from a default one.
        const std::shared_ptr<ImageEffect> current = object.imageEffect();
        auto effect = std::make_shared<ImageEffect>(current ? *current : ImageEffect());
        effect->setEffectFromDict(withEffectDict, withType);
        object.setImageEffect(effect);
    });
}

// ---- the photo inside boxes ----

void TKRPageObject::imageResetOfBoxObject(const QList<BoxRef>& boxes, const QList<QVariantMap>& withInsideInfoArray)
{
    UndoGroup step(m_undoMan);
    QList<BoxRef> touched;
    QList<QVariantMap> previous;
    for (qsizetype i = 0; i < boxes.size() && i < withInsideInfoArray.size(); ++i) {
        const BoxRef& box = boxes.at(i);
        if (!box || box->isLocked())
            continue;
        // Read before the new information goes in; the undo calls this method with these values
        // and so registers the redo in the same way.
        previous.append(box->getInsideInformation());
        touched.append(box);
        box->setInsideInformation(withInsideInfoArray.at(i));
    }
    if (touched.isEmpty())
        return;
    registerUndo([this, touched, previous] { imageResetOfBoxObject(touched, previous); });
    thumbnailRedraw();
}

// ---- text ----

void TKRPageObject::setTextToTextObject(const std::shared_ptr<TKRTextObject>& textObject, const QString& text)
{
    if (!textObject)
        return;
    UndoGroup step(m_undoMan);
    const QString previous = textObject->text();
    textObject->setText(text);
    registerUndo([this, textObject, previous] { setTextToTextObject(textObject, previous); });
}

// Meant for a text object that already holds the edited text, so only the undo is registered. When
// it runs, setTextToTextObject reads the edited text as the previous one and thereby provides the
// redo.
void TKRPageObject::endTextObjectEditing(const std::shared_ptr<TKRTextObject>& textObject, const QString& beforeText)
{
    if (!textObject)
        return;
    UndoGroup step(m_undoMan);
    registerUndo([this, textObject, beforeText] { setTextToTextObject(textObject, beforeText); });
}

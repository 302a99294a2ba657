#include "model/book/TKRAlbumObject.h"

#include "model/book/TKRPageObject.h"
#include "model/objects/FontFaces.h"

QStringList TKRAlbumObject::usingNotSystemFont() const
{
    // Texts name their font by the face's PostScript name, so the faces are
    // looked up, not the families' display names.
    QStringList missing;
    for (const PageRef& page : m_pageObjectArray) {
        for (const QString& family : page->usingTextFont()) {
            if (!family.isEmpty() && !missing.contains(family) && !objects::fontFaceNamed(family))
                missing.append(family);
        }
    }
    return missing;
}

void TKRAlbumObject::resetUndoStack()
{
    for (const PageRef& page : std::as_const(m_pageObjectArray))
        page->resetUndoStack();
}

/*
 * Hands edit-flag changes down to the pages and folds their answers into one for the album. The
 * flags are read from the pages on each call, so no album-wide copy can get out of step with them.
 */
#include "model/book/TKRAlbumObject.h"

#include "model/book/TKRPageObject.h"

#include <algorithm>

void TKRAlbumObject::setEditedFlag()
{
    for (const PageRef& page : std::as_const(m_pageObjectArray)) {
        page->setEditFlag();
        page->setProofBookEditFlag();
    }
}

void TKRAlbumObject::cancelEditedFlag()
{
    for (const PageRef& page : std::as_const(m_pageObjectArray))
        page->cancelEditedFlag();
}

void TKRAlbumObject::setProofBookEditFlag()
{
    for (const PageRef& page : std::as_const(m_pageObjectArray))
        page->setProofBookEditFlag();
}

void TKRAlbumObject::checkUpdatingthumbnailsForAllPage()
{
    for (const PageRef& page : std::as_const(m_pageObjectArray))
        page->checkUpdatingthumbnails();
}

bool TKRAlbumObject::isEdited() const
{
    return std::any_of(m_pageObjectArray.cbegin(), m_pageObjectArray.cend(),
                       [](const PageRef& page) { return page->isEdited(); });
}

bool TKRAlbumObject::isProofBookEditedFlagForAllPage() const
{
    return std::any_of(m_pageObjectArray.cbegin(), m_pageObjectArray.cend(),
                       [](const PageRef& page) { return page->isProofBookEditFlag(); });
}

// Every page must agree here, so a book without pages answers true, while the any_of checks above
// answer false for it.
bool TKRAlbumObject::isUserChanged() const
{
    return std::all_of(m_pageObjectArray.cbegin(), m_pageObjectArray.cend(),
                       [](const PageRef& page) { return page->isUserChanged(); });
}

bool TKRAlbumObject::isCautionObject(QStringList* msg) const
{
    bool caution = false;
    QStringList collected;
    for (const PageRef& page : std::as_const(m_pageObjectArray)) {
        QStringList messages;
        // The page is asked before the || so that its messages are collected even when an earlier
        // page has already raised caution.
        caution = page->isCautionObject(&messages) || caution;
        collected.append(messages);
    }
    // A caller that wants just the answer may pass null; otherwise the list is replaced, not
    // appended to.
    if (msg)
        *msg = collected;
    return caution;
}

/*
 * Checks two album-wide calls on a two-page book: the font report stays empty for text in an
 * installed font, and resetting the undo stacks leaves neither page anything to undo.
 */
#include "model/book/TKRAlbumObject.h"

#include "TextTestObjects.h"
#include "PageFixtures.h"

using namespace bookfixtures;

namespace {

class AlbumPageQueries : public BookTest {};

} // namespace

TEST_F(AlbumPageQueries, InstalledFontsAreNotReportedAndEveryUndoStackEmpties)
{
    const auto album = albumWithPages(2);
    ASSERT_TRUE(album);
    for (const auto& page : album->getPageArray())
        ASSERT_TRUE(page->addObject(makeTextObject(QStringLiteral("Installed"))));
    EXPECT_TRUE(album->usingNotSystemFont().isEmpty());

    album->resetUndoStack();
    for (const auto& page : album->getPageArray())
        EXPECT_FALSE(page->undoManager().canUndo());
}

/*
 * Checks how CProject lists the masks and sloppy borders of a book and how it reads a numeric
 * limit from a settings file. MakeSlopyStencilArray collects from the boxes on the album's pages,
 * while AddDecoration takes one decoration at a time; in both, masks land in m_stencilArray and
 * borders in m_slopyArray. Paths are compared without regard to case, and a mask also differs by
 * its template flag, a border by its color. The album must be in place before the collecting call.
 */
#include "project/CProject.h"

#include "DecoratedBoxes.h"

#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRAlbumObject.h"
#include "project/EngineUtil.h"

#include <QFile>

namespace {

class Gathering : public bookfixtures::BookTest {};

} // namespace

TEST_F(Gathering, EveryBoxOfTheBookGivesItsDecorationOnce)
{
    using bookfixtures::writeSpec;
    const QString spec = writeSpec("gather.xml", bookfixtures::bookSpec("<files>" + bookfixtures::dataFile("P")
                                                                        + "</files>" + bookfixtures::pageSet("ALL", 3)));
    CProject engine;
    engine.m_album = TKRAlbumObject::albumWithSpecXml(spec);
    ASSERT_TRUE(engine.m_album);
    const auto& pages = engine.m_album->getPageArray();
    ASSERT_EQ(pages.size(), 3);
    const ColorRGB red(255, 0, 0), blue(0, 0, 255);
    pages[0]->addObjectNotUpdate(decoratedboxes::decoratedBox({}, {}, "/m/Star.png"));
    pages[0]->addObjectNotUpdate(pagefixtures::shape());
    // Differs from the first star only in letter case, so it adds no entry, and the spelling met
    // first is kept.
    pages[0]->addObjectNotUpdate(decoratedboxes::decoratedBox({}, {}, "/M/STAR.PNG"));
    pages[1]->addObjectNotUpdate(decoratedboxes::decoratedBox("/s/Rough.png", red, {}));
    pages[1]->addObjectNotUpdate(decoratedboxes::decoratedBox("/s/Rough.png", blue, {}));
    // The border repeats the red one of the second page, so this box adds nothing to either array.
    pages[2]->addObjectNotUpdate(decoratedboxes::decoratedBox("/s/Rough.png", red, "/m/Heart.png"));
    // The path is already listed, yet the template flag makes this a second entry.
    pages[2]->addObjectNotUpdate(decoratedboxes::decoratedBox({}, {}, "/m/Star.png", true));
    pages[2]->addObjectNotUpdate(boxtest::boxWithPhoto({0, 0, 100, 100}));

    engine.MakeSlopyStencilArray();
    // A box with a sloppy border gives only that: the heart is not listed.
    ASSERT_EQ(engine.m_stencilArray.size(), 2u);
    EXPECT_EQ(engine.m_stencilArray[0]->filePath, "/m/Star.png");
    EXPECT_FALSE(engine.m_stencilArray[0]->isTemplate);
    EXPECT_EQ(engine.m_stencilArray[1]->filePath, "/m/Star.png");
    EXPECT_TRUE(engine.m_stencilArray[1]->isTemplate);
    ASSERT_EQ(engine.m_slopyArray.size(), 2u);
    EXPECT_EQ(engine.m_slopyArray[0]->color, project::getColorRef(red));
    EXPECT_EQ(engine.m_slopyArray[1]->color, project::getColorRef(blue));
    // Counted within its own array: blue is the second border, hence 1, though two masks are
    // listed as well.
    EXPECT_EQ(engine.m_slopyArray[1]->index, 1);
    EXPECT_EQ(engine.m_slopyArray[1]->kind, CTKRDecoration::kSloppyBorder);
}

TEST(Decorations, EqualDecorationsAreKeptOnce)
{
    CProject engine;
    engine.AddDecoration("/m/Star.png", CTKRDecoration::kMask, 0, false);
    engine.AddDecoration("/M/STAR.PNG", CTKRDecoration::kMask, 0, false);   // the same image
    engine.AddDecoration("/m/Star.png", CTKRDecoration::kMask, 0, true);    // a template's
    engine.AddDecoration("/s/Rough.png", CTKRDecoration::kSloppyBorder, 0x0000FF, false);
    engine.AddDecoration("/s/rough.png", CTKRDecoration::kSloppyBorder, 0x0000FF, false);
    engine.AddDecoration("/s/Rough.png", CTKRDecoration::kSloppyBorder, 0x00FF00, false); // another tint

    ASSERT_EQ(engine.m_stencilArray.size(), 2u);
    ASSERT_EQ(engine.m_slopyArray.size(), 2u);
    // Dropped duplicates use up no index: of the three masks added the second is refused and the
    // third gets 1, so index equals position.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(engine.m_stencilArray[i]->index, qint64(i));
        EXPECT_EQ(engine.m_slopyArray[i]->index, qint64(i));
    }
    EXPECT_EQ(engine.m_stencilArray[0]->filePath, "/m/Star.png");
    EXPECT_FALSE(engine.m_stencilArray[0]->isTemplate);
    EXPECT_TRUE(engine.m_stencilArray[1]->isTemplate);
    EXPECT_EQ(engine.m_slopyArray[0]->color, 0x0000FFu);
    EXPECT_EQ(engine.m_slopyArray[1]->color, 0x00FF00u);
    EXPECT_EQ(engine.m_slopyArray[1]->kind, CTKRDecoration::kSloppyBorder);

    // A page record may still hold a record the engine lets go of.
    const CProject::DecorationRef kept = engine.m_stencilArray[0];
    engine.ClearSlopyStencilArray();
    EXPECT_TRUE(engine.m_stencilArray.empty() && engine.m_slopyArray.empty());
    EXPECT_EQ(kept->filePath, "/m/Star.png");
}

TEST(Decorations, TheChunkLimitIsReadAfreshFromTheSystemSettings)
{
    struct Case {
        const char* name;
        QByteArray file; // empty: no file
        quint32 limit;
    };
    const Case cases[] = {
        {"no settings file", "", 10240},
        {"no section", "[UNDO]\nUPPERLIMIT=100\n", 10240},
        {"zero", "[IMAGE_SEPARATE_LIMIT]\nLIMIT_NUM=0\n", 10240},
        {"negative", "[IMAGE_SEPARATE_LIMIT]\nLIMIT_NUM=-4\n", 10240},
        {"not a number", "[IMAGE_SEPARATE_LIMIT]\nLIMIT_NUM=many\n", 10240},
        {"a limit", "[IMAGE_SEPARATE_LIMIT]\nLIMIT_NUM=3\n", 3},
    };
    const QString path = TKRUtils::systemSettingTKRFilePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case wrote; the first case needs there to be no file at all.
        QFile::remove(path);
        if (!c.file.isEmpty()) {
            ASSERT_TRUE(testsupport::writeFile(path, c.file));
        }
        // The last case expects 3 after five answers of 10240, which fails if the first result is
        // remembered between calls. Zero, negative and non-numeric values fall back to 10240.
        EXPECT_EQ(CProject::GetImageSeparateLimit(), c.limit);
    }
}

#include "project/CProject.h"

#include "TestSupport.h"
#include "foundation/TKRUtils_folders.h"

#include <gtest/gtest.h>

#include <QFile>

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
        QFile::remove(path);
        if (!c.file.isEmpty()) {
            ASSERT_TRUE(testsupport::writeFile(path, c.file));
        }
        EXPECT_EQ(CProject::GetImageSeparateLimit(), c.limit);
    }
}

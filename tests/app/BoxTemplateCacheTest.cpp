/*
 * Tests the cache of box templates: its list in memory, its rebuild from the template folder, and
 * its way through boxData.xml and back. In both tests one cache object writes the file and a
 * second reads it, as one program start hands the list to the next.
 */
#include "app/windows/BoxTemplateCache.h"

#include "foundation/TKRUtils_folders.h"

#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QString cacheFile()
{
    return TKRUtils::appUserRootFolderPath() + "/boxData.xml";
}

TKRBoxTemplate::Template withId(const QString& id)
{
    return {{"information", {{"boxid", id}}}, {"num1", {{"offset", "a"}, {"fit", "true"}}}};
}

} // namespace

TEST(BoxTemplateCache, WithNoTemplatesTheQuitWritesAnEmptyCacheTheNextStartReads)
{
    ASSERT_TRUE(QDir().mkpath(TKRUtils::appUserRootFolderPath()));   // the launch makes it
    {
        // The inner scope destroys the writing cache before the file is read.
        app::BoxTemplateCache cache;
        cache.writeBoxTemplateDataXML();
    }
    EXPECT_EQ(testsupport::readFile(cacheFile()), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<box-data>\n</box-data>");
    app::BoxTemplateCache next;
    // Adding an entry and resetting first means the final emptiness comes from a list that has
    // been in use.
    next.addBoxTemplateArray("/stale.txt", withId("S"));
    next.resetBoxTemplateArray();
    next.readBoxTemplateDataXML(cacheFile());
    EXPECT_TRUE(next.readBoxTemplateArray().isEmpty());
}

TEST(BoxTemplateCache, ARebuildReplacesTheListWithTheTemplateFolders)
{
    ASSERT_TRUE(testsupport::writeFile(TKRUtils::boxRootFolderPath() + "/Cat/a & b.txt",
                                       "[information]\nboxid = A\n[num1]\noffset = left\nfit = true\n"));
    app::BoxTemplateCache cache;
    // The stale entry has to vanish, which shows that the rebuild replaces the list and does not
    // append.
    cache.addBoxTemplateArray("/stale.txt", withId("S"));
    cache.readBoxTemplateData();
    const auto entries = cache.readBoxTemplateArray();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].filePath, TKRUtils::boxRootFolderPath() + "/Cat/a & b.txt");
    EXPECT_EQ(entries[0].boxInfo.value("num1").value("fit"), "true");

    // Through the cache file the path comes back escaped and whole, without "fit".
    cache.writeBoxTemplateDataXML();
    // The ampersand in the file name checks the escaping: unescaped, it would make the XML
    // malformed.
    EXPECT_TRUE(testsupport::readFile(cacheFile()).contains("name=\"a &amp; b.txt\""));
    app::BoxTemplateCache next;
    next.readBoxTemplateDataXML(cacheFile());
    const auto read = next.readBoxTemplateArray();
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].filePath, entries[0].filePath);
    EXPECT_FALSE(read[0].boxInfo.value("num1").contains("fit"));
}

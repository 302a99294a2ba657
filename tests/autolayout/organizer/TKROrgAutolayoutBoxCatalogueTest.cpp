/*
 * Checks how a folder tree of template files becomes an ordered list of groups, by writing a tree
 * with hidden, unusable and linked entries and building the catalogue straight from it. It needs
 * no book, pane or panel.
 */
#include "autolayout/organizer/TKROrgAutolayoutBoxCatalogue.h"

#include "OrgAutolayoutFixtures.h"

#include "palettes/DockingBoxThumbnailItem.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using orgauto::Shape;

// The root is replaced by a fixed marker, since its real name depends on where the tests run.
// Other folders are reduced to their last path part, so alpha/deep would read as deep.
QStringList catalogueFolderNames(const TKROrgAutolayoutBoxCatalogue& catalogue, const QString& root)
{
    QStringList names;
    for (const auto& folder : catalogue.folders())
        names.append(folder.path == root ? QStringLiteral("<root>") : QFileInfo(folder.path).fileName());
    return names;
}

} // namespace

TEST(OrgBoxCatalogue, TheRootComesFirstThenSubFoldersSortedEachFolderReadOnce)
{
    const QString root = TKRUtils::boxRootFolderPath();
    const auto usable = orgauto::shapesTemplate("A", {Shape::Square});
    orgauto::writeTemplate("zz root.txt", usable);
    orgauto::writeTemplate("Zeta/one.txt", usable);
    orgauto::writeTemplate("alpha/two.txt", usable);
    orgauto::writeTemplate("alpha/deep/three.txt", usable);
    orgauto::writeTemplate(".hidden/four.txt", usable);
    orgauto::writeTemplate("alpha/.five.txt", usable);
    orgauto::writeTemplate("Empty/no id.txt", TKRUtils::IniDocument{{"num1", {{"x1", "0"}}}});
    // A second way into the same folder: its templates count once.
    ASSERT_TRUE(QFile::link(root + "/alpha", root + "/beta"));

    // Of the seven files written, four count: the two under dotted names are skipped, and the one
    // without an information section has no box id.
    const TKROrgAutolayoutBoxCatalogue catalogue = TKROrgAutolayoutBoxCatalogue::build(root, {});
    const QStringList folders = catalogueFolderNames(catalogue, root);
    ASSERT_FALSE(folders.isEmpty());
    EXPECT_EQ(folders.first(), "<root>");
    // The root group holds only the file lying directly in it, not those from the folders below.
    EXPECT_EQ(catalogue.folders().first().items.size(), 1);
    EXPECT_FALSE(folders.contains("Empty")) << "a folder without a usable template is no group";
    EXPECT_TRUE(folders.contains("Zeta"));
    // The comparison is case sensitive, so Zeta sorts before alpha.
    QStringList sorted = folders.mid(1);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(folders.mid(1), sorted);

    // Canonical paths resolve the link, so alpha/two.txt and beta/two.txt would be one entry here
    // but two in itemCount. Both numbers being 4 shows that nothing was read twice.
    QSet<QString> files;
    for (const auto& item : catalogue.allBoxThumbItemArray())
        files.insert(QFileInfo(item->filePath()).canonicalFilePath());
    EXPECT_EQ(catalogue.itemCount(), 4) << "root, Zeta, and alpha's two, once";
    EXPECT_EQ(files.size(), 4);

    // A missing folder still has its (empty) root group.
    const TKROrgAutolayoutBoxCatalogue none = TKROrgAutolayoutBoxCatalogue::build(root + "/missing", {});
    ASSERT_EQ(none.folders().size(), 1);
    EXPECT_TRUE(none.folders().first().items.isEmpty());
}

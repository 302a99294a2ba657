/*
 * Fills the box template folder with a small tree, runs the rebuild dialog to its end and compares
 * the entries it collected. Each valid template carries its own boxid, and entries are compared by
 * their path below the root, so the list shows both what the scan takes in and in which order.
 */
#include "model/book/ui/RebuildCacheOfBoxDataPIController.h"

#include "foundation/TKRUtils_folders.h"
#include "platform/LocalizedStrings.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QByteArray templateText(const QString& id)
{
    // No fit key is written here; the last check of the scan test relies on that.
    return "[information]\nboxid = " + id.toUtf8() + "\n[num1]\noffset = left\nx1 = 0\nx2 = 50\ny1 = 0\ny2 = 50\n";
}

void writeTemplate(const QString& relativePath, const QString& id)
{
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(testsupport::writeFile(TKRUtils::boxRootFolderPath() + "/" + relativePath, templateText(id)));
}

class RebuildProbe : public RebuildCacheOfBoxDataPIController {
public:
    bool buttonsHidden() const { return m_okButton->isHidden() && m_cancelButton->isHidden() && m_otherButton->isHidden(); }
};

QStringList relativePaths(const book::BoxTemplateEntries& entries)
{
    const QString root = TKRUtils::boxRootFolderPath() + "/";
    QStringList result;
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.fileName, entry.filePath.mid(entry.filePath.lastIndexOf('/') + 1));
        result << QString(entry.filePath).remove(root);
    }
    return result;
}

} // namespace

TEST(RebuildCacheOfBoxDataPIController, ScansDepthFirstInNameOrderWithTheRootFavoriteLast)
{
    const QString root = TKRUtils::boxRootFolderPath();
    writeTemplate("a/x.txt", "X");
    writeTemplate("Favorite/f.txt", "F");
    writeTemplate("zeta/b/Favorite/g.txt", "G");
    writeTemplate("zeta/.hidden.txt", "H");
    writeTemplate("zeta/c.txt", "C");
    writeTemplate("zeta/UP.TXT", "U");
    writeTemplate("zeta/notes.ini", "N");
    // The bytes ff and fe occur in no valid UTF-8 text, so this file cannot be read as such.
    ASSERT_TRUE(testsupport::writeFile(root + "/zeta/bad.txt", "[information]\nboxid = \xff\xfe\n"));
    ASSERT_TRUE(QFile::link(root + "/a/x.txt", root + "/zeta/link.txt"));
    ASSERT_TRUE(QFile::link(root, root + "/zeta/loop"));   // back up to the root

    RebuildProbe task;
    bool hidden = false;
    QObject::connect(&task, &QDialog::finished, [&] { hidden = task.buttonsHidden(); });
    EXPECT_EQ(task.exec(), 0);
    EXPECT_TRUE(hidden) << "a rebuild offers no buttons";
    EXPECT_FALSE(task.isVisible());
    EXPECT_EQ(task.threadStateFlag(), foundation::ProgressTask::kThreadEnded);
    EXPECT_DOUBLE_EQ(task.valuePI(), foundation::ProgressTask::piMaxValue());
    EXPECT_EQ(task.windowTitle(), platform::LocalizedStrings::localized("STR_COMMON_TITLE"));

    // Names in zeta sort without regard to case: b, c.txt, link.txt, UP.TXT. A case-sensitive
    // order would put UP.TXT first. link.txt is listed under its target's path, hence the second
    // a/x.txt.
    EXPECT_EQ(relativePaths(task.boxDataArrray()),
              (QStringList{"a/x.txt", "zeta/b/Favorite/g.txt", "zeta/c.txt", "a/x.txt", "zeta/UP.TXT",
                           "Favorite/f.txt"}))
        << "dot files, other extensions and unreadable files left out; the link resolved; the loop entered once";
    EXPECT_EQ(task.boxDataArrray().last().boxInfo.value("information").value("boxid"), "F");
    EXPECT_EQ(task.boxDataArrray().first().boxInfo.value("num1").value("fit"), QString());
}

TEST(RebuildCacheOfBoxDataPIController, AMissingRootGivesAnEmptyList)
{
    // Nothing is written first, so the empty list depends on a root that holds no templates.
    RebuildProbe task;
    EXPECT_EQ(task.exec(), 0);
    EXPECT_TRUE(task.boxDataArrray().isEmpty());
}

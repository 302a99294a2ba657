/*
 * Checks how app::LinkImageRecords points records of missing images at replacement files, using
 * real files in a temporary folder. gone() merely builds a path that is never created, while
 * found() also creates the file, so a test chooses what exists by which of the two it calls. The
 * callback given to reLink() stands for the question to the user and counts how often it is asked.
 */
#include "app/windows/LinkImageRecords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString touchLinkFile(const QString& path)
{
    // The folder has to exist first, as opening a file for writing does not create it.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    return path;
}

class LinkImageRecordsTest : public ::testing::Test {
protected:
    QString gone(const QString& name) const { return m_dir.filePath("gone/" + name); }
    QString found(const QString& name) const { return touchLinkFile(m_dir.filePath("found/" + name)); }

    QTemporaryDir m_dir;
};

TEST_F(LinkImageRecordsTest, OneReLinkFixesEveryRecordOfTheMissingFile)
{
    app::LinkImageRecords records({{gone("a.png"), "1", false},
                                   {gone("a.png"), "2", false},
                                   {gone("b.png"), "2", false}});
    int questions = 0;
    const QString replacement = found("new.png");
    // The comma expression counts the question and then answers yes. The count must stay 0: b.png
    // is missing too, but no file of that name lies beside new.png.
    const auto result = records.reLink(gone("a.png"), replacement, [&] { return ++questions, true; });
    EXPECT_EQ(questions, 0) << "the folder holds no other missing file";
    EXPECT_FALSE(result.otherFlag);
    EXPECT_EQ(result.stillMissing, 1);
    EXPECT_EQ(records.records()[0], structLinkImageItem(replacement, "1", true));
    EXPECT_EQ(records.records()[1], structLinkImageItem(replacement, "2", true));
    EXPECT_FALSE(records.records()[2].fileExist());
}

TEST_F(LinkImageRecordsTest, OthersFoundBesideTheChoiceAreReLinkedOnlyWhenTheUserAgrees)
{
    for (const bool agree : {true, false}) {
        SCOPED_TRACE(agree ? "Yes" : "No");
        // Four records are missing. The choice repairs a.png; b.png and c.png lie beside it, c.png
        // matching by name although its record names another folder. Yes links these two and
        // leaves d.png, so 1 is missing; No leaves three.
        app::LinkImageRecords records({{gone("a.png"), "1", false},
                                       {gone("b.png"), "1", false},
                                       {m_dir.filePath("elsewhere/c.png"), "2", false},
                                       {gone("d.png"), "3", false}});
        const QString chosen = found("a.png");
        found("b.png");
        found("c.png");
        int questions = 0;
        const auto result = records.reLink(gone("a.png"), chosen, [&] { return ++questions, agree; });
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(result.otherFlag, agree);
        EXPECT_EQ(result.othersLinked, agree ? 2 : 0);
        EXPECT_EQ(result.stillMissing, agree ? 1 : 3);
        EXPECT_EQ(records.records()[0].thumbPath(), chosen);
        if (agree) {
            EXPECT_EQ(records.records()[1].thumbPath(), m_dir.filePath("found/b.png"));
            EXPECT_EQ(records.records()[2].thumbPath(), m_dir.filePath("found/c.png"));
        }
        EXPECT_EQ(records.records()[3].thumbPath(), gone("d.png")) << "no file of that name beside the choice";
    }
}

TEST_F(LinkImageRecordsTest, ChosenFilesAreResolvedCheckedAndFiltered)
{
    const QString target = found("target.png");
    const QString link = m_dir.filePath("found/link.png");
    ASSERT_TRUE(QFile::link(target, link));
    // The file exists, so its refusal is due to the name and not to a missing file.
    const QString refused = touchLinkFile(m_dir.filePath("bad:name.png"));

    const struct {
        const char* name;
        QStringList chosen;
        QStringList kept;
        bool refused;
    } rows[] = {
        {"a link is followed", {link}, {target}, false},
        {"a missing file is skipped", {gone("x.png"), target}, {target}, false},
        {"a refused name is reported", {refused, target}, {target}, true},
        {"nothing usable", {gone("x.png")}, {}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = app::LinkImageRecords::keptReplacements(row.chosen);
        // A missing file is dropped silently; the refused flag is expected for the bad name alone,
        // and the usable file beside it is still kept.
        EXPECT_EQ(result.kept, row.kept);
        EXPECT_EQ(result.refused, row.refused);
    }
}

} // namespace

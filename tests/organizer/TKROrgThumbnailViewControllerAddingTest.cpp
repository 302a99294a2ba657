/*
 * Checks which files reach the photo list through the folder button, the file button, a drop, the
 * page strip and a collaboration. The tests write real files under a temporary folder, script the
 * answers of panels and alerts in advance, run a command and let the list settle before they
 * compare the listed paths. Warnings are counted as well, since several refused names in one
 * folder must warn once and not once per file. Scripted answers are used up in order, so they have
 * to be queued before the command that asks.
 */
#include "organizer/TKROrgThumbnailViewController.h"

#include "FakeAppDelegate.h"
#include "FakeOrgModeView.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include "foundation/PhotoGridCells.h"
#include "organizer/OrgPageStripKeys.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRPirolexCollaboItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Answers the list's open panels from a script and records the types asked.
struct PanelAppDelegate : testsupport::FakeAppDelegate {
    bool isPirolexCollabo() const override { return collaborating; }
    // Each call uses up one answer; with none left it returns nullopt, which the list treats as a
    // cancelled panel.
    std::optional<OpenPanelChoice> openPanel(int type, const QString&) override
    {
        types.append(type);
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool collaborating = false;
    QList<int> types;
    std::deque<std::optional<OpenPanelChoice>> answers;
};

class OrgListAddingTest : public ::testing::Test {
protected:
    // The delegate is installed before the list is built and stays so until the list is gone; the
    // destructor drops the list first rather than rely on the order of the members.
    OrgListAddingTest() : m_installed(&m_app)
    {
        m_list = makeFakeOrgList(m_views);
    }
    ~OrgListAddingTest() override { m_list.reset(); }

    QString makeDir(const QString& relative)
    {
        const QString path = m_dir.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    QString makePhoto(const QString& relative)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(path, "JPEG")) << relative.toStdString();
        return path;
    }
    // Unlike makePhoto this creates no folders, so the parent must exist. The file is closed, and
    // so written out, when the QFile leaves scope.
    QString makePdf(const QString& relative)
    {
        const QString path = m_dir.filePath(relative);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n");
        return path;
    }
    // Lets the worker the list started finish and serves its requests.
    void settle() { settleOrgList(*m_list); }
    // Sorted, because the order in which photos arrive is not what these tests check. Expected
    // lists must follow the same order, so top/sub/deeper/three.jpg comes before top/sub/two.jpg.
    QStringList listed() const
    {
        QStringList names;
        for (const auto& item : m_views[0]->items)
            names.append(QDir(m_dir.path()).relativeFilePath(item->filePath()));
        names.sort();
        return names;
    }
    QStringList relative(QStringList paths) const
    {
        for (QString& path : paths)
            path = QDir(m_dir.path()).relativeFilePath(path);
        paths.sort();
        return paths;
    }
    AppDelegateServices::OpenPanelChoice folderChoice(const QString& path, bool subFolders)
    {
        AppDelegateServices::OpenPanelChoice choice;
        choice.selectPath = path;
        choice.isAddSubFolder = subFolders;
        return choice;
    }
    // Adds one for each alert whose text is the warning about special characters; the questions
    // about folders are told apart by their title in questionCount.
    int warningCount() const
    {
        int count = 0;
        for (const auto& alert : scriptedUi().alerts())
            count += alert.message == platform::localized(QStringLiteral("STR_FILE_OPEN_FOLDER_WARNING_SPECIAL_TEKENS"));
        return count;
    }
    int questionCount() const
    {
        int count = 0;
        for (const auto& alert : scriptedUi().alerts())
            count += alert.title == platform::localized(QStringLiteral("STR_COMMON_CONFIRMATION"));
        return count;
    }

    QTemporaryDir m_dir;
    PanelAppDelegate m_app;
    AppDelegateServices::Scoped m_installed;
    std::array<FakeOrgModeView*, 5> m_views{};
    std::unique_ptr<TKROrgThumbnailViewController> m_list;
};

TEST_F(OrgListAddingTest, FolderButtonChecksCharactersAndFollowsTheSubFolderBox)
{
    // The colon here and the ?, | and * in later names need a file system that allows them, or
    // making the files already fails.
    const QString colon = makeDir(QStringLiteral("a:b"));
    makePhoto(QStringLiteral("a:b/p.jpg"));
    scriptedUi().expectAlert(0);
    m_app.answers.push_back(folderChoice(colon, false));
    m_list->folderRefer();
    settle();
    EXPECT_EQ(m_app.types, QList<int>{12});
    EXPECT_EQ(warningCount(), 1);
    EXPECT_TRUE(listed().isEmpty());
    scriptedUi().reset();

    const QString top = makeDir(QStringLiteral("top"));
    makePhoto(QStringLiteral("top/one.jpg"));
    makePhoto(QStringLiteral("top/what?.jpg"));
    makePhoto(QStringLiteral("top/bad|.jpg"));
    makePhoto(QStringLiteral("top/sub/two.jpg"));
    makePhoto(QStringLiteral("top/sub/deeper/three.jpg"));
    // Stays out even with the box on: the walk does not enter hidden folders.
    makePhoto(QStringLiteral("top/.hidden/four.jpg"));
    makePdf(QStringLiteral("top/doc.pdf"));

    struct Row {
        const char* name;
        bool subFolders;
        QStringList expected;
    };
    const std::vector<Row> rows = {
        {"box off: own photos only", false, {QStringLiteral("top/one.jpg")}},
        {"box on: every level, no question", true,
         {QStringLiteral("top/one.jpg"), QStringLiteral("top/sub/deeper/three.jpg"), QStringLiteral("top/sub/two.jpg")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both rows must start from an empty list and without recorded alerts, or photos and
        // warnings of the first row would count in the second.
        m_list->deleteAll();
        settle();
        scriptedUi().reset();
        // One warning for both refused names.
        scriptedUi().expectAlert(0);
        m_app.answers.push_back(folderChoice(top, row.subFolders));
        m_list->folderRefer();
        settle();
        EXPECT_EQ(listed(), row.expected);
        EXPECT_EQ(warningCount(), 1);
        EXPECT_EQ(questionCount(), 0);
    }
    scriptedUi().reset();

    // A cancelled panel does nothing.
    m_list->folderRefer();
    EXPECT_TRUE(scriptedUi().alerts().isEmpty());
}

TEST_F(OrgListAddingTest, FolderButtonWalksALinkCycleOnce)
{
    const QString top = makeDir(QStringLiteral("loop"));
    makePhoto(QStringLiteral("loop/one.jpg"));
    makePhoto(QStringLiteral("loop/in/two.jpg"));
    // back leads from loop/in to loop itself; a walk that did not remember where it has been would
    // come through the same photos again and again. The second link has an image suffix but no
    // file behind it.
    ASSERT_TRUE(QFile::link(top, m_dir.filePath(QStringLiteral("loop/in/back"))));
    ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("loop/nowhere")),
                            m_dir.filePath(QStringLiteral("loop/broken.jpg"))));

    m_app.answers.push_back(folderChoice(top, true));
    m_list->folderRefer();
    settle();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("loop/in/two.jpg"), QStringLiteral("loop/one.jpg")}));

    // The drop walk with every folder allowed.
    scriptedUi().expectAlert(1);
    bool out = false;
    // One scripted answer is enough: 1 takes the folder in with everything below it, so the link
    // back raises no further question.
    const QStringList found = TKROrgThumbnailViewController::imageFilePathsWithDirectory(
        foundation::photogrid::collectDroppedPaths({top}), false, true, out);
    EXPECT_EQ(relative(found), (QStringList{QStringLiteral("loop/in/two.jpg"), QStringLiteral("loop/one.jpg")}));
    EXPECT_FALSE(out);
}

TEST_F(OrgListAddingTest, DropQuestionAnswersSkipWalkOrWalkSilently)
{
    const QString drop = makeDir(QStringLiteral("drop"));
    makePhoto(QStringLiteral("drop/own.jpg"));
    makePhoto(QStringLiteral("drop/a/skipped.jpg"));
    makePhoto(QStringLiteral("drop/b/walked.jpg"));
    makePhoto(QStringLiteral("drop/b/inner/asked.jpg"));
    makePhoto(QStringLiteral("drop/c/silent.jpg"));
    makePhoto(QStringLiteral("drop/c/below/silent2.jpg"));
    makePdf(QStringLiteral("drop/doc|.pdf"));

    // a: third button (skip); b: first (walk, ask below); b/inner: first; c: second (all).
    for (int answer : {2, 0, 0, 1})
        scriptedUi().expectAlert(answer);
    bool out = false;
    // The answers fit a walk that goes down before it goes on: a, b, b/inner, then c. c/below is
    // not asked about, which leaves 4 alerts for 5 subfolders.
    const QStringList found = m_list->imageFilePathsOfDrop(foundation::photogrid::collectDroppedPaths({drop}), out);
    EXPECT_EQ(relative(found), (QStringList{QStringLiteral("drop/b/inner/asked.jpg"), QStringLiteral("drop/b/walked.jpg"),
                                            QStringLiteral("drop/c/below/silent2.jpg"), QStringLiteral("drop/c/silent.jpg"),
                                            QStringLiteral("drop/own.jpg")}));
    // The PDF is passed over before its name is judged.
    EXPECT_FALSE(out);
    ASSERT_EQ(scriptedUi().alerts().size(), 4);
    EXPECT_TRUE(scriptedUi().alerts()[0].message.contains(m_dir.filePath(QStringLiteral("drop/a"))));
    EXPECT_TRUE(scriptedUi().alerts()[2].message.contains(m_dir.filePath(QStringLiteral("drop/b/inner"))));
    scriptedUi().reset();

    // A folder holding only a hidden folder asks nothing.
    const QString hidden = makeDir(QStringLiteral("quiet/.secret"));
    makePhoto(QStringLiteral("quiet/.secret/x.jpg"));
    const QStringList none =
        m_list->imageFilePathsOfDrop(foundation::photogrid::collectDroppedPaths({QFileInfo(hidden).path()}), out);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(scriptedUi().alerts().isEmpty());

    // A bad name of a photo sets the out flag.
    const QString bad = makePhoto(QStringLiteral("odd/why?.jpg"));
    // Put back to false, so that only this drop can set it.
    out = false;
    EXPECT_TRUE(m_list->imageFilePathsOfDrop({bad}, out).isEmpty());
    EXPECT_TRUE(out);
}

TEST_F(OrgListAddingTest, PdfWithBarWarnsThroughTheFolderButtonOnly)
{
    // The folder button judges names before it sorts out the PDFs, so x|y.pdf warns although no
    // PDF is listed; the drop in the test above stays silent about such a name.
    const QString folder = makeDir(QStringLiteral("docs"));
    makePdf(QStringLiteral("docs/x|y.pdf"));
    makePdf(QStringLiteral("docs/plain.pdf"));
    scriptedUi().expectAlert(0);
    m_app.answers.push_back(folderChoice(folder, false));
    m_list->folderRefer();
    settle();
    EXPECT_EQ(warningCount(), 1);
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(OrgListAddingTest, FileButtonRefusesPathsWithBadFolders)
{
    const QString good = makePhoto(QStringLiteral("fine/good.jpg"));
    const QString star = makePhoto(QStringLiteral("st*r/bad.jpg"));
    const QString hidden = makePhoto(QStringLiteral("fine/.hidden.jpg"));
    AppDelegateServices::OpenPanelChoice choice;
    // Four cases in one choice: a good name under a bad folder, a proper photo, a hidden file and
    // a file that does not exist. One photo is listed and one warning comes out.
    choice.selectPathArray = {star, good, hidden, m_dir.filePath(QStringLiteral("fine/gone.jpg"))};
    m_app.answers.push_back(choice);
    scriptedUi().expectAlert(0);
    m_list->fileRefer();
    settle();
    EXPECT_EQ(m_app.types, QList<int>{13});
    EXPECT_EQ(listed(), QStringList{QStringLiteral("fine/good.jpg")});
    EXPECT_EQ(warningCount(), 1);
}

TEST_F(OrgListAddingTest, PageStripAndCollaborationPhotosAreListed)
{
    const QString strip = makePhoto(QStringLiteral("strip.jpg"));
    // The item is given only its path; the list hears of it through the notification, not by a
    // direct call.
    auto item = std::make_shared<TKROrgThumbnailItem>();
    item->setImageFilePath(strip);
    platform::NotificationCenter::defaultCenter().post(
        organizer::kOrganizerCreateThumbnailNotification, nullptr,
        {{organizer::kOrgThumbnailItemsKey, QVariant::fromValue(TKROrgThumbnailViewController::ItemList{item})}});
    settle();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("strip.jpg")});

    TKRPirolexCollaboItem record;
    record.setFilePath(makePhoto(QStringLiteral("prx.jpg")));
    // Set as a code and read back in degrees: 2 becomes 90.0, and 90 is the rotation the listed
    // item must have.
    record.setAngle(2);
    record.setCategory(QStringLiteral("Day 1"));
    record.setLable(TKRPirolexCollaboItem::LabelRed);
    record.setKeywords();
    ASSERT_DOUBLE_EQ(record.angle(), 90.0);
    AppDelegateState& state = AppDelegateState::sharedInstance();
    // The state is shared by the whole process, so the old value is kept and put back before the
    // next ASSERT; a failed ASSERT leaves the test at once and would skip a later restore.
    const QVariantMap saved = state.pirolexInfoDict();
    state.setPirolexInfoDict({{settings::kPirolexFileArray, QVariantList{QVariant::fromValue(record)}}});
    // Stays on through settle, so that the list sees the collaboration until adding is finished.
    m_app.collaborating = true;
    m_list->addImageFromPirolex();
    settle();
    m_app.collaborating = false;
    state.setPirolexInfoDict(saved);
    TKROrgThumbnailViewController::ItemPtr listedRecord;
    for (const auto& entry : m_views[0]->items)
        if (entry->filePath() == record.filePath())
            listedRecord = entry;
    ASSERT_TRUE(listedRecord);
    EXPECT_EQ(listedRecord->rotate(), 90);
    EXPECT_EQ(listedRecord->pirolexCategoryName(), QStringLiteral("Day 1"));
    // An absent keyword list and an empty one compare as equal here.
    EXPECT_EQ(listedRecord->pirolexKeywords().value_or(QStringList()), record.keywords());
}

} // namespace

/*
 * Checks that an album can be rebuilt from the page cache files an earlier album left behind, or
 * that one alert reports why not. The fixture writes a book spec, opens it once so its pages are
 * cached, and then runs the task, which gets no arguments and finds its input through the user
 * defaults. So the defaults, the spec and the cache must all be in place before recover() is
 * called.
 */
#include "project/ui/RecoveryProjectPIController.h"

#include "BookFixtures.h"
#include "BoxTestSupport.h"

#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

#include <QPushButton>

using namespace bookfixtures;

namespace {

class Recovery : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        m_objects.mode = 3;
        // Relative to TKRUtils::xmlRootFolderPath(), which leaveCache() puts in front of the same
        // text.
        platform::UserDefaults::standard().setValue(settings::kBookSpecFilePath, QStringLiteral("/book.xml"));
        platform::UserDefaults::standard().setValue(settings::kCurrentSaveMode, 4);
    }

    // The book spec of the given page count at "/book.xml".
    static void writeBook(int pages)
    {
        writeSpec(QStringLiteral("book.xml"), bookSpec("<files>" + dataFile("P") + "</files>" + pageSet("ALL", pages)));
    }

    // An earlier run's book of the given pages, each page's cache file written.
    static void leaveCache(int pages)
    {
        writeBook(pages);
        auto earlier = TKRAlbumObject::albumWithSpecXml(TKRUtils::xmlRootFolderPath() + QStringLiteral("/book.xml"));
        ASSERT_TRUE(earlier);
        // The cache files outlive this album. Without the wait, a test could cut or replace a page
        // file that is still to be written.
        earlier->waitForPageCashWrites();
    }

    static QString localized(const char* key) { return platform::LocalizedStrings::localized(QLatin1String(key)); }

    // Runs the task; the buttons it showed at the start go to shownButtons.
    static std::shared_ptr<TKRAlbumObject> recover(bool* anyButtonShown = nullptr)
    {
        RecoveryProjectPIController task;
        task.exec();
        if (anyButtonShown) {
            *anyButtonShown = false;
            // isHidden() is true just for a button hidden explicitly. isVisible() would be false
            // for all of them here, since exec() has already closed their window.
            for (const QPushButton* button : task.findChildren<QPushButton*>())
                *anyButtonShown = *anyButtonShown || !button->isHidden();
        }
        EXPECT_FALSE(task.isVisible());
        return task.outputAlbum();
    }

    boxtest::FakeAlbum m_objects;
    // Declared after m_objects so that it is destroyed first and stops pointing at the album
    // before that goes.
    ObjectsAlbumServices::Scoped m_objectsGuard{&m_objects};
};

} // namespace

TEST_F(Recovery, RebuildsTheBookUntitledInTheRecordedModeWithoutButtons)
{
    leaveCache(3);
    bool anyButtonShown = true;
    const auto album = recover(&anyButtonShown);
    ASSERT_TRUE(album);
    EXPECT_FALSE(anyButtonShown);
    EXPECT_EQ(album->getPageArray().size(), 3);
    EXPECT_EQ(album->saveMode(), foundation::PackagedImages);
    EXPECT_EQ(album->albumFilePath(), localized("STR_COMMON_UNTITLED"));
    EXPECT_TRUE(scriptedUi().alerts().isEmpty());
    for (qsizetype i = 0; i < 3; ++i)
        EXPECT_EQ(album->getPageArray().at(i)->getPageNum(), i);
}

TEST_F(Recovery, FailsWithOneAlertOnAnyCacheItCannotUse)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const QList<Case> cases = {
        {"cache of 5 pages, spec of 10",
         [] {
             leaveCache(5);
             writeBook(10);
         }},
        {"truncated page file",
         [] {
             leaveCache(3);
             const QString second = TKRAlbumObject::pageCashName(1);
             const QByteArray bytes = testsupport::readFile(second);
             // More than 8 bytes, so the half kept below is at least 4 bytes: a cut file, not an
             // empty one.
             ASSERT_GT(bytes.size(), 8);
             ASSERT_TRUE(testsupport::writeFile(second, bytes.left(bytes.size() / 2)));
         }},
        {"foreign page file",
         [] {
             leaveCache(3);
             ASSERT_TRUE(testsupport::writeFile(TKRAlbumObject::pageCashName(2), "not an archive"));
         }},
        {"spec gone", [] { leaveCache(2); QFile::remove(TKRUtils::xmlRootFolderPath() + "/book.xml"); }},
        {"spec outside the definitions",
         [] {
             leaveCache(2);
             platform::UserDefaults::standard().setValue(settings::kBookSpecFilePath, QStringLiteral("/../book.xml"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Page files of the case before would otherwise remain, such as pages 4 and 5 of the first
        // case beside a book of three.
        TKRAlbumObject::deletePageCash();
        c.arrange();
        // Alerts add up over the loop, so each case is measured against the count before it.
        const qsizetype before = scriptedUi().alerts().size();
        scriptedUi().expectAlert(0);
        EXPECT_FALSE(recover());
        const auto alerts = scriptedUi().alerts();
        ASSERT_EQ(alerts.size(), before + 1);
        EXPECT_EQ(alerts.last().title, localized("STR_ERROR_PROJECT_TITLE"));
        EXPECT_EQ(alerts.last().message, localized("STR_ERROR_PROJECT_OPEN"));
        EXPECT_EQ(alerts.last().buttons, QStringList{localized("STR_ERROR_PROJECT_OK_BTN")});
        // The last case changes the path; each round ends with the usual one.
        platform::UserDefaults::standard().setValue(settings::kBookSpecFilePath, QStringLiteral("/book.xml"));
    }
}

#include "app/windows/AppKeys.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/BookKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationKeys.h"

#include "LaunchFixture.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace launchtest;

namespace {

unsigned posixMode(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0xFFFF;
}

class Launch : public LaunchFixture {
public:
    // Every "OpenPage" posted, as its object ("none" without one).
    void observeOpenPage()
    {
        platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
        m_openPage = platform::ObserverGuard(
            center, center.addObserver(book::kOpenPage, nullptr, [this](const platform::Notification& n) {
                const QVariant pages = n.userInfo.value(platform::kNotificationObjectKey);
                calls.log << QStringLiteral("OpenPage ")
                        + (pages.isValid() ? QString::number(pages.toList().value(0).toLongLong()) : "none");
            }));
    }

    qsizetype position(const QString& entry) const { return calls.log.indexOf(entry); }
    // The first entry that begins so.
    qsizetype positionOf(const QString& prefix) const
    {
        for (qsizetype i = 0; i < calls.log.size(); ++i)
            if (calls.log[i].startsWith(prefix))
                return i;
        return -1;
    }

private:
    platform::ObserverGuard m_openPage;
};

} // namespace

TEST_F(Launch, FirstLaunchCopiesTheTreeAndLocalisesItWithoutPresetQuestionOrRename)
{
    // A preferences file nobody can read counts as absent.
    for (const bool corruptPreferences : {false, true}) {
        SCOPED_TRACE(corruptPreferences);
        if (corruptPreferences) {
            TearDown();
            SetUp();
            testsupport::writeFile(TKRUtils::userDefaultsPlistPath(), "<plist><dict><key>x");
            platform::UserDefaults::standard().reload();
        }
        // A folder named with an old category text is left alone on a first launch.
        testsupport::writeFile(installed + QStringLiteral("/Template/Old B/x.ini"), "x");
        TKRAppllicationDelegate& d = launch();
        ASSERT_FALSE(d.isTerminating());

        for (const char* folder : {"Template/Text A", "Template/Text B", "Template/#NO_TEXT", "Template/Old B",
                                   "Mask/Mask A", "SloppyBorders/Border A", "GuideLine/Guide A", "PageTpl/Page A",
                                   "Board", "Illust", "TemplateAL", "LayoutSet", "ProductImage", "TKRPageCache"})
            EXPECT_TRUE(QFileInfo(user(QLatin1String(folder))).isDir()) << folder;
        EXPECT_EQ(testsupport::readFile(user("Template/Text A/a.ini")), "installed");
        EXPECT_TRUE(QFileInfo::exists(TKRUtils::systemSettingTKRFilePath()));
        EXPECT_EQ(posixMode(user("Template/Text A")), 0755u);
        EXPECT_EQ(posixMode(user("Template/Text A/a.ini")), 0644u);
        EXPECT_EQ(posixMode(TKRUtils::systemSettingTKRFilePath()), 0644u);

        const QVariantMap presets = TKRUtils::imageEffects().value_or(QVariantMap());
        EXPECT_EQ(presets.value("EffectNameDropShadow").toList().value(0).toMap().value("name"), "Soft shadow");
        EXPECT_TRUE(presets.value("EffectNameInvisible").toList().isEmpty());
        EXPECT_TRUE(presets.contains("EffectNameInvisible"));

        EXPECT_TRUE(ui.requests.isEmpty()) << "no question on a first launch";
        EXPECT_FALSE(d.isReturnPreset());
        EXPECT_FALSE(d.isRenameTemplateFolder());
        EXPECT_EQ(platform::UserDefaults::standard().string("module_version"), QCoreApplication::applicationVersion());
        // The store reads the copied definition files.
        ASSERT_TRUE(store().officeInfoList().has_value());
        EXPECT_EQ(store().officeInfoList()->size(), 1);
        EXPECT_EQ(TKRSystemValues::sharedInstance().stringFromCharset("#TPL_A"), "Text A");
        // The identity is asked for once the office is known.
        EXPECT_EQ(modalTitles.size(), 1);
        // The starting folder of the photo lists.
        EXPECT_EQ(store().configurationData(TKRConfigurationData::kOrganizerInfo,
                                            TKRConfigurationData::OrganizerInfoKey::dirPath),
                  QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    }
}

TEST_F(Launch, EveryStepRunsInTheLaunchOrder)
{
    launch();
    // The submenus get their texts before the initial movement.
    const QStringList order = {"menu texts",          "submenu texts",         "JPEG items",
                               "splash shown",        "application update",    "definition update",
                               "template cache emptied", "template cache rebuilt", "property window shown",
                               "tool palette placed 1", "align palette placed 1", "palettes placed from",
                               "splash hidden",       "page cache deleted",    "start window"};
    qsizetype previous = -1;
    for (const QString& step : order) {
        SCOPED_TRACE(step.toStdString());
        const qsizetype at = positionOf(step);
        EXPECT_GT(at, previous);
        previous = at;
    }
    EXPECT_TRUE(delegate().isInitialized());
    // The layout the palettes were placed from is stored.
    EXPECT_TRUE(platform::UserDefaults::standard().dictionary("windowsInfo").contains("dockingWindow"));
}

TEST_F(Launch, MissingFoldersAreRepairedAtTheNextLaunch)
{
    launch();
    ASSERT_TRUE(QDir(user("Mask")).removeRecursively());
    testsupport::writeFile(user("root/received.xml"), "from a definition update");
    ASSERT_TRUE(QFile::remove(user("root/office.xml")));

    launch();
    // The mask folder is back, with its category texts; the definition folder was replaced whole.
    EXPECT_TRUE(QFileInfo(user("Mask/Mask A")).isDir());
    EXPECT_FALSE(QFileInfo::exists(user("Mask/#MASK_A")));
    EXPECT_TRUE(QFileInfo::exists(user("root/office.xml")));
    EXPECT_FALSE(QFileInfo::exists(user("root/received.xml")));
    EXPECT_TRUE(ui.requests.isEmpty());
}

TEST_F(Launch, FolderFailuresAlertAndEndTheRun)
{
    struct Case {
        const char* name;
        std::function<void(Launch&)> prepare;
        const char* messageKey;
        std::function<QString(Launch&)> path;
    };
    const Case cases[] = {
        {"a file named like the user root",
         [](Launch& t) { testsupport::writeFile(t.userRoot(), "not a folder"); }, "STR_APPLICATION_FAILED_MSG",
         [](Launch& t) { return t.userRoot(); }},
        {"no settings file anywhere",
         [](Launch& t) {
             for (const char* lang : {"EN", "JA"})
                 QFile::remove(t.installed + QStringLiteral("/TKRSystem_%1.tkr").arg(QLatin1String(lang)));
         },
         "STR_APPLICATION_FAILED_CREATE_SETTINGFILE_MSG", [](Launch&) { return TKRUtils::systemSettingTKRFilePath(); }},
        {"no installed tree", [](Launch& t) { QDir(t.installed).removeRecursively(); }, "STR_APPLICATION_FAILED_MSG",
         [](Launch& t) { return t.installed; }},
        {"a file where a material folder must be",
         [](Launch& t) {
             t.launch();
             QDir(t.user("Board")).removeRecursively();
             testsupport::writeFile(t.user("Board"), "x");
         },
         "STR_APPLICATION_FAILED_CREATE_FOLDER_MSG", [](Launch& t) { return t.user("Board"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.prepare(*this);
        ui.requests.clear();
        calls.log.clear();
        TKRAppllicationDelegate& d = launch();
        EXPECT_TRUE(d.isTerminating());
        ASSERT_EQ(ui.requests.size(), 1);
        EXPECT_EQ(ui.requests[0].title, platform::LocalizedStrings::localized("STR_APPLICATION_FAILED_TITLE"));
        EXPECT_EQ(ui.requests[0].message,
                  platform::LocalizedStrings::localized(QLatin1String(c.messageKey)).replace("%@", c.path(*this)));
        EXPECT_EQ(ui.requests[0].buttons,
                  QStringList{platform::LocalizedStrings::localized("STR_APPLICATION_FAILED_OK_BTN")});
        EXPECT_FALSE(calls.log.contains("splash shown")) << "the run went on";
    }
}

TEST_F(Launch, AnUpdateRenewsTheCopiesAndAsksAboutPresetsBeforeThePalettes)
{
    launch();
    testsupport::writeFile(user("root/received.xml"), "x");
    testsupport::writeFile(TKRUtils::systemSettingTKRFilePath(), "[UNDO]\nUPPERLIMIT=7\n");
    testsupport::writeFile(user("ProductImage/old.jpg"), "x");
    testsupport::writeFile(user("Template/Mine/own.ini"), "mine");
    testsupport::writeFile(user("Template/Text A/a.ini"), "edited");
    testsupport::writeFile(user("boxData.xml"), "<cache/>");

    ui.answers = {1}; // No: keep the materials
    TKRAppllicationDelegate& d = launchAfterUpdateFrom("1.9.0");
    EXPECT_TRUE(d.isReturnPreset());
    EXPECT_FALSE(QFileInfo::exists(user("root/received.xml")));
    EXPECT_FALSE(QFileInfo::exists(user("ProductImage/old.jpg")));
    EXPECT_EQ(testsupport::readFile(TKRUtils::systemSettingTKRFilePath()), "[UNDO]\nUPPERLIMIT=100\n");

    const QString question = QStringLiteral("alert: ") + platform::LocalizedStrings::localized("STR_WARNING_PRISET_FORMAT");
    ASSERT_GE(position(question), 0);
    EXPECT_LT(position(question), position("template cache emptied"));
    EXPECT_LT(position(question), positionOf("palettes placed from"));
    EXPECT_LT(position("splash hidden"), position(question));
    // No leaves every material as it was; the cache file is still read.
    EXPECT_EQ(testsupport::readFile(user("Template/Text A/a.ini")), "edited");
    EXPECT_EQ(testsupport::readFile(user("Template/Mine/own.ini")), "mine");
    EXPECT_TRUE(calls.log.contains("template cache read boxData.xml"));
    EXPECT_EQ(platform::UserDefaults::standard().string("module_version"), QCoreApplication::applicationVersion());
}

TEST_F(Launch, APresetResetKeepsTheUsersOwnAndReplacesChangedInstalledItems)
{
    launch();
    testsupport::writeFile(user("Template/Mine/own.ini"), "mine");
    testsupport::writeFile(user("Template/Text A/a.ini"), "edited");
    testsupport::writeFile(user("Template/Text A/mine.ini"), "mine");
    testsupport::writeFile(user("Mask/Mask A/m.png"), "edited");
    testsupport::writeFile(user("GuideLine/Guide A/g.txt"), "edited");
    testsupport::writeFile(user("boxData.xml"), "<cache/>");
    // A staging copy an earlier reset left behind.
    testsupport::writeFile(user("cache/Template/Text A/a.ini"), "an older version");

    ui.answers = {0}; // Yes
    launchAfterUpdateFrom("1.9.0");
    EXPECT_EQ(testsupport::readFile(user("Template/Text A/a.ini")), "installed");
    EXPECT_EQ(testsupport::readFile(user("Mask/Mask A/m.png")), "installed");
    EXPECT_EQ(testsupport::readFile(user("Template/Text A/mine.ini")), "mine");
    EXPECT_EQ(testsupport::readFile(user("Template/Mine/own.ini")), "mine");
    EXPECT_FALSE(QFileInfo::exists(user("Template/#TPL_A")));
    // Guide lines are not reset.
    EXPECT_EQ(testsupport::readFile(user("GuideLine/Guide A/g.txt")), "edited");
    // The cache file went, so the cache is rebuilt.
    EXPECT_FALSE(QFileInfo::exists(user("boxData.xml")));
    EXPECT_TRUE(calls.log.contains("template cache rebuilt"));
}

TEST_F(Launch, TemplateCategoriesAreRenamedOnlyFromVersionsBeforeTheRename)
{
    struct Case {
        const char* storedVersion;
        bool renamed;
    };
    for (const Case c : {Case{"2.14.9.9", true}, Case{"2.15.0.0", false}}) {
        SCOPED_TRACE(c.storedVersion);
        TearDown();
        SetUp();
        launch();
        ASSERT_TRUE(QDir(user("Template/Text B")).removeRecursively());
        testsupport::writeFile(user("Template/Old B/b.ini"), "user");
        testsupport::writeFile(user("Template/Free name/f.ini"), "user");
        ui.answers = {1};
        TKRAppllicationDelegate& d = launchAfterUpdateFrom(QLatin1String(c.storedVersion));
        EXPECT_EQ(d.isRenameTemplateFolder(), c.renamed);
        EXPECT_EQ(QFileInfo(user("Template/Text B")).isDir(), c.renamed);
        EXPECT_EQ(QFileInfo(user("Template/Old B")).isDir(), !c.renamed);
        EXPECT_TRUE(QFileInfo(user("Template/Free name")).isDir());
    }
}

TEST_F(Launch, AProjectGivenAtLaunchOpensInsideTheInitialMovement)
{
    observeOpenPage();
    project.cacheExists = true; // never asked about when a file opens the run
    const QString path = base + QStringLiteral("/Book.VD2");
    launch({path});
    ASSERT_EQ(opened, QList<bool>{true});
    EXPECT_LT(position("splash hidden"), position("load Book.VD2"));
    EXPECT_LT(position("load Book.VD2"), position("OpenPage 0"));
    EXPECT_EQ(calls.log.count("splash shown"), 1) << "the initial movement ran once";
    EXPECT_FALSE(calls.log.contains("start window"));
    EXPECT_TRUE(ui.requests.isEmpty()) << "no recovery question";
    EXPECT_EQ(delegate().getAlbumObject(), project.book);
}

TEST_F(Launch, FilesHandedOverAfterTheLaunch)
{
    observeOpenPage();
    launch();
    struct Case {
        const char* file;
        bool taken;
        QStringList log; // after the launch
    };
    const QString pageWarning = "alert: " + platform::LocalizedStrings::localized("STR_WARNING_OPEN_PAGE_FILE");
    const Case cases[] = {
        {"p.vdpage", false, {pageWarning}},
        {"p.VDPAGEL", false, {pageWarning}},
        {"photo.jpg", false, {}},
        {"b.vd2p", true, {"page cache deleted", "template check b.vd2p", "load b.vd2p", "OpenPage 0"}},
        // The open book is closed first; a page-split book shows its first chosen page.
        {"s.vd2m",
         true,
         {"book closed with prompt", "page cache deleted", "template check s.vd2m", "load s.vd2m", "pages chosen",
          "OpenPage 3"}},
    };
    project.chosenPages = {3, 5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        state().setIsPirolexCollabo(true);
        calls.log.clear();
        EXPECT_EQ(delegate().application(base + QLatin1Char('/') + QLatin1String(c.file)), c.taken);
        EXPECT_EQ(calls.log, c.log);
        // Only a file that is taken ends a collaboration.
        EXPECT_EQ(state().isPirolexCollabo(), !c.taken);
    }

    // A page-split book with no page chosen opens none; a failed load still answers YES.
    project.chosenPages = {};
    calls.log.clear();
    EXPECT_TRUE(delegate().application(base + "/t.vd2m"));
    EXPECT_EQ(calls.log.last(), "OpenPage none");
    project.loads = false;
    calls.log.clear();
    EXPECT_TRUE(delegate().application(base + "/u.vd2"));
    EXPECT_FALSE(calls.log.join(',').contains("OpenPage"));

    // Closing the open book cancelled: nothing opens.
    project.loads = true;
    project.closes = false;
    delegate().setAlbumObject(project.book);
    calls.log.clear();
    EXPECT_FALSE(delegate().application(base + "/v.vd2"));
    EXPECT_EQ(calls.log, QStringList{"book closed with prompt"});

    // While a modal window is up nothing is taken.
    QDialog modal;
    QTimer::singleShot(0, &modal, [&] {
        EXPECT_FALSE(delegate().application(base + "/w.vd2"));
        modal.reject();
    });
    modal.exec();
}

TEST_F(Launch, ABookForcedToConvertChangesProductBeforeTheTemplateContinues)
{
    launch();
    albums.edited = project.book.get();
    project.book->setConvertMode(true);
    state().setIsMoveOrganizerFromTemplate(true);
    calls.log.clear();
    EXPECT_TRUE(delegate().application(base + "/t.vd2template"));
    EXPECT_EQ(albums.cancelled, 1);
    EXPECT_LT(position("product changed"), position("organizer made"));
    EXPECT_TRUE(calls.log.contains("three stages 1"));
    EXPECT_TRUE(calls.log.contains("organizer other book 1"));
    EXPECT_EQ(state().displayMode(), AppDelegateState::OrganizerMode);
}

TEST_F(Launch, RecoveryAfterAnUnfinishedRun)
{
    observeOpenPage();
    project.cacheExists = true;
    const QString question = "alert: " + platform::LocalizedStrings::localized("STR_WARNING_UNJUST_END");

    ui.answers = {0};
    launch();
    EXPECT_LT(position(question), position("book recovered"));
    EXPECT_LT(position("book recovered"), position("OpenPage 0"));
    EXPECT_FALSE(calls.log.contains("start window"));
    EXPECT_FALSE(calls.log.contains("page cache deleted"));

    for (const bool recovers : {true, false}) {
        SCOPED_TRACE(recovers);
        // No, or a recovery that fails: the cache goes and the start window shows.
        ui.answers = {recovers ? 1 : 0};
        project.recovers = recovers;
        calls.log.clear();
        launch();
        EXPECT_FALSE(calls.log.contains("OpenPage 0"));
        EXPECT_LT(position("page cache deleted"), position("start window"));
    }
}

TEST_F(Launch, TheStartWindowsChoiceStartsItsFlow)
{
    launch();
    struct Case {
        int code;
        const char* flow; // nullptr: nothing
    };
    for (const Case c : {Case{1, "new book 0"}, Case{2, "new book 1"}, Case{3, "open project"}, Case{4, "new book 2"},
                         Case{0, nullptr}, Case{9, nullptr}}) {
        SCOPED_TRACE(c.code);
        shell.startCode = c.code;
        calls.log.clear();
        delegate().introduceInitialOperation();
        EXPECT_EQ(calls.log, (c.flow ? QStringList{"start window", c.flow} : QStringList{"start window"}));
        EXPECT_FALSE(state().isNewAutolayout());
    }
}

TEST_F(Launch, UpdatesThatEndTheRunOrRenewTheLanguage)
{
    launch();
    for (const int status : {1, 2}) {
        SCOPED_TRACE(status);
        updates.appStatus = status;
        calls.log.clear();
        EXPECT_TRUE(launch().isTerminating());
        EXPECT_FALSE(calls.log.contains("definition update"));
        EXPECT_FALSE(calls.log.contains("start window"));
    }
    // Replaced definition files: the language and office check runs again.
    updates.appStatus = 3;
    updates.defineStatus = 1;
    calls.log.clear();
    EXPECT_FALSE(launch().isTerminating());
    EXPECT_EQ(calls.log.count("JPEG items"), 2);
    EXPECT_LT(position("definition update"), calls.log.lastIndexOf("JPEG items"));
}

TEST_F(Launch, TheHistoryKeepsOnlyTexts)
{
    launch();
    platform::UserDefaults::standard().setValue(
        "OpenedBookHistory", QVariantList{"/a.vd2", 7, QVariantMap{{"x", 1}}, "/b.vd2m", QVariantList{"/c.vd2"}});
    launch();
    EXPECT_EQ(delegate().openedBookHistoryArray(), (QStringList{"/a.vd2", "/b.vd2m"}));
    platform::UserDefaults::standard().setValue("OpenedBookHistory", "/not-a-list.vd2");
    launch();
    EXPECT_TRUE(delegate().openedBookHistoryArray().isEmpty());
}

TEST_F(Launch, QuitCancelledKeepsTheBookOtherwiseTheQuitSequenceRunsInOrder)
{
    launch();
    platform::UserDefaults::standard().setValue("pirolexFilePath", "/sel.pxv");
    delegate().setAlbumObject(project.book);
    project.closes = false;
    EXPECT_EQ(delegate().applicationShouldTerminate(), TKRAppllicationDelegate::TerminateCancel);
    EXPECT_EQ(delegate().getAlbumObject(), project.book);
    EXPECT_TRUE(platform::UserDefaults::standard().contains("pirolexFilePath"));

    project.closes = true;
    EXPECT_EQ(delegate().applicationShouldTerminate(), TKRAppllicationDelegate::TerminateNow);
    EXPECT_FALSE(platform::UserDefaults::standard().contains("pirolexFilePath"));

    ASSERT_NE(IslEMacGlue::host(), nullptr) << "the launch started the image kit";
    platform::UserDefaults::standard().remove("windowsInfo");
    calls.log.clear();
    delegate().applicationWillTerminate();
    EXPECT_EQ(calls.log.value(0), "template cache written, kit running 1");
    // The layout is stored after the cache, as version 6, and the kit stops last.
    platform::UserDefaults::standard().reload();
    EXPECT_EQ(platform::UserDefaults::standard().dictionary("windowsInfo").value("version").toInt(), 6);
    EXPECT_EQ(IslEMacGlue::host(), nullptr);
}

TEST_F(Launch, ARunEndedEarlyStoresNeitherCacheNorLayout)
{
    testsupport::writeFile(userRoot(), "not a folder");
    launch();
    ASSERT_TRUE(delegate().isTerminating());
    calls.log.clear();
    delegate().applicationWillTerminate();
    EXPECT_TRUE(calls.log.isEmpty());
    EXPECT_FALSE(platform::UserDefaults::standard().contains("windowsInfo"));
}

TEST_F(Launch, TheFileCommandsGoThroughTheProjectFlows)
{
    launch();
    calls.log.clear();
    delegate().newBook();
    EXPECT_EQ(calls.log, QStringList{"new book 0"});

    calls.log.clear();
    EXPECT_TRUE(delegate().closeBook()) << "no book to close";
    EXPECT_TRUE(calls.log.isEmpty());

    delegate().setAlbumObject(project.book);
    project.closes = false;
    EXPECT_FALSE(delegate().closeBook());
    EXPECT_EQ(delegate().getAlbumObject(), project.book);
    project.closes = true;
    EXPECT_TRUE(delegate().closeBook());
    EXPECT_EQ(delegate().getAlbumObject(), nullptr);
    EXPECT_EQ(calls.log, (QStringList{"book closed with prompt", "book closed with prompt"}));
}

TEST_F(Launch, ActivationChangesReachThePalettesAndTheAboutPanel)
{
    launch();
    struct Case {
        Qt::ApplicationState from;
        Qt::ApplicationState to;
        QStringList log;
    };
    const QStringList resign = {"palettes resign", "about resign"};
    const Case cases[] = {
        {Qt::ApplicationInactive, Qt::ApplicationActive, {"palettes become active"}},
        {Qt::ApplicationActive, Qt::ApplicationInactive, resign},
        {Qt::ApplicationActive, Qt::ApplicationSuspended, resign},
        {Qt::ApplicationActive, Qt::ApplicationHidden, {}},
        {Qt::ApplicationHidden, Qt::ApplicationInactive, resign},
        {Qt::ApplicationHidden, Qt::ApplicationActive, resign + QStringList{"palettes become active"}},
        {Qt::ApplicationActive, Qt::ApplicationActive, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.from).arg(c.to).toStdString());
        delegate().applicationStateChanged(c.from);
        calls.log.clear();
        delegate().applicationStateChanged(c.to);
        EXPECT_EQ(calls.log, c.log);
    }
}

TEST_F(Launch, HandedOverSelectionsAndCommandsReachTheirHandlers)
{
    FakePirolex pirolex(calls, [this]() -> AppDelegateState& { return state(); });
    AppPirolexServices::Scoped pirolexSlot(&pirolex);
    // Before the launch registers its observers nothing is taken.
    newRun().interprocessCommunication({{"commands", QStringList{"/a.pxv"}}});
    EXPECT_TRUE(calls.log.isEmpty());

    launch();
    calls.log.clear();
    delegate().interprocessCommunication({{"commands", QStringList{"/a.pxv"}}});
    platform::NotificationCenter::defaultCenter().post(appkeys::kToolPreview);
    platform::NotificationCenter::defaultCenter().post(appkeys::kRebuildCacheOfBoxData);
    EXPECT_EQ(calls.log, (QStringList{"selection handed over /a.pxv", "preview", "template cache rebuilt"}));

    // A selection file opened: unreadable, it is reported and nothing opens.
    const QString selection = base + QStringLiteral("/s.pxv");
    testsupport::writeFile(selection, "{}");
    pirolex.readable = false;
    calls.log.clear();
    EXPECT_FALSE(delegate().application(selection));
    EXPECT_EQ(calls.log.last(), "alert: " + platform::LocalizedStrings::localized("STR_PIROLEX_INCORECT_PIROLEX_FILE"));
    // Readable: the collaboration starts with its own start window.
    pirolex.readable = true;
    calls.log.clear();
    EXPECT_TRUE(delegate().application(selection));
    EXPECT_EQ(calls.log, (QStringList{"collaboration 0", "selection file s.pxv", "selection read", "collaboration 1",
                                      "page cache deleted", "palette tab 16 \"\" -1", "collaboration start window"}));
}

/*
 * Drives the launch of a TKRAppllicationDelegate in tests, against fakes and a temporary installed
 * tree. The fakes share one Calls log by reference, so a single list shows the order of steps
 * across all of them, while their public fields decide what they answer. LaunchFixture prepares
 * files and environment in SetUp, newRun() builds state, store and delegate over them, and
 * launch() runs both halves of the launch while a ModalCloser rejects the dialogs. Set a fake's
 * answers before launch(), and call newRun() or launch() before delegate(), state() or store(),
 * which dereference pointers that are empty until then.
 */
#pragma once

#include "app/services/AppMenuServices.h"
#include "app/services/AppPirolexServices.h"
#include "app/services/AppProjectServices.h"
#include "app/services/AppShellWindowServices.h"
#include "app/services/AppTemplateCacheServices.h"
#include "app/services/AppUpdateServices.h"
#include "foundation/IslEMacGlue.h"
#include "platform/ApplicationIdentity.h"
#include "platform/PropertyList.h"
#include "platform/UiServices.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemValues.h"

#include "SettingsFixtures.h"
#include "AppFakes.h"
#include "ModalAnswers.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>

#include <deque>

namespace launchtest {

using appfakes::Calls;

// Records every question in the call log and answers from a queue (the first
// button when the queue is empty).
class RecordingUi : public platform::UiServices {
public:
    explicit RecordingUi(Calls& calls)
        : m_calls(calls)
    {
    }
    // The message goes to the shared log and the whole request to requests, so a test can check
    // both the order and the details. Answers are taken from the front: with answers {1, 0} the
    // first alert returns button 1, the second button 0, and a third whatever button a default
    // AlertAnswer holds.
    platform::AlertAnswer alert(const platform::AlertRequest& request) override
    {
        m_calls.log << QStringLiteral("alert: ") + request.message;
        requests.append(request);
        platform::AlertAnswer answer;
        if (!answers.empty()) {
            answer.button = answers.front();
            answers.pop_front();
        }
        return answer;
    }
    // Both panels return nothing, as if cancelled, and leave no trace in the log or in requests.
    QStringList openPanel(const platform::OpenPanelRequest&) override { return {}; }
    QString savePanel(const platform::SavePanelRequest&) override { return {}; }

    std::deque<int> answers;
    QList<platform::AlertRequest> requests;

private:
    // The log must outlive the fake. In LaunchFixture it comes from a base class, which is
    // constructed before the fakes and destroyed after them.
    Calls& m_calls;
};

// Shows no window: the calls become log lines, and the start window returns at once with
// startCode.
class FakeShellWindows : public AppShellWindowServices {
public:
    explicit FakeShellWindows(Calls& calls)
        : m_calls(calls)
    {
    }
    void showSplash() override { m_calls.log << "splash shown"; }
    void hideSplash() override { m_calls.log << "splash hidden"; }
    void runFontAlertWindow(const FontAlert& alert) override { m_calls.log << "font warning " + alert.message; }
    int runInitialDocOpenWindow() override
    {
        m_calls.log << "start window";
        return startCode;
    }
    void prepareAboutPanelResignActive() override { m_calls.log << "about resign"; }
    // What runInitialDocOpenWindow() returns. The launch asks for it while it runs, so a test sets
    // it beforehand.
    int startCode = 0;

private:
    Calls& m_calls;
};

// Both update checks log themselves and return the status the test has set, so a launch can be led
// through an update result without a server.
class FakeUpdates : public AppUpdateServices {
public:
    explicit FakeUpdates(Calls& calls)
        : m_calls(calls)
    {
    }
    int checkAppUpdate() override
    {
        m_calls.log << "application update";
        return appStatus;
    }
    int checkDefineFileUpdate() override
    {
        m_calls.log << "definition update";
        return defineStatus;
    }
    int appStatus = 0;
    int defineStatus = 0;

private:
    Calls& m_calls;
};

// Keeps no templates. The log lines tell whether the cache was emptied, read from a file, rebuilt
// or written, and in which order.
class FakeTemplateCache : public AppTemplateCacheServices {
public:
    explicit FakeTemplateCache(Calls& calls)
        : m_calls(calls)
    {
    }
    void resetBoxTemplateArray() override { m_calls.log << "template cache emptied"; }
    void readBoxTemplateDataXML(const QString& path) override
    {
        // Just the file name is logged, so that an expected line does not depend on the temporary
        // folder of the test.
        m_calls.log << "template cache read " + QFileInfo(path).fileName();
    }
    void readBoxTemplateData() override { m_calls.log << "template cache rebuilt"; }
    void writeBoxTemplateDataXML() override
    {
        // The host is looked up at the moment of writing, and the flag prints as 1 or 0. This pins
        // the order of steps: a write made while no host exists ends in "kit running 0".
        m_calls.log << QStringLiteral("template cache written, kit running %1").arg(IslEMacGlue::host() != nullptr);
    }

private:
    Calls& m_calls;
};

// Plays the project side of the launch. Unlike the other fakes it also acts on the run, putting a
// book into the delegate or taking it out, and setting a flag in the state. newRun() points
// delegate and state at the current objects.
class FakeProject : public AppProjectServices {
public:
    explicit FakeProject(Calls& calls)
        : m_calls(calls)
    {
    }
    // With closes set to false this acts like a user who keeps the book: the call is logged, the
    // delegate's book stays and the caller gets false.
    bool deleteAlbumObject() override
    {
        m_calls.log << "book closed with prompt";
        if (closes && delegate)
            delegate->setAlbumObject(nullptr);
        return closes;
    }
    void checkOpenProject(const QString& path) override { m_calls.log << "template check " + QFileInfo(path).fileName(); }
    void checkOpenProjectInSplitPageFormat(const QString& path) override
    {
        // Sets the flag both ways, so a later file of another type clears it again. The suffix is
        // what follows the last dot, in any case: "a.VD2M" gives true, "a.vd2" false. state has no
        // null check here, so newRun() must have run.
        state->setOpenPageSplitFormatProject(QFileInfo(path).suffix().compare("vd2m", Qt::CaseInsensitive) == 0);
    }
    bool loadAlbumObject(const QString& path, qint64* saveFormatVersion) override
    {
        m_calls.log << "load " + QFileInfo(path).fileName();
        // A failed load returns before the version is written and before the delegate gets a book,
        // so both stay as they were; the attempt is still in the log.
        if (!loads)
            return false;
        *saveFormatVersion = version;
        if (delegate)
            delegate->setAlbumObject(book);
        return true;
    }
    QList<qint64> openPageSplitProject(const QString&) override
    {
        m_calls.log << "pages chosen";
        return chosenPages;
    }
    void convertBookType() override { m_calls.log << "product changed"; }
    bool existCashData() override { return cacheExists; }
    void deletePageCash() override { m_calls.log << "page cache deleted"; }
    // Reports the result without giving the delegate a book, unlike loadAlbumObject().
    bool createAlbumObjectWithCashData() override
    {
        m_calls.log << "book recovered";
        return recovers;
    }
    void createNewProjectWith(int mode) override { m_calls.log << QStringLiteral("new book %1").arg(mode); }
    void openProject() override { m_calls.log << "open project"; }

    TKRAppllicationDelegate* delegate = nullptr;
    AppDelegateState* state = nullptr;
    // One book for the life of the fake. Repeated loads hand over the same object, so a test can
    // compare the delegate's book with it by pointer.
    std::shared_ptr<TKRAlbumObject> book = std::make_shared<TKRAlbumObject>();
    bool closes = true;
    bool loads = true;
    qint64 version = 24;
    QList<qint64> chosenPages;
    bool cacheExists = false;
    bool recovers = true;

private:
    Calls& m_calls;
};

// Takes a function that yields the state instead of a reference to it, because newRun() replaces
// the state object and a kept reference would dangle. The function is called each time the flag is
// set, so the flag reaches the state of the current run.
class FakePirolex : public AppPirolexServices {
public:
    FakePirolex(Calls& calls, std::function<AppDelegateState&()> state)
        : m_calls(calls)
        , m_state(std::move(state))
    {
    }
    void interprocessCommunication(const QVariantMap& userInfo) override
    {
        // The commands are joined into one entry: "a" and "b" are logged as "selection handed over
        // a,b". A missing key gives an empty list and so nothing after the last space.
        m_calls.log << "selection handed over " + userInfo.value("commands").toStringList().join(',');
    }
    bool makePirolexFileData() override
    {
        m_calls.log << "selection read";
        return readable;
    }
    void setPirolexFilePath(const QString& path) override { m_calls.log << "selection file " + QFileInfo(path).fileName(); }
    void setPirolexFlag(bool on) override
    {
        m_state().setIsPirolexCollabo(on);
        m_calls.log << QStringLiteral("collaboration %1").arg(on);
    }
    int runPirolexCollaboOpenWindow() override
    {
        m_calls.log << "collaboration start window";
        return 0;
    }
    bool readable = true;

private:
    Calls& m_calls;
    std::function<AppDelegateState&()> m_state;
};

// Logs which menu update or notification arrived. What the notification carries is ignored.
class FakeMenu : public AppMenuServices {
public:
    explicit FakeMenu(Calls& calls)
        : m_calls(calls)
    {
    }
    void localizeMenu() override { m_calls.log << "menu texts"; }
    void localizeSubMenu() override { m_calls.log << "submenu texts"; }
    void setShowExportAndReplaceJPEG() override { m_calls.log << "JPEG items"; }
    void previewNotification(const platform::Notification&) override { m_calls.log << "preview"; }
    void outputPdfNotification(const platform::Notification&) override { m_calls.log << "pdf"; }
    void convertBookTypeNotification(const platform::Notification&) override { m_calls.log << "convert"; }
    void simplePreviewNotification(const platform::Notification&) override { m_calls.log << "simple preview"; }
    void reLinkLayoutNotification(const platform::Notification&) override { m_calls.log << "relink"; }

private:
    Calls& m_calls;
};

// Closes every modal window that comes up (the identity dialog of a fresh
// home), noting its title.
class ModalCloser {
public:
    // Declared before m_answers, so the list exists before the handler can write to it and is
    // destroyed after the handler is gone.
    QStringList titles;

private:
    testsupport::ModalAnswers m_answers{[this](QWidget& modal) {
        // Windows that are no QDialog, and those the test itself waits for, are left alone. The
        // title is noted before reject(), while the dialog is sure to be there.
        if (auto* dialog = qobject_cast<QDialog*>(&modal); dialog && !testsupport::awaitedByTest(modal)) {
            titles << dialog->windowTitle();
            dialog->reject();
        }
    }};
};

// A temporary installed tree and user root for each test, every neighbour of
// the launch faked, and the launch run by a fresh delegate as a new process would.
class LaunchFixture : public ::testing::Test, public appfakes::FakeNeighbours {
public:
    // Order matters: the old environment is read before it is overwritten, and the variables are
    // set before preferences are cleared and the tree is written. The singletons used here live as
    // long as the process, so what an earlier test left in them has to be dropped as well.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A folder of its own for each test. Parameterised tests have a slash in their name, which
        // would open a subfolder, so "Works/0" becomes "Works_0". Leftovers of an earlier run are
        // removed next.
        base = testsupport::sandboxDir() + QStringLiteral("/launch/") + QLatin1String(info->test_suite_name())
            + QLatin1Char('_') + QString::fromLatin1(info->name()).replace(QLatin1Char('/'), QLatin1Char('_'));
        QDir(base).removeRecursively();
        installed = base + QStringLiteral("/installed");
        m_oldInstalled = qgetenv("VZ_INSTALLED_ROOT");
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("VZ_INSTALLED_ROOT", installed.toUtf8());
        qputenv("XDG_DATA_HOME", (base + QStringLiteral("/data")).toUtf8());
        QDir(platform::preferencesFolderPath()).removeRecursively();
        platform::UserDefaults::standard().reload();
        TKRSystemValues::sharedInstance().clearCharsetDic();
        writeInstalledTree();
    }

    void TearDown() override
    {
        // The delegate goes first, since it was built on references to m_state and m_store. The
        // environment is put back before the preferences are removed and reloaded.
        m_delegate.reset();
        IslEMacGlue::Finalize();
        qputenv("VZ_INSTALLED_ROOT", m_oldInstalled);
        qputenv("XDG_DATA_HOME", m_oldData);
        QDir(platform::preferencesFolderPath()).removeRecursively();
        platform::UserDefaults::standard().reload();
    }

    // One office, so that no office choice comes up; texts for every "#" name below.
    void writeInstalledTree()
    {
        const QString root = installed + QStringLiteral("/root");
        // Both languages point to charset_EN.xml, so a launch in either one finds the same texts.
        settingsfixtures::writeStampedXml(
            "language.xml", "<language id=\"language\" version=\"1.0.0\"",
            "<item id=\"EN\" charset=\"charset_EN.xml\"/><item id=\"JA\" charset=\"charset_EN.xml\"/>", root);
        settingsfixtures::writeStampedXml("office.xml", "<office id=\"office\" version=\"1.0.0\"",
                                          "<item id=\"VLD-EU\" type=\"B\" unit=\"mm\" bookindex=\"bookindex.xml\" "
                                          "connect-server=\"true\">#OFFICE</item>",
                                          root);
        // The _OLD items have texts but no folder in the tree below. NO_TEXT is the reverse: its
        // folder is installed, but no item here names it.
        settingsfixtures::writeStampedXml("charset_EN.xml", "<charset id=\"charset_EN\" version=\"1.0.0\"",
                                          "<item id=\"OFFICE\">Office</item>"
                                          "<item id=\"TPL_A\">Text A</item><item id=\"TPL_A_OLD\">Old A</item>"
                                          "<item id=\"TPL_B\">Text B</item><item id=\"TPL_B_OLD\">Old B</item>"
                                          "<item id=\"MASK_A\">Mask A</item><item id=\"SB_A\">Border A</item>"
                                          "<item id=\"GL_A\">Guide A</item><item id=\"PT_A\">Page A</item>"
                                          "<item id=\"PRESET_A\">Soft shadow</item>",
                                          root);
        const QByteArray settings = "[UNDO]\nUPPERLIMIT=100\n";
        for (const char* lang : {"EN", "JA"})
            testsupport::writeFile(installed + QStringLiteral("/TKRSystem_%1.tkr").arg(QLatin1String(lang)), settings);
        for (const char* file : {"Template/#TPL_A/a.ini", "Template/#TPL_B/b.ini", "Template/#NO_TEXT/n.ini",
                                 "Mask/#MASK_A/m.png", "SloppyBorders/#SB_A/s.png", "GuideLine/#GL_A/g.txt",
                                 "PageTpl/#PT_A/p.vdpagetpl", "Board/b.png", "Illust/i.png", "TemplateAL/t.ini",
                                 "LayoutSet/l.xml", "ProductImage/default.jpg"})
            testsupport::writeFile(installed + QLatin1Char('/') + QLatin1String(file), "installed");
        // The preset name is a "#" key like the folder names, inside a map in a list in a map.
        // With the charset above, "#PRESET_A" stands for "Soft shadow".
        platform::PropertyList::writeFile(
            installed + QStringLiteral("/Preferences/com.veldonet.DOVODIVAD_Uzodu_2.imageEffect.plist"),
            QVariantMap{{"EffectNameDropShadow", QVariantList{QVariantMap{{"name", "#PRESET_A"}}}}});
    }

    // Lies under base/data, the folder SetUp puts into XDG_DATA_HOME; the two must stay in step.
    QString userRoot() const { return base + QStringLiteral("/data/Veldonet/VuzavuzodZoriv2"); }
    QString user(const QString& relative) const { return userRoot() + QLatin1Char('/') + relative; }

    // A new process: a fresh delegate, state and store over the same files.
    TKRAppllicationDelegate& newRun()
    {
        // The old delegate is destroyed before the state and store it refers to are replaced. For
        // the same reason references got from an earlier run are invalid after this call.
        m_delegate.reset();
        m_state = std::make_unique<AppDelegateState>(TKRSystemSettings::sharedInstance(),
                                                     platform::UserDefaults::standard());
        m_store = std::make_unique<TKRConfigurationData>(TKRSystemSettings::sharedInstance());
        m_delegate = std::make_unique<TKRAppllicationDelegate>(*m_state, *m_store);
        // The project fake holds plain pointers, which would still point at the previous run's
        // objects.
        project.delegate = m_delegate.get();
        project.state = m_state.get();
        return *m_delegate;
    }

    // The whole launch, optionally with files handed over between its two halves.
    TKRAppllicationDelegate& launch(const QStringList& files = {})
    {
        // The closer is a local, so dialogs are rejected during the launch alone and a test may
        // drive its own windows afterwards. Files are handed over even if the first half asked to
        // terminate; the second half is then skipped. opened grows over several launches in one
        // test, while modalTitles holds the last one's titles.
        TKRAppllicationDelegate& delegate = newRun();
        ModalCloser closer;
        delegate.applicationWillFinishLaunching();
        for (const QString& file : files)
            opened.append(delegate.application(file));
        if (!delegate.isTerminating())
            delegate.applicationDidFinishLaunching();
        modalTitles = closer.titles;
        return delegate;
    }

    // A launch of an installation updated from the given version.
    TKRAppllicationDelegate& launchAfterUpdateFrom(const QString& version)
    {
        // The version is stored before newRun() builds the new state on these defaults. Clearing
        // the log drops the lines of earlier runs, so that it holds this launch alone.
        platform::UserDefaults::standard().setValue(QStringLiteral("module_version"), version);
        platform::UserDefaults::standard().synchronize();
        calls.log.clear();
        return launch();
    }

    TKRAppllicationDelegate& delegate() { return *m_delegate; }
    AppDelegateState& state() { return *m_state; }
    TKRConfigurationData& store() { return *m_store; }

    QString base;
    QString installed;
    QList<bool> opened;
    QStringList modalTitles;

    RecordingUi ui{calls};
    FakeShellWindows shell{calls};
    FakeUpdates updates{calls};
    FakeTemplateCache templates{calls};
    FakeProject project{calls};
    FakeMenu menu{calls};
    // The Scoped slots are declared after the fakes they point to, so they are destroyed first and
    // no slot is left with a dead fake.
    platform::UiServices::Scoped uiSlot{&ui};
    AppShellWindowServices::Scoped shellSlot{&shell};
    AppUpdateServices::Scoped updatesSlot{&updates};
    AppTemplateCacheServices::Scoped templatesSlot{&templates};
    AppProjectServices::Scoped projectSlot{&project};
    AppMenuServices::Scoped menuSlot{&menu};

private:
    QByteArray m_oldInstalled;
    QByteArray m_oldData;
    // Declared in the order in which they depend on each other: members are destroyed in reverse,
    // so the delegate goes before the store and the state.
    std::unique_ptr<AppDelegateState> m_state;
    std::unique_ptr<TKRConfigurationData> m_store;
    std::unique_ptr<TKRAppllicationDelegate> m_delegate;
};

} // namespace launchtest

/*
 * Runs the application update, the definition file update and the archive unpacking against a
 * local HTTP server and a sandbox folder. The server's replies are queued in the order the code
 * asks for them: first the update list, then each file it names. checkUpdate() blocks while its
 * window is open, so timers set up beforehand press the buttons. The fixtures supply the installed
 * version, the stored office and language, the settings file with the server's address, and a
 * recorder that receives the opened links. Version comparison and unpacking are also tested
 * directly, without a window.
 */
#include "server/DefineFileUpdateWindowController.h"
#include "server/TKRUpdateWindowController.h"
#include "server/UpdateArchive.h"

#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/UiServices.h"
#include "settings/TKRSystemSettings.h"

#include "LinkRecorder.h"
#include "ScriptedUiServices.h"
#include "ServerTestSupport.h"
#include "TestHttpServer.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>
#include <zip.h>

using servertest::L;
using testsupport::TestHttpServer;

namespace {

struct ZipEntry {
    QByteArray name;
    QByteArray data;
    // Stored as it is with a checksum that does not match it: only the end
    // of the entry's reading can tell.
    bool wrongChecksum = false;
};

// A zip archive of the entries, stored as named (folders end in "/").
QByteArray makeZip(const QList<ZipEntry>& entries)
{
    // Every archive is built under the same name. The bytes are returned rather than the path, so
    // a later call does not disturb an earlier archive.
    const QString path = testsupport::sandboxDir() + QStringLiteral("/made.zip");
    QFile::remove(path);
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    EXPECT_NE(zip, nullptr);
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info{};
        // The fields run from seconds up to the year, and the month counts from 0, so 11 is
        // December.
        info.tmz_date = {0, 30, 12, 24, 11, 2025};  // 24 December 2025, 12:30
        if (entry.wrongChecksum) {
            // The last argument opens the entry raw: minizip writes the bytes as they come and
            // takes the size and checksum from the closing call. That is what lets a false
            // checksum in.
            zipOpenNewFileInZip2(zip, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1);
            zipWriteInFileInZip(zip, entry.data.constData(), unsigned(entry.data.size()));
            const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(entry.data.constData()), uInt(entry.data.size()));
            // Flipping one bit makes the checksum differ from the true one whatever the data is.
            zipCloseFileInZipRaw(zip, uLong(entry.data.size()), crc ^ 1);
            continue;
        }
        zipOpenNewFileInZip64(zip, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(zip, entry.data.constData(), unsigned(entry.data.size()));
        zipCloseFileInZip(zip);
    }
    // Closing writes the archive's central directory, so the file must not be read back before
    // this.
    zipClose(zip, nullptr);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Runs action once the window shows: the check serves events while it
// fetches its list, before the window is up. A window left open fails the test.
void whenShown(QDialog* dialog, std::function<void()> action)
{
    auto* poll = new QTimer(dialog);
    QObject::connect(poll, &QTimer::timeout, dialog, [dialog, poll, action] {
        if (!dialog->isVisible())
            return;
        // Stopped before the action runs, because the action may open an alert or wait in an event
        // loop of its own, where the timer would fire again and repeat it.
        poll->stop();
        action();
    });
    poll->start(5);
    // Ends the modal loop after ten seconds, so a window nobody closes gives a failure and not a
    // hanging run. The dialog is the timer's context, so nothing fires once it is destroyed.
    QTimer::singleShot(10000, dialog, [dialog] {
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the window stayed open";
            dialog->done(QDialog::Rejected);
        }
    });
}

QByteArray sha256(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); }

QByteArray appList(const QByteArray& checks) { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<update>" + checks + "</update>\n"; }

// The default checksum "00" serves lists whose archive is never compared with it. The default os
// "M" is the value the controller takes; a lower-case "m" is passed over.
QByteArray installer(const QByteArray& version, const QByteArray& url, const QByteArray& checksum = "00",
                     const QByteArray& os = "M")
{
    return "<installer os=\"" + os + "\" version=\"" + version + "\"><file url=\"" + url + "\" checksum=\"" + checksum
        + "\"/></installer>";
}

class UpdateWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The installed version every list is compared with: 2.0.1 and 2.5 are newer, 2.0 and
        // 1.9.9 are not.
        QCoreApplication::setApplicationVersion("2.0");
        servertest::defaults().setValue("office", QVariantMap{{"id", "OFF1"}});
        servertest::defaults().setValue("language", QVariantMap{{"id", "EN"}});
        const QString settings = testsupport::sandboxDir() + "/TKRSystem_SERVER.tkr";
        // The controllers learn the server's address from this settings file, so it is written and
        // loaded before a test creates one.
        ASSERT_TRUE(testsupport::writeFile(settings, "[SERVER]\nURL = " + server.url().toUtf8() + "\nTIMEOUT = 10\n"));
        TKRSystemSettings::sharedInstance().loadSystemSettingTKR(settings, settings::DisplayMeasurement{});
        QDir().mkpath(TKRUtils::xmlRootFolderPath());
        // Links are delivered to the recorder's "open" slot, so no file manager or browser starts
        // and the tests can count what was opened.
        QDesktopServices::setUrlHandler("file", &opened, "open");
        QDesktopServices::setUrlHandler("http", &opened, "open");
    }
    void TearDown() override
    {
        // The handlers point at a member of this fixture, so they are removed before it is
        // destroyed.
        QDesktopServices::unsetUrlHandler("file");
        QDesktopServices::unsetUrlHandler("http");
    }

    QString archivePath() const
    {
        return TKRUpdateWindowController::updateFolderPath() + QStringLiteral("/tkr2if.cgi.xml");
    }

    TestHttpServer server;
    LinkRecorder opened;
};

} // namespace

TEST_F(UpdateWindows, TheUpdateListIsReadForThisOfficeLanguageAndSystem)
{
    struct Case {
        const char* name;
        QByteArray reply;
        int status;
        QString office;
        int expected;
        QString url;
    };
    // A result of 1 means a newer version, 0 nothing to install, and a negative number tells where
    // reading stopped: -1 no usable reply, -2 not UTF-8, -3 not XML, -4 no check, -6 no url. A
    // check without an office applies to every office, while lower-case "all" matches only an
    // office of that very id. When several entries apply, the last one wins even with a lower
    // version: 3.0 "first" followed by 2.5 "second" gives "second". The 404 case shows that the
    // status is judged before the body.
    const Case cases[] = {
        {"lower-case os is not taken", appList("<check>" + installer("3.0", "u", "00", "m") + "</check>"), 200, "OFF1", 0, ""},
        {"office all is not the ALL rule", appList("<check office=\"all\">" + installer("3.0", "u") + "</check>"), 200, "OFF1", 0, ""},
        {"office all matches an office all", appList("<check office=\"all\">" + installer("3.0", "u") + "</check>"), 200, "all", 1, "u"},
        {"the later entry decides",
         appList("<check office=\"ALL\" language=\"en\">" + installer("3.0", "first") + "</check><check>"
                 + installer("2.5", "second") + "</check>"),
         200, "OFF1", 1, "second"},
        {"another office's entry is left out",
         appList("<check>" + installer("3.0", "mine") + "</check><check office=\"X\">" + installer("4.0", "theirs") + "</check>"),
         200, "OFF1", 1, "mine"},
        {"an equal version", appList("<check>" + installer("2.0", "u") + "</check>"), 200, "OFF1", 0, ""},
        {"an older version", appList("<check>" + installer("1.9.9", "u") + "</check>"), 200, "OFF1", 0, ""},
        {"a longer newer version", appList("<check>" + installer("2.0.1", "u") + "</check>"), 200, "OFF1", 1, "u"},
        {"a version without digits", appList("<check>" + installer("beta", "u") + "</check>"), 200, "OFF1", 0, ""},
        {"no url", appList("<check><installer os=\"M\" version=\"3.0\"><file/></installer></check>"), 200, "OFF1", -6, ""},
        {"no check", appList(""), 200, "OFF1", -4, ""},
        {"not XML", "no markup at all", 200, "OFF1", -3, ""},
        {"not UTF-8", "<update>\xff\xfe</update>", 200, "OFF1", -2, ""},
        {"a missing list is not parsed", "<html>missing</html>", 404, "OFF1", -1, ""},
        {"no reply", "", 200, "OFF1", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case, because one of them needs an office whose id is "all".
        servertest::defaults().setValue("office", QVariantMap{{"id", c.office}});
        server.addReply(c.reply, c.status);
        TKRUpdateWindowController controller;
        EXPECT_EQ(controller.checkApplicationVersion(), c.expected);
        if (c.expected == 1) {
            EXPECT_EQ(controller.downloadPath(), c.url);
        }
    }
    EXPECT_TRUE(server.requests().first().target.contains("CMD=PGUPD"));
    EXPECT_TRUE(QFileInfo::exists(TKRUtils::xmlRootFolderPath() + "/tkr2if.cgi.xml")) << "the last list stays";
}

TEST_F(UpdateWindows, ADownloadWithoutALengthInstallsAndOpensTheInstallersFolder)
{
    const QByteArray archive = makeZip({{"Setup.mpkg/", ""},
                                        {"Setup.mpkg/Contents/postflight", "#!/bin/sh\n"},
                                        {"Setup.mpkg/Contents/readme.txt", "notes"},
                                        {"Setup.pkg", "package"}});
    // The checksum in upper case matches too.
    server.addReply(appList("<check>" + installer("2.1", server.url("/a.zip").toUtf8(), sha256(archive).toUpper()) + "</check>"));
    TestHttpServer::Reply reply;
    reply.body = archive;
    // Without a length the client cannot know the total. The small delayed chunks keep the
    // download running long enough for the timer below to look at the bar.
    reply.sendLength = false;
    reply.chunkSize = 200;
    reply.chunkDelayMs = 5;
    server.addReply(reply);

    TKRUpdateWindowController controller;
    // Starts below any real maximum, so a final 0 proves both that the bar was watched and that it
    // never had a range. A progress bar with minimum and maximum 0 is the indeterminate one.
    int maximum = -1;
    whenShown(&controller, [&] {
        EXPECT_EQ(controller.guidanceLabel()->text(), L("STR_UPDATE_UPDATE"));
        controller.updateButton()->click();
        EXPECT_FALSE(controller.closeButton()->isVisible());
        EXPECT_TRUE(controller.cancelButton()->isVisible());
        // Watches the bar while the bytes arrive.
        auto* watch = new QTimer(&controller);
        QObject::connect(watch, &QTimer::timeout, [&] { maximum = std::max(maximum, controller.downloadPI()->maximum()); });
        watch->start(2);
    });
    // Returns only after the window has gone through the list, the download, the checksum and the
    // unpacking.
    EXPECT_EQ(controller.checkUpdate(), TKRUpdateWindowController::InstallerOpened);
    EXPECT_EQ(maximum, 0) << "no length: the bar stays indeterminate";
    const QString folder = TKRUpdateWindowController::updateFolderPath();
    ASSERT_EQ(opened.opened.size(), 1);
    EXPECT_EQ(opened.opened.first(), QUrl::fromLocalFile(folder));
    const QFileInfo script(folder + "/Setup.mpkg/Contents/postflight");
    EXPECT_TRUE(script.isExecutable());
    EXPECT_FALSE(QFileInfo(folder + "/Setup.mpkg/Contents/readme.txt").isExecutable());
    // The file's time is the one given to the entry in makeZip. Zip times carry no time zone, so
    // it is read as local time.
    EXPECT_EQ(script.lastModified(), QDateTime(QDate(2025, 12, 24), QTime(12, 30), Qt::LocalTime));
}

TEST_F(UpdateWindows, TheStopQuestionHoldsACompletedDownloadUntilItIsAnswered)
{
    const QByteArray archive = makeZip({{"Setup.pkg", "package"}});
    // Answers the stop question only after the download has ended.
    struct SlowAnswer : platform::UiServices {
        int button = 1;
        platform::AlertAnswer alert(const platform::AlertRequest& request) override
        {
            EXPECT_EQ(request.message, L("STR_UPDATE_CANCEL_ALERT"));
            // qWait keeps serving events, so the download goes on beneath the open question. The
            // tiny archive, sent in 64-byte chunks 20 ms apart, is complete before the 400 ms are
            // over.
            QTest::qWait(400);
            return {button, false};
        }
        QStringList openPanel(const platform::OpenPanelRequest&) override { return {}; }
        QString savePanel(const platform::SavePanelRequest&) override { return {}; }
    };
    for (const int button : {1, 0}) {
        SCOPED_TRACE(button == 1 ? "No installs" : "Yes discards");
        // Both rounds share one recorder, so the link opened in the first would otherwise count in
        // the second.
        opened.opened.clear();
        server.addReply(appList("<check>" + installer("3", server.url("/a.zip").toUtf8(), sha256(archive)) + "</check>"));
        TestHttpServer::Reply reply;
        reply.body = archive;
        reply.chunkSize = 64;
        reply.chunkDelayMs = 20;
        server.addReply(reply);
        SlowAnswer answer;
        answer.button = button;
        // Puts the slow answer in place of the scripted UI for this round. It is declared after
        // the answer and before the controller, so the controller goes first and the answer last.
        platform::UiServices::Scoped slot(&answer);
        TKRUpdateWindowController controller;
        whenShown(&controller, [&] {
            controller.updateButton()->click();
            // Presses stop 30 ms after the download begins, so the question opens while bytes are
            // still arriving.
            QTimer::singleShot(30, &controller, [&] { controller.cancelButton()->click(); });
        });
        const int result = controller.checkUpdate();
        if (button == 1) {
            EXPECT_EQ(result, TKRUpdateWindowController::InstallerOpened);
            EXPECT_EQ(opened.opened.size(), 1);
        } else {
            EXPECT_EQ(result, TKRUpdateWindowController::NotInstalled);
            EXPECT_TRUE(opened.opened.isEmpty());
            // Yes removes the archive even though it had arrived in full by the time the question
            // was answered.
            EXPECT_FALSE(QFileInfo::exists(archivePath()));
        }
    }
}

TEST_F(UpdateWindows, AFailedDownloadOrChecksumInstallsNothing)
{
    // A missing archive: the window says so and the stop button ends it.
    server.addReply(appList("<check>" + installer("3", server.url("/gone.zip").toUtf8()) + "</check>"));
    server.addReply("not here", 404);
    {
        TKRUpdateWindowController controller;
        bool told = false;
        whenShown(&controller, [&] {
            controller.updateButton()->click();
            // Stopped once the window tells of the missing archive, however
            // long the answer takes; a window that never does stays open and
            // fails.
            auto* watch = new QTimer(&controller);
            // The timer's pointer is captured by value because the local variable is gone when the
            // timer fires. The controller and told outlive the window's run and are captured by
            // reference.
            QObject::connect(watch, &QTimer::timeout, &controller, [&, watch] {
                if (controller.guidanceLabel()->text() != L("STR_UPDATE_ERR_URL_NOT_EXIST"))
                    return;
                watch->stop();
                told = true;
                // No alert is announced for this press: once the download has failed, the stop
                // button closes the window without a question.
                controller.cancelButton()->click();
            });
            watch->start(5);
        });
        EXPECT_EQ(controller.checkUpdate(), TKRUpdateWindowController::NotInstalled);
        EXPECT_TRUE(told) << "the window never told of the missing archive";
        EXPECT_FALSE(QFileInfo::exists(archivePath()));
    }
    // An archive that is not the one listed is deleted.
    const QByteArray archive = makeZip({{"Setup.pkg", "package"}});
    // The list carries the checksum of other bytes, so the download itself succeeds and only the
    // comparison afterwards fails.
    server.addReply(appList("<check>" + installer("3", server.url("/a.zip").toUtf8(), sha256("other")) + "</check>"));
    server.addReply(archive);
    scriptedUi().expectAlert(0);
    TKRUpdateWindowController controller;
    whenShown(&controller, [&] { controller.updateButton()->click(); });
    EXPECT_EQ(controller.checkUpdate(), TKRUpdateWindowController::ChecksumFailed);
    EXPECT_EQ(scriptedUi().alerts().last().message, L("STR_UPDATE_FAIL"));
    EXPECT_FALSE(QFileInfo::exists(archivePath()));
    EXPECT_TRUE(opened.opened.isEmpty());
}

TEST(UpdateArchive, EntriesOutsideTheFolderAndDamagedArchivesFail)
{
    const QString root = testsupport::sandboxDir() + "/unpack";
    const QString outside = testsupport::sandboxDir() + "/escaped";
    const QByteArray good = makeZip({{"dir\\inner.txt", "inner"}, {"Setup.pkg", "package"}});
    struct Case {
        const char* name;
        QByteArray archive;
        bool ok;
    };
    QByteArray cut = good;
    // A zip ends with a 22-byte end record when it has no comment, so cutting 40 bytes removes
    // that record and part of the central directory before it.
    cut.chop(40);
    QByteArray payload;
    for (int i = 0; i < 4000; ++i)
        payload.append(char((i * 7919) >> 3));
    QByteArray damaged = makeZip({{"data.bin", payload}});
    // The local header takes 30 bytes and the name "data.bin" 8, so the data starts at offset 38
    // and the changed byte is at 238. A mask other than zero always alters the byte.
    damaged[30 + 8 + 200] = char(damaged[30 + 8 + 200] ^ 0x55);  // inside the entry's compressed data
    // The three names that leave the folder climb out, climb into a neighbour, or are absolute.
    // The neighbour matters because its path begins with the same text: a plain prefix comparison
    // would take "unpack-sibling" for a path inside "unpack".
    const Case cases[] = {
        {"backslashes make folders", good, true},
        {"a name climbing out", makeZip({{"ok.txt", "x"}, {"../escaped/evil.txt", "x"}}), false},
        {"a name climbing into a folder whose name starts with the folder's",
         makeZip({{"../unpack-sibling/evil.txt", "x"}}), false},
        {"an absolute name", makeZip({{QFile::encodeName(outside) + "/evil.txt", "x"}}), false},
        {"a cut archive", cut, false},
        {"a damaged entry", damaged, false},
        {"an entry whose checksum is wrong",
         makeZip({{"first.txt", "x"}, {"data.txt", "intact data", true}, {"after.txt", "x"}}), false},
        {"no archive", "not a zip", false},
        // minizip gives such a name without a terminator: what follows it is no part of the name.
        {"a name longer than any update's", makeZip({{QByteArray(4100, 'n'), "x"}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no folder, so a file found afterwards was written by that case.
        QDir(root).removeRecursively();
        const QString path = testsupport::sandboxDir() + "/archive.zip";
        ASSERT_TRUE(testsupport::writeFile(path, c.archive));
        EXPECT_EQ(server::extractUpdateArchive(path, root), c.ok);
        EXPECT_FALSE(QFileInfo::exists(outside + "/evil.txt"));
        EXPECT_FALSE(QFileInfo::exists(root + "-sibling/evil.txt"));
        // Only the wrong-checksum archive holds after.txt, placed behind the failing entry. Its
        // absence shows that later entries are not tried.
        EXPECT_FALSE(QFileInfo::exists(root + "/after.txt")) << "the unpacking stops at the failing entry";
    }
    // Unpacks the first archive once more, because the folder now holds the remains of the last
    // case. The name "dir\inner.txt" must come out as a file inside a real folder.
    QDir(root).removeRecursively();
    const QString path = testsupport::sandboxDir() + "/archive.zip";
    ASSERT_TRUE(testsupport::writeFile(path, good));
    ASSERT_TRUE(server::extractUpdateArchive(path, root));
    EXPECT_TRUE(QFileInfo(root + "/dir/inner.txt").isFile());
}

TEST(UpdateArchive, TheInstallersScriptsAndNothingElseBecomeExecutable)
{
    const QString root = testsupport::sandboxDir() + "/unpack";
    const QString path = testsupport::sandboxDir() + "/archive.zip";
    // All six files have the same content and the same folder, so the name alone decides. It is
    // matched as a whole: "postflight" becomes executable and "postflight.txt" does not, while
    // "checkBitNum.sh" does.
    const QList<QPair<QByteArray, bool>> files = {
        {"Setup.pkg/Contents/Resources/postflight", true}, {"Setup.pkg/Contents/Resources/preflight", true},
        {"Setup.pkg/Contents/Resources/RemoveSystemDir", true}, {"Setup.pkg/Contents/Resources/checkBitNum.sh", true},
        {"Setup.pkg/Contents/Resources/postflight.txt", false}, {"Setup.pkg/Contents/Resources/readme", false},
    };
    QList<ZipEntry> entries;
    for (const auto& [name, executable] : files)
        entries.append({name, "#!/bin/sh\n"});
    ASSERT_TRUE(testsupport::writeFile(path, makeZip(entries)));
    ASSERT_TRUE(server::extractUpdateArchive(path, root));
    for (const auto& [name, executable] : files) {
        SCOPED_TRACE(name.toStdString());
        const QFileInfo unpacked(root + '/' + QString::fromUtf8(name));
        ASSERT_TRUE(unpacked.isFile());
        EXPECT_EQ(unpacked.isExecutable(), executable);
    }
}

TEST(UpdateArchive, VersionsCountMissingComponentsAsZero)
{
    // The shorter version is filled up with zeros, so 2.0 is read as 2.0.0 and loses to 2.0.1.
    // Components compare as numbers, which puts 2.10 above 2.9, and one without digits counts as
    // 0, so "x" equals "0".
    EXPECT_EQ(server::compareUpdateVersion("2.0.1", "2.0"), 1);
    EXPECT_EQ(server::compareUpdateVersion("2.0.0", "2.0"), 0);
    EXPECT_EQ(server::compareUpdateVersion("2", "2.0.1"), -1);
    EXPECT_EQ(server::compareUpdateVersion("2.10", "2.9"), 1);
    EXPECT_EQ(server::compareUpdateVersion("x", "0"), 0);
}

// ---- definition files ----

namespace {

// A definition file with that id and version and a valid checksum (or a
// broken one).
QByteArray definition(const QByteArray& id, const QByteArray& version, bool intact = true)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<def id=\"" + id + "\" version=\"" + version
        + "\" checksum=\"" + QByteArray(foundation::kXmlChecksumConstant) + "\"><a/></def>\n";
    EXPECT_TRUE(TKRSha256::stampXmlSHA256InData(text));
    // The element is swapped only after the checksum has been stamped. The file stays well-formed
    // XML with its id and version, but no longer matches its own checksum.
    if (!intact)
        text.replace("<a/>", "<b/>");
    return text;
}

// The checksum comes from the body given here, not from what the server will send. A test can
// therefore list one body and queue another to make the comparison fail.
QByteArray item(const QByteArray& url, const QByteArray& target, const QByteArray& body)
{
    return "<item url=\"" + url + "\" target=\"" + target + "\" checksum=\"" + sha256(body) + "\"/>";
}

class DefinitionUpdate : public UpdateWindows {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since it creates the folder and settings that the files
        // below depend on. All three definitions then start at version 1.0.
        UpdateWindows::SetUp();
        root = TKRUtils::xmlRootFolderPath();
        put("/language.xml", definition("language", "1.0"));
        put("/office.xml", definition("office", "1.0"));
        put("/books/index.xml", definition("bookindex", "1.0"));
    }
    void put(const QString& relative, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(root + relative).path());
        ASSERT_TRUE(testsupport::writeFile(root + relative, text));
    }
    QByteArray read(const QString& path)
    {
        QFile file(path);
        // A missing file reads as empty, so comparing it with an expected text fails the check
        // rather than the read.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Runs the check, pressing OK once the window offers it.
    int runCheck(DefineFileUpdateWindowController& controller, QString* guidance = nullptr)
    {
        auto* poll = new QTimer(&controller);
        // The OK button appears only when the work has ended, for success and failure alike. The
        // guidance is copied before the click, because the click closes the window. A check that
        // ends without a window is never clicked and just returns its code.
        QObject::connect(poll, &QTimer::timeout, [&controller, guidance] {
            if (controller.isVisible() && controller.okButton()->isVisible()) {
                if (guidance)
                    *guidance = controller.guidanceLabel()->text();
                controller.okButton()->click();
            }
        });
        poll->start(10);
        return controller.checkUpdate();
    }
    QString root;
};

QByteArray definitionList(const QByteArray& checks)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<update>" + checks + "</update>\n";
}

} // namespace

TEST_F(DefinitionUpdate, OnlyTheFirstApplyingCheckCountsAndTheListsGoFirstAndAlone)
{
    const QByteArray language = definition("language", "2.0");
    const QByteArray index = definition("bookindex", "2.0");
    // In this list lower-case "all" does apply to office OFF1, unlike in the application's list.
    // The second check would apply too, but its office entry is ignored because the first one
    // already counted. Within the first check, the entry without an id and the one with no local
    // file are passed over.
    server.addReply(definitionList(
        "<check office=\"all\" language=\"EN\"><f id=\"language\" version=\"2.0\">"
        + item(server.url("/language.xml").toUtf8(), "/language.xml", language)
        + "</f><f id=\"bookindex\" version=\"2.0\">" + item(server.url("/index.xml").toUtf8(), "/books/index.xml", index)
        + "</f><f version=\"9\"/><f id=\"nothing-local\" version=\"9\"/></check>"
          "<check office=\"OFF1\"><f id=\"office\" version=\"5.0\"/></check>"));
    // Only the language file gets a reply. The book index is newer as well, yet it is not asked
    // for in the same run as the language list.
    server.addReply(language);
    DefineFileUpdateWindowController controller;
    QString guidance;
    EXPECT_EQ(runCheck(controller, &guidance), DefineFileUpdateWindowController::Updated);
    EXPECT_EQ(guidance, L("STR_DATA_FINISH"));
    EXPECT_EQ(controller.updateList().size(), 1) << "the book index waits for the next check";
    EXPECT_EQ(read(root + "/language.xml"), language);
    EXPECT_EQ(read(root + "/books/index.xml"), definition("bookindex", "1.0"));
    EXPECT_TRUE(server.requests().first().target.contains("CMD=XMLUPD"));
    EXPECT_FALSE(QFileInfo::exists(root + "/tkr2if.cgi.xml")) << "the list never stays";
    EXPECT_FALSE(QFileInfo::exists(TKRUtils::xmlTempFolderPath()));
}

TEST_F(DefinitionUpdate, FilesAreFetchedWhenOlderOrBrokenAndPlacedByTheirTarget)
{
    // The local index already has version 2.0 but fails its own checksum, so comparing versions
    // alone would leave it as it is.
    put("/books/index.xml", definition("bookindex", "2.0", false));
    const QByteArray index = definition("bookindex", "2.0");
    const QByteArray beside = "beside";
    server.addReply(definitionList("<check><f id=\"language\" version=\"1.0\"/><f id=\"bookindex\" version=\"2.0\">"
                                   + item(server.url("/1").toUtf8(), "/books/index.xml", index)
                                   + item(server.url("/2").toUtf8(), "x.xml", beside) + "</f></check>"));
    // The replies follow the order of the items. The language entry needs none: its version equals
    // the intact local file's.
    server.addReply(index);
    server.addReply(beside);
    DefineFileUpdateWindowController controller;
    EXPECT_EQ(runCheck(controller), DefineFileUpdateWindowController::Updated);
    EXPECT_EQ(read(root + "/books/index.xml"), index) << "a broken checksum is fetched again at an equal version";
    EXPECT_EQ(read(root + "x.xml"), beside) << "a target without a slash is glued to the folder's name";
}

TEST_F(DefinitionUpdate, AFailedItemReplacesNothing)
{
    struct Case {
        const char* name;
        QByteArray secondTarget;
        QByteArray secondBody;
        bool secondFetched;
    };
    const QByteArray index = definition("bookindex", "2.0");
    // In the first case the body "tampered" does not match the listed checksum of "expected". In
    // the second the target leads out of the folder, and no reply is queued for that item.
    const Case cases[] = {
        {"the second fails its checksum", "/books/other.xml", "tampered", true},
        {"a target climbing out", "/../x.xml", "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.addReply(definitionList("<check><f id=\"bookindex\" version=\"2.0\">"
                                       + item(server.url("/1").toUtf8(), "/books/index.xml", index)
                                       + item(server.url("/2").toUtf8(), c.secondTarget, "expected") + "</f></check>"));
        server.addReply(index);
        if (c.secondFetched)
            server.addReply(c.secondBody);
        DefineFileUpdateWindowController controller;
        QString guidance;
        EXPECT_EQ(runCheck(controller, &guidance), DefineFileUpdateWindowController::Failed);
        EXPECT_EQ(guidance, L("STR_DATA_FAIL"));
        EXPECT_FALSE(controller.confirmButton()->isVisible());
        // The first item is valid in both cases, yet the old index is still in place. Files
        // replace the local ones only after every item has passed.
        EXPECT_EQ(read(root + "/books/index.xml"), definition("bookindex", "1.0"));
        EXPECT_FALSE(QFileInfo::exists(root + "/books/other.xml"));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(root).path() + "/x.xml"));
    }
}

TEST_F(DefinitionUpdate, AnOutdatedOfficeListWithoutItemsFinishesAtOnce)
{
    // The office list is older, 1.0 against 1.1, but names no items, so the update succeeds
    // without fetching anything. The book index at version 9 is left alone because an outdated
    // list is dealt with first.
    server.addReply(definitionList("<check><f id=\"office\" version=\"1.1\"/><f id=\"bookindex\" version=\"9\"/></check>"));
    DefineFileUpdateWindowController controller;
    QString guidance;
    EXPECT_EQ(runCheck(controller, &guidance), DefineFileUpdateWindowController::Updated);
    EXPECT_EQ(guidance, L("STR_DATA_FINISH"));
    EXPECT_TRUE(controller.updateList().isEmpty());

    struct Case {
        const char* name;
        QByteArray reply;
        int expected;
        int status = 200;
    };
    // The same body is sent with status 200 and with 400. It gives 0 and then -1, so the status
    // decides before the content is read.
    const QByteArray nothingNewer = definitionList("<check><f id=\"bookindex\" version=\"1.0\"/></check>");
    const Case cases[] = {
        {"nothing newer", nothingNewer, 0},
        {"not XML", "plain words", -3},
        {"not UTF-8", "<update>\xff</update>", -2},
        {"no reply", "", -1},
        {"an error status, whatever its body", nothingNewer, -1, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.addReply(c.reply, c.status);
        DefineFileUpdateWindowController check;
        // Called without the timer that presses OK, so each of these results must come back
        // without a window waiting for the user.
        EXPECT_EQ(check.checkUpdate(), c.expected);
    }
    servertest::defaults().remove("office");
    // With the stored office gone the check gives up before it contacts the server, so no reply is
    // queued for it.
    DefineFileUpdateWindowController noOffice;
    EXPECT_EQ(noOffice.checkUpdate(), DefineFileUpdateWindowController::NoStoredIds);
}

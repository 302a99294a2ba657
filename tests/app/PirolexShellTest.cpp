/*
 * Drives the shell that starts, feeds and ends a collaboration, with the delegate's neighbours
 * replaced by fakes that write what they are asked into one log. A test sets the state or hands
 * over a selection path, then compares the log, the delegate's state and the user defaults with
 * what it expects. Because the fakes share the log, comparing it whole checks the order of effects
 * as well as their presence. Answers to questions and modal windows have to be queued before the
 * call that raises them.
 */
#include "app/PirolexShell.h"

#include "app/windows/AppKeys.h"
#include "foundation/ui/MouseOverButton.h"
#include "organizer/TKRPirolexCollaboOpenWindowController.h"
#include "platform/LocalizedStrings.h"
#include "settings/TKRPirolexCollaboItem.h"

#include "AppFakes.h"
#include "LaunchFixture.h"
#include "ModalAnswer.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QImage>

#include <thread>

#include <gtest/gtest.h>

namespace {

// The shell over a delegate whose neighbours are faked; the project closes books.
class PirolexShellTest : public appfakes::DelegateFixture {
protected:
    void SetUp() override
    {
        DelegateFixture::SetUp();
        // The fake project is built with the log alone; it also needs the delegate and the state
        // before a test lets it close a book.
        project.delegate = &delegate();
        project.state = &state;
    }

    // A selection file listing one RGB photo; its path.
    QString selectionFile()
    {
        // Both file names are fixed, so a second call in one test would overwrite the first photo
        // and selection.
        const QString photo = testsupport::sandboxDir() + QStringLiteral("/p.jpg");
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(photo, "JPEG"));
        const QString path = testsupport::sandboxDir() + QStringLiteral("/s.pxv");
        // One arg() call fills both places of %1, so the folder and the image entry name the same
        // photo and the reader ends up with one item.
        testsupport::writeFile(path, QStringLiteral(R"({"AppVersion": "5.1",
            "Folder": {"FolderList": [{"Name": "F", "PhotoList": ["%1"]}]}, "ImageFiles": [{"Path": "%1", "Rate": 2}]})")
                                         .arg(photo)
                                         .toUtf8());
        return path;
    }

    // The order of these members matters: a slot holds the address of the object declared just
    // above it, and destruction in reverse order ends the slot first.
    app::PirolexShell shell{delegate()};
    AppPirolexServices::Scoped shellSlot{&shell};
    launchtest::FakeProject project{calls};
    AppProjectServices::Scoped projectSlot{&project};
};

} // namespace

TEST_F(PirolexShellTest, TheFolderPaletteFollowsTheSwitch)
{
    state.setPirolexFilePath("/sel/s.pxv");
    shell.setPirolexFlag(true);
    EXPECT_EQ(calls.log, QStringList{"palette tab 16 \"/sel/s.pxv\" -1"});

    // Not over the organizer's display; closed on every switch-off.
    calls.log.clear();
    // In this mode switching on changes the state but logs nothing, so the one entry expected
    // below comes from the switch-off.
    state.setDisplayMode(AppDelegateState::OrganizerMode);
    shell.setPirolexFlag(true);
    EXPECT_TRUE(state.isPirolexCollabo());
    shell.setPirolexFlag(false);
    EXPECT_EQ(calls.log, QStringList{"palette tab 16 \"\" closed"});

    // A worker's switch reaches the palettes on the main thread.
    calls.log.clear();
    // The join proves that the call has returned, so the empty log shows the palette call was
    // queued and not made on the worker. Serving events on the main thread then runs it.
    std::thread worker([this] { shell.setPirolexFlag(false); });
    worker.join();
    EXPECT_TRUE(calls.log.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(calls.log, QStringList{"palette tab 16 \"\" closed"});

    // A hand-off still queued when its shell goes is dropped.
    calls.log.clear();
    // A second shell is used because it has to be destroyed while its call is still queued.
    auto gone = std::make_unique<app::PirolexShell>(delegate());
    std::thread late([&gone] { gone->setPirolexFlag(false); });
    late.join();
    gone.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(calls.log.isEmpty());
}

TEST_F(PirolexShellTest, AHandedOverSelectionStartsACollaborationOnlyWhenAgreed)
{
    const QString selection = selectionFile();
    const auto book = std::make_shared<TKRAlbumObject>();
    delegate().setAlbumObject(book);
    state.setPirolexFilePath("/old.pxv");
    state.setIsPirolexCollabo(true);

    // Nothing to read: nobody is asked.
    shell.interprocessCommunication({});
    // No alert is scripted for these two calls: an empty message and a path without a file must
    // both return before a question is raised.
    shell.interprocessCommunication({{appkeys::kCommands, QStringList{testsupport::sandboxDir() + "/none.pxv"}}});
    // Declined: book and collaboration stay.
    scriptedUi().expectAlert(1);
    shell.interprocessCommunication({{appkeys::kCommands, QStringList{selection}}});
    EXPECT_EQ(delegate().getAlbumObject(), book);
    EXPECT_EQ(state.pirolexFilePath(), "/old.pxv");
    EXPECT_TRUE(state.isPirolexCollabo());
    EXPECT_TRUE(calls.log.isEmpty());
    // The book stays open when its closing is cancelled.
    project.closes = false;
    // The question is agreed to this time, so the refused closing alone stops the hand-over. The
    // old path shows that the new one is not taken while the book is still open.
    scriptedUi().expectAlert(0);
    shell.interprocessCommunication({{appkeys::kCommands, QStringList{selection}}});
    EXPECT_EQ(delegate().getAlbumObject(), book);
    EXPECT_EQ(state.pirolexFilePath(), "/old.pxv");

    // Agreed: the book closes, the file is read, the folder palette reloads and
    // the start window chooses the new book.
    project.closes = true;
    calls.log.clear();
    int reloads = 0;
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // The observer writes into the same log as the fakes, which fixes the place of the reload
    // among their calls.
    const platform::ObserverGuard reload(
        center, center.addObserver(appkeys::kReloadPirolexFolder, nullptr, [&](const platform::Notification&) {
            ++reloads;
            calls.log << "reload";
        }));
    scriptedUi().expectAlert(0);
    // This answer is set up before the hand-over because the start window runs modally inside that
    // call.
    modalanswer::whenModal<TKRPirolexCollaboOpenWindowController>(
        [](TKRPirolexCollaboOpenWindowController& window) { window.organizerBtn()->click(); });
    // Two paths are handed over and the first one is used, as the stored path shows.
    shell.interprocessCommunication({{appkeys::kCommands, QStringList{selection, "/second.pxv"}}});
    EXPECT_EQ(delegate().getAlbumObject(), nullptr);
    EXPECT_TRUE(state.isPirolexCollabo());
    EXPECT_EQ(platform::UserDefaults::standard().string(settings::kPirolexFilePath), selection);
    EXPECT_EQ(TKRPirolexCollaboItem::itemsOf(state.pirolexInfoDict()).size(), 1);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(calls.log, (QStringList{"book closed with prompt", QStringLiteral("palette tab 16 \"%1\" -1").arg(selection),
                                      "reload", "palette tab 16 \"\" -1", "new book 1"}));

    // An unusable file ends the collaboration and says so; its path stays.
    testsupport::writeFile(selection, "[]");
    // Two answers are queued: one for the question about starting, one for the message that the
    // file is unusable, which is the last alert. The file is valid JSON, but an array and not the
    // expected object.
    scriptedUi().expectAlert(0);
    scriptedUi().expectAlert(0);
    shell.interprocessCommunication({{appkeys::kCommands, QStringList{selection}}});
    EXPECT_FALSE(state.isPirolexCollabo());
    EXPECT_EQ(state.pirolexFilePath(), selection);
    EXPECT_EQ(scriptedUi().alerts().last().message, platform::localized("STR_PIROLEX_INCORECT_PIROLEX_FILE"));
}

TEST_F(PirolexShellTest, TheDelegatesCollaborationCallsReachTheReader)
{
    const QString selection = selectionFile();
    // The path has to be set before makePirolexFileData, which takes no argument.
    delegate().setPirolexFilePath(selection);
    EXPECT_EQ(state.pirolexFilePath(), selection);
    ASSERT_TRUE(delegate().makePirolexFileData());
    delegate().setPirolexFlag(true);
    EXPECT_TRUE(state.isPirolexCollabo());
    EXPECT_EQ(state.pirolexInfoDict().value(settings::kPirolexVersion).toString(), "5.1");
    // An empty path removes the stored entry; it does not leave an empty string under the key.
    delegate().setPirolexFilePath(QString());
    EXPECT_FALSE(platform::UserDefaults::standard().contains(settings::kPirolexFilePath));
}

/*
 * Checks the desktop-facing services: which application opens a file, how programs are started,
 * and how command output, version texts, display sizes and alerts are handled. The tests on the
 * FakeDesktop fixture work under its root folder, where the desktop entries lie, and read back the
 * arguments a started program received with waitForLaunch. The plain tests pass fixed data
 * straight in, ask the running machine, or look at what the scripted UI recorded. An alert needs
 * its answer scripted before it is shown.
 */
#include "foundation/DesktopApplications.h"
#include "foundation/SystemInfo.h"
#include "foundation/TKRUtils.h"

#include "FakeDesktop.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

using fakedesktop::FakeDesktop;
using fakedesktop::writeFile;

TEST_F(FakeDesktop, ApplicationsForAFileComeFromTheDesktopEntries)
{
    writeFile(root() + QStringLiteral("/photo.png"), "x");
    const QString photo = root() + QStringLiteral("/photo.png");
    EXPECT_EQ(TKRUtils::getDefaultApplicationPath(photo), root() + QStringLiteral("/data/applications/zeta.desktop"));
    // The default application heads the list although its name sorts last; the others follow in
    // alphabetical order.
    EXPECT_EQ(namesOf(DesktopApplications::applicationsForFile(photo)),
              (QStringList{QStringLiteral("Zeta"), QStringLiteral("Anvil Editor"), QStringLiteral("Beta Tool"),
                           QStringLiteral("Photo Viewer")}));

    // A C source is a kind of plain text, so the text editor opens it.
    writeFile(root() + QStringLiteral("/main.c"), "int main() {}\n");
    EXPECT_EQ(TKRUtils::getDefaultApplicationPath(root() + QStringLiteral("/main.c")),
              root() + QStringLiteral("/data/applications/texteditor.desktop"));

    // Nothing opens this type.
    writeFile(root() + QStringLiteral("/blob.zzq"), QByteArray("\x00\x01\x02\xFF", 4));
    EXPECT_TRUE(TKRUtils::getDefaultApplicationPath(root() + QStringLiteral("/blob.zzq")).isEmpty());
    EXPECT_TRUE(DesktopApplications::applicationsForFile(root() + QStringLiteral("/blob.zzq")).isEmpty());
}

TEST_F(FakeDesktop, ProgramsStartWithTheirArgumentsAndNoShell)
{
    // The name holds a space, both quotes, a dollar sign, a semicolon and backticks. A shell would
    // split or expand it, so getting it back unchanged shows that none was involved.
    const QString odd = root() + QStringLiteral("/it's \"odd\" $HOME;`x`.png");
    writeFile(odd, "x");
    ASSERT_TRUE(DesktopApplications::openFiles(root() + QStringLiteral("/data/applications/viewer.desktop"), {odd}));
    // The call passes only the file, so "two words" is an argument added at launch. It must arrive
    // as one argument, ahead of the file.
    EXPECT_EQ(waitForLaunch(QStringLiteral("viewer")), (QStringList{QStringLiteral("two words"), odd}));

    // This program receives its file as a fully encoded URL, where the viewer above got a plain
    // path.
    ASSERT_TRUE(DesktopApplications::openFiles(root() + QStringLiteral("/data/applications/editor.desktop"), {odd}));
    EXPECT_EQ(waitForLaunch(QStringLiteral("editor")),
              QStringList{QUrl::fromLocalFile(odd).toString(QUrl::FullyEncoded)});

    EXPECT_TRUE(TKRUtils::openFileWithDefaultApplication(odd, true));
    EXPECT_EQ(waitForLaunch(QStringLiteral("zeta")), QStringList{odd});

    EXPECT_FALSE(DesktopApplications::openFiles(root() + QStringLiteral("/data/applications/none.desktop"), {odd}));
    EXPECT_FALSE(TKRUtils::openFileWithDefaultApplication(root() + QStringLiteral("/blob.zzq"), false));
}

TEST_F(FakeDesktop, InformationWindowWithoutAFileManagerOpensTheFolders)
{
    // No session bus: the folder of the existing item is opened.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root().toUtf8() + "/no-bus");
    // A list with only missing items and an empty list both count as success, and neither starts
    // the file manager.
    EXPECT_TRUE(TKRUtils::openInformationWindow({root() + QStringLiteral("/missing")}));
    EXPECT_TRUE(TKRUtils::openInformationWindow({}));
    EXPECT_FALSE(QFileInfo::exists(launched(QStringLiteral("files"))));

    writeFile(root() + QStringLiteral("/album/a\"b.png"), "x");
    // The missing item is passed over. The program gets the folder, not the file, so the quote in
    // the file name does not show up in the URL.
    EXPECT_TRUE(TKRUtils::openInformationWindow(
        {root() + QStringLiteral("/missing"), root() + QStringLiteral("/album/a\"b.png")}));
    EXPECT_EQ(waitForLaunch(QStringLiteral("files")),
              QStringList{QUrl::fromLocalFile(root() + QStringLiteral("/album")).toString(QUrl::FullyEncoded)});
}

TEST(SystemServices, CommandOutputIsSplitAtNewlines)
{
    const QString script = testsupport::sandboxDir() + QStringLiteral("/print64");
    // The script is started directly as a program, so its owner needs the execute bit.
    writeFile(script, "#!/bin/sh\nprintf '64\\n'\n", QFileDevice::ExeOwner);
    // The newline that ends the output leaves an empty last element: "64\n" gives "64" and "".
    // Callers that take the last line must allow for it.
    EXPECT_EQ(TKRUtils::CommandResultsWithCmdPath(script, {}), (QStringList{QStringLiteral("64"), QString()}));
    // echo joins its two arguments with one space. "$HOME;c" comes back literally because the
    // arguments reach it unexpanded.
    EXPECT_EQ(TKRUtils::CommandResultsWithCmdPath(QStringLiteral("/bin/echo"),
                                                  {QStringLiteral("a b"), QStringLiteral("$HOME;c")}),
              (QStringList{QStringLiteral("a b $HOME;c"), QString()}));
    // A program that cannot be started gives an empty list, which differs from the one-element
    // list holding an empty string.
    EXPECT_TRUE(TKRUtils::CommandResultsWithCmdPath(testsupport::sandboxDir() + QStringLiteral("/nothing"), {})
                    .isEmpty());
    EXPECT_EQ(TKRUtils::getOSBitNum(), int(sizeof(void*) * 8));
}

TEST(SystemServices, VersionTexts)
{
    // Quotes round the value are stripped, an unquoted value is taken as it stands, and a text
    // without VERSION_ID gives an empty string.
    EXPECT_EQ(SystemInfo::productVersionFromOsRelease("NAME=\"Debian\"\nVERSION_ID=\"12\"\nID=debian\n"),
              QStringLiteral("12"));
    EXPECT_EQ(SystemInfo::productVersionFromOsRelease("VERSION_ID=22.04\n"), QStringLiteral("22.04"));
    EXPECT_TRUE(SystemInfo::productVersionFromOsRelease("ID=arch\n").isEmpty());

    // Only the three-part version stays as it is. The others get a single ".0" and are not filled
    // up to three parts, so "12" becomes "12.0" and not "12.0.0".
    const struct {
        const char* product;
        const char* full;
    } versions[] = {{"11.2", "11.2.0"}, {"10.15.7", "10.15.7"}, {"12", "12.0"}, {"1.2.3.4", "1.2.3.4.0"}};
    for (const auto& v : versions)
        EXPECT_EQ(SystemInfo::systemVersionString(QLatin1String(v.product)), QLatin1String(v.full)) << v.product;
    // Components count from zero, so index 1 of "10.15.7" is "15". An index past the last part
    // gives an empty string.
    EXPECT_EQ(SystemInfo::versionComponent(QStringLiteral("10.15.7"), 1), QStringLiteral("15"));
    EXPECT_TRUE(SystemInfo::versionComponent(QStringLiteral("12"), 1).isEmpty());
}

TEST(SystemServices, DisplayResolution)
{
    // The -1 values show which outputs a call has written.
    int h = -1, v = -1;
    double hd = -1, vd = -1;
    // Without a physical size the answer is 1000 and the outputs keep their old values.
    EXPECT_EQ(SystemInfo::displayDpi(QSizeF(0, 0), QSize(2560, 1440), &h, &v, &hd, &vd), 1000);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(SystemInfo::displayDpi(QSizeF(597, 336), QSize(2560, 1440), &h, &v, &hd, &vd), 0);
    EXPECT_EQ(h, 2560);
    EXPECT_EQ(v, 1440);
    // Millimetres become inches first: 597 / 25.4 is about 23.5 inches, and 2560 pixels over that
    // is about 108.9 dots per inch.
    EXPECT_DOUBLE_EQ(hd, 2560 / (597.0 / 25.4));
    EXPECT_DOUBLE_EQ(vd, 1440 / (336.0 / 25.4));
    // A size only one way is no size; the pixel sizes stay set.
    h = -1;
    EXPECT_EQ(SystemInfo::displayDpi(QSizeF(597, 0), QSize(2560, 1440), &h, &v, &hd, &vd), 1000);
    EXPECT_EQ(h, 2560);

    // The real screen may or may not report a physical size, so both answers are accepted.
    const int answer = TKRUtils::getDisplayDpi(&h, &v, &hd, &vd);
    EXPECT_TRUE(answer == 0 || answer == 1000);
    EXPECT_GT(TKRUtils::screenScale(), 0.0);
    EXPECT_GT(TKRUtils::currentUsingMemory(), 1024 * 1024);
}

TEST(SystemServices, WarningAlert)
{
    // The answer has to be queued first, since nobody is there to press a button. The last check
    // proves that the alert used it up.
    scriptedUi().expectAlert(0);
    TKRUtils::showAlertMessage(QStringLiteral("The page file is damaged."));
    // This one is an ASSERT because first() below must not be called on an empty list.
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    const platform::AlertRequest asked = scriptedUi().alerts().first();
    EXPECT_EQ(asked.message, QStringLiteral("The page file is damaged."));
    EXPECT_EQ(asked.title, QStringLiteral("Warning"));
    EXPECT_EQ(asked.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(scriptedUi().allAnswersUsed());
}

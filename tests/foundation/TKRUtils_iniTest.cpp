/*
 * Checks reading and writing of INI files, mostly through files written to an "ini" folder in the
 * sandbox. Parsed documents are compared as a whole, so an extra or lost entry fails as well as a
 * wrong one. The writer is checked on the exact bytes it leaves, and its output is also read back.
 * Failures are told by an empty optional or false together with a code in the FileError, and a
 * successful call has to reset that code.
 */
#include "foundation/TKRUtils_ini.h"
#include "foundation/TKRUtils_text.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A file name in the test's "ini" folder, which exists.
QString iniPath(const QString& name)
{
    QDir().mkpath(testsupport::sandboxDir() + "/ini");
    return testsupport::sandboxDir() + "/ini/" + name;
}

// Returns the path so that writing a fixture and reading it fit in one expression. A repeated name
// overwrites the earlier file.
QString writeFixture(const QString& name, const QByteArray& bytes)
{
    const QString path = iniPath(name);
    testsupport::writeFile(path, bytes);
    return path;
}

QByteArray readAll(const QString& path)
{
    return testsupport::readFile(path);
}

using Doc = TKRUtils::IniDocument;

} // namespace

TEST(IniFile, ReadsEntriesTheWayTheFormatSays)
{
    // Entries before the first section are dropped. A line is split at its first equals sign, so
    // "a=b=c" gives the value "b=c", and a line without one is skipped.
    const QByteArray text = "top = ignored\n"
                            "[Main]\n"
                            "  width  =  120  \n"
                            "a=b=c\n"
                            "\tquoted = \"two words\"\n"
                            "empty = \"\"\n"
                            "one = \"\n"
                            "single = 'x'\n"
                            "  ; note = 1\n"
                            "; comment = 1\n"
                            "no equals sign\n"
                            "width = 130\n"
                            "[Sec] ; remark\n"
                            "k=v\n";
    // Filled with a stale error to prove that success clears it.
    foundation::FileError error{99, "stale"};
    const auto doc = TKRUtils::readWindowsIniFile(writeFixture("entries.ini", text), &error);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(error.code, 0);
    // The later width wins. Double quotes are stripped only as a pair, so a lone one stays, and
    // single quotes are kept. A semicolon marks a comment only in the first column; the indented
    // one makes a key. A section name is the line without its first and last character, whatever
    // that last one is, hence "Sec] ; remar".
    const Doc expected{
        {"Main",
         {{"width", "130"},
          {"a", "b=c"},
          {"quoted", "two words"},
          {"empty", ""},
          {"one", "\""},
          {"single", "'x'"},
          {"; note", "1"}}},
        {"Sec] ; remar", {{"k", "v"}}},
    };
    EXPECT_EQ(*doc, expected);
}

TEST(IniFile, EmptySectionsAndRepeatedNames)
{
    // B is dropped, the final empty D is kept, and the second A replaces the first;
    // an empty repeat of C in the middle does not touch the stored C.
    const QByteArray text = "[A]\nx=1\ny=2\n[B]\n[C]\nz=3\n[C]\n[A]\nw=4\n[D]\n";
    const auto doc = TKRUtils::readWindowsIniFile(writeFixture("sections.ini", text), nullptr);
    ASSERT_TRUE(doc.has_value());
    const Doc expected{{"A", {{"w", "4"}}}, {"C", {{"z", "3"}}}, {"D", {}}};
    EXPECT_EQ(*doc, expected);

    // The line ending must make no difference, be it CRLF or a bare CR.
    const auto crlf = TKRUtils::readWindowsIniFile(
        writeFixture("crlf.ini", QByteArray(text).replace("\n", "\r\n")), nullptr);
    EXPECT_EQ(crlf, doc);
    const auto cr = TKRUtils::readWindowsIniFile(writeFixture("cr.ini", QByteArray(text).replace("\n", "\r")), nullptr);
    EXPECT_EQ(cr, doc);
}

TEST(IniFile, MalformedAndMissingInput)
{
    foundation::FileError error;
    // An empty file is a valid document without sections, not an error.
    auto doc = TKRUtils::readWindowsIniFile(writeFixture("empty.ini", ""), &error);
    ASSERT_TRUE(doc.has_value());
    EXPECT_TRUE(doc->isEmpty());

    // A lone "[" opens a section with an empty name. "[ab" loses its last character although that
    // is no bracket, and "=" gives an empty key with an empty value.
    doc = TKRUtils::readWindowsIniFile(writeFixture("bracket.ini", "[\nk=v\n[ab\n=\n"), &error);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(*doc, (Doc{{"", {{"k", "v"}}}, {"a", {{"", ""}}}}));

    // The byte order mark has to be removed before parsing, or the first line would not begin with
    // a bracket and its entry would have no section.
    doc = TKRUtils::readWindowsIniFile(writeFixture("bom.ini", "\xEF\xBB\xBF[S]\nk=v\n"), &error);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(*doc, (Doc{{"S", {{"k", "v"}}}}));

    EXPECT_FALSE(TKRUtils::readWindowsIniFile(QString(), &error).has_value());
    EXPECT_EQ(error.code, foundation::FileError::InvalidFileName);
    EXPECT_FALSE(TKRUtils::readWindowsIniFile(testsupport::sandboxDir() + "/ini/none.ini", &error).has_value());
    EXPECT_EQ(error.code, foundation::FileError::ReadNoSuchFile);
    EXPECT_FALSE(TKRUtils::readWindowsIniFile(writeFixture("latin1.ini", "[S]\nk=caf\xE9\n"), &error).has_value());
    EXPECT_EQ(error.code, foundation::FileError::ReadInapplicableStringEncoding);
    // Opening a folder as a file must fail, but which code it gives is left open.
    EXPECT_FALSE(TKRUtils::readWindowsIniFile(testsupport::sandboxDir() + "/ini", &error).has_value());
    EXPECT_NE(error.code, 0);

    // Values run from 1 to 127, so the junk is valid UTF-8 without null bytes and tests the
    // parser, not the decoder.
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk += char((i * 7919) % 251 % 127 + 1);
    EXPECT_TRUE(TKRUtils::readWindowsIniFile(writeFixture("junk.ini", junk), &error).has_value());
}

TEST(IniFile, TextThatIsNotWholeUtf8IsRefused)
{
    // 0xE6 opens a character of three bytes and only two are there; 0xF0 opens one of four. The
    // file must be refused as a whole, not read with a replacement character.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"character cut by the end", "[S]\nk=\xE6\x97"},
        {"lead byte alone at the end", "[S]\nk=\xF0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        foundation::FileError error;
        EXPECT_FALSE(TKRUtils::readWindowsIniFile(writeFixture("cut.ini", c.bytes), &error).has_value());
        EXPECT_EQ(error.code, foundation::FileError::ReadInapplicableStringEncoding);
    }
}

TEST(IniFile, WriterOrdersSectionsAndKeys)
{
    const Doc doc{
        {"num10", {{"x2", "b"}, {"x10", "a"}}},
        {"num2", {{"k", "v w"}}},
        {"BoxArea", {{"width", "1"}}},
    };
    const QString path = iniPath("written.ini");
    foundation::FileError error{7, "stale"};
    // BoxItemCompare puts num2 before num10, by number, while the keys inside a section stay in
    // text order, x10 before x2.
    ASSERT_TRUE(TKRUtils::writeWindowsIniFile(path, doc, &error, &TKRUtils::BoxItemCompare));
    EXPECT_EQ(error.code, 0);
    EXPECT_EQ(readAll(path), "[BoxArea]\nwidth = 1\n[num2]\nk = v w\n[num10]\nx10 = a\nx2 = b\n");
    EXPECT_EQ(TKRUtils::readWindowsIniFile(path, nullptr), doc);

    // Plain text order puts num10 first, because "1" sorts before "2".
    ASSERT_TRUE(TKRUtils::writeWindowsIniFile(path, doc, nullptr, &TKRUtils::compare));
    EXPECT_EQ(readAll(path), "[BoxArea]\nwidth = 1\n[num10]\nx10 = a\nx2 = b\n[num2]\nk = v w\n");
    // Without a comparator the call still works, and names and values are written as UTF-8.
    ASSERT_TRUE(TKRUtils::writeWindowsIniFile(path, Doc{{"Ü", {{"é", "ß"}}}}, nullptr));
    EXPECT_EQ(readAll(path), QString("[Ü]\né = ß\n").toUtf8());
}

TEST(IniFile, FailedWriteKeepsTheOldFile)
{
    const QString path = iniPath("kept.ini");
    ASSERT_TRUE(TKRUtils::writeWindowsIniFile(path, Doc{{"A", {{"k", "old"}}}}, nullptr));
    foundation::FileError error;
    // A missing folder is not created on the way; the write fails with a code for the file name.
    EXPECT_FALSE(
        TKRUtils::writeWindowsIniFile(testsupport::sandboxDir() + "/ini/no/such/dir/x.ini", Doc{}, &error));
    EXPECT_EQ(error.code, foundation::FileError::WriteInvalidFileName);
    EXPECT_FALSE(TKRUtils::writeWindowsIniFile(QString(), Doc{}, &error));
    EXPECT_EQ(error.code, foundation::FileError::WriteInvalidFileName);

    // A folder that refuses new files: the staged copy cannot be made, the old file stays.
    QFile::setPermissions(testsupport::sandboxDir() + "/ini", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The outcome is only recorded here, so that the permissions are restored before anything is
    // checked and later tests can write again.
    const bool written = TKRUtils::writeWindowsIniFile(path, Doc{{"A", {{"k", "new"}}}}, &error);
    QFile::setPermissions(testsupport::sandboxDir() + "/ini",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!written) { // root ignores folder permissions
        EXPECT_EQ(readAll(path), "[A]\nk = old\n");
    }
}

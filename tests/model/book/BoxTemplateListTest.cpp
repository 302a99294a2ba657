#include "model/book/BoxTemplateList.h"

#include "model/book/BookKeys.h"

#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

using book::BoxTemplateEntries;
using book::BoxTemplateList;
using Template = TKRBoxTemplate::Template;

Template withBoxes(const QString& id, const QList<TKRUtils::IniSection>& boxes)
{
    Template info;
    info["information"]["boxid"] = id;
    for (int i = 0; i < boxes.size(); ++i)
        info["num" + QString::number(i + 1)] = boxes[i];
    return info;
}

QString cachePath()
{
    return testsupport::sandboxDir() + "/boxData.xml";
}

QStringList paths(const BoxTemplateEntries& entries)
{
    QStringList result;
    for (const auto& entry : entries)
        result << entry.filePath;
    return result;
}

} // namespace

TEST(BoxTemplateList, AddDeleteAndReplaceKeepEntriesInOrder)
{
    BoxTemplateList list;
    list.addBoxTemplateArray("/t/a/one.txt", withBoxes("A", {}));
    list.addBoxTemplateArray("/t/b/two.txt", withBoxes("B", {}));
    list.addBoxTemplateArray("/t/a/one.txt", withBoxes("A2", {}));
    const BoxTemplateEntries entries = list.readBoxTemplateArray();
    EXPECT_EQ(paths(entries), (QStringList{"/t/a/one.txt", "/t/b/two.txt", "/t/a/one.txt"}))
        << "saving one name twice leaves two entries";
    EXPECT_EQ(entries[1].fileName, "two.txt");

    list.deleteBoxTemplateArray({"/t/a/one.txt", "/t/none.txt"});
    EXPECT_EQ(paths(list.readBoxTemplateArray()), QStringList{"/t/b/two.txt"});
    EXPECT_EQ(paths(entries).size(), 3) << "a snapshot is not changed by later edits";

    list.replaceBoxTemplateArray({{"/x/y.txt", "y.txt", withBoxes("Y", {})}});
    EXPECT_EQ(paths(list.readBoxTemplateArray()), QStringList{"/x/y.txt"});
    list.clear();
    EXPECT_TRUE(list.readBoxTemplateArray().isEmpty());
}

TEST(BoxTemplateList, SnapshotsAreSafeWhileTheMainThreadEdits)
{
    BoxTemplateList list;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done)
            for (const auto& entry : list.readBoxTemplateArray())
                ASSERT_EQ(entry.fileName, "t.txt");
    });
    for (int i = 0; i < 2000; ++i) {
        list.addBoxTemplateArray("/f/t.txt", withBoxes("A", {}));
        if (i % 3 == 0)
            list.deleteBoxTemplateArray({"/f/t.txt"});
    }
    done = true;
    reader.join();
}

TEST(BoxTemplateList, WritesTheCacheFileByteForByte)
{
    BoxTemplateList list;
    // Out of path order, with folders that interleave in it, XML specials in
    // paths and values, an upper-case edge key and values that need rounding.
    list.addBoxTemplateArray("/t/A & B/c.txt", withBoxes("B\"", {}));
    list.addBoxTemplateArray("/t/A & B/b/'q'.v.TXT", withBoxes("C", {}));
    list.addBoxTemplateArray(
        "/t/A & B/b.txt",
        withBoxes("A", {{{"offset", "left"}, {"x1", "0"}, {"y1", "10"}, {"x2", "50.5"}, {"y2", "90.000001"},
                         {"rotate", "0"}, {"fit", "true"}, {"type", "box"}},
                        {{"offset", "<r>"}, {"X1", "1.25"}, {"y2", "100"}, {"rotate", "90"}}}));
    ASSERT_TRUE(list.writeBoxTemplateDataXML(cachePath()));
    EXPECT_EQ(testsupport::readFile(cachePath()), testsupport::dataFile("boxtemplate/boxData.xml"));
}

TEST(BoxTemplateList, ReadsTheCacheBackWithoutTheKeysItDrops)
{
    ASSERT_TRUE(testsupport::writeFile(cachePath(), testsupport::dataFile("boxtemplate/boxData.xml")));
    BoxTemplateList list;
    list.addBoxTemplateArray("/kept.txt", {});
    ASSERT_TRUE(list.readBoxTemplateDataXML(cachePath()));
    const BoxTemplateEntries entries = list.readBoxTemplateArray();
    ASSERT_EQ(paths(entries),
              (QStringList{"/kept.txt", "/t/A & B/b.txt", "/t/A & B/b/'q'.v.TXT", "/t/A & B/c.txt"}));
    EXPECT_EQ(entries[2].fileName, "'q'.v.TXT");
    EXPECT_EQ(entries[3].boxInfo, withBoxes("B\"", {}));
    const Template& first = entries[1].boxInfo;
    EXPECT_EQ(first.value("num1"), (TKRUtils::IniSection{{"offset", "left"}, {"x1", "0.00000"}, {"y1", "10.00000"},
                                                          {"x2", "50.50000"}, {"y2", "90.00000"},
                                                          {"rotate", "0.0"}}))
        << "no fit, fixed or type: boxes from the cache are placed with fit false";
    EXPECT_EQ(first.value("num2").value("offset"), "<r>");
    EXPECT_EQ(first.size(), 3);

    // Written again, the same bytes.
    list.deleteBoxTemplateArray({"/kept.txt"});
    ASSERT_TRUE(list.writeBoxTemplateDataXML(cachePath()));
    EXPECT_EQ(testsupport::readFile(cachePath()), testsupport::dataFile("boxtemplate/boxData.xml"));
}

TEST(BoxTemplateList, AnEmptyListRoundTripsAsAnEmptyElement)
{
    BoxTemplateList list;
    ASSERT_TRUE(list.writeBoxTemplateDataXML(cachePath()));
    EXPECT_EQ(testsupport::readFile(cachePath()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<box-data>\n</box-data>");
    EXPECT_TRUE(list.readBoxTemplateDataXML(cachePath()));
    EXPECT_TRUE(list.readBoxTemplateArray().isEmpty());
}

TEST(BoxTemplateList, ABadCacheLeavesTheListUnchanged)
{
    const QByteArray fileName = "        <file-name name=\"a.txt\" dispName=\"a\">\n           <boxid>A</boxid>\n"
                                "        </file-name>\n";
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QList<Case> cases = {
        {"truncated", "<box-data>\n    <folder path=\"/t\">\n" + fileName},
        {"another root", "<boxes>\n    <folder path=\"/t\">\n" + fileName + "    </folder>\n</boxes>"},
        {"not UTF-8", "<box-data>\n    <folder path=\"/t\xff\">\n" + fileName + "    </folder>\n</box-data>"},
        {"entity", "<!DOCTYPE box-data [<!ENTITY e \"x\">]>\n<box-data><folder path=\"&e;\">" + fileName
                       + "</folder></box-data>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::writeFile(cachePath(), c.bytes));
        BoxTemplateList list;
        list.addBoxTemplateArray("/kept.txt", {});
        EXPECT_FALSE(list.readBoxTemplateDataXML(cachePath()));
        EXPECT_EQ(paths(list.readBoxTemplateArray()), QStringList{"/kept.txt"});
    }

    BoxTemplateList list;
    EXPECT_FALSE(list.readBoxTemplateDataXML(testsupport::sandboxDir() + "/missing.xml"));

    // A file larger than any cache is not read at all.
    QFile huge(cachePath());
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(BoxTemplateList::kMaxCacheFileSize + 1));
    huge.close();
    EXPECT_FALSE(list.readBoxTemplateDataXML(cachePath()));
}

TEST(BoxTemplateList, AFileNameWithoutBoxidIsSkipped)
{
    BoxTemplateList list;
    ASSERT_TRUE(testsupport::writeFile(cachePath(), "<box-data><folder path=\"/t\">"
                                                    "<file-name name=\"x.txt\"><item offset=\"a\"/></file-name>"
                                                    "<file-name name=\"y.txt\"><boxid>Y</boxid></file-name>"
                                                    "</folder></box-data>"));
    ASSERT_TRUE(list.readBoxTemplateDataXML(cachePath()));
    EXPECT_EQ(paths(list.readBoxTemplateArray()), QStringList{"/t/y.txt"});
}

TEST(BoxTemplateList, ReadingWhatWasWrittenIsAFixedPoint)
{
    // Backslashes in folder, file and box id; an entry without a name; a
    // coordinate beyond single precision and one that is no number at all.
    const QByteArray cache =
        "<box-data><folder path=\"/t\\a\\\\b\">"
        "<file-name name=\"c\\d.txt\"><boxid>x\\y</boxid>"
        "<item offset=\"left\" x1=\"1e39\" y1=\"-1e39\" x2=\"50\" y2=\"nan\" rotate=\"1e40\"/></file-name>"
        "<file-name name=\"\"><boxid>E</boxid></file-name>"
        "<file-name><boxid>F</boxid></file-name>"
        "</folder></box-data>";
    ASSERT_TRUE(testsupport::writeFile(cachePath(), cache));
    BoxTemplateList first;
    ASSERT_TRUE(first.readBoxTemplateDataXML(cachePath()));
    const BoxTemplateEntries read = first.readBoxTemplateArray();
    ASSERT_EQ(paths(read), QStringList{"/t\\a\\\\b/c\\d.txt"}) << "entries without a name are skipped";
    EXPECT_EQ(read[0].boxInfo.value("information").value("boxid"), "x\\y");
    const TKRUtils::IniSection box = read[0].boxInfo.value("num1");
    for (const char* key : {"x1", "y1", "rotate"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(box.contains(key)) << "a number no float holds is refused";
    }
    EXPECT_EQ(box.value("x2"), "50");

    // Saved and read again, twice: the same entries and the same bytes.
    QByteArray previous;
    BoxTemplateEntries entries = read;
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        BoxTemplateList list;
        list.replaceBoxTemplateArray(entries);
        ASSERT_TRUE(list.writeBoxTemplateDataXML(cachePath()));
        const QByteArray written = testsupport::readFile(cachePath());
        EXPECT_FALSE(written.contains("inf")) << written.toStdString();
        BoxTemplateList again;
        ASSERT_TRUE(again.readBoxTemplateDataXML(cachePath()));
        entries = again.readBoxTemplateArray();
        ASSERT_EQ(paths(entries), paths(read));
        EXPECT_EQ(entries[0].fileName, "c\\d.txt");
        EXPECT_EQ(entries[0].boxInfo.value("information"), read[0].boxInfo.value("information"));
        if (save > 0) {
            EXPECT_EQ(written, previous);
        }
        previous = written;
    }
}

TEST(BoxTemplateList, AFailedWriteIsOnlyLogged)
{
    BoxTemplateList list;
    list.addBoxTemplateArray("/t/a.txt", withBoxes("A", {}));
    ASSERT_TRUE(QDir().mkpath(cachePath()));   // a folder in the file's place
    EXPECT_FALSE(list.writeBoxTemplateDataXML(cachePath()));
    EXPECT_EQ(list.readBoxTemplateArray().size(), 1);
}

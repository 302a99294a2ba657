/*
 * Checks a page's vertical and horizontal guide lines: finding one near a point, editing the lists
 * with undo and redo, and writing them to a text file. Positions are micrometres kept in two
 * separate lists, and a line is addressed by its list and its index there. Each edit registers its
 * reverse with the page's undo manager, apart from replacing the lists through the setters and
 * clearing them. The file tests use a page with known resolution and finish area, because pixels
 * and percentages depend on them.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "foundation/FileError.h"

using namespace pagefixtures;

namespace {

// A page without view geometry: one view point is one micrometre, so the hit
// test's probe reads in whole numbers.
class GuideLines : public bookfixtures::BookTest {
protected:
    TKRUndoManager& undo() { return page.undoManager(); }
    TKRPageObject page;
};

// A 300-dpi page with a finish area 3000 x 2000 pixels.
class GuideLineFile : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // At 300 dpi one inch, or 25400 micrometres, is 300 pixels, which is 10 percent of the
        // finish width and 15 percent of its height.
        page = std::make_unique<TKRPageObject>(
            0, QVariantMap{{book::kWhiteBase, QVariantMap{{book::kSize, "{3200, 2200}"}, {book::kDPI, "300"}}}},
            nullptr);
        page->setFinishAreaRect(QRectF(100, 100, 3000, 2000));
    }

    static QString path(const QString& name) { return testsupport::sandboxDir() + QStringLiteral("/") + name; }
    static QString read(const QString& path) { return QString::fromUtf8(testsupport::readFile(path)); }

    std::unique_ptr<TKRPageObject> page;
};

} // namespace

TEST_F(GuideLines, HitTestProbesFiveByFivePointsAroundThePoint)
{
    struct Case {
        const char* name;
        QList<double> v;
        QList<double> h;
        bool hit;
        bool isH;
        qint64 index;
    };
    // The point is (100, 200): the probe covers x 98..103 and y 198..203.
    const Case cases[] = {
        {"two vertical lines 1 um apart: the later", {100, 101}, {}, true, false, 1},
        {"crossing lines: the vertical", {100}, {200}, true, false, 0},
        {"left edge inclusive", {98}, {}, true, false, 0},
        {"right edge inclusive, 3 points right", {103}, {}, true, false, 0},
        {"top edge, 2 points above", {}, {198}, true, true, 0},
        {"bottom edge, 3 points below", {}, {203}, true, true, 0},
        {"just past the left", {97.9}, {}, false, false, -1},
        {"just past the bottom", {}, {203.1}, false, false, -1},
        {"the matching horizontal after others", {500}, {10, 201, 900}, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.setGuideLineV(c.v);
        page.setGuideLineH(c.h);
        // Starts as the opposite of the expected answer, so a hit that fails to write it is
        // noticed.
        bool isH = !c.isH;
        qint64 index = -1;
        EXPECT_EQ(page.guideLineHitTest(QPointF(100, 200), &isH, &index), c.hit);
        if (c.hit) {
            EXPECT_EQ(isH, c.isH);
            EXPECT_EQ(index, c.index);
        } else {
            // Both outputs must keep the values they had before the call, so a caller can tell a
            // miss only by the return value.
            EXPECT_EQ(isH, !c.isH) << "untouched on a miss";
            EXPECT_EQ(index, -1);
        }
        // Either output may be null when the caller wants just the yes or no.
        EXPECT_EQ(page.guideLineHitTest(QPointF(100, 200), nullptr, nullptr), c.hit);
    }
}

TEST_F(GuideLines, PositionsReadBackInSinglePrecision)
{
    // A single add keeps the full double in the list, while the array form narrows each value to
    // float before storing it.
    page.addGuideLineV(12345.678);
    page.addGuideLineVArray({1.0 / 3}, {2.0 / 3});
    EXPECT_EQ(page.getGuideLineV().first(), 12345.678);
    // Reading by index narrows as well: the float nearest to 12345.678 is 12345.677734375.
    EXPECT_EQ(page.guideLineVAt(0), 12345.677734375);
    EXPECT_EQ(page.getGuideLineV().at(1), double(float(1.0 / 3)));
    const QVariantMap info = page.getGuideLineInfoDict();
    EXPECT_EQ(info.value(book::kPosVArray).toList(), (QVariantList{12345.677734375, double(float(1.0 / 3))}));
    EXPECT_EQ(info.value(book::kPosHArray).toList(), (QVariantList{double(float(2.0 / 3))}));
    // An index outside the list answers 0, which cannot be told apart from a line lying at 0.
    EXPECT_EQ(page.guideLineVAt(5), 0);
    EXPECT_EQ(page.guideLineHAt(-1), 0);
}

TEST_F(GuideLines, EveryEditUndoesAndRedoesThroughItsPair)
{
    // Add: undo takes it away, redo puts it back at the end.
    page.setGuideLineV({10, 20});
    page.addGuideLineV(30);
    undo().undo();
    EXPECT_EQ(page.getGuideLineV(), (QList<double>{10, 20}));
    undo().redo();
    EXPECT_EQ(page.getGuideLineV(), (QList<double>{10, 20, 30}));

    // Remove the second of three: undo puts it back at index 1.
    page.removeGuideLineV(1, 20);
    EXPECT_EQ(page.getGuideLineV(), (QList<double>{10, 30}));
    undo().undo();
    EXPECT_EQ(page.getGuideLineV(), (QList<double>{10, 20, 30}));
    undo().redo();
    EXPECT_EQ(page.getGuideLineV(), (QList<double>{10, 30}));

    // Move: the positions alternate.
    page.setGuideLineH({5});
    // The arguments are index, old position and new position. Undo uses the same move with the two
    // positions swapped.
    page.modGuideLineH(0, 5, 7);
    // Alternates undo and redo twice, since a step that registers a wrong reverse may only show on
    // the second round.
    for (const double expected : {5, 7, 5, 7}) {
        if (expected == 5)
            undo().undo();
        else
            undo().redo();
        EXPECT_EQ(page.getGuideLineH(), (QList<double>{expected}));
    }

    // Reset: the earlier lines come back in their earlier order, and again.
    page.setGuideLineV({3, 1, 2});
    page.setGuideLineH({9});
    // Replaces both lists in one step, so a single undo has to bring back the vertical and the
    // horizontal lines together.
    page.resetGuideLine({100}, {});
    undo().undo();
    EXPECT_EQ(page.getGuideLineV(), (QList<double>{3, 1, 2}));
    EXPECT_EQ(page.getGuideLineH(), (QList<double>{9}));
    undo().redo();
    EXPECT_EQ(page.getGuideLineV(), (QList<double>{100}));
    EXPECT_TRUE(page.getGuideLineH().isEmpty());
    undo().undo();
    EXPECT_EQ(page.getGuideLineV(), (QList<double>{3, 1, 2}));
}

TEST_F(GuideLines, ArraysAddOneStepPerLineAndClearingRegistersNothing)
{
    // Registers three steps, the vertical lines first and then the horizontal one, so undo takes
    // away 3 before 2.
    page.addGuideLineVArray({1, 2}, {3});
    EXPECT_EQ(page.getGuideLineV(), (QList<double>{1, 2}));
    EXPECT_EQ(page.getGuideLineH(), (QList<double>{3}));
    undo().undo();
    EXPECT_TRUE(page.getGuideLineH().isEmpty());
    EXPECT_EQ(page.getGuideLineV(), (QList<double>{1, 2}));
    undo().undo();
    EXPECT_EQ(page.getGuideLineV(), (QList<double>{1}));

    // One step for the line at 1 is still on the stack and would hide whether clearing adds
    // another.
    undo().removeAllActions();
    page.removeAllGuideLine();
    EXPECT_TRUE(page.getGuideLineV().isEmpty());
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(GuideLines, AnIndexOutsideAListChangesNothing)
{
    page.setGuideLineV({10});
    page.setGuideLineH({20});
    // With a single line only index 0 exists, so 1 is just past the end and -1 just before the
    // start.
    page.removeGuideLineV(1, 10);
    page.removeGuideLineH(-1, 20);
    page.modGuideLineV(3, 10, 11);
    page.modGuideLineUndoH(1, 20, 21);
    // Inserting at 2 into a list of one line would leave a gap, so it is refused.
    page.insertGuideLineV(2, 5);
    page.insertGuideLineH(-1, 5);
    EXPECT_EQ(page.getGuideLineV(), (QList<double>{10}));
    EXPECT_EQ(page.getGuideLineH(), (QList<double>{20}));
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(GuideLines, TheDraggedLineRecordIsKeptAsGiven)
{
    page.setHandringGuideLine(true, true, 1234.5);
    bool handring = false;
    bool isH = false;
    double pos = 0;
    page.getHandringGuideLine(&handring, &isH, &pos);
    EXPECT_TRUE(handring);
    EXPECT_TRUE(isH);
    EXPECT_EQ(pos, 1234.5);
    // Each output may be null, and the call must then write nothing.
    page.getHandringGuideLine(nullptr, nullptr, nullptr);
}

TEST_F(GuideLineFile, ValuesInEachUnitWithSixDecimals)
{
    page->addGuideLineV(25400);
    page->addGuideLineH(25400);
    struct Case {
        int unit;
        const char* name;
        const char* x;
        const char* y;
    };
    const Case cases[] = {
        {TKRPageObject::GuideLineMillimetre, "mm", "x1=25.400000", "y1=25.400000"},
        {TKRPageObject::GuideLineInch, "inch", "x1=1.000000", "y1=1.000000"},
        {TKRPageObject::GuideLinePixel, "pixel", "x1=299.999995", "y1=299.999995"},
        {TKRPageObject::GuideLinePercent, "%", "x1=10.000000", "y1=15.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing here makes the folders sets and deep, so writing has to create them first.
        const QString file = path(QStringLiteral("sets/deep/set%1.txt").arg(c.unit));
        // Starts with a stale error, so success has to reset the code to 0 and not merely leave it
        // alone.
        foundation::FileError error{1, QStringLiteral("stale")};
        ASSERT_TRUE(page->outputGuideLine(file, c.unit, &error));
        EXPECT_EQ(error.code, 0);
        // With one line in each list the values stand at index 7 and 9, below the section headings
        // at 6 and 8. Reading with value gives an empty string when the file is too short, so the
        // check fails without an out-of-range access.
        const QStringList lines = read(file).split(QLatin1Char('\n'));
        EXPECT_EQ(lines.value(2), QStringLiteral("unit=%1").arg(QLatin1String(c.name)));
        EXPECT_EQ(lines.value(7), QLatin1String(c.x));
        EXPECT_EQ(lines.value(9), QLatin1String(c.y));
    }
}

TEST_F(GuideLineFile, NoLinesGiveZeroCountsAndEmptySections)
{
    const QString file = path(QStringLiteral("empty.txt"));
    ASSERT_TRUE(page->outputGuideLine(file, TKRPageObject::GuideLineMillimetre, nullptr));
    EXPECT_EQ(read(file), QStringLiteral("[information]\nguidelinetype=\nunit=mm\n[guideline-count]\nx=0\ny=0\n"
                                         "[X-guideline]\n[Y-guideline]\n"));
}

TEST_F(GuideLineFile, PercentOfAFinishAreaWithoutSizeIsZero)
{
    // A null rectangle has neither width nor height. Dividing by it would give infinity for 25400
    // and not-a-number for 0, which is why one line of each kind is used.
    page->setFinishAreaRect(QRectF());
    page->addGuideLineV(25400);
    page->addGuideLineH(0);
    const QString file = path(QStringLiteral("percent.txt"));
    ASSERT_TRUE(page->outputGuideLine(file, TKRPageObject::GuideLinePercent, nullptr));
    const QStringList lines = read(file).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(7), QStringLiteral("x1=0.000000"));
    EXPECT_EQ(lines.value(9), QStringLiteral("y1=0.000000"));
}

TEST_F(GuideLineFile, AFileThatCannotBeWrittenAnswersCode514)
{
    const QString blocker = path(QStringLiteral("blocker"));
    // A plain file stands where the target's folder would have to be, so neither the folder nor
    // the file can be made.
    ASSERT_TRUE(testsupport::writeFile(blocker, "a file, not a folder"));
    foundation::FileError error;
    EXPECT_FALSE(page->outputGuideLine(blocker + QStringLiteral("/set.txt"), 1, &error));
    EXPECT_EQ(error.code, foundation::FileError::WriteInvalidFileName);
    // Without an error object the failure must still be reported through the return value.
    EXPECT_FALSE(page->outputGuideLine(blocker + QStringLiteral("/set.txt"), 1, nullptr));
}

/*
 * Checks the order in which photos are dealt to boxes, and whether a set of boxes fits given
 * counts of square, vertical and horizontal photos. Orders are lists of the numbers 1 to n, either
 * picked by index in ascending order or drawn at random. The random ones come from a generator
 * whose state carries over from call to call, so those tests seed it and depend on the sequence of
 * calls. The box checks pass deliberately wrong types to pin down what they count as.
 */
#include "foundation/TKRUtils_layoutChoice.h"

#include <QRectF>
#include <QString>

#include <algorithm>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Takes the list by value because it sorts it. After sorting, position i must hold i + 1, which
// rules out duplicates, gaps and a start at 0.
bool isPermutation(QList<int> values, int n)
{
    if (values.size() != n)
        return false;
    std::sort(values.begin(), values.end());
    for (int i = 0; i < n; ++i) {
        if (values[i] != i + 1)
            return false;
    }
    return true;
}

// Takes QVariant arguments so that a case can put the wrong type in either field.
QVariantMap box(const QVariant& rect, const QVariant& degree = 0.0)
{
    return {{QStringLiteral("rect"), rect}, {QStringLiteral("degree"), degree}};
}

const QRectF kSquare(0, 0, 100, 100);
const QRectF kPortrait(0, 0, 100, 200);
const QRectF kLandscape(0, 0, 200, 100);

// Unrotated boxes in a fixed order: squares, then verticals, then horizontals.
QVariantList boxes(int squares, int verticals, int horizontals)
{
    QVariantList list;
    for (int i = 0; i < squares; ++i)
        list.append(box(kSquare));
    for (int i = 0; i < verticals; ++i)
        list.append(box(kPortrait));
    for (int i = 0; i < horizontals; ++i)
        list.append(box(kLandscape));
    return list;
}

QVariantMap shape(const QVariant& square, const QVariant& vertical, const QVariant& horizontal)
{
    return {{QStringLiteral("square"), square},
            {QStringLiteral("vertical"), vertical},
            {QStringLiteral("horizontal"), horizontal}};
}

} // namespace

TEST(TKRUtilsLayoutChoice, NumberOfOrdersIsTheFactorialCappedAtAThousand)
{
    // 7! is 5040, so the cap applies from seven on. No photos give 0 orders, not the mathematical
    // 0! = 1.
    const int expected[] = {0, 1, 2, 6, 24, 120, 720, 1000, 1000};
    for (int n = 0; n < 9; ++n)
        EXPECT_EQ(TKRUtils::getMaxNumber(n), expected[n]) << "n " << n;
    EXPECT_EQ(TKRUtils::getMaxNumber(-3), 0);
    // Has to stop at the cap; the real factorial would overflow long before.
    EXPECT_EQ(TKRUtils::getMaxNumber(1 << 30), 1000);
}

TEST(TKRUtilsLayoutChoice, PermutationWithAnIndexIsTheLexicographicOne)
{
    struct Case {
        const char* name;
        int index;
        int n;
        QList<int> expected;
    };
    // The index is split by factorials. For 999 of eight it is 0 x 5040 + 1 x 720 + 2 x 120 + 1 x
    // 24 + 2 x 6 + 1 x 2 + 1, and taking those positions from the numbers still left gives 1, 3,
    // 5, 4, 7, 6, 8 and then 2. An index at or past the number of orders gives an empty list.
    const Case cases[] = {
        {"first of three", 0, 3, {1, 2, 3}},
        {"second of three", 1, 3, {1, 3, 2}},
        {"third of three", 2, 3, {2, 1, 3}},
        {"last of three", 5, 3, {3, 2, 1}},
        {"beyond three", 6, 3, {}},
        {"last of four", 23, 4, {4, 3, 2, 1}},
        {"beyond four", 24, 4, {}},
        {"last tried of eight", 999, 8, {1, 3, 5, 4, 7, 6, 8, 2}},
        {"beyond the cap", 1000, 8, {}},
        {"one", 0, 1, {1}},
        {"two swapped", 1, 2, {2, 1}},
        {"long list keeps its head", 1, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11}},
        {"no photos", 0, 0, {}},
        {"negative count", 0, -2, {}},
        {"negative index", -1, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TKRUtils::sortIndexArray(c.index, c.n), c.expected);
    }

    // Every index below the cap gives a different permutation, in ascending order.
    QList<int> previous;
    // 120 is 5!, so this walks through all orders of five. The empty list it starts from sorts
    // before any other, so the first comparison holds as well.
    for (int index = 0; index < 120; ++index) {
        const QList<int> permutation = TKRUtils::sortIndexArray(index, 5);
        ASSERT_TRUE(isPermutation(permutation, 5)) << index;
        EXPECT_TRUE(std::lexicographical_compare(previous.begin(), previous.end(), permutation.begin(),
                                                 permutation.end()))
            << index;
        previous = permutation;
    }
}

TEST(TKRUtilsLayoutChoice, RandomPermutationsDoNotRepeatWithinASecond)
{
    EXPECT_TRUE(TKRUtils::sortIndexArray2(0, 0).isEmpty());
    EXPECT_TRUE(TKRUtils::sortIndexArray2(0, -1).isEmpty());
    // One photo has one order, whatever the first argument is.
    EXPECT_EQ(TKRUtils::sortIndexArray2(7, 1), QList<int>{1});

    // A fixed seed makes the inequality below repeatable; unseeded draws could coincide by chance.
    foundation::seedPermutationRandom(42);
    const QList<int> first = TKRUtils::sortIndexArray2(0, 8);
    // Same arguments as the line above, so a difference can come only from the state of the
    // generator.
    const QList<int> second = TKRUtils::sortIndexArray2(0, 8);
    EXPECT_TRUE(isPermutation(first, 8));
    EXPECT_TRUE(isPermutation(second, 8));
    EXPECT_NE(first, second) << "calls in a row draw on from the same generator";
    foundation::seedPermutationRandom(42);
    EXPECT_EQ(TKRUtils::sortIndexArray2(0, 8), first) << "a seed repeats the sequence";

    // Worker threads draw at the same time.
    std::vector<std::thread> workers;
    // One counter per worker, sized before the threads start, so no two threads write the same
    // element and no lock is needed.
    std::vector<int> bad(4, 0);
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([w, &bad] {
            for (int i = 0; i < 200; ++i) {
                if (!isPermutation(TKRUtils::sortIndexArray2(i, 6), 6))
                    ++bad[w];
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    // Read only after the joins, when the counts are final.
    EXPECT_EQ(bad, std::vector<int>(4, 0));
}

TEST(TKRUtilsLayoutChoice, BoxesFitShapeCounts)
{
    struct Case {
        const char* name;
        QVariantList boxes;
        QVariantMap shape;
        bool exact;
        bool loose;
    };
    const QVariantMap twoOneOne = shape(2, 1, 1);
    // Exact wants the three counts to be equal. Loose also lets surplus squares fill vertical or
    // horizontal slots: four squares against two leave two for the two horizontal slots. It does
    // not work the other way round, so a surplus vertical or horizontal box fits nowhere else. A
    // 200 x 100 box turned by 90 degrees counts as vertical.
    const Case cases[] = {
        {"same counts", boxes(2, 1, 1), twoOneOne, true, true},
        {"a square in the vertical slot", boxes(3, 0, 1), twoOneOne, false, true},
        {"a square in the horizontal slot", boxes(3, 1, 0), twoOneOne, false, true},
        {"two squares in the horizontal slots", boxes(4, 1, 0), shape(2, 1, 2), false, true},
        {"a vertical photo has no square slot", boxes(1, 2, 1), twoOneOne, false, false},
        {"a horizontal photo has no vertical slot", boxes(2, 0, 2), twoOneOne, false, false},
        {"too few boxes", boxes(2, 1, 0), twoOneOne, false, false},
        {"negative horizontal", boxes(3, 1, 0), shape(2, 2, -1), false, false},
        {"negative square", boxes(0, 1, 1), shape(-1, 2, 1), false, false},
        {"missing counts read 0", boxes(0, 0, 0), QVariantMap(), true, true},
        {"counts that are no numbers read 0", boxes(0, 0, 0), shape("many", QVariant(), QVariantList()), true, true},
        {"huge counts", boxes(1, 0, 0), shape(0, 0, qint64(1) << 62), false, false},
        {"a box without rect counts square", {QVariantMap{{"degree", 0}}, box(kPortrait)}, shape(1, 1, 0), true,
         true},
        {"a rect that is no rectangle counts square", {box(QStringLiteral("{{0, 0}, {10, 90}}"))}, shape(1, 0, 0),
         true, true},
        {"an entry that is no record counts square", {QVariant(5)}, shape(1, 0, 0), true, true},
        {"a landscape box turned a quarter is vertical", {box(kLandscape, 90)}, shape(0, 1, 0), true, true},
        {"a degree that is no number reads 0", {box(kLandscape, QStringLiteral("ninety"))}, shape(0, 0, 1), true,
         true},
        {"an integer rectangle", {box(QRect(0, 0, 10, 50))}, shape(0, 1, 0), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument selects the loose rule, so both answers are checked on the same data.
        EXPECT_EQ(TKRUtils::refineBoxWithOpacityAspectRatio(c.boxes, c.shape, false), c.exact);
        EXPECT_EQ(TKRUtils::refineBoxWithOpacityAspectRatio(c.boxes, c.shape, true), c.loose);
    }
}

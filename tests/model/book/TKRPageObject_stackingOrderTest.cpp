/*
 * Checks how a page reorders its objects when texts form a class above everything else. One table
 * drives the four move commands from the same start order and takes each result through undo and
 * redo. The other test breaks the class order with a raw offset and expects a front-end move
 * without arguments to restore it.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

using namespace pagefixtures;

namespace {

class StackingOrder : public PageTest {};

enum class Command { Front, Back, FrontEnd, BackEnd };

} // namespace

TEST_F(StackingOrder, CommandsMoveWithinTheirClassAsOneStep)
{
    // The page holds rectangles A, B and texts T, U, in that order.
    struct Case {
        const char* name;
        Command command;
        const char* moved;
        const char* result;
    };
    const Case cases[] = {
        {"front: one up", Command::Front, "A", "BATU"},
        {"front: the top non-text stays below the texts", Command::Front, "B", "ABTU"},
        {"front: the top text stays", Command::Front, "U", "ABTU"},
        {"back: one down", Command::Back, "B", "BATU"},
        {"back: the lowest text stays above the others", Command::Back, "T", "ABTU"},
        {"front end: directly below the lowest text", Command::FrontEnd, "A", "BATU"},
        {"back end of a text", Command::BackEnd, "U", "ABUT"},
        {"front end of two, in selection order", Command::FrontEnd, "TA", "BAUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page = std::make_unique<TKRPageObject>(0, pageInfo(), nullptr);
        QMap<QChar, TKRPageObject::ObjectRef> byName{{'A', shape()}, {'B', shape()}, {'T', text()}, {'U', text()}};
        for (const QChar name : QStringLiteral("ABTU"))
            ASSERT_TRUE(page->addObject(byName.value(name)));
        // Finds each object's letter by reverse lookup, lowest object first.
        const auto names = [&] {
            QString result;
            for (const auto& object : page->getObjectArray())
                result += byName.key(object);
            return result;
        };
        // Clears what filling the page recorded, so the canUndo() check after one undo proves that
        // the command was a single step.
        undo().removeAllActions();

        TKRPageObject::ObjectList moved;
        // The letters give the selection order. For "TA", T goes above U first (ABUT), then A goes
        // directly below U (BAUT).
        for (const QChar name : QString::fromLatin1(c.moved))
            moved.append(byName.value(name));
        switch (c.command) {
        case Command::Front:
            page->moveObjectToFront(moved);
            break;
        case Command::Back:
            page->moveObjectToBack(moved);
            break;
        case Command::FrontEnd:
            page->moveObjectToFrontEnd(moved);
            break;
        case Command::BackEnd:
            page->moveObjectToBackEnd(moved);
            break;
        }
        EXPECT_EQ(names(), QString::fromLatin1(c.result));
        // Rows that end in ABTU come here too: a command that changes nothing visible still has to
        // record a step.
        ASSERT_TRUE(undo().canUndo());
        undo().undo();
        EXPECT_EQ(names(), QStringLiteral("ABTU"));
        EXPECT_FALSE(undo().canUndo());
        undo().redo();
        EXPECT_EQ(names(), QString::fromLatin1(c.result));
    }
}

TEST_F(StackingOrder, RepairPutsEveryTextOnTop)
{
    const auto a = shape();
    const auto t = text();
    const auto b = shape();
    place(a, t, b);
    // A raw offset may cross the border between the classes.
    page->moveObjectZOrder({t}, {-1});
    // The text now lies below b, the state that the next call has to repair.
    ASSERT_EQ(order(page->getObjectArray()), order(a, t, b));

    page->moveObjectToFrontEnd();
    EXPECT_EQ(order(page->getObjectArray()), order(a, b, t));
}

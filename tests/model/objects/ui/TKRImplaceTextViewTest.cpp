/*
 * Drives the text editor that opens over a text object, using real widgets and events. The helper
 * openEditor shows a canvas, creates the object and its editor and gives the editor the focus; a
 * test then sends keys, input method events or alignment changes. The checks compare the editor's
 * frame and base point, the text and editing state of the object, and the stop requests that reach
 * the canvas. A stop request only gets recorded here, so an edit ends when a test finalizes the
 * editor or destroys its canvas.
 */
#include "model/objects/TKRTextObject.h"
#include "model/objects/TextEditing.h"
#include "model/objects/ui/ObjectsEditingCanvas.h"
#include "model/objects/ui/TKRImplaceTextView.h"
#include "TextTestObjects.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A canvas that records what the editor asks of it.
class FakeCanvas : public QWidget, public ObjectsEditingCanvas {
public:
    FakeCanvas() { resize(800, 600); }
    // Stores the cancel flag and does nothing else, so the edit stays open and the object can
    // still be examined after the key.
    void stopEditing(bool cancel) override { requests.append(cancel); }
    QList<bool> requests;
};

// The canvas owns the editor as its child widget. The editor is therefore held by a QPointer,
// which becomes null once the widget is deleted.
struct Editing {
    std::unique_ptr<QWidget> canvas;
    std::shared_ptr<TKRTextObject> object;
    QPointer<TKRImplaceTextView> editor;
};

// Canvas can be any default constructible widget; passing plain QWidget gives the editor a parent
// that cannot take stop requests.
template <class Canvas = FakeCanvas>
Editing openEditor(const QString& text, qint64 align = 0, const QRectF& over = QRectF(200, 100, 80, 30))
{
    Editing e;
    e.canvas = std::make_unique<Canvas>();
    e.canvas->show();
    e.object = makeTextObject(text, 20, align);
    e.editor = TKRImplaceTextView::newEditingView(e.object, over, e.canvas.get());
    e.editor->setFocus();
    return e;
}

// The option's alignment may carry vertical flags as well, so they are masked out before the
// comparison.
Qt::Alignment horizontalAlignment(const TKRImplaceTextView& editor)
{
    return editor.document()->defaultTextOption().alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
}

// Valid only for an Editing opened with the default FakeCanvas, because the cast is not checked at
// run time.
FakeCanvas& canvasOf(const Editing& e) { return static_cast<FakeCanvas&>(*e.canvas); }

} // namespace

TEST(ImplaceTextView, OpensOverTheObjectInItsFaceAndSize)
{
    const Editing e = openEditor(QStringLiteral("Summer"), 1);
    ASSERT_TRUE(e.editor);
    EXPECT_TRUE(e.object->isEditing());
    EXPECT_EQ(e.object->editedTextView(), e.editor.data());
    EXPECT_EQ(e.editor->parentWidget(), e.canvas.get());
    // The editing frame may have fractions; the widget takes the smallest whole-pixel rectangle
    // that encloses it.
    EXPECT_EQ(e.editor->geometry(), e.editor->editingFrame().toAlignedRect());
    EXPECT_EQ(e.editor->font().pixelSize(), 20);
    EXPECT_FALSE(e.editor->font().bold());
    EXPECT_EQ(e.editor->toPlainText(), QStringLiteral("Summer"));
    // All of the text is selected on opening, so the first typed character replaces it. Tests that
    // want to keep the text move the cursor first.
    EXPECT_EQ(e.editor->textCursor().selectedText(), QStringLiteral("Summer"));
    EXPECT_EQ(horizontalAlignment(*e.editor), Qt::AlignHCenter);
}

TEST(ImplaceTextView, KeysThatEndEditing)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QList<bool> requests; // the canvas's stopEditing calls
        QString text;          // the object's text afterwards
    };
    const Case cases[] = {
        {"Ctrl+Return ends", Qt::Key_Return, Qt::ControlModifier, {false}, QStringLiteral("Sea")},
        {"Meta+Return ends", Qt::Key_Return, Qt::MetaModifier, {false}, QStringLiteral("Sea")},
        {"Escape cancels", Qt::Key_Escape, Qt::NoModifier, {true}, QStringLiteral("Sea")},
        {"keypad Enter ends", Qt::Key_Enter, Qt::KeypadModifier, {false}, QStringLiteral("Sea")},
        {"Return adds a line", Qt::Key_Return, Qt::NoModifier, {}, QStringLiteral("Sea\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Editing e = openEditor(QStringLiteral("Sea"));
        // Drops the initial selection. Otherwise the plain Return case would replace "Sea" with a
        // line break instead of giving "Sea\n".
        e.editor->moveCursor(QTextCursor::End);
        QTest::keyClick(e.editor.data(), c.key, c.modifiers);
        EXPECT_EQ(canvasOf(e).requests, c.requests);
        EXPECT_EQ(e.object->text(), c.text);
    }

    // A parent that is no canvas leaves the request unanswered.
    const Editing loose = openEditor<QWidget>(QStringLiteral("Sea"));
    // Escape by itself closes nothing: the editor only asks its parent, so with no canvas to
    // answer both the widget and the edit remain.
    QTest::keyClick(loose.editor.data(), Qt::Key_Escape);
    EXPECT_TRUE(loose.editor);
    EXPECT_TRUE(loose.object->isEditing());
}

TEST(ImplaceTextView, TypingGoesIntoTheObjectAndGrowsAwayFromTheAnchor)
{
    // The values stand for left, centre and right alignment, each of which keeps a different point
    // of the frame fixed.
    for (const qint64 align : {0, 1, 2}) {
        SCOPED_TRACE(align);
        const Editing e = openEditor(QString(), align);
        const QRectF opened = e.editor->editingFrame();
        // The base point is taken before typing, since every later frame has to be built around
        // this same x.
        const double anchor = e.editor->basePoint().x();
        QTest::keyClicks(e.editor.data(), QStringLiteral("Photo book"));
        EXPECT_EQ(e.object->text(), QStringLiteral("Photo book"));
        const QRectF grown = e.editor->editingFrame();
        EXPECT_GT(grown.width(), opened.width());
        EXPECT_NEAR(e.editor->basePoint().x(), anchor, 1e-9);
        if (align == 2) {
            // With right alignment the base point is the right edge, so the whole growth must go
            // to the left.
            EXPECT_NEAR(grown.right(), opened.right(), 1e-9);
        }
        EXPECT_EQ(e.editor->geometry(), grown.toAlignedRect());
        // All of the text stays in view: the editor never scrolls.
        EXPECT_EQ(e.editor->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(e.editor->verticalScrollBar()->value(), 0);
        // Emptied again, it keeps its anchor and some width.
        e.editor->selectAll();
        QTest::keyClick(e.editor.data(), Qt::Key_Backspace);
        EXPECT_TRUE(e.object->text().isEmpty());
        // A frame that shrank to nothing would leave no room to show the cursor, so a minimum
        // width remains.
        EXPECT_GE(e.editor->editingFrame().width(), 5);
        EXPECT_NEAR(e.editor->basePoint().x(), anchor, 1e-9);
    }
}

TEST(ImplaceTextView, CompositionWidensAtOnce)
{
    const Editing e = openEditor(QStringLiteral("ab"), 2);
    e.editor->moveCursor(QTextCursor::End);
    const QRectF before = e.editor->editingFrame();
    const QPointF anchor = e.editor->basePoint();
    QInputMethodEvent composing(QStringLiteral("かな"), {});
    QApplication::sendEvent(e.editor.data(), &composing);
    // Text being composed is not yet part of the document, so the width cannot follow from it. The
    // frame is instead expected to gain 100 at once for these two characters.
    EXPECT_NEAR(e.editor->editingFrame().width(), before.width() + 100, 1e-9);
    EXPECT_NEAR(e.editor->basePoint().x(), anchor.x(), 1e-9);
    // Uncommitted characters must not reach the object; they arrive there only with the commit
    // below.
    EXPECT_EQ(e.object->text(), QStringLiteral("ab"));

    // Committed, the width follows the text again.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("仮名"));
    QApplication::sendEvent(e.editor.data(), &commit);
    EXPECT_EQ(e.object->text(), QStringLiteral("ab仮名"));
    // Two full-width characters at size 20 take about 40, well under the 100 added during
    // composition, so the frame must shrink again.
    EXPECT_LT(e.editor->editingFrame().width(), before.width() + 100);
    EXPECT_NEAR(e.editor->basePoint().x(), anchor.x(), 1e-9);
}

TEST(ImplaceTextView, ContextMenuDisablesOnlySubmenus)
{
    const Editing e = openEditor(QStringLiteral("Menu"));
    // The standard menu serves as the reference. Both menus are made for the same position and
    // compared by index, and the caller owns both.
    const std::unique_ptr<QMenu> standard(e.editor->createStandardContextMenu(QPoint(2, 2)));
    const std::unique_ptr<QMenu> menu(e.editor->createEditingContextMenu(QPoint(2, 2)));
    ASSERT_EQ(menu->actions().size(), standard->actions().size());
    for (int i = 0; i < menu->actions().size(); ++i) {
        const QAction* action = menu->actions()[i];
        SCOPED_TRACE(action->text().toStdString());
        // An item that opens a submenu must be off, while any other keeps the state it has in the
        // standard menu.
        EXPECT_EQ(action->isEnabled(), action->menu() ? false : standard->actions()[i]->isEnabled());
    }

    // The standard menu need not contain a submenu, so this one makes sure that both kinds of item
    // are tested.
    QMenu handmade;
    QAction* plain = handmade.addAction(QStringLiteral("Copy"));
    QAction* sub = handmade.addMenu(QStringLiteral("Insert"))->menuAction();
    TKRImplaceTextView::disableSubmenuItems(handmade);
    EXPECT_TRUE(plain->isEnabled());
    EXPECT_FALSE(sub->isEnabled());
}

TEST(ImplaceTextView, AlignmentChangeKeepsTheAnchor)
{
    const Editing e = openEditor(QStringLiteral("Anchor"), 0);
    const QPointF anchor = e.editor->basePoint();
    e.object->changeTextAlignment(2, false);
    EXPECT_EQ(horizontalAlignment(*e.editor), Qt::AlignRight);
    EXPECT_NEAR(e.editor->basePoint().x(), anchor.x(), 1e-9);
    // The text was left aligned, so the anchor was the frame's left edge. After the change the
    // right edge lies at that x, and the frame has moved left by its own width.
    EXPECT_NEAR(e.editor->editingFrame().right(), anchor.x(), 1e-9);
}

TEST(ImplaceTextView, FinalizingEndsTheEditAndLetsTheEditorGo)
{
    Editing e = openEditor(QStringLiteral("Done"));
    // The typing replaces "Done", which is still selected from the opening.
    QTest::keyClicks(e.editor.data(), QStringLiteral("Finished text"));
    e.editor->finalizeEditingView();
    EXPECT_FALSE(e.object->isEditing());
    EXPECT_FALSE(e.object->isFirstEditing());
    EXPECT_EQ(e.object->editedTextView(), nullptr);
    EXPECT_EQ(e.object->text(), QStringLiteral("Finished text"));
    // The editor is deleted through a deferred delete event. No event loop runs here, so the event
    // has to be delivered by hand before the pointer can become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(e.editor.isNull());

    // An editor that goes with its canvas closes the edit too.
    Editing dropped = openEditor(QStringLiteral("Dropped"));
    // Destroying the canvas deletes its child editor without finalizeEditingView having been
    // called.
    dropped.canvas.reset();
    EXPECT_FALSE(dropped.object->isEditing());
    EXPECT_EQ(dropped.object->editedTextView(), nullptr);
}

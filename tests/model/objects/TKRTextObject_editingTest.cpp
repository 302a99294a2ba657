/*
 * Checks the editing cycle of a text object: opening an editor frame, resizing it as the text
 * changes and laying the box out again at the end. The tests call startEditing, change the text
 * with setTextNotCalc, pass the current frame to textDidChange and go on with the frame it
 * returns, then call finalizeEditingView. Throughout, the point that the alignment fixes (left
 * edge, centre or right edge) must not move sideways. Smaller tests cover the frame helpers, the
 * editor font, copies and archives, and line ends.
 */
#include "model/objects/ObjectsTextEditor.h"
#include "model/objects/TKRTextObject.h"
#include "model/objects/TextEditing.h"
#include "TextTestObjects.h"
#include "platform/KeyedArchive.h"

#include <QFontInfo>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Records the alignments the text object passes on, so a test can count the calls as well as read
// the values. The object is handed a plain pointer to it, and the test keeps ownership.
struct FakeEditor : ObjectsTextEditor {
    QList<qint64> alignments;
    void changeAlignment(qint64 align) override { alignments.append(align); }
};

} // namespace

TEST(TextEditing, BasePointsAndComposition)
{
    const QRectF frame(10, 20, 40, 30);
    struct Case {
        const char* name;
        qint64 align;
        QPointF base;
    };
    // The base point is the anchor edge at half height: x is 10, 10 + 20 = 30 or 10 + 40 = 50, and
    // y is 20 + 15 = 35. An unknown alignment gives the origin.
    for (const Case c : {Case{"left", 0, {10, 35}}, Case{"centre", 1, {30, 35}}, Case{"right", 2, {50, 35}},
                         Case{"other", 7, {0, 0}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(objects::editorBasePoint(frame, c.align), c.base);
        // Moved so that the anchor lands on a point: only horizontally.
        const QRectF moved = objects::editorFrameWithBasePoint(frame, QPointF(100, 500), c.align);
        EXPECT_EQ(moved.size(), frame.size());
        EXPECT_EQ(moved.y(), frame.y());
        // Alignment 7 has no anchor that could land on the target, so it is left out.
        if (c.align <= 2) {
            EXPECT_EQ(objects::editorBasePoint(moved, c.align).x(), 100);
        }
        // Composing widens by 100 at once and keeps the anchor.
        const QRectF composing = objects::composingEditorFrame(frame, c.align);
        EXPECT_EQ(composing.width(), frame.width() + 100);
        EXPECT_EQ(composing.height(), frame.height());
        EXPECT_EQ(objects::editorBasePoint(composing, c.align), objects::editorBasePoint(frame, c.align));
    }
}

TEST(TextEditing, EditorFontIsTheFaceWithoutStyles)
{
    const auto t = makeTextObject(QStringLiteral("Bold"), 24);
    t->changeTextBold(true);
    ASSERT_TRUE(t->isBold());
    // The object stays bold, but the editor's font must not show it.
    const QFont font = t->editingFont();
    EXPECT_EQ(font.pixelSize(), 24);
    // QFontInfo describes the font that was actually matched and not the one requested, so this
    // also shows that no substitute family was used.
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_FALSE(info.bold());
    EXPECT_FALSE(info.italic());
}

TEST(TextEditing, OpeningFrame)
{
    const double e = 20;
    // An empty new text: at least the editing size each way, 2 more in width,
    // centred on the frame it is laid over.
    const auto empty = makeTextObject(QString(), e);
    const QRectF over(100, 200, 0, 0);
    const QRectF frame = empty->startEditing(over);
    EXPECT_TRUE(empty->isEditing());
    const QSizeF natural = empty->naturalSize();
    const double H = std::max(e, natural.height());
    // The width is the larger of 20 and the natural width, plus 2, so at least 22 even with no
    // text.
    EXPECT_EQ(frame.width(), std::max(e, natural.width()) + 2);
    EXPECT_GE(frame.width(), e + 2);
    EXPECT_EQ(frame.height(), H + 5);
    // The frame laid over has no size, so it counts as 20 units each way from its corner: the
    // centre is at x = 100 + 10 = 110.
    EXPECT_NEAR(frame.center().x(), over.x() + e / 2, 1e-9);
    // The text height H is centred on those 20 units, and the 5 extra units of height hang below
    // it. If H were 24, the editor would start at 198 and be 29 high.
    EXPECT_NEAR(frame.y(), over.y() + (e - H) / 2, 1e-9);
    EXPECT_EQ(empty->prevEditingSize(), frame.size());

    // A text wider than its frame: the editor as wide as the text.
    const auto text = makeTextObject(QStringLiteral("A longer line\nand another"), e);
    const QRectF narrow(0, 0, 30, 100);
    const QRectF wide = text->startEditing(narrow);
    const QSizeF textSize = text->naturalSize();
    EXPECT_GT(textSize.width(), 30);
    EXPECT_GT(textSize.height(), 2 * e);
    EXPECT_EQ(wide.width(), textSize.width() + 2);
    EXPECT_NEAR(wide.center().x(), narrow.center().x(), 1e-9);
    // The text is centred at 50, and the 5 units below it move the editor's centre down by 2.5, so
    // this comes to 52.5 for any text height.
    EXPECT_NEAR(wide.center().y(), (100 - textSize.height()) / 2 + (textSize.height() + 5) / 2, 1e-9);
}

TEST(TextEditing, GrowingKeepsTheAnchor)
{
    for (const qint64 align : {0, 1, 2}) {
        SCOPED_TRACE(align);
        const auto t = makeTextObject(QStringLiteral("Hi"), 20, align);
        QRectF frame = t->startEditing(QRectF(50, 50, 60, 30));
        // Taken once from the opening frame and compared after each later change, so small drifts
        // cannot add up unnoticed.
        const double anchor = objects::editorBasePoint(frame, align).x();
        double width = frame.width();
        for (const QString& typed : {QStringLiteral("Hi there"), QStringLiteral("Hi there, summer")}) {
            t->setTextNotCalc(typed);
            bool shrunk = true;
            frame = t->textDidChange(frame, &shrunk);
            EXPECT_GT(frame.width(), width);
            EXPECT_NEAR(objects::editorBasePoint(frame, align).x(), anchor, 1e-9);
            width = frame.width();
        }
        // A second line makes it taller; taking it away again shrinks it.
        t->setTextNotCalc(QStringLiteral("Hi there, summer\nby the sea"));
        // Starts as true so that the false expected below proves the flag is written when the
        // editor grows, too.
        bool shrunk = true;
        frame = t->textDidChange(frame, &shrunk);
        EXPECT_FALSE(shrunk);
        t->setTextNotCalc(QStringLiteral("Hi there, summer"));
        frame = t->textDidChange(frame, &shrunk);
        EXPECT_TRUE(shrunk);
        EXPECT_EQ(t->prevEditingSize(), frame.size());
        // Composition may have widened the editor: the anchor still holds.
        frame = objects::composingEditorFrame(frame, align);
        // The frame passed in is now 100 units wider than the one last stored, so the anchor has
        // to be taken from the frame itself.
        t->setTextNotCalc(QStringLiteral("Hi"));
        frame = t->textDidChange(frame);
        EXPECT_NEAR(objects::editorBasePoint(frame, align).x(), anchor, 1e-9);
    }
}

TEST(TextEditing, EmptiedTextKeepsFiveUnits)
{
    // At a tiny editing size the editor would be narrower than 5 units.
    for (const qint64 align : {0, 1, 2}) {
        SCOPED_TRACE(align);
        // At editing size 1 the 2 extra units give only 3, so the minimum of 5 has to widen the
        // frame, and it must do so without moving the anchor.
        const auto t = makeTextObject(QStringLiteral("x"), 1, align);
        QRectF frame = t->startEditing(QRectF(40, 40, 10, 10));
        EXPECT_GE(frame.width(), 5);
        const double anchor = objects::editorBasePoint(frame, align).x();
        t->setTextNotCalc(QString());
        frame = t->textDidChange(frame);
        EXPECT_GE(frame.width(), 5);
        EXPECT_NEAR(objects::editorBasePoint(frame, align).x(), anchor, 1e-9);
    }
}

TEST(TextEditing, AlignmentChangeReachesTheEditorAndEndingRelaysTheBox)
{
    const auto t = makeTextObject(QStringLiteral("Anchor"), 20);
    FakeEditor editor;
    // Set before an editor is attached, so the fake must not see this change; only the later
    // change to 2 is recorded.
    t->changeTextAlignment(1, false);
    t->startEditing(QRectF(0, 0, 50, 20));
    t->setEditedTextView(&editor);
    t->changeTextAlignment(2, false);
    EXPECT_EQ(editor.alignments, QList<qint64>{2});
    EXPECT_EQ(t->align(), 2);

    // Typing made the text longer than its box; ending lays the box out again.
    t->setTextNotCalc(QStringLiteral("Anchor and more"));
    // The text was replaced without a new layout, so this is still the box of the shorter text.
    const QRectF before = t->getRect();
    t->finalizeEditingView();
    EXPECT_FALSE(t->isEditing());
    EXPECT_FALSE(t->isFirstEditing());
    // The pointer must be dropped, since the object does not own the editor and could otherwise
    // call one that is gone.
    EXPECT_EQ(t->editedTextView(), nullptr);
    EXPECT_GT(t->getRect().width(), before.width());
    // The right edge stays where it was.
    EXPECT_NEAR(t->getRect().right(), before.right(), 1);
    t->changeTextAlignment(0, false);
    // The count stays at 1 because a change after the end of editing no longer reaches the editor.
    EXPECT_EQ(editor.alignments.size(), 1);
}

// Being open in an editor belongs to one live object. A copy or a decoded archive that carried it
// over would count as edited without having an editor.
TEST(TextEditing, CopiesAndArchivesAreNotOpenInAnEditor)
{
    const auto t = makeTextObject(QStringLiteral("Open"), 20);
    t->startEditing(QRectF(0, 0, 50, 20));
    ASSERT_TRUE(t->isEditing());
    EXPECT_FALSE(std::static_pointer_cast<TKRTextObject>(t->copy())->isEditing());
    const auto coder = platform::ArchiveDecoder::fromData(t->archive().encodedData(), TKRBaseObject::archiveClasses());
    ASSERT_TRUE(coder);
    const auto decoded = TKRBaseObject::objectWithCoder(*coder);
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(std::static_pointer_cast<TKRTextObject>(decoded)->isEditing());
    EXPECT_EQ(std::static_pointer_cast<TKRTextObject>(decoded)->text(), QStringLiteral("Open"));
}

TEST(TextEditing, DocumentText)
{
    // A carriage return followed by a line feed must become one line break, not two, and a lone
    // carriage return becomes one as well.
    EXPECT_EQ(objects::editingText(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a\nb\nc\nd"));
    QTextDocument document;
    document.setPlainText(QStringLiteral("one\ntwo\u00a0three\n"));
    // QTextDocument::toPlainText() turns no-break spaces into ordinary ones, so the text has to be
    // read in a way that keeps them, along with the final line break.
    EXPECT_EQ(objects::textOfEditingDocument(document), QStringLiteral("one\ntwo\u00a0three\n"));
}

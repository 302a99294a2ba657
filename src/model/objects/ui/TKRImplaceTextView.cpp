#include "model/objects/ui/TKRImplaceTextView.h"

#include "model/objects/TKRTextObject.h"
#include "model/objects/TextEditing.h"
#include "model/objects/ui/ObjectsEditingCanvas.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

namespace {

bool isEndingReturn(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // The keypad's Enter ends with any modifiers; the main Return only with
    // Ctrl (Command) or Meta (Control): alone it breaks the line.
    if (event->key() == Qt::Key_Enter || (event->key() == Qt::Key_Return && (modifiers & Qt::KeypadModifier)))
        return true;
    return event->key() == Qt::Key_Return && (modifiers & (Qt::ControlModifier | Qt::MetaModifier));
}

// The editor never scrolls: it grows with its text instead, and a line that
// stands out by its inset must not push the first one out of sight.
void pinAtStart(QScrollBar* bar)
{
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [bar](int value) {
        if (value != bar->minimum())
            bar->setValue(bar->minimum());
    });
}

} // namespace

TKRImplaceTextView* TKRImplaceTextView::newEditingView(const std::shared_ptr<TKRTextObject>& object,
                                                       const QRectF& viewRect, QWidget* parent)
{
    if (!object)
        return nullptr;
    const QRectF frame = object->startEditing(viewRect);
    auto* editor = new TKRImplaceTextView(object, parent);
    editor->setEditingFrame(frame);
    object->setEditedTextView(editor);
    connect(editor, &QTextEdit::textChanged, editor, &TKRImplaceTextView::textDidChange);
    editor->show();
    return editor;
}

TKRImplaceTextView::TKRImplaceTextView(const std::shared_ptr<TKRTextObject>& object, QWidget* parent)
    : QTextEdit(parent)
    , m_object(object)
    , m_align(object->align())
{
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pinAtStart(horizontalScrollBar());
    pinAtStart(verticalScrollBar());
    setAcceptRichText(false);
    setUndoRedoEnabled(true);
    // Alignment within the editor's width; its width follows the text, so
    // nothing ever wraps.
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::NoWrap);

    // No background: the page shows through; text and insertion point in the
    // text's colour.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QPalette colours = palette();
    const QColor textColour = object->textColor().isValid() ? object->textColor().toQColor() : QColor(Qt::black);
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Window, Qt::transparent);
    colours.setColor(QPalette::Text, textColour);
    setPalette(colours);

    const QFont font = object->editingFont();
    setFont(font);
    setPlainText(objects::editingText(object->text()));
    objects::setUpEditingDocument(*document(), font, m_align, true);
    selectAll();
}

TKRImplaceTextView::~TKRImplaceTextView()
{
    // An editor that goes without being finalized still closes the editing,
    // so that the text is drawn again.
    if (m_object && m_object->editedTextView() == this)
        m_object->finalizeEditingView();
}

void TKRImplaceTextView::setEditingFrame(const QRectF& frame)
{
    m_frame = frame;
    setGeometry(frame.toAlignedRect());
}

void TKRImplaceTextView::textDidChange()
{
    if (!m_object)
        return;
    m_object->setTextNotCalc(objects::textOfEditingDocument(*document()));
    setEditingFrame(m_object->textDidChange(m_frame));
    markParentForRedraw();
}

void TKRImplaceTextView::markParentForRedraw()
{
    if (QWidget* parent = parentWidget())
        parent->update();
}

void TKRImplaceTextView::stopEditing(bool cancel)
{
    if (auto* canvas = dynamic_cast<ObjectsEditingCanvas*>(parentWidget()))
        canvas->stopEditing(cancel);
}

void TKRImplaceTextView::finalizeEditingView()
{
    disconnect(this, &QTextEdit::textChanged, this, &TKRImplaceTextView::textDidChange);
    if (m_object && m_object->editedTextView() == this)
        m_object->finalizeEditingView();
    hide();
    deleteLater();
}

QPointF TKRImplaceTextView::basePoint() const { return objects::editorBasePoint(m_frame, m_align); }

void TKRImplaceTextView::setBasePoint(const QPointF& point)
{
    setEditingFrame(objects::editorFrameWithBasePoint(m_frame, point, m_align));
}

void TKRImplaceTextView::changeAlignment(qint64 align)
{
    const QPointF base = basePoint();
    m_align = align;
    objects::setUpEditingDocument(*document(), font(), m_align, true);
    setBasePoint(base);
}

void TKRImplaceTextView::disableSubmenuItems(QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        if (action->menu())
            action->setEnabled(false);
    }
}

QMenu* TKRImplaceTextView::createEditingContextMenu(const QPoint& position)
{
    QMenu* menu = createStandardContextMenu(position);
    disableSubmenuItems(*menu);
    return menu;
}

void TKRImplaceTextView::keyPressEvent(QKeyEvent* event)
{
    if (isEndingReturn(event)) {
        stopEditing(false);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        stopEditing(true);
        return;
    }
    markParentForRedraw();
    QTextEdit::keyPressEvent(event);
}

bool TKRImplaceTextView::event(QEvent* event)
{
    // The keys that end editing reach the editor before any shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isEndingReturn(key) || key->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    }
    return QTextEdit::event(event);
}

void TKRImplaceTextView::inputMethodEvent(QInputMethodEvent* event)
{
    QTextEdit::inputMethodEvent(event);
    // Marked text is not in the document yet: room for it until it is.
    if (!event->preeditString().isEmpty())
        setEditingFrame(objects::composingEditorFrame(m_frame, m_align));
}

void TKRImplaceTextView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createEditingContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

#pragma once

#include "model/objects/ObjectsTextEditor.h"

#include <QRectF>
#include <QTextEdit>

#include <memory>

class QMenu;
class TKRTextObject;

// The in-place editor of a text object: a plain-text editor laid over the
// canvas in the object's face, size, colour and alignment. Every change goes
// into the object's text at once, and the editor grows with the text while
// its alignment anchor stays put. Return with Ctrl or Meta and the keypad's
// Enter end the editing, Escape cancels it; the canvas it lies on decides
// about the text.
class TKRImplaceTextView : public QTextEdit, public ObjectsTextEditor {
    Q_OBJECT
public:
    // Opens editing of the object in a new editor over viewRect (the object's
    // frame in parent's coordinates); parent owns the editor.
    static TKRImplaceTextView* newEditingView(const std::shared_ptr<TKRTextObject>& object, const QRectF& viewRect,
                                              QWidget* parent);
    ~TKRImplaceTextView() override;

    const std::shared_ptr<TKRTextObject>& textObject() const { return m_object; }
    // The frame the model gave the editor, in the parent's coordinates (the
    // widget's geometry is this frame to whole pixels).
    QRectF editingFrame() const { return m_frame; }

    // Asks the parent to end editing, when it can.
    void stopEditing(bool cancel);
    // Ends the object's editing and lets the editor go; the canvas calls it
    // once it has decided about the text.
    void finalizeEditingView();

    QPointF basePoint() const;
    void setBasePoint(const QPointF& point);
    void changeAlignment(qint64 align) override;

    // The standard context menu, with every item that opens a submenu
    // disabled; the caller owns it.
    QMenu* createEditingContextMenu(const QPoint& position);
    static void disableSubmenuItems(QMenu& menu);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TKRImplaceTextView(const std::shared_ptr<TKRTextObject>& object, QWidget* parent);
    void setEditingFrame(const QRectF& frame);
    void textDidChange();
    void markParentForRedraw();

    std::shared_ptr<TKRTextObject> m_object;
    QRectF m_frame;
    qint64 m_align = 0;
};

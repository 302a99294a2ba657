#pragma once

#include "catalogue/ui/NewDocumentView.h"

#include "platform/NotificationCenter.h"

// The new-book pane for a book the autolayout fills: the page count is not the
// user's choice (the last one offered is taken). In edit mode, started by
// "initSetSelectBook" when the autolayout runs again on the open book, it
// re-creates that book's product from its stored texts without being shown.
class AutoLayoutNewDocumentSubView : public NewDocumentView {
    Q_OBJECT

public:
    // Over the shared settings store.
    explicit AutoLayoutNewDocumentSubView(QWidget* parent = nullptr);
    AutoLayoutNewDocumentSubView(TKRConfigurationData& store, QWidget* parent = nullptr);

    // Edit mode: the book type, size, finish and colour space are matched by
    // these texts (stored as given).
    void setEditFlg(bool on) { m_cascade.setEditFlg(on); }
    void setEditBookType(const QString& text) { m_cascade.setEditBookType(text); }
    void setEditSize(const QString& text) { m_cascade.setEditSize(text); }
    void setEditFinish(const QString& text) { m_cascade.setEditFinish(text); }
    void setEditColor(const QString& text) { m_cascade.setEditColor(text); }

    // "initSetSelectBook": takes the book's texts from its "BookAttributes",
    // runs the cascade and creates the book at once.
    void handleSetSelectBook(const platform::Notification& notification);

private:
    platform::ObserverGuard m_setSelectBookObserver;
};

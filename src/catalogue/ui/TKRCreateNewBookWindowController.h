#pragma once

#include <QDialog>

class SelectBookTab;
class SelectBookTabView;
class TKRConfigurationData;

// The new-book window: the product of a new book is chosen in the choose tab
// or from the favourites tab, and OK stores it. Run modally; the answer is the
// pane's (1 when a product was stored, 0 after Cancel or the close box):
//
//   TKRCreateNewBookWindowController window;
//   if (window.isLoaded() && window.exec() == 1) ...build the album...
class TKRCreateNewBookWindowController : public QDialog {
    Q_OBJECT

public:
    // Over the shared settings store.
    explicit TKRCreateNewBookWindowController(QWidget* parent = nullptr);
    TKRCreateNewBookWindowController(TKRConfigurationData& store, QWidget* parent = nullptr);
    ~TKRCreateNewBookWindowController() override;

    // The book index could be read (its failure has been told): the window may be run.
    bool isLoaded() const;

    void addNewTabItem(qint64 type);
    SelectBookTab* selectBookTab() const { return m_createNewTab; }
    SelectBookTabView* tabView() const { return m_tabView; }
    // 0 while the favourites tab shows its list, 1 its editor.
    qint64 displayViewType() const;

    // The close box and Escape end the window as the pane's Cancel does.
    void reject() override;

private:
    void awakeFromNib();

    SelectBookTab* m_createNewTab = nullptr;
    SelectBookTabView* m_tabView = nullptr;
};

#pragma once

#include <QDialog>
#include <QVariantMap>

class MouseOverButton;
class QLabel;

// The collaboration's start window: how the new book is made from the selected
// photos. Run with exec(); the run ends with the choice:
// 0 none (the close box, Escape), 1 a new book in the page windows, 2 a new book
// through the organizer, 3 a new book through the autolayout. The autolayout
// button asks first; answered No, the window stays open with nothing chosen.
// The window itself makes no book.
class TKRPirolexCollaboOpenWindowController : public QDialog {
public:
    static constexpr QSize kChoiceButtonSize{240, 40};

    explicit TKRPirolexCollaboOpenWindowController(QWidget* parent = nullptr);

    void newDocButtonClicked();
    void newDocByOrganizerButtonClicked();
    void newDocByAutoLayoutButtonClicked();

    int retCode() const { return m_retCode; }
    // The guide texts the window shows, by "WindowTitle", "NewDocTitle",
    // "OrganizerTitle" and "AutolayoutTitle".
    const QVariantMap& uiController() const { return m_uiController; }

    QLabel* labelSelectMsg() const { return m_labelSelectMsg; }
    MouseOverButton* newDocBtn() const { return m_newDocBtn; }
    MouseOverButton* organizerBtn() const { return m_organizerBtn; }
    MouseOverButton* autolayoutBtn() const { return m_autolayoutBtn; }

    // Whatever closes the window ends the run with the current choice.
    void done(int result) override;

private:
    void awakeFromNib();
    void chooseAndClose(int code);

    QVariantMap m_uiController;
    QLabel* m_labelTitle = nullptr;
    QLabel* m_labelSelectMsg = nullptr;
    QLabel* m_labelNewDoc = nullptr;
    QLabel* m_labelOrganizer = nullptr;
    QLabel* m_labelAutolayout = nullptr;
    MouseOverButton* m_newDocBtn = nullptr;
    MouseOverButton* m_organizerBtn = nullptr;
    MouseOverButton* m_autolayoutBtn = nullptr;
    qint32 m_retCode = 0;
};

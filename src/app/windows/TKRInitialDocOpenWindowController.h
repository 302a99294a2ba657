#pragma once

#include <QDialog>
#include <QVariantMap>

class MouseOverButton;
class QLabel;

// The start window: the four ways into the program and a close button. Run
// with exec(); each button keeps its code and closes the window, and any other
// way of closing it (the close box, Escape) answers 0:
// 1 new book, 2 new book in the organizer, 3 open a project, 4 new book in the
// autolayout. The window itself starts nothing.
class TKRInitialDocOpenWindowController : public QDialog {
public:
    // The size of the four choice buttons and of the close button.
    static constexpr QSize kChoiceButtonSize{240, 48};
    static constexpr QSize kCloseButtonSize{120, 48};

    explicit TKRInitialDocOpenWindowController(QWidget* parent = nullptr);

    void newDocButtonClicked();
    void newDocByOrganizerButtonClicked();
    void openDocButtonClicked();
    void newDocByAutoLayoutButtonClicked();
    void closeButtonClicked();

    int retCode() const { return m_retCode; }
    // The texts the window shows, by "WindowTitle", "NewDocTitle",
    // "OrganizerTitle", "OpenDocTitle", "AutolayoutTitle" and "CloseTitle".
    const QVariantMap& uiController() const { return m_uiController; }

    MouseOverButton* newDocBtn() const { return m_newDocBtn; }
    MouseOverButton* organizerBtn() const { return m_organizerBtn; }
    MouseOverButton* openDocBtn() const { return m_openDocBtn; }
    MouseOverButton* closeBtn() const { return m_closeBtn; }
    MouseOverButton* autolayoutBtn() const { return m_autolayoutBtn; }

    // Ends the session with the code a button kept, 0 when none did.
    void done(int result) override;

private:
    void awakeFromNib();
    void clickedWith(int code);

    QVariantMap m_uiController;
    QLabel* m_labelNewDoc = nullptr;
    QLabel* m_labelOrganizer = nullptr;
    QLabel* m_labelOpenDoc = nullptr;
    QLabel* m_labelAutolayout = nullptr;
    MouseOverButton* m_newDocBtn = nullptr;
    MouseOverButton* m_organizerBtn = nullptr;
    MouseOverButton* m_openDocBtn = nullptr;
    MouseOverButton* m_closeBtn = nullptr;
    MouseOverButton* m_autolayoutBtn = nullptr;
    qint32 m_retCode = 0;
};

#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Asks where an opened template project continues. Run with exec(); each
// button keeps its code and closes the window, any other way of closing it
// answers 0: 1 the page windows, 2 the autolayout, 3 the organizer.
class TKROpenTemplateWindowController : public QDialog {
public:
    explicit TKROpenTemplateWindowController(QWidget* parent = nullptr);

    void clickMoveCompButton();
    void clickMoveAutolayoutButton();
    void clickMoveOrganizerButton();

    int retCode() const { return m_retCode; }
    QLabel* messageLabel() const { return m_messageLabel; }
    QPushButton* moveComp() const { return m_moveComp; }
    QPushButton* moveAutolayout() const { return m_moveAutolayout; }
    QPushButton* moveOrganizer() const { return m_moveOrganizer; }

    // Ends the session with the code a button kept, 0 when none did.
    void done(int result) override;

private:
    void clickedWith(int code);

    QLabel* m_messageLabel = nullptr;
    QPushButton* m_moveComp = nullptr;
    QPushButton* m_moveAutolayout = nullptr;
    QPushButton* m_moveOrganizer = nullptr;
    qint32 m_retCode = 0;
};

#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Asks whether an opened page-split project reads all its pages or some. Run
// with exec(): 1 all pages, 2 some pages, 0 when the window was closed.
class TKROpenSplitPageProjectWindow : public QDialog {
public:
    explicit TKROpenSplitPageProjectWindow(QWidget* parent = nullptr);

    void clickOpenAllPageButton();
    void clickOpenPartPageButton();

    qint64 retCode() const { return m_retCode; }
    QLabel* messageLabel() const { return m_messageLabel; }
    QPushButton* openAllPage() const { return m_openAllPage; }
    QPushButton* openPartPage() const { return m_openPartPage; }

    // Ends the session with the code a button kept, 0 when none did.
    void done(int result) override;

private:
    void clickedWith(qint64 code);

    QLabel* m_messageLabel = nullptr;
    QPushButton* m_openAllPage = nullptr;
    QPushButton* m_openPartPage = nullptr;
    qint64 m_retCode = 0;
};

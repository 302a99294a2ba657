#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The open book's file path and product, read-only. The product's texts come
// from the stored "BookAttributes" through the text table; a missing one shows
// empty. Run with exec(); OK answers 1, closing 0.
class TKRProjectPropertyPanelController : public QDialog {
public:
    // albumPath: the book's file path (a book never saved carries the
    // untitled text in its place).
    explicit TKRProjectPropertyPanelController(const QString& albumPath, QWidget* parent = nullptr);

    // Shows the page text the autolayout's product offers for pageCode in
    // place of the book's page count (empty when none offers it).
    void setAutoLayoutPageNum(const QString& pageCode);

    void clickOk();

    QLineEdit* filePathText() const { return m_filePathText; }
    QLineEdit* bookTypeText() const { return m_bookTypeText; }
    QLineEdit* bookSizeText() const { return m_bookSizeText; }
    QLineEdit* pageText() const { return m_pageText; }
    QLineEdit* finishingText() const { return m_finishingText; }
    QLineEdit* colorSpaceText() const { return m_colorSpaceText; }
    QPushButton* okButton() const { return m_okButton; }

private:
    void windowDidLoad();

    QLabel* m_filePathLabel = nullptr;
    QLabel* m_bookTypeLabel = nullptr;
    QLabel* m_bookSizeLabel = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_finishingLabel = nullptr;
    QLabel* m_colorSpaceLabel = nullptr;
    QLineEdit* m_filePathText = nullptr;
    QLineEdit* m_bookTypeText = nullptr;
    QLineEdit* m_bookSizeText = nullptr;
    QLineEdit* m_pageText = nullptr;
    QLineEdit* m_finishingText = nullptr;
    QLineEdit* m_colorSpaceText = nullptr;
    QPushButton* m_okButton = nullptr;
    QString m_projectPath;
    bool m_autoLayoutFlg = false;
    QString m_autoLayoutPageNum;
};

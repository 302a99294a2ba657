#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

class MouseOverButton;
class MouseOverTableView;
class QAbstractTableModel;
class QLabel;
class TKRConboBoxEx;

// The IPTC keywords of a photo in an image information pane, kept in the
// photo file itself: a list whose rows can be renamed in place or deleted
// with their button, and a combo box of every keyword of the photo list with
// an add button. Every change is written into the file at once and announced
// (sender: this view; "filePath", "keywords": the new list) so that the photo
// lists read the photo again. Only JPEG and TIFF files can be edited; for any
// other file, and without a photo, every control is disabled.
//
// The combo box's title is placeholder text: it is never its text, so the add
// button pressed before anything was chosen or typed writes nothing.
class PhotoKeywordView : public QWidget {
public:
    // The list's columns.
    enum Column { kKeywordsColumn = 0, kButtonColumn = 1 };
    static inline const QString kFilePathKey = QStringLiteral("filePath");
    static inline const QString kKeywordsKey = QStringLiteral("keywords");

    struct Texts {
        // String table keys of the list's label and of the combo box's title.
        QString keywordListKey;
        QString comboTitleKey;
        // The announcement of a write.
        QString replacedNotification;
        // After a write that failed: true shows the new list and announces it
        // all the same; false shows what the file holds (the list as it was
        // when that cannot be read) and announces nothing.
        bool keepListOfFailedWrite = false;
    };

    explicit PhotoKeywordView(Texts texts, QWidget* parent = nullptr);
    ~PhotoKeywordView() override;

    // The photo's keywords in file order and the file they belong to; an
    // empty path: no photo.
    void setKeywords(const QStringList& keywords, const QString& filePath);
    // The combo box's items: every keyword of the photo list, in order.
    void setKeywordsList(const QStringList& keywords);

    // The add button: the combo box's text at the end of the list, unless it
    // is empty or already one of the keywords (letter case counts).
    void addKeywordFromList();
    // A row's delete button; a row outside the list writes the list unchanged.
    void deleteKeyword(int row);
    // An edit of a row ended with this text: an empty text, or one that is
    // already a keyword of the photo (the row's own included), changes nothing.
    void editingDidEnd(int row, const QString& text);
    // Writes the list into the file and announces it (a failed write only
    // when the pane keeps the list of a failed write); false when it failed.
    bool overwriteKeywords(const QStringList& keywords);

    const QStringList& keywordsArray() const { return m_keywordsArray; }
    const QString& filePath() const { return m_filePath; }

    QLabel* keywordListLabel() const { return m_keywordListLabel; }
    MouseOverTableView* keywordList() const { return m_keywordList; }
    TKRConboBoxEx* addFromComboBox() const { return m_addFromComboBox; }
    MouseOverButton* addKeywordButton() const { return m_addKeywordButton; }
    // The delete button's picture in a row as the list draws it now.
    QPixmap deleteButtonImage(int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Writes the list and shows the result.
    void replaceKeywords(const QStringList& keywords);
    void reloadList(bool sameRows);

    Texts m_texts;
    QStringList m_keywordsArray;
    QString m_filePath;
    int m_pressedRow = -1;

    QLabel* m_keywordListLabel = nullptr;
    MouseOverTableView* m_keywordList = nullptr;
    QAbstractTableModel* m_model = nullptr;
    QLabel* m_addFromListLabel = nullptr;
    TKRConboBoxEx* m_addFromComboBox = nullptr;
    MouseOverButton* m_addKeywordButton = nullptr;
};

#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace output {

// What the material output windows share: a modal dialog (1 after a save, 0
// on cancel or close) with the list of categories of one material root (the
// root itself, the favourites, then the user's sub-folders by name), buttons
// to create, delete, refresh and reveal categories, and the name check of
// the files written into the chosen category.
class MaterialCategoryWindow : public QDialog {
public:
    struct Kind {
        QString rootFolderPath;
        QString favoriteFolderPath;
        QString keyPrefix;        // "STR_BOX_", ...: the window's message keys begin so
        QString favoriteRowKey;   // the favourites row's text
        QString extension;        // of the written files, without dot
    };

    MaterialCategoryWindow(Kind kind, QWidget* parent);

    // Rebuilds the list, selects the row to open on (the first user
    // category when there is one, else the root) and takes its folder.
    void setupCategories();

    void makeCategory();
    void selectCategory(int row);
    void refleshCategory();
    void referenceCategory();
    void inputCategory();
    void deleteCategory();
    void chackEnabledDeleteCategoryBtn();
    bool isValidSaveNameString(const QString& name);
    QString outputFilePath(const QString& name) const;

    // A batch of folder events: the list is rebuilt once when one names the
    // material root.
    void rebuildForFolderEvents(const QStringList& pathArray);

    const QString& selectCategoryPath() const { return m_selectCategoryPath; }
    void setSelectCategoryPath(const QString& path) { m_selectCategoryPath = path; }
    const QStringList& categoryList() const { return m_categoryList; }
    QComboBox* categoryListPopUp() const { return m_categoryListPopUp; }
    QPushButton* deleteCategoryButton() const { return m_deleteCategoryBtn; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    // The entry dialog with the name check; the name, or nullopt on cancel.
    std::optional<QString> askName(const QString& title);
    QString key(const char* suffix) const { return m_kind.keyPrefix + QLatin1String(suffix); }
    // Where a window puts its own choices, under the category row.
    QHBoxLayout* choiceRow() const { return m_choiceRow; }
    QHBoxLayout* previewRow() const { return m_previewRow; }

    const Kind m_kind;

private:
    QString rowTitle(int row) const;

    QStringList m_categoryList;
    qint64 m_selectCategoryIdx = 0;
    QString m_selectCategoryPath;
    QLabel* m_categoryLabel = nullptr;
    QComboBox* m_categoryListPopUp = nullptr;
    QPushButton* m_inputCategoryBtn = nullptr;
    QPushButton* m_deleteCategoryBtn = nullptr;
    QPushButton* m_refreshCategoryBtn = nullptr;
    QPushButton* m_referenceCategoryBtn = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QHBoxLayout* m_choiceRow = nullptr;
    QHBoxLayout* m_previewRow = nullptr;
};

} // namespace output

#pragma once

#include "catalogue/ui/FavoritePanes.h"
#include "catalogue/ui/NewDocumentView.h"

class QLabel;
class QLineEdit;

// The favourites tab's editor: a name and the product down to the finish (a
// favourite holds no colour space). OK hands the entry to the list, which
// adds it or puts it in place of the selected one.
class AddEditFavoriteView : public NewDocumentView, public catalogue::FavoriteEditorPane {
    Q_OBJECT

public:
    // Over the shared settings store.
    explicit AddEditFavoriteView(QWidget* parent = nullptr);
    AddEditFavoriteView(TKRConfigurationData& store, QWidget* parent = nullptr);

    void setSelectBookInfo(const std::optional<QVariantMap>& entry, bool isNewAddtion) override;
    void okButtonClicked();
    void cancelButtonClicked();

    bool isNewAddtion() const { return m_isNewAddtion; }
    QLineEdit* registerNameTxt() const { return m_registerNameTxt; }
    QLabel* messageLabel() const { return m_messageLabel; }

private:
    void awakeEditor();

    QLabel* m_messageLabel = nullptr;
    QLabel* m_registerNameLabel = nullptr;
    QLineEdit* m_registerNameTxt = nullptr;
    bool m_isNewAddtion = true;
};

#pragma once

#include "catalogue/ui/FavoritePanes.h"
#include "catalogue/ui/FavoriteThumbnailView.h"

#include <QList>
#include <QVariantMap>
#include <QWidget>

class QLabel;
class QPushButton;

// The favourites tab's list: the favourites by name and product, with New,
// Select, Change, Delete, Up and Down. Changes stay in the pane until the
// new-book window closes and the list is written (saveList).
class DisplayFavoriteView : public QWidget, public catalogue::FavoriteListPane {
    Q_OBJECT

public:
    explicit DisplayFavoriteView(QWidget* parent = nullptr);
    ~DisplayFavoriteView() override;

    // Builds the list view from the entries and selects the first.
    void createList();
    void addList(const QVariantMap& entry) override;
    void editList(const QVariantMap& entry) override;
    void saveList() override;
    static structFavoriteItem makeFavoriteItem(const QVariantMap& entry);
    void setEnabledBtn();

    void clickNewEntryBtn();
    void clickSelectBtn();
    void clickChangeBtn();
    void clickDeleteBtn();
    void clickUpBtn();
    void clickDownBtn();

    const QList<QVariantMap>& favoriteListArray() const { return m_favoriteListArray; }
    // The selected position; -1 for none.
    qsizetype selectedIndex() const;
    FavoriteThumbnailView* thumbnailView() const { return m_thumbnailView; }
    QPushButton* newEntryBtn() const { return m_newEntryBtn; }
    QPushButton* selectBtn() const { return m_selectBtn; }
    QPushButton* changeBtn() const { return m_changeBtn; }
    QPushButton* deleteBtn() const { return m_deleteBtn; }
    QPushButton* upBtn() const { return m_upBtn; }
    QPushButton* downBtn() const { return m_downBtn; }

private:
    void awakeFromNib();
    void select(qsizetype index);
    void moveSelected(qsizetype by);

    FavoriteThumbnailView* m_thumbnailView = nullptr;
    QPushButton* m_newEntryBtn = nullptr;
    QPushButton* m_selectBtn = nullptr;
    QPushButton* m_changeBtn = nullptr;
    QPushButton* m_deleteBtn = nullptr;
    QPushButton* m_upBtn = nullptr;
    QPushButton* m_downBtn = nullptr;
    QLabel* m_registerNameLabel = nullptr;
    QLabel* m_infoLabel = nullptr;
    QList<QVariantMap> m_favoriteListArray;
};

#pragma once

#include <QVariantMap>

#include <optional>

// What the favourites tab asks of its two panes: the list of favourites and
// the editor of one. The panes are widgets that also implement these.
namespace catalogue {

class FavoriteListPane {
public:
    virtual ~FavoriteListPane() = default;
    // Appends the entry and selects it.
    virtual void addList(const QVariantMap& entry) = 0;
    // Puts the entry in place of the selected one.
    virtual void editList(const QVariantMap& entry) = 0;
    // Writes the favourites file.
    virtual void saveList() = 0;
};

class FavoriteEditorPane {
public:
    virtual ~FavoriteEditorPane() = default;
    // Fills the editor with the entry, or empties it; isNewAddtion tells whether
    // OK adds an entry or changes the selected one.
    virtual void setSelectBookInfo(const std::optional<QVariantMap>& entry, bool isNewAddtion) = 0;
};

} // namespace catalogue

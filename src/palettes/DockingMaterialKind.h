#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What the palettes of decoration materials (masks, sloppy borders, boards,
// illustrations, guide lines and page templates) do differently:
// one row per palette type. Their panes (DockingMaterialView) and grids
// (DockingMaterialThumbnailView) read everything else from the shared code.
// The material roots and "all" labels are the pane base's table, the drag
// types the grid base's.
namespace palettes {

// The actions of a material pane's menu.
enum class MaterialMenuAction {
    Color,      // the sloppy-border colour dialog
    Favorite,   // copy the selected files into the favourites folder
    Cancel,     // the pane's cancel notification
    Category,   // the submenu of categories
    OpenFolder, // reveal the shown folder
    Update,     // list the folder again
    Delete,     // move the selected files to the Trash
};

struct MaterialMenuEntry {
    QString titleKey;
    MaterialMenuAction action = MaterialMenuAction::Update;
};

struct DockingMaterialKind {
    int type = -1;
    // The files the grid lists.
    bool (*isValidFile)(const QString& path) = nullptr;
    // Apply posts this with the selected items' entries under "object"; with
    // applyCarriesThumbItemArray also under "thumbItemArray".
    QString applyNotification;
    bool applyCarriesThumbItemArray = false;
    // The extension that replaces the listed file's in what apply and cancel
    // name (the frame picture beside a sloppy border's listed file); empty:
    // the listed file itself.
    QString appliedExtension;
    // Cancel posts this (empty: the pane has no cancel); with
    // cancelNamesPaneOnly the pane as sender and no list.
    QString cancelNotification;
    bool cancelNamesPaneOnly = false;
    // The base name of the cancel button's three images ("_hov", "_dis").
    QString cancelImage;
    // Deleting asks this question, then trashes each selected file and the
    // files of the same stem with these extensions.
    QString deleteQuestionKey;
    QStringList companionExtensions;
    // Image files dropped from anywhere are copied into the shown folder.
    bool acceptsDroppedFiles = false;
    // The pane menu, in order.
    std::vector<MaterialMenuEntry> menu;
    // The menu of a context click on a selection, in order.
    std::vector<MaterialMenuEntry> contextMenu;
    // The favourites folder (the second category, titled favoriteTitleKey);
    // none for palettes without favourites.
    QString (*favoriteFolder)() = nullptr;
    QString favoriteTitleKey;
    // Tool tips; empty for a control the pane lacks.
    QString colorToolTipKey;
    QString categoryToolTipKey;
    QString cancelToolTipKey;
    QString sizeToolTipKey;
    QString menuToolTipKey;

    // The title key of the menu entry of the action; empty when there is none.
    QString menuKey(MaterialMenuAction action) const;
};

// The row of a palette type; null for types outside the material family.
const DockingMaterialKind* dockingMaterialKind(int type);

// The listed file's name with its extension replaced (a.b.slpb -> a.b.jpg),
// in the same folder.
QString pathWithExtension(const QString& path, const QString& extension);

} // namespace palettes

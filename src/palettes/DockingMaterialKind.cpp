/*
 * Builds the fixed rows that turn the shared material pane and grid into six different palettes. A
 * common builder fills what the rows share, each palette's own builder then adds or replaces
 * fields, and a lookup by palette type hands out pointers to the finished rows. Fields a builder
 * leaves alone keep the defaults of the struct, and there an empty string or a null function
 * pointer means that the palette lacks the feature. The views read their row by reference for as
 * long as they live, so the rows are built once and handed out as const.
 */
#include "palettes/DockingMaterialKind.h"

#include "canvas/CanvasKeys.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "palettes/PalettesKeys.h"

#include <QFileInfo>

namespace {

using palettes::DockingMaterialKind;
using palettes::MaterialMenuAction;

// A plain function rather than a lambda with state, because the row keeps its file test as a bare
// function pointer.
bool isMaterialImageFile(const QString& path)
{
    return TKRUtils::isImageFileWithUti(path);
}

bool hasExtension(const QString& path, QLatin1String extension)
{
    // The name alone decides; the file is not opened. suffix() is the text after the last dot, so
    // "a.b.SLPB" gives "SLPB" and matches "slpb", while a name without a dot gives an empty suffix
    // and matches none of the extensions used here. The extension is passed without its dot.
    return QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) == 0;
}

bool isSloppyBorderFile(const QString& path)
{
    // The picture beside a border has the extension jpg, so it fails this test and is not listed
    // as an item of its own.
    return hasExtension(path, QLatin1String("slpb"));
}

bool isGuideLineFile(const QString& path)
{
    return hasExtension(path, QLatin1String("txt"));
}

bool isPageTemplateFile(const QString& path)
{
    return hasExtension(path, QLatin1String("vdpagetpl"));
}

// The menu every material pane shows, its keys built from the palette's
// prefix ("ST", "SB", "MT", "I"); the open-folder key of masks and sloppy
// borders carries the "_MAC" ending.
QString materialMenuKey(const QString& prefix, const char* name)
{
    // "ST" and "DEL" give "STR_MENU_ST_DEL". Both markers are filled by one arg() call, so a
    // percent sign in the first text would not be taken for the second marker.
    return QStringLiteral("STR_MENU_%1_%2").arg(prefix, QLatin1String(name));
}

// The order of the pushes is the order on screen. The flags have to agree with the rest of the
// row: withCancel belongs with a cancelNotification, because the pane's cancel() returns at once
// when that is empty, and withFavorite belongs with a favoriteFolder.
std::vector<palettes::MaterialMenuEntry> materialMenu(const QString& prefix, bool withColor, bool withCancel,
                                                      bool openFolderMac, bool withFavorite = false)
{
    const auto key = [&prefix](const char* name) { return materialMenuKey(prefix, name); };
    std::vector<palettes::MaterialMenuEntry> menu;
    if (withFavorite)
        menu.push_back({key("FAVORITE"), MaterialMenuAction::Favorite});
    if (withColor)
        menu.push_back({key("COLOR"), MaterialMenuAction::Color});
    if (withCancel)
        menu.push_back({key("CANCEL"), MaterialMenuAction::Cancel});
    menu.push_back({key("CATEGORY"), MaterialMenuAction::Category});
    // The flag changes the title key but not the action, so a lookup by action finds the entry
    // under either key.
    menu.push_back({openFolderMac ? key("OPEN_REFERENCE_FOLDER_MAC") : key("OPEN_REFERENCE_FOLDER"),
                    MaterialMenuAction::OpenFolder});
    menu.push_back({key("UPDATE_LATEST"), MaterialMenuAction::Update});
    menu.push_back({key("DEL"), MaterialMenuAction::Delete});
    return menu;
}

// What every row shares: image files, and the tool tips of the pop-up, the
// size and the menu buttons under the palette's prefix.
DockingMaterialKind materialKindOf(int type, const QString& prefix)
{
    DockingMaterialKind kind;
    kind.type = type;
    // A default: sloppy borders, guide lines and page templates replace it with their own test.
    kind.isValidFile = &isMaterialImageFile;
    kind.contextMenu = {{materialMenuKey(prefix, "DEL"), MaterialMenuAction::Delete}};
    kind.categoryToolTipKey = QStringLiteral("STR_MENU_%1_P_CATEGORY").arg(prefix);
    kind.sizeToolTipKey = QStringLiteral("STR_MENU_%1_P_THUMB_SIZE").arg(prefix);
    kind.menuToolTipKey = QStringLiteral("STR_MENU_%1_P_MENU").arg(prefix);
    return kind;
}

DockingMaterialKind masksKind()
{
    DockingMaterialKind kind = materialKindOf(palettes::kTabStencil, QStringLiteral("ST"));
    kind.applyNotification = canvas::kApplyKatanuki;
    kind.cancelNotification = canvas::kCancelKatanuki;
    kind.cancelImage = QStringLiteral("main_view_btn_cutdel");
    kind.deleteQuestionKey = QStringLiteral("STR_PAIN_STENCIL_ERR_DELETE");
    kind.menu = materialMenu(QStringLiteral("ST"), false, true, true);
    kind.cancelToolTipKey = QStringLiteral("STR_MENU_ST_P_CANCEL");
    return kind;
}

DockingMaterialKind sloppyBordersKind()
{
    DockingMaterialKind kind = materialKindOf(palettes::kTabSloppyBorder, QStringLiteral("SB"));
    // Must come after materialKindOf(), which has already set the image test.
    kind.isValidFile = &isSloppyBorderFile;
    kind.applyNotification = canvas::kApplySloppyBorder;
    // For a listed "frame.slpb", apply and cancel name "frame.jpg" in the same folder.
    kind.appliedExtension = QStringLiteral("jpg");
    kind.cancelNotification = canvas::kCancelSloppyBorder;
    kind.cancelImage = QStringLiteral("main_view_btn_sloppydel");
    kind.deleteQuestionKey = QStringLiteral("STR_PAIN_SLOPY_ERR_DELETE");
    // Trashing "frame.slpb" takes "frame.jpg" with it; otherwise the picture would stay behind in
    // the folder, where the grid does not list it.
    kind.companionExtensions = {QStringLiteral("jpg")};
    kind.menu = materialMenu(QStringLiteral("SB"), true, true, true);
    kind.colorToolTipKey = QStringLiteral("STR_MENU_SB_P_COLOR");
    kind.cancelToolTipKey = QStringLiteral("STR_MENU_SB_P_SLOPY_CANCEL");
    return kind;
}

DockingMaterialKind boardsKind()
{
    DockingMaterialKind kind = materialKindOf(palettes::kTabBoard, QStringLiteral("MT"));
    kind.applyNotification = canvas::kApplyBoard;
    kind.applyCarriesThumbItemArray = true;
    kind.cancelNotification = canvas::kCancelBoard;
    // The cancel notification then goes out without the paths of the selected files, so a
    // selection makes no difference to it.
    kind.cancelNamesPaneOnly = true;
    kind.cancelImage = QStringLiteral("main_view_btn_bgdel");
    kind.deleteQuestionKey = QStringLiteral("STR_PAIN_MOUNT_ERR_DELETE");
    kind.menu = materialMenu(QStringLiteral("MT"), false, true, false);
    kind.cancelToolTipKey = QStringLiteral("STR_MENU_MT_P_CANCEL");
    return kind;
}

DockingMaterialKind illustrationsKind()
{
    DockingMaterialKind kind = materialKindOf(palettes::kTabIllust, QStringLiteral("I"));
    kind.applyNotification = canvas::kApplyIllust;
    kind.applyCarriesThumbItemArray = true;
    kind.deleteQuestionKey = QStringLiteral("STR_PAIN_ILLUST_ERR_DELETE");
    // The grid still runs each dropped file through its file test, so here the image test decides
    // what is copied.
    kind.acceptsDroppedFiles = true;
    kind.menu = materialMenu(QStringLiteral("I"), false, false, false);
    return kind;
}

// Guide lines and page templates: favourites beside the categories, no
// cancel; the favourite item heads both menus.
DockingMaterialKind setsKindOf(int type, const QString& prefix, bool (*isValidFile)(const QString&),
                               QString (*favoriteFolder)(), const char* favoriteTitleKey)
{
    // The folder is passed on as a function, not as a path, so it is asked for again at each use
    // and no path is fixed when the row is built.
    DockingMaterialKind kind = materialKindOf(type, prefix);
    kind.isValidFile = isValidFile;
    kind.menu = materialMenu(prefix, false, false, false, true);
    // Replaces the list with the single delete item that materialKindOf() made.
    kind.contextMenu = {{materialMenuKey(prefix, "FAVORITE"), MaterialMenuAction::Favorite},
                        {materialMenuKey(prefix, "DEL"), MaterialMenuAction::Delete}};
    kind.favoriteFolder = favoriteFolder;
    kind.favoriteTitleKey = QLatin1String(favoriteTitleKey);
    return kind;
}

DockingMaterialKind guideLinesKind()
{
    DockingMaterialKind kind = setsKindOf(palettes::kTabGuideLine, QStringLiteral("G"), &isGuideLineFile,
                                          &TKRUtils::guideLineFavoriteFolderPath, "STR_PAIN_GUIDE_LINE_FAVORITE");
    kind.applyNotification = canvas::kApplyGuideLine;
    kind.deleteQuestionKey = QStringLiteral("STR_PAIN_GUIDE_LINE_ERR_DELETE");
    return kind;
}

DockingMaterialKind pageTemplatesKind()
{
    DockingMaterialKind kind = setsKindOf(palettes::kTabPageTemplate, QStringLiteral("PT"), &isPageTemplateFile,
                                          &TKRUtils::pageTemplateFavoriteFolderPath,
                                          "STR_PAIN_PAGE_TEMPLATE_FAVORITE");
    kind.applyNotification = canvas::kApplyPageTemplate;
    kind.deleteQuestionKey = QStringLiteral("STR_PAIN_PAGE_TEMPLATE_ERR_DELETE");
    // What may be dropped follows the row's own file test, so this palette takes vdpagetpl files
    // and not images.
    kind.acceptsDroppedFiles = true;
    return kind;
}

} // namespace

namespace palettes {

QString DockingMaterialKind::menuKey(MaterialMenuAction action) const
{
    // The first entry with the action wins. The pane menu alone is searched, not contextMenu, and
    // callers have to expect an empty key for an action the palette does not offer.
    for (const MaterialMenuEntry& entry : menu)
        if (entry.action == action)
            return entry.titleKey;
    return {};
}

const DockingMaterialKind* dockingMaterialKind(int type)
{
    // Function-local statics: the first call builds all six rows, whatever type it asks for, and
    // later calls reuse them. Their addresses stay the same until the program ends, which the pane
    // and the grid need because they store a reference and no copy.
    static const DockingMaterialKind masks = masksKind();
    static const DockingMaterialKind sloppyBorders = sloppyBordersKind();
    static const DockingMaterialKind boards = boardsKind();
    static const DockingMaterialKind illustrations = illustrationsKind();
    static const DockingMaterialKind guideLines = guideLinesKind();
    static const DockingMaterialKind pageTemplates = pageTemplatesKind();
    switch (type) {
    case kTabStencil: return &masks;
    case kTabSloppyBorder: return &sloppyBorders;
    case kTabBoard: return &boards;
    case kTabIllust: return &illustrations;
    case kTabGuideLine: return &guideLines;
    case kTabPageTemplate: return &pageTemplates;
    // The views take a row by reference, so a caller has to test for null before it makes one from
    // the result.
    default: return nullptr;
    }
}

QString pathWithExtension(const QString& path, const QString& extension)
{
    // completeBaseName() cuts at the last dot, where baseName() would cut at the first:
    // "/m/a.b.slpb" with "jpg" gives "/m/a.b.jpg", not "/m/a.jpg". The extension comes without a
    // dot, and whether the resulting file exists is not checked.
    const QFileInfo info(path);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.') + extension;
}

} // namespace palettes

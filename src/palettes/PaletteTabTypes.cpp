/*
 * Answers questions about a palette tab's type code from one table of names and title keys, with a
 * separate switch for starting folders. The table lookups share one linear search, so a code
 * without a row gives false, an empty string or nullopt instead of an error. Only a folder tab's
 * title also depends on its path.
 */
#include "palettes/PaletteTabTypes.h"

#include "foundation/TKRUtils_folders.h"
#include "palettes/PalettesKeys.h"
#include "platform/LocalizedStrings.h"

#include <QDir>
#include <QFileInfo>

namespace palettes {

namespace {

struct PaletteTypeRow {
    int type;
    const char* name;
    const char* titleKey;
};

// A row here makes a type allowed and gives it a title; a starting folder needs its own case in
// defaultTabPath.
constexpr PaletteTypeRow kPaletteTypeRows[] = {
    {kTabBox, "BOX", "STR_COMMON_BOX"},
    {kTabStencil, "STENCIL", "STR_COMMON_STENCIL"},
    {kTabSloppyBorder, "SLOPY", "STR_COMMON_SLOPY"},
    {kTabPage, "PAGE", "STR_COMMON_PAGE"},
    {kTabFolder, "FOLDER", "STR_COMMON_FOLDER_BRACKETS"},
    {kTabOrganizer, "ORGANIZER", "STR_COMMON_ORGANIZER"},
    {kTabBoard, "MOUNT", "STR_COMMON_MOUNT"},
    {kTabIllust, "ILLUST", "STR_COMMON_ILLUST"},
    {kTabGuideLine, "GUIDE_LINE", "STR_COMMON_GUIDE_LINE"},
    {kTabPageTemplate, "PAGE_TEMPLATE", "STR_COMMON_PAGE_TEMPLATE"},
    {kTabPirolexFolder, "PIROLEX_FOLDER", "STR_PIROLEX_WINDOW_TITLE"},
};

const PaletteTypeRow* paletteTypeRow(int type)
{
    for (const PaletteTypeRow& row : kPaletteTypeRows)
        if (row.type == type)
            return &row;
    return nullptr;
}

} // namespace

bool isAllowedTabType(int type) { return paletteTypeRow(type) != nullptr; }

QString paletteName(int type)
{
    const PaletteTypeRow* row = paletteTypeRow(type);
    return row ? QString::fromLatin1(row->name) : QString();
}

QString tabTitleKey(int type)
{
    const PaletteTypeRow* row = paletteTypeRow(type);
    return row ? QString::fromLatin1(row->titleKey) : QString();
}

std::optional<QString> tabTitle(int type, const QString& path)
{
    const PaletteTypeRow* row = paletteTypeRow(type);
    if (!row)
        return std::nullopt;
    if (type != kTabFolder)
        return platform::localized(row->titleKey);
    if (path.isEmpty())
        return platform::localized("STR_PAIN_FOLDER_NOTHING");
    QString format = platform::localized(row->titleKey);
    // The path /data/Photos puts Photos in place of the marker. A path ending in a slash has an
    // empty file name in Qt, so nothing is put in.
    return format.replace(QStringLiteral("%@"), QFileInfo(path).fileName());
}

std::optional<QString> defaultTabPath(int type)
{
    switch (type) {
    case kTabBox:
        return TKRUtils::boxRootFolderPath();
    case kTabStencil:
        return TKRUtils::katanukiRootFolderPath();
    case kTabSloppyBorder:
        return TKRUtils::sloppyBorderRootFolderPath();
    case kTabPage:
    case kTabOrganizer:
        // An empty path is still an answer, unlike nullopt, which tells the caller that no default
        // exists.
        return QString();
    case kTabFolder:
        return blankFolderPath();
    case kTabBoard:
        return TKRUtils::boardRootFolderPath();
    case kTabIllust:
        return TKRUtils::illustRootFolderPath();
    case kTabGuideLine:
        return TKRUtils::guideLineRootFolderPath();
    case kTabPageTemplate:
        return TKRUtils::pageTemplateRootFolderPath();
    // Type 16 ends here although it has a table row, so an allowed type does not always have a
    // default folder.
    default:
        return std::nullopt;
    }
}

QString blankFolderPath() { return QDir::homePath() + QStringLiteral("/Pictures"); }

double thumbRateFromSizeCode(qint64 code)
{
    switch (code) {
    case 0:
        return 0.8;
    case 2:
        return 1.2;
    // Code 1 has no case of its own and gets its 1.0 here.
    default:
        return 1.0;
    }
}

} // namespace palettes

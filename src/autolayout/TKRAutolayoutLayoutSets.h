#pragma once

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutolayoutPageLayouts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class TKRPageObject;

// Layout sets: XML files that give every page of a book one layout-box
// template, matched by the page's file id. The installed sets are copied into
// the user's layout-set folder; custom sets are saved into its "Custom"
// sub-folder.
//
//   <layout-set booktype="HC,SC" size="ALL">
//   <name>#STR_SET_NAME</name>              a "#" text is looked up
//   <type>preset</type>                     optional; "custom" below "Custom"
//   <item id="_PAGE" id-matching="part" norepeat="true">[information]...</item>
//   </layout-set>
//
// Main thread, as the album's pages.
namespace autolayout {

inline const QString kLayoutSetPreset = QStringLiteral("preset");
inline const QString kLayoutSetCustom = QStringLiteral("custom");

// "AutoSaveCustomLayOutSetting" (sender: the window): a set record
// (layoutSetToUserInfo) whose "filePath" is the file to write and "name" the
// name entered; the page area writes it. "kAutoSelectBoxLayoutPreset" ("retCode":
// false) follows every choice of a set.
inline const QString kAutoSaveCustomLayOutSetting = QStringLiteral("AutoSaveCustomLayOutSetting");
inline const QString kAutoSelectBoxLayoutPreset = QStringLiteral("kAutoSelectBoxLayoutPreset");
inline const QString& kLayoutSetFilePathKey = kFilePathKey;
inline const QString kLayoutSetBookTypeKey = QStringLiteral("bookType");
inline const QString kLayoutSetBookSizeKey = QStringLiteral("bookSize");
inline const QString kLayoutSetNameKey = QStringLiteral("name");
inline const QString kLayoutSetTypeKey = QStringLiteral("type");

// One page rule of a set: the page file id it matches (whole, or contained in
// it with idMatching "part"), the cache file holding its template text, and
// whether it serves one page only ("norepeat").
struct LayoutSetItem {
    QString id;
    QString idMatching;
    QString file;
    bool repeat = false;
};

// One set as read for the open book.
struct LayoutSetRecord {
    QString filePath;
    QStringList bookType;
    QStringList bookSize;
    QString name;
    QString type;
    QList<LayoutSetItem> item;
};

// Whether a set with these "booktype" text and "size" codes serves the book:
// its type is listed or the whole text is "ALL" (a list holding "ALL" among
// other codes is not searched for it), and a size code is the book's or "ALL".
bool isLayoutSetOffered(const QString& bookTypeText, const QStringList& sizes, const QString& bookType,
                        const QString& bookSize);

// The sets offered for the book among the files below root, in the order of
// their paths relative to root, compared without regard to case. Hidden
// entries, files that are no UTF-8 XML and documents whose root is not
// "layout-set" are passed over silently. Each item's text, without spaces and
// tabs and trimmed of control characters, goes into a cache file of its own;
// an item whose cache file cannot be written, or without an id, is left out.
QList<LayoutSetRecord> readLayoutSets(const QString& root, const QString& bookType, const QString& bookSize);

// The set to apply first: the first preset, else the first of another kind;
// -1 for an empty list.
qsizetype startingLayoutSet(const QList<LayoutSetRecord>& sets);

bool layoutSetItemMatches(const LayoutSetItem& item, const QString& pageFileId);

// The template file of every page (one file id per album page, in page
// order): each takes the first item that matches it, which then moves to the
// end of the list unless it serves one page only, so that pages of one id
// take the matching items in turn. The list is changed in place. A page
// without a match gets an empty path; a file missing at its path is looked
// for under the definition folder, and a page whose file is found nowhere
// gets no entry.
QList<LayoutSetEntry> layoutSetEntries(LayoutSetRecord& set, const QStringList& pageFileIds);

// The custom set's target: the custom folder, the name and ".xml" unless the
// name has that extension in any letter case.
QString outputFilePath(const QString& name);

// How a name typed for a custom set fares.
enum class CustomSetName { Empty, Refused, Exists, Accepted };
CustomSetName checkCustomSetName(const QString& name);
// Tells the user about a verdict as the custom-set save dialog does: the
// alerts of an empty or a refused name (false), the question before a set of
// that name is replaced (true only with OK); true for an accepted name.
bool confirmCustomSetName(CustomSetName verdict);

// A layout set is a few kilobytes; anything far larger is not one.
inline constexpr qint64 kMaxLayoutSetFileSize = 16 * 1024 * 1024;
// The set file's text with name as the text of the root's first "name"
// child, rewritten from the parsed document (comments, CDATA and other
// elements stay as they were). A set without a "name" child comes back as it
// is; none for a text that is no well-formed layout set.
std::optional<QByteArray> renamedLayoutSetText(const QByteArray& text, const QString& name);
// Whether the text reads back as a layout set that the reader names name (or
// after its file, when it has no "name" child).
bool isLayoutSetTextNamed(const QByteArray& text, const QString& name);

// The record a custom save posts: the first set named selectedPresetName,
// else the last set, else one holding only the book's type and size; with
// the target and the entered name.
LayoutSetRecord customLayoutSetRecord(const QList<LayoutSetRecord>& sets, const QString& selectedPresetName,
                                      const QString& bookType, const QString& bookSize, const QString& filePath,
                                      const QString& name);
QVariantMap layoutSetToUserInfo(const LayoutSetRecord& set);
LayoutSetRecord layoutSetFromUserInfo(const QVariantMap& userInfo);

// The file of a custom set over the shown pages, in page order: each page's
// photo boxes as the template of its largest box area, written through the
// template writer to "layoutBox.tmp" in the set's folder and read back. None
// (logged, the temporary file gone where it was made) when a page has no box
// area with a mount area, or the temporary file cannot be written, read or
// removed. Every text is written as XML character data.
std::optional<QByteArray> customLayoutSetText(const LayoutSetRecord& set,
                                              const QList<std::shared_ptr<TKRPageObject>>& shownPages);
// The text above written over set.filePath; false (logged) when nothing was written.
bool writeCustomLayoutSet(const LayoutSetRecord& set, const QList<std::shared_ptr<TKRPageObject>>& shownPages);

} // namespace autolayout

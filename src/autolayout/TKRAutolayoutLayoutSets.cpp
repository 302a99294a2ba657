/*
 * Reads layout sets from XML files, matches their items to a book's pages, and writes, renames and
 * checks the user's own sets. Reading walks the folder, drops files that are no set or do not fit
 * the book, and puts each item's template text into a cache file; layoutSetEntries later hands
 * those file paths out page by page. Saving goes the other way: each page's layout is written to a
 * temporary template, read back and embedded as an item's text. Failures come back as an empty
 * optional, false or a missing entry.
 */
#include "autolayout/TKRAutolayoutLayoutSets.h"

#include "foundation/ThumbListing.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/BookAlerts.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRBoxTemplate.h"
#include "model/book/TKRPageObject.h"
#include "platform/AtomicFile.h"
#include "platform/LocalizedStrings.h"
#include "platform/SmallFile.h"
#include "project/XmlText.h"
#include "settings/DefinitionXml.h"
#include "settings/TKRSystemValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <utility>

Q_LOGGING_CATEGORY(autolayoutLayoutSetLog, "vz.autolayout.layoutsets")

namespace autolayout {

namespace {

const QString kLayoutSetRootElement = QStringLiteral("layout-set");
const QString kLayoutSetAll = QStringLiteral("ALL");
const QString kLayoutSetCustomFolderName = QStringLiteral("Custom");
const QString kLayoutSetTemporaryTemplate = QStringLiteral("layoutBox.tmp");

// Every file below root with its path relative to root, sorted without regard
// to case; each folder is entered once, so a link cycle ends.
QList<std::pair<QString, QString>> layoutSetFiles(const QString& root)
{
    QList<std::pair<QString, QString>> files;
    const QDir rootFolder(root);
    foundation::ThumbFolderWalk walk;
    walk.recursive = true;
    walk.file = [&](const QString& path) {
        // Files whose name starts with a dot are left out.
        if (!QFileInfo(path).fileName().startsWith(QLatin1Char('.')))
            files.append({rootFolder.relativeFilePath(path), path});
        return true;
    };
    foundation::walkThumbnailFolder(root, walk);
    // Names that differ in case alone compare equal and keep the order of the walk.
    std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    return files;
}

// Spaces and tabs go; control characters (line ends among them) are trimmed
// from both ends.
QString layoutSetItemText(const QString& text)
{
    // Spaces and tabs go everywhere, but line ends inside the text stay, as they separate its
    // lines: "\n 1, 2\n3 \n" becomes "1,2\n3".
    QString kept = text;
    kept.remove(QLatin1Char(' '));
    kept.remove(QLatin1Char('\t'));
    const auto isControl = [](QChar c) { return c.category() == QChar::Other_Control; };
    qsizetype first = 0;
    qsizetype last = kept.size();
    while (first < last && isControl(kept.at(first)))
        ++first;
    while (last > first && isControl(kept.at(last - 1)))
        --last;
    return kept.mid(first, last - first);
}

QString layoutSetPathWithoutExtension(const QString& path)
{
    // Cuts the last suffix and its dot: "Custom/My.set.xml" becomes "Custom/My.set". A path
    // without a suffix comes back unchanged.
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
}

QString layoutSetJoinedPath(const QString& folder, const QString& path)
{
    // Adds a slash when neither side brings one; if both do, both are kept.
    return folder.endsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('/')) ? folder + path
                                                                                    : folder + QLatin1Char('/') + path;
}

std::optional<LayoutSetItem> readLayoutSetItem(const settings::DefinitionXmlElement& element)
{
    LayoutSetItem item;
    item.id = element.attribute(QStringLiteral("id"));
    // An item without an id is dropped. With partial matching an empty id would be contained in
    // every page's id and so match all pages.
    if (item.id.isEmpty())
        return std::nullopt;
    item.idMatching = element.attribute(QStringLiteral("id-matching"));
    if (item.idMatching.isNull())
        item.idMatching = QLatin1String("");
    // The field is true when norepeat is "true", the reverse of what its name suggests.
    // layoutSetEntries relies on this: such an item is used once, while one without the attribute
    // goes back into the queue.
    item.repeat = element.attribute(QStringLiteral("norepeat")) == QLatin1String("true");
    item.file = TKRUtils::cacheFilePath(QStringLiteral("txt"));
    // If the cache file cannot be written, this item alone is lost and the rest of the set is
    // still read.
    if (!platform::writeCacheFile(item.file, layoutSetItemText(element.text).toUtf8()))
        return std::nullopt;
    return item;
}

std::optional<LayoutSetRecord> readLayoutSet(const QString& path, const QString& relativePath,
                                             const QString& bookType, const QString& bookSize)
{
    const std::optional<QByteArray> bytes = platform::readSmallFile(path, kMaxLayoutSetFileSize);
    if (!bytes)
        return std::nullopt;
    const std::optional<settings::DefinitionXmlElement> root = settings::DefinitionXml::parse(*bytes, true);
    // A document of another kind would apply as a set without items and strip
    // every page: it is not offered.
    if (!root || root->name != kLayoutSetRootElement)
        return std::nullopt;
    const QString bookTypeText = root->attribute(QStringLiteral("booktype"));
    const QStringList sizes = root->attribute(QStringLiteral("size")).split(QLatin1Char(','));
    // Checked before the items are read, so a set that does not fit the book leaves no cache files
    // behind.
    if (!isLayoutSetOffered(bookTypeText, sizes, bookType, bookSize))
        return std::nullopt;

    LayoutSetRecord set;
    set.filePath = path;
    set.bookType = bookTypeText.split(QLatin1Char(','));
    set.bookSize = sizes;
    if (const settings::DefinitionXmlElement* name = root->firstChild(kLayoutSetNameKey))
        set.name = TKRSystemValues::sharedInstance().stringFromCharset(name->text);
    else
        set.name = layoutSetPathWithoutExtension(relativePath);
    // The type is taken from the file and defaults to preset, but a file lying directly in a
    // folder named "Custom" is custom whatever it says. "Custom/A.xml" is covered,
    // "Custom/Sub/A.xml" is not.
    const settings::DefinitionXmlElement* type = root->firstChild(kLayoutSetTypeKey);
    set.type = type ? type->text : kLayoutSetPreset;
    if (QFileInfo(QFileInfo(path).path()).fileName() == kLayoutSetCustomFolderName)
        set.type = kLayoutSetCustom;
    for (const settings::DefinitionXmlElement* element : root->childrenNamed(QStringLiteral("item")))
        if (std::optional<LayoutSetItem> item = readLayoutSetItem(*element))
            set.item.append(std::move(*item));
    return set;
}

// The box area a page's layout is written against: the largest mount area
// (width times height, truncated), the first of equal ones; none without a
// box area whose mount area has a size.
std::optional<QVariantMap> layoutSetLargestBoxArea(const TKRPageObject& page)
{
    std::optional<QVariantMap> largest;
    double largestArea = 0;
    for (const QVariant& value : page.getBoxAreaArray()) {
        const QVariantMap boxArea = value.toMap();
        const QRectF mount = TKRBoxTemplate::getAllBoxMountArea(boxArea.value(book::kBoxMountArea).toList());
        // An area without mount areas is the empty union, not a huge one.
        if (!(mount.width() > 0 && mount.height() > 0))
            continue;
        // Truncation makes close areas equal: 1005.9 and 1005.2 both count as 1005, and the
        // earlier one is kept. An area below 1 becomes 0, cannot exceed the starting value and is
        // never chosen.
        const double area = std::trunc(mount.width() * mount.height());
        if (area > largestArea) {
            largestArea = area;
            largest = boxArea;
        }
    }
    return largest;
}

// The page's layout as template text, through the template writer and the
// temporary file; none (logged) on a failure.
std::optional<QByteArray> layoutSetPageText(const TKRPageObject& page, const QVariantMap& boxArea,
                                         const QString& temporaryPath)
{
    // A page without objects is written as an empty template rather than treated as a failure.
    const TKRBoxTemplate::Template layout =
        page.getObjectArray().isEmpty()
            ? TKRBoxTemplate::Template()
            : TKRBoxTemplate::getOutputBoxLocates(page.getObjectArray(), boxArea,
                                                  QSizeF(page.getPageWidth(), page.getPageHeight()), page.getDpi(),
                                                  true);
    foundation::FileError error;
    if (!TKRBoxTemplate::writeBoxTemplateFile(temporaryPath, layout, &error)) {
        qCWarning(autolayoutLayoutSetLog, "saveCustomLayoutXMLNotification writeBoxTemplateFile error!! ");
        return std::nullopt;
    }
    const std::optional<QByteArray> text = platform::readSmallFile(temporaryPath, kMaxLayoutSetFileSize);
    // The removal comes first in the condition so that the temporary file is deleted even when
    // reading it failed. A file that cannot be removed fails the page too, although its text was
    // read.
    if (!QFile::remove(temporaryPath) || !text) {
        qCWarning(autolayoutLayoutSetLog, "saveCustomLayoutXMLNotificationfile remove error!! ");
        return std::nullopt;
    }
    return text;
}

bool layoutSetElementNamed(const xmlNode* node, const QString& name)
{
    // The type is tested first because the children of an element also include text nodes, such as
    // the line breaks between tags.
    return node->type == XML_ELEMENT_NODE && QString::fromUtf8(reinterpret_cast<const char*>(node->name)) == name;
}

void appendLayoutSetXmlText(QByteArray& out, const QString& text)
{
    const std::string escaped = project::XmlTextValue(text);
    out.append(escaped.data(), qsizetype(escaped.size()));
}

} // namespace

bool isLayoutSetOffered(const QString& bookTypeText, const QStringList& sizes, const QString& bookType,
                        const QString& bookSize)
{
    // For the book type "ALL" counts when it is the whole attribute; among the sizes it may be one
    // entry of several. A set with booktype "A,B" and size "S,ALL" is thus offered for type B in
    // size L. Comparison is case-sensitive.
    const bool type = bookTypeText == kLayoutSetAll || bookTypeText.split(QLatin1Char(',')).contains(bookType);
    return type && (sizes.contains(bookSize) || sizes.contains(kLayoutSetAll));
}

QList<LayoutSetRecord> readLayoutSets(const QString& root, const QString& bookType, const QString& bookSize)
{
    QList<LayoutSetRecord> sets;
    // Files that cannot be read or do not fit are passed over without a message; the rest keep the
    // sorted order of their paths.
    for (const auto& [relative, path] : layoutSetFiles(root))
        if (std::optional<LayoutSetRecord> set = readLayoutSet(path, relative, bookType, bookSize))
            sets.append(std::move(*set));
    return sets;
}

qsizetype startingLayoutSet(const QList<LayoutSetRecord>& sets)
{
    // The first preset wins; without one it is the first set, and -1 means there is none.
    for (qsizetype i = 0; i < sets.size(); ++i)
        if (sets.at(i).type == kLayoutSetPreset)
            return i;
    return sets.isEmpty() ? -1 : 0;
}

bool layoutSetItemMatches(const LayoutSetItem& item, const QString& pageFileId)
{
    // Equal ids match whatever their case. With id-matching "part" it is enough that the page's id
    // contains the item's: "spread" then matches "P_Spread_02".
    if (pageFileId.compare(item.id, Qt::CaseInsensitive) == 0)
        return true;
    return item.idMatching.compare(QLatin1String("part"), Qt::CaseInsensitive) == 0
           && pageFileId.contains(item.id, Qt::CaseInsensitive);
}

// Treats the set's items as a queue and changes it: a used item moves to the end or, marked
// norepeat, leaves. If A and B both match three pages, the pages get A, B, A; with A marked
// norepeat they get A, B, B. Callers that need the original order afterwards must pass a copy.
QList<LayoutSetEntry> layoutSetEntries(LayoutSetRecord& set, const QStringList& pageFileIds)
{
    QList<LayoutSetEntry> entries;
    for (qsizetype page = 0; page < pageFileIds.size(); ++page) {
        QString path(QLatin1String(""));
        const auto match = std::find_if(set.item.begin(), set.item.end(), [&](const LayoutSetItem& item) {
            return layoutSetItemMatches(item, pageFileIds.at(page));
        });
        if (match != set.item.end()) {
            // Copied before the erase, which invalidates the iterator.
            const LayoutSetItem item = *match;
            set.item.erase(match);
            if (!item.repeat)
                set.item.append(item);
            path = item.file;
        }
        // A page that no item matches still gets an entry, with an empty path. A path that does
        // not exist as given is tried below the XML root folder; if that fails too, the page gets
        // no entry. There can be fewer entries than pages, which is why an entry carries its page
        // index.
        if (path.isEmpty() || QFileInfo::exists(path)) {
            entries.append({page, path});
        } else if (const QString defined = layoutSetJoinedPath(TKRUtils::xmlRootFolderPath(), path);
                   QFileInfo::exists(defined)) {
            entries.append({page, defined});
        }
    }
    return entries;
}

QString outputFilePath(const QString& name)
{
    // "My" becomes "My.xml" and "My.XML" stays as it is; "v1.2" has the suffix "2" and becomes
    // "v1.2.xml".
    const bool hasExtension = QFileInfo(name).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
    return layoutSetJoinedPath(TKRUtils::layoutSetCustomRootFolderPath(), name)
           + (hasExtension ? QString() : QStringLiteral(".xml"));
}

CustomSetName checkCustomSetName(const QString& name)
{
    if (name.isEmpty())
        return CustomSetName::Empty;
    // The characters are checked before the name is made part of a path and looked up on disk.
    if (!TKRUtils::checkInputString(name))
        return CustomSetName::Refused;
    if (QFileInfo::exists(outputFilePath(name)))
        return CustomSetName::Exists;
    return CustomSetName::Accepted;
}

bool confirmCustomSetName(CustomSetName verdict)
{
    switch (verdict) {
    case CustomSetName::Empty:
        book::askUser(QStringLiteral("STR_AUTO_SAVE_INPUT_ERROR_MSG"),
                      platform::localized("STR_AUTO_SAVE_INPUT_ERROR_DETAIL"), {QStringLiteral("STR_COMMON_OK_BTN")});
        return false;
    case CustomSetName::Refused:
        book::askUser(QStringLiteral("STR_AUTO_SAVE_WRITE_ERROR_MSG"),
                      platform::localized("STR_FILE_CREATE_FOLDER_WARNING_SPECIAL_TEKENS"),
                      {QStringLiteral("STR_BOX_FAILED_ERR_OK_BTN")});
        return false;
    case CustomSetName::Exists:
        // An existing name is the one verdict the user can turn into a yes: answer 0 stands for
        // the first button, OK. Empty and refused names get a message and always return false.
        return book::askUser(QStringLiteral("STR_AUTO_SAVE_OVERWRITE_WARNING_MSG"),
                             platform::localized("STR_AUTO_SAVE_OVERWRITE_WARNING_DETAIL"),
                             {QStringLiteral("STR_COMMON_OK_BTN"), QStringLiteral("STR_COMMON_CANCEL_BTN")})
               == 0;
    case CustomSetName::Accepted:
        return true;
    }
    return false;
}

std::optional<QByteArray> renamedLayoutSetText(const QByteArray& text, const QString& name)
{
    // The same size limit as for reading a set, so an oversized text is turned down before it is
    // parsed.
    if (text.size() > kMaxLayoutSetFileSize)
        return std::nullopt;
    // The document is freed on every return path by the unique_ptr. XML_PARSE_NONET keeps the
    // parser from fetching anything over the network, and the other two flags silence its own
    // messages.
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(text.constData(), int(text.size()), nullptr, "UTF-8",
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        &xmlFreeDoc);
    // A declared entity could stand for anything: such a file is no set of ours.
    if (!doc || (doc->intSubset && (doc->intSubset->entities || doc->intSubset->pentities)))
        return std::nullopt;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || !layoutSetElementNamed(root, kLayoutSetRootElement))
        return std::nullopt;
    // Looks at the direct children of the root and stops at the first name element, the same level
    // at which reading looks for it.
    xmlNode* nameElement = root->children;
    while (nameElement && !layoutSetElementNamed(nameElement, kLayoutSetNameKey))
        nameElement = nameElement->next;
    // The set is then named after its file.
    if (!nameElement)
        return text;
    // Empties the element by taking its first child until none is left. A node must be unlinked
    // before it is freed, or the tree would keep a pointer to freed memory.
    while (xmlNode* child = nameElement->children) {
        xmlUnlinkNode(child);
        xmlFreeNode(child);
    }
    // A text node holds the name as it is; the writer escapes it.
    const QByteArray utf8 = name.toUtf8();
    // The text is copied into the new node, which then belongs to the document and is freed with
    // it.
    xmlAddChild(nameElement, xmlNewDocTextLen(doc.get(), reinterpret_cast<const xmlChar*>(utf8.constData()),
                                              int(utf8.size())));
    xmlChar* written = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc.get(), &written, &size, "UTF-8");
    if (!written)
        return std::nullopt;
    // The bytes are copied, because the buffer belongs to libxml2 and has to be released with
    // xmlFree.
    QByteArray out(reinterpret_cast<const char*>(written), size);
    xmlFree(written);
    return out;
}

bool isLayoutSetTextNamed(const QByteArray& text, const QString& name)
{
    const std::optional<settings::DefinitionXmlElement> root = settings::DefinitionXml::parse(text, true);
    if (!root || root->name != kLayoutSetRootElement)
        return false;
    const settings::DefinitionXmlElement* element = root->firstChild(kLayoutSetNameKey);
    // Goes with renamedLayoutSetText, which returns a text without a name element unchanged: such
    // a text passes for any name, since its set is named after the file.
    return !element || element->text == name;
}

LayoutSetRecord customLayoutSetRecord(const QList<LayoutSetRecord>& sets, const QString& selectedPresetName,
                                      const QString& bookType, const QString& bookSize, const QString& filePath,
                                      const QString& name)
{
    LayoutSetRecord set;
    // Starts from the first set with the selected name, else from the last one, else from an empty
    // record for this book. Book types, sizes, type and items are carried over from the set found;
    // the path and name are replaced in all three cases.
    const auto named = std::find_if(sets.begin(), sets.end(),
                                    [&](const LayoutSetRecord& s) { return s.name == selectedPresetName; });
    if (named != sets.end()) {
        set = *named;
    } else if (!sets.isEmpty()) {
        set = sets.constLast();
    } else {
        set.bookType = QStringList{bookType};
        set.bookSize = QStringList{bookSize};
    }
    set.filePath = filePath;
    set.name = name;
    return set;
}

QVariantMap layoutSetToUserInfo(const LayoutSetRecord& set)
{
    // The items are not included, so a record that goes through layoutSetFromUserInfo comes back
    // without any and its file must be read again to get them.
    return {{kLayoutSetFilePathKey, set.filePath},
            {kLayoutSetBookTypeKey, set.bookType},
            {kLayoutSetBookSizeKey, set.bookSize},
            {kLayoutSetNameKey, set.name},
            {kLayoutSetTypeKey, set.type}};
}

LayoutSetRecord layoutSetFromUserInfo(const QVariantMap& userInfo)
{
    LayoutSetRecord set;
    set.filePath = userInfo.value(kLayoutSetFilePathKey).toString();
    set.bookType = userInfo.value(kLayoutSetBookTypeKey).toStringList();
    set.bookSize = userInfo.value(kLayoutSetBookSizeKey).toStringList();
    set.name = userInfo.value(kLayoutSetNameKey).toString();
    set.type = userInfo.value(kLayoutSetTypeKey).toString();
    return set;
}

std::optional<QByteArray> customLayoutSetText(const LayoutSetRecord& set,
                                              const QList<std::shared_ptr<TKRPageObject>>& shownPages)
{
    // The temporary template lies next to the set file, so that folder must exist before this is
    // called; writeCustomLayoutSet creates it.
    const QString temporaryPath = layoutSetJoinedPath(QFileInfo(set.filePath).path(), kLayoutSetTemporaryTemplate);
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout-set booktype=\"";
    appendLayoutSetXmlText(out, set.bookType.join(QLatin1Char(',')));
    out += "\" size=\"";
    appendLayoutSetXmlText(out, set.bookSize.join(QLatin1Char(',')));
    out += "\">\n<name>";
    appendLayoutSetXmlText(out, set.name);
    out += "</name>\n";
    for (const auto& page : shownPages) {
        if (!page)
            continue;
        // One page without a usable box area, or with a layout that cannot be written, fails the
        // whole set, so no set is saved with pages missing. Null pages are skipped instead.
        const std::optional<QVariantMap> boxArea = layoutSetLargestBoxArea(*page);
        if (!boxArea)
            return std::nullopt;
        const std::optional<QByteArray> layout = layoutSetPageText(*page, *boxArea, temporaryPath);
        if (!layout)
            return std::nullopt;
        // Items get neither id-matching nor norepeat, so on reading they match whole ids and can
        // be used repeatedly. Several pages with the same id give several items, which
        // layoutSetEntries hands out in turn.
        out += "<item id=\"";
        appendLayoutSetXmlText(out, page->getPageFileId());
        out += "\">\n";
        // The layout is escaped like any other text, so markup characters in it cannot end the
        // item early.
        appendLayoutSetXmlText(out, QString::fromUtf8(*layout));
        if (!layout->isEmpty() && !layout->endsWith('\n'))
            out += '\n';
        out += "</item>\n";
    }
    // No type is written: on reading, the set counts as custom through its folder, and as a preset
    // anywhere else.
    out += "</layout-set>";
    return out;
}

bool writeCustomLayoutSet(const LayoutSetRecord& set, const QList<std::shared_ptr<TKRPageObject>>& shownPages)
{
    // Needed before the text is built, since the temporary template goes into this folder as well.
    QDir().mkpath(QFileInfo(set.filePath).path());
    const std::optional<QByteArray> text = customLayoutSetText(set, shownPages);
    if (!text)
        return false;
    // The text is complete by now, so a page that failed earlier leaves an existing set file
    // untouched, and the atomic write avoids a half-written one.
    if (!platform::writeFileAtomically(set.filePath, *text)) {
        qCWarning(autolayoutLayoutSetLog, "saveCustomLayoutXMLNotificationfile writeToFile error!! ");
        return false;
    }
    return true;
}

} // namespace autolayout

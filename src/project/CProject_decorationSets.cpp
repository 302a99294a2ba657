/*
 * Writes the project's masks and sloppy borders as checksummed XML sets, makes the matching
 * fragments for single pages, and reads the sets back. Both kinds share one path: a DecorationSet
 * picks the records, saved paths and line formats, and each record becomes a Payload, a referenced
 * file or embedded chunks, that appendEntry turns into XML. The save mode and the record's
 * template flag decide which of the two it is. Images that go beside the project are copied into
 * the staging folder while their entries are made. Reading checks the hash before it parses, then
 * appends the new records to the engine's list.
 */
#include "project/CProject.h"

#include "foundation/SHA256.h"
#include "foundation/TKRCacheData.h"
#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/FileDescriptors.h"
#include "platform/LocalizedStrings.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "project/EmbeddedImage.h"
#include "project/EngineFormat.h"
#include "project/EngineUtil.h"
#include "project/PageXmlWriter.h"
#include "project/ProjectKeys.h"
#include "project/XmlSetVocabulary.h"
#include "project/XmlText.h"

#include <algorithm>

namespace {

using project::setxml::DecorationLines;

// What tells the masks' code from the sloppy borders'.
struct DecorationSet {
    // The references point into the engine, so a set must not outlive it; the path list is the one
    // member that can be changed through it.
    const DecorationLines& lines;
    const CProject::DecorationList& records;
    std::vector<std::string>& savedPaths;
    bool sloppyBorder;
};

DecorationSet stencilSet(CProject& engine)
{
    return {project::setxml::kMaskLines, engine.m_stencilArray, engine.m_savedStencilPaths, false};
}

DecorationSet slopySet(CProject& engine)
{
    return {project::setxml::kSloppyBorderLines, engine.m_slopyArray, engine.m_savedSlopyPaths, true};
}

// The failures of one entry; the two writers report them in their own ways.
enum class EntryFailure { None, CreateData, DiskFull };

// One entry's data element: a referenced image or the chunks of an embedded one.
struct Payload {
    // When false, value holds the path to write and image stays unopened; when true, the content
    // comes from image and value is not written.
    bool embedded = false;
    std::string name;
    std::string value;
    project::EmbeddedImage image;
};

using project::Util::LastPathComponent;
using project::Util::PathExtension;
using project::Util::WithoutUserRoot;

std::string numberedName(const DecorationLines& lines, qint64 number, const std::string& path)
{
    return std::string(lines.namePrefix) + std::to_string(number) + PathExtension(path);
}

// Copies the image into the staging folder's image sub-folder under name;
// the free space is checked first when asked.
EntryFailure copyIntoStaging(const CProject& engine, const DecorationLines& lines, const std::string& stagingFolder,
                             const std::string& path, const std::string& name, bool checkFreeSpace)
{
    const std::string target = stagingFolder + std::string(lines.imageFolder) + name;
    if (!TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(target)))
        return EntryFailure::CreateData;
    // Space is checked in the staging folder, where the copy will land, and before copying starts,
    // so that a full disk is reported apart from a copy that failed.
    if (checkFreeSpace && !engine.CheckFreeSpace(stagingFolder, path))
        return EntryFailure::DiskFull;
    if (!project::Util::CopyFile(path, target))
        return EntryFailure::CreateData;
    return EntryFailure::None;
}

// The payloads one writer makes for its entries, with their name counters:
// embedded and packaged images are numbered apart, each from 1.
class Payloads {
public:
    Payloads(const CProject& engine, const DecorationSet& set, const std::string& stagingFolder)
        : m_engine(engine)
        , m_lines(set.lines)
        , m_stagingFolder(stagingFolder)
    {
    }

    // A copy beside the project, referenced from the project file's folder.
    EntryFailure packaged(const std::string& path, Payload& payload)
    {
        // The counter goes up before it is used, so the first packaged image is number 1, and an
        // embedded image between two packaged ones leaves no gap.
        payload.name = numberedName(m_lines, ++m_packagedCount, path);
        // The reference is built from the project's name while the copy goes below the staging
        // folder; both end in the same image folder and name, which must stay in step.
        payload.value = "/" + m_engine.m_strProjectName + std::string(m_lines.imageFolder) + payload.name;
        return copyIntoStaging(m_engine, m_lines, m_stagingFolder, path, payload.name, true);
    }

    // The image's bytes as base64 chunks; a missing image embeds as none.
    EntryFailure embedded(const std::string& path, Payload& payload)
    {
        payload.embedded = true;
        payload.name = numberedName(m_lines, ++m_embeddedCount, path);
        if (!payload.image.open(path, m_chunkLimit))
            return EntryFailure::CreateData;
        return EntryFailure::None;
    }

private:
    const CProject& m_engine;
    const DecorationLines& m_lines;
    const std::string& m_stagingFolder;
    // Read once for each Payloads object, so all images embedded by one writer call are cut by the
    // same limit.
    const quint32 m_chunkLimit = CProject::GetImageSeparateLimit();
    qint64 m_embeddedCount = 0;
    qint64 m_packagedCount = 0;
};

// "%02X%02X%02X" of the colour reference, red first.
std::string colorText(quint64 color)
{
    // The lowest byte is red: 0x332211 gives 0x11, 0x22 and 0x33 in turn, so the text is "112233".
    return project::Format("%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// False when an embedded image could not be read whole.
bool appendEntry(std::string& out, const DecorationSet& set, bool pageEntry, size_t index, const CTKRDecoration& record,
                 bool templateFlag, Payload& payload)
{
    using namespace project;
    const DecorationLines& lines = set.lines;
    const std::string_view startFormat = pageEntry ? lines.pageEntryStartFormat : lines.entryStartFormat;
    // The border formats take the colour as a second argument, the mask formats only the index; a
    // format and its argument list must be changed together.
    out += set.sloppyBorder ? Format(startFormat, qint64(index), colorText(record.color))
                            : Format(startFormat, qint64(index));
    // The name is turned into XML text in place, and only now: the image file was already copied
    // under the plain name, which must not carry escapes.
    ToXMLString(payload.name);
    out += pageEntry ? setxml::kPageDataIndent : setxml::kDataIndent;
    out += Format(setxml::kDataFormat, payload.embedded ? pagexml::kFormatBase64 : pagexml::kFormatFilePath,
                  payload.name, pagexml::FlagText(templateFlag), payload.image.chunkCount());
    if (payload.embedded) {
        out += setxml::kDataOpenEnd;
        // Chunk lines of the sets are not indented.
        if (!payload.image.appendChunkLines(out, 0))
            return false;
        out += setxml::kDataEndLine;
    } else {
        ToXMLString(payload.value);
        out += Format(setxml::kDataValueFormat, payload.value);
    }
    out += pageEntry ? lines.pageEntryEndLine : lines.entryEndLine;
    return true;
}

// Returns the number of bytes written, -1 for a failure, or -2 when the disk is too full for a
// copy. All entries are built in memory first, so a failing image leaves the descriptor untouched.
// An empty list still writes the declaration and an empty root.
qint64 saveDecorationSet(CProject& engine, const DecorationSet& set, const std::string& stagingFolder,
                         int fileDescriptor)
{
    using namespace project;
    Payloads payloads(engine, set, stagingFolder);
    std::string body;
    for (size_t i = 0; i < set.records.size(); ++i) {
        const CTKRDecoration& record = *set.records[i];
        const std::string& path = record.filePath;
        project::Util::PositionInPathList(set.savedPaths, path);

        Payload payload;
        EntryFailure failure = EntryFailure::None;
        // Linked images are referenced where they lie. Template images skip this branch and the
        // next, so they are embedded in every save mode.
        if (engine.m_nSaveMode == foundation::LinkedImages && !record.isTemplate) {
            payload.name = LastPathComponent(path);
            payload.value = WithoutUserRoot(path);
            // A cache image (one restored from an embedded set) does not
            // outlive the next opening: it goes beside the project.
            if (TKRCacheData::isInCacheFolder(QString::fromStdString(path))) {
                failure = copyIntoStaging(engine, set.lines, stagingFolder, path, payload.name, true);
                // The entry names the place below the project's root, not the staging copy made
                // one step earlier.
                payload.value = engine.m_strRootPath + std::string(set.lines.imageFolder) + payload.name;
            }
        } else if (engine.m_nSaveMode == foundation::PackagedImages && !record.isTemplate) {
            failure = payloads.packaged(path, payload);
        } else {
            failure = payloads.embedded(path, payload);
        }
        if (failure == EntryFailure::DiskFull)
            return -2;
        if (failure != EntryFailure::None)
            return -1;
        if (!appendEntry(body, set, false, i, record, engine.m_bTemplate || record.isTemplate, payload))
            return -1;
    }
    body += set.lines.rootEndLine;

    // The checksum stands in the root line, which is itself hashed. So the digest runs over a root
    // holding a fixed constant, in file order: declaration, root, body. The finished root then
    // takes its place; a changed order or a byte left out would give a different hash.
    const std::string hashedRoot = Format(set.lines.rootStartFormat, foundation::kXmlChecksumConstant);
    SHA256 digest;
    CProject::PushStringData(pagexml::kDeclarationLine, digest);
    CProject::PushStringData(hashedRoot, digest);
    CProject::PushStringData(body, digest);
    const std::string root = FinishXmlChecksum(digest, hashedRoot);

    if (!platform::writeAll(fileDescriptor, pagexml::kDeclarationLine) || !platform::writeAll(fileDescriptor, root)
        || !platform::writeAll(fileDescriptor, body))
        return -1;
    // The size counts the finished root that was written, not the one that was hashed.
    return qint64(pagexml::kDeclarationLine.size() + root.size() + body.size());
}

// Whether a box of the page wears the decoration.
bool pageUses(const TKRPageObject& page, const DecorationSet& set, const CTKRDecoration& record)
{
    const auto& objects = page.getObjectArray();
    return std::any_of(objects.cbegin(), objects.cend(), [&](const TKRPageObject::ObjectRef& object) {
        // The type check must come before the cast below, which does no check of its own; empty
        // slots are passed over.
        if (!object || object->objectType() != TKRBoxObject::BoxType)
            return false;
        const auto* box = static_cast<const TKRBoxObject*>(object.get());
        // A border matches only with its colour, because one image in two colours makes two
        // records; a mask matches by path alone. Letter case in paths is ignored for both.
        if (set.sloppyBorder)
            return box->isAppliedSloppyBorder()
                && project::Util::CompareNoCase(box->sloppyImagePath().toStdString(), record.filePath)
                && project::getColorRef(box->sloppyColor()) == record.color;
        return box->isAppliedStencil()
            && project::Util::CompareNoCase(box->stencilImagePath().toStdString(), record.filePath);
    });
}

// Returns the entries of the decorations this page wears, or an empty string when it wears none.
// Failures come back in the same string as kErrorSaveDiskfull or kErrorCreateData, so a caller
// must compare the result with these before using it as XML.
std::string createDecorationDataForPageData(CProject& engine, const DecorationSet& set,
                                            const std::string& stagingFolder, qint64 operationCode,
                                            const TKRPageObject& page)
{
    using namespace project;
    Payloads payloads(engine, set, stagingFolder);
    std::string result;
    for (size_t i = 0; i < set.records.size(); ++i) {
        const CTKRDecoration& record = *set.records[i];
        if (!pageUses(page, set, record))
            continue;
        const std::string& path = record.filePath;
        const size_t position = project::Util::PositionInPathList(set.savedPaths, path);

        Payload payload;
        EntryFailure failure = EntryFailure::None;
        const bool linked = engine.m_nSaveMode == foundation::LinkedImages && !record.isTemplate;
        // For a page copy the entry just points at the current file: nothing is copied or
        // embedded, whatever the save mode, and the name stays empty.
        if (operationCode == CProject::kEventPageCopy) {
            payload.value = path;
        } else if (engine.m_nSaveMode == foundation::PackagedImages && !record.isTemplate) {
            failure = payloads.packaged(path, payload);
        } else if (linked && project::Util::OpenAlbumSaveMode() == foundation::LinkedImages) {
            // When the open album's save mode is linked too, the image is referenced in place;
            // otherwise the next branch copies it beside the project.
            payload.name = LastPathComponent(path);
            payload.value = WithoutUserRoot(path);
        } else if (linked) {
            // The number comes from the path's position in the saved list, not from a counter of
            // this call: position 0 gives number 1. This copy is made without the free space
            // check.
            payload.name = numberedName(set.lines, qint64(position) + 1, path);
            failure = copyIntoStaging(engine, set.lines, stagingFolder, path, payload.name, false);
            payload.value = engine.m_strRootPath + std::string(set.lines.imageFolder) + payload.name;
        } else {
            failure = payloads.embedded(path, payload);
        }
        if (failure == EntryFailure::DiskFull)
            return kErrorSaveDiskfull;
        if (failure != EntryFailure::None)
            return kErrorCreateData;
        // The index is the record's place in the whole list, so skipped records leave gaps: a page
        // wearing the first and third gets 0 and 2.
        if (!appendEntry(result, set, true, i, record, engine.m_bTemplate || record.isTemplate, payload))
            return kErrorCreateData;
    }
    return result;
}

} // namespace

// The result is a byte count, or a negative code: -2 for a full disk, -1 for any other failure.
qint64 CProject::SaveStencilData(const std::string& stagingFolder, int fileDescriptor)
{
    return saveDecorationSet(*this, stencilSet(*this), stagingFolder, fileDescriptor);
}

qint64 CProject::SaveSlopyBorderData(const std::string& stagingFolder, int fileDescriptor)
{
    return saveDecorationSet(*this, slopySet(*this), stagingFolder, fileDescriptor);
}

std::string CProject::CreateStencilDataForPageData(const std::string& stagingFolder, qint64 operationCode,
                                                   const TKRPageObject& page)
{
    return createDecorationDataForPageData(*this, stencilSet(*this), stagingFolder, operationCode, page);
}

std::string CProject::CreateSlopyBorderDataForPageData(const std::string& stagingFolder, qint64 operationCode,
                                                       const TKRPageObject& page)
{
    return createDecorationDataForPageData(*this, slopySet(*this), stagingFolder, operationCode, page);
}

// ---- reading a project's sets ----

namespace {

bool readDecorationSet(CProject& engine, CTKRXmlDecorationSet& set, CProject::DecorationList& list,
                       int fileDescriptor, quint64 size)
{
    // A size of 0 means the project has no such set; that succeeds without reading from the
    // descriptor.
    if (size == 0)
        return true;
    std::optional<QByteArray> section = CProject::ReadSectionData(fileDescriptor, size);
    if (!section)
        return false;
    // The hash is checked on the raw bytes, before the parse below takes the buffer over by move.
    if (!TKRSha256::checkXmlSHA256FromData(*section)) {
        engine.m_errorMessage = platform::LocalizedStrings::localized(project::kStrErrorProjectOpen);
        return false;
    }
    // Mode and template flag are handed to the set before it parses its entries.
    set.saveMode = engine.m_nSaveMode;
    set.isTemplate = engine.m_bTemplate;
    // The set may hold entries from an earlier read. With 2 present and 3 parsed, first is 2 and
    // only entries 2 to 4 join the list.
    const size_t first = set.decorations.size();
    // A set that does not parse whole is refused whole, as a damaged page is:
    // none of the entries before the damage is kept.
    if (!set.ReadXMLFile(std::move(*section))) {
        // Cuts the set back to its earlier entries; the engine's list has not been touched yet.
        set.decorations.resize(first);
        engine.m_errorMessage = platform::LocalizedStrings::localized(project::kStrErrorProjectOpen);
        return false;
    }
    for (size_t i = first; i < set.decorations.size(); ++i) {
        // List and set share the record, so a change made through one shows in the other.
        if (set.decorations[i])
            list.push_back(set.decorations[i]);
    }
    return true;
}

} // namespace

bool CProject::SetStencilData(int fileDescriptor, quint64 size)
{
    return readDecorationSet(*this, m_stencilData, m_stencilArray, fileDescriptor, size);
}

bool CProject::SetSlopyBorderData(int fileDescriptor, quint64 size)
{
    return readDecorationSet(*this, m_slopyBorderData, m_slopyArray, fileDescriptor, size);
}

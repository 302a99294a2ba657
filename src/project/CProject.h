#pragma once

#include "foundation/TKRUtils_ini.h"
#include "project/CTKRDecoration.h"
#include "project/CTKRXmlDecorationSets.h"
#include "project/CTKRXmlOrganizerThumbData.h"
#include "project/CTKRXmlPageData.h"

#include <QImage>
#include <QList>
#include <QString>

#include <QByteArray>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ProjectBookIndexReader;
class SHA256;
class TKRBaseObject;
class TKRAlbumObject;
class TKRPageObject;
struct TTKRColorSpace;
struct TTKRPageTemplateFiles;
struct TTKRXMLValue;
namespace foundation {
class ProgressTask;
}

// The project engine: one plain object that performs exactly one file operation
// (a project, page file, page template or template project written or read) for
// one caller and is then destroyed. Every byte of those files goes through its
// operations.
//
//   CProject engine;                         // on the caller's thread
//   engine.m_album = album;                  // a writer reads it, a reader makes it
//   engine.m_nSaveMode = 1;
//   engine.m_progressTask = task;            // or none
//   const bool done = engine.<operation>(...);
//   error = engine.m_errorMessage;           // empty unless it failed
//   album = engine.curentAlbum();            // after a load
//
// Callers fill the fields directly, as the calling order above says. The engine
// runs on a progress task's worker thread; whatever it shows the user goes to the
// main thread, which it waits for. Engine objects are never shared between
// threads, and only one operation runs in the process at a time.
//
// The class is large: its operations are spread over CProject_<concern>.cpp files,
// each declared below in its own section. Free helpers the operations share are
// in EngineFormat.h (Format), EngineUtil.h (Util, folders, colours) and XmlText.h
// (escaping, checksums); the page XML names are in XmlPageVocabulary.h.
class CProject {
public:
    // Values of the process-wide operation code m_nEventType: what the running
    // operation is doing, which the writers, the page reader and the page
    // applier vary on.
    static constexpr qint64 kEventSaveProject = 2;   // a whole project is written
    static constexpr qint64 kEventOpenProject = 3;   // a project is opened
    static constexpr qint64 kEventSavePageFile = 4;  // a page file or page template saved by the user
    static constexpr qint64 kEventLoadPageFile = 5;  // a page file, page-split page or page template read
    static constexpr qint64 kEventPageCopy = 6;      // the album's own page copy and paste
    static constexpr qint64 kEventDefaultPage = 7;   // a product's default page data read into a new book

    // The format version of every file the writers make; readers refuse newer ones.
    static constexpr int kFormatVersion = 28;

    // The operation code: one value for the whole process, zero at start-up, set
    // by each operation as it starts and kept after it. Operations never overlap,
    // so a plain value would do; the atomic only keeps the page-template palette's
    // thread, which never reads it, from being a data race on paper.
    inline static std::atomic<qint64> m_nEventType{0};

    CProject();
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;
    // Drops the album reference and the engine's own lists; touches no file.
    virtual ~CProject();

    // ---- the engine's accessors (CProject.cpp) ----
    // The album after a load; the caller takes its own reference before the engine goes.
    std::shared_ptr<TKRAlbumObject> curentAlbum() const { return m_album; }
    qint32 GetTemplateSaveMode() const { return m_nTemplateSaveMode; }
    // The format version of the last file read; -1 before a read.
    qint64 GetSaveFormatVersion() const { return m_nSaveFormatVersion; }
    static int GetBookVersion() { return kFormatVersion; }
    static int GetPageVersion() { return kFormatVersion; }
    // The album's file identifier as UTF-8, or the "fileid" entry of the
    // identifier file's section when one is given and holds it.
    std::string GetFileID(const TKRUtils::IniSection* options = nullptr) const;

    // ---- small members shared by the file operations (CProject.cpp) ----
    // Appends count zero bytes at the end of the open file; count, or -1 as soon
    // as a byte is not written. A count of 0 or less writes nothing and answers 0.
    static qint64 PaddingProc(int fileDescriptor, qint64 count);
    // Feeds the text's bytes (no terminator) into the running digest.
    static void PushStringData(std::string_view text, SHA256& context);
    // The next size bytes of the open file, read whole; nullopt when the file
    // holds fewer bytes after its position (checked before anything is
    // allocated) or the read fails.
    static std::optional<QByteArray> ReadSectionData(int fileDescriptor, quint64 size);

    // ---- the driving progress task (CProject_task.cpp) ----
    // The checkpoint of every operation: waits while the task's cancel question is
    // open and answers true when the task says "stop"; the operation then closes
    // its files and returns. Without a task it never stops.
    bool PollStop() const;
    // The user confirmed the cancel question; asked inside loops over items.
    bool IsCancel() const;
    // Progress as a percentage, handed to the main thread; nothing without a task.
    void SetProgress(double percent) const;

    // ---- the book index (CProject_bookIndex.cpp) ----
    // A fresh reader that has read the current office's book index, given the
    // book type and size codes it is to report on; null when the catalogue has
    // installed no reader or the index cannot be read.
    static std::unique_ptr<ProjectBookIndexReader> ReadBookIndex(const std::string& bookTypeCode = {},
                                                                 const std::string& sizeCode = {});

    // ---- the product of a project (CProject_bookAttributes.cpp) ----
    // Makes a project's stored product the current book and m_album a new book
    // of it. codes: [0] file identifier, [1] book type, [2] size, [3] page,
    // [4] finish, [5] colour space. The codes are looked up in the book index
    // (ASCII case ignored; only an index code of exactly "ALL" stands for every
    // value) and written as "BookAttributes" with the product's definition
    // files; the opening message and conversion mark of the book type are kept.
    // False when the index cannot be read, a code is not offered or the album
    // cannot be made; a failed lookup leaves the user defaults untouched.
    bool CreateBook(const std::vector<std::string>& codes);
    // Replaces m_album by a new book made from the current book spec
    // ("BookSpecFilePath"), carrying the file identifier; false when there is
    // no spec or it gives no book.
    bool CreateProject(const std::string& fileId);
    // The lookups: each fills value from the index's entry for the code (its
    // code as the index writes it, its raw text). The first group of the list
    // that admits the codes before it decides: its first matching entry gives
    // true, none gives false; without an admitting group the value stays empty
    // and the answer is true. The book type must be listed; the size takes no
    // "ALL" entry; an empty finish code is true at once.
    static bool SetBookTypeData(std::string bookType, TTKRXMLValue& value, const ProjectBookIndexReader& index);
    static bool SetBookSizeData(std::string bookType, std::string size, TTKRXMLValue& value,
                                const ProjectBookIndexReader& index);
    static bool SetBookPageData(std::string bookType, std::string size, std::string page, TTKRXMLValue& value,
                                const ProjectBookIndexReader& index);
    static bool SetBookFinishData(std::string bookType, std::string size, std::string page, std::string finish,
                                  TTKRXMLValue& value, const ProjectBookIndexReader& index);
    static bool SetBookColorSpaceData(std::string bookType, std::string size, std::string page, std::string finish,
                                      std::string colorSpace, TTKRColorSpace& value,
                                      const ProjectBookIndexReader& index);
    // The current book's codes from the user defaults' "BookAttributes" (UTF-8);
    // the empty text when it or the entry is missing.
    static std::string GetBookType();
    static std::string GetPageSize();
    static std::string GetPageNum();
    static std::string GetFinish();
    static std::string GetColorSpace();

    // ---- decorations (CProject_decorations.cpp, CProject_decorationSets.cpp) ----
    // Masks and sloppy borders are written once per book, in a set each; photo
    // boxes refer to theirs by its position in the set. Every writer of a book
    // or page calls MakeSlopyStencilArray before any page document, then the
    // set writers, then ClearSlopyStencilArray when the file is complete.
    using DecorationRef = std::shared_ptr<CTKRDecoration>;
    using DecorationList = std::vector<DecorationRef>;
    // Gathers the distinct decorations of m_album's photo boxes, pages in book
    // order and objects in stacking order; a box with a sloppy border gives
    // that alone, its mask is not written.
    void MakeSlopyStencilArray();
    // Appends a record to the sloppy-border list (kind 2) or the mask list
    // (any other kind) unless one is there with the same path (ASCII case
    // ignored), template flag and, for sloppy borders, colour.
    void AddDecoration(const std::string& path, qint64 kind, quint64 color, bool isTemplate);
    // Empties both lists; records a page record still shares live on there.
    void ClearSlopyStencilArray();
    // The chunk length of embedded images in units of 1024 characters:
    // [IMAGE_SEPARATE_LIMIT] LIMIT_NUM of the system settings file, read
    // afresh at every call; 10240 when it is absent or not above 0.
    static quint32 GetImageSeparateLimit();
    // Writes the mask set (the sloppy-border set) as a document at the
    // descriptor's position: images embedded as base64, or, for linked and
    // packaged books, referenced and copied into the staging folder's "Mask"
    // ("Slopy") folder where needed. The bytes written; -1 on failure, -2
    // when the staging folder's disk has no room for a copy. A failure writes
    // nothing to the descriptor.
    qint64 SaveStencilData(const std::string& stagingFolder, int fileDescriptor);
    qint64 SaveSlopyBorderData(const std::string& stagingFolder, int fileDescriptor);
    // The set entries the page's boxes use, indented for a page file and
    // without a frame; empty when it uses none. operationCode is the running
    // operation's code: kEventPageCopy writes every image as its full path.
    // project::kErrorCreateData or kErrorSaveDiskfull on failure.
    std::string CreateStencilDataForPageData(const std::string& stagingFolder, qint64 operationCode,
                                             const TKRPageObject& page);
    std::string CreateSlopyBorderDataForPageData(const std::string& stagingFolder, qint64 operationCode,
                                                 const TKRPageObject& page);
    // Read the mask set (the sloppy-border set) of size bytes at the
    // descriptor's position into m_stencilData (m_slopyBorderData) with the
    // engine's save mode and template flag, and append its decorations to
    // m_stencilArray (m_slopyArray). The caller sets the set record's
    // folderPath and version first. True also for size 0 (nothing read) and
    // for a document that breaks off after its checksum was right; false when
    // the section cannot be read or its checksum is wrong (m_errorMessage set
    // for the checksum).
    bool SetStencilData(int fileDescriptor, quint64 size);
    bool SetSlopyBorderData(int fileDescriptor, quint64 size);
    // Whether the disk of the staging folder has room for a copy of the image;
    // the free space is the system's (a test may answer for it).
    virtual bool CheckFreeSpace(const std::string& stagingFolder, const std::string& imagePath) const;

    // ---- page documents (CProject_pageXml.cpp, CProject_pageObjects.cpp) ----
    // The parts of one page's document, each as text or streamed into the
    // running digest and the open output file, called in document order by the
    // project, page-split, page-file and page-template writers. saveEvent is
    // kEventSaveProject in a whole-project save and the running operation code
    // (kEventSavePageFile or kEventPageCopy) in a page-file save; the organizer
    // photos of the objects look at m_nEventType instead. Images travel by
    // m_nSaveMode: embedded as base64, linked where they lie, or copied into
    // the staging folder (which becomes m_strRootPath, the image folder)
    // and referenced from the project file's folder.
    //
    // The "page" start tag; pageIds maps page names to the IDs written instead
    // of the page's own.
    std::string CreatePageData(const TKRPageObject& page, const TKRUtils::IniSection* pageIds = nullptr) const;
    // The "book" start tag: the album's file ID and the current product's codes.
    std::string CreateBookData() const;
    // The "whitebase" element, or project::kErrorCreateData /
    // kErrorSaveDiskfull when the board cannot be embedded or copied.
    std::string CreateWhiteBaseData(const TKRPageObject& page, const std::string& stagingFolder, qint64 saveEvent);
    // Streams the "object-set" element one object at a time. 0 done; -1 a
    // failed write, encoding, decoding, folder, marker or copy; -2 no room on
    // the staging folder's disk; -3 a photo's file is missing in a packaged
    // save. What was written and copied stays; the caller discards it.
    int SaveObjectData(const TKRPageObject& page, qint64 saveEvent, const std::string& stagingFolder,
                       SHA256& digest, int fileDescriptor);
    // Streams the "organizer-set" element one photo at a time (whole-project
    // saves only): 0, -1 or -2 as above. The number is not used.
    int SaveOrganizerData(const TKRPageObject& page, qint64, const std::string& stagingFolder, SHA256& digest,
                          int fileDescriptor);
    // The "guideline-set" element (a page copy adds the ruler origin and the
    // zoom); the number is not used.
    std::string CreateGuideLineData(const TKRPageObject& page, qint64, qint64 saveEvent) const;
    // The "proof-set" element.
    std::string CreateProofSystemData(const TKRPageObject& page, qint64 saveEvent) const;
    // The "group-set" element: each outermost group once, its leaves by their
    // positions among the objects SaveObjectData writes.
    std::string CreateGroupData(const TKRPageObject& page, qint64 saveEvent) const;
    // The objects SaveObjectData writes, in stacking order: all but the
    // description objects, all of them in a page-file save in test mode.
    static QList<std::shared_ptr<TKRBaseObject>> WrittenObjects(const TKRPageObject& page, qint64 saveEvent);

    // ---- a read page record onto a page (CProject_pageData.cpp) ----
    // Builds the page from m_pageData, which the page reader has just filled:
    // file ID, fill areas, board, organizer photos (opening a project only),
    // objects with their effects and decorations (from m_stencilArray and
    // m_slopyArray), thumbnail (unless page split), guide lines, the page
    // copy's display settings, proof state (from format version 7, taken from
    // m_nSaveFormatVersion) and groups, all without undo. At most 255 objects,
    // 100 photo boxes and 100 illustrations are made; the rest are logged as
    // left out. Sets m_bNotAvailableFont and m_bFontSizeUnderMin, which the
    // caller answers with the alerts after its last page. Photo boxes that
    // take an organizer photo get its paths in the record too. The number is
    // not used; always 1. The page's thumbnail is drawn from its content
    // unless the file stored one (storedThumbnail) or the book is page-split.
    int SetPageData(TKRPageObject& page, qint64, bool storedThumbnail = false);

    // ---- the organizer's photos (CProject_organizer.cpp) ----
    // Writes the album's organizer photos as a set document at the descriptor's
    // position (none for a template); the bytes written, -1 on a failed write.
    // The folder is not used.
    qint64 SaveOrganizerThumnailData(const std::string& stagingFolder, int fileDescriptor);
    // Reads a set of size bytes from the descriptor's position into
    // m_organizerThumbData. True also for size 0 (nothing read) and for a
    // document that breaks off after its checksum was right (what came before
    // stays); false with m_errorMessage when the section cannot be read or its
    // checksum is wrong.
    bool SetOrganizerThumbnailData(int fileDescriptor, quint64 size);

    // ---- the collaboration file (CProject_pirolex.cpp) ----
    // Appends the collaboration file byte for byte; 0 when there is none to
    // store (a template, no collaboration, no file), -1 on failure.
    qint64 SavePirolexInfoData(int fileDescriptor);
    // Restores a stored collaboration file of size bytes into a new ".pxv" file
    // of the cache folder and makes it the collaboration's file; false when the
    // section cannot be read (with m_errorMessage) or the file not written.
    bool SetPirolexData(int fileDescriptor, quint64 size);

    // ---- the project file (CProject_projectFile.cpp, layout in ProjectFileLayout.h) ----
    // Writes the open book as one project file at path: the body (sections,
    // thumbnails, page documents) straight into the target behind room left
    // for the header, folder records and page table, which go in last with
    // the header's checksum. Each page's thumbnail passes through a scratch
    // file of the cache folder, removed however the write ends.
    // imageFolderPath is the staging folder that packaged
    // images are copied into; it is made afresh. True when the file is complete
    // and also when the task was stopped; false on a failure (m_errorMessage
    // set) and on a confirmed cancel (no text). The target is never removed:
    // the caller discards a failed file. Only one such write runs at a time.
    bool SaveProject(const std::string& path, const std::string& imageFolderPath);
    // The main file of a page-split book at mainPath, a project file without
    // the pages' content: no mask or sloppy-border set, and page documents
    // holding only the organizer and proof sets. rootPath, the project's
    // final path without its extension, is kept for the writers. Sets the
    // engine's save mode to page split. Result and text as SaveProject.
    bool SaveProjectInPageSplitFormat(const std::string& mainPath, const std::string& rootPath);
    // The one writer behind both.
    bool WriteProjectFile(const std::string& path, const std::string& imageFolderPath, bool pageSplit);
    // The thumbnail JPEG of page pageIndex, upright and without alpha,
    // written atomically: a template project's page drawn afresh, any other
    // page's stored thumbnail. False without an image or when the write fails.
    virtual bool SavePageThumbnail(const std::string& path, qint64 pageIndex);
    // The page drawn afresh into the thumbnail file, for a page that has none.
    bool SaveDrawnPageThumbnail(const std::string& path, qint64 pageIndex);
    static bool WriteThumbnailJpeg(const std::string& path, QImage image);
    // 64 lower-case hex digits of the SHA-256 of the text's bytes.
    static std::string CreateStringDataCheckSum(std::string_view text);
    // Appends the text at the end of the open file; its size, or -1 when not
    // all of it was written.
    static qint64 SaveStringData(std::string_view text, int fileDescriptor);
    // The pages a project write stores, in book order: the album's.
    virtual QList<std::shared_ptr<TKRPageObject>> PagesToSave() const;

    // ---- page files (CProject_pageFile.cpp, layout in PageFileLayout.h) ----
    // Writes page pageIndex of the album as one page file at pagePath: the
    // header with its checksum, the thumbnail, then the page document, whose
    // body is streamed into a scratch file of the cache folder first. rootPath
    // is the image folder, where the file finally lies without its extension.
    // eventType is kEventSavePageFile or kEventPageCopy (byte 1 then says no
    // save mode). The staging folder (pagePath without its extension) is
    // made afresh. True when the file is complete and also when the task was
    // stopped; false on a failure (m_errorMessage set). The page file stays
    // as far as it was written: the caller discards it.
    bool SavePageData(const std::string& pagePath, const std::string& rootPath, qint64 pageIndex,
                      qint64 eventType);
    // A page template: a page file with six zero-filled text fields (the
    // current book's product codes and the page's data-file ID) between the
    // thumbnail and the document. A value too long for its field refuses the
    // save. Results as SavePageData.
    bool SavePageTemplateData(const std::string& templatePath, const std::string& rootPath, qint64 pageIndex,
                              qint64 eventType);
    // Puts the page of the page file at path onto the album's pages at the
    // indexes of selection, for operation code kEventLoadPageFile,
    // kEventPageCopy or kEventDefaultPage: header and checksums checked, the
    // document parsed into m_pageData, a page of the file's own product built
    // from it, and each target that a conversion rule of the book spec or its
    // own file ID admits takes it over. True when at least one target took
    // it, or the task was stopped; false with m_errorMessage otherwise.
    // Targets changed before a failure keep their content.
    bool LoadPageData(const std::string& path, const std::vector<qint64>& selection, qint64 code);
    // Puts a page template onto the selected pages: as LoadPageData, but the
    // text fields are skipped, the images are never linked and a template
    // goes onto a book of any save mode.
    bool LoadPageTemplateData(const std::string& path, const std::vector<qint64>& selection, qint64 code);
    // Reads page k of a page-split project from paths[k] into the page at
    // indexes[k], without undo steps; a page is marked read once it took its
    // file's content. A file whose page matched nothing leaves that page as
    // it was and the read goes on, then ends false. Lists of different
    // lengths give false without error text. Any other failure ends the
    // read; pages read before it keep their content.
    bool LoadPageDataInPageSplitFormat(const std::vector<std::string>& paths, const std::vector<qint64>& indexes,
                                       qint64 code);
    // How a page file is read: a page file of its own, a page template, or
    // one page of a page-split project.
    enum class PageFileKind { Page, Template, SplitPage };
    enum class PageRead { Failed, Stopped, Unmatched, Matched };
    PageRead ReadPageFile(const std::string& path, const std::vector<qint64>& selection, qint64 code,
                          PageFileKind kind);
    bool WritePageFile(const std::string& pagePath, const std::string& rootPath, qint64 pageIndex,
                       qint64 eventType, bool withTemplateFields);
    // The target takes over the loaded page's content, scaled to its own
    // geometry, with images of a packaged or linked page file found under
    // loadDir; registered for undo unless isUndo is false.
    virtual bool RuleConvProcess(TKRPageObject& target, const TKRPageObject& loaded, const QString& loadDir,
                                 bool doLink, bool isUndo);
    // ---- template projects (CProject_templateProject.cpp, TemplateWatermark.h) ----
    // Writes the album as a template project at path (SaveProject with the
    // template flag the caller set): the chosen photo boxes show watermarked
    // copies of their photos while it is written. Afterwards, whatever the
    // result, the album gets back m_nTemplateSaveMode and every box its own
    // photo; the copies stay in the cache folder. The watermark text is
    // UTF-8; locked boxes are marked only with isLockObject. SaveProject's
    // result; false with project::kStrErrorProjectSave, writing nothing, when
    // a copy could not be made of a photo that is there.
    bool SaveTemplateProject(const std::string& path, const std::string& rootPath, const std::string& watermarkText,
                             bool isLockObject);

    // ---- opening a project (CProject_projectOpen.cpp, layout in ProjectFileLayout.h) ----
    // Reads the project file at path into a new album (m_album): header and
    // its checksum, the product, the sections, every page's thumbnail and
    // document. False without an album: m_errorMessage says why, empty after
    // a stop. True with an album; m_errorMessage is then set when a section,
    // a thumbnail or a page could not be read (those pages keep their empty
    // layout). Restores the display mode, the organizer hand-over flag, the
    // collaboration flag, the folder tabs and the proof-server settings the
    // file carries. Every size in the file is checked against the bytes left
    // before anything is allocated; one page document is held at a time.
    // A false result changes nothing: the image cache, the user defaults, the
    // delegate's state and the open book's recovery cache are as they were.
    bool OpenProject(const std::string& path);
    // The reading itself, which OpenProject makes undoable.
    bool ReadProjectFile(const std::string& path);
    // Empties both decoration lists and deletes the cache folder, which
    // holds every image the previous read restored.
    void Dispose();
    // Reads a thumbnail of size bytes at the descriptor's position, checks it
    // against the checksum and gives it to the page, scaled to the page's
    // thumbnail size; false (m_errorMessage set for a read or checksum
    // failure) leaves the page without one.
    bool SetThumbnailData(int fileDescriptor, quint64 size, const std::string& checksum, TKRPageObject& page);
    // Rewrites the proof-server settings from m_proofSystemList: the book's
    // queue identifier, no automatic linkage, and the link option of every
    // page with at least two proof areas (0 for an option beyond them).
    void SetProofSystemInfoTopList(qint32 bookQueueId);

    // ---- thumbnails read without opening the file (CProject_thumbnail.cpp) ----
    // Kinds of file GetFirstThumbnail is asked about, as the caller classes them.
    static constexpr int kFileTypeProject = 5;       // a single-file project
    static constexpr int kFileTypeProjectOther = 10; // also a single-file project
    static constexpr int kFileTypePage = 7;          // a page file or page template
    // A thumbnail taken out of a file.
    struct ExtractedThumbnail {
        enum Result { Matched, Differs, ReadFailed };
        Result result = ReadFailed;
        // Decoded from memory, upright as stored; null when it does not decode
        // (an empty thumbnail matches the checksum of empty input).
        QImage image;
    };
    // The one routine both readers use: reads the size bytes at offset of the
    // open file in blocks, checks their SHA-256 against checksum (64 hex
    // digits, letter case ignored) and decodes them in memory. No scratch
    // file, so any number of threads may extract at once. The caller has
    // checked that offset + size lies within the file.
    static ExtractedThumbnail ExtractThumbnail(int fileDescriptor, quint64 offset, quint64 size,
                                               std::string_view checksum);
    // The stored thumbnail of a file without opening it: the first page's of
    // a single-file project (kFileTypeProject, kFileTypeProjectOther, format
    // version kept in m_nSaveFormatVersion), a page file's or page template's
    // (kFileTypePage). Null for any other kind, a short or damaged file, no
    // pages or a wrong checksum; a failed read also sets m_errorMessage. The
    // file is only read. Any thread, an engine of its own.
    QImage GetFirstThumbnail(const std::string& path, int fileType);

    // ---- page templates (CProject_pageTemplate.cpp, layout in PageTemplateLayout.h) ----
    // Reads a template's thumbnail and its six text fields, never its page;
    // true when the thumbnail matched its checksum and the fields were read.
    // Needs nothing of the engine; any thread.
    static bool GetPageTemplateInfo(const std::string& path, TTKRPageTemplateFiles& info);
    // Whether the template (its page's data-file ID and the product codes it
    // was made for) may go onto page pageIndex of m_album: the same data-file
    // ID, or a conversion rule that the template product's book spec gives
    // towards the current book. False with m_errorMessage otherwise. Reads
    // the book index given and one book spec, never the template file.
    bool isUsePageTemplateData(const ProjectBookIndexReader& bookIndex, const std::string& templatePath,
                               qint64 pageIndex, const QString& pageFileId, const QString& bookType,
                               const QString& bookSize, const QString& bookNumber, const QString& bookFinish,
                               const QString& bookColor);

    // ---- alerts (CProject_alerts.cpp) ----
    // Each shows the common warning on the main thread and waits until it is
    // closed; callable from any thread.
    static void FontAlert();
    static void ChangeFontSizeAlert();
    static void DifferentOSVersionAlert();
    // The book index's own opening message, shown as it stands.
    void InvisibleBookAlert() const;

    // ---- fields, in the order callers and operations know them ----
    // The file's name without folder and extension (Util::GetProjectName).
    std::string m_strProjectName;
    // The folder of the file being read (Util::GetFolderPath).
    std::string m_strFolderPath;
    // The image root of a write: the target path without its extension.
    std::string m_strRootPath;
    // The book's masks and sloppy borders, each record at its index.
    DecorationList m_stencilArray;
    DecorationList m_slopyArray;
    // Distinct image paths met during the current write, in the order met,
    // compared without regard to ASCII case; a position numbers its copy.
    std::vector<std::string> m_savedSlopyPaths;
    std::vector<std::string> m_savedStencilPaths;
    // The written-image list of photos and illustrations: its 1-based
    // positions number embedded, organizer and link-copy payloads.
    std::vector<std::string> m_savedImagePaths;
    // The photos and illustrations of the current page written as file
    // paths; numbers packaged copies.
    qint64 m_nPageFileCount = 0;
    // 1 one file, 2 page split, 3 linked images, 4 packaged images; set by the
    // caller of a write, by a read from the file; -1 until then.
    qint32 m_nSaveMode = -1;
    // A text named a font that is not installed: the reader ends with FontAlert.
    bool m_bNotAvailableFont = false;
    // The file written or read is a template project.
    bool m_bTemplate = false;
    // The save mode a template project's album had; -1 when none.
    qint32 m_nTemplateSaveMode = -1;
    // A text's font size was raised to the minimum: the reader ends with ChangeFontSizeAlert.
    bool m_bFontSizeUnderMin = false;
    // The book index holds an opening message for the project's book type.
    bool m_bOpenMessage = false;
    // The book index marks the project's book type for conversion to another product.
    bool m_bConvertMode = false;
    // The project was written on another operating-system version.
    bool m_bDifferentOS = false;
    // The opening message; meaningful only with m_bOpenMessage.
    QString m_strOpenMessage;
    // The book: a writer reads it, a reader makes it (replacing what was there).
    std::shared_ptr<TKRAlbumObject> m_album;
    // The driving task, not owned; none for a page copy and a new book's default pages.
    foundation::ProgressTask* m_progressTask = nullptr;
    // The localised text of the last failure; empty until one.
    QString m_errorMessage = QStringLiteral("");
    // The format version (byte 0) of the file a reader read; the task and the
    // single-page wrapper copy it after the call. -1 before a read.
    qint64 m_nSaveFormatVersion = -1;
    // The mask and sloppy-border sets of the project being read.
    CTKRXmlStencilData m_stencilData;
    CTKRXmlSlopyBorderData m_slopyBorderData;
    // The organizer photos of the project being read.
    CTKRXmlOrganizerThumbData m_organizerThumbData;
    // The page being read, reused for every page of the operation.
    CTKRXmlPageData m_pageData;
    // The proof state of every page read, in page order.
    std::vector<CTKRProofSystem> m_proofSystemList;
};

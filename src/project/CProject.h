#pragma once

#include "foundation/TKRUtils_ini.h"

#include <QString>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class ProjectBookIndexReader;
class SHA256;
class TKRAlbumObject;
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
    static void PushStringData(const std::string& text, SHA256& context);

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
    // Distinct image paths met during the current write, in the order met,
    // compared without regard to ASCII case; a position numbers its copy.
    std::vector<std::string> m_savedSlopyPaths;
    std::vector<std::string> m_savedStencilPaths;
    std::vector<std::string> m_savedImagePaths;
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
};

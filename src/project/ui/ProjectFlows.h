#pragma once

#include "model/book/TKRAlbumObject.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class AppDelegateState;

// The application delegate's project flows: changing the product of the open
// book, the checks around opening a project, and taking a book over from the
// organizer and autolayout windows. The delegate owns one and forwards its
// commands here; the run-wide flags live in AppDelegateState, everything above
// this layer is reached through ProjectFlowServices. Main thread only.
//
// The class is spread over ProjectFlows_<concern>.cpp files, each declared
// below in its own section.
class ProjectFlows {
public:
    using AlbumRef = std::shared_ptr<TKRAlbumObject>;

    // Deletes an image cache an earlier run left parked.
    explicit ProjectFlows(AppDelegateState& state);
    ProjectFlows(const ProjectFlows&) = delete;
    ProjectFlows& operator=(const ProjectFlows&) = delete;

    AppDelegateState& state() const { return m_state; }

    // ---- product change (ProjectFlows_convert.cpp) ----
    // Turns the open book into another product. userInfo is read only when
    // isAutoLayout: the current "BookTypeKey", "SizeKey", "ColorSpaceKey",
    // "FinishKey" and the wanted "Page_Code"; the change then runs without
    // questions. Every way out before the old book is closed leaves it as it was.
    void convertBookType(const QVariantMap& userInfo, bool isAutoLayout);

    // ---- open checks and hand-over (ProjectFlows_openChecks.cpp) ----
    // Before opening: asks where a template project continues.
    void checkOpenProject(const QString& path);
    // Before opening: notes whether the file is a page-split project's main file.
    void checkOpenProjectInSplitPageFormat(const QString& path);
    // After opening a page-split project: asks which pages to read and reads
    // them; the positions read, ascending.
    QList<qint64> openPageSplitProject(const QString& path);
    // The organizer and autolayout windows closed ("retCode" 1: finished with a book).
    void handleCloseOrgWindow(const QVariantMap& userInfo);
    void handleCloseAutolayoutWindow(const QVariantMap& userInfo);

    // ---- book info (ProjectFlows.cpp) ----
    // The book-info dictionary of the current defaults: "BookAttributes", the
    // four definition-file paths and, when asked, "ProofBookInfo".
    static QVariantMap currentBookInfo(bool withProofBookInfo);
    // Writes a book-info dictionary back to the user defaults and the settings store.
    void loadBookInfo(const QVariantMap& bookInfo);

    // ---- create, open, save and close (ProjectFlows_files.cpp) ----
    // Each answers whether it was done. The open book is the services' album;
    // "CurrentSaveMode" follows it after every create, open and save.
    //
    // A new book from the product's spec ("BookSpecFilePath"); a failure
    // removes the book's defaults. The caller closes the open book first.
    bool createAlbumObject();
    // Opens the project over the open book, which stays when the open fails;
    // the file's format version goes to saveFormatVersion when given. The caller
    // asked the save prompt and ran the open checks.
    bool loadAlbumObject(const QString& path, qint64* saveFormatVersion);
    // Save into the book's own file (Save As while it is untitled), Save As,
    // and Save as template (the book keeps its own file and mode). A missing
    // photo is reported and nothing is written.
    bool saveAlbumObject();
    bool saveAsAlbumObject();
    bool saveTemplateAlbumObject();
    // Closes the open book, after the save prompt when ask; false when the user
    // cancelled (the book stays open). Without an argument it asks.
    bool deleteAlbumObject(bool ask);
    bool deleteAlbumObject() { return deleteAlbumObject(true); }
    // The save prompt before the open book is thrown away: true when the
    // caller may go on (saved, or the user chose not to).
    bool overwriteConfirmationAlbumObject();
    // The open book's use of a photo, for the folder palettes (AlbumImageUse.h).
    bool isExistImagePathFromAlbum(const QString& path) const;
    qsizetype existImagePathNumFromAlbum(const QString& path) const;
    QStringList existImagePathNumFromAlbumPage(const QString& path) const;
    // The parsed system settings, read-only.
    QVariantMap systemSettingTKRDic() const;

    // ---- crash recovery (ProjectFlows_recovery.cpp) ----
    // Rebuilds the book of an unfinished run from the page cache and opens it
    // untitled in its recorded save mode; a failure removes the book's defaults,
    // so it is not offered again.
    bool createAlbumObjectWithCashData();

private:
    // The steps of a product change. The save and proof-book prompts: false
    // when the user stopped the change.
    bool confirmProductChange(bool forcing);
    // Makes the new product's book and puts it in place of the open one; none
    // (the old book still open, its defaults back) when it cannot be made.
    static AlbumRef openNewProductAlbum(const QVariantMap& userDefaultDict, int saveMode);
    // The converted book keeps the old one's file id, counts as edited and is shown.
    static void showConvertedAlbum(const AlbumRef& newAlbum, const QString& fileId);

    // The proof-book queue the open book is linked to; -1 when none.
    static qint64 bookQueueId();
    // Removes "CurrentSaveMode", "BookAttributes" and the definition-file paths.
    static void removeBookDefaults();
    static void storeCurrentSaveMode(const TKRAlbumObject& album);
    // A created or recovered book is open: its save mode is stored, it is
    // announced, and the tool palette starts at the select tool.
    static void announceNewAlbum(const AlbumRef& album);

    // Posts name with the album as its sender.
    static void postWithAlbum(const QString& name, const AlbumRef& album);
    static void postOpenFirstPage();
    // Shows the tool and align palettes the saved layout says were visible.
    static void restoreToolAndAlignPalettes(const QVariantMap& windowInfo);

    AppDelegateState& m_state;
};

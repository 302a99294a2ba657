#pragma once

#include "foundation/TKRQueue.h"
#include "foundation/TKRUtils_files.h"
#include "model/objects/ObjectsAlbumServices.h"
#include "platform/NotificationCenter.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class ImageEffect;
class TKRBoxObject;
class TKROrganizerData;
namespace foundation {
class ProgressTask;
} // namespace foundation
class TKRPageObject;
namespace book {
class PageCacheWriter;
} // namespace book
namespace settings {
struct DefinitionXmlElement;
} // namespace settings

// The book: the book dictionary read from the product's book file, the
// per-page spec dictionaries of the page set that fits the user's product
// choice, and one page per document of that set, in book order. It keeps what
// the canvas and the palettes share across pages (the copy buffer and its paste
// offset, copied guide lines, the page-copy buffer) and the lists the autolayout
// needs (page counts and variable pages of the product).
//
// Made by the book spec reader, possibly on a progress task's worker thread;
// used on the main thread afterwards. While a book is open the shell installs
// it as the placed objects' ObjectsAlbumServices.
//
// The class is large: its operations are spread over TKRAlbumObject_<concern>.cpp
// files, each declared below in its own section.
//
// It is the delegate of its own watcher of the photo files its objects show.
class TKRAlbumObject : public ObjectsAlbumServices, public TKRQueueDelegate {
public:
    using PageRef = std::shared_ptr<TKRPageObject>;
    using PageList = QList<PageRef>;

    // Save modes of a book (TKRAlbumObject::SingleFile ...).
    using SaveMode = foundation::SaveMode;
    using enum foundation::SaveMode;

    // ---- reading the book definition (TKRAlbumObject_bookDefinition.cpp) ----
    // A new album built from the book spec file, or null. On failure the texts
    // go to the places when the title and message places are given, else the
    // user is shown an alert.
    static std::shared_ptr<TKRAlbumObject> albumWithSpecXml(const QString& path, QString* errTitle,
                                                            QString* errMsg, QString* errOkBtn);
    static std::shared_ptr<TKRAlbumObject> albumWithSpecXml(const QString& path);
    // The spec dictionary of a book spec file; nullopt with the failure's
    // message key ("STR_LANG_ERR_XML_FAILED" or "STR_LANG_ERR_XML_READ_FAILED").
    // A root other than "bookspec" gives an empty dictionary.
    static std::optional<QVariantMap> readSpecDictionary(const QString& path, QString* failureKey);
    // The path records of "wb-path" or "pdf-path" elements.
    static QVariantList readBezierInfo(const QList<settings::DefinitionXmlElement>& paths);

    // ---- creation and teardown (TKRAlbumObject.cpp) ----
    // An empty album; it observes copies of objects from now on.
    TKRAlbumObject();
    ~TKRAlbumObject() override;
    TKRAlbumObject(const TKRAlbumObject&) = delete;
    TKRAlbumObject& operator=(const TKRAlbumObject&) = delete;

    // Keeps the book dictionary and builds the album from it.
    void initWithNewAlbum(const QVariantMap& specDictionary);
    // Creates the pages from the per-page spec dictionaries.
    void createAlbum();
    // Releases the album's contents when the book is closed; the copy buffer stays.
    void deleteAlbum();
    // Asks for every page's recovery-cache file to be written, page 0 first.
    void createAllPageCash();
    // Set while a book is being rebuilt from the recovery cache: new albums then
    // leave the cache files alone.
    static bool isRecoveringPageCash();
    static void setRecoveringPageCash(bool recovering);

    // ---- page set and autolayout lists (TKRAlbumObject_pageSet.cpp) ----
    // Builds the autolayout lists, chooses the page set of the user's product
    // and makes the per-page spec dictionaries, then createAlbum.
    void createAlbumWithOriginalDict();
    // {first page value: the set's document names}; nullopt when there is nothing to add.
    std::optional<QVariantMap> addPageDocumentTitleDic(const QVariantMap& pageSet);
    // {first page value: {variable-page file id: documents of the set using it}}.
    std::optional<QVariantMap> addPagePageDecreaseProcessDic(const QVariantMap& pageSet);
    QStringList getAutolayoutDecreaseProcessKeyArray() const;
    QVariantMap getAutolayoutPageDecreaseProcessDic() const { return m_autolayoutPageDecreaseProcessDic; }
    QVariantMap getAutolayoutPageNameDic() const { return m_autolayoutPageNameDic; }
    QStringList getAutolayoutPagepageUpDownDataArray() const;

    // ---- pages and spec (TKRAlbumObject.cpp) ----
    const PageList& getPageArray() const { return m_pageObjectArray; }
    PageList getShownPageArray() const;
    // The page whose own number is n; null when none.
    PageRef getPageObjectAtPage(qint64 n) const;
    const QVariantMap& origDocumentDict() const { return m_origDocumentDict; }
    const QList<QVariantMap>& curDocumentArray() const { return m_curDocumentArray; }
    qint64 getPageCount() const { return m_curDocumentArray.size(); }
    // The largest page width and height, pixels.
    QSizeF maxPageSize() const { return m_maxPageSize; }
    QString getFileId() const { return m_fileId; }
    void setFileId(const QString& fileId) { m_fileId = fileId; }
    void setSaveMode(int saveMode) { m_saveMode.store(saveMode); }
    QString albumFilePath() const { return m_albumFilePath; }

    // ---- album-wide flags ----
    // Pages were re-ordered since they were loaded.
    bool isProofBookPageSort() const;
    // Some page holds an unlocked text that is no description.
    bool isTextForAllPage() const;
    bool isReadAllPage() const { return m_isOpenAllPageData; }
    void setIsReadAllPage(bool read) { m_isOpenAllPageData = read; }
    bool isEditFlagOfProofSystem() const { return m_isEditFlagOfProofSystem; }
    void setEditFlagOfProofSystem(bool edited) { m_isEditFlagOfProofSystem = edited; }
    bool isForcingConvert() const { return m_isForcingConvert; }
    void setConvertMode(bool forcing) { m_isForcingConvert = forcing; }

    // ---- edit flags and checks over all pages (TKRAlbumObject_editFlags.cpp) ----
    // Every page edited and proof-book edited.
    void setEditedFlag();
    void cancelEditedFlag();
    void setProofBookEditFlag();
    void checkUpdatingthumbnailsForAllPage();
    // Whether some page is edited, or proof-book edited.
    bool isEdited() const;
    bool isProofBookEditedFlagForAllPage() const;
    // Whether every page holds something the user put there (true without pages).
    bool isUserChanged() const;
    // Whether some page shows a caution icon; msg, when given, becomes every
    // page's messages in page order.
    bool isCautionObject(QStringList* msg) const;

    // ---- page recovery cache (TKRAlbumObject_pageCache.cpp) ----
    // One file per page, "apc" and the page index, in the page cache folder;
    // it holds the page archive. The book file, save mode and product come from
    // the user defaults.
    //
    // The prefix every cache file shares: the folder joined with "apc".
    static QString pageCashName();
    // The prefix and the page index.
    static QString pageCashName(qint64 page);
    // The prefix and "tmp": the name a page re-ordering swaps files through.
    static QString pageCashTmpName();
    // "CreatePageCashNotification" (object: a page index): snapshots that page
    // on the posting thread and hands it to the album's writer thread.
    void createPageCash(const platform::Notification& notification);
    // Restores page n from its file: false for a missing, unreadable or damaged
    // file. The page takes the archived state, its number n and the name of its
    // spec dictionary.
    bool readPageCash(qint64 page);
    // Returns when the album's cache files asked for so far are written.
    void waitForPageCashWrites();
    // Removes every entry of the folder whose name begins with "apc", after
    // every pending write of the process has finished.
    static void deletePageCash();
    // Whether a recovery is possible: a product and a book file in the user
    // defaults and at least one cache file.
    static bool existCashData();
    // The book rebuilt from the book file of the user defaults and every page's
    // cache file (each rewritten from its restored page); null, showing
    // nothing, when the book file cannot be read or a page's file is missing
    // or damaged.
    static std::shared_ptr<TKRAlbumObject> loadProjectWithCashData();

    // ---- the pages' image files (TKRAlbumObject_pageImageFiles.cpp) ----
    // The pages' missing-photo checks in book order: true when no page misses
    // a photo, else false with the first page's first missing path.
    bool existAllImageFilePath(QString* missingPath) const;
    qsizetype existAllImageFilePathCount() const;
    // Empty when no photo is missing.
    QString existAllImageFileFirstPath() const;
    // Re-links every page; each page that re-linked a photo has its canvas and
    // rulers redrawn when it is open. The number of boxes re-linked.
    qsizetype reLinkAllPage(const QString& missingPath, const QString& selectImagePath, bool isOtherImage);
    // Every page's photo boxes, pages in order.
    QList<std::shared_ptr<TKRBoxObject>> allPageBoxArray() const;
    // Every page's photo boxes that are locked or descriptions.
    QList<std::shared_ptr<TKRBoxObject>> allPageDescriptionBoxArray() const;
    // The pages' image-file work over every page, in book order.
    void moveToCacheDirectoryForAllImageFile();
    // False when a copy of some page failed.
    bool moveToPackageFormatForAllImageFile(const QString& packagePath, bool link);
    // {page index as text: that page's allImageFilePath}; setting gives each
    // page its entry and leaves pages without one alone.
    QVariantMap allImageFilePath() const;
    void setAllImageFilePath(const QVariantMap& paths);

    // ---- organizer and autolayout records, page order (TKRAlbumObject_organizer.cpp) ----
    // The organizer's and the autolayout's thumbnail records, kept for them.
    void setOrganizerThumbnailDatas(const QVariantList& records) { m_organizerThumbnailDatas = records; }
    const QVariantList& organizerThumbnailDatas() const { return m_organizerThumbnailDatas; }
    void setAutolayoutThumbnailDatas(const QVariantList& records) { m_autolayoutThumbnailDatas = records; }
    const QVariantList& autolayoutThumbnailDatas() const { return m_autolayoutThumbnailDatas; }
    using OrganizerDataList = QList<std::shared_ptr<TKROrganizerData>>;
    // Gives the shown pages their organizer records: a list as long as the
    // page list by page index, one as long as the shown pages in their order;
    // any other list by page index as far as it reaches.
    void setOrganizerDatas(const QList<OrganizerDataList>& records);
    // The records of each shown page, in page order.
    QList<OrganizerDataList> organizerDatas() const;
    void organizerDataMoveCache();
    // Re-orders the pages: newOrder[i] is the old index of the page that
    // stands at position i. A page that moves takes the number, names and
    // PDF title of its new slot and is marked edited; its recovery-cache file
    // is written again. A list that is no permutation of the page indexes
    // changes nothing.
    void replacePageOfAutolayout(const QList<qint64>& newOrder);
    // Whether taking the page at from out of pages of these kinds (their file
    // ids, in book order) and putting it in at to keeps the sequence of kinds,
    // so that a page moves only among pages of its own kind; never for
    // from = to or an index outside the list.
    static bool moveKeepsPageKinds(const QStringList& pageIds, qint64 from, qint64 to);

    // ---- watching photo files (TKRAlbumObject_watching.cpp) ----
    // A watched file appeared, went or changed: every open page showing it
    // is redrawn and marked edited and proof-book edited. Main thread.
    void watcher(TKRQueue* kq, const QString& receivedNotification, const QString& path) override;
    // While the book's photos are set aside (its image cache parked during
    // another book's open) their watching pauses; resumed, only files that
    // really changed meanwhile count.
    void pausePhotoWatching();
    void resumePhotoWatching();

    // ---- fonts and undo over all pages (TKRAlbumObject_pageQueries.cpp) ----
    // The fonts texts use that this machine lacks, each once, in page and
    // list order.
    QStringList usingNotSystemFont() const;
    // Forgets every page's undo and redo steps.
    void resetUndoStack();

    // ---- texts turned into pictures (TKRAlbumObject_rasterize.cpp) ----
    // "RasterizeAllPageText": every page's texts that are no descriptions
    // become pictures in the book's progress window; the open pages are
    // redrawn afterwards.
    void rasterizeAllPageText(const platform::Notification& notification);

    // ---- copy buffer of objects (TKRAlbumObject_copyBuffer.cpp) ----
    bool copyMode() const { return m_copyMode; }
    bool copyModeEffect() const { return m_copyModeEffect; }
    QVariantMap storedInfoDict() const { return m_storedInfoDict; }
    std::shared_ptr<const ImageEffect> storedImageEffect() const { return m_storedImageEffect; }
    // The next paste offset in page pixels: 100 more in x and y at every call
    // since the last copy.
    QPointF getCopyOffsetPoint();
    bool isCanPasteGuideLine() const { return m_pasteGuideLineMode; }
    // Keeps the copy that travels as the notification's user info.
    void handleCopyModeNotification(const platform::Notification& notification);

    // ---- saving, opening and reading pages through the project files (TKRAlbumObject_project.cpp) ----
    // Saves the book; true when saved, and the project path is then the target.
    // While a collaboration file is in use but missing, saves only when the user
    // says so (false otherwise).
    bool saveProject(const QString& path, int saveMode);
    // Saves the book as a template project; the project path stays.
    bool saveTemplateProject(const QString& path, const QString& watermarkText, bool isLockObject);
    // The book of a project file, or null; the template save mode (-1 when none)
    // and the file's format version go to the places when given.
    static std::shared_ptr<TKRAlbumObject> loadProject(const QString& path, int* saveMode,
                                                       qint64* saveFormatVersion);
    // Reads every page's default page file that exists, moving the task's bar
    // (when given) from where it stands to piEndValue; false when one failed.
    bool readDefaultSettingPageData(foundation::ProgressTask* progress, double piEndValue);
    // Reads page files of a page-split project into the pages at those indexes.
    void readPageDataInPageSplitFormat(const QStringList& filePaths, const QList<qint64>& selectPages);
    // The same for indexes into the shown pages: each page's file beside the project.
    void requestReadPageData(const QList<qint64>& shownIndexes);
    void setAlbumFilePath(const QString& path) { m_albumFilePath = path; }
    bool isNoListenNoLinkedOverwriteAlert() const { return m_isNoListenNoLinkedOverwriteAlert; }
    void setIsNoListenNoLinkedOverwriteAlert(bool on) { m_isNoListenNoLinkedOverwriteAlert = on; }
    // The page-copy buffer: the page file and the data-file id of the page in it
    // (empty while the buffer is empty).
    static QString pageCopyFilePath();
    QString getPagecopyFileID() const { return m_pagecopyFileID; }
    void setPagecopyFileID(const QString& fileId) { m_pagecopyFileID = fileId; }
    bool isPageCopy() const { return !m_pagecopyFileID.isEmpty(); }
    // Whether every listed page is of the copied page's data file (true for none).
    bool canPageCopy(const QList<qint64>& pageIndexes) const;
    void deletePageCopy();

    // ---- page commands (TKRAlbumObject_pageCommands.cpp, TKRAlbumObject_jpegCommands.cpp) ----
    // Handlers of the notifications whose object is a list of page indexes;
    // indexes outside the book are passed over.
    void selectThumbnailNotification(const platform::Notification& notification);
    void closeThumbnailNotification(const platform::Notification& notification);
    void copyPage(const platform::Notification& notification);
    void pastePage(const platform::Notification& notification);
    void copyGuideline(const platform::Notification& notification);
    void pasteGuideline(const platform::Notification& notification);
    // Object: the new order, a permutation of the page indexes (anything else is ignored).
    void replacePage(const platform::Notification& notification);
    void exportPageData(const platform::Notification& notification);
    void replacePageData(const platform::Notification& notification);
    void clearPage(const platform::Notification& notification);
    void requestExportJpegData(const platform::Notification& notification);
    void requestExportJpegLowData(const platform::Notification& notification);
    void requestExportAllPageJpegData(const platform::Notification& notification);
    void requestExportAllPageJpegLowData(const platform::Notification& notification);
    void requestReplaceJpegData(const platform::Notification& notification);
    void requestReplaceAllPageJpegData(const platform::Notification& notification);
    // Mode 0 the high output size, 1 the low one.
    void exportJpeg(const QList<qint64>& pageIndexes, int mode);
    void exportAllPageJpeg(int mode);
    // The copied guide lines: "posVArray" and "posHArray" in page pixels.
    QVariantMap copyGuideLineDict() const { return m_copyGuideLineDict; }

    // ---- what placed objects ask of the open book (TKRAlbumObject_services.cpp) ----
    void addObservedPath(const QString& path) override;
    void removeObservedPath(const QString& path) override;
    QImage thumbImage(const QString& path) const override;
    void addThumbImage(const QImage& image, const QString& path) override;
    int saveMode() const override { return m_saveMode.load(); }

private:
    // The set's first page value, added to the page-count list when new;
    // nullopt for a set without page values.
    std::optional<QString> addFirstPageValue(const QVariantMap& pageSet);

    using Handler = void (TKRAlbumObject::*)(const platform::Notification&);
    // Observes the notification from any sender for as long as the guard lives.
    platform::ObserverGuard observe(const QString& name, Handler handler);
    // The page commands' observers, kept until deleteAlbum.
    void observePageCommands();
    // The listed indexes that name a page, in list order.
    QList<qint64> validPageIndexes(const QList<qint64>& pageIndexes) const;
    // The valid page indexes of a command's object, in its order.
    QList<qint64> pageIndexesOf(const platform::Notification& notification) const;
    // Whether the list is a permutation of the page indexes.
    bool isPageOrder(const QList<qint64>& order) const;
    // Puts the pages in a checked order (entry i the old index of the page now
    // at i): a page that moves takes the number, names and PDF title of its
    // new slot and is marked edited. Answers the positions that changed.
    QList<qint64> takePageOrder(const QList<qint64>& newOrder);
    // Asks for the page's recovery-cache file.
    void requestPageCash(qint64 pageIndex);
    // After pages changed: redraws the canvas and rulers of each open one and
    // asks for each page's recovery-cache file.
    void refreshPages(const QList<qint64>& pageIndexes);
    // False, after warning with the text key and the first missing path, when
    // one of the pages misses an image file.
    bool warnIfImageMissing(const QList<qint64>& pageIndexes, const QString& messageKey,
                            bool hasDefaultButton) const;

    QString m_fileId;
    PageList m_pageObjectArray;
    QStringList m_pageCashPathArray;
    QVariantMap m_origDocumentDict;
    QList<QVariantMap> m_curDocumentArray;
    bool m_copyMode = false;
    bool m_copyModeEffect = false;
    QVariantMap m_storedInfoDict;
    std::shared_ptr<ImageEffect> m_storedImageEffect;
    QPointF m_copyOffsetPoint;
    bool m_pasteGuideLineMode = false;
    QVariantMap m_copyGuideLineDict;
    QString m_pagecopyFileID;
    QString m_albumFilePath;
    QSizeF m_maxPageSize;
    bool m_isNoListenNoLinkedOverwriteAlert = false;
    // Absent (not only empty) once the album is deleted.
    std::optional<QStringList> m_autolayoutDecreaseProcessKeyArray;
    QVariantMap m_autolayoutPageDecreaseProcessDic;
    QVariantMap m_autolayoutPageNameDic;
    std::optional<QStringList> m_autolayoutPagepageUpDownDataArray;
    std::atomic<int> m_saveMode{SingleFile};
    // Illustrations store and read their thumbnails while drawing on workers.
    mutable std::mutex m_imageThumbCacheMutex;
    QHash<QString, QImage> m_imageThumbCache;
    std::unique_ptr<TKRQueue> m_objectObserver;
    QVariantList m_organizerThumbnailDatas;
    QVariantList m_autolayoutThumbnailDatas;
    bool m_isEditFlagOfProofSystem = false;
    bool m_isForcingConvert = false;
    bool m_isOpenAllPageData = true;

    // Registered by the constructor, kept until destruction.
    platform::ObserverGuard m_copyModeObserver;
    // Registered by createAlbum, dropped by deleteAlbum.
    std::vector<platform::ObserverGuard> m_albumObservers;
    // The cache-writing observer, registered once by createAlbum.
    platform::ObserverGuard m_pageCashObserver;
    std::unique_ptr<book::PageCacheWriter> m_pageCacheWriter;

    static std::atomic<bool> s_isRecoveringPageCash;
};

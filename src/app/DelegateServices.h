#pragma once

#include "foundation/AppDelegateServices.h"

class TKRAppllicationDelegate;

namespace app {

// What the lower folders ask of the application delegate in plain types,
// answered from the delegate, its run-wide state and the service's queries.
// The one implementation of AppDelegateServices: the delegate's other plain
// queries join it here.
//
// The open book is the main thread's: a question about it from another thread
// is handed to the main thread and waits for the answer there.
class DelegateServices : public AppDelegateServices {
public:
    explicit DelegateServices(TKRAppllicationDelegate& delegate) : m_delegate(delegate) {}

    bool isBookOpen() const override;
    std::optional<QString> openBookFileId() const override;
    std::optional<QStringList> openBookPageFileIds() const override;
    QString collaborationApplicationVersion() const override;
    bool isPirolexCollabo() const override;

    void setPirolexFilePath(const QString& path) override;
    bool makePirolexFileData() override;
    void setPirolexFlag(bool on) override;
    QStringList folderPathList() const override;
    void closeAndOpenAtFolderTab(const QStringList& paths) override;
    QImage autolayoutSmallThumbnail(const QString& path) const override;
    QRectF organizerWindowRect() const override;

    // The file panels and the open-with menus, over the open book.
    std::optional<OpenPanelChoice> openPanel(int type, const QString& folderPath) override;
    void openFilesAtProgram(const QString& application, const QStringList& files, bool skipCache) override;

    // The service's GETIMAGE query, on the calling thread; a set cancel flag
    // ends the request at once.
    std::optional<QVariantMap> getImageInfoOfParam(const QString& param,
                                                   const std::atomic<bool>* cancel) const override;

private:
    TKRAppllicationDelegate& m_delegate;
};

} // namespace app

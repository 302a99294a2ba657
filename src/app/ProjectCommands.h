#pragma once

#include "app/AppProjectServices.h"

class TKRAppllicationDelegate;

namespace app {

// The delegate's project commands on its project flows: a new book through the
// new-book window, closing and opening books, the product change and the page
// cache of an unfinished run. A new book for the organizer or the autolayout
// waits for those windows: it does nothing yet, nor does asking for a project
// to open.
class ProjectCommands : public AppProjectServices {
public:
    explicit ProjectCommands(TKRAppllicationDelegate& delegate);

    bool deleteAlbumObject() override;
    void checkOpenProject(const QString& path) override;
    void checkOpenProjectInSplitPageFormat(const QString& path) override;
    bool loadAlbumObject(const QString& path, qint64* saveFormatVersion) override;
    QList<qint64> openPageSplitProject(const QString& path) override;
    void convertBookType() override;
    bool existCashData() override;
    void deletePageCash() override;
    bool createAlbumObjectWithCashData() override;
    void createNewProjectWith(int mode) override;
    void openProject() override {}

private:
    TKRAppllicationDelegate& m_delegate;
};

} // namespace app

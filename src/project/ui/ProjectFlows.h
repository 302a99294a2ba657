#pragma once

#include "model/book/TKRAlbumObject.h"

#include <QList>
#include <QString>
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

    // ---- book info and the file flows the above build on (ProjectFlows.cpp) ----
    // The book-info dictionary of the current defaults: "BookAttributes", the
    // four definition-file paths and, when asked, "ProofBookInfo".
    static QVariantMap currentBookInfo(bool withProofBookInfo);
    // Writes a book-info dictionary back to the user defaults and the settings store.
    void loadBookInfo(const QVariantMap& bookInfo);
    // Save As of the open book; whether it saved.
    bool saveAsAlbumObject();
    // Closes the open book, after the save prompt when ask; false when the user
    // cancelled (the book stays open).
    bool deleteAlbumObject(bool ask);

private:
    // Posts name with the album as its sender.
    static void postWithAlbum(const QString& name, const AlbumRef& album);
    static void postOpenFirstPage();
    // Shows the tool and align palettes the saved layout says were visible.
    static void restoreToolAndAlignPalettes(const QVariantMap& windowInfo);

    AppDelegateState& m_state;
};

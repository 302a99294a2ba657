#include "project/CProject.h"

#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "project/ProjectKeys.h"
#include "project/TemplateWatermark.h"

bool CProject::SaveTemplateProject(const std::string& path, const std::string& rootPath,
                                   const std::string& watermarkText, bool isLockObject)
{
    const QString text = QString::fromStdString(watermarkText);
    // Read afresh: the settings file may have been edited since the last save.
    const project::WatermarkSettings settings = project::readWatermarkSettings(text);
    const QList<std::shared_ptr<TKRPageObject>> pages = PagesToSave();
    const project::WatermarkCopies copies = project::watermarkPhotos(pages, settings, text, isLockObject);

    // A one-file template would embed an empty picture in place of a missing
    // copy and lose the photo without a word, so nothing is written then.
    const bool done = copies.missingCopy ? false : SaveProject(path, rootPath);

    // The album was switched to one-file for the write and gets its own mode
    // back, also after a failed or stopped write.
    if (m_album && m_nTemplateSaveMode > 0)
        m_album->setSaveMode(m_nTemplateSaveMode);
    project::restorePhotos(pages, copies);

    if (copies.missingCopy) {
        m_errorMessage = platform::LocalizedStrings::localized(project::kStrErrorProjectSave);
        return false;
    }
    return done;
}

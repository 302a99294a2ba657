#pragma once

#include "output/MaterialCategoryWindow.h"

#include <QImage>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLineEdit;
class TKRAlbumObject;
class TKRPageObject;

namespace output {

// The page's thumbnail, fitted and centred.
class PageTemplateOutputView : public QWidget {
public:
    explicit PageTemplateOutputView(QWidget* parent = nullptr);
    void setPagePreview(const QImage& image);
    const QImage& pagePreview() const { return m_pagePreview; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_pagePreview;
};

// Saves the whole page as a page template of the book, with a watermark text
// and the lock-objects option, through the project's page-template save task.
// Folder events are not passed on to it: its list changes through its own
// actions and the refresh button.
class PageTemplateOutputWindowController : public MaterialCategoryWindow {
public:
    PageTemplateOutputWindowController(std::shared_ptr<TKRPageObject> page, std::shared_ptr<TKRAlbumObject> album,
                                       QWidget* parent = nullptr);

    void setThumbnailImage();
    void checkIsLockObject(bool on) { m_islockObject = on; }
    void okInBoxOutputWin();

    // The template being saved: the attempted path after a name was accepted,
    // whether or not the save succeeded.
    const QString& getSaveTemplatePath() const { return m_saveTemplatePath; }
    void setSaveTemplatePath(const QString& path) { m_saveTemplatePath = path; }

    QLineEdit* watermarkText() const { return m_watermarkText; }
    QCheckBox* lockObjectCheckBox() const { return m_checkIsLock; }
    PageTemplateOutputView* pageTemplateOutputView() const { return m_PageTemplateOutputView; }

private:
    std::shared_ptr<TKRPageObject> m_pageObject;
    std::shared_ptr<TKRAlbumObject> m_albumObject;
    QString m_saveTemplatePath;
    bool m_islockObject = false;
    QCheckBox* m_checkIsLock = nullptr;
    QLineEdit* m_watermarkText = nullptr;
    PageTemplateOutputView* m_PageTemplateOutputView = nullptr;
};

} // namespace output

/*
 * Lets the user save a page as a page template and shows its thumbnail above the choice. The
 * constructor adds the lock box, the watermark text and the preview to the rows of the shared
 * category window, then fills the category list and the thumbnail. OK runs one chain: check the
 * watermark, ask for a name, build the path in the chosen category, run the save task modally. The
 * dialog ends with 1 when the task succeeded; otherwise it stays open for another try.
 */
#include "output/PageTemplateOutputWindowController.h"

#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"
#include "project/ui/ProjectSaveLoadPIController.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace output {

PageTemplateOutputView::PageTemplateOutputView(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(300, 220);
}

void PageTemplateOutputView::setPagePreview(const QImage& image)
{
    // A null image is allowed: paintEvent then stops after the grey field and the frame.
    m_pagePreview = image;
    update();
}

void PageTemplateOutputView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The rectangles nest: bounds lies 3 pixels inside the widget and grey reaches 2 back out. At
    // the minimum size of 300 by 220, bounds is 294 by 214 and grey 298 by 218.
    const QRectF bounds = QRectF(rect()).adjusted(3, 3, -3, -3);
    const QRectF grey = bounds.adjusted(-2, -2, 2, 2);
    painter.fillRect(grey, QColor::fromRgbF(0.75, 0.75, 0.75));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(bounds.adjusted(-3, -3, 3, 3));
    if (m_pagePreview.isNull())
        return;
    painter.setClipRect(grey);
    // The picture is scaled up or down until one side fills bounds, then centred. A 1000 by 2000
    // thumbnail in bounds of 294 by 214 becomes 107 by 214 and starts at x = 150 - 53.5 = 96.5.
    QSizeF fitted = QSizeF(m_pagePreview.size()).scaled(bounds.size(), Qt::KeepAspectRatio);
    const QRectF target(bounds.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    painter.drawImage(target, m_pagePreview);
}

PageTemplateOutputWindowController::PageTemplateOutputWindowController(std::shared_ptr<TKRPageObject> page,
                                                                       std::shared_ptr<TKRAlbumObject> album,
                                                                       QWidget* parent)
    : MaterialCategoryWindow({TKRUtils::pageTemplateRootFolderPath(), TKRUtils::pageTemplateFavoriteFolderPath(),
                              QStringLiteral("STR_PAGE_TEMPLATE_"), QStringLiteral("STR_PAIN_PAGE_TEMPLATE_FAVORITE"),
                              QStringLiteral("vdpagetpl")},
                             parent)
    , m_pageObject(std::move(page))
    , m_albumObject(std::move(album))
{
    auto* options = new QGroupBox(platform::localized("STR_PAGE_TEMPLATE_TEMPLATE_OPTION_GROUP"), this);
    auto* optionLayout = new QVBoxLayout(options);
    m_checkIsLock = new QCheckBox(platform::localized("STR_PAGE_TEMPLATE_TEMPLATE_LOCK_OBJECT"), options);
    auto* watermarkRow = new QHBoxLayout;
    watermarkRow->addWidget(new QLabel(platform::localized("STR_PAGE_TEMPLATE_TEMPLATE_WATERMARK"), options));
    m_watermarkText = new QLineEdit(platform::localized("STR_PAGE_TEMPLATE_TEMPLATE_WATERMARK_DEFAULT"), options);
    watermarkRow->addWidget(m_watermarkText, 1);
    optionLayout->addWidget(m_checkIsLock);
    optionLayout->addLayout(watermarkRow);
    choiceRow()->addWidget(options, 1);
    m_PageTemplateOutputView = new PageTemplateOutputView(this);
    previewRow()->addWidget(m_PageTemplateOutputView, 1);

    connect(m_checkIsLock, &QCheckBox::toggled, this, [this](bool on) { checkIsLockObject(on); });
    connect(okButton(), &QPushButton::clicked, this, [this] { okInBoxOutputWin(); });

    setupCategories();
    setThumbnailImage();
}

void PageTemplateOutputWindowController::setThumbnailImage()
{
    m_PageTemplateOutputView->setPagePreview(m_pageObject ? m_pageObject->thumbnailData() : QImage());
}

void PageTemplateOutputWindowController::okInBoxOutputWin()
{
    // Checked before the name is asked for, so that nobody types a name for a save that is then
    // refused.
    if (m_watermarkText->text().isEmpty()) {
        platform::alertWithButtonKeys(platform::localized("STR_PAGE_TEMPLATE_TEMPLATE_WATERMARK"),
                                      platform::localized("STR_PAGE_TEMPLATE_TEMPLATE_WARNING_WATERMARK"),
                                      {QStringLiteral("STR_PAGE_TEMPLATE_INPUT_ERR_OK_BTN")});
        return;
    }
    if (!m_pageObject || !m_albumObject)
        return;
    const std::optional<QString> name = askName(platform::localized("STR_PAGE_TEMPLATE_SAVE_NAME"));
    if (!name)
        return;
    // Stored before the task runs, which is why the getter also returns the path of a failed
    // attempt.
    setSaveTemplatePath(outputFilePath(*name));

    ProjectSaveLoadPIController task(this);
    // The task gets a bare album pointer; m_albumObject holds the book for as long as exec runs.
    task.setPageTemplateData(ProjectSaveLoadPIController::PageTemplateSaveEvent, m_albumObject.get(),
                             m_albumObject->getPageArray(), m_saveTemplatePath, 1, m_watermarkText->text(),
                             m_islockObject);
    // The task receives the book's whole page array, and the page to save is picked out by its
    // page number.
    task.setSelectPageArray({m_pageObject->getPageNum()});
    task.exec();
    // A failed save reports itself through the task; the window stays.
    if (task.success())
        done(1);
}

} // namespace output

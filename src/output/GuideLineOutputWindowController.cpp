/*
 * Shows a page with its guide lines and saves those lines into a file of the chosen category. The
 * constructor adds the unit popup and the preview to the base window's rows; setUnitSelectIndex
 * then loads the page's mount areas and hands the first to setBoxArea, which has the view scale
 * the lines and decides whether OK is enabled. The view keeps the scaled positions, so painting
 * the lines does not go back to the page. OK leads to okInBoxOutputWin, which takes name and
 * folder from the base window and leaves the writing to the page.
 */
#include "output/GuideLineOutputWindowController.h"

#include "foundation/ColorRGB.h"
#include "foundation/FileError.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_units.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"
#include "settings/TKRConfigurationData.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace output {

namespace {

// The unit rows in the order of the page's unit numbers: 0 inch, 1 mm,
// 2 pixel, 3 percent.
constexpr const char* kGuideLineUnitKeys[] = {"STR_MENU_E_UNIT_INCH", "STR_MENU_E_UNIT_MM", "STR_MENU_E_UNIT_PIXEL",
                                              "STR_MENU_E_UNIT_PERCENT"};
// A ruler unit code as the page uses it, not a row of the list above, where pixel is row 2.
constexpr int kGuideLinePixelUnit = 3;

// Ruler codes and rows differ: code 3 (pixel) gives row 2 and code 4 (percent) row 3. Code 2,
// inch, has no case of its own and reaches row 0 through the default.
int guideLineUnitRow(int unitType)
{
    switch (unitType) {
    case 1:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}

} // namespace

void GuideLineOutputView::calcDrawLocation(const TKRBoxTemplate::Template& info, const QVariantList& boxMountArea,
                                           const QSizeF& whiteBaseSize, const TKRPageObject& pageObject)
{
    // The base call comes first because the ratio and the page rectangle read below are the base
    // view's.
    BoxOutputView::calcDrawLocation(info, boxMountArea, whiteBaseSize);
    // Emptied before the ratio check, so a view without a scale keeps no lines from an earlier
    // call.
    m_guideLineHArray.clear();
    m_guideLineVArray.clear();
    if (ratio() == 0)
        return;
    // Each position becomes page pixels at this resolution, then view points: a horizontal line at
    // pixel 600 with a ratio of 0.25 and the page's top at 10 is drawn at 600 * 0.25 + 10 = 160.
    const double dpi = pageObject.getDpi();
    // Lines stay where they are on the page; only the mount area is centred.
    for (qint64 i = 0; i < pageObject.guideLineHCount(); ++i)
        m_guideLineHArray << TKRUtils::convertMicroMUnitTo(kGuideLinePixelUnit, pageObject.guideLineHAt(i), dpi)
                                     * ratio()
                                 + whitebaseRect().y();
    for (qint64 i = 0; i < pageObject.guideLineVCount(); ++i)
        m_guideLineVArray << TKRUtils::convertMicroMUnitTo(kGuideLinePixelUnit, pageObject.guideLineVAt(i), dpi)
                                     * ratio()
                                 + whitebaseRect().x();
}

void GuideLineOutputView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!drawPageFrame(painter))
        return;
    const QRectF page = whitebaseRect();
    QPainterPath lines;
    for (const double y : m_guideLineHArray) {
        // A line exactly on the page's edge is still drawn; only one beyond it is skipped.
        if (y < page.top() || y > page.bottom())
            continue;
        lines.moveTo(page.left(), y);
        lines.lineTo(page.right(), y);
    }
    for (const double x : m_guideLineVArray) {
        if (x < page.left() || x > page.right())
            continue;
        lines.moveTo(x, page.top());
        lines.lineTo(x, page.bottom());
    }
    const ColorRGB color = TKRConfigurationData::sharedInstance().guideLineColorRGB();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor::fromRgbF(float(color.selectColorRed() / 255.0), float(color.selectColorGreen() / 255.0),
                                         float(color.selectColorBlue() / 255.0)),
                        1));
    painter.drawPath(lines);
}

GuideLineOutputWindowController::GuideLineOutputWindowController(std::shared_ptr<TKRPageObject> page,
                                                                 QWidget* parent)
    : MaterialCategoryWindow({TKRUtils::guideLineRootFolderPath(), TKRUtils::guideLineFavoriteFolderPath(),
                              QStringLiteral("STR_GUIDE_LINE_"), QStringLiteral("STR_PAIN_GUIDE_LINE_FAVORITE"),
                              QStringLiteral("txt")},
                             parent)
    , m_pageObject(std::move(page))
{
    choiceRow()->addWidget(new QLabel(platform::localized("STR_GUIDE_LINE_UNIT_LBL"), this));
    m_outputPagePopUp = new QComboBox(this);
    choiceRow()->addWidget(m_outputPagePopUp, 1);
    m_guideLineOutputView = new GuideLineOutputView(this);
    m_guideLineOutputView->resize(m_guideLineOutputView->minimumSize());
    previewRow()->addWidget(m_guideLineOutputView, 1);

    connect(okButton(), &QPushButton::clicked, this, [this] { okInBoxOutputWin(); });

    // The categories come first, so a folder is already selected when the next call can enable OK.
    // Without a page the unit falls to row 0 and OK ends up disabled.
    setupCategories();
    setUnitSelectIndex(m_pageObject ? m_pageObject->getUnitType() : 0);
}

void GuideLineOutputWindowController::setUnitSelectIndex(int unitType)
{
    m_outputPagePopUp->clear();
    for (const char* key : kGuideLineUnitKeys)
        m_outputPagePopUp->addItem(platform::localized(key));
    m_outputPageList = m_pageObject ? m_pageObject->getBoxAreaArray() : QVariantList();
    m_outputPagePopUp->setCurrentIndex(guideLineUnitRow(unitType));
    // With no mount area value(0) is an invalid variant and the map is empty, so the preview is
    // still set up, just without an area.
    setBoxArea(m_outputPageList.value(0).toMap());
}

void GuideLineOutputWindowController::setBoxArea(const QVariantMap& boxArea)
{
    if (!m_pageObject) {
        okButton()->setEnabled(false);
        return;
    }
    m_boxInfoDict = outputPageBoxTemplate(*m_pageObject, boxArea);
    m_guideLineOutputView->calcDrawLocation(m_boxInfoDict, boxArea.value(book::kBoxMountArea).toList(),
                                            QSizeF(m_pageObject->getPageWidth(), m_pageObject->getPageHeight()),
                                            *m_pageObject);
    m_guideLineOutputView->update();
    // One line in either direction is enough to save; a page with none leaves nothing to write.
    okButton()->setEnabled(m_pageObject->guideLineVCount() > 0 || m_pageObject->guideLineHCount() > 0);
}

void GuideLineOutputWindowController::okInBoxOutputWin()
{
    // This method can also be called without the button. A missing page has disabled OK, so this
    // check also keeps the page pointer used below from being null.
    if (!okButton()->isEnabled())
        return;
    const std::optional<QString> name = askName(platform::localized("STR_GUIDE_LINE_SAVE_NAME"));
    if (!name)
        return;
    const QString path = outputFilePath(*name);
    foundation::FileError error;
    // The popup's row is passed, not the ruler code: pixel goes out as 2. On failure the window
    // stays open after the alert, so another name or category can be tried.
    if (m_pageObject->outputGuideLine(path, m_outputPagePopUp->currentIndex(), &error)) {
        done(1);
        return;
    }
    platform::alertWithButtonKeys(platform::localized("STR_GUIDE_LINE_FAILED_ERR_TITLE"),
                                  platform::localized("STR_GUIDE_LINE_FAILED_ERR_MSG").arg(path),
                                  {QStringLiteral("STR_GUIDE_LINE_FAILED_ERR_OK_BTN")});
}

} // namespace output

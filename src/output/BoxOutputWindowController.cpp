/*
 * Builds the dialog that saves a page's photo boxes as a layout-box template and shows them first
 * in a scaled preview. The constructor fills the list of box areas from the page and passes the
 * first one to setBoxArea, which later choices in the combo box reach through selectOutputArea.
 * setBoxArea computes the template record, gives it to the preview and enables OK if the preview
 * got a box. The record stays in m_boxInfoDict, so what OK writes to disk is the record that the
 * preview was computed from.
 */
#include "output/BoxOutputWindowController.h"

#include "foundation/FileError.h"
#include "foundation/GeometryText.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/UiPictures.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "palettes/PalettesTemplateCacheServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"
#include "settings/TKRSystemValues.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace output {

namespace {

// The preview leaves 5 points free around the page.
constexpr double kBoxOutputViewInset = 10;

// Grows a rectangle to whole points, so that fills and outlines meet pixel edges: left 1.2 and
// right 10.1 become 1 and 11.
QRectF boxOutputRoundedOut(const QRectF& rect)
{
    return QRectF(QPointF(std::floor(rect.left()), std::floor(rect.top())),
                  QPointF(std::ceil(rect.right()), std::ceil(rect.bottom())));
}

} // namespace

BoxOutputView::BoxOutputView(QWidget* parent)
    : QWidget(parent)
    , m_boxImage(foundation::uiImage(QStringLiteral("layoutbox")))
{
    setMinimumSize(300, 220);
}

// Works out the preview geometry from the view's size at the time of the call, so the view must
// have its size first. The caller asks for the repaint.
void BoxOutputView::calcDrawLocation(const TKRBoxTemplate::Template& info, const QVariantList& boxMountArea,
                                     const QSizeF& whiteBaseSize)
{
    // Old results go first: after an early return below no boxes are left, hasOutputBox is false
    // and the caller disables OK.
    m_boxElementArray.clear();
    m_whitebaseRect = QRectF();
    m_boxMountRect = QRectF();
    m_ratio = 0;
    if (whiteBaseSize.width() <= 0 || whiteBaseSize.height() <= 0)
        return;
    const double w = width();
    const double h = height();
    // The tighter direction decides the scale. A 600 x 400 page in a 300 x 220 view gives min(290
    // / 600, 210 / 400), about 0.483, so the page is drawn 290 wide and about 193 high.
    m_ratio = std::min((w - kBoxOutputViewInset) / whiteBaseSize.width(),
                       (h - kBoxOutputViewInset) / whiteBaseSize.height());
    // A view no larger than the inset gives zero or a negative scale; 0 tells drawPageFrame to
    // draw nothing.
    if (m_ratio <= 0) {
        m_ratio = 0;
        return;
    }
    const QSizeF pageSize = whiteBaseSize * m_ratio;
    m_whitebaseRect = QRectF(QPointF((w - pageSize.width()) / 2, (h - pageSize.height()) / 2), pageSize);

    // Without a usable mount area the page rectangle stays set, so the page is still drawn, but
    // without boxes.
    const QRectF mount = TKRBoxTemplate::getAllBoxMountArea(boxMountArea);
    if (!mount.isValid() || boxMountArea.isEmpty())
        return;
    const QRectF scaledMount(m_whitebaseRect.topLeft() + mount.topLeft() * m_ratio, mount.size() * m_ratio);
    // Moves the mount area to the middle of the page. The boxes below get the same shift, which
    // keeps their places relative to the mount area. A mount area centred 40 page points left of
    // the middle moves 20 view points right at a scale of 0.5.
    const QPointF shift = m_whitebaseRect.center() - scaledMount.center();
    m_boxMountRect = scaledMount.translated(shift);

    const QMap<QString, QVariantList> groups = TKRBoxTemplate::getBoxLocates(info, boxMountArea, false, false);
    for (const QVariantList& group : groups) {
        for (const QVariant& entry : group) {
            const QVariantMap box = entry.toMap();
            const QRectF rect = foundation::rectFromString(box.value(book::kBoxRect).toString());
            BoxElement element;
            element.rect = QRectF(m_whitebaseRect.topLeft() + rect.topLeft() * m_ratio, rect.size() * m_ratio)
                               .translated(shift);
            element.degree = box.value(book::kBoxDegree).toDouble();
            element.fit = box.value(book::kBoxFit).toBool();
            m_boxElementArray << element;
        }
    }
}

bool BoxOutputView::drawPageFrame(QPainter& painter) const
{
    if (m_whitebaseRect.isEmpty() || m_ratio == 0)
        return false;
    // The grey base reaches 2 points beyond the page and also serves as the clip. The black
    // outline lies one point further out, so it has to be drawn before the clip is set.
    const QRectF base = boxOutputRoundedOut(m_whitebaseRect.adjusted(-2, -2, 2, 2));
    painter.fillRect(base, QColor::fromRgbF(0.75, 0.75, 0.75));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(boxOutputRoundedOut(m_whitebaseRect.adjusted(-3, -3, 3, 3)));
    painter.setClipRect(base);
    painter.fillRect(m_boxMountRect, Qt::white);
    painter.drawRect(m_boxMountRect.adjusted(-1, -1, 1, 1));
    return true;
}

void BoxOutputView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!drawPageFrame(painter))
        return;
    // The painter is still clipped by drawPageFrame here, so parts of a box that stick out beyond
    // the page base are cut off.
    for (const BoxElement& box : m_boxElementArray) {
        painter.save();
        // With the origin moved to the box's centre and a rectangle laid out around that origin,
        // the box turns about its own middle. The save and restore pair keeps one box's move and
        // turn from adding to the next.
        painter.translate(box.rect.center());
        painter.rotate(box.degree);
        const QRectF local(-box.rect.width() / 2, -box.rect.height() / 2, box.rect.width(), box.rect.height());
        // Source mode replaces the pixels below instead of blending with them; the outline then
        // goes back to normal blending.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(local, m_boxImage);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(QPen(Qt::darkGray, 1));
        painter.drawRect(local);
        painter.restore();
    }
}

TKRBoxTemplate::Template outputPageBoxTemplate(const TKRPageObject& page, const QVariantMap& boxArea)
{
    return TKRBoxTemplate::getOutputBoxLocates(page.getObjectArray(), boxArea,
                                               QSizeF(page.getPageWidth(), page.getPageHeight()), page.getDpi(),
                                               false);
}

// The combo box and the preview are created before makeOutputArea and setBoxArea run, since both
// use them through the members.
BoxOutputWindowController::BoxOutputWindowController(std::shared_ptr<TKRPageObject> page, QWidget* parent)
    : MaterialCategoryWindow({TKRUtils::boxRootFolderPath(), TKRUtils::boxFavoriteFolderPath(),
                              QStringLiteral("STR_BOX_"), QStringLiteral("STR_PAIN_BOX_FAVORITE"),
                              QStringLiteral("txt")},
                             parent)
    , m_pageObject(std::move(page))
{
    m_outputPagePopUp = new QComboBox(this);
    choiceRow()->addWidget(m_outputPagePopUp, 1);
    m_boxOutputView = new BoxOutputView(this);
    // setBoxArea runs further down, before the window is shown, and calcDrawLocation reads the
    // width and height, so the view gets a definite size now.
    m_boxOutputView->resize(m_boxOutputView->minimumSize());
    previewRow()->addWidget(m_boxOutputView, 1);

    connect(m_outputPagePopUp, &QComboBox::activated, this, [this](int row) { selectOutputArea(row); });
    connect(okButton(), &QPushButton::clicked, this, [this] { okInBoxOutputWin(); });

    setupCategories();
    makeOutputArea();
    // Filling the combo box from code does not emit activated, so the first area has to be applied
    // by hand.
    if (!m_outputPageList.isEmpty())
        setBoxArea(m_outputPageList.first().toMap());
    else
        okButton()->setEnabled(false);
}

// Keeps the combo box rows and m_outputPageList in step, so a row number is also the index of its
// area. Without a page both stay empty, and the constructor then disables OK and does not reach
// setBoxArea.
void BoxOutputWindowController::makeOutputArea()
{
    m_outputPageList.clear();
    m_outputPagePopUp->clear();
    if (!m_pageObject)
        return;
    const TKRSystemValues& systemValues = TKRSystemValues::sharedInstance();
    for (const QVariant& entry : m_pageObject->getBoxAreaArray()) {
        const QVariantMap area = entry.toMap();
        const QString name = area.value(book::kBoxAreaName).toString();
        // An area name with no entry in the system values is shown as it is.
        m_outputPagePopUp->addItem(systemValues.getStrFromParamElement(name).value_or(name));
        m_outputPageList << area;
    }
    if (!m_outputPageList.isEmpty())
        m_outputPagePopUp->setCurrentIndex(0);
}

void BoxOutputWindowController::selectOutputArea(int row)
{
    if (row >= 0 && row < m_outputPageList.size())
        setBoxArea(m_outputPageList.at(row).toMap());
}

// Needs a page, as m_pageObject is dereferenced unchecked. Template, preview and OK button change
// together here, so they describe the same area.
void BoxOutputWindowController::setBoxArea(const QVariantMap& boxArea)
{
    m_boxInfoDict = outputPageBoxTemplate(*m_pageObject, boxArea);
    m_boxOutputView->calcDrawLocation(m_boxInfoDict, boxArea.value(book::kBoxMountArea).toList(),
                                      QSizeF(m_pageObject->getPageWidth(), m_pageObject->getPageHeight()));
    m_boxOutputView->update();
    okButton()->setEnabled(m_boxOutputView->hasOutputBox());
}

void BoxOutputWindowController::okInBoxOutputWin()
{
    // This method is public and can be called without the button, so the enabled state is checked
    // again: it says whether there are boxes to save.
    if (!okButton()->isEnabled())
        return;
    const std::optional<QString> name = askName(platform::localized("STR_BOX_SAVE_NAME"));
    // Giving no name leaves the window open and writes nothing.
    if (!name)
        return;
    const QString path = outputFilePath(*name);
    foundation::FileError error;
    // The template joins the application's list only once its file exists, so
    // a failed write leaves no template in the palette that is not on disk.
    if (TKRBoxTemplate::writeBoxTemplateFile(path, m_boxInfoDict, &error)) {
        palettes::addBoxTemplateArray(path, m_boxInfoDict);
        done(1);
        return;
    }
    // A failed write shows the path and does not call done, so the user can try again.
    platform::alertWithButtonKeys(platform::localized("STR_BOX_FAILED_ERR_TITLE"),
                                  platform::localized("STR_BOX_FAILED_ERR_MSG").arg(path),
                                  {QStringLiteral("STR_BOX_FAILED_ERR_OK_BTN")});
}

} // namespace output

/*
 * Lets the user tick exactly the pages that must go and reports their positions. The setters must
 * run before loadWindow, since awakeFromNib reads their values once to fill the grid. From then on
 * each flipped box calls updateNeedSelectPages, which recounts the ticks, refreshes guidance and
 * OK, and tells the grid whether more boxes may be ticked.
 */
#include "app/windows/PageDeleteWindowController.h"

#include "app/windows/PageCheckBoxes.h"
#include "app/windows/PageChooserRules.h"
#include "app/windows/PageDeleteThumbnailView.h"
#include "model/book/BookAlerts.h"
#include "platform/LocalizedStrings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// The grid's first frame: two columns of pages.
const QSizeF kPageDeleteGridFrame(440, 330);

} // namespace

PageDeleteWindowController::PageDeleteWindowController(QWidget* parent)
    : PageDeleteWindowController(new PageDeleteThumbnailView(kPageDeleteGridFrame), parent)
{
}

// The grid is created by the delegating constructor so that the base and this class can both keep
// the pointer, each under its own type.
PageDeleteWindowController::PageDeleteWindowController(PageDeleteThumbnailView* grid, QWidget* parent)
    : app::PageChooserWindow(grid, parent), m_thumbnailView(grid)
{
    m_thumbnailView->setClickDeleteCheckBoxHandler([this] { updateNeedSelectPages(); });
}

void PageDeleteWindowController::awakeFromNib()
{
    setWindowTitle(platform::localized("STR_DEL_TITLE"));
    m_okButton->setText(platform::localized("STR_DEL_OK_BTN"));
    m_cancelButton->setText(platform::localized("STR_DEL_CANCEL_BTN"));
    // The candidates go in first, so the grid knows them while it is being filled.
    m_thumbnailView->setCanDeletePageArray(m_canDeletePageArray);
    m_thumbnailView->createPageDeleteThumbnail(m_pageArray);
    updateNeedSelectPages();
}

void PageDeleteWindowController::updateForcingSetting()
{
    if (m_ForcingConvert)
        disableLeaving();
}

void PageDeleteWindowController::updateNeedSelectPages()
{
    m_thumbnailView->canAddDeletePage(showPageDeleteGuidance(m_needSelectPages, calcCheckPages()));
}

qint64 PageDeleteWindowController::calcCheckPages() const
{
    return app::countTickedPageCheckBoxes(m_thumbnailView->checkBoxArray());
}

QList<qint64> PageDeleteWindowController::checkPageArray() const
{
    QList<qint64> positions;
    // Untick order and box order do not matter: the tag gives each page's position, and the sort
    // puts them in ascending order.
    for (const QCheckBox* box : m_thumbnailView->checkBoxArray())
        if (box->isChecked())
            positions.append(app::pageCheckBoxTag(box));
    std::sort(positions.begin(), positions.end());
    return positions;
}

// The button's state, set from the latest tick count, is the rule itself, so a direct call of
// clickOk obeys it too.
bool PageDeleteWindowController::acceptsOk() { return m_okButton->isEnabled(); }

bool PageDeleteWindowController::confirmsCancel()
{
    // The values are button indexes, so their order must match the button list below: 0 is the
    // first button, Yes.
    enum { Yes, No };
    return book::askUser(QStringLiteral("STR_CONV_TITLE"), platform::localized("STR_DEL_CANCEL_MSG"),
                         {QStringLiteral("STR_COMMON_YES_BTN"), QStringLiteral("STR_COMMON_NO_BTN")})
           == Yes;
}

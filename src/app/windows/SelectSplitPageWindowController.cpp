/*
 * Lets the user pick pages of a split project in a thumbnail grid, and guards both ways out of the
 * window. The grid holds the selection; the OK check and the result read it from there.
 */
#include "app/windows/SelectSplitPageWindowController.h"

#include "app/windows/SelectSplitPageThumbnailView.h"
#include "model/book/BookAlerts.h"
#include "platform/LocalizedStrings.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The grid's first frame: three columns of pages.
const QSizeF kSelectSplitPageGridFrame(600, 450);

const QString kSplitConfirmationTitle = QStringLiteral("STR_COMMON_CONFIRMATION");
const QString kSplitYesButton = QStringLiteral("STR_COMMON_YES_BTN");

} // namespace

SelectSplitPageWindowController::SelectSplitPageWindowController(QWidget* parent)
    : SelectSplitPageWindowController(new SelectSplitPageThumbnailView(kSelectSplitPageGridFrame), parent)
{
}

// Reached from the public constructor, so that one grid object goes both to the base window and,
// with its full type, into m_thumbnailView.
SelectSplitPageWindowController::SelectSplitPageWindowController(SelectSplitPageThumbnailView* grid, QWidget* parent)
    : app::PageChooserWindow(grid, parent), m_thumbnailView(grid)
{
}

void SelectSplitPageWindowController::awakeFromNib()
{
    setWindowTitle(platform::localized("STR_SELECT_SPLIT_PAGE_TITLE"));
    m_guidanceLabel->setText(platform::localized("STR_SELECT_SPLIT_PAGE_MESSAGE"));
    m_okButton->setText(platform::localized("STR_COMMON_OK_BTN"));
    m_cancelButton->setText(platform::localized("STR_COMMON_CANCEL_BTN"));
    // The grid is filled from m_pageArray here, so the pages must be in place before this runs.
    m_thumbnailView->createPageSelectThumbnail(m_pageArray);
}

QList<qint64> SelectSplitPageWindowController::checkPageArray() const
{
    return m_thumbnailView->selectIndexesArray();
}

bool SelectSplitPageWindowController::acceptsOk()
{
    if (!checkPageArray().isEmpty())
        return true;
    // With a single button there is no answer to evaluate; the refusal is the false below.
    book::askUser(kSplitConfirmationTitle, platform::localized("STR_SELECT_SPLIT_PAGE_WARNING_OK"), {kSplitYesButton});
    return false;
}

bool SelectSplitPageWindowController::confirmsCancel()
{
    // The values follow the order of the buttons passed to askUser: 0 is Yes, 1 is No.
    enum { Yes, No };
    return book::askUser(kSplitConfirmationTitle, platform::localized("STR_SELECT_SPLIT_PAGE_WARNING_CANCEL"),
                         {kSplitYesButton, QStringLiteral("STR_COMMON_NO_BTN")})
           == Yes;
}

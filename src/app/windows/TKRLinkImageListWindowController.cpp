/*
 * Lists a book's linked photos with their pages, marks those whose file is missing and lets the
 * user choose a replacement. The window feeds the album's records to the list view, whose
 * rebuildShownItems copies them into a snapshot; the listing step turns that snapshot into items,
 * and the drawing and tool-tip methods read the resulting view array. apply() asks for a new file
 * and reLink() changes the records, rebuilds the items and posts notifications. One of these
 * carries the count of photos still missing back to the window's title.
 */
#include "app/windows/TKRLinkImageListWindowController.h"

#include "app/windows/AppAlerts.h"
#include "app/windows/AppKeys.h"
#include "app/windows/OpenSavePanels.h"
#include "foundation/TextFormat.h"
#include "foundation/UiPictures.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/UiServices.h"
#include "platform/UserDefaults.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/AppDelegateState.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The left edge of the file-name column: thumbnail width + extra width + 10.
constexpr double kLinkListTextLeft = 118;
// Gap between a row's edge and its picture box. The tool-tip band uses it too, so picture and tip
// area move together.
constexpr double kLinkListInset = 4;
const QColor kLinkListMissingColor(255, 214, 193);
const QColor kLinkListMissingSelectedColor(220, 179, 158);

// If the translated format cannot take the count, the unformatted text is shown rather than
// nothing.
QString linkListCountText(const char* formatKey, qint64 count)
{
    const QString format = platform::localized(formatKey);
    return foundation::TextFormat::format(format, {foundation::TextFormat::Argument::ofInteger(count)})
        .value_or(format);
}

} // namespace

// ---- the list ----

TKRLinkImageThumbnailView::TKRLinkImageThumbnailView(QWidget* parent)
    : RowListThumbnailView(kRowHeight, parent)
    , m_noLinkImage(foundation::uiImage(QStringLiteral("Obj_NoLink")))
{
    setIsInfoView(true);
    // kLinkListTextLeft depends on these numbers: thumbnail width 100 + extra width 8 + 10 = 118.
    // A change here must be carried over there, or the names no longer start beside the pictures.
    m_metrics.thumbnailSize = QSizeF(100, 80);
    m_metrics.addWidth = 8;
    m_metrics.addHeight = 8;
    m_metrics.infoViewAddBottomHeight = 18;
    m_metrics.thumbnailSizeRate = 0.8;
    // One row at a time, as apply() handles only the first selected item.
    setAllowMutiSelect(false);
    // The list keeps the book's order.
    m_sortedBy = 5;
}

// The threads have to end here, not in the base class: m_snapshot and its mutex are destroyed as
// soon as this body returns, and the listing uses both.
TKRLinkImageThumbnailView::~TKRLinkImageThumbnailView()
{
    stopThumbnailThreads();
}

// Call this after each change to m_records. The listing reads only the copy made here under the
// lock and never m_records itself, so changes made later stay invisible until the next rebuild.
void TKRLinkImageThumbnailView::rebuildShownItems(const QString& folder)
{
    {
        std::lock_guard lock(m_snapshotMutex);
        m_snapshot = m_records.records();
    }
    makeBackgroundImageArray(folder, true);
}

// Turns the snapshot into items. The folder is ignored; the whole snapshot is listed in its own
// order. With isParent the old items are cleared first and the view is refreshed at the end;
// without it the items are only added.
void TKRLinkImageThumbnailView::threadSub_BackgroundImageArray(const QString&, bool isParent)
{
    QList<structLinkImageItem> snapshot;
    {
        // The lock covers just the copy, so rebuildShownItems does not wait while items are being
        // made.
        std::lock_guard lock(m_snapshotMutex);
        snapshot = m_snapshot;
    }
    // Thumbnail making is stopped before its items are removed, and the view array is then rebuilt
    // from the emptied list so that no old rows remain in it.
    if (isParent) {
        stopMakingThumbnail();
        setThumbnailArray(nullptr);
        removeThumbnailAllObject();
        makeThumbnailViewArray();
    }
    ItemList items;
    items.reserve(snapshot.size());
    for (const structLinkImageItem& record : std::as_const(snapshot)) {
        // A cancelled listing drops the items gathered so far; none of them reaches the view.
        if (isListingCancelled())
            return;
        auto item = std::make_shared<TKRLinkImageThumbnailItem>();
        item->setFilePath(record.thumbPath());
        item->setThumbData(record.pageName(), record.fileExist());
        items.append(item);
    }
    addThumbnailObjects(items);
    // Checked again after the items were added, so that a listing cancelled in the meantime does
    // not refresh the view.
    if (!isParent || isListingCancelled())
        return;
    makeThumbnailViewArray();
    updateThumbnailView(true, true, true);
}

// Fits the picture into the box at the cell's lower left, keeping its proportions; small pictures
// are enlarged. An item without a picture yet gets an empty rectangle, which also avoids dividing
// by zero.
QRectF TKRLinkImageThumbnailView::calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const
{
    const QSizeF image = item.smallThumbCGImage().size();
    if (image.isEmpty())
        return {};
    // The smaller ratio wins, so both sides fit. If the box were 100 by 80, a 400 by 200 picture
    // would get min(0.25, 0.4) = 0.25 and be drawn 100 by 50.
    const double scale = std::min(kImageBoxWidth / image.width(), kImageBoxHeight / image.height());
    const QSizeF drawn = image * scale;
    const double boxLeft = cell.x() + kLinkListInset;
    const double boxBottom = cell.bottom() - kLinkListInset;
    // Wide pictures start at the box's left edge and are centred vertically; upright and square
    // ones stand on its bottom edge and are centred horizontally.
    if (image.width() > image.height())
        return QRectF(QPointF(boxLeft, boxBottom - kImageBoxHeight + (kImageBoxHeight - drawn.height()) / 2), drawn);
    return QRectF(QPointF(boxLeft + (kImageBoxWidth - drawn.width()) / 2, boxBottom - drawn.height()), drawn);
}

// Builds one text per item in view order, because toolTipAt uses the row number as the index.
// Skipping an item here would shift the tips of all rows below it.
void TKRLinkImageThumbnailView::makeToolTip()
{
    m_toolTipStrings.clear();
    const QString deadLink = platform::localized("STR_LINK_IMAGE_DEADLINK_TOOLTIP");
    for (const ItemPtr& item : viewArray()) {
        const auto* link = dynamic_cast<const TKRLinkImageThumbnailItem*>(item.get());
        QString text = item->filePath();
        if (link && !link->fileExist())
            text += QLatin1Char('\n') + deadLink;
        m_toolTipStrings.append(text);
    }
}

QString TKRLinkImageThumbnailView::toolTipAt(const QPointF& point) const
{
    const qint64 row = rowAt(point);
    if (row < 0 || row >= m_toolTipStrings.size())
        return {};
    // The tip answers over the full width but only at the height of the picture box, so the strip
    // between two rows gives none.
    const QRectF band(0, double(row) * kRowHeight + kLinkListInset, width(), kImageBoxHeight);
    return band.contains(point) ? m_toolTipStrings.at(row) : QString();
}

void TKRLinkImageThumbnailView::drawByDrawRect(QPainter& painter, const QRectF& rect)
{
    drawAllBackRect(painter, rect);
    // This copy of the list shares ownership of its items, which keeps them alive until the
    // drawing is done.
    const ItemList items = viewArray();
    for (const qint64 k : indexesOfThumbnailsInRect(visibleRect().intersected(rect))) {
        // The row indexes can run past the items. Leaving the loop, instead of skipping one index,
        // assumes that they come in ascending order.
        if (k >= items.size())
            break;
        if (auto* item = dynamic_cast<TKRLinkImageThumbnailItem*>(items[k].get()))
            drawRow(painter, k, *item);
    }
}

// Paints from back to front: row colour for a missing file, then the texts, then the picture.
void TKRLinkImageThumbnailView::drawRow(QPainter& painter, qint64 index, TKRLinkImageThumbnailItem& item)
{
    ThumbDisps disps = item.thumbnailDisps();
    const QRectF row = disps.backRect;
    painter.save();
    // The selected colour is inset by 2 on each side, so a rim of the background painted before
    // stays visible around it.
    if (!item.fileExist()) {
        if (m_selection.isSelected(index))
            painter.fillRect(row.adjusted(2, 2, -2, -2), kLinkListMissingSelectedColor);
        else
            painter.fillRect(row, kLinkListMissingColor);
    }

    if (isInfoView()) {
        QFont font = this->font();
        font.setPointSizeF(11);
        font.setBold(true);
        painter.setFont(font);
        const double top = row.y() + row.height() / 2 - 5;
        // The name gets half of the space right of the picture: in a row 708 wide it runs from 118
        // for 295 points, to 413, while the page column starts at 508.
        const QRectF nameRect(row.x() + kLinkListTextLeft, top, (row.width() - kLinkListTextLeft) / 2, 30);
        QString name = item.fileName();
        if (item.fileExist()) {
            painter.setPen(Qt::black);
        } else {
            name += QLatin1Char(' ') + platform::localized("STR_LINK_IMAGE_DEADLINK");
            painter.setPen(Qt::red);
        }
        const int flags = Qt::AlignLeft | Qt::AlignTop;
        // The text is shortened in the middle, which keeps the file extension and the missing-file
        // note appended at the end readable.
        painter.drawText(nameRect, flags, painter.fontMetrics().elidedText(name, Qt::ElideMiddle, int(nameRect.width())));
        painter.setPen(Qt::black);
        // The page column stops at the visible edge (the row runs 8 points past it).
        const QRectF pageRect(row.width() - 200, top, 192, 30);
        painter.drawText(pageRect, flags, painter.fontMetrics().elidedText(item.pageName(), Qt::ElideRight, 192));
    }

    // The rectangle is worked out at each drawing, since the picture may have arrived since the
    // last one, and is stored back in the item.
    disps.thumbRect = calcThumbnailRect(row, item);
    item.setThumbDisps(disps);
    const QImage thumbnail = item.smallThumbCGImage();
    // A missing file shows the no-link picture even if a thumbnail exists; a present file without
    // a thumbnail shows it too.
    if (!thumbnail.isNull() && item.fileExist())
        drawThumbnailImage(painter, thumbnail, disps.thumbRect, 0);
    else if (!m_noLinkImage.isNull())
        painter.drawImage(QPointF(row.x() + kLinkListInset + 5, row.y() + kLinkListInset + 10), m_noLinkImage);
    painter.restore();
}

// Replaces the selected photo, but only if its file is missing. No selection, a present file, a
// cancelled panel or a choice with nothing usable left ends it without any change.
void TKRLinkImageThumbnailView::apply()
{
    const ItemList selected = selectedThumbnail();
    if (selected.isEmpty())
        return;
    const auto* item = dynamic_cast<const TKRLinkImageThumbnailItem*>(selected.first().get());
    if (!item || item->fileExist())
        return;
    const QString oldPath = item->filePath();

    app::OpenSavePanels panels(AppDelegateState::sharedInstance(), nullptr);
    const std::optional<app::OpenSavePanels::OpenChoice> choice =
        panels.openPanel(app::OpenSavePanels::ReplacementPhotos, {});
    if (!choice)
        return;
    // The panel can answer with a list or with a single path; the single one counts only when the
    // list is empty.
    QStringList chosen = choice->selectPathArray;
    if (chosen.isEmpty() && !choice->selectPath.isEmpty())
        chosen.append(choice->selectPath);
    // Refused files lead to a warning but do not stop the replacement as long as another chosen
    // file was kept. Only the first kept file is used.
    const app::LinkImageRecords::ChosenReplacements replacements = app::LinkImageRecords::keptReplacements(chosen);
    if (replacements.refused)
        app::alertWithButtonKeys(platform::localized("STR_COMMON_WARNING_TITLE"),
                      platform::localized("STR_FILE_OPEN_FOLDER_WARNING_SPECIAL_TEKENS"), {"STR_COMMON_OK_BTN"});
    if (replacements.kept.isEmpty())
        return;
    reLink(oldPath, replacements.kept.first());

    // The next replacement panel starts where the photo used to be.
    platform::UserDefaults::standard().setValue(project::kDefaultOpenSaveDirPath3, QFileInfo(oldPath).path());
    AppDelegateState::sharedInstance().setIsReferenceSavePath3(true);
}

// The order matters: the records change first, the rows are rebuilt from them, and only then are
// the others notified. The closing message comes last and appears only if further photos were
// relinked along with this one.
void TKRLinkImageThumbnailView::reLink(const QString& oldPath, const QString& newPath)
{
    // The question is handed over as a callback, so m_records decides whether it is asked at all.
    // Only the alert's answer 0 counts as yes.
    const app::LinkImageRecords::ReLinkResult result = m_records.reLink(oldPath, newPath, [] {
        return app::alertWithButtonKeys(platform::localized("STR_COMMON_TITLE"),
                             platform::localized("STR_LINK_IMAGE_RETRY_WARNING_MSG"),
                             {"STR_COMMON_YES_BTN", "STR_COMMON_NO_BTN"})
               == 0;
    });
    rebuildShownItems(result.folder);

    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.post(appkeys::kReLinkLayoutNotification, this,
                {{appkeys::kReLinkClickThumbPath, oldPath},
                 {appkeys::kReLinkSelectPath, newPath},
                 {appkeys::kReLinkOtherFlg, result.otherFlag}});
    center.post(appkeys::kReLinkTitleNotification, this, {{appkeys::kTitleImageCnt, qint64(result.stillMissing)}});
    if (result.othersLinked > 0)
        app::alertWithButtonKeys(platform::localized("STR_COMMON_TITLE"),
                      linkListCountText("STR_LINK_IMAGE_FINISH_REPLACE_BUNDLE", result.othersLinked),
                      {"STR_COMMON_OK_BTN"});
}

// ---- the window ----

TKRLinkImageListWindowController::TKRLinkImageListWindowController(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TKRLinkImageListWindow"));
    setModal(true);
    m_thumbnailView = new TKRLinkImageThumbnailView;
    QScrollArea* area = BaseThumbnailView::makeScrollArea(m_thumbnailView, this);
    area->setMinimumSize(560, 360);
    m_imageTitle = new QLabel(this);
    m_fileTitle = new QLabel(this);
    m_pageTitle = new QLabel(this);
    m_LinkMessage = new QLabel(this);
    m_LinkMessage->setWordWrap(true);
    m_closeButton = new QPushButton(this);
    // Buttons in a dialog are auto-default in Qt; with both settings off, Enter does not press
    // Close.
    m_closeButton->setDefault(false);
    m_closeButton->setAutoDefault(false);
    connect(m_closeButton, &QPushButton::clicked, this, [this] { done(1); });

    auto* captions = new QHBoxLayout;
    // The caption widths repeat drawRow's columns, 118 up to the name and 200 for the page, and
    // must be changed together with them.
    m_imageTitle->setFixedWidth(int(kLinkListTextLeft));
    captions->addWidget(m_imageTitle);
    captions->addWidget(m_fileTitle, 1);
    m_pageTitle->setFixedWidth(200);
    captions->addWidget(m_pageTitle);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_LinkMessage);
    layout->addLayout(captions);
    layout->addWidget(area, 1);
    layout->addLayout(buttons);
    resize(720, 520);
}

TKRLinkImageListWindowController::~TKRLinkImageListWindowController()
{
    // The observer goes first, so no notification can reach a window being taken down. The view is
    // a child widget and still exists here, so its threads can be stopped.
    m_titleObserver.reset();
    m_thumbnailView->stopThumbnailThreads();
}

// m_albumObj and m_linkCount must be set before this runs: the first title and the list come from
// them. Later titles take their count from the notification.
void TKRLinkImageListWindowController::windowDidLoad()
{
    updateWindowTitle(m_linkCount);
    m_thumbnailView->setType(8);
    m_thumbnailView->setIsSelectable(true);
    m_thumbnailView->setCanInputDirectories(false);
    m_imageTitle->setText(platform::localized("STR_LINK_IMAGE_IMAGE"));
    m_fileTitle->setText(platform::localized("STR_LINK_IMAGE_FILENAME"));
    m_pageTitle->setText(platform::localized("STR_LINK_IMAGE_PAGENAME"));
    m_closeButton->setText(platform::localized("STR_LINK_IMAGE_CLOSE_BTN"));
    m_LinkMessage->setText(platform::localized("STR_LINK_IMAGE_LIST_EXPLANATION"));
    createImageList();
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    m_titleObserver = platform::ObserverGuard(
        center, center.addObserver(appkeys::kReLinkTitleNotification, nullptr, [this](const platform::Notification& n) {
            updateWindowTitle(n.userInfo.value(appkeys::kTitleImageCnt).toLongLong());
        }));
}

// Without an album the rebuild still runs and leaves the list empty.
void TKRLinkImageListWindowController::createImageList()
{
    if (m_albumObj)
        for (const structLinkImageItem& record : app::LinkImageRecords::recordsOfAlbum(*m_albumObj))
            m_thumbnailView->addThumbailBaseItem(record);
    m_thumbnailView->rebuildShownItems();
}

void TKRLinkImageListWindowController::updateWindowTitle(qint64 count)
{
    setWindowTitle(platform::localized("STR_LINK_IMAGE_LIST_TITLE") + QLatin1Char(' ')
                   + linkListCountText("STR_LINK_IMAGE_LIST_DEADCNT", count));
}

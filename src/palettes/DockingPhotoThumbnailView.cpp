/*
 * Fits the thumbnail grid to photos, with a filter by their use in the open book, tool tips and a
 * context menu. isValidFile() decides which files are offered, itemsOfDisplayType() which of them
 * the filter shows, and drawThumbnailData() rebuilds the grid. Filter and tips share one cached
 * count of the book's photo uses, filled by bookUses() on first need and dropped by
 * forgetBookUses() when the book changes. The left-out list has its own mutex, since listing can
 * run beside the main thread.
 */
#include "palettes/DockingPhotoThumbnailView.h"

#include "canvas/CanvasKeys.h"
#include "canvas/CanvasMaterialAlerts.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/ThumbListing.h"
#include "foundation/ui/TKRUtils_menus.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "palettes/DockingView.h"
#include "palettes/PalettesShellServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/UserDefaults.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemValues.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace {

const QString kPhotoGridFileExtension = QStringLiteral("FileExtension");

// A whole number of a "%.0f" field, rounded half away from zero.
QString photoGridWhole(double value)
{
    return QString::number(std::round(value), 'f', 0);
}

} // namespace

DockingPhotoThumbnailView::DockingPhotoThumbnailView(QWidget* parent)
    : DockingThumbnailView(parent)
{
    readFileExtensionSetting();
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto observe = [&](const QString& name, std::function<void()> work) {
        // The handler takes its own copy of work because it outlives the constructor, and passes
        // it to the main thread, where the grid may be redrawn.
        m_photoObservers.emplace_back(center, center.addObserver(name, nullptr, [work](const platform::Notification&) {
                                          platform::runOnMainThread(work, true);
                                      }));
    };
    // Pages post it whenever their photos change, from any thread.
    observe(book::kMakeToolTipOfFolder, [this] {
        forgetBookUses();
        makeToolTipStart();
    });
    observe(canvas::kChnageValueFromShow, [this] { handleChangeValueFromShow(); });
    for (const QString& name : {project::kCreateNewAlbum, project::kDeleteCurrentAlbum,
                                book::kUpdateThumbnailNotification})
        observe(name, [this] { forgetBookUses(); });
}

DockingPhotoThumbnailView::~DockingPhotoThumbnailView()
{
    // The listing steps of the photo grids must not run once they are going:
    // workers end before anything else.
    stopThumbnailThreads();
    stopMakingThumbnail();
    // The worker's task uses this grid and its mutex, so it has to end before the members go.
    m_thumbnailWorker.join();
    m_photoObservers.clear();
}

// ---- settings ----

void DockingPhotoThumbnailView::readFileExtensionSetting()
{
    // A missing setting reads as false, and names are then shown without their extension.
    const QVariantMap info = platform::UserDefaults::standard().value(settings::kThumbnailsInfo).toMap();
    m_isFileExtension = info.value(kPhotoGridFileExtension).toBool();
}

void DockingPhotoThumbnailView::handleChangeValueFromShow()
{
    readFileExtensionSetting();
    makeToolTip();
    update();
}

int DockingPhotoThumbnailView::displayTypeOfSortEntry(int index)
{
    return index == 3 ? DisplayUnused : index == 4 ? DisplayUsed : DisplayAll;
}

void DockingPhotoThumbnailView::setDisplayType(int sortEntryIndex)
{
    const int type = displayTypeOfSortEntry(sortEntryIndex);
    // Several sort entries share a filter: going from entry 0 to entry 2 stays at DisplayAll and
    // rebuilds nothing here, while going from 3 to 4 swaps the unused photos for the used ones.
    if (type == m_displayType)
        return;
    m_displayType = type;
    drawThumbnailData(true);
}

// ---- listing and filter ----

bool DockingPhotoThumbnailView::isValidFile(const QString& path) const
{
    if (!TKRUtils::isImageFileWithUti(path))
        return false;
    // CMYK and greyscale photos would print wrong: they are not offered, and
    // the pane's status says how many were left out.
    if (TKRUtils::isRgbColorModel(path))
        return true;
    std::lock_guard lock(m_leftOutMutex);
    // A file asked about twice is noted once. Files that are not images were turned away above and
    // are not counted.
    if (!m_leftOutFiles.contains(path))
        m_leftOutFiles.append(path);
    return false;
}

void DockingPhotoThumbnailView::threadMain_BackgroundImageArray(const QString& path)
{
    {
        // The list starts empty for each listing. The lock ends with this block, because
        // isValidFile() takes the same mutex when it leaves a photo out.
        std::lock_guard lock(m_leftOutMutex);
        m_leftOutFiles.clear();
    }
    DockingThumbnailView::threadMain_BackgroundImageArray(path);
}

void DockingPhotoThumbnailView::mousePressEvent(QMouseEvent* event)
{
    m_pictureChecked = false;
    DockingThumbnailView::mousePressEvent(event);
}

void DockingPhotoThumbnailView::prepareDragImage(const QPointF& location)
{
    // Without a thumbnail nothing is dragged; the picture is looked at once per
    // press, and one that cannot be read is named.
    const ItemPtr current = currentShownItem();
    if (current && current->smallThumbCGImage().isNull()) {
        const QString path = current->filePath();
        // Only an existing file that cannot be read brings the warning; a readable photo without a
        // thumbnail just starts no drag. m_pictureChecked, reset by mousePressEvent(), keeps later
        // calls in the same press from reading the file again.
        if (!m_pictureChecked && QFileInfo::exists(path) && !TKRUtils::isReadableImage(path))
            canvas::warnUnreadableFile(path);
        m_pictureChecked = true;
        return;
    }
    DockingThumbnailView::prepareDragImage(location);
}

QStringList DockingPhotoThumbnailView::leftOutFiles() const
{
    std::lock_guard lock(m_leftOutMutex);
    return m_leftOutFiles;
}

qint64 DockingPhotoThumbnailView::shownSortKey() const
{
    const qint64 key = sortKey();
    // Keys 5 and 6 are answered as sorting by name; other keys pass through unchanged.
    return key == 5 || key == 6 ? qint64(foundation::ThumbSortByName) : key;
}

BaseThumbnailView::ItemList DockingPhotoThumbnailView::itemsOfDisplayType(const ItemList& items) const
{
    if (m_displayType == DisplayAll)
        return items;
    // An item stays when its being used equals this flag: a photo with 2 uses is kept by
    // DisplayUsed and dropped by DisplayUnused.
    const bool used = m_displayType == DisplayUsed;
    ItemList shown;
    for (const ItemPtr& item : items)
        if ((bookUseCount(item->filePath()) > 0) == used)
            shown.append(item);
    return shown;
}

void DockingPhotoThumbnailView::drawThumbnailData(bool makeThumbnails)
{
    makeThumbnailViewArray();
    rebuildSelIndexes();
    setRelatedDispArg(false);
    doSort(false, true);
    if (makeThumbnails && !m_thumbnailWorker.isRunning()) {
        // Photos shown for the first time need their thumbnails; a folder of
        // thousands is not decoded on the main thread.
        m_thumbnailWorker.start([this] {
            // The lock is held for the whole pass, and a call made while the worker still runs
            // starts no second one.
            std::lock_guard lock(m_mutex_imageArray);
            makeSmallThumbnails();
        });
    }
    if (DockingView* owner = pane()) {
        owner->updateTumbnail();
        owner->horizonScrollUpdate();
    }
    update();
}

void DockingPhotoThumbnailView::makeToolTipStart()
{
    // Under a use filter, a changed book can change which photos belong in the grid, so it is
    // rebuilt; with all photos shown, the tips are enough. The false leaves out thumbnail making.
    if (m_displayType == DisplayAll)
        makeToolTip();
    else
        drawThumbnailData(false);
    update();
}

// ---- names, tips and badges ----

QString DockingPhotoThumbnailView::infoString(const BaseThumbnailItem& item) const
{
    const QString name = item.fileName();
    return m_isFileExtension ? name : QFileInfo(name).completeBaseName();
}

QString DockingPhotoThumbnailView::toolTipText(const QString& name, const QSizeF& pixels, const QString& date,
                                               quint64 bytes, const QStringList& pageNames)
{
    const float kilobytes = float(bytes) / 1024.0f;
    // For 4000 by 3000 pixels and 1536 bytes the text has "(W,H)4000,3000" and, as 1.5 is rounded
    // up, "2 KB". One arg() call fills all fields together, so a "%2" within a file name stays as
    // it is.
    QString text = QStringLiteral("%1\n(W,H)%2,%3\ndate:%4\n%5 KB")
                       .arg(name, photoGridWhole(pixels.width()), photoGridWhole(pixels.height()), date,
                            photoGridWhole(double(kilobytes)));
    if (pageNames.isEmpty())
        return text;
    QString pages = platform::localized(QStringLiteral("STR_PAIN_FOLDER_T_SERVICE_SPACE"));
    for (const QString& page : pageNames)
        pages += QLatin1Char('\n') + page;
    return text + QLatin1Char('\n') + pages;
}

// Counts on the first call and keeps the result, even an empty one without an album. The returned
// reference holds only until forgetBookUses().
const QHash<QString, DockingPhotoThumbnailView::BookUse>& DockingPhotoThumbnailView::bookUses() const
{
    if (m_bookUses)
        return *m_bookUses;
    QHash<QString, BookUse> uses;
    std::shared_ptr<TKRAlbumObject> album;
    if (PalettesShellServices* shell = PalettesShellServices::instance())
        album = shell->getAlbumObject();
    if (album) {
        const TKRSystemValues& values = TKRSystemValues::sharedInstance();
        for (const TKRAlbumObject::PageRef& page : album->getPageArray()) {
            if (!page)
                continue;
            const QStringList paths = page->usingImagePath();
            if (paths.isEmpty())
                continue;
            const QString name = values.stringFromCharset(page->getPageName());
            for (const QString& path : paths) {
                // A new path starts at count 0. If page A lists a photo twice and page B once,
                // count ends at 3 and pages holds A and B. Pages are told apart by pointer, since
                // two of them can bear the same name.
                BookUse& use = uses[path];
                // A page names a photo once however often it holds it.
                if (use.count == 0 || use.lastPage != page.get())
                    use.pages.append(name);
                use.lastPage = page.get();
                ++use.count;
            }
        }
    }
    m_bookUses = std::move(uses);
    return *m_bookUses;
}

qsizetype DockingPhotoThumbnailView::bookUseCount(const QString& path) const
{
    const auto found = bookUses().constFind(path);
    // Both calls return the same cached table, so the iterators can be compared.
    return found == bookUses().cend() ? 0 : found->count;
}

QStringList DockingPhotoThumbnailView::usingPageNames(const QString& path) const
{
    const auto found = bookUses().constFind(path);
    return found == bookUses().cend() ? QStringList() : found->pages;
}

void DockingPhotoThumbnailView::forgetBookUses()
{
    m_bookUses.reset();
}

QString DockingPhotoThumbnailView::toolTipOfItem(const BaseThumbnailItem& item) const
{
    if (item.fileName().isEmpty())
        return {};
    return toolTipText(infoString(item), item.imageOrgSize(), item.updataDate(), item.fileSize(),
                       usingPageNames(item.filePath()));
}

void DockingPhotoThumbnailView::drawBadge(QPainter& painter, const QImage& badge, const QPointF& origin)
{
    // Opacity and mode are changed for the badge alone. It is drawn at its size divided by its
    // device pixel ratio: 32 pixels at ratio 2 fill 16 units.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.drawImage(QRectF(origin, badge.deviceIndependentSize()), badge);
    painter.restore();
}

// ---- context menu ----

QMenu* DockingPhotoThumbnailView::menuForEvent(QContextMenuEvent* event)
{
    if (indexOfThumbnailAtPoint(QPointF(event->pos())) < 0)
        return nullptr;
    selectThumbnailInContextMenu(QPointF(event->pos()));
    if (rightClickCount() < 1)
        return nullptr;
    // The grid owns the menu, so the caller must not delete it; the next request destroys it and
    // makes another.
    m_contextMenu = std::make_unique<QMenu>();
    QMenu* menu = m_contextMenu.get();
    const QStringList files = selectedFiles();
    auto* others = menu->addAction(platform::localized(QStringLiteral("STR_MENU_F_OPEN_OTHER_APPLICATIONS")));
    if (!files.isEmpty()) {
        std::unique_ptr<QMenu> list = TKRUtils::otherApplicationList(
            files.first(), this, [this](QAction* item) { openOtherApplication(item); });
        if (list && !list->isEmpty()) {
            // The flags are passed on because setParent() without them resets them and the list
            // would no longer be a popup. It is released only once the menu has become its parent
            // and owner.
            list->setParent(menu, list->windowFlags());
            others->setMenu(list.release());
        } else {
            others->setEnabled(false);
        }
    }
    QAction* properties = menu->addAction(platform::localized(QStringLiteral("STR_MENU_F_PROPERTIES")));
    QObject::connect(properties, &QAction::triggered, this, [this] { openProperty(); });
    return menu;
}

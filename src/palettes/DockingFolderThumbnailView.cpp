#include "palettes/DockingFolderThumbnailView.h"

#include "canvas/CanvasKeys.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/ThumbListing.h"
#include "foundation/ui/TKRUtils_menus.h"
#include "model/book/BookKeys.h"
#include "palettes/DockingFolderView.h"
#include "palettes/PalettesKeys.h"
#include "palettes/PalettesShellServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/UserDefaults.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemValues.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <cmath>

namespace {

const QString kFolderGridApplyType = QStringLiteral("type");
const QString kFolderGridApplyPaths = QStringLiteral("filePaths");
const QString kFolderGridFileExtension = QStringLiteral("FileExtension");

// A whole number of a "%.0f" field, rounded half away from zero.
QString folderGridWhole(double value)
{
    return QString::number(std::round(value), 'f', 0);
}

} // namespace

DockingFolderThumbnailView::DockingFolderThumbnailView(QWidget* parent)
    : DockingThumbnailView(parent)
{
    setType(palettes::kTabFolder);
    setIsObserveParentFolder(true);
    setAcceptDrops(true);
    readFileExtensionSetting();
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto observe = [&](const QString& name, std::function<void()> work) {
        m_folderObservers.emplace_back(center, center.addObserver(name, nullptr, [work](const platform::Notification&) {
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

DockingFolderThumbnailView::~DockingFolderThumbnailView()
{
    // The listing steps of this class must not run once it is going: workers
    // end before anything else.
    stopThumbnailThreads();
    stopMakingThumbnail();
    m_thumbnailWorker.join();
    m_folderObservers.clear();
}

// ---- settings ----

void DockingFolderThumbnailView::readFileExtensionSetting()
{
    const QVariantMap info = platform::UserDefaults::standard().value(settings::kThumbnailsInfo).toMap();
    m_isFileExtension = info.value(kFolderGridFileExtension).toBool();
}

void DockingFolderThumbnailView::handleChangeValueFromShow()
{
    readFileExtensionSetting();
    makeToolTip();
    update();
}

int DockingFolderThumbnailView::displayTypeOfSortEntry(int index)
{
    return index == 3 ? DisplayUnused : index == 4 ? DisplayUsed : DisplayAll;
}

void DockingFolderThumbnailView::setDisplayType(int sortEntryIndex)
{
    const int type = displayTypeOfSortEntry(sortEntryIndex);
    if (type == m_displayType)
        return;
    m_displayType = type;
    drawThumbnailData(true);
}

// ---- listing ----

bool DockingFolderThumbnailView::isValidFile(const QString& path) const
{
    // CMYK and greyscale photos would print wrong: they are not offered.
    return TKRUtils::isImageFileWithUti(path) && TKRUtils::isRgbColorModel(path);
}

void DockingFolderThumbnailView::sortShownItems(ItemList& items) const
{
    // The two filter entries keep the name order.
    qint64 key = sortKey();
    if (key == 5 || key == 6)
        key = foundation::ThumbSortByName;
    foundation::sortThumbnailItems(items, key, isAscending());
}

void DockingFolderThumbnailView::makeThumbnailViewArray()
{
    if (m_displayType == DisplayAll) {
        BaseThumbnailView::makeThumbnailViewArray();
        return;
    }
    const ItemList all = thumbnailArray();
    ItemList shown;
    // The book is the main thread's; its use counts are asked there.
    platform::runOnMainThread(
        [&] {
            const bool used = m_displayType == DisplayUsed;
            for (const ItemPtr& item : all)
                if ((bookUseCount(item->filePath()) > 0) == used)
                    shown.append(item);
        },
        true);
    setViewArray(shown);
}

void DockingFolderThumbnailView::drawThumbnailData(bool makeThumbnails)
{
    makeThumbnailViewArray();
    rebuildSelIndexes();
    setRelatedDispArg(false);
    doSort(false, true);
    if (makeThumbnails && !m_thumbnailWorker.isRunning()) {
        // Photos shown for the first time need their thumbnails; a folder of
        // thousands is not decoded on the main thread.
        m_thumbnailWorker.start([this] {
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

void DockingFolderThumbnailView::makeToolTipStart()
{
    if (m_displayType == DisplayAll)
        makeToolTip();
    else
        drawThumbnailData(false);
    update();
}

// ---- names, tips and badges ----

QString DockingFolderThumbnailView::infoString(const BaseThumbnailItem& item) const
{
    const QString name = item.fileName();
    return m_isFileExtension ? name : QFileInfo(name).completeBaseName();
}

QString DockingFolderThumbnailView::toolTipText(const QString& name, const QSizeF& pixels, const QString& date,
                                                quint64 bytes, const QStringList& pageNames)
{
    const float kilobytes = float(bytes) / 1024.0f;
    QString text = QStringLiteral("%1\n(W,H)%2,%3\ndate:%4\n%5 KB")
                       .arg(name, folderGridWhole(pixels.width()), folderGridWhole(pixels.height()), date,
                            folderGridWhole(double(kilobytes)));
    if (pageNames.isEmpty())
        return text;
    QString pages = platform::localized(QStringLiteral("STR_PAIN_FOLDER_T_SERVICE_SPACE"));
    for (const QString& page : pageNames)
        pages += QLatin1Char('\n') + page;
    return text + QLatin1Char('\n') + pages;
}

const QHash<QString, DockingFolderThumbnailView::BookUse>& DockingFolderThumbnailView::bookUses() const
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

qsizetype DockingFolderThumbnailView::bookUseCount(const QString& path) const
{
    const auto found = bookUses().constFind(path);
    return found == bookUses().cend() ? 0 : found->count;
}

QStringList DockingFolderThumbnailView::usingPageNames(const QString& path) const
{
    const auto found = bookUses().constFind(path);
    return found == bookUses().cend() ? QStringList() : found->pages;
}

void DockingFolderThumbnailView::forgetBookUses()
{
    m_bookUses.reset();
}

QString DockingFolderThumbnailView::toolTipOfItem(const BaseThumbnailItem& item) const
{
    if (item.fileName().isEmpty())
        return {};
    return toolTipText(infoString(item), item.imageOrgSize(), item.updataDate(), item.fileSize(),
                       usingPageNames(item.filePath()));
}

void DockingFolderThumbnailView::drawInfoString(QPainter& painter, const BaseThumbnailItem& item)
{
    if (!isInfoView())
        return;
    DockingThumbnailView::drawInfoString(painter, item);
    if (item.smallThumbCGImage().isNull())
        return;
    const qsizetype count = bookUseCount(item.filePath());
    const QImage badge = usedCountImage(count);
    if (badge.isNull())
        return;
    const ThumbDisps disps = item.thumbnailDisps();
    QRectF image = disps.thumbRect;
    if (image.isEmpty())
        image = calcThumbnailRect(disps.backRect, item);
    const QSizeF size = badge.deviceIndependentSize();
    QPointF origin;
    if (item.rotate() % 180 == 0) {
        origin = QPointF(image.right() - size.width() + 1, image.bottom() - size.height() + 1);
    } else {
        // The corner of the image turned a quarter about its centre.
        const QPointF corner(image.center().x() + image.height() / 2, image.center().y() + image.width() / 2);
        origin = corner - QPointF(size.width() * 3 / 5, size.height() * 4 / 5);
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.drawImage(QRectF(origin, size), badge);
    painter.restore();
}

// ---- selection and apply ----

void DockingFolderThumbnailView::setSelIndexArrayPtr(const QList<qint64>& indexes)
{
    QList<qint64> sorted = indexes;
    if (!allowMutiSelect() && sorted.size() > 1)
        sorted = {sorted.first()};
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    BaseThumbnailView::setSelIndexArrayPtr(sorted);
}

bool DockingFolderThumbnailView::selectThumbnail(const QPointF& point, Qt::KeyboardModifiers modifiers, bool isDrag)
{
    const QList<qint64> before = selIndexes();
    // The base's rules on a copy; only the order differs here.
    foundation::ThumbSelection work = m_selection;
    const qint64 hit = indexOfThumbnailAtPoint(point);
    const foundation::ThumbSelection::ClickResult result = work.click(
        hit, isDrag, modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier));
    QList<qint64> after = work.selIndexes();
    std::sort(after.begin(), after.end());
    m_selection.setBaseIndex(work.baseIndex());
    if (after == before) {
        if (result.hit)
            postSelectThumbnail();
        return result.hit;
    }
    setSelIndexArrayPtr(after);
    postSelectThumbnail();
    setThumbnailDisps(false);
    update();
    return result.hit;
}

void DockingFolderThumbnailView::apply()
{
    const QList<qint64> indexes = selIndexes();
    if (indexes.isEmpty())
        return;
    const ItemList items = viewArray();
    QStringList paths;
    for (const qint64 k : indexes)
        if (k >= 0 && k < items.size())
            paths.append(items[k]->filePath());
    platform::NotificationCenter::defaultCenter().post(
        canvas::kApplyImage, this, {{kFolderGridApplyType, type()}, {kFolderGridApplyPaths, paths}});
}

// ---- context menu ----

QMenu* DockingFolderThumbnailView::menuForEvent(QContextMenuEvent* event)
{
    if (indexOfThumbnailAtPoint(QPointF(event->pos())) < 0)
        return nullptr;
    selectThumbnailInContextMenu(QPointF(event->pos()));
    m_contextMenu = std::make_unique<QMenu>();
    QMenu* menu = m_contextMenu.get();
    const QStringList files = selectedFiles();
    auto* others = menu->addAction(platform::localized(QStringLiteral("STR_MENU_F_OPEN_OTHER_APPLICATIONS")));
    if (!files.isEmpty()) {
        std::unique_ptr<QMenu> list = TKRUtils::otherApplicationList(
            files.first(), this, [this](QAction* item) { openOtherApplication(item); });
        if (list && !list->isEmpty()) {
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

// ---- folder drops ----

void DockingFolderThumbnailView::dragEnterEvent(QDragEnterEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DockingFolderThumbnailView::dragMoveEvent(QDragMoveEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DockingFolderThumbnailView::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return;
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile())
        return;
    const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
    // Photos are never copied into the folder; only a folder is opened.
    if (!QFileInfo(path).isDir())
        return;
    if (auto* folderPane = dynamic_cast<DockingFolderView*>(pane()))
        folderPane->openFolderAndRefresh(path);
}

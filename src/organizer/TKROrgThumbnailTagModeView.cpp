/*
 * Groups photos by IPTC keyword, showing a photo with several keywords once per group by means of
 * copied items. addToCategories files one photo and appends each item it makes to the shown list.
 * Since several shown items may then stand for one file, the path lists filter out marked repeats,
 * and doneReadImage passes a finished thumbnail on to the other items of the same path.
 */
#include "organizer/TKROrgThumbnailTagModeView.h"

#include "organizer/TKROrgThumbnailViewController.h"
#include "platform/LocalizedStrings.h"

#include <QSet>

namespace {

// Each path once: an item not marked as a copy always names its path, a
// marked one only when its path was not named before.
QStringList tagModePathsOnce(const BaseThumbnailView::ItemList& items)
{
    QStringList paths;
    QSet<QString> named;
    for (const BaseThumbnailView::ItemPtr& item : items) {
        const auto* photo = dynamic_cast<const TKROrgThumbnailItem*>(item.get());
        const QString path = item->filePath();
        // A marked item is dropped only on a repeat, so selecting just a copy in a later group
        // still yields the photo's path.
        if (photo && photo->isCopy() && named.contains(path))
            continue;
        named.insert(path);
        paths.append(path);
    }
    return paths;
}

} // namespace

TKROrgThumbnailTagModeView::TKROrgThumbnailTagModeView(QWidget* parent) : TKRCategoryThumbnailView(parent) {}

TKROrgThumbnailTagModeView::~TKROrgThumbnailTagModeView() = default;

std::unique_ptr<TKROrgThumbnailModeView> TKROrgThumbnailTagModeView::makeModeView(TKROrgThumbnailTagModeView** grid)
{
    auto mode = std::make_unique<Mode>();
    if (grid)
        *grid = &mode->grid();
    return mode;
}

QString TKROrgThumbnailTagModeView::noKeywordName()
{
    return platform::localized(QStringLiteral("STR_ORG_NO_KEYWORD"));
}

void TKROrgThumbnailTagModeView::makeThumbnailViewArray()
{
    rebuildCategories();
}

void TKROrgThumbnailTagModeView::addToCategories(const OrgItemPtr& item, ItemList& shown)
{
    if (!passesFilter(item))
        return;
    shown.append(item);
    const QString noKeyword = noKeywordName();
    const QStringList keywords = item->propertyIPTCKeywords().value_or(QStringList());
    // The mark follows the keywords the photo has now.
    item->setIsCopy(keywords.size() >= 2);
    if (keywords.isEmpty()) {
        fileIntoCategory(noKeyword, item, [this] { return m_viewCategoryArray.size(); });
        return;
    }
    OrgItemPtr inHand = item;
    // With keywords A, B and C, the photo itself goes under A, a copy of it under B, and a copy of
    // that copy under C. Each copy inherits the mark, as it is set before copying.
    for (qsizetype k = 0; k < keywords.size(); ++k) {
        if (k > 0) {
            inHand->setIsCopy(true);
            // The copy shares the photo's thumbnail (an implicitly shared image).
            inHand = std::static_pointer_cast<TKROrgThumbnailItem>(inHand->copy());
            shown.append(inHand);
        }
        const QString& keyword = keywords.at(k);
        // Finds where a keyword's group belongs: before the first name that sorts after it, and
        // before the no-keyword group in any case. With groups "Birds", "Trees" and no-keyword,
        // "Cats" gets index 1 and "Zoo" index 2. The callback refers to locals by reference, so it
        // must not be kept beyond this call.
        fileIntoCategory(keyword, inHand, [this, &keyword, &noKeyword]() -> qsizetype {
            for (qsizetype c = 0; c < m_viewCategoryArray.size(); ++c) {
                const QString& name = m_viewCategoryArray.at(c).category();
                if (name == noKeyword || name.compare(keyword, Qt::CaseInsensitive) > 0)
                    return c;
            }
            return m_viewCategoryArray.size();
        });
    }
}

QStringList TKROrgThumbnailTagModeView::allFilePathArray() const
{
    return tagModePathsOnce(viewArray());
}

QStringList TKROrgThumbnailTagModeView::selectedFilePathArray() const
{
    return tagModePathsOnce(selectedThumbnail());
}

void TKROrgThumbnailTagModeView::rotateThumbnail(const QStringList& paths, int degrees)
{
    TKRCategoryThumbnailView::rotateThumbnail(paths, degrees);
    update();
}

void TKROrgThumbnailTagModeView::doneReadImage(const OrgItemPtr& item)
{
    if (!item)
        return;
    const QImage image = item->smallThumbCGImage();
    if (image.isNull())
        return;
    for (const ItemPtr& shown : shownItemsOfPath(item->filePath())) {
        // Items that already have a picture are left alone, so only those still waiting are filled
        // and redrawn.
        if (shown == item || !shown->smallThumbCGImage().isNull())
            continue;
        shown->setSmallThumbCGImage(image);
        drawThumbnailAndInfoString(shown);
    }
}

/*
 * Turns a page into an archive and back. Saving has two steps: archiveSnapshot gathers the page's
 * fields, archives its objects and settles which groups can be written, then encodeSnapshot writes
 * that snapshot without touching the page. Loading runs through initWithCoder, which builds a
 * fresh page or returns null when a part it needs is damaged, and setCashInfo copies such a state
 * into an existing page and makes its board pictures. Groups name their members by position, so
 * objects must be read back in the order they were written. Thumbnail encodings are shared between
 * pages through one locked store.
 */
#include "model/book/TKRPageObject.h"

#include "model/book/TKROrganizerData.h"
#include "model/objects/ObjectsArchive.h"
#include "model/objects/TKRBaseObject.h"
#include "model/objects/TKRGroupObject.h"
#include "platform/HandOver.h"
#include "platform/PngEncoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QHash>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <list>
#include <mutex>

namespace {

// These names are the archive format itself. encodeSnapshot and initWithCoder both use them, so
// renaming one cuts off the value stored under it in archives already written.
const QString kFileIdKey = QStringLiteral("_fileId");
const QString kObjectArrayKey = QStringLiteral("_objectArray");
const QString kPresetRectKey = QStringLiteral("_presetRectForPageObj");
const QString kPaperRatioKey = QStringLiteral("_paperRatio");
const QString kIsFitViewKey = QStringLiteral("_isFitView");
const QString kScaleRatioKey = QStringLiteral("_scaleRatio");
const QString kBasePaperRectKey = QStringLiteral("_basePaperRect");
const QString kOffsetKey = QStringLiteral("_offset");
const QString kThumbnailDataKey = QStringLiteral("_thumbnailData");
const QString kThumbnailSizeKey = QStringLiteral("_thumbnailSize");
const QString kUnitKey = QStringLiteral("_unit");
const QString kOriginPointForPageObjKey = QStringLiteral("_originPointForPageObj");
const QString kGuideLineHKey = QStringLiteral("_guideLineH");
const QString kGuideLineVKey = QStringLiteral("_guideLineV");
const QString kAdsorbToGuideLineKey = QStringLiteral("_adsorbToGuideLine");
const QString kBackColorArrayKey = QStringLiteral("_backColorArray");
const QString kOriginPointKey = QStringLiteral("_originPoint");
const QString kPageNumKey = QStringLiteral("_pageNum");
const QString kOldPageNumKey = QStringLiteral("_oldPageNum");
const QString kEditedKey = QStringLiteral("_edited");
const QString kProofBookEditedKey = QStringLiteral("_proofBookEdited");
const QString kOrganizerDataKey = QStringLiteral("_organizerData");
const QString kBoardImagePathKey = QStringLiteral("_boardImagePath");
const QString kBoardOriginalPathKey = QStringLiteral("_boardOriginalPath");
const QString kIsBoardTemplateImageKey = QStringLiteral("_isBoardTemplateImage");
const QString kGroupObjectKey = QStringLiteral("groupObject");

// Groups are numbered by i and the members inside one group by j, both from 0. Group 0 with two
// members has its angle under groupDegree_0, and its map objectDic_0 holds objectIndex_0,
// isGroup_0, objectIndex_1 and isGroup_1.
QString groupDegreeKey(qsizetype i) { return QStringLiteral("groupDegree_%1").arg(i); }
QString objectDicKey(qsizetype i) { return QStringLiteral("objectDic_%1").arg(i); }
QString objectIndexKey(qsizetype j) { return QStringLiteral("objectIndex_%1").arg(j); }
QString isGroupKey(qsizetype j) { return QStringLiteral("isGroup_%1").arg(j); }

// A page thumbnail is at most 800 pixels a side; anything far larger in an
// archive is damage and is not decoded.
constexpr qint64 kMaxThumbnailPixels = 4096LL * 4096;

QVariantList doubleList(const QList<double>& values)
{
    QVariantList list;
    list.reserve(values.size());
    for (const double v : values)
        list.append(v);
    return list;
}

// Numbers of the list; anything else in it is dropped.
QList<double> decodeDoubleList(const platform::ArchiveDecoder& coder, const QString& key)
{
    QList<double> values;
    for (const QVariant& v : coder.decodeValue(key).toList()) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok && v.typeId() != QMetaType::QString && v.typeId() != QMetaType::Bool)
            values.append(d);
    }
    return values;
}

// Returns a null image for empty, unreadable or oversized data, so a bad thumbnail does not stop
// the page from loading.
QImage decodeThumbnail(const QByteArray& png)
{
    if (png.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(png);
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    // The size comes from the image header, before any pixels are decoded. The product is taken in
    // 64 bits so that large sides cannot overflow it: 5000 by 4000 is 20,000,000 pixels and is
    // refused, as the limit is 16,777,216.
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxThumbnailPixels)
        return {};
    return reader.read();
}

// A page's recovery file is written again after each spell of edits and
// whenever its window closes, but its thumbnail seldom changes between two
// writes, and a book's blank pages share one picture: encoding it each time
// was most of what the writes cost. The last few encodings are kept and
// handed out again for a thumbnail of the same pixels and properties, so the
// file is the same, byte for byte. Any thread (each album writes on its own).
class ThumbnailPngs {
public:
    // Looks for a kept encoding and encodes on a miss. The thumbnail must not be null;
    // encodeSnapshot checks that before calling.
    QByteArray encoded(const QImage& thumbnail)
    {
        // Hashed before the lock is taken, so other threads do not wait for it. The hash covers
        // the raw buffer with any padding at the row ends; equal pictures with different padding
        // merely miss and are encoded again.
        const size_t hash = qHashBits(thumbnail.constBits(), size_t(thumbnail.sizeInBytes()));
        {
            const std::lock_guard lock(m_mutex);
            const auto kept = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& k) {
                // The cheap hash comparison goes first, and the full comparison then rules out two
                // different pictures with the same hash.
                return k.hash == hash && sameEncoding(k.image, thumbnail);
            });
            if (kept != m_kept.end()) {
                // Moves the entry to the front without copying it. The iterator stays valid after
                // a splice, so the PNG can still be read through it.
                m_kept.splice(m_kept.begin(), m_kept, kept);
                return kept->png;
            }
        }
        // Encoding runs without the lock so that one slow picture does not hold up other threads.
        // Two threads may therefore encode the same picture at once and both keep it, which costs
        // a place in the list but gives the same bytes.
        QByteArray png = platform::PngEncoder::encode(thumbnail, {}, platform::PngEncoder::Effort::Fast);
        // A failed encoding is not kept, so the next call for this picture tries again.
        if (png.isEmpty())
            return png;
        const std::lock_guard lock(m_mutex);
        // The kept image shares its pixels with the caller's until one of them is changed, so this
        // normally copies no picture.
        m_kept.push_front({hash, thumbnail, png});
        // New and reused entries go to the front, so the one at the back is the least recently
        // used. The list reaches five entries for a moment and drops back to four.
        if (m_kept.size() > kKept)
            m_kept.pop_back();
        return png;
    }

private:
    // What the PNG holds besides the pixels is compared as well.
    static bool sameEncoding(const QImage& a, const QImage& b)
    {
        return a == b && a.dotsPerMeterX() == b.dotsPerMeterX() && a.dotsPerMeterY() == b.dotsPerMeterY()
            && a.colorSpace() == b.colorSpace() && a.text() == b.text();
    }

    // An 800-pixel thumbnail is under 2 MB; a book's pages seldom show more
    // than a few distinct pictures between two writes.
    static constexpr size_t kKept = 4;
    struct Kept {
        size_t hash;
        QImage image;
        QByteArray png;
    };
    // Guards m_kept, both its order and its entries; even a hit changes the order.
    std::mutex m_mutex;
    std::list<Kept> m_kept;
};

ThumbnailPngs& thumbnailPngs()
{
    // Created on first use, which the language makes thread-safe, and then shared by all pages.
    static ThumbnailPngs pngs;
    return pngs;
}

// A ratio the view divides by: a value that is not positive reads as the
// fresh page's.
double positiveOr(float value, double fallback) { return value > 0 ? double(value) : fallback; }

} // namespace

// Takes everything encodeSnapshot needs, so that the encoding itself no longer reads the page. The
// objects are archived here for the same reason: the snapshot holds their encoded form and no
// references to the live objects.
TKRPageObject::ArchiveSnapshot TKRPageObject::archiveSnapshot() const
{
    ArchiveSnapshot s;
    // The lists get buffers of their own: the page changes its own in place.
    s.fileId = m_fileId;
    // Position of each object in the list, looked up by address. Groups hold pointers to their
    // members, while the archive can name them by number alone.
    QHash<const objects::PlacedObject*, qint64> objectIndex;
    s.objects.reserve(m_objectArray.size());
    for (qsizetype i = 0; i < m_objectArray.size(); ++i) {
        objectIndex.insert(m_objectArray.at(i).get(), i);
        s.objects.append(m_objectArray.at(i)->archive());
    }
    s.presetRect = m_presetRect;
    s.paperRatio = m_paperRatio;
    s.isFitView = m_isFitView;
    s.scaleRatio = m_scaleRatio;
    s.basePaperRect = m_basePaperRect;
    s.offset = m_offset;
    s.thumbnail = m_thumbnailData;
    s.thumbnailSize = m_thumbnailSize;
    s.unit = m_unit;
    s.originPoint = m_originPoint;
    s.guideLineH = platform::ownCopy(m_guideLineH);
    s.guideLineV = platform::ownCopy(m_guideLineV);
    s.adsorbToGuideLine = m_adsorbToGuideLine;
    s.backColors = platform::ownCopy(m_backColorArray);
    s.pageNum = m_pageNum;
    s.oldPageNum = m_oldPageNum;
    // The two edited flags live in the undo manager, not in the page, and initWithCoder puts them
    // back there.
    s.edited = m_undoMan.isEdited();
    s.proofBookEdited = m_undoMan.isProofBookEditFlag();
    s.organizerData.reserve(m_organizerData.size());
    for (const OrganizerDataRef& record : m_organizerData) {
        // Null records are left out, so the archived list can be shorter than the page's.
        if (record)
            s.organizerData.append(record->archive());
    }
    s.boardImagePath = m_boardImagePath;
    s.boardOriginalPath = m_boardOriginalPath;
    s.isBoardTemplateImage = m_isBoardTemplateImage;

    // A group stays only while each member is on the page: an object in the
    // list, or a group that stays itself. Replacing objects can leave groups
    // behind whose members left the list; such groups would not decode.
    QHash<const objects::PlacedObject*, qsizetype> groupIndex;
    for (qsizetype g = 0; g < m_groupObjects.size(); ++g)
        groupIndex.insert(m_groupObjects.at(g).get(), g);
    QList<bool> kept(m_groupObjects.size(), true);
    // Repeats until a pass drops nothing, because dropping one group can invalidate another
    // already checked. If group 0 holds group 1 and group 1 has lost a member, the first pass
    // drops group 1, the second drops group 0 and the third ends the loop. A pass that leads to
    // another has dropped at least one group, so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (qsizetype g = 0; g < m_groupObjects.size(); ++g) {
            if (!kept[g])
                continue;
            for (const auto& member : m_groupObjects.at(g)->containObjects()) {
                const auto nested = groupIndex.constFind(member.get());
                // A member found among the page's groups counts as present while that group is
                // kept; any other member has to be in the object list. A nested group that is no
                // longer in the page's own list is in neither and so counts as missing.
                const bool present = nested != groupIndex.cend() ? kept[*nested] : objectIndex.contains(member.get());
                if (!present) {
                    kept[g] = false;
                    changed = true;
                    break;
                }
            }
        }
    }
    // Numbers the remaining groups without gaps, since the reader uses these numbers as list
    // positions. With groups 0, 1 and 2 and group 1 dropped, group 2 becomes 1. All numbers are
    // known before any member is written, so a nested group may come later than its holder.
    QHash<const objects::PlacedObject*, qint64> keptIndex;
    for (qsizetype g = 0; g < m_groupObjects.size(); ++g) {
        if (kept[g])
            keptIndex.insert(m_groupObjects.at(g).get(), keptIndex.size());
    }
    for (qsizetype g = 0; g < m_groupObjects.size(); ++g) {
        if (!kept[g])
            continue;
        ArchiveSnapshot::Group group;
        group.degree = m_groupObjects.at(g)->rotateDegree();
        for (const auto& member : m_groupObjects.at(g)->containObjects()) {
            // A member that is not a kept group is sure to be in objectIndex after the pruning
            // above. Without that pruning, value() would give 0 for an unknown member and quietly
            // name the first object instead.
            const auto nested = keptIndex.constFind(member.get());
            if (nested != keptIndex.cend())
                group.members.append({*nested, true});
            else
                group.members.append({objectIndex.value(member.get()), false});
        }
        s.groups.append(group);
    }
    return s;
}

// Works from the snapshot alone. The one thing it shares with other calls is the thumbnail store,
// which has its own lock.
void TKRPageObject::encodeSnapshot(const ArchiveSnapshot& s, platform::ArchiveEncoder& coder)
{
    coder.encodeString(kFileIdKey, s.fileId);
    coder.encodeObjectArray(kObjectArrayKey, s.objects);
    objects::encodeRect(coder, kPresetRectKey, s.presetRect);
    coder.encodeDouble(kPaperRatioKey, s.paperRatio);
    coder.encodeBool(kIsFitViewKey, s.isFitView);
    coder.encodeDouble(kScaleRatioKey, s.scaleRatio);
    objects::encodeRect(coder, kBasePaperRectKey, s.basePaperRect);
    objects::encodePoint(coder, kOffsetKey, s.offset);
    // A null thumbnail leaves its key out of the archive.
    if (!s.thumbnail.isNull())
        coder.encodeBytes(kThumbnailDataKey, thumbnailPngs().encoded(s.thumbnail));
    // The size is stored as a point, width in x and height in y; initWithCoder unpacks it the same
    // way.
    objects::encodePoint(coder, kThumbnailSizeKey, QPointF(s.thumbnailSize.width(), s.thumbnailSize.height()));
    coder.encodeInt64(kUnitKey, s.unit);
    objects::encodePoint(coder, kOriginPointForPageObjKey, s.originPoint);
    coder.encodeValue(kGuideLineHKey, doubleList(s.guideLineH));
    coder.encodeValue(kGuideLineVKey, doubleList(s.guideLineV));
    coder.encodeBool(kAdsorbToGuideLineKey, s.adsorbToGuideLine);
    QList<platform::ArchiveEncoder> colors;
    colors.reserve(s.backColors.size());
    for (const ColorRGB& color : s.backColors) {
        platform::ArchiveEncoder c(ColorRGB::archiveClassName());
        color.encodeWithCoder(c);
        colors.append(c);
    }
    coder.encodeObjectArray(kBackColorArrayKey, colors);
    // The origin goes out a second time under this key. initWithCoder reads both and keeps this
    // one, so the two must be written from the same value.
    objects::encodePoint(coder, kOriginPointKey, s.originPoint);
    coder.encodeInt64(kPageNumKey, qint32(s.pageNum));
    coder.encodeInt64(kOldPageNumKey, qint32(s.oldPageNum));
    coder.encodeBool(kEditedKey, s.edited);
    coder.encodeBool(kProofBookEditedKey, s.proofBookEdited);
    coder.encodeObjectArray(kOrganizerDataKey, s.organizerData);
    // A null path leaves its key out, and initWithCoder turns a missing key back into a null
    // string. The original path below follows the same rule.
    if (!s.boardImagePath.isNull())
        coder.encodeString(kBoardImagePathKey, s.boardImagePath);
    if (!s.boardOriginalPath.isNull())
        coder.encodeString(kBoardOriginalPathKey, s.boardOriginalPath);
    coder.encodeBool(kIsBoardTemplateImageKey, s.isBoardTemplateImage);

    // The reader takes the number of groups from the size of this map, and the number of members
    // from half the size of a group's own map: three members make six entries. Any extra entry in
    // either map would upset those counts.
    QVariantMap groupObject;
    for (qsizetype i = 0; i < s.groups.size(); ++i) {
        const ArchiveSnapshot::Group& group = s.groups.at(i);
        // The angle is written beside the groupObject map, not inside the group's entry, which
        // keeps that entry at two values per member.
        coder.encodeDouble(groupDegreeKey(i), group.degree);
        QVariantMap members;
        for (qsizetype j = 0; j < group.members.size(); ++j) {
            members.insert(objectIndexKey(j), group.members.at(j).index);
            members.insert(isGroupKey(j), group.members.at(j).isGroup);
        }
        groupObject.insert(objectDicKey(i), members);
    }
    coder.encodeValue(kGroupObjectKey, groupObject);
}

// Takes the snapshot and encodes it in one go, on the calling thread.
void TKRPageObject::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    encodeSnapshot(archiveSnapshot(), coder);
}

platform::ArchiveEncoder TKRPageObject::archive() const
{
    platform::ArchiveEncoder coder(kClassName);
    encodeWithCoder(coder);
    return coder;
}

// Adds the page, organizer record and colour class names to those of the objects. The set has to
// keep up with the kinds of record that encodeSnapshot writes.
QSet<QString> TKRPageObject::archiveClasses()
{
    QSet<QString> classes = TKRBaseObject::archiveClasses();
    classes.insert(kClassName);
    classes.insert(TKROrganizerData::archiveClassName());
    classes.insert(ColorRGB::archiveClassName());
    return classes;
}

// Fills a new page and returns it only when decoding reaches the end; an early null discards the
// half-filled page. Small damage is tolerated: a ratio that is not positive keeps the new page's
// value, a bad thumbnail becomes null and guide line entries that are not numbers are dropped.
std::shared_ptr<TKRPageObject> TKRPageObject::initWithCoder(const platform::ArchiveDecoder& coder)
{
    if (coder.className() != kClassName)
        return nullptr;
    auto page = std::make_shared<TKRPageObject>();
    TKRPageObject& p = *page;

    p.m_fileId = coder.decodeString(kFileIdKey);
    for (const platform::ArchiveDecoder& object : coder.decodeObjectArray(kObjectArrayKey)) {
        ObjectRef decoded = TKRBaseObject::objectWithCoder(object);
        // One bad object fails the whole page. Skipping it would shift the positions of the
        // objects after it, and groups would then pick up the wrong members.
        if (!decoded)
            return nullptr;
        p.m_objectArray.append(decoded);
    }
    p.m_presetRect = objects::decodeRect(coder, kPresetRectKey);
    // The fallback is read before the assignment, so it is still the value the page was
    // constructed with. NaN fails the test for a positive value too and also ends up with the
    // fallback.
    p.m_paperRatio = positiveOr(coder.decodeFloat(kPaperRatioKey), p.m_paperRatio);
    p.m_isFitView = coder.decodeBool(kIsFitViewKey);
    p.m_scaleRatio = positiveOr(coder.decodeFloat(kScaleRatioKey), p.m_scaleRatio);
    p.m_basePaperRect = objects::decodeRect(coder, kBasePaperRectKey);
    p.m_offset = objects::decodePoint(coder, kOffsetKey);
    p.m_thumbnailData = decodeThumbnail(coder.decodeBytes(kThumbnailDataKey));
    const QPointF thumbnailSize = objects::decodePoint(coder, kThumbnailSizeKey);
    p.m_thumbnailSize = QSizeF(thumbnailSize.x(), thumbnailSize.y());
    p.m_unit = qint32(coder.decodeInt64(kUnitKey));
    p.m_originPoint = objects::decodePoint(coder, kOriginPointForPageObjKey);
    p.m_guideLineH = decodeDoubleList(coder, kGuideLineHKey);
    p.m_guideLineV = decodeDoubleList(coder, kGuideLineVKey);
    p.m_adsorbToGuideLine = coder.decodeBool(kAdsorbToGuideLineKey);
    for (const platform::ArchiveDecoder& color : coder.decodeObjectArray(kBackColorArrayKey)) {
        if (color.className() != ColorRGB::archiveClassName())
            return nullptr;
        p.m_backColorArray.append(ColorRGB(color));
    }
    // The later key wins: both hold the ruler origin.
    p.m_originPoint = objects::decodePoint(coder, kOriginPointKey);
    p.m_pageNum = qint32(coder.decodeInt64(kPageNumKey));
    p.m_oldPageNum = qint32(coder.decodeInt64(kOldPageNumKey));
    p.m_undoMan.setEdited(coder.decodeBool(kEditedKey));
    p.m_undoMan.setProofBookEditFlag(coder.decodeBool(kProofBookEditedKey));
    for (const platform::ArchiveDecoder& record : coder.decodeObjectArray(kOrganizerDataKey)) {
        if (record.className() != TKROrganizerData::archiveClassName())
            return nullptr;
        p.m_organizerData.append(std::make_shared<TKROrganizerData>(TKROrganizerData::initWithCoder(record)));
    }
    const auto text = [&coder](const QString& key) {
        return coder.containsKey(key) ? coder.decodeString(key) : QString();
    };
    // The board pictures are made by the page that takes this state over:
    // decoding them here, without the page's size, would be wasted.
    p.m_boardImagePath = text(kBoardImagePathKey);
    p.m_boardOriginalPath = text(kBoardOriginalPathKey);
    p.m_isBoardTemplateImage = coder.decodeBool(kIsBoardTemplateImageKey);

    // Every group exists before members are resolved, so a nested group may
    // come before or after the group holding it.
    const QVariantMap groupObject = coder.decodeValue(kGroupObjectKey).toMap();
    GroupList groups;
    groups.reserve(groupObject.size());
    for (qsizetype i = 0; i < groupObject.size(); ++i)
        groups.append(std::make_shared<TKRGroupObject>());
    QSet<const objects::PlacedObject*> grouped;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        // A missing entry reads as an empty map and so as a group without members, which
        // setContainObjects below can accept or refuse.
        const QVariantMap entry = groupObject.value(objectDicKey(i)).toMap();
        TKRGroupObject::MemberList members;
        for (qsizetype j = 0; j < entry.size() / 2; ++j) {
            // Stays false when the index is missing or is not a number, and the page is then
            // rejected.
            bool ok = false;
            const qint64 index = entry.value(objectIndexKey(j)).toLongLong(&ok);
            const bool isGroup = entry.value(isGroupKey(j)).toBool();
            // The same number can mean an object or a group, so the limit depends on the flag.
            // With five objects and two groups, index 3 is valid for an object and out of range
            // for a group.
            const qsizetype count = isGroup ? groups.size() : p.m_objectArray.size();
            if (!ok || index < 0 || index >= count)
                return nullptr;
            TKRGroupObject::Member member = isGroup ? TKRGroupObject::Member(groups.at(index))
                                                    : TKRGroupObject::Member(p.m_objectArray.at(index));
            // A member belongs to one group only; this also keeps the groups
            // from forming a ring.
            if (grouped.contains(member.get()))
                return nullptr;
            grouped.insert(member.get());
            members.append(member);
        }
        if (!groups.at(i)->setContainObjects(members))
            return nullptr;
        groups.at(i)->setRotateDegree(coder.decodeFloat(groupDegreeKey(i)));
    }
    p.m_groupObjects = groups;
    return page;
}

// Copies the archived state of another page into this one. The lists copy references, so both
// pages then share the same objects, groups and organizer records. Of the undo manager, just the
// two edited flags are taken over; this page's undo steps are not replaced here.
void TKRPageObject::setCashInfo(const TKRPageObject& page)
{
    m_fileId = page.m_fileId;
    m_objectArray = page.m_objectArray;
    m_presetRect = page.m_presetRect;
    m_paperRatio = page.m_paperRatio;
    m_isFitView = page.m_isFitView;
    m_scaleRatio = page.m_scaleRatio;
    m_basePaperRect = page.m_basePaperRect;
    m_offset = page.m_offset;
    m_backColorArray = page.m_backColorArray;
    m_guideLineH = page.m_guideLineH;
    m_guideLineV = page.m_guideLineV;
    m_organizerData = page.m_organizerData;
    m_groupObjects = page.m_groupObjects;
    m_adsorbToGuideLine = page.m_adsorbToGuideLine;
    m_originPoint = page.m_originPoint;
    m_thumbnailData = page.m_thumbnailData;
    m_thumbnailSize = page.m_thumbnailSize;
    m_unit = page.m_unit;
    m_pageNum = page.m_pageNum;
    m_oldPageNum = page.m_oldPageNum;
    m_undoMan.setEdited(page.m_undoMan.isEdited());
    m_undoMan.setProofBookEditFlag(page.m_undoMan.isProofBookEditFlag());
    m_boardImagePath = page.m_boardImagePath;
    m_boardOriginalPath = page.m_boardOriginalPath;
    m_isBoardTemplateImage = page.m_isBoardTemplateImage;
    // Has to come after the board path is copied, because it loads from that path. It uses this
    // page's own paper size and colour space, and clears the path again if the picture cannot be
    // loaded.
    loadBoardImages();
}

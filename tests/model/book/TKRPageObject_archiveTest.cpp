/*
 * Writes pages to archive bytes and reads them back, to pin down what survives, in what form, and
 * which bytes are refused. A page is filled through its setters, encoded in memory, and decoded
 * through the page's own list of permitted classes; the decoded page is then compared with the
 * source or handed to a live page. Group membership is checked through object indexes, because the
 * archive stores members as positions in the object and group lists. Damaged input is built by
 * hand with the encoder, and reading it must yield a null page rather than a partly filled one.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "model/book/TKROrganizerData.h"
#include "model/objects/TKRGroupObject.h"

#include <QCborMap>
#include <QCborValue>
#include <QImage>

#include <map>
#include <string>

using namespace pagefixtures;

namespace {

// Gives null both when the bytes or their classes are refused and when the page rejects the
// decoded content, so a null result does not tell which of the two steps failed.
std::shared_ptr<TKRPageObject> decode(const QByteArray& bytes)
{
    const auto coder = platform::ArchiveDecoder::fromData(bytes, TKRPageObject::archiveClasses());
    return coder ? TKRPageObject::initWithCoder(*coder) : nullptr;
}

std::shared_ptr<TKRPageObject> pageRoundTrip(const TKRPageObject& page) { return decode(page.archive().encodedData()); }

// The cache path is derived from the given path, so records with different paths differ in two
// fields and a swapped pair would be noticed.
std::shared_ptr<TKROrganizerData> record(const QString& original, qint64 rotation)
{
    auto r = std::make_shared<TKROrganizerData>();
    r->setOriginalPath(original);
    r->setCachePath(original + QStringLiteral(".cache"));
    r->setRotation(rotation);
    return r;
}

// The list indexes of the group's leaves on the page.
QList<qint64> leafIndexes(const TKRPageObject& page, const TKRGroupObject& group)
{
    QList<qint64> indexes;
    // The order follows allObjects(), so comparisons with the result check the sequence of the
    // leaves as well as their membership.
    for (const auto& leaf : group.allObjects())
        indexes.append(page.indexOfObject(leaf.get()));
    return indexes;
}

using PageArchive = PageTest;

} // namespace

TEST_F(PageArchive, RoundTripKeepsTheEditingState)
{
    const auto box = photoBox();
    const auto s = shape();
    const auto t = text();
    place(box, s, t);
    page->setFileId(QStringLiteral("F1"));
    page->setGuideLineH({1000, 2500.5});
    page->setGuideLineV({3000});
    page->setAdsorbToGuideLine(true);
    page->setBackColorArray({ColorRGB(200, 10, 10)});
    page->setUnitType(TKRPageObject::Inch);
    page->setOriginPoint(QPointF(12.5, 7));
    page->setPageNum(4);
    page->setOldPageNum(6);
    // One third has no exact binary form, so narrowing it to single precision changes the value
    // and the check below can see it.
    page->setScaleRatio(1.0 / 3);
    page->setEditFlag();
    page->setProofBookEditFlag();
    page->setOrganizerData({record(QStringLiteral("/p/a.jpg"), 90), record(QStringLiteral("/p/b.jpg"), 0)});
    // This has to be a real picture, because the live page further down loads it for its tiling.
    // The other board path is only compared as text.
    const QString board = boxtest::writePng(QStringLiteral("board.png"), 20, 10);
    page->setBoardFirst(board, QStringLiteral("/orig/board.png"), true, true);
    QImage thumbnail(80, 56, QImage::Format_ARGB32);
    thumbnail.fill(Qt::blue);
    page->setThumbnailData(thumbnail);

    const auto decoded = pageRoundTrip(*page);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->getFileId(), QStringLiteral("F1"));
    ASSERT_EQ(decoded->objectCount(), 3);
    EXPECT_EQ(decoded->getObjectArray().at(0)->objectType(), TKRBaseObject::BoxType);
    EXPECT_EQ(decoded->getObjectArray().at(1)->getRect(), s->getRect());
    EXPECT_EQ(decoded->getObjectArray().at(2)->objectType(), TKRBaseObject::TextType);
    EXPECT_EQ(decoded->getGuideLineH(), (QList<double>{1000, 2500.5}));
    EXPECT_EQ(decoded->getGuideLineV(), QList<double>{3000});
    EXPECT_TRUE(decoded->isAdsorbToGuideLine());
    // One colour was set, yet two are expected back: the second area is white.
    EXPECT_EQ(decoded->getBackColorArray(), (QList<ColorRGB>{ColorRGB(200, 10, 10), ColorRGB::whiteColorRGB()}));
    EXPECT_EQ(decoded->getUnitType(), TKRPageObject::Inch);
    EXPECT_EQ(decoded->originPoint(), QPointF(12.5, 7));
    EXPECT_EQ(decoded->getPageNum(), 4);
    EXPECT_EQ(decoded->getOldPageNum(), 6);
    EXPECT_TRUE(decoded->isEdited());
    EXPECT_TRUE(decoded->isProofBookEditFlag());
    // Ratios come back in single precision.
    EXPECT_EQ(decoded->getScaleRatio(), double(float(1.0 / 3)));
    // The source ratio is narrowed the same way before comparing; the full double could differ in
    // its last digits.
    EXPECT_EQ(decoded->getpaperRatio(), double(float(page->getpaperRatio())));
    ASSERT_EQ(decoded->organizerData().size(), 2);
    // Dereferenced on both sides to compare the records' contents; the shared pointers themselves
    // belong to different pages.
    EXPECT_EQ(*decoded->organizerData().at(0), *page->organizerData().at(0));
    EXPECT_EQ(decoded->getBoardImagePath(), board);
    EXPECT_EQ(decoded->getBoardOriginalPath(), QStringLiteral("/orig/board.png"));
    EXPECT_TRUE(decoded->isBoardTemplateImage());
    EXPECT_EQ(decoded->thumbnailData().size(), thumbnail.size());
    EXPECT_EQ(decoded->getThumbnailSize(), page->getThumbnailSize());

    // A live page takes the state over; its geometry stays its own and it
    // tiles the board for itself.
    TKRPageObject live(2, pageInfo(), nullptr);
    live.setCashInfo(*decoded);
    // The lists hold shared pointers, so equality here means that the live page refers to the very
    // same objects, not to copies of them.
    EXPECT_EQ(live.getObjectArray(), decoded->getObjectArray());
    EXPECT_EQ(live.getPageWidth(), 2540);
    EXPECT_FALSE(live.getDrawBoardImage().isNull());
    EXPECT_TRUE(live.isEdited());
    EXPECT_TRUE(live.isAdsorbToGuideLine());
    EXPECT_EQ(live.getPageNum(), 4);
    // Its lists are its own to change.
    live.setGuideLineH(live.getGuideLineH() + QList<double>{4000});
    live.setOrganizerData({live.organizerData().at(1)});
    // The objects are shared but the list is not: adding a fourth one here must leave the decoded
    // page at three.
    live.addObject(shape());
    EXPECT_EQ(decoded->getGuideLineH().size(), 2);
    EXPECT_EQ(decoded->organizerData().size(), 2);
    EXPECT_EQ(decoded->objectCount(), 3);
}

TEST_F(PageArchive, EachWriteCarriesTheThumbnailThePageShowsThen)
{
    QImage blank(120, 80, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    // copy() gives each picture its own pixel data, so blank stays white for the later entries.
    // The format is premultiplied, where no colour channel may exceed alpha; the half-transparent
    // entry respects this with red 100 under alpha 128.
    const auto marked = [&](int x, QRgb colour) {
        QImage i = blank.copy();
        i.setPixel(x, 40, colour);
        return i;
    };
    QImage finer = blank.copy();
    // Only the resolution changes, the pixels stay white. A thumbnail reused on the strength of
    // equal pixels alone would come back with the wrong dots per metre.
    finer.setDotsPerMeterX(11811);
    // The same white pixels without an alpha channel, so this entry differs from blank in format
    // only.
    QImage opaque = blank.convertToFormat(QImage::Format_RGB32);
    // Rewrites of one page alternate between pictures that differ in one
    // pixel, in their resolution or only in their format, and come back to
    // earlier ones.
    const struct {
        const char* name;
        QImage thumbnail;
    } writes[] = {
        {"blank", blank},
        {"one red pixel", marked(7, qRgb(255, 0, 0))},
        {"blank again, another image of the same pixels", blank.copy()},
        {"the red pixel elsewhere", marked(8, qRgb(255, 0, 0))},
        {"a finer resolution", finer},
        {"opaque", opaque},
        {"a half-transparent pixel", marked(7, qRgba(100, 0, 0, 128))},
        {"one red pixel again", marked(7, qRgb(255, 0, 0))},
    };
    std::map<std::string, QByteArray> written;
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        page->setThumbnailData(w.thumbnail);
        const QByteArray bytes = page->archive().encodedData();
        const auto decoded = decode(bytes);
        ASSERT_TRUE(decoded);
        // The premultiplied sources are expected back as plain ARGB32, while the opaque one stays
        // RGB32: the alpha channel decides, not the exact source format.
        EXPECT_EQ(decoded->thumbnailData().format(), w.thumbnail.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                                   : QImage::Format_RGB32);
        // The source is converted first because the formats may differ, as with premultiplied
        // against plain ARGB32, although the picture is the same.
        EXPECT_EQ(decoded->thumbnailData(), w.thumbnail.convertToFormat(decoded->thumbnailData().format()));
        EXPECT_EQ(decoded->thumbnailData().dotsPerMeterX(), w.thumbnail.dotsPerMeterX());

        // The same picture gives the same file, byte for byte.
        const std::string name = w.name;
        // Cuts the name at " again" to find the earlier entry with the same picture: "one red
        // pixel again" becomes "one red pixel". Without that word find() returns npos, substr()
        // keeps the whole name, and nothing is stored under it yet, so no comparison takes place.
        const std::string again = name.substr(0, name.find(" again"));
        if (written.count(again)) {
            // Holds only if encoding is repeatable and nothing from the pictures written in
            // between lingers in the output.
            EXPECT_EQ(bytes, written[again]);
        }
        written[name] = bytes;
    }
}

TEST_F(PageArchive, KeysAreWrittenInTheirOrder)
{
    const auto objects = shapes(2);
    page->addGroupObject(TKRGroupObject::initWithObjectArray({objects.at(0), objects.at(1)}));
    page->setBoardFirst(boxtest::writePng(QStringLiteral("board.png"), 4, 4), QStringLiteral("/b.png"), false, true);
    page->setThumbnailData(QImage(8, 8, QImage::Format_ARGB32));

    // QCborMap keeps the entries in the order of the stream, which is what makes the order
    // testable. A missing "$data" entry would give an empty map and fail the comparison below.
    const QCborMap data = QCborValue::fromCbor(page->archive().encodedData()).toMap().value(QStringLiteral("$data")).toMap();
    QStringList keys;
    for (auto it = data.cbegin(); it != data.cend(); ++it)
        keys.append(it.key().toString());
    // The list is exact, so adding, dropping or moving a key in the page's encoder needs the same
    // change here. The number in groupDegree_0 is the position of the page's single group.
    EXPECT_EQ(keys, (QStringList{"_fileId", "_objectArray", "_presetRectForPageObj", "_paperRatio", "_isFitView",
                                 "_scaleRatio", "_basePaperRect", "_offset", "_thumbnailData", "_thumbnailSize",
                                 "_unit", "_originPointForPageObj", "_guideLineH", "_guideLineV",
                                 "_adsorbToGuideLine", "_backColorArray", "_originPoint", "_pageNum", "_oldPageNum",
                                 "_edited", "_proofBookEdited", "_organizerData", "_boardImagePath",
                                 "_boardOriginalPath", "_isBoardTemplateImage", "groupDegree_0", "groupObject"}));
}

TEST_F(PageArchive, NestedGroupsSurviveInEitherListOrder)
{
    for (const bool innerFirst : {true, false}) {
        SCOPED_TRACE(innerFirst ? "inner group listed first" : "outer group listed first");
        // Each pass starts on a new page, so the group count and the indexes below belong to this
        // pass alone.
        page = std::make_unique<TKRPageObject>(0, pageInfo(), nullptr);
        const auto objects = shapes(3);
        const auto inner = TKRGroupObject::initWithObjectArray({objects.at(0), objects.at(1)});
        const auto outer = TKRGroupObject::initWithObjectArray({inner, objects.at(2)});
        inner->setRotateDegree(12.3);
        outer->setRotateDegree(45);
        for (const auto& group : innerFirst ? QList{inner, outer} : QList{outer, inner})
            page->addGroupObject(group);

        const auto decoded = pageRoundTrip(*page);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->groupObjects().size(), 2);
        // Decoding keeps the list order: with the inner group first it sits at 0 and the outer at
        // 1, otherwise the other way round.
        const auto& decodedOuter = decoded->groupObjects().at(innerFirst ? 1 : 0);
        const auto& decodedInner = decoded->groupObjects().at(innerFirst ? 0 : 1);
        ASSERT_EQ(decodedOuter->containObjects().size(), 2);
        // A pointer comparison: the outer group must hold the same group instance that the page
        // lists, not a second copy of it.
        EXPECT_EQ(decodedOuter->containObjects().at(0), decodedInner);
        // The leaves are gathered through the nested group, 0 and 1 from the inner one and then 2
        // from the outer group itself.
        EXPECT_EQ(leafIndexes(*decoded, *decodedOuter), (QList<qint64>{0, 1, 2}));
        EXPECT_EQ(leafIndexes(*decoded, *decodedInner), (QList<qint64>{0, 1}));
        // Degrees are stored in single precision too. 12.3 changes when narrowed, whereas 45 is
        // exact and can be compared directly below.
        EXPECT_EQ(decodedInner->rotateDegree(), double(float(12.3)));
        EXPECT_EQ(decodedOuter->rotateDegree(), 45);
    }
}

TEST_F(PageArchive, GroupsThatLostMembersAreLeftOutAndEmptyGroupsStay)
{
    const auto objects = shapes(4);
    const auto gone = shape();
    // A group holding an object no longer on the page, and one holding that group.
    const auto broken = TKRGroupObject::initWithObjectArray({objects.at(0), gone});
    // Its direct shape is still on the page, but it must go as well because its other member, the
    // broken group, is left out.
    const auto holding = TKRGroupObject::initWithObjectArray({broken, objects.at(1)});
    const auto intact = TKRGroupObject::initWithObjectArray({objects.at(2), objects.at(3)});
    const auto empty = std::make_shared<TKRGroupObject>();
    for (const auto& group : {broken, holding, intact, empty})
        page->addGroupObject(group);

    const auto decoded = pageRoundTrip(*page);
    ASSERT_TRUE(decoded);
    // Of the four groups, intact and empty remain and close up to positions 0 and 1. An empty
    // group has lost no member, so it is kept.
    ASSERT_EQ(decoded->groupObjects().size(), 2);
    EXPECT_EQ(leafIndexes(*decoded, *decoded->groupObjects().at(0)), (QList<qint64>{2, 3}));
    EXPECT_TRUE(decoded->groupObjects().at(1)->containObjects().isEmpty());
}

TEST_F(PageArchive, DamagedArchivesGiveNoPage)
{
    // Describes a group with a single member, numbered 0. The flag tells whether the index counts
    // in the page's group list or in its object list.
    const auto member = [](qint64 index, bool isGroup) {
        return QVariantMap{{"objectIndex_0", index}, {"isGroup_0", isGroup}};
    };
    struct Case {
        const char* name;
        QVariantMap groups;
        bool recordAsObject = false;
    };
    // Every case gets two shapes, so valid object indexes are 0 and 1, and 2 is the first one past
    // the end. With one group only group index 0 exists, so 1 is out of range and 0 makes the
    // group its own member.
    const Case cases[] = {
        {"member index past the objects", {{"objectDic_0", member(2, false)}}},
        {"negative member index", {{"objectDic_0", member(-1, false)}}},
        {"group index past the groups", {{"objectDic_0", member(1, true)}}},
        {"a group inside itself", {{"objectDic_0", member(0, true)}}},
        {"an object in two groups", {{"objectDic_0", member(0, false)}, {"objectDic_1", member(0, false)}}},
        {"two groups inside each other", {{"objectDic_0", member(1, true)}, {"objectDic_1", member(0, true)}}},
        {"a record among the objects", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ArchiveEncoder coder(TKRPageObject::kClassName);
        QList<platform::ArchiveEncoder> objects{shape()->archive(), shape()->archive()};
        if (c.recordAsObject)
            objects.append(TKROrganizerData().archive());
        coder.encodeObjectArray(QStringLiteral("_objectArray"), objects);
        coder.encodeValue(QStringLiteral("groupObject"), c.groups);
        EXPECT_EQ(decode(coder.encodedData()), nullptr);
    }

    // Classes outside the page's own and cut-off bytes never reach the page.
    platform::ArchiveEncoder foreign(TKRPageObject::kClassName);
    foreign.encodeObjectArray(QStringLiteral("_objectArray"), {platform::ArchiveEncoder(QStringLiteral("NSTask"))});
    EXPECT_EQ(decode(foreign.encodedData()), nullptr);
    const QByteArray bytes = page->archive().encodedData();
    EXPECT_EQ(decode(bytes.left(bytes.size() / 2)), nullptr);
    // The complete bytes still decode, which shows that the cut caused the null above.
    EXPECT_NE(decode(bytes), nullptr);
}

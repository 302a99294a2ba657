/*
 * Turns the page record in m_pageData into a page object that can be shown and edited. SetPageData
 * hands the work to a PageBuilder, which places the white base, the organizer photos, the objects
 * with their effects, the guides and the groups, in that order. Later stages lean on earlier ones:
 * photo boxes look up organizer photos, and groups name objects by their position on the page.
 * Fonts or sizes that had to be replaced are noted in engine flags, which the loading code reads
 * to warn the user.
 */
#include "project/CProject.h"

#include "foundation/ColorRGB.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/TKROrganizerData.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/FontFaces.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRIllustObject.h"
#include "model/objects/TKRLineObject.h"
#include "model/objects/TKRTextObject.h"
#include "project/EngineUtil.h"
#include "settings/AppDelegateState.h"

#include <QDebug>

#include <algorithm>

namespace {

// What one page may hold; a stored page beyond it loses the rest.
constexpr int kMaxObjects = 255;
// These two limits work inside the total. A page with 120 photo boxes keeps the first 100 that can
// be made, and the objects behind them are still placed; reaching the total ends the loop instead.
constexpr int kMaxPhotoBoxes = 100;
constexpr int kMaxIllustrations = 100;
// Texts below this size are raised to it.
constexpr qint64 kMinFontSize = 6;
// Files from this version on carry the proof state.
constexpr qint64 kVersionProofState = 7;

// The first channel sits in the lowest byte and the bits above the third byte are dropped:
// 0x00FF8040 gives ColorRGB(64, 128, 255).
ColorRGB colorOf(quint32 packed)
{
    return ColorRGB(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}

QString qtText(const std::string& text)
{
    return QString::fromStdString(text);
}

// A line gets a width but no angle, since its direction comes from the end points that
// createObject sets afterwards. The other shapes get their angle here.
QVariantMap shapeAttributes(const TTKRObjectData& object)
{
    QVariantMap attributes;
    attributes.insert(objects::kAppMenuColorRGB, QVariant::fromValue(colorOf(object.color)));
    if (object.type == TTKRObjectData::kLine) {
        attributes.insert(objects::kAppMenuLineWidth, double(object.lineData.width));
        attributes.insert(objects::kAppMenuObjType, int(TTKRObjectData::kLine));
    } else {
        attributes.insert(objects::kAppMenuObjType, int(object.type));
        attributes.insert(objects::kAppMenuAngle, object.rotate);
    }
    return attributes;
}

// The font name and size come in as arguments, not from the record, because createText may have
// replaced either of them.
QVariantMap textAttributes(const TTKRObjectData& object, const QString& fontName, qint64 fontSize)
{
    const TTKRTextData& text = object.textData;
    QVariantMap attributes;
    attributes.insert(objects::kAppMenuFontFamily, fontName);
    attributes.insert(objects::kAppMenuFontSize, fontSize);
    attributes.insert(objects::kAppMenuBoldText, text.bold);
    attributes.insert(objects::kAppMenuItalicText, text.italic);
    attributes.insert(objects::kAppMenuUnderLineText, text.underline);
    attributes.insert(objects::kAppMenuColorRGB, QVariant::fromValue(colorOf(object.color)));
    attributes.insert(objects::kAppMenuAngle, object.rotate);
    attributes.insert(objects::kAppMenuUnderKerning, text.kerning);
    attributes.insert(objects::kAppMenuEqualSpacing, text.equalSpacing);
    // Only text type 1 counts as vertical; other values give false.
    attributes.insert(objects::kAppMenuVerticalText, text.textType == 1);
    attributes.insert(objects::kAppMenuTextAlign, int(text.textMode));
    return attributes;
}

// Name i takes the byte at bit 8 * i, the same order as colorOf: 0x00FF8040 stores 64, 128 and 255
// under the three names.
void insertColor(QVariantMap& dict, const char* const names[3], quint32 packed)
{
    for (int i = 0; i < 3; ++i)
        dict.insert(QLatin1String(names[i]), quint16((packed >> (8 * i)) & 0xFF));
}

// The key is put together from the row and the channel, so row "Red" fills channelmixerRedR,
// channelmixerRedG and channelmixerRedB.
void insertMixRow(QVariantMap& dict, const char* row, const MixColData& mix)
{
    const QString prefix = QStringLiteral("channelmixer") + QLatin1String(row);
    dict.insert(prefix + 'R', double(mix.r));
    dict.insert(prefix + 'G', double(mix.g));
    dict.insert(prefix + 'B', double(mix.b));
}

// The object's stored effects on its image effect; true when one was on. The
// dictionary keeps its keys from one effect to the next.
bool applyEffects(const TTKRObjectData& object, ImageEffect& effect)
{
    // Since the keys pile up, the call for the overlay also sees the drop shadow's entries when
    // both are on. That works as long as no two effects share a key name, which a new effect must
    // keep to.
    QVariantMap dict;
    bool any = false;
    if (object.dropShadow.enable) {
        const DropShadowData& p = object.dropShadow.param;
        dict.insert(QStringLiteral("dropShadowSize"), double(p.size));
        dict.insert(QStringLiteral("dropShadowRange"), double(p.length));
        dict.insert(QStringLiteral("dropShadowAlpha"), double(p.transparency));
        dict.insert(QStringLiteral("dropShadowSpread"), double(p.diffusion));
        dict.insert(QStringLiteral("dropShadowAngles"), double(p.rotate));
        effect.setEffectFromDict(dict, ImageEffect::DropShadow);
        any = true;
    }
    if (object.keyLine.enable) {
        static const char* const names[3] = {"keylineColorR", "keylineColorG", "keylineColorB"};
        insertColor(dict, names, object.keyLine.param.color);
        dict.insert(QStringLiteral("keyLineWidth"), double(object.keyLine.param.width));
        effect.setEffectFromDict(dict, ImageEffect::KeyLine);
        any = true;
    }
    if (object.effect.enable) {
        const EffectData& p = object.effect.param;
        dict.insert(QStringLiteral("toneColorExposure"), double(p.exposure));
        dict.insert(QStringLiteral("toneColorGamma"), p.gamma);
        dict.insert(QStringLiteral("toneColorTone"), double(p.hue));
        dict.insert(QStringLiteral("toneColorColor"), double(p.saturation));
        dict.insert(QStringLiteral("toneColorBright"), double(p.luminance));
        dict.insert(QStringLiteral("toneColorContrust"), double(p.contrast));
        dict.insert(QStringLiteral("toneColorSharpe"), double(p.sharpness));
        // The record holds this switch as a number; anything but 0 turns it on. The monochrome and
        // gradation switches below are read the same way.
        dict.insert(QStringLiteral("toneColorUnify"), p.unify != 0);
        insertMixRow(dict, "Red", p.channelMix.red);
        insertMixRow(dict, "Green", p.channelMix.green);
        insertMixRow(dict, "Blue", p.channelMix.blue);
        insertMixRow(dict, "Gray", p.channelMix.gray);
        dict.insert(QStringLiteral("channelmixerMonochrome"), p.channelMix.monochrome != 0);
        effect.setEffectFromDict(dict, ImageEffect::Tone);
        any = true;
    }
    if (object.overlay.enable) {
        static const char* const names[3] = {"overlayColorR", "overlayColorG", "overlayColorB"};
        const OverlayData& p = object.overlay.param;
        insertColor(dict, names, p.color);
        dict.insert(QStringLiteral("overlayApplyRate"), double(p.application));
        dict.insert(QStringLiteral("overlayIsGradation"), p.gradation != 0);
        dict.insert(QStringLiteral("overlayAngles"), double(p.angle));
        dict.insert(QStringLiteral("overlayGradationRate"), double(p.gradationApplication));
        dict.insert(QStringLiteral("overlayFadeinRate"), double(p.fadeIn));
        effect.setEffectFromDict(dict, ImageEffect::Overlay);
        any = true;
    }
    if (object.transparent.enable) {
        const TransparentData& p = object.transparent.param;
        dict.insert(QStringLiteral("invisibleApplyRate"), double(p.application));
        dict.insert(QStringLiteral("invisibleIsGradation"), p.gradation != 0);
        dict.insert(QStringLiteral("invisibleAngles"), double(p.angle));
        dict.insert(QStringLiteral("invisibleGradationRate"), double(p.gradationApplication));
        dict.insert(QStringLiteral("invisibleFadeinRate"), double(p.fadeIn));
        effect.setEffectFromDict(dict, ImageEffect::Invisible);
        any = true;
    }
    // On false the effect was not touched, and placeObjects does not set it on the object again.
    return any;
}

// The picture's placement in its box, shared by photo boxes and illustrations.
void placePicture(TKRBoxObject& box, const TTKRObjectData& object)
{
    const TTKRPictData& pict = object.pict;
    box.setRect(object.rect);
    box.setRotateDegree(object.rotate);
    // This value is provisional: createIllustration and createPhotoBox both call setFixed again
    // with the record's movable flag once the picture is in place.
    box.setFixed(true);
    box.setImageZoomingInBox(pict.magnification);
    box.setImageRotationDegreeInBox(pict.imageRotate);
    box.setImageOffsetInBox(pict.offset);
    box.setOffsetRotateDegree(pict.offsetRotate);
    box.setTemplateImage(pict.isTemplate);
}

// Matches the index stored in the decoration, not its place in the list. Null entries are passed
// over, the first of several equal indexes wins, and no match gives nullptr. The list keeps
// ownership, so the pointer must not outlive the entry.
const CTKRDecoration* decorationAt(const CProject::DecorationList& list, qint64 index)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [index](const auto& decoration) { return decoration && decoration->index == index; });
    return found == list.end() ? nullptr : found->get();
}

// Builds one page from the engine's page record, a concern per member. The
// record's photo boxes that take an organizer photo get its paths written
// into the record too.
class PageBuilder {
public:
    // The record is the engine's own m_pageData, held by reference, so it must be filled before a
    // builder is made. The event type is loaded once, which keeps a single page under one event
    // even if the shared value changes meanwhile. While a project opens, the engine's save mode
    // decides whether images are linked; for other events OpenAlbumSaveMode() does.
    PageBuilder(CProject& engine, TKRPageObject& page, bool storedThumbnail)
        : m_engine(engine)
        , m_record(engine.m_pageData)
        , m_page(page)
        , m_storedThumbnail(storedThumbnail)
        , m_eventType(CProject::m_nEventType.load())
        , m_opening(m_eventType == CProject::kEventOpenProject)
        , m_isLink((m_opening ? engine.m_nSaveMode : project::Util::OpenAlbumSaveMode()) == project::kModeLinked)
    {
    }

    // The order matters. The organizer photos come before the objects because createPhotoBox
    // searches them, the thumbnail is drawn once the objects are there, and the groups come last
    // because they refer to objects already on the page.
    void build()
    {
        placeWhiteBase();
        if (m_opening)
            placeOrganizerPhotos();
        placeObjects();
        // The thumbnail the file stored shows this content already; drawing it
        // again would decode every photo at full size.
        if (m_engine.m_nSaveMode != project::kModePageSplit && !m_storedThumbnail)
            m_page.setThumbnailData();
        placeGuides();
        // For a version 6 file the three proof values of the page are left as they were.
        if (m_engine.m_nSaveFormatVersion >= kVersionProofState) {
            m_page.setProofBookEditFlag(m_record.proofSystem.update);
            m_page.setOldPageNum(m_record.proofSystem.proofNum);
            m_page.setLastLinkageTime(qtText(m_record.proofSystem.proofTime));
        }
        placeGroups();
        if (m_overLimit)
            qInfo("Object count is over !!");
    }

private:
    void placeWhiteBase()
    {
        m_page.setFileId(qtText(m_record.pageID));
        QList<ColorRGB> fillColors;
        for (const quint32 color : m_record.fillAreaColors)
            fillColors.append(colorOf(color));
        m_page.setBackColorArray(fillColors);
        // Without an original path the page gets no board image, even if the record has a file
        // path.
        if (!m_record.board.originalPath.empty())
            m_page.setBoardFirst(qtText(m_record.board.filePath), qtText(m_record.board.originalPath),
                                 m_record.board.isTemplate, m_isLink);
    }

    // The lookup pairs each organizer photo with the index its page document
    // gave it; only a project's own pages take organizer photos.
    void placeOrganizerPhotos()
    {
        m_page.setBoxTemplateFilePath(qtText(m_record.layoutPath));
        TKRPageObject::OrganizerDataList photos;
        // Gives the lookup a value even when the record lists no photos. For other events it stays
        // empty, and createPhotoBox then keeps the paths of the record.
        m_organizerLookup.emplace();
        for (const CTKROrganizer& entry : m_record.organizers) {
            auto photo = std::make_shared<TKROrganizerData>();
            photo->setOriginalPath(qtText(entry.originalPath));
            photo->setCachePath(qtText(entry.filePath));
            photo->setRotation(entry.rotate);
            photos.append(photo);
            // The page's list and the lookup hold the same photo object, so a box and the
            // organizer agree on its paths.
            m_organizerLookup->emplace_back(entry.index, photo);
        }
        m_page.setOrganizerData(photos);
    }

    // The objects in the record's order, up to what one page may hold.
    void placeObjects()
    {
        // Read once for the page; it decides below whether description objects can be edited.
        const bool testMode = AppDelegateState::sharedInstance().isTestMode();
        int objectCount = 0;
        for (TTKRObjectData& object : m_record.objects) {
            if (object.type == TTKRObjectData::kUnknownType)
                continue;
            // Description objects are placed only while a default page is loaded; elsewhere they
            // are dropped and do not count towards the limits.
            if (object.description && m_eventType != CProject::kEventDefaultPage)
                continue;
            // The count covers objects that were really made, so unknown types and failed
            // creations use up no room. With 255 placed, the next candidate raises the flag and
            // ends the loop.
            if (objectCount >= kMaxObjects) {
                m_overLimit = true;
                break;
            }
            // A full kind leaves out just its own objects, hence continue and not break: a text
            // behind the 101st photo box still gets its place.
            if ((object.type == TTKRObjectData::kPhotoBox && m_photoBoxCount >= kMaxPhotoBoxes)
                || (object.type == TTKRObjectData::kIllustration && m_illustrationCount >= kMaxIllustrations)) {
                m_overLimit = true;
                continue;
            }
            const std::shared_ptr<TKRBaseObject> created = createObject(object);
            if (!created)
                continue;
            ++objectCount;
            // Objects without an image effect skip this; the others get it set again only when a
            // stored effect was applied.
            if (std::shared_ptr<ImageEffect> effect = created->imageEffect()) {
                if (applyEffects(object, *effect))
                    created->setImageEffect(effect);
            }
            created->setIsDescription(object.description);
            // For a description's photo boxes and texts the stored lock is ignored: they are
            // locked in normal use and free in test mode. The rest, including other description
            // objects, follow the record.
            const bool lockedDescription = object.description
                && (object.type == TTKRObjectData::kPhotoBox || object.type == TTKRObjectData::kText);
            created->setLocked(lockedDescription ? !testMode : object.lock);
            // Runs last, when geometry, effects and lock are in place, and is told the format
            // version the record came from.
            created->changeCurrentObjectDataFromVersion(int(m_engine.m_nSaveFormatVersion));
        }
    }

    // The record's object is not const because createPhotoBox may write paths into it. A null
    // result, as for types not listed here, makes placeObjects move on without counting.
    std::shared_ptr<TKRBaseObject> createObject(TTKRObjectData& object)
    {
        switch (object.type) {
        case TTKRObjectData::kRectangle:
        case TTKRObjectData::kEllipse: {
            auto created = m_page.createBackShapeObject(object.rect.topLeft(), shapeAttributes(object));
            // Creation takes just the top left corner; the size comes with this call.
            if (created)
                created->setRect(object.rect);
            return created;
        }
        case TTKRObjectData::kLine: {
            auto created = m_page.createBackShapeObject(object.rect.topLeft(), shapeAttributes(object));
            // The cast also gives null when nothing was created, so no separate test is needed. A
            // line takes its end points here in place of a frame.
            if (auto* line = dynamic_cast<TKRLineObject*>(created.get()))
                line->setStartPoint(object.lineData.begin, object.lineData.end);
            return created;
        }
        case TTKRObjectData::kIllustration:
            return createIllustration(object);
        case TTKRObjectData::kPhotoBox:
            return createPhotoBox(object);
        case TTKRObjectData::kText:
            return createText(object);
        default:
            return nullptr;
        }
    }

    std::shared_ptr<TKRBaseObject> createIllustration(const TTKRObjectData& object)
    {
        const TTKRPictData& pict = object.pict;
        auto illustration = m_page.createBackIllustForThumbnail(qtText(pict.filePath), qtText(pict.originalPath),
                                                                QSizeF(double(pict.width), double(pict.height)),
                                                                false, m_isLink);
        if (illustration) {
            placePicture(*illustration, object);
            // Replaces the provisional true from placePicture; a picture marked movable is not
            // fixed.
            illustration->setFixed(!pict.movable);
            ++m_illustrationCount;
        }
        return illustration;
    }

    std::shared_ptr<TKRBaseObject> createPhotoBox(TTKRObjectData& object)
    {
        TTKRPictData& pict = object.pict;
        // The index is compared with the one the page document gave each photo, not used as a list
        // position. With three photos, 0 to 3 pass this first filter, but only an index found in
        // the lookup replaces the paths. A negative index means no organizer photo.
        if (pict.organizerIndex >= 0 && m_organizerLookup && pict.organizerIndex <= m_page.organizerData().size()) {
            const auto found = std::find_if(m_organizerLookup->begin(), m_organizerLookup->end(),
                                            [&](const auto& entry) { return entry.first == pict.organizerIndex; });
            if (found != m_organizerLookup->end()) {
                pict.filePath = found->second->cachePath().toStdString();
                pict.originalPath = found->second->originalPath().toStdString();
            }
        }
        auto box = m_page.createBackImageForThumbnail(qtText(pict.filePath), qtText(pict.originalPath),
                                                      QSizeF(double(pict.width), double(pict.height)), false, m_isLink);
        // A box that could not be made counts neither as a photo box nor as an object.
        if (!box)
            return box;
        placePicture(*box, object);
        box->setImageAutoFit(pict.autoFit);
        box->setRasterization(pict.rasterization);
        decorate(*box, pict);
        // Set after the decoration as well, as the last word on whether the box can be moved.
        box->setFixed(!pict.movable);
        ++m_photoBoxCount;
        return box;
    }

    // The box's mask or sloppy border, found by its index in the engine's lists.
    void decorate(TKRBoxObject& box, const TTKRPictData& pict) const
    {
        // The decoration's file comes from the engine's list, but its original path from the
        // object itself. If the list has no entry with that index, the box stays undecorated, so
        // both lists must be filled before the page is built.
        if (pict.decorationKind == CTKRDecoration::kMask) {
            if (const CTKRDecoration* mask = decorationAt(m_engine.m_stencilArray, pict.decorationIndex)) {
                box.setStencil(qtText(mask->filePath), qtText(pict.decorationOriginalPath), m_isLink);
                box.setStencilTemplateImage(mask->isTemplate);
            }
        } else if (pict.decorationKind == CTKRDecoration::kSloppyBorder) {
            if (const CTKRDecoration* border = decorationAt(m_engine.m_slopyArray, pict.decorationIndex)) {
                box.setSloppyBorder(TKRUtils::sloppyBorderBaseImagePath(), qtText(border->filePath),
                                    qtText(pict.decorationOriginalPath), colorOf(quint32(border->color)), false,
                                    m_isLink);
                box.setSloppyTemplateImage(border->isTemplate);
            }
        }
    }

    std::shared_ptr<TKRBaseObject> createText(const TTKRObjectData& object)
    {
        qint64 fontSize = object.textData.fontSize;
        // In whole numbers this means below 6: a size of 5 becomes 6, while 6 stays. The flag is
        // set on the engine and is not cleared here, so it also affects later texts and the
        // warning after the load.
        if (fontSize <= kMinFontSize - 1) {
            fontSize = kMinFontSize;
            m_engine.m_bFontSizeUnderMin = true;
        }
        QString fontName = qtText(object.textData.fontName);
        // An unknown font is replaced rather than refused, and the flag lets the loading code show
        // one alert for the whole load.
        if (!objects::fontFaceNamed(fontName)) {
            fontName = objects::defaultFontFaceName();
            m_engine.m_bNotAvailableFont = true;
        }
        const QVariantMap attributes = textAttributes(object, fontName, fontSize);
        const QString text = qtText(object.textData.text);
        // Once a text of this load was raised, texts are sized from their
        // attributes rather than fitted to their stored frames.
        std::shared_ptr<TKRTextObject> created = m_engine.m_bFontSizeUnderMin
            ? m_page.createBackTextObjectAt(attributes, text)
            : m_page.createBackTextObjectAt(object.rect, attributes, text);
        // Either way of creating the text ends on the stored frame.
        if (created)
            created->setRect(object.rect);
        return created;
    }

    // The guide lines, and a page copy's ruler origin and zoom.
    void placeGuides()
    {
        for (const TTKRGuideLine& guideLine : m_record.guideLines) {
            // Only the value 1 means horizontal; other values become vertical lines.
            if (guideLine.isHorizontal == 1)
                m_page.addGuideLineH(double(guideLine.locate));
            else
                m_page.addGuideLineV(double(guideLine.locate));
        }
        if (m_eventType == CProject::kEventPageCopy) {
            m_page.setOriginPoint(m_record.guideOrigin);
            m_page.setScaleRatio(m_record.guideScale);
            m_page.setFitRatio(m_record.guideFit);
        }
    }

    void placeGroups()
    {
        for (const CTKRGroup& group : m_record.groups) {
            // Fetched anew for every group, so the reference is not carried across the
            // addGroupObject call of the group before.
            const TKRPageObject::ObjectList& placed = m_page.getObjectArray();
            TKRGroupObject::MemberList members;
            // On a page with five objects, the positions 0, 3, 3 and 9 make a group of two: 9 is
            // out of range and the second 3 is already in.
            for (const qint64 position : group.objectIndices) {
                // Positions name objects that were left out or never were: the
                // group keeps the others, and takes no object twice.
                if (position < 0 || position >= placed.size())
                    continue;
                const auto& object = placed[qsizetype(position)];
                if (!members.contains(object))
                    members.append(object);
            }
            // A group that lost every member is dropped.
            if (members.isEmpty())
                continue;
            if (std::shared_ptr<TKRGroupObject> made = TKRGroupObject::initWithObjectArray(members)) {
                made->setRotateDegree(group.rotate);
                m_page.addGroupObject(made);
            }
        }
    }

    CProject& m_engine;
    CTKRXmlPageData& m_record;
    TKRPageObject& m_page;
    const bool m_storedThumbnail;
    // The next three members depend on this order: m_opening is worked out from m_eventType and
    // m_isLink from m_opening, and members are initialised as declared.
    const qint64 m_eventType;
    const bool m_opening;
    const bool m_isLink;
    std::optional<std::vector<std::pair<qint64, std::shared_ptr<TKROrganizerData>>>> m_organizerLookup;
    int m_photoBoxCount = 0;
    int m_illustrationCount = 0;
    bool m_overLimit = false;
};

} // namespace

// The second argument is not used, and the result is 1 on every path. The content comes from
// m_pageData, which must have been read beforehand.
int CProject::SetPageData(TKRPageObject& page, qint64, bool storedThumbnail)
{
    PageBuilder(*this, page, storedThumbnail).build();
    return 1;
}

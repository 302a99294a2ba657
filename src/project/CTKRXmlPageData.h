#pragma once

#include "project/CTKRDecoration.h"
#include "project/ProjectBookIndexServices.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <string>
#include <vector>

// The page record: one page document as it is read, with every image already a
// plain file (decoded or copied into the cache folder, or linked where it lies).
// Texts are UTF-8. Colours are colour references: red in bits 0-7, green 8-15,
// blue 16-23.
//
//   CTKRXmlPageData& record = engine.m_pageData;   // reused for every page
//   record.payloadMode = engine.m_nSaveMode;       // -1: the document decides
//   record.templateDefault = engine.m_bTemplate;
//   record.folderPath = engine.m_strFolderPath;
//   record.version = fileVersion;
//   record.Clear();
//   record.ReadXMLFile(std::move(pageBytes));
//   ... build the page from record.objects, record.board, ...

// The white base's board image.
struct CTKRBoard {
    std::string originalPath;
    // The image the board is drawn from; empty for none.
    std::string filePath;
    bool isTemplate = false;
    qint32 splitCount = 0;
    // The chunks joined as they arrive; emptied once decoded.
    QByteArray base64Text;
};

// The page's state on the proof server.
struct CTKRProofSystem {
    // The page's "fileID", copied when the proof entry is read.
    std::string pageFileID;
    bool update = false;
    qint64 proofNum = 0;
    std::string proofTime;
    qint64 option = 0;
};

// A photo the organizer allocated to the page.
struct CTKROrganizer {
    qint64 index = 0;
    qint64 rotate = 0;
    // As the document announces it; nothing is sized by it.
    qint64 splitCount = 0;
    std::string originalPath;
    // The photo's file, set when its entry ends.
    std::string filePath;
    // The chunks joined as they arrive.
    QByteArray base64Text;
    // A chunk could not be stored: the text was dropped and the photo is missing.
    bool failed = false;
};

struct CTKRGroup {
    double rotate = 0;
    // Positions of the leaf objects in the page's object list.
    std::vector<qint64> objectIndices;
};

struct TTKRGuideLine {
    qint32 isHorizontal = 0;
    qint64 locate = 0;
};

// ---- The parameter blocks of an object's effects ----

struct DropShadowData {
    qint64 size = 100;
    qint64 length = 10;
    qint64 transparency = 50;
    qint64 diffusion = 5;
    qint64 rotate = -45;
};

struct KeyLineData {
    quint32 color = 0;
    qint64 width = 6;
};

// One output row of the channel mixer, in percent of each input.
struct MixColData {
    qint64 r = 0;
    qint64 g = 0;
    qint64 b = 0;
};

struct ChannelMixData {
    MixColData red{100, 0, 0};
    MixColData green{0, 100, 0};
    MixColData blue{0, 0, 100};
    MixColData gray{100, 100, 100};
    qint64 monochrome = 0;
};

struct EffectData {
    qint64 exposure = 0;
    qint64 saturation = 0;
    qint64 contrast = 0;
    qint64 sharpness = 0;
    double gamma = 1.0;
    qint64 luminance = 0;
    qint64 hue = 0;
    qint64 unify = 0;
    ChannelMixData channelMix;
};

struct OverlayData {
    qint64 gradation = 0;
    quint32 color = 0;
    qint64 application = 50;
    qint64 angle = -45;
    qint64 gradationApplication = 100;
    qint64 fadeIn = 0;
};

struct TransparentData {
    qint64 gradation = 0;
    qint64 application = 50;
    qint64 angle = -45;
    qint64 gradationApplication = 100;
    qint64 fadeIn = 100;
};

// An effect: whether it is on, and its parameters (kept when it is off).
template <class Parameters>
struct TTKREffectRecord {
    bool enable = false;
    Parameters param;
};
using TTKRDropShadowData = TTKREffectRecord<DropShadowData>;
using TTKRKeyLineData = TTKREffectRecord<KeyLineData>;
using TTKREffectData = TTKREffectRecord<EffectData>;
using TTKROverlayData = TTKREffectRecord<OverlayData>;
using TTKRTransparentData = TTKREffectRecord<TransparentData>;

// ---- One placed object ----

// The picture of a photo box or an illustration.
struct TTKRPictData {
    // The page's organizer photo that supplies the image; -1 for none.
    qint64 organizerIndex = -1;
    // The image to load: decoded, copied, linked or as given.
    std::string filePath;
    std::string originalPath;
    qint64 splitCount = 0;
    // Base64 chunks in document order, decoded together when the picture ends.
    QByteArrayList chunks;
    // The box's whole-degree offset rotation of the image.
    qint64 offsetRotate = 0;
    QPointF offset;
    double imageRotate = 0;
    bool movable = true;
    double magnification = 0;
    // The object's own mask (1) or sloppy border (2); -1 for none.
    qint64 decorationKind = -1;
    qint64 decorationIndex = 0;
    // The image's pixel size.
    qint64 width = 0;
    qint64 height = 0;
    bool isTemplate = false;
    bool autoFit = false;
    // A chunk could not be stored: the chunks were dropped and the image is missing.
    bool chunkFailed = false;
    bool rasterization = false;
    std::string decorationOriginalPath;
};

struct TTKRTextData {
    std::string text;
    std::string fontName;
    qint64 fontSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    qint64 kerning = 0;
    bool equalSpacing = false;
    // 0 horizontal, 1 vertical.
    qint32 textType = 0;
    // 0 left (top), 1 centre, 2 right (bottom).
    qint32 textMode = 0;
};

struct TTKRLineData {
    QPointF begin;
    QPointF end;
    qint64 width = 0;
};

struct TTKRObjectData {
    static constexpr qint64 kUnknownType = -1;
    static constexpr qint64 kIllustration = 0;
    static constexpr qint64 kPhotoBox = 1;
    static constexpr qint64 kLine = 2;
    static constexpr qint64 kRectangle = 3;
    static constexpr qint64 kEllipse = 4;
    static constexpr qint64 kText = 5;

    // Mirroring codes.
    static constexpr qint32 kReverseBoth = 0;
    static constexpr qint32 kReverseHorizontal = 1;
    static constexpr qint32 kReverseVertical = 2;
    static constexpr qint32 kReverseNone = 3;

    qint64 type = kUnknownType;
    // Page micrometres, unrotated.
    QRectF rect;
    double rotate = 0;
    bool lock = false;
    // An explanatory object shown only in the editor.
    bool description = false;
    TTKRPictData pict;
    TTKRTextData textData;
    TTKRLineData lineData;
    // Texts, lines and shapes.
    quint32 color = 0;
    qint32 reverse = kReverseNone;
    TTKRDropShadowData dropShadow;
    TTKRKeyLineData keyLine;
    TTKREffectData effect;
    TTKROverlayData overlay;
    TTKRTransparentData transparent;
};

// ---- The record ----

struct CTKRXmlPageData {
    using DecorationList = std::vector<std::shared_ptr<CTKRDecoration>>;

    // Empties the lists (objects, guide lines, decorations, organizer photos,
    // groups, fill-area colours) and the board's paths for the next page;
    // everything else, the caller's inputs included, stays.
    void Clear();
    // Parses the document into the record, taking the bytes over. A parse
    // appends to the lists; a malformed or refused document keeps what was
    // complete before the fault and answers false, so that no caller takes
    // part of a page for the page.
    bool ReadXMLFile(QByteArray bytes);
    // The same for a file.
    bool ReadXMLFile(const QString& path);

    std::string bookFileID;
    std::string pageID;
    std::string pageFileID;
    // Caller: how the images travel, 1 one file, 2 page split, 3 linked,
    // 4 packaged; -1 lets the first image payload of the document decide.
    qint32 payloadMode = -1;
    // Page files: the page's own decoration entries; shared with the engine's lists.
    DecorationList sloppyBorders;
    DecorationList masks;
    std::string layoutPath;
    std::vector<CTKROrganizer> organizers;
    CTKRProofSystem proofSystem;
    std::vector<CTKRGroup> groups;
    CTKRBoard board;
    CBookInfo bookInfo;
    // Caller: the folder of the file being read; packaged images lie below it.
    std::string folderPath;
    std::vector<quint32> fillAreaColors;
    std::vector<TTKRObjectData> objects;
    std::vector<TTKRGuideLine> guideLines;
    // Page copies only: the ruler origin and the canvas's fit and scale.
    QPointF guideOrigin{0, 0};
    double guideScale = 1;
    bool guideFit = false;
    // Caller: the format version of the file (its first byte).
    quint8 version = 0;
    // Caller: the template flag of a payload that does not say.
    bool templateDefault = false;
};

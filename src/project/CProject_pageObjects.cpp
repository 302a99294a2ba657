/*
 * Turns a page's placed objects and its organizer photos into XML text and hands that text to a
 * digest and a file descriptor in step. SaveObjectData drives an ObjectWriter, which builds one
 * object's element at a time and settles how its image travels (embedded, referenced, copied or by
 * organizer entry) before writing the line that says so. SaveOrganizerData writes the photo
 * entries those references point to, so both must number the photos alike. Output order is fixed,
 * because text is passed on as it grows and cannot be changed afterwards. Failures come back as
 * negative codes, and the output is then partial.
 */
#include "project/CProject.h"

#include "foundation/SHA256.h"
#include "foundation/TKRCacheData.h"
#include "foundation/TKRUtils_files.h"
#include "model/book/TKROrganizerData.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/Channelmixer.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRLineObject.h"
#include "model/objects/TKRShapeObject.h"
#include "model/objects/TKRTextObject.h"
#include "platform/FileDescriptors.h"
#include "project/EmbeddedImage.h"
#include "project/EngineFormat.h"
#include "project/EngineUtil.h"
#include "project/PageXmlWriter.h"
#include "project/XmlPageLines.h"
#include "project/XmlPageVocabulary.h"
#include "project/XmlText.h"

#include <QFileInfo>

#include <cmath>

using namespace project::pagewriter;
namespace pagexml = project::pagexml;
using project::Format;
using project::XmlTextValue;

namespace {

// A real that is no number is written as 0 wherever a real format is given.
double finite(double value)
{
    return std::isfinite(value) ? value : 0;
}

// Any nonzero flag counts as on, so 2 and 1 give the same text.
std::string_view enableText(qint64 flag)
{
    return pagexml::FlagText(flag != 0);
}

// How a photo's or illustration's image travels, for its "data" element.
struct ImagePayload {
    // An empty box keeps this default, since imagePayload returns before choosing a format.
    std::string_view formatType = pagexml::kFormatNone;
    std::string originalPath;
    std::string name;
    std::string value;
    // Opened by embed() and read by appendData(), so it has to live in the payload between the two
    // calls.
    project::EmbeddedImage image;
    // The chunks form: base64, even when no chunk could be made.
    bool embedded = false;
    // The box shows no image.
    bool empty = false;
};

// Writes the element text to the digest and the file.
bool emitText(std::string_view text, SHA256& digest, int fileDescriptor)
{
    // The digest takes the text before the write is tried. After a failed write the two no longer
    // agree, which is why the callers stop with a failure code.
    CProject::PushStringData(text, digest);
    return platform::writeAll(fileDescriptor, text);
}

// Hands a document's text on to the digest and the file as it grows, and
// empties it.
project::EmbeddedImage::Flush emitter(SHA256& digest, int fileDescriptor)
{
    // The digest is captured by reference and must outlive the returned function; the descriptor
    // is captured by value. The text is emptied even when the write fails, so the result is the
    // one sign of the loss.
    return [&digest, fileDescriptor](std::string& text) {
        const bool written = emitText(text, digest, fileDescriptor);
        text.clear();
        return written;
    };
}

// Builds object elements for one page and one save event. It keeps references to the engine and
// the staging folder string, so it must not outlive the SaveObjectData call that makes it.
class ObjectWriter {
public:
    ObjectWriter(CProject& engine, const TKRPageObject& page, qint64 saveEvent, const std::string& stagingFolder,
                 project::EmbeddedImage::Flush flush)
        : m_engine(engine)
        , m_flush(std::move(flush))
        , m_saveEvent(saveEvent)
        , m_stagingFolder(stagingFolder)
        , m_member(MemberIndent(saveEvent))
        , m_ioFileName(page.getIOFileName().toStdString())
        , m_organizer(page.organizerData())
    {
    }

    // The object's whole element, or the failure code.
    int element(TKRBaseObject& object, qint64 index, std::string& out)
    {
        // The kind is settled before anything is appended, so an unknown kind returns 0 with the
        // output untouched. Its index is still used up: if the second of three objects is unknown,
        // the file holds indexes 0 and 2.
        const int type = object.objectType();
        std::string_view typeWord;
        switch (type) {
        case TKRBaseObject::BoxType:
            typeWord = pagexml::kTypeImage;
            break;
        case TKRBaseObject::IllustType:
            typeWord = pagexml::kTypeIllust;
            break;
        case TKRBaseObject::TextType:
            typeWord = pagexml::kTypeText;
            break;
        case TKRBaseObject::LineType:
            typeWord = pagexml::kTypeLine;
            break;
        case TKRBaseObject::RectType:
            typeWord = pagexml::kTypeRectangle;
            break;
        case TKRBaseObject::EllipseType:
            typeWord = pagexml::kTypeEllipse;
            break;
        default:
            // No other kind is placed on a page; an unknown one is left out
            // rather than written as something a reader would misread.
            return 0;
        }

        // Right and bottom are summed as reals before conversion, so the fractions of position and
        // size count together: left 10.6 with width 5.6 hands over 16.2, not 10 plus 5.
        const QRectF frame = object.getRect();
        // A line's direction is carried by its two end points in the body, so its rotation is
        // written as 0.
        const double rotation = type == TKRBaseObject::LineType ? 0.0 : object.rotateDegree();
        out += Spaces(m_member);
        out += Format(pagexml::kObjectStartFormat, index, pagexml::FlagText(object.isDescription()), typeWord,
                      TruncatedInteger(frame.left()), TruncatedInteger(frame.top()),
                      TruncatedInteger(frame.left() + frame.width()), TruncatedInteger(frame.top() + frame.height()),
                      finite(rotation), pagexml::FlagText(object.isLocked()));

        const std::string child = Spaces(m_member + kObjectChildExtra);
        switch (type) {
        case TKRBaseObject::BoxType:
        case TKRBaseObject::IllustType: {
            // The cast relies on objectType() agreeing with the real class; photos and
            // illustrations are both handled as TKRBoxObject.
            auto& box = static_cast<TKRBoxObject&>(object);
            const bool illustration = type == TKRBaseObject::IllustType;
            ImagePayload payload;
            // This has to run before appendData, whose first line already needs the format, name
            // and chunk count. Its codes -1, -2 and -3 go to the caller unchanged.
            if (const int code = imagePayload(box, illustration, payload); code != 0)
                return code;
            // Writing chunks may pass the text on and empty it, so from here on the string may
            // hold just the tail of the element. Later steps may append to it but must not look
            // back into it.
            if (!appendData(out, box, illustration, payload))
                return -1;
            appendLocate(out, box, illustration);
            // An illustration gets a colour line with an empty value; no colour is read from the
            // box.
            if (illustration)
                out += child + Format(pagexml::kColorFormat, "");
            appendReverse(out, object);
            if (!illustration)
                appendDecoration(out, box);
            appendEffect(out, object.imageEffect(), true);
            break;
        }
        case TKRBaseObject::TextType: {
            const auto& text = static_cast<const TKRTextObject&>(object);
            out += child + Format(pagexml::kTextFormat, XmlTextValue(text.text()));
            // Half is added before truncation, so the point size is rounded: 10.6 becomes 11.1 and
            // is written as 11, while 10.4 becomes 10.9 and is written as 10.
            out += child
                + Format(pagexml::kFontFormat, XmlTextValue(text.fontFamily()),
                         TruncatedInteger(text.fontPointSize() + 0.5), pagexml::FlagText(text.isBold()),
                         pagexml::FlagText(text.isItalic()), pagexml::FlagText(text.isUnderLine()));
            out += child + Format(pagexml::kColorFormat, ColorText(text.textColorRGB()));
            out += child + Format(pagexml::kKerningFormat, finite(text.kerning()));
            // No indent is added here, unlike for the neighbouring children, so this text directly
            // follows whatever the kerning format ended with.
            out += Format(pagexml::kEqualSpacingFormat, pagexml::FlagText(text.isEqualSpacing()));
            const bool vertical = text.isVerticalText();
            out += child
                + Format(pagexml::kTextTypeFormat, vertical ? pagexml::kTextVertical : pagexml::kTextHorizontal);
            std::string_view mode;
            // Alignment 0 and 2 depend on the writing direction: 0 is left for horizontal text and
            // top for vertical. Any other value than 0, 1 or 2 leaves the mode empty, and the line
            // is still written.
            switch (text.align()) {
            case 0:
                mode = vertical ? pagexml::kAlignTop : pagexml::kAlignLeft;
                break;
            case 1:
                mode = pagexml::kAlignCenter;
                break;
            case 2:
                mode = vertical ? pagexml::kAlignBottom : pagexml::kAlignRight;
                break;
            default:
                break;
            }
            out += child + Format(pagexml::kTextModeFormat, mode);
            appendReverse(out, object);
            break;
        }
        case TKRBaseObject::LineType: {
            const auto& line = static_cast<const TKRLineObject&>(object);
            const QPointF begin = line.getStartPoint();
            const QPointF end = line.getEndPoint();
            out += child
                + Format(pagexml::kLineFormat, TruncatedInteger(begin.x()), TruncatedInteger(begin.y()),
                         TruncatedInteger(end.x()), TruncatedInteger(end.y()), TruncatedInteger(line.lineWidth()));
            out += child + Format(pagexml::kColorFormat, ColorText(line.lineColorRGB()));
            appendReverse(out, object);
            break;
        }
        // Only rectangles and ellipses get here, because the first switch has already returned for
        // unknown kinds. A new kind added there needs its own case here, or it will be cast to a
        // shape.
        default: {
            const auto& shape = static_cast<const TKRShapeObject&>(object);
            out += child + Format(pagexml::kColorFormat, ColorText(shape.shapeColorRGB()));
            appendReverse(out, object);
            // False leaves out the tone and overlay parts, which are written for photos and
            // illustrations alone.
            appendEffect(out, object.imageEffect(), false);
            break;
        }
        }
        out += Spaces(m_member);
        out += pagexml::kObjectEndLine;
        return 0;
    }

private:
    qint64 imageNumber(const std::string& imagePath)
    {
        // Numbers start at 1: the path at position 0 of the engine's list gets number 1.
        return qint64(project::Util::PositionInPathList(m_engine.m_savedImagePaths, imagePath)) + 1;
    }

    std::string numberedName(qint64 number, const std::string& imagePath) const
    {
        // No dot is added before the extension, so the name relies on PathExtension for it.
        return m_ioFileName + "-" + std::to_string(number) + project::Util::PathExtension(imagePath);
    }

    int embed(const std::string& imagePath, ImagePayload& payload)
    {
        // The embedded mark makes appendData write a size and chunk lines instead of a single
        // value.
        payload.formatType = pagexml::kFormatBase64;
        payload.embedded = true;
        payload.name = numberedName(imageNumber(imagePath), imagePath);
        // A file that cannot be opened embeds as no chunk at all.
        if (!payload.image.open(imagePath, m_chunkLimit))
            return -1;
        return 0;
    }

    int imagePayload(TKRBoxObject& box, bool illustration, ImagePayload& payload)
    {
        // The cases are tried in order and the first that fits returns: no image, a photo of the
        // organizer, embedding, a page copy's plain path, and last a link or a packaged copy. The
        // order matters, since the later cases rely on the earlier ones having been ruled out. -2
        // means the free-space check failed, -3 that a photo's file is missing, and -1 covers the
        // other failures.
        std::string imagePath = box.imagePath().toStdString();
        if (imagePath.empty()) {
            payload.empty = true;
            return 0;
        }
        const bool linked = m_engine.m_nSaveMode == foundation::LinkedImages;
        const bool packaged = m_engine.m_nSaveMode == foundation::PackagedImages;
        const bool templateImage = box.isTemplateImage();
        // Captures imagePath by reference, so it follows the path when that is read again further
        // down.
        const auto linkedPath = [&] {
            return illustration ? project::Util::WithoutUserRoot(imagePath) : imagePath;
        };
        payload.originalPath = box.imageOriginalPath().toStdString();
        if (linked && !templateImage)
            payload.originalPath = linkedPath();

        // A photo the organizer allocated to this page travels with the
        // organizer's own entry.
        if (!illustration && CProject::m_nEventType == CProject::kEventSaveProject) {
            // The index counts empty slots too, as SaveOrganizerData does when it numbers its
            // entries, so the value written here names the right one. The first photo with the
            // box's path wins.
            for (qsizetype m = 0; m < m_organizer.size(); ++m) {
                if (!m_organizer[m] || m_organizer[m]->cachePath() != box.imagePath())
                    continue;
                // SaveOrganizerData writes no photos for a template, so a reference would point at
                // nothing; the image is embedded instead.
                if (m_engine.m_bTemplate)
                    return embed(imagePath, payload);
                payload.formatType = pagexml::kFormatOrganizer;
                payload.value = std::to_string(m);
                payload.name = numberedName(imageNumber(imagePath), imagePath);
                // The marker's name joins the box's name to that of the organizer's packaged copy.
                // The copy is numbered from 1 while the value is the plain index: for index 2 the
                // value is 2 and the marker carries 3, matching the i + 1 in SaveOrganizerData.
                if (packaged) {
                    const std::string marker = m_stagingFolder + "/Picture/" + payload.name + "." + m_ioFileName + "-"
                        + std::to_string(m + 1) + project::Util::PathExtension(imagePath) + ".lnk";
                    if (!TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(marker))
                        || !project::Util::CreateFile(marker))
                        return -1;
                }
                return 0;
            }
        }

        // Template images are embedded even when the project links or packages its images, so
        // below this point a template image can only belong to a page copy.
        if (((!linked && !packaged) || templateImage) && m_saveEvent != CProject::kEventPageCopy)
            return embed(imagePath, payload);

        // Copies and references need the image as a plain file.
        if (!box.decodeBase64())
            return -1;
        // The path is read again because decodeBase64() may have changed it. The original path
        // worked out above came from the old one and is therefore computed anew for linked images.
        imagePath = box.imagePath().toStdString();
        if (linked && !templateImage)
            payload.originalPath = linkedPath();

        // A page copy records just the path: no file is made, the name stays empty and the file
        // counter is not raised.
        if (m_saveEvent == CProject::kEventPageCopy) {
            payload.formatType = pagexml::kFormatNone;
            payload.value = imagePath;
            return 0;
        }
        const std::string folder = illustration ? "/Illust/" : "/Picture/";
        payload.formatType = pagexml::kFormatFilePath;
        if (linked) {
            // When the project is saved, or the open album links its images too, the file just
            // refers to the image where it lies and nothing is copied.
            if (m_saveEvent == CProject::kEventSaveProject
                || project::Util::OpenAlbumSaveMode() == foundation::LinkedImages) {
                payload.value = linkedPath();
                payload.name = project::Util::LastPathComponent(imagePath);
                if (m_saveEvent != CProject::kEventSaveProject)
                    payload.originalPath = payload.value;
            } else {
                // The page file goes where the images are not linked: it
                // takes copies beside it.
                payload.name = numberedName(imageNumber(imagePath), imagePath);
                const std::string target = m_stagingFolder + folder + payload.name;
                if (!TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(target))
                    || !project::Util::CopyFile(imagePath, target))
                    return -1;
                // The copy is put in the staging folder, but the file records its place under the
                // root path. The folder and name parts must stay the same in both.
                payload.value = m_engine.m_strRootPath + folder + payload.name;
                payload.originalPath = payload.value;
            }
        } else {
            // The number comes from the page's running counter, not from the image list, so the
            // first two packaged boxes get 1 and 2 and two copies even when they show the same
            // image.
            payload.name = numberedName(m_engine.m_nPageFileCount + 1, imagePath);
            const std::string target = m_stagingFolder + folder + payload.name;
            if (!TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(target)))
                return -1;
            // Tested ahead of the copy so that a missing photo is reported as -3 and not as a
            // plain copy failure. Illustrations are not tested here.
            if (!illustration && !QFileInfo::exists(QString::fromStdString(imagePath)))
                return -3;
            // Checked before copying, so that a lack of space gets its own code.
            if (!m_engine.CheckFreeSpace(m_stagingFolder, imagePath))
                return -2;
            if (!project::Util::CopyFile(imagePath, target))
                return -1;
            // The path starts at the project's name: for a project named Album, a photo is
            // recorded under /Album/Picture/.
            payload.value = "/" + m_engine.m_strProjectName + folder + payload.name;
        }
        // Raised after a link or a packaged copy has succeeded. Embedded images, organizer
        // references and page copies return earlier and do not count.
        ++m_engine.m_nPageFileCount;
        return 0;
    }

    // False when the image could not be read whole.
    bool appendData(std::string& out, const TKRBoxObject& box, bool illustration, ImagePayload& payload) const
    {
        out += Spaces(kDataIndent);
        // The element's first line is put together from several formats in a fixed order: the
        // common part, the photo flags, then either the size or the value with the size. The chunk
        // count stands ahead of the chunks, so the image must already be open.
        out += Format(pagexml::kDataFormat, payload.formatType, Escaped(payload.originalPath), Escaped(payload.name),
                      payload.image.chunkCount(), pagexml::FlagText(m_engine.m_bTemplate || box.isTemplateImage()));
        if (!illustration)
            out += Format(pagexml::kDataBoxFlagsFormat, pagexml::FlagText(box.imageAutoFit()),
                          pagexml::FlagText(box.isRasterization()));
        // A default QSizeF is invalid and reports -1 for width and height, so an empty box is
        // written with -1 twice, not 0.
        const QSizeF pixels = payload.empty ? QSizeF() : box.imageSizeReal();
        // The mark is tested rather than the chunk count, so an embedded image without chunks
        // still gets its closing line.
        if (payload.embedded) {
            out += Format(pagexml::kDataSizeFormat, finite(pixels.width()), finite(pixels.height()));
            if (!payload.image.appendChunkLines(out, kDataChunkIndent, m_flush))
                return false;
            out += Spaces(kDataIndent);
            out += pagexml::kDataEndLine;
        } else {
            out += Format(pagexml::kDataValueFormat, Escaped(payload.value), finite(pixels.width()),
                          finite(pixels.height()));
        }
        return true;
    }

    void appendLocate(std::string& out, const TKRBoxObject& box, bool illustration) const
    {
        const QPointF offset = box.imageOffsetInBox();
        out += Spaces(m_member + kObjectChildExtra);
        // The fourth value is the opposite of isFixed(). An illustration's offset rotation is
        // written as 0.
        out += Format(pagexml::kLocateFormat, TruncatedInteger(offset.x()), TruncatedInteger(offset.y()),
                      finite(box.imageRotationDegreeInBox()), pagexml::FlagText(!box.isFixed()),
                      finite(box.imageZoomingInBox()), illustration ? 0.0 : double(box.offsetRotateDegree()));
    }

    void appendReverse(std::string& out, const TKRBaseObject& object) const
    {
        out += Spaces(m_member + kObjectChildExtra);
        out += Format(pagexml::kReverseFormat, pagexml::FlagText(object.isHReverse()),
                      pagexml::FlagText(object.isVReverse()));
    }

    // The box's sloppy border, else its mask, by its entry in the book's list.
    void appendDecoration(std::string& out, const TKRBoxObject& box) const
    {
        // The sloppy border wins when both are applied, and the mask is then not written.
        const bool sloppyBorder = box.isAppliedSloppyBorder();
        if (!sloppyBorder && !box.isAppliedStencil())
            return;
        const std::string path = (sloppyBorder ? box.sloppyImagePath() : box.stencilImagePath()).toStdString();
        const quint64 tint = sloppyBorder ? project::getColorRef(box.sloppyColor()) : 0;
        const CProject::DecorationList& list = sloppyBorder ? m_engine.m_slopyArray : m_engine.m_stencilArray;
        const CProject::DecorationRef* entry = nullptr;
        // Paths are compared without regard to case. A border must match in colour as well, since
        // the same border image may be listed in several colours; a mask has no colour to compare.
        for (const CProject::DecorationRef& record : list) {
            if (project::Util::CompareNoCase(record->filePath, path) && (!sloppyBorder || record->color == tint)) {
                entry = &record;
                break;
            }
        }
        // Without a matching entry there is no index to write, so the decoration is left out and
        // no failure is reported. The engine's lists must therefore be filled before the pages are
        // written.
        if (!entry)
            return;
        std::string originalPath =
            (sloppyBorder ? box.sloppyImageOriginalPath() : box.stencilImageOriginalPath()).toStdString();
        // A cache image goes beside the project (the set writer copies it there).
        if (m_engine.m_nSaveMode == foundation::LinkedImages
            && TKRCacheData::isInCacheFolder(QString::fromStdString(path)))
            originalPath = m_engine.m_strRootPath + (sloppyBorder ? "/Slopy/" : "/Mask/")
                + project::Util::LastPathComponent(path);
        out += Spaces(m_member + kObjectChildExtra);
        out += Format(sloppyBorder ? pagexml::kSloppyBorderFormat : pagexml::kMaskFormat, (*entry)->index,
                      Escaped(originalPath));
    }

    void appendEffect(std::string& out, std::shared_ptr<ImageEffect> effectRecord, bool imageObject) const
    {
        // An object without an effect record is written with the values of a default ImageEffect,
        // so the element keeps the same parts either way.
        const ImageEffect effect = effectRecord ? *effectRecord : ImageEffect();
        const auto i = [](double value) { return TruncatedInteger(value); };
        const std::string indent = Spaces(m_member + kObjectChildExtra);
        const std::string memberIndent = Spaces(m_member + kEffectMemberExtra);
        const std::string partIndent = Spaces(m_member + kEffectPartExtra);
        out += indent;
        out += pagexml::kEffectStartLine;
        out += memberIndent
            + Format(pagexml::kDropShadowFormat, enableText(effect.isEnableDropShadow()), i(effect.dropShadowSize()),
                     i(effect.dropShadowRange()), i(effect.dropShadowAlpha()), i(effect.dropShadowSpread()),
                     i(effect.dropShadowAngles()));
        out += memberIndent
            + Format(pagexml::kKeyLineFormat, enableText(effect.isEnableKeyLine()), ColorText(effect.keylineColor()),
                     i(effect.keyLineWidth()));
        if (imageObject) {
            out += memberIndent + Format(pagexml::kToneStartFormat, enableText(effect.isEnableTone()));
            out += partIndent
                + Format(pagexml::kToneColorFormat, i(effect.toneColorExposure()), i(effect.toneColorColor()),
                         i(effect.toneColorContrust()), i(effect.toneColorSharpe()), finite(effect.toneColorGamma()),
                         i(effect.toneColorBright()), i(effect.toneColorTone()),
                         pagexml::FlagText(effect.toneColorUnify()));
            // A missing mixer is replaced by a default one, so the four rows are written in any
            // case.
            const Channelmixer mixer = effect.channelmixer() ? *effect.channelmixer() : Channelmixer();
            out += partIndent
                + Format(pagexml::kChannelMixerStartFormat, pagexml::FlagText(mixer.channelmixerMonochrome()));
            const std::string rowIndent = Spaces(m_member + kMixerRowExtra);
            const auto row = [&](std::string_view name, double r, double g, double b) {
                out += rowIndent + Format(pagexml::kChannelMixerRowFormat, name, i(r), i(g), i(b));
            };
            row(pagexml::kRed, mixer.channelmixerRedR(), mixer.channelmixerRedG(), mixer.channelmixerRedB());
            row(pagexml::kGreen, mixer.channelmixerGreenR(), mixer.channelmixerGreenG(), mixer.channelmixerGreenB());
            row(pagexml::kBlue, mixer.channelmixerBlueR(), mixer.channelmixerBlueG(), mixer.channelmixerBlueB());
            row(pagexml::kGray, mixer.channelmixerGrayR(), mixer.channelmixerGrayG(), mixer.channelmixerGrayB());
            out += partIndent;
            out += pagexml::kChannelMixerEndLine;
            out += memberIndent;
            out += pagexml::kToneEndLine;

            out += memberIndent
                + Format(pagexml::kOverlayStartFormat, enableText(effect.isEnableOverlay()),
                         ColorText(effect.overlayColor()), i(effect.overlayApplyRate()));
            out += partIndent
                + Format(pagexml::kGradationFormat, pagexml::FlagText(effect.overlayIsGradation()),
                         i(effect.overlayAngles()), i(effect.overlayGradationRate()), i(effect.overlayFadeinRate()));
            out += memberIndent;
            out += pagexml::kOverlayEndLine;
        }
        out += memberIndent
            + Format(pagexml::kTransparencyStartFormat, enableText(effect.isEnableInvisible()),
                     i(effect.invisibleApplyRate()));
        // Shares its format with the overlay's gradation, so a change to that format affects both
        // elements.
        out += partIndent
            + Format(pagexml::kGradationFormat, pagexml::FlagText(effect.invisibleIsGradation()),
                     i(effect.invisibleAngles()), i(effect.invisibleGradationRate()), i(effect.invisibleFadeinRate()));
        out += memberIndent;
        out += pagexml::kTransparencyEndLine;
        out += indent;
        out += pagexml::kEffectEndLine;
    }

    CProject& m_engine;
    const project::EmbeddedImage::Flush m_flush;
    const qint64 m_saveEvent;
    // Refers to the caller's string, whereas the organizer list below is held by value.
    const std::string& m_stagingFolder;
    const size_t m_member;
    const std::string m_ioFileName;
    const TKRPageObject::OrganizerDataList m_organizer;
    // Read once when the writer is made, so the images of one page are split by the same limit.
    const quint32 m_chunkLimit = CProject::GetImageSeparateLimit();
};

} // namespace

// Writes the object set of one page. A nonzero result leaves the set without its end line, with
// part of the page already in the digest and the file.
int CProject::SaveObjectData(const TKRPageObject& page, qint64 saveEvent, const std::string& stagingFolder,
                             SHA256& digest, int fileDescriptor)
{
    // Packaged names carry the page's file name, so their numbers need to differ only within a
    // page and can start again at 1.
    m_nPageFileCount = 0;
    ObjectWriter writer(*this, page, saveEvent, stagingFolder, emitter(digest, fileDescriptor));
    if (!emitText(Spaces(kSetIndent) + std::string(pagexml::kObjectSetStartLine), digest, fileDescriptor))
        return -1;
    // One object's text at a time: a page's embedded images are never held together.
    const QList<std::shared_ptr<TKRBaseObject>> objects = WrittenObjects(page, saveEvent);
    for (qsizetype i = 0; i < objects.size(); ++i) {
        std::string text;
        // The index is the position in the list WrittenObjects returns for this save event.
        if (const int code = writer.element(*objects[i], qint64(i), text); code != 0)
            return code;
        if (!emitText(text, digest, fileDescriptor))
            return -1;
    }
    if (!emitText(Spaces(kSetIndent) + std::string(pagexml::kObjectSetEndLine), digest, fileDescriptor))
        return -1;
    return 0;
}

// Writes the set with its layout line, and for anything but a template one entry for each occupied
// photo slot. The save event has no influence here; the save mode decides the form of the photos.
int CProject::SaveOrganizerData(const TKRPageObject& page, qint64, const std::string& stagingFolder, SHA256& digest,
                                int fileDescriptor)
{
    if (!emitText(Spaces(kSetIndent) + std::string(pagexml::kOrganizerSetStartLine), digest, fileDescriptor))
        return -1;
    const std::string layout =
        std::string(kLayoutIndent) + Format(pagexml::kLayoutFormat, XmlTextValue(page.boxTemplateFilePath()));
    if (!emitText(layout, digest, fileDescriptor))
        return -1;

    // A template keeps the set and its layout but no photos; the boxes embed their images
    // themselves.
    if (!m_bTemplate) {
        const quint32 chunkLimit = GetImageSeparateLimit();
        const std::string ioFileName = page.getIOFileName().toStdString();
        const TKRPageObject::OrganizerDataList& photos = page.organizerData();
        // An empty slot is skipped but keeps its number, so the indexes stored by the page's boxes
        // stay valid.
        for (qsizetype i = 0; i < photos.size(); ++i) {
            if (!photos[i])
                continue;
            const TKROrganizerData& photo = *photos[i];
            const std::string cachePath = photo.cachePath().toStdString();
            std::string_view formatType = pagexml::kFormatNone;
            // A linked or packaged photo's one chunk is its path.
            QByteArrayList chunks;
            project::EmbeddedImage image;
            switch (m_nSaveMode) {
            case foundation::SingleFile:
            case foundation::PageSplit:
                formatType = pagexml::kFormatBase64;
                if (!image.open(cachePath, chunkLimit))
                    return -1;
                break;
            case foundation::LinkedImages:
                formatType = pagexml::kFormatFilePath;
                chunks.append(QByteArray::fromStdString(XmlTextValue(photo.cachePath())));
                break;
            case foundation::PackagedImages: {
                formatType = pagexml::kFormatFilePath;
                // Numbered from 1, so slot 0 becomes 1. The marker files made by ObjectWriter
                // repeat this name and must be changed along with it.
                const std::string name =
                    ioFileName + "-" + std::to_string(i + 1) + project::Util::PathExtension(cachePath);
                static constexpr std::string_view kFolder = "/Picture/Organizer/";
                const std::string target = stagingFolder + std::string(kFolder) + name;
                if (!TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(target)))
                    return -1;
                if (!CheckFreeSpace(stagingFolder, cachePath))
                    return -2;
                if (!project::Util::CopyFile(cachePath, target))
                    return -1;
                std::string value = "/" + m_strProjectName + std::string(kFolder) + name;
                // The value goes out as a chunk line, so it is prepared as XML text first, as the
                // linked path is above.
                project::ToXMLString(value);
                chunks.append(QByteArray::fromStdString(value));
                break;
            }
            // Any other save mode still writes the entry, with no format and no path chunk.
            default:
                break;
            }
            std::string text = Spaces(kOrganizerIndent);
            // A mode fills either the path list or the image, so the sum is the count of whichever
            // is in use: 1 for a linked or packaged photo.
            text += Format(pagexml::kOrganizerFormat, qint64(i), formatType, XmlTextValue(photo.originalPath()),
                           photo.rotation(), qint64(chunks.size()) + image.chunkCount());
            AppendChunkLines(text, chunks, kOrganizerChunkIndent);
            // The start line may already be passed on while the chunks are written; what is left
            // in the text goes out with the end line below.
            if (!image.appendChunkLines(text, kOrganizerChunkIndent, emitter(digest, fileDescriptor)))
                return -1;
            text += Spaces(kOrganizerIndent);
            text += pagexml::kOrganizerEndLine;
            if (!emitText(text, digest, fileDescriptor))
                return -1;
        }
    }
    if (!emitText(Spaces(kSetIndent) + std::string(pagexml::kOrganizerSetEndLine), digest, fileDescriptor))
        return -1;
    return 0;
}

/*
 * Works out which warning icons a box or illustration gets in the page view, where they stand and
 * what they say. The short overloads fetch the magnification and pass it on; the long ones test it
 * in magnificationCaution, and boxes are also tested for a gap around the photo. Rectangles come
 * back in view coordinates, and texts go out through msg when the caller gives one. The remaining
 * code places the description icon, warns about very large image files and posts a tooltip
 * notification.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/TKRUtils_geometry.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/TextFormat.h"
#include "model/book/BookKeys.h"
#include "model/book/BookShellServices.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRIllustObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QPolygonF>

namespace {

// A photo edge may stand this far (micrometres) inside the box before the box
// counts as showing a gap: placement arithmetic leaves such slivers.
constexpr double kGapTolerance = 0.01;

struct CautionLimits {
    int maximum = 0;
    int minimum = 0;
};

// Read at every call: the preferences may change them while pages are shown.
CautionLimits cautionLimits()
{
    // The two values fill the struct in the order of its fields, so maximum has to be read first.
    const TKRConfigurationData& store = TKRConfigurationData::sharedInstance();
    return {store.defaultConfigurationIntData(settings::kCautionLimitRatioSection, settings::kCautionMaxLimitKey),
            store.defaultConfigurationIntData(settings::kCautionLimitRatioSection, settings::kCautionMinLimitKey)};
}

// The output's warning with the two limits set in; the bare text when the
// table's text does not take two integers.
QString limitWarning(const QString& key, const CautionLimits& limits)
{
    const QString text = platform::LocalizedStrings::localized(key);
    using Argument = foundation::TextFormat::Argument;
    // The maximum goes in before the minimum, and a localized text has to take them in that order.
    return foundation::TextFormat::format(text, {Argument::ofInteger(limits.maximum), Argument::ofInteger(limits.minimum)})
        .value_or(text);
}

} // namespace

// Gives one rectangle when the magnification is out of range and none otherwise. The text is
// appended to msg, so entries already there stay.
QList<QRectF> TKRPageObject::magnificationCaution(const TKRBoxObject& box, double magnification, bool isToolTip,
                                                  const QString& outputWarningKey, QStringList* msg) const
{
    QList<QRectF> rects;
    const CautionLimits limits = cautionLimits();
    // The limits themselves are allowed: with 200 and 50, both 200 and 50 pass while 201 and 49
    // warn. NaN fails both tests and gives no icon.
    const bool above = magnification > limits.maximum;
    const bool below = magnification < limits.minimum;
    if (!above && !below)
        return rects;
    if (msg) {
        // The tooltip says which limit was crossed; the output text is the same for both cases and
        // names both limits.
        if (isToolTip)
            msg->append(platform::LocalizedStrings::localized(below ? book::kStrCautionMin : book::kStrCautionMax));
        else
            msg->append(limitWarning(outputWarningKey, limits));
    }
    // The corner follows the zoom through the view conversion, but the icon's size is used as it
    // is and does not grow with the page.
    rects.append(QRectF(getViewRectFromLayerRect(box.getRealRect()).topLeft(), cautionIcon().size()));
    return rects;
}

QList<QRectF> TKRPageObject::calcCautionIconRect(const TKRBoxObject& box, bool isToolTip, QStringList* msg) const
{
    return calcCautionIconRect(box, magnification(box), isToolTip, msg);
}

QList<QRectF> TKRPageObject::calcCautionIconRectIllust(const TKRIllustObject& illust, bool isToolTip,
                                                       QStringList* msg) const
{
    return calcCautionIconRectIllust(illust, magnificationIllust(illust), isToolTip, msg);
}

// The magnification icon stands at the top left and the gap icon at the top right, so both can
// show at once. When msg is given, each rectangle has its text at the same index. The list in msg
// is replaced, and is empty when there is nothing to warn about.
QList<QRectF> TKRPageObject::calcCautionIconRect(const TKRBoxObject& box, double magnification, bool isToolTip,
                                                 QStringList* msg) const
{
    QStringList messages;
    QList<QRectF> rects = magnificationCaution(box, magnification, isToolTip, book::kStrCautionPdfInvalidImageRatio,
                                               msg ? &messages : nullptr);
    if (hasGapBetweenBoxAndImage(box)) {
        if (msg)
            messages.append(platform::LocalizedStrings::localized(isToolTip ? book::kStrCautionGapBoxToImage
                                                                            : book::kStrCautionPdfGapBoxToImage));
        const QRectF view = getViewRectFromLayerRect(box.getRealRect());
        const QSizeF icon = cautionIcon().size();
        // Sets the icon flush with the right edge: a view rectangle from 100 to 400 and an icon 16
        // wide give a left edge of 384.
        rects.append(QRectF(QPointF(view.right() - icon.width(), view.top()), icon));
    }
    if (msg)
        *msg = messages;
    return rects;
}

// Tests the magnification alone, with its own output text. There is no gap test, so at most one
// rectangle comes back.
QList<QRectF> TKRPageObject::calcCautionIconRectIllust(const TKRBoxObject& illust, double magnification,
                                                       bool isToolTip, QStringList* msg) const
{
    QStringList messages;
    const QList<QRectF> rects = magnificationCaution(illust, magnification, isToolTip, book::kStrCautionPdf,
                                                     msg ? &messages : nullptr);
    if (msg)
        *msg = messages;
    return rects;
}

// A box without a photo has no gap by this test, so empty boxes get no gap icon.
bool TKRPageObject::hasGapBetweenBoxAndImage(const TKRBoxObject& box)
{
    if (!box.hasImage())
        return false;
    // The box's photo area seen from the photo's own axes: where one of its
    // turned corners lies outside the photo, paper shows through.
    const QRectF image = box.getImageRect(false);
    // Turning the box area back by the photo's angle, around the photo's centre, leaves the photo
    // upright, and plain comparisons of edges are then enough.
    QPointF corners[4];
    TKRUtils::getRotatePointFromRect(box.getRectWithoutSloppyBorder(), -box.imageRotationDegreeInBox(),
                                     image.center(), corners);
    // The bounding rectangle holds the outermost corner on each side, so a corner lies outside the
    // photo exactly when one of these four edges does.
    const QRectF turned = QPolygonF({corners[0], corners[1], corners[2], corners[3]}).boundingRect();
    const double minX = turned.left();
    const double maxX = turned.right();
    const double minY = turned.top();
    const double maxY = turned.bottom();
    // One side past the tolerance is enough. With a photo ending at 100, a box edge at 100.005 is
    // no gap and one at 100.02 is.
    return maxX - kGapTolerance > image.x() + image.width() || image.y() > minY + kGapTolerance
        || image.x() > minX + kGapTolerance || maxY - kGapTolerance > image.y() + image.height();
}

// An object without the description mark gives a null rectangle, meaning no icon.
QRectF TKRPageObject::calcDescriptionIconRect(const TKRBaseObject& object) const
{
    if (!object.isDescription())
        return QRectF();
    return QRectF(getViewRectFromLayerRect(object.getRealRect()).topLeft(), descriptionIcon().size());
}

// Just warns: nothing is returned, so the caller goes on with the image whatever its size.
void TKRPageObject::checkImageSize(const QString& path) const
{
    // A side the product leaves at zero sets no limit on that side.
    const double maxWidth = m_maxImageSize.width();
    const double maxHeight = m_maxImageSize.height();
    // Leaves before the file is read when neither side has a limit. Written with a negated test so
    // that NaN also counts as no limit.
    if (!(maxWidth > 0) && !(maxHeight > 0))
        return;
    int orientation = 0;
    const QSizeF size = TKRUtils::getImageSize(path, &orientation);
    // One side over its limit is enough, and a side exactly at the limit passes.
    const bool giant = (maxHeight > 0 && size.height() > maxHeight) || (maxWidth > 0 && size.width() > maxWidth);
    if (!giant)
        return;
    TKRConfigurationData& store = TKRConfigurationData::sharedInstance();
    using Key = TKRConfigurationData::DocumentWindowSettingKey;
    if (!store.configurationBoolData(TKRConfigurationData::kDocumentWindowSetting, Key::ShowGiantImageWarning))
        return;
    BookShellServices* shell = BookShellServices::instance();
    if (!shell)
        return;
    const bool silence = shell->runMessageWindow(platform::LocalizedStrings::localized(book::kStrGiantImageMessage),
                                                 platform::LocalizedStrings::localized(book::kStrGiantImageNoDisplay));
    // The setting says whether to show the warning, so silencing it stores false, and later calls
    // stop at the test of that setting above.
    if (silence)
        store.setConfigurationBoolData(false, TKRConfigurationData::kDocumentWindowSetting, Key::ShowGiantImageWarning);
}

void TKRPageObject::makeToolTipOfFolderTab()
{
    // Fill tasks reach here on their worker; the palettes listen on the main thread.
    platform::NotificationCenter::defaultCenter().postOnMainThread(book::kMakeToolTipOfFolder);
}

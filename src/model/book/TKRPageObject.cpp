/*
 * Sets up a page and answers the queries that need its album, the shared settings or the
 * definition folder. The constructor with a page number first runs the empty one, which takes the
 * display switches, undo depth and colour space from the settings, and then passes the spec
 * dictionary to setPageInfo(). The fill areas and dpi that later calls here rely on come from that
 * geometry.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/GeometryText.h"
#include "foundation/TextValues.h"
#include "foundation/TKRUtils_colour.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/UiPictures.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/objects/TKRBaseObject.h"
#include "model/objects/TKRGroupObject.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

#include <QDir>

namespace {

struct PageIcons {
    QImage locked;
    QImage caution;
    QImage description;
};

const PageIcons& pageIcons()
{
    // A local static is built once, on the first call, even when several threads arrive together;
    // all pages then share these pictures by reference.
    static const PageIcons icons{foundation::uiImage(QStringLiteral("Locked")),
                                 foundation::uiImage(QStringLiteral("caution_icon")),
                                 foundation::uiImage(QStringLiteral("infoImage_icon"))};
    return icons;
}

// Undo levels when the system settings have no "UNDO" section.
constexpr std::size_t kDefaultUndoLevels = 100;

} // namespace

TKRPageObject::TKRPageObject()
{
    // Loads the icons now, so that drawing later finds them ready.
    pageIcons();
    m_isDrawFinishArea = AppDelegateState::sharedInstance().isDisplayMargin();
    m_isDrawDescription = drawDescriptionFromSettings();
    m_undoMan.setLevelsOfUndo(undoLevelsFromSettings());
    m_bookColorSpace = TKRUtils::copyCurrentBookColorSpace(nullptr);
}

TKRPageObject::TKRPageObject(qint64 pageNum, const QVariantMap& andPageInfo, TKRAlbumObject* owner)
    : TKRPageObject()
{
    // Owner and number are set before setPageInfo(), so that they already hold while the geometry
    // is taken.
    m_owner = owner;
    m_pageNum = pageNum;
    m_oldPageNum = pageNum;
    setPageInfo(andPageInfo);
}

TKRPageObject::~TKRPageObject()
{
    m_owner = nullptr;
}

const QImage& TKRPageObject::lockedIcon() { return pageIcons().locked; }
const QImage& TKRPageObject::cautionIcon() { return pageIcons().caution; }
const QImage& TKRPageObject::descriptionIcon() { return pageIcons().description; }

QPointF TKRPageObject::shiftPoint(const QPointF& point)
{
    return point + QPointF(100, 100);
}

std::size_t TKRPageObject::undoLevelsFromSettings()
{
    const QVariantMap settings = TKRSystemSettings::sharedInstance().systemSettingTKRDic();
    const auto section = settings.constFind(QStringLiteral("UNDO"));
    if (section == settings.constEnd())
        return kDefaultUndoLevels;
    // A section without the key reads 0: no limit. So does a negative count.
    const int levels = foundation::intValue(section->toMap().value(QStringLiteral("UPPERLIMIT")));
    // The sign is tested before the cast, because a negative int turned into std::size_t would
    // become a huge count. An UPPERLIMIT of 20 gives 20, and -5 gives 0.
    return levels > 0 ? std::size_t(levels) : 0;
}

bool TKRPageObject::drawDescriptionFromSettings()
{
    // The menu must offer descriptions before the user's switch counts.
    if (!foundation::boolValue(TKRSystemSettings::sharedInstance().value(QStringLiteral("SHOW"),
                                                             QStringLiteral("MENU_DESCRIPTION"))))
        return false;
    return TKRConfigurationData::sharedInstance().configurationBoolData(
        TKRConfigurationData::kDocumentWindowSetting, TKRConfigurationData::DocumentWindowSettingKey::DrawDescription);
}

QString TKRPageObject::pageDataFilePath() const
{
    // A path that would lead anywhere but into the definition folder names no page file.
    return TKRUtils::xmlRootFilePath(m_pageFilePath);
}

QRectF TKRPageObject::getFinishAreaRectOfCalcScaleRatio() const
{
    return micrometresFromPixels(m_finishAreaRect);
}

// Makes the list exactly as long as m_fillAreaArray, so that one index names the same area in
// both. With three areas, one given colour is followed by two whites, and of five the last two are
// dropped. The fill areas must be known first: with none, the list ends empty.
void TKRPageObject::setBackColorArray(const QList<ColorRGB>& colors)
{
    m_backColorArray.clear();
    for (qsizetype i = 0; i < m_fillAreaArray.size(); ++i)
        m_backColorArray.append(i < colors.size() ? colors.at(i) : ColorRGB::whiteColorRGB());
}

QPointF TKRPageObject::getDefaultOriginCoordPos() const
{
    if (!m_owner)
        return QPointF();
    const QList<QVariantMap>& documents = m_owner->curDocumentArray();
    // The page number is the index into the album's documents, so a number outside the list
    // answers (0, 0), as a page without an album does.
    if (m_pageNum < 0 || m_pageNum >= documents.size())
        return QPointF();
    // A missing key at either level needs no test: Qt's value() and conversions then give an empty
    // map or text.
    const QString origin =
        documents.at(m_pageNum).value(book::kWhiteBase).toMap().value(book::kOriginCoord).toString();
    return micrometresFromPixels(foundation::pointFromString(origin));
}

void TKRPageObject::releaseWithoutMinimumInfo()
{
    // Groups are kept apart from the object list, so they need their own pass. std::as_const keeps
    // the loops from detaching the implicitly shared lists.
    for (const ObjectRef& object : std::as_const(m_objectArray))
        object->releaseWithoutMinimumInfo();
    for (const GroupRef& group : std::as_const(m_groupObjects))
        group->releaseWithoutMinimumInfo();
}

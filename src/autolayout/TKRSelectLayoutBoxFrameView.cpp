/*
 * Builds and drives the content of a layout-box chooser panel: menus for category, box area and
 * box count, the mirror and filter switches, and the template strip they act on. A choice runs
 * from the control's signal to a handler that stores the new state and hands it to the strip,
 * which rebuilds its list on a worker and reports back through the owner calls of the base frame.
 * The setting SelectBoxType decides whether the box-count menu or the three filter switches are
 * offered. For a new opening the page's areas have to be loaded with makeLayoutBoxList before
 * initWithFlag, which selects the first of them.
 */
#include "autolayout/TKRSelectLayoutBoxFrameView.h"

#include "autolayout/TKRSelectLayoutBoxThumbnailView.h"
#include "foundation/TextFormat.h"
#include "foundation/TextValues.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/WindowMetrics.h"
#include "foundation/UiPictures.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "palettes/DockingBoxView.h"
#include "palettes/DockingView.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"
#include "settings/TKRSystemValues.h"

#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

using BoxKey = TKRConfigurationData::BoxKey;

// The controls of the panel's top row, in points.
constexpr int kSelectBoxButtonWidth = 30;
constexpr int kSelectBoxAreaWidth = 130;

// Base name of the picture; makeSelectBoxButton appends "_hov" and "_dis" to it and showSwitch
// "_pus", so a picture set needs all of these names.
const QString kSelectBoxImageOrga = QStringLiteral("main_view_btn_orga");

// Reads the setting afresh at each call. The constructor alone decides from it which controls are
// visible and where they stand, so a later change of the setting reaches the filtering but not the
// layout of a panel already built.
bool selectBoxTypeOn()
{
    return TKRConfigurationData::sharedInstance().configurationBoolData(TKRConfigurationData::kBox,
                                                                        BoxKey::SelectBoxType);
}

QPixmap selectBoxPicture(const QString& name)
{
    return foundation::uiPixmap(name);
}

// An empty image name skips the pictures altogether, as for the close button, which then shows its
// title.
MouseOverButton* makeSelectBoxButton(QWidget* parent, const QString& image, const QString& toolTipKey,
                                     const QString& title)
{
    auto* button = new MouseOverButton(parent);
    if (!image.isEmpty()) {
        button->setNormalImage(selectBoxPicture(image));
        button->setImage(selectBoxPicture(image));
        button->setMouseOverImage(selectBoxPicture(image + QStringLiteral("_hov")));
        button->setDisabledImage(selectBoxPicture(image + QStringLiteral("_dis")));
    }
    // The title is only the fallback for a button that ended up without a picture.
    if (button->image().isNull())
        button->setTitle(title);
    button->setToolTip(platform::localized(toolTipKey));
    button->setFixedSize(kSelectBoxButtonWidth, TKRLayoutBoxChooserFrame::kButtonHeight);
    return button;
}

QComboBox* makeSelectBoxPopUp(QWidget* parent, int width, const QString& toolTipKey)
{
    auto* popUp = new QComboBox(parent);
    // Two points lower than the buttons, 24 against 26; placeControls centres the difference.
    popUp->setFixedSize(width, TKRLayoutBoxChooserFrame::kButtonHeight - 2);
    popUp->setToolTip(platform::localized(toolTipKey));
    // A click on the menu leaves the keyboard focus where it was, for instance in the strip, which
    // accepts it.
    popUp->setFocusPolicy(Qt::NoFocus);
    return popUp;
}

} // namespace

// The strip is created here without a parent and passed to the base, which puts it into its scroll
// area. Controls are made first, then the category list, then the strip's first rebuild; placing
// comes last because it needs the status line and the scroller as well.
TKRSelectLayoutBoxFrameView::TKRSelectLayoutBoxFrameView(QWidget* parent)
    : TKRLayoutBoxChooserFrame(new TKRSelectLayoutBoxThumbnailView, QStringLiteral("STR_PAIN_BOX_STATUSBAR"), parent)
{
    // The size must be fixed before anything is placed, since flipped() computes from the current
    // height.
    setFixedSize(kFrameWidth, kFrameHeight);
    // The cast holds because the base was given exactly this strip a few lines above.
    m_thumbnailView = static_cast<TKRSelectLayoutBoxThumbnailView*>(scrollView()->widget());

    DockingBoxView::initRelocationSetting();

    m_narrowBoxListPopUp = makeSelectBoxPopUp(this, kCategoryWidth, QStringLiteral("STR_AUTO_MENU_B_P_CATEGORY"));
    m_narrowBoxListPopUp->setAccessibleName(platform::localized(QStringLiteral("STR_AUTO_MENU_B_CATEGORY")));
    m_layoutBoxListPopUp = makeSelectBoxPopUp(this, kSelectBoxAreaWidth, QStringLiteral("STR_AUTO_MENU_B_P_LAYOUT_BOX"));
    m_boxNumberListPopUp = makeSelectBoxPopUp(this, kCountWidth, QStringLiteral("STR_AUTO_MENU_B_P_NUM_BOX"));
    m_boxNumberListPopUp->setAccessibleName(platform::localized(QStringLiteral("STR_AUTO_MENU_B_P_NUM_BOX")));
    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so the
    // setters below can move the menus without coming back here.
    connect(m_narrowBoxListPopUp, &QComboBox::activated, this, [this](int index) { selectNarrowBoxList(index); });
    connect(m_layoutBoxListPopUp, &QComboBox::activated, this, [this](int index) { selectLayoutBoxList(index); });
    connect(m_boxNumberListPopUp, &QComboBox::activated, this, [this](int index) { selectBoxNumber(index); });

    m_cancelBoxButton = makeSelectBoxButton(this, kImageBoxDel, QStringLiteral("STR_AUTO_MENU_B_P_CANCEL_BOX"),
                                            QStringLiteral("\u2715"));
    m_hantenLeftRightButton = makeSelectBoxButton(this, kImageTurnLR, QStringLiteral("STR_AUTO_MENU_B_P_LR"),
                                                  QStringLiteral("\u21C4"));
    m_hantenTopBottomButton = makeSelectBoxButton(this, kImageTurnTB, QStringLiteral("STR_AUTO_MENU_B_P_UD"),
                                                  QStringLiteral("\u21C5"));
    m_interlockButton = makeSelectBoxButton(this, kSelectBoxImageOrga, QStringLiteral("STR_AUTO_MENU_B_P_INTERLOCK_PAGE"),
                                            QStringLiteral("P"));
    m_aspectRatioButton = makeSelectBoxButton(this, kImageRatio, QStringLiteral("STR_AUTO_MENU_B_P_ASPECT_RATIO"),
                                              QStringLiteral("R"));
    m_putInSquareButton = makeSelectBoxButton(this, kImageSquare,
                                              QStringLiteral("STR_AUTO_MENU_B_P_PUT_IN_SQUARE"), QStringLiteral("\u25A1"));
    m_endButton = makeSelectBoxButton(this, QString(), QStringLiteral("STR_AUTO_MENU_B_P_CLOSE_BOX"),
                                      QStringLiteral("\u2716"));
    // The remove-layout and close buttons stay plain push buttons: they trigger an action and hold
    // no state.
    for (MouseOverButton* button : {m_hantenLeftRightButton, m_hantenTopBottomButton, m_interlockButton,
                                    m_aspectRatioButton, m_putInSquareButton})
        button->setCheckable(true);
    connect(m_cancelBoxButton, &QAbstractButton::clicked, this, [this] { cancelBox(); });
    connect(m_hantenLeftRightButton, &QAbstractButton::clicked, this, [this] { hantenLeftRight(); });
    connect(m_hantenTopBottomButton, &QAbstractButton::clicked, this, [this] { hantenTopBottom(); });
    connect(m_interlockButton, &QAbstractButton::clicked, this, [this] { interlock(); });
    connect(m_aspectRatioButton, &QAbstractButton::clicked, this, [this] { aspectRatio(); });
    connect(m_putInSquareButton, &QAbstractButton::clicked, this, [this] { putInSquare(); });
    connect(m_endButton, &QAbstractButton::clicked, this, [this] { endButton(); });

    makeNarrowBoxList();
    m_boxNumberListPopUp->addItem(platform::localized(QStringLiteral("STR_AUTO_MENU_B_P_NUM_BOX")));
    // The first entry is the template root, so the strip has a folder before the panel is first
    // opened; initWithFlag then turns to the remembered category.
    setFolderPath(m_narrowBoxList.value(0));
    m_thumbnailView->makeThumbnailViewArray(true, false);

    showFilterSwitches();
    const bool filters = selectBoxTypeOn();
    // Exactly one of the two filter groups is visible: the box-count menu, or the interlock,
    // aspect-ratio and square switches.
    m_boxNumberListPopUp->setVisible(!filters);
    for (MouseOverButton* button : {m_interlockButton, m_aspectRatioButton, m_putInSquareButton})
        button->setVisible(filters);
    createStatusBar();
    placeControls();
}

TKRSelectLayoutBoxFrameView::~TKRSelectLayoutBoxFrameView()
{
    // The strip's workers end while this view is whole: waiting for the
    // listing serves events, which must not reach half-gone widgets.
    m_thumbnailView->setGridOwner(nullptr);
    // The listing ends before the previews, because a listing about to finish may still start a
    // preview run.
    m_thumbnailView->stopThumbnailThreads();
    m_thumbnailView->stopMakeBoxImageThread();
}

// Turns a bottom-left rectangle into Qt's top-left one. With the frame 190 high, a line of height
// 15 standing 10 above the bottom gets y = 190 - 10 - 15 = 165.
QRect TKRSelectLayoutBoxFrameView::flipped(int x, int y, int width, int height) const
{
    return QRect(x, this->height() - y - height, width, height);
}

void TKRSelectLayoutBoxFrameView::setAlbumObject(const std::shared_ptr<TKRAlbumObject>& album)
{
    m_thumbnailView->setAlbumObject(album);
}

// ---- building ----

QStringList TKRSelectLayoutBoxFrameView::fillCategoryMenu(QComboBox* popUp, const QString& originalTitle,
                                                          const QString& favoriteTitle, const QString& autofitTitle)
{
    // Menu rows and the returned folders are filled in step by the lambda, so a row index is also
    // the index of its folder. Subfolders "b" and "A" give the order root, favourites, A, b, and
    // last the autofit folder if it has a title.
    const QString root = TKRUtils::boxRootFolderPath();
    const QString favorites = TKRUtils::boxFavoriteFolderPath();
    QStringList folders;
    popUp->clear();
    const auto add = [popUp, &folders](const QString& title, const QString& image, const QString& folder) {
        popUp->addItem(QIcon(selectBoxPicture(image)), title);
        folders.append(folder);
    };
    add(originalTitle, QStringLiteral("icon_s_all"), root);
    add(favoriteTitle, QStringLiteral("icon_s_fav"), favorites);
    const QFileInfoList entries =
        QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        // The favourites folder may lie below the root; it already has its own row and must not
        // appear a second time among the user folders.
        if (entry.fileName().startsWith(QLatin1Char('.')) || entry.absoluteFilePath() == QDir(favorites).absolutePath())
            continue;
        add(entry.fileName(), QStringLiteral("icon_s_user"), entry.absoluteFilePath());
    }
    if (!autofitTitle.isEmpty())
        add(autofitTitle, QStringLiteral("icon_s_all"), TKRUtils::boxALRootFolderPath());
    return folders;
}

void TKRSelectLayoutBoxFrameView::makeNarrowBoxList()
{
    m_narrowBoxList = fillCategoryMenu(m_narrowBoxListPopUp,
                                       platform::localized(QStringLiteral("STR_AUTO_BOX_SELECT_CMB_ORIGINAL")),
                                       platform::localized(QStringLiteral("STR_AUTO_BOX_SELECT_CMB_FAVORITE")),
                                       platform::localized(QStringLiteral("STR_AUTO_BOX_SELECT_CMB_AUTOFIT")));
    // Refilling has cleared the menu's choice, so it is looked up again by path. A folder that is
    // no longer in the list falls back to the last row.
    const qsizetype shown = m_narrowBoxList.indexOf(folderPath());
    m_narrowBoxListPopUp->setCurrentIndex(int(shown >= 0 ? shown : m_narrowBoxList.size() - 1));
}

void TKRSelectLayoutBoxFrameView::placeControls()
{
    // Rows are stacked from the bottom: arrow, status line with scroller, strip, controls. With a
    // scroller no higher than 15 the strip starts at 10 + 15 + 2 = 27 and the control row at 27 +
    // 122 + 4 = 153, which puts the buttons at y = 190 - 153 - 26 = 11 in Qt's coordinates.
    const int scroller = foundation::WindowMetrics::scrollerWidth();
    statusLabel()->setGeometry(flipped(2, kArrowHeight, m_widthStatusLabel, 15));
    scrollerHorizon()->setGeometry(flipped(m_widthStatusLabel, kArrowHeight, width() - m_widthStatusLabel - 2, scroller));
    const int stripBottom = kArrowHeight + std::max(15, scroller) + 2;
    scrollView()->setGeometry(flipped(4, stripBottom, width() - 8, kStripHeight));
    const int row = stripBottom + kStripHeight + 4;
    int x = 6;
    // Places a control at x and moves x on by its width and the gap, so the order of the calls
    // below is the order from left to right. The menus land at 6, 160 and 294, the first button at
    // 378.
    const auto place = [&](QWidget* control) {
        control->setGeometry(flipped(x, row + (kButtonHeight - control->height()) / 2, control->width(),
                                     control->height()));
        x += control->width() + kGap;
    };
    place(m_narrowBoxListPopUp);
    place(m_layoutBoxListPopUp);
    place(m_boxNumberListPopUp);
    for (MouseOverButton* button : {m_cancelBoxButton, m_hantenLeftRightButton, m_hantenTopBottomButton})
        place(button);
    for (MouseOverButton* button : {m_interlockButton, m_aspectRatioButton, m_putInSquareButton})
        place(button);
    // The close button is bound to the right edge instead of the running x: 640 - 8 - 30 = 602.
    m_endButton->setGeometry(flipped(width() - 8 - m_endButton->width(), row, m_endButton->width(),
                                     m_endButton->height()));
    // Must follow the placing above, since it moves the buttons relative to where they stand.
    if (selectBoxTypeOn())
        setToolBarPos();
}

// Shifts by the menu's 80 points, taking the first button from 378 to 298. The move is relative,
// so a second call without placing the controls anew would shift them again.
void TKRSelectLayoutBoxFrameView::setToolBarPos()
{
    // The box-count menu is hidden: the buttons take its place.
    const int shift = m_boxNumberListPopUp->width();
    for (MouseOverButton* button : {m_cancelBoxButton, m_hantenLeftRightButton, m_hantenTopBottomButton,
                                    m_interlockButton, m_aspectRatioButton, m_putInSquareButton})
        button->move(button->x() - shift, button->y());
}

// The category, interlock, aspect ratio and square choices survive from the last opening; box
// area, box count and mirrors go back to their start. Several of the calls start a rebuild of the
// strip, and each later one stops the run before it, so the list that remains reflects the final
// state.
void TKRSelectLayoutBoxFrameView::initWithFlag()
{
    // -1 means that no category was chosen yet; the last row is then taken, for example index 4 of
    // 5.
    if (m_narrowBoxSelectIndex == -1)
        m_narrowBoxSelectIndex = int(m_narrowBoxList.size()) - 1;
    setNarrowBoxList(m_narrowBoxSelectIndex);
    setLayoutBoxList(0);
    // With the setting on there is no count menu to reset, and the strip ignores the count.
    if (!selectBoxTypeOn())
        setSelectBoxNum(0);
    resetMirrors();
    m_thumbnailView->setInterLock(m_isInterLock);
    m_thumbnailView->setAspectRatioFlag(m_isAspectRatio);
    m_thumbnailView->setPutInSquare(m_isPutInSquare);
    showFilterSwitches();
}

// ---- category ----

void TKRSelectLayoutBoxFrameView::selectNarrowBoxList(int index)
{
    setNarrowBoxList(index);
}

void TKRSelectLayoutBoxFrameView::setNarrowBoxList(int index)
{
    // An index outside the list changes nothing, so the remembered category remains valid for the
    // next opening.
    if (index < 0 || index >= m_narrowBoxList.size())
        return;
    m_narrowBoxSelectIndex = index;
    setFolderPath(m_narrowBoxList.at(index));
    m_narrowBoxListPopUp->setCurrentIndex(index);
    horizonScrollUpdate();
}

// ---- box area ----

void TKRSelectLayoutBoxFrameView::makeLayoutBoxList(const std::shared_ptr<TKRPageObject>& page)
{
    // Menu and list are emptied together and filled in step; setLayoutBoxList and
    // getSelectBoxAreaDict rely on equal indexes. Without a page both stay empty.
    m_layoutBoxListPopUp->clear();
    m_layoutBoxList.clear();
    if (!page)
        return;
    for (const QVariant& entry : page->getBoxAreaArray()) {
        const QVariantMap area = entry.toMap();
        m_layoutBoxList.append(area);
        m_layoutBoxListPopUp->addItem(
            TKRSystemValues::sharedInstance().stringFromCharset(area.value(book::kBoxAreaName).toString()));
    }
    // This only stores the area in the strip. The list is rebuilt when setLayoutBoxList is called.
    if (!m_layoutBoxList.isEmpty())
        m_thumbnailView->setBoxAreaDict(m_layoutBoxList.first().toMap(), 0);
}

void TKRSelectLayoutBoxFrameView::selectLayoutBoxList(int index)
{
    setLayoutBoxList(index);
}

void TKRSelectLayoutBoxFrameView::setLayoutBoxList(int index)
{
    // A page without box areas leaves the strip with none: it shows nothing.
    const QVariantMap area = index >= 0 && index < m_layoutBoxList.size() ? m_layoutBoxList.at(index).toMap()
                                                                          : QVariantMap();
    if (!area.isEmpty())
        m_layoutBoxListPopUp->setCurrentIndex(index);
    // The area has to be handed over before the rebuild, which takes the area's id and its photos
    // from it. Without an area the index is set to 0.
    m_thumbnailView->setBoxAreaDict(area, area.isEmpty() ? 0 : index);
    m_thumbnailView->makeThumbnailViewArray(false, false);
}

QVariantMap TKRSelectLayoutBoxFrameView::getSelectBoxAreaDict() const
{
    // An empty menu reports -1, which the range test turns into an empty map.
    const int index = m_layoutBoxListPopUp->currentIndex();
    return index >= 0 && index < m_layoutBoxList.size() ? m_layoutBoxList.at(index).toMap() : QVariantMap();
}

// ---- box count ----

void TKRSelectLayoutBoxFrameView::makeSelectBoxNumber()
{
    // While the setting is on the count menu is hidden and left unfilled.
    if (selectBoxTypeOn())
        return;
    fillBoxCountMenu(m_boxNumberListPopUp, platform::localized(QStringLiteral("STR_AUTO_BOX_NUM_CMB_NOTING")));
    m_boxNumberListPopUp->setCurrentIndex(0);
    // Only this view's own index is reset; the strip learns of it through setSelectBoxNum.
    m_nBoxIndex = 0;
}

// Row 0 stands for any number and row n for n boxes, so the row index can be passed on as the
// count itself. A maximum of 3 gives four rows; a maximum of 0 leaves just the first.
void TKRSelectLayoutBoxFrameView::fillBoxCountMenu(QComboBox* popUp, const QString& anyNumberTitle)
{
    popUp->clear();
    popUp->addItem(anyNumberTitle);
    // No page holds more photo boxes than its limit, so no template with more
    // can be laid out: a larger setting would only make the menu endless.
    const qint64 maximum =
        std::min<qint64>(foundation::intValue(TKRSystemSettings::sharedInstance().value(QStringLiteral("BOX"),
                                                                                         QStringLiteral("MAX_COUNT"))),
                         TKRPageObject::kMaxBoxObjectCount);
    for (qint64 count = 1; count <= maximum; ++count)
        popUp->addItem(
            foundation::TextFormat::format(QStringLiteral("%ld"), {foundation::TextFormat::Argument::ofInteger(count)})
                .value_or(QString::number(count)));
}

void TKRSelectLayoutBoxFrameView::selectBoxNumber(int index)
{
    // A negative index asks for the row the menu shows now.
    if (index < 0)
        index = m_boxNumberListPopUp->currentIndex();
    // Choosing the current row again would rebuild the same list, so it is ignored.
    if (index < 0 || index == m_nBoxIndex)
        return;
    m_nBoxIndex = index;
    m_thumbnailView->setSelectBoxNum(index);
    m_thumbnailView->makeThumbnailViewArray(false, false);
}

// Unlike selectBoxNumber this rebuilds even if the index is unchanged, which a new opening needs.
// A negative index counts as 0, any number.
void TKRSelectLayoutBoxFrameView::setSelectBoxNum(int index)
{
    if (index >= 0 && index < m_boxNumberListPopUp->count())
        m_boxNumberListPopUp->setCurrentIndex(index);
    m_nBoxIndex = std::max(0, index);
    m_thumbnailView->setSelectBoxNum(m_nBoxIndex);
    m_thumbnailView->makeThumbnailViewArray(false, false);
}

// ---- buttons ----

void TKRSelectLayoutBoxFrameView::cancelBox()
{
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("deletedBoxThumbnail"), this);
}

// Gives callers outside this file the same size, pictures and title fallback as this panel's own
// buttons.
MouseOverButton* TKRSelectLayoutBoxFrameView::makeChooserButton(QWidget* parent, const QString& image,
                                                                const QString& toolTipKey, const QString& title)
{
    return makeSelectBoxButton(parent, image, toolTipKey, title);
}

QComboBox* TKRSelectLayoutBoxFrameView::makeChooserPopUp(QWidget* parent, int width, const QString& toolTipKey)
{
    return makeSelectBoxPopUp(parent, width, toolTipKey);
}

// The button is checkable, so a click has already toggled it; setChecked brings it back in line
// with the state kept by the view. It does not emit clicked, so the handlers are not entered
// again.
void TKRSelectLayoutBoxFrameView::showSwitch(MouseOverButton* button, const QString& image, bool on)
{
    const QPixmap picture = selectBoxPicture(on ? image + QStringLiteral("_pus") : image);
    button->setNormalImage(picture);
    button->setAlternateImage(picture);
    button->setImage(picture);
    button->setChecked(on);
}

// Draws the switches from the stored flags without changing them. With interlock off and aspect
// ratio on, the aspect switch looks off and is disabled, and it shows as on again once interlock
// returns.
void TKRSelectLayoutBoxFrameView::showFilterSwitches()
{
    // Aspect ratio counts only with the interlock, put in square only without
    // the aspect ratio; a switch without effect is disabled and drawn plain.
    const bool aspectUsable = m_isInterLock;
    const bool squareUsable = m_isInterLock && !m_isAspectRatio;
    showSwitch(m_interlockButton, kSelectBoxImageOrga, m_isInterLock);
    showSwitch(m_aspectRatioButton, kImageRatio, aspectUsable && m_isAspectRatio);
    showSwitch(m_putInSquareButton, kImageSquare, squareUsable && m_isPutInSquare);
    m_aspectRatioButton->setEnabled(aspectUsable);
    m_putInSquareButton->setEnabled(squareUsable);
}

// The strip's setter starts the rebuild itself. The aspect-ratio and square flags are kept, though
// they have no visible effect until interlock is on.
void TKRSelectLayoutBoxFrameView::interlock()
{
    m_isInterLock = !m_isInterLock;
    m_thumbnailView->setInterLock(m_isInterLock);
    showFilterSwitches();
    updateTumbnail();
    horizonScrollUpdate();
}

void TKRSelectLayoutBoxFrameView::aspectRatio()
{
    m_isAspectRatio = !m_isAspectRatio;
    m_thumbnailView->setAspectRatioFlag(m_isAspectRatio);
    // Aspect ratio and square exclude each other, so switching the first on clears the second in
    // the view and in the strip. Switching it off later does not bring the square back.
    if (m_isAspectRatio && m_isPutInSquare) {
        m_isPutInSquare = false;
        m_thumbnailView->setPutInSquare(false);
    }
    showFilterSwitches();
    updateTumbnail();
    horizonScrollUpdate();
}

// No check against the aspect ratio is needed for clicks, because showFilterSwitches disables this
// button whenever the switch would have no effect.
void TKRSelectLayoutBoxFrameView::putInSquare()
{
    m_isPutInSquare = !m_isPutInSquare;
    showFilterSwitches();
    m_thumbnailView->setPutInSquare(m_isPutInSquare);
    updateTumbnail();
    horizonScrollUpdate();
}

void TKRSelectLayoutBoxFrameView::endButton()
{
    // The action is optional; without one the button does nothing.
    if (m_endButtonAction)
        m_endButtonAction();
}

void TKRSelectLayoutBoxFrameView::apply()
{
    // The mirror state comes from the panel's two switches and goes along with the selected
    // templates.
    DockingBoxView::postApplyBox(this, m_thumbnailView->selectedThumbnail(), isHantenLeftRight(),
                                 isHantenTopBottom());
}

// ---- status line and scroller ----

void TKRSelectLayoutBoxFrameView::adjustThumbnaiView()
{
    // The new layout has to exist before the strip is redrawn and the scroller is measured against
    // it.
    m_thumbnailView->setRelatedDispArg(true);
    m_thumbnailView->update();
    horizonScrollUpdate();
}

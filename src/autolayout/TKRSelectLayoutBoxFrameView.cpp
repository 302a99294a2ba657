#include "autolayout/TKRSelectLayoutBoxFrameView.h"

#include "autolayout/TKRSelectLayoutBoxThumbnailView.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TextFormat.h"
#include "foundation/TextValues.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/WindowMetrics.h"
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
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

using BoxKey = TKRConfigurationData::BoxKey;

// The controls of the panel's top row, in points.
constexpr int kSelectBoxButtonWidth = 30;
constexpr int kSelectBoxButtonHeight = 26;
constexpr int kSelectBoxCategoryWidth = 150;
constexpr int kSelectBoxAreaWidth = 130;
constexpr int kSelectBoxCountWidth = 80;
constexpr int kSelectBoxGap = 4;
constexpr int kSelectBoxStripHeight = 122;
constexpr int kSelectBoxScrollLine = 50;
constexpr int kSelectBoxScrollPage = 200;
constexpr double kSelectBoxArrowHalfWidth = 15;

const QString kSelectBoxImageBoxDel = QStringLiteral("main_view_btn_boxdel");
const QString kSelectBoxImageTurnLR = QStringLiteral("main_view_btn_turnlr");
const QString kSelectBoxImageTurnTB = QStringLiteral("main_view_btn_turntb");
const QString kSelectBoxImageOrga = QStringLiteral("main_view_btn_orga");
const QString kSelectBoxImageRatio = QStringLiteral("main_view_btn_ratio");
const QString kSelectBoxImageSquare = QStringLiteral("main_view_btn_square");

bool selectBoxTypeOn()
{
    return TKRConfigurationData::sharedInstance().configurationBoolData(TKRConfigurationData::kBox,
                                                                        BoxKey::SelectBoxType);
}

QPixmap selectBoxPicture(const QString& name)
{
    return QPixmap(QStringLiteral(":/images/%1.png").arg(name));
}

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
    if (button->image().isNull())
        button->setTitle(title);
    button->setToolTip(platform::localized(toolTipKey));
    button->setFixedSize(kSelectBoxButtonWidth, kSelectBoxButtonHeight);
    return button;
}

QComboBox* makeSelectBoxPopUp(QWidget* parent, int width, const QString& toolTipKey)
{
    auto* popUp = new QComboBox(parent);
    popUp->setFixedSize(width, kSelectBoxButtonHeight - 2);
    popUp->setToolTip(platform::localized(toolTipKey));
    popUp->setFocusPolicy(Qt::NoFocus);
    return popUp;
}

} // namespace

TKRSelectLayoutBoxFrameView::TKRSelectLayoutBoxFrameView(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(kFrameWidth, kFrameHeight);
    m_thumbnailView = new TKRSelectLayoutBoxThumbnailView;
    m_thumbnailView->setGridOwner(this);
    m_scrollView = BaseThumbnailView::makeScrollArea(m_thumbnailView, this);
    // The panel's own scroller replaces the area's.
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->horizontalScrollBar()->setSingleStep(kSelectBoxScrollLine);
    m_scrollView->horizontalScrollBar()->setPageStep(kSelectBoxScrollPage);
    m_thumbnailView->setIsRecursive(true);
    // The panel's scroller follows wherever the strip is scrolled from.
    QScrollBar* hidden = m_scrollView->horizontalScrollBar();
    connect(hidden, &QScrollBar::valueChanged, this, [this] { horizonScrollUpdate(); });
    connect(hidden, &QScrollBar::rangeChanged, this, [this] { horizonScrollUpdate(); });

    DockingBoxView::initRelocationSetting();

    m_narrowBoxListPopUp = makeSelectBoxPopUp(this, kSelectBoxCategoryWidth, QStringLiteral("STR_AUTO_MENU_B_P_CATEGORY"));
    m_narrowBoxListPopUp->setAccessibleName(platform::localized(QStringLiteral("STR_AUTO_MENU_B_CATEGORY")));
    m_layoutBoxListPopUp = makeSelectBoxPopUp(this, kSelectBoxAreaWidth, QStringLiteral("STR_AUTO_MENU_B_P_LAYOUT_BOX"));
    m_boxNumberListPopUp = makeSelectBoxPopUp(this, kSelectBoxCountWidth, QStringLiteral("STR_AUTO_MENU_B_P_NUM_BOX"));
    m_boxNumberListPopUp->setAccessibleName(platform::localized(QStringLiteral("STR_AUTO_MENU_B_P_NUM_BOX")));
    connect(m_narrowBoxListPopUp, &QComboBox::activated, this, [this](int index) { selectNarrowBoxList(index); });
    connect(m_layoutBoxListPopUp, &QComboBox::activated, this, [this](int index) { selectLayoutBoxList(index); });
    connect(m_boxNumberListPopUp, &QComboBox::activated, this, [this](int index) { selectBoxNumber(index); });

    m_cancelBoxButton = makeSelectBoxButton(this, kSelectBoxImageBoxDel, QStringLiteral("STR_AUTO_MENU_B_P_CANCEL_BOX"),
                                            QStringLiteral("\u2715"));
    m_hantenLeftRightButton = makeSelectBoxButton(this, kSelectBoxImageTurnLR, QStringLiteral("STR_AUTO_MENU_B_P_LR"),
                                                  QStringLiteral("\u21C4"));
    m_hantenTopBottomButton = makeSelectBoxButton(this, kSelectBoxImageTurnTB, QStringLiteral("STR_AUTO_MENU_B_P_UD"),
                                                  QStringLiteral("\u21C5"));
    m_interlockButton = makeSelectBoxButton(this, kSelectBoxImageOrga, QStringLiteral("STR_AUTO_MENU_B_P_INTERLOCK_PAGE"),
                                            QStringLiteral("P"));
    m_aspectRatioButton = makeSelectBoxButton(this, kSelectBoxImageRatio, QStringLiteral("STR_AUTO_MENU_B_P_ASPECT_RATIO"),
                                              QStringLiteral("R"));
    m_putInSquareButton = makeSelectBoxButton(this, kSelectBoxImageSquare,
                                              QStringLiteral("STR_AUTO_MENU_B_P_PUT_IN_SQUARE"), QStringLiteral("\u25A1"));
    m_endButton = makeSelectBoxButton(this, QString(), QStringLiteral("STR_AUTO_MENU_B_P_CLOSE_BOX"),
                                      QStringLiteral("\u2716"));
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
    setFolderPath(m_narrowBoxList.value(0));
    m_thumbnailView->makeThumbnailViewArray(true, false);

    showFilterSwitches();
    const bool filters = selectBoxTypeOn();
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
    m_thumbnailView->stopThumbnailThreads();
    m_thumbnailView->stopMakeBoxImageThread();
}

QRect TKRSelectLayoutBoxFrameView::flipped(int x, int y, int width, int height) const
{
    return QRect(x, this->height() - y - height, width, height);
}

void TKRSelectLayoutBoxFrameView::setAlbumObject(const std::shared_ptr<TKRAlbumObject>& album)
{
    m_thumbnailView->setAlbumObject(album);
}

void TKRSelectLayoutBoxFrameView::setArrowPoint(double x)
{
    m_arrowPoint = x;
    update();
}

// ---- building ----

void TKRSelectLayoutBoxFrameView::makeNarrowBoxList()
{
    const QString root = TKRUtils::boxRootFolderPath();
    const QString favorites = TKRUtils::boxFavoriteFolderPath();
    m_narrowBoxList.clear();
    m_narrowBoxListPopUp->clear();
    const auto add = [this](const QString& title, const QString& image, const QString& folder) {
        m_narrowBoxListPopUp->addItem(QIcon(selectBoxPicture(image)), title);
        m_narrowBoxList.append(folder);
    };
    add(platform::localized(QStringLiteral("STR_AUTO_BOX_SELECT_CMB_ORIGINAL")), QStringLiteral("icon_s_all"), root);
    add(platform::localized(QStringLiteral("STR_AUTO_BOX_SELECT_CMB_FAVORITE")), QStringLiteral("icon_s_fav"), favorites);
    const QFileInfoList entries =
        QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(QLatin1Char('.')) || entry.absoluteFilePath() == QDir(favorites).absolutePath())
            continue;
        add(entry.fileName(), QStringLiteral("icon_s_user"), entry.absoluteFilePath());
    }
    add(platform::localized(QStringLiteral("STR_AUTO_BOX_SELECT_CMB_AUTOFIT")), QStringLiteral("icon_s_all"),
        TKRUtils::boxALRootFolderPath());
    const qsizetype shown = m_narrowBoxList.indexOf(m_folderPath);
    m_narrowBoxListPopUp->setCurrentIndex(int(shown >= 0 ? shown : m_narrowBoxList.size() - 1));
}

void TKRSelectLayoutBoxFrameView::createStatusBar()
{
    if (!m_scrollerHorizon) {
        m_scrollerHorizon = new QScrollBar(Qt::Horizontal, this);
        m_scrollerHorizon->setRange(0, 0);
        m_scrollerHorizon->setSingleStep(kSelectBoxScrollLine);
        connect(m_scrollerHorizon, &QScrollBar::actionTriggered, this, [this](int action) { horizontalScroll(action); });
        connect(m_scrollerHorizon, &QScrollBar::valueChanged, this,
                [this](int value) { m_scrollView->horizontalScrollBar()->setValue(value); });
    }
    if (!m_statusLabel) {
        m_statusLabel = new QLabel(this);
        m_statusLabel->setTextFormat(Qt::PlainText);
        m_statusLabel->setTextInteractionFlags(Qt::NoTextInteraction);
        m_statusLabel->setAutoFillBackground(false);
    }
    updateTumbnail();
}

void TKRSelectLayoutBoxFrameView::placeControls()
{
    const int scroller = foundation::WindowMetrics::scrollerWidth();
    m_statusLabel->setGeometry(flipped(2, kArrowHeight, m_widthStatusLabel, 15));
    m_scrollerHorizon->setGeometry(flipped(m_widthStatusLabel, kArrowHeight, width() - m_widthStatusLabel - 2, scroller));
    const int stripBottom = kArrowHeight + std::max(15, scroller) + 2;
    m_scrollView->setGeometry(flipped(4, stripBottom, width() - 8, kSelectBoxStripHeight));
    const int row = stripBottom + kSelectBoxStripHeight + 4;
    int x = 6;
    const auto place = [&](QWidget* control) {
        control->setGeometry(flipped(x, row + (kSelectBoxButtonHeight - control->height()) / 2, control->width(),
                                     control->height()));
        x += control->width() + kSelectBoxGap;
    };
    place(m_narrowBoxListPopUp);
    place(m_layoutBoxListPopUp);
    place(m_boxNumberListPopUp);
    for (MouseOverButton* button : {m_cancelBoxButton, m_hantenLeftRightButton, m_hantenTopBottomButton})
        place(button);
    for (MouseOverButton* button : {m_interlockButton, m_aspectRatioButton, m_putInSquareButton})
        place(button);
    m_endButton->setGeometry(flipped(width() - 8 - m_endButton->width(), row, m_endButton->width(),
                                     m_endButton->height()));
    if (selectBoxTypeOn())
        setToolBarPos();
}

void TKRSelectLayoutBoxFrameView::setToolBarPos()
{
    // The box-count menu is hidden: the buttons take its place.
    const int shift = m_boxNumberListPopUp->width();
    for (MouseOverButton* button : {m_cancelBoxButton, m_hantenLeftRightButton, m_hantenTopBottomButton,
                                    m_interlockButton, m_aspectRatioButton, m_putInSquareButton})
        button->move(button->x() - shift, button->y());
}

void TKRSelectLayoutBoxFrameView::initWithFlag()
{
    if (m_narrowBoxSelectIndex == -1)
        m_narrowBoxSelectIndex = int(m_narrowBoxList.size()) - 1;
    setNarrowBoxList(m_narrowBoxSelectIndex);
    setLayoutBoxList(0);
    if (!selectBoxTypeOn())
        setSelectBoxNum(0);
    m_isHantenLeftRight = false;
    m_isHantenTopBottom = false;
    m_hantenLeftRightButton->setChecked(false);
    m_hantenTopBottomButton->setChecked(false);
    m_thumbnailView->reverseHorizontal(false);
    m_thumbnailView->reverseVertical(false);
    m_thumbnailView->setInterLock(m_isInterLock);
    m_thumbnailView->setAspectRatioFlag(m_isAspectRatio);
    m_thumbnailView->setPutInSquare(m_isPutInSquare);
    showFilterSwitches();
}

// ---- category ----

void TKRSelectLayoutBoxFrameView::setFolderPath(const QString& path)
{
    if (path == m_folderPath)
        return;
    m_folderPath = path;
    m_thumbnailView->makeBackgroundImageArray(path, true);
}

void TKRSelectLayoutBoxFrameView::selectNarrowBoxList(int index)
{
    setNarrowBoxList(index);
}

void TKRSelectLayoutBoxFrameView::setNarrowBoxList(int index)
{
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
    m_thumbnailView->setBoxAreaDict(area, area.isEmpty() ? 0 : index);
    m_thumbnailView->makeThumbnailViewArray(false, false);
}

QVariantMap TKRSelectLayoutBoxFrameView::getSelectBoxAreaDict() const
{
    const int index = m_layoutBoxListPopUp->currentIndex();
    return index >= 0 && index < m_layoutBoxList.size() ? m_layoutBoxList.at(index).toMap() : QVariantMap();
}

// ---- box count ----

void TKRSelectLayoutBoxFrameView::makeSelectBoxNumber()
{
    if (selectBoxTypeOn())
        return;
    m_boxNumberListPopUp->clear();
    m_boxNumberListPopUp->addItem(platform::localized(QStringLiteral("STR_AUTO_BOX_NUM_CMB_NOTING")));
    // No page holds more photo boxes than its limit, so no template with more
    // can be laid out: a larger setting would only make the menu endless.
    const qint64 maximum =
        std::min<qint64>(foundation::intValue(TKRSystemSettings::sharedInstance().value(QStringLiteral("BOX"),
                                                                                         QStringLiteral("MAX_COUNT"))),
                         TKRPageObject::kMaxBoxObjectCount);
    for (qint64 count = 1; count <= maximum; ++count)
        m_boxNumberListPopUp->addItem(
            foundation::TextFormat::format(QStringLiteral("%ld"), {foundation::TextFormat::Argument::ofInteger(count)})
                .value_or(QString::number(count)));
    m_boxNumberListPopUp->setCurrentIndex(0);
    m_nBoxIndex = 0;
}

void TKRSelectLayoutBoxFrameView::selectBoxNumber(int index)
{
    if (index < 0)
        index = m_boxNumberListPopUp->currentIndex();
    if (index < 0 || index == m_nBoxIndex)
        return;
    m_nBoxIndex = index;
    m_thumbnailView->setSelectBoxNum(index);
    m_thumbnailView->makeThumbnailViewArray(false, false);
}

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

void TKRSelectLayoutBoxFrameView::hantenLeftRight()
{
    m_isHantenLeftRight = !m_isHantenLeftRight;
    m_hantenLeftRightButton->setChecked(m_isHantenLeftRight);
    m_thumbnailView->reverseHorizontal(m_isHantenLeftRight);
}

void TKRSelectLayoutBoxFrameView::hantenTopBottom()
{
    m_isHantenTopBottom = !m_isHantenTopBottom;
    m_hantenTopBottomButton->setChecked(m_isHantenTopBottom);
    m_thumbnailView->reverseVertical(m_isHantenTopBottom);
}

void TKRSelectLayoutBoxFrameView::showSwitch(MouseOverButton* button, const QString& image, bool on)
{
    const QPixmap picture = selectBoxPicture(on ? image + QStringLiteral("_pus") : image);
    button->setNormalImage(picture);
    button->setAlternateImage(picture);
    button->setImage(picture);
    button->setChecked(on);
}

void TKRSelectLayoutBoxFrameView::showFilterSwitches()
{
    // Aspect ratio counts only with the interlock, put in square only without
    // the aspect ratio; a switch without effect is disabled and drawn plain.
    const bool aspectUsable = m_isInterLock;
    const bool squareUsable = m_isInterLock && !m_isAspectRatio;
    showSwitch(m_interlockButton, kSelectBoxImageOrga, m_isInterLock);
    showSwitch(m_aspectRatioButton, kSelectBoxImageRatio, aspectUsable && m_isAspectRatio);
    showSwitch(m_putInSquareButton, kSelectBoxImageSquare, squareUsable && m_isPutInSquare);
    m_aspectRatioButton->setEnabled(aspectUsable);
    m_putInSquareButton->setEnabled(squareUsable);
}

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
    if (m_isAspectRatio && m_isPutInSquare) {
        m_isPutInSquare = false;
        m_thumbnailView->setPutInSquare(false);
    }
    showFilterSwitches();
    updateTumbnail();
    horizonScrollUpdate();
}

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
    if (m_endButtonAction)
        m_endButtonAction();
}

void TKRSelectLayoutBoxFrameView::reArrangeBox()
{
    auto& store = TKRConfigurationData::sharedInstance();
    const bool relocation = store.configurationBoolData(TKRConfigurationData::kBox, BoxKey::Relocation);
    store.setConfigurationBoolData(!relocation, TKRConfigurationData::kBox, BoxKey::Relocation);
    m_thumbnailView->setReArrangeBoxFlag();
}

void TKRSelectLayoutBoxFrameView::apply()
{
    DockingBoxView::postApplyBox(this, m_thumbnailView->selectedThumbnail(), m_isHantenLeftRight,
                                 m_isHantenTopBottom);
}

// ---- status line and scroller ----

void TKRSelectLayoutBoxFrameView::waitTumbnail()
{
    if (m_statusLabel)
        m_statusLabel->setText(platform::localized(QStringLiteral("STR_PAIN_COMMON_STATUS_BAR_UPDATING")));
}

void TKRSelectLayoutBoxFrameView::updateTumbnail()
{
    if (!m_statusLabel)
        return;
    const qint64 listed = m_thumbnailView->thumbnailArray().size();
    const qint64 shown = m_thumbnailView->viewArray().size();
    m_statusLabel->setText(
        foundation::TextFormat::format(platform::localized(QStringLiteral("STR_PAIN_BOX_STATUSBAR")),
                                       {foundation::TextFormat::Argument::ofInteger(listed),
                                        foundation::TextFormat::Argument::ofInteger(shown)})
            .value_or(QStringLiteral("%1 / %2").arg(shown).arg(listed)));
}

void TKRSelectLayoutBoxFrameView::horizonScrollUpdate()
{
    DockingView::updateGridScroller(m_scrollerHorizon, m_scrollView, m_thumbnailView);
    update();
}

bool TKRSelectLayoutBoxFrameView::isHorizontalScrollerHidden() const
{
    return !m_scrollerHorizon || m_scrollerHorizon->isHidden();
}

double TKRSelectLayoutBoxFrameView::horizontalScrollerValue() const
{
    return DockingView::gridScrollerValue(m_scrollerHorizon);
}

void TKRSelectLayoutBoxFrameView::scrollHorizontallyTo(double x)
{
    DockingView::scrollGridTo(m_scrollView, m_thumbnailView, x);
    horizonScrollUpdate();
}

void TKRSelectLayoutBoxFrameView::horizontalScroll(int action)
{
    DockingView::gridScrollerAction(m_scrollerHorizon, m_scrollView, action, kSelectBoxScrollPage);
}

void TKRSelectLayoutBoxFrameView::adjustThumbnaiView()
{
    m_thumbnailView->setRelatedDispArg(true);
    m_thumbnailView->update();
    horizonScrollUpdate();
}

// ---- drawing ----

void TKRSelectLayoutBoxFrameView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(flipped(0, kArrowHeight, w, h - kArrowHeight), palette().color(QPalette::Button));
    painter.fillRect(flipped(0, 0, w, kArrowHeight), Qt::transparent);
    painter.fillRect(flipped(2, kArrowHeight + 2, w - 4, h - kArrowHeight - 4), palette().color(QPalette::Window));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_arrowPoint < 0)
        return;
    // Pointing down at the page, its tip on the bottom edge.
    QPainterPath arrow;
    arrow.moveTo(m_arrowPoint, h);
    arrow.lineTo(m_arrowPoint - kSelectBoxArrowHalfWidth, h - kArrowHeight);
    arrow.lineTo(m_arrowPoint + kSelectBoxArrowHalfWidth, h - kArrowHeight);
    arrow.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(arrow, QColor(Qt::darkGray));
}

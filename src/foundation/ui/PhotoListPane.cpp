/*
 * Builds the frame that the photo lists share: a toolbar band, a stack of photo views and a status
 * band, with the commands behind the controls. The constructor only creates the controls;
 * layOutPane() places them, connectToolbar() ties them to the commands and buildSearchMenu() adds
 * the filter field's menu, each to be called once. The commands here first ask canRunCommand() and
 * do nothing when it refuses, then update state and button pictures and pass the work on to
 * methods such as sortCurrentView(). Size steps go through the slider, whose signal applies them.
 */
#include "foundation/ui/PhotoListPane.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/PhotoFolderExpansion.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/UiPictures.h"
#include "foundation/ui/ImageSlider.h"
#include "foundation/ui/MouseOverButton.h"
#include "platform/LocalizedStrings.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <initializer_list>

namespace foundation {

// Fills the toolbar from left to right: view buttons, commands, then a stretch that pushes the
// trailing controls to the right edge. The pane must not have a layout yet, and the controls
// become children of the two band widgets.
void layoutPhotoListPane(QWidget* pane, const PhotoListPaneParts& parts, int toolbarBand, int statusBand)
{
    auto* layout = new QVBoxLayout(pane);
    // One pixel on each side stays free for the outline from drawPhotoListPaneBands(); the
    // children would cover it otherwise.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto* toolbar = new QWidget(pane);
    toolbar->setFixedHeight(toolbarBand);
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(6, 2, 6, 2);
    for (QWidget* control : parts.viewButtons)
        tools->addWidget(control);
    tools->addSpacing(10);
    for (QWidget* control : parts.commands)
        tools->addWidget(control);
    tools->addStretch();
    for (QWidget* control : parts.trailing)
        tools->addWidget(control);
    layout->addWidget(toolbar);
    layout->addWidget(parts.photos, 1);
    auto* status = new QWidget(pane);
    status->setFixedHeight(statusBand);
    auto* line = new QHBoxLayout(status);
    line->setContentsMargins(8, 2, 8, 2);
    line->addWidget(parts.statusText, 1);
    for (QWidget* control : parts.sizeControls)
        line->addWidget(control);
    layout->addWidget(status);
}

void drawPhotoListPaneBands(QWidget* pane, int toolbarBand, int statusBand)
{
    QPainter painter(pane);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1.0f));
    // A one pixel pen draws a rectangle's right and bottom edges at x + width and y + height. In a
    // pane 300 wide that would be column 300, just outside; with -1 it is column 299, the last
    // one.
    painter.drawRect(pane->rect().adjusted(0, 0, -1, -1));
    // A toolbar band of 30 starts below the outline at row 1 and ends at row 30, so this line runs
    // along its last row.
    painter.drawLine(0, toolbarBand, pane->width(), toolbarBand);
    painter.drawLine(0, pane->height() - statusBand, pane->width(), pane->height() - statusBand);
}

PhotoListPane::PhotoListPane(const QString& textKeyPrefix, int toolbarBand, int statusBand, QWidget* parent)
    : QWidget(parent)
    , m_textKeyPrefix(textKeyPrefix)
    , m_toolbarBand(toolbarBand)
    , m_statusBand(statusBand)
{
    m_thumbnailVew = new QStackedWidget(this);
    struct ModeButton {
        const char* stem;
        const char* tip;
        const char* title;
    };
    // The order here is both the order on the toolbar and the index that viewModeButton() takes,
    // so moving an entry changes what callers get.
    const std::array<ModeButton, 4> modes = {{{"viewbtn_list", "CHANGE_THUMBNAIL_VIEW", "▦"},
                                              {"viewbtn_keyw", "CHANGE_TAG_VIEW", "#"},
                                              {"viewbtn_folder", "CHANGE_FOLDER_VIEW", "▤"},
                                              {"viewbtn_large", "CHANGE_EXPAND_VIEW", "▣"}}};
    for (size_t k = 0; k < modes.size(); ++k) {
        m_viewButtons[k] = makeButton(modes[k].stem, modes[k].tip, QString::fromUtf8(modes[k].title));
        m_viewButtons[k]->setCheckable(true);
    }
    m_folderReferBtn = makeButton("tb_folder", "FOLDER_REFER", QStringLiteral("+▤"));
    m_fileReferBtn = makeButton("tb_image", "FILE_REFER", QStringLiteral("+▣"));
    m_turnLeftBtn = makeButton("tb_roteleft", "TURN_LEFT", QStringLiteral("⟲"));
    m_turnRightBtn = makeButton("tb_roteright", "TURN_RIGHT", QStringLiteral("⟳"));
    m_deleteBtn = makeButton("tb_delete", "DELETE", QStringLiteral("✕"));
    m_filterTextField = new QLineEdit(this);
    m_filterTextField->setClearButtonEnabled(true);
    m_filterTextField->setToolTip(paneText("FILTER_TEXT_FIELD"));
    m_sortPopUpButton = new QComboBox(this);
    m_sortPopUpButton->setToolTip(paneText("SORT_COMBO_BOX"));
    m_changeSortOrderBtn = makeButton("tb_sort", "SORT_ASCENDING", QStringLiteral("⇅"));
    m_showInfoBtn = makeButton("tb_info_on", "SHOW_INFO", QStringLiteral("i"));
    m_showExifBtn = makeButton("tb_exif_on", nullptr, QStringLiteral("EXIF"));
    m_thumbnailSlider = new ImageSlider(Qt::Horizontal, this);
    m_thumbnailSlider->setFixedWidth(120);
    m_expandThumbnailBtn = makeSizeButton("thum_control_large", "EXPANSION", QStringLiteral("+"));
    m_reduceThumbnailBtn = makeSizeButton("thum_control_small", "REDUCATION", QStringLiteral("-"));
    m_statusBar = new QLabel(this);
    const QColor textGrey = QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1.0f);
    // A line edit draws with Text and a label with WindowText, so both roles are set on both.
    for (QWidget* field : std::initializer_list<QWidget*>{m_filterTextField, m_statusBar}) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, textGrey);
        palette.setColor(QPalette::WindowText, textGrey);
        field->setPalette(palette);
    }
}

PhotoListPane::~PhotoListPane() = default;

QString PhotoListPane::paneText(const char* key) const
{
    // The prefix picks the pane's own strings: "A_" and the key "DELETE" look up "A_DELETE".
    return platform::localized(m_textKeyPrefix + QLatin1String(key));
}

// A toolbar button; without its pictures it shows a short title instead, so
// that it can still be found and pressed.
MouseOverButton* PhotoListPane::makeButton(const char* stem, const char* tipKey, const QString& title)
{
    auto* button = new MouseOverButton(this);
    button->setStatePictures(QLatin1String(stem));
    if (button->image().isNull())
        button->setTitle(title);
    if (tipKey)
        button->setToolTip(paneText(tipKey));
    return button;
}

// The buttons of the size controls have one picture each.
MouseOverButton* PhotoListPane::makeSizeButton(const char* picture, const char* tipKey, const QString& title)
{
    auto* button = new MouseOverButton(this);
    button->setToolTip(paneText(tipKey));
    const QPixmap image = uiPixmap(QLatin1String(picture));
    button->setNormalImage(image);
    button->setImage(image);
    if (image.isNull())
        button->setTitle(title);
    return button;
}

void PhotoListPane::layOutPane()
{
    PhotoListPaneParts parts;
    parts.viewButtons = {m_viewButtons.begin(), m_viewButtons.end()};
    parts.commands = {m_folderReferBtn, m_fileReferBtn, m_turnLeftBtn, m_turnRightBtn, m_deleteBtn};
    parts.trailing = {m_filterTextField, m_sortPopUpButton, m_changeSortOrderBtn, m_showInfoBtn, m_showExifBtn};
    parts.photos = m_thumbnailVew;
    parts.statusText = m_statusBar;
    parts.sizeControls = {m_reduceThumbnailBtn, m_thumbnailSlider, m_expandThumbnailBtn};
    layoutPhotoListPane(this, parts, m_toolbarBand, m_statusBand);
}

// Call it once: a second call would connect each lambda again, and a toggle such as showInfo()
// would then run twice per click and undo itself.
void PhotoListPane::connectToolbar()
{
    connect(m_folderReferBtn, &QAbstractButton::clicked, this, [this] { folderRefer(); });
    connect(m_fileReferBtn, &QAbstractButton::clicked, this, [this] { fileRefer(); });
    connect(m_turnLeftBtn, &QAbstractButton::clicked, this, [this] { turnLeft(); });
    connect(m_turnRightBtn, &QAbstractButton::clicked, this, [this] { turnRight(); });
    connect(m_deleteBtn, &QAbstractButton::clicked, this, [this] { deleteThumbnail(); });
    connect(m_changeSortOrderBtn, &QAbstractButton::clicked, this, [this] { changeSortOrder(); });
    connect(m_showInfoBtn, &QAbstractButton::clicked, this, [this] { showInfo(); });
    connect(m_showExifBtn, &QAbstractButton::clicked, this, [this] { showExif(); });
    connect(m_expandThumbnailBtn, &QAbstractButton::clicked, this, [this] { expandThumbnail(); });
    connect(m_reduceThumbnailBtn, &QAbstractButton::clicked, this, [this] { reduceThumbnail(); });
    // valueChanged also comes when code moves the slider, which stepThumbnailSize() relies on.
    connect(m_thumbnailSlider, &QSlider::valueChanged, this, [this](int value) { movethumbnailSlider(value); });
    connect(m_filterTextField, &QLineEdit::textChanged, this, [this](const QString& text) { serchTextDidChange(text); });
    // activated comes only from the user's choice, so setCurrentIndex() in selectedSortMenu() does
    // not lead back here. The item's data, not its position, is the sort type.
    connect(m_sortPopUpButton, &QComboBox::activated, this,
            [this](int index) { selectedSortMenu(m_sortPopUpButton->itemData(index).toInt()); });
}

void PhotoListPane::buildSearchMenu()
{
    m_searchMenu = new QMenu(this);
    auto* searchTypes = new QActionGroup(m_searchMenu);
    const std::array<const char*, 3> searchTitles = {"FILTER_MENU_FILENAME", "FILTER_MENU_KEYWORD",
                                                     "FILTER_MENU_BOTH"};
    // The tags 0, 1 and 2 are the positions of the titles and the values that m_thumbSearchType is
    // compared with, so reordering the titles changes what a type means.
    for (int tag = 0; tag < int(searchTitles.size()); ++tag) {
        QAction* item = m_searchMenu->addAction(paneText(searchTitles[size_t(tag)]));
        item->setCheckable(true);
        item->setData(tag);
        item->setChecked(tag == m_thumbSearchType);
        // Qt's action groups are exclusive by default: choosing one item takes the tick from the
        // others.
        searchTypes->addAction(item);
        connect(item, &QAction::triggered, this, [this, tag] { selectedSearchMenu(tag); });
    }
    QAction* opener = m_filterTextField->addAction(QIcon::fromTheme(QStringLiteral("edit-find")),
                                                   QLineEdit::LeadingPosition);
    connect(opener, &QAction::triggered, this, [this] {
        m_searchMenu->popup(m_filterTextField->mapToGlobal(QPoint(0, m_filterTextField->height())));
    });
}

void PhotoListPane::showSortOrder(bool descending)
{
    m_changeSortOrderBtn->setStatePictures(descending ? QStringLiteral("tb_sortz") : QStringLiteral("tb_sort"));
    m_changeSortOrderBtn->setToolTip(paneText(descending ? "SORT_DESCENDING" : "SORT_ASCENDING"));
}

MouseOverButton* PhotoListPane::viewModeButton(int index) const
{
    // The range check comes before the cast to size_t, which would turn -1 into a huge index.
    return index >= 0 && index < int(m_viewButtons.size()) ? m_viewButtons[size_t(index)] : nullptr;
}

int PhotoListPane::shownTab() const
{
    // Gives -1 while the stack is still empty.
    return m_thumbnailVew->currentIndex();
}

int PhotoListPane::thumbnailRate() const
{
    return m_thumbnailSlider->value();
}

// ---- the commands both lists share ----

namespace {
// The application's open panels: a folder with the sub-folder box, and files.
constexpr int kPhotoListFolderPanelType = 12;
constexpr int kPhotoListFilesPanelType = 13;
} // namespace

void PhotoListPane::folderRefer()
{
    AppDelegateServices* delegate = AppDelegateServices::instance();
    if (!canRunCommand() || !delegate)
        return;
    const auto choice = delegate->openPanel(kPhotoListFolderPanelType, QString());
    if (!choice || choice->selectPath.isEmpty())
        return;
    // The path is tested before anything is added; a refused one ends in the warning alone.
    if (!TKRUtils::checkFolderAndFilePath(choice->selectPath)) {
        showSpecialCharacterWarning();
        return;
    }
    addThumbnailFromDirectory(choice->selectPath, choice->isAddSubFolder);
}

void PhotoListPane::fileRefer()
{
    if (!canRunCommand())
        return;
    const QStringList chosen = askForPhotoFiles(kPhotoListFilesPanelType, skipsHiddenFiles());
    if (!chosen.isEmpty())
        addThumbnails(chosen);
}

void PhotoListPane::selectedSortMenu(int sortType)
{
    if (!canRunCommand())
        return;
    // Keep stopWorker() ahead of the new type, and the sort last, as it has to see that type.
    stopWorker();
    m_thumbSortType = sortType;
    // Brings the box in line when the call did not come from it; a type that the box does not hold
    // leaves its selection as it is.
    const int index = m_sortPopUpButton->findData(sortType);
    if (index >= 0)
        m_sortPopUpButton->setCurrentIndex(index);
    sortCurrentView();
}

void PhotoListPane::changeSortOrder()
{
    if (!canRunCommand())
        return;
    stopWorker();
    // m_isAscend still holds the old order here, and ascending is about to become descending: true
    // shows the "tb_sortz" picture, then the flag turns false. Swapping the two lines would show
    // the wrong picture.
    showSortOrder(m_isAscend);
    m_isAscend = !m_isAscend;
    sortCurrentView();
}

void PhotoListPane::showInfo()
{
    if (!canRunCommand())
        return;
    // The picture is likewise chosen from the old value: information shown until now gets the off
    // picture.
    m_showInfoBtn->setStatePictures(m_showInfo ? QStringLiteral("tb_info_off") : QStringLiteral("tb_info_on"));
    m_showInfo = !m_showInfo;
    showInfoStrips(m_showInfo);
}

void PhotoListPane::showExif()
{
    if (!canRunCommand())
        return;
    // No flag is kept here: listShowsExif() is asked once, before setListShowsExif() changes the
    // answer.
    const bool turningOff = listShowsExif();
    m_showExifBtn->setStatePictures(turningOff ? QStringLiteral("tb_exif_off") : QStringLiteral("tb_exif_on"));
    setListShowsExif(!turningOff);
}

void PhotoListPane::movethumbnailSlider(int value)
{
    if (canRunCommand())
        applySizeRate(thumbnailSizeRate(value));
}

// With a maximum of 105 a step is 10: going up from 98 asks for 108 and stops at 105. The new size
// is applied by movethumbnailSlider(), through the signal joined in connectToolbar(); at the end
// of the range the value stays, no signal comes and nothing happens.
void PhotoListPane::stepThumbnailSize(int direction)
{
    if (!canRunCommand())
        return;
    // A tenth of the maximum, rounded down; the slider keeps its value within
    // its range and reports the change.
    m_thumbnailSlider->setValue(m_thumbnailSlider->value() + direction * (m_thumbnailSlider->maximum() / 10));
}

void PhotoListPane::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    drawPhotoListPaneBands(this, m_toolbarBand, m_statusBand);
}

void PhotoListPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    calcShownViewFrame();
}

} // namespace foundation

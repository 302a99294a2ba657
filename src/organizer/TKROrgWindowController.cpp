/*
 * Builds the album organizer window: an image info pane and a photo list side by side above a page
 * strip and an autolayout pane, with a banner, a bottom button row and a menu bar. The constructor
 * creates the panes, nests them in three splitters, wires the buttons and then registers
 * observers. Showing or hiding the autolayout pane goes through one method that keeps the
 * splitters, the page strip and the options button in step. Fixed controls are placed by hand on
 * each resize, and page arrows follow their panes. Window frame, dividers, view mode and thumbnail
 * size are read from and written to one stored dictionary.
 */
#include "organizer/TKROrgWindowController.h"

#include "foundation/FoundationKeys.h"
#include "foundation/ui/BaseThumbnailView.h"
#include "foundation/ui/MouseArrowButton.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/PaneHolder.h"
#include "foundation/ui/TaggedMenus.h"
#include "foundation/UiPictures.h"
#include "organizer/OrgPageStripKeys.h"
#include "organizer/OrgWindowKeys.h"
#include "organizer/TKROrgContentView.h"
#include "organizer/TKROrgImageInfoViewController.h"
#include "organizer/TKROrgPageViewController.h"
#include "organizer/TKROrgSplitView.h"
#include "organizer/TKROrgThumbnailAllModeView.h"
#include "organizer/TKROrgThumbnailExpandModeView.h"
#include "organizer/TKROrgThumbnailFolderModeView.h"
#include "organizer/TKROrgThumbnailTagModeView.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/UiServices.h"
#include "platform/UserDefaults.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/AppDelegateState.h"
#include "settings/StoredRecords.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemValues.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr int kOrgWindowBottomBarHeight = TKROrgContentView::kBottomBarHeight;
constexpr int kOrgWindowBannerTop = 6;
constexpr int kOrgWindowBannerHeight = 30;
constexpr int kOrgWindowBannerWidth = 360;
// Side margin of the two lower pane holders, which leaves room for the page arrows. An arrow
// starts 22 pixels left of its pane, so with 28 it sits 6 pixels inside the holder; a margin below
// 22 would push it past the edge.
constexpr int kOrgWindowArrowMargin = 28;
// An organizer menu item's tag within its menu, and a menu's among the menus.
const char* const kOrgMenuTagProperty = "orgMenuTag";

using TKROrgPaneHolder = PaneHolder;

// A stored number; other types count as missing.
std::optional<double> orgStoredNumber(const QVariantMap& stored, int key)
{
    return settings::numberValue(stored, TKRConfigurationData::keyString(key, TKRConfigurationData::kOrganizerInfo));
}

// Height used to flip between Qt's y-down coordinates and the stored y-up ones. Restoring and
// saving the frame must both use it, or the window would drift between sessions. Gives 0 when
// there is no screen.
double orgPrimaryScreenHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

} // namespace

TKROrgImageView::TKROrgImageView(QWidget* parent)
    : QWidget(parent), m_bookTypeText(new QLabel(this))
{
    QPalette palette = m_bookTypeText->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(0.2f, 0.2f, 0.2f));
    m_bookTypeText->setPalette(palette);
}

void TKROrgImageView::updateAlbumInfo(const QString& text)
{
    m_bookTypeText->setText(text);
    update();
}

QString TKROrgImageView::text() const
{
    return m_bookTypeText->text();
}

QImage TKROrgImageView::bannerImage(const char* name)
{
    return foundation::uiImage(QLatin1String(name));
}

// The label starts where the left cap ends and is centred on that cap's height, not on the
// widget's. Its width leaves out both caps and 24 more pixels: with caps 10 wide in a 360 pixel
// banner it gets 360 - 10 - 10 - 24 = 316. A narrow widget gives 0, not a negative width.
void TKROrgImageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize left = bannerImage("bookname_left").size();
    const QSize right = bannerImage("bookname_right").size();
    const int textHeight = m_bookTypeText->sizeHint().height();
    m_bookTypeText->setGeometry(left.width(), (left.height() - textHeight) / 2,
                                std::max(0, width() - left.width() - right.width() - 24), textHeight);
}

// The caps are drawn at their natural size at either end, and the middle picture is stretched over
// the gap between them and the full widget height.
void TKROrgImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QImage left = bannerImage("bookname_left");
    const QImage middle = bannerImage("bookname_middle");
    const QImage right = bannerImage("bookname_right");
    painter.drawImage(QPoint(0, 0), left);
    painter.drawImage(QPoint(width() - right.width(), 0), right);
    painter.drawImage(QRect(left.width(), 0, std::max(0, width() - left.width() - right.width()), height()), middle);
}

TKROrgWindowController::TKROrgWindowController(QWidget* parent)
    : QMainWindow(parent)
{
    auto* content = new TKROrgContentView(this);
    setCentralWidget(content);
    setWindowTitle(platform::localized("STR_ORG_WINDOWTITLE"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    // The window is still hidden here, so Qt holds the resize event back until it is shown. That
    // matters because resizeEvent calls layoutContent, which dereferences controls created further
    // down.
    resize(kMinimumWidth + 240, kMinimumHeight + 160);

    // Only the outer splitter gets a parent here; the two inner ones are reparented when they are
    // added to it below.
    m_verticalSplitView = new TKROrgSplitView(Qt::Vertical, content);
    m_horizontalSplitView = new TKROrgSplitView(Qt::Horizontal);
    m_autolayoutHorizontalSplitView = new TKROrgSplitView(Qt::Vertical);
    // Both stacked splits answer to the same buttons, and only in this window.
    m_autolayoutHorizontalSplitView->setButtonFlags(m_verticalSplitView->buttonFlags());

    auto* imageInfoView = new TKROrgPaneHolder(QMargins(3, 2, 0, 3));
    auto* thumbView = new TKROrgPaneHolder(QMargins(0, 2, 3, 3));
    auto* pageView = new TKROrgPaneHolder(QMargins(kOrgWindowArrowMargin, 0, kOrgWindowArrowMargin, 0));
    auto* autolayoutPageView = new TKROrgPaneHolder(QMargins(kOrgWindowArrowMargin, 0, kOrgWindowArrowMargin, 0));
    m_imageInfoView = imageInfoView;
    m_thumbView = thumbView;
    m_pageView = pageView;
    m_autolayoutPageView = autolayoutPageView;

    m_imageInfoCtrl = new TKROrgImageInfoViewController;
    imageInfoView->setPane(m_imageInfoCtrl);
    m_pageViewCtrl = std::make_unique<TKROrgPageViewController>();
    pageView->setPane(m_pageViewCtrl.get());
    m_autolayoutPageViewCtrl = organizer::makeOrgAutolayoutPageViewController(autolayoutPageView);
    // The factory may return null, so later uses of this controller check it first. The holder is
    // created either way and keeps its place in the splitter.
    if (m_autolayoutPageViewCtrl) {
        autolayoutPageView->setPane(m_autolayoutPageViewCtrl->view());
        m_autolayoutPageViewCtrl->createBoxThumbnailItems();
    }
    TKROrgThumbnailViewController::ModeViews modes;
    modes[TKROrgThumbnailViewController::kExpandMode] = TKROrgThumbnailExpandModeView::makeModeView();
    modes[TKROrgThumbnailViewController::kAllMode] = TKROrgThumbnailAllModeView::makeModeView();
    modes[TKROrgThumbnailViewController::kTagMode] = TKROrgThumbnailTagModeView::makeModeView();
    modes[TKROrgThumbnailViewController::kFolderMode] = TKROrgThumbnailFolderModeView::makeModeView();
    m_thumbViewCtrl = std::make_unique<TKROrgThumbnailViewController>(std::move(modes));
    thumbView->setPane(m_thumbViewCtrl.get());

    m_horizontalSplitView->addWidget(imageInfoView);
    m_horizontalSplitView->addWidget(thumbView);
    m_autolayoutHorizontalSplitView->addWidget(pageView);
    m_autolayoutHorizontalSplitView->addWidget(autolayoutPageView);
    m_verticalSplitView->addWidget(m_horizontalSplitView);
    m_verticalSplitView->addWidget(m_autolayoutHorizontalSplitView);
    m_verticalSplitView->setIsAutolayout(false);
    m_autolayoutHorizontalSplitView->setIsAutolayout(true);
    // QSplitter treats these as proportions when they don't add up to its real width, so the info
    // pane starts with about a fifth of the space.
    m_horizontalSplitView->setSizes({240, 1000});

    for (TKROrgSplitView* split : {m_verticalSplitView, m_horizontalSplitView, m_autolayoutHorizontalSplitView}) {
        // The constraint runs on proposed divider positions, while splitterMoved reports a move
        // already made. The first sets limits, the second evens out the lower panes and moves the
        // arrows.
        split->setPositionConstraint(
            [this](const TKROrgSplitView& s, double proposed, int) { return constrainSplitPosition(s, proposed); });
        connect(split, &QSplitter::splitterMoved, this, [this, split] { splitViewDidResizeSubviews(split); });
    }

    // Page arrows in the margins beside the strip and the layout pane.
    auto makeArrow = [this](QWidget* holder, bool left, const QString& notification) {
        auto* arrow = new MouseArrowButton(holder);
        arrow->setIsLeftButton(left);
        connect(arrow, &QAbstractButton::clicked, this, [this, notification] {
            platform::NotificationCenter::defaultCenter().post(notification, this);
        });
        return arrow;
    };
    // Both arrow pairs post the same two notifications, with this window as sender, so paging from
    // the strip and from the layout pane is one and the same request.
    m_midThumbLeftBtn = makeArrow(pageView, true, organizer::kOrgAutoLeftThumbnailPage);
    m_midThumbRightBtn = makeArrow(pageView, false, organizer::kOrgAutoRightThumbnailPage);
    m_lowThumbLeftBtn = makeArrow(autolayoutPageView, true, organizer::kOrgAutoLeftThumbnailPage);
    m_lowThumbRightBtn = makeArrow(autolayoutPageView, false, organizer::kOrgAutoRightThumbnailPage);
    // A holder can change size without a splitter drag, for example when the window grows, so the
    // arrows are also placed from here.
    pageView->onResized = [this] { setPositionOfArrowBtn(); };
    autolayoutPageView->onResized = [this] { setPositionOfArrowBtn(); };

    const auto pictureButton = [](QWidget* parent, const QString& stem, const QString& tip) {
        auto* button = new MouseOverButton(parent);
        button->setStatePictures(stem);
        // Without a picture the button would be blank, so the tooltip text becomes its title.
        if (button->image().isNull())
            button->setTitle(tip);
        button->setToolTip(tip);
        return button;
    };
    m_bookchangeImageView = new TKROrgImageView(content);
    m_bookchangeButton = pictureButton(m_bookchangeImageView, QStringLiteral("bookchange"),
                                       platform::localized("STR_ORG_BOOK_CONVERT"));
    connect(m_bookchangeButton, &QAbstractButton::clicked, this, [this] { convertBookType(); });
    m_isAutolayoutButton = new QCheckBox(platform::localized("STR_ORG_CHECK_AUTOLAYOUT"), content);
    // Connected to clicked, not toggled: setDisplayThreeStage checks the box in code, and that
    // must not bring up the warning or post the notification meant for a user's click.
    connect(m_isAutolayoutButton, &QCheckBox::clicked, this, [this] { checkIsAutolayoutBtn(); });
    m_setOptionButton = pictureButton(content, QStringLiteral("auto_setting"), platform::localized("STR_ORG_SET_OPTION"));
    connect(m_setOptionButton, &QAbstractButton::clicked, this, [this] { setOptionBtn(); });

    m_nextButton = new QPushButton(platform::localized("STR_ORG_NEXT_BTN"), content);
    m_autolayoutButton = new QPushButton(platform::localized("STR_COMMON_CANCEL_BTN"), content);
    connect(m_nextButton, &QAbstractButton::clicked, this, [this] { finishOrganizer(); });
    connect(m_autolayoutButton, &QAbstractButton::clicked, this, [this] { openAutolayout(); });

    m_isAutolayoutButton->hide();
    m_setOptionButton->hide();
    // Needs the page strip, both stacked splitters and the options button to exist already, since
    // it updates them all.
    setDisplayAutolayout(false);
    updateBanner();
    // Comes after the photo list is created, because building the window menu asks it for the
    // current view mode.
    makeMenus();
    // Photos come in by drag and drop: files onto the photo list, photos and
    // files onto the pages.
    m_thumbViewCtrl->setUpDragOperation();
    m_pageViewCtrl->setUpDragOperation();
    layoutContent();

    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // The callbacks capture this window, so their registrations are kept in m_observers, which the
    // destructor clears before any pane goes.
    m_observers.emplace_back(center, center.addObserver(project::kCreateNewAlbum, nullptr,
                                                        [this](const platform::Notification&) {
                                                            createOrganizerDataNotification();
                                                        }));
    m_observers.emplace_back(center, center.addObserver(organizer::kOrgAutoReplacePage, nullptr,
                                                        [this](const platform::Notification& notification) {
                                                            replacePageNotification(notification);
                                                        }));
}

// Fills m_orgMenus by tag and adds separators and handlers. Item tags are identifiers, not
// positions: in the file menu, tags 8 and 10 come right after 0. Tag 3 is not used among the
// menus. The menus passed false for commands are the ones whose items this window connects or
// enables itself.
void TKROrgWindowController::makeMenus()
{
    const auto addMenu = [this](int tag, const QString& title, std::initializer_list<foundation::TaggedMenuItem> items,
                                bool commands) {
        m_orgMenus[tag] = foundation::addTaggedMenu(*menuBar(), {kOrgMenuTagProperty}, tag, title, items, commands);
        return m_orgMenus[tag];
    };
    // Services, Hide Others and Show All have no counterpart on this desktop.
    QMenu* application = addMenu(0, QGuiApplication::applicationDisplayName(),
                                 {{0, "STR_ORG_MENU_M_ABOUT"}, {1, "STR_MENU_M_PREFERENCES"},
                                  {2, "STR_ORG_MENU_M_UPDATE"}, {4, "STR_ORG_MENU_M_HIDE_ME"}, {7, "STR_ORG_MENU_EXIT"}},
                                 true);
    application->insertSeparator(orgMenuItem(0, 4));
    application->insertSeparator(orgMenuItem(0, 7));
    QMenu* file = addMenu(1, platform::localized("STR_ORG_MENU_FILE"),
                          {{0, "STR_ORG_MENU_NEW"}, {8, "STR_ORG_MENU_ORGANIZER"}, {10, "STR_ORG_MENU_AUTOLAYOUT"},
                           {1, "STR_ORG_MENU_OPEN"}, {2, "STR_ORG_MENU_SAVE"}, {3, "STR_ORG_MENU_SAVE_AS"},
                           {9, "STR_ORG_MENU_M_TEMPLATE_SAVE"}, {4, "STR_ORG_MENU_CLOSE"}, {5, "STR_ORG_MENU_PROPERTY"}},
                          true);
    // insertSeparator puts the line above the given item, so one goes over Save and one over
    // Property.
    file->insertSeparator(orgMenuItem(1, 2));
    file->insertSeparator(orgMenuItem(1, 5));
    // addMenu runs first, as the argument, and stores the menu under tag 2. makeEditMenu relies on
    // that, as it finds its items through orgMenuItem.
    makeEditMenu(addMenu(2, platform::localized("STR_ORG_MENU_EDIT"),
                         {{0, "STR_ORG_MENU_UNDO"}, {1, "STR_ORG_MENU_REDO"}, {2, "STR_ORG_MENU_CUT"},
                          {3, "STR_ORG_MENU_COPY"}, {4, "STR_ORG_MENU_PASTE"}, {5, "STR_ORG_MENU_EFFECT_PASTE"},
                          {6, "STR_ORG_MENU_DELL"}, {7, "STR_ORG_MENU_SELECT_ALL"}},
                         false));
    QMenu* tool = addMenu(4, platform::localized("STR_MENU_M_TOOL"), {{2, "STR_ORG_MENU_BOOK_CONVERT"}}, false);
    QAction* convert = orgMenuItem(4, 2);
    // The conditions depend on application state that can change at any time, so they are
    // evaluated each time the menu opens.
    connect(tool, &QMenu::aboutToShow, this, [this, convert] { convert->setEnabled(validateConvertBookType()); });
    connect(convert, &QAction::triggered, this, [this] { convertBookType(); });
    makeWindowMenu(addMenu(5, platform::localized("STR_ORG_MENU_WIND"),
                           {{0, "STR_ORG_MENU_THUMBNAIL_VIEW"}, {1, "STR_ORG_MENU_TAG_VIEW"},
                            {2, "STR_ORG_MENU_FOLDER_VIEW"}, {3, "STR_ORG_MENU_EXPAND_VIEW"}},
                           false));
    addMenu(6, platform::localized("STR_ORG_MENU_M_HELP"),
            {{0, "STR_ORG_MENU_M_ONLINE_HELP"}, {1, "STR_ORG_MENU_M_GLOBALSITE"}}, true);
}

void TKROrgWindowController::makeEditMenu(QMenu* editMenu)
{
    QAction* remove = orgMenuItem(2, 6);
    QAction* selectAll = orgMenuItem(2, 7);
    editMenu->insertSeparator(orgMenuItem(2, 2));
    // The grids answer these keys themselves while they have the focus.
    remove->setShortcut(QKeySequence::Delete);
    selectAll->setShortcut(QKeySequence::SelectAll);
    connect(editMenu, &QMenu::aboutToShow, this, [this] { validateEditItems(); });
    // A shortcut triggers the action without opening the menu, so the enabled state may date from
    // an earlier opening. It is refreshed first, and the grid is asked to delete only if the item
    // is still enabled.
    connect(remove, &QAction::triggered, this, [this] {
        validateEditItems();
        if (BaseThumbnailView* grid = focusedPhotoGrid(); grid && orgMenuItem(2, 6)->isEnabled())
            grid->deleteSelectedFile();
    });
    connect(selectAll, &QAction::triggered, this, [this] {
        validateEditItems();
        if (BaseThumbnailView* grid = focusedPhotoGrid(); grid && orgMenuItem(2, 7)->isEnabled())
            grid->selectAll();
    });
    validateEditItems();
}

// The item tags 0 to 3 double as view modes, and the actions are appended in that order, so an
// index into m_viewModeActions is also a mode.
void TKROrgWindowController::makeWindowMenu(QMenu* windowMenu)
{
    for (int mode = 0; mode < 4; ++mode) {
        QAction* action = orgMenuItem(5, mode);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, mode] {
            m_thumbViewCtrl->changeViewMode(mode);
            // Qt flips a checkable action when it is picked, so choosing the mode already shown
            // would clear its mark. Setting the marks again from the actual mode puts it back and
            // clears the previous one.
            validateViewModeItems();
        });
        m_viewModeActions.append(action);
    }
    connect(windowMenu, &QMenu::aboutToShow, this, [this] { validateViewModeItems(); });
    validateViewModeItems();
}

QMenu* TKROrgWindowController::orgMenu(int tag) const { return tag >= 0 && tag < 7 ? m_orgMenus[tag] : nullptr; }

// Looks the item up by its tag property, so callers don't depend on the order in the menu. A menu
// tag outside 0 to 6 hands a null menu to the lookup.
QAction* TKROrgWindowController::orgMenuItem(int menuTag, int itemTag) const
{
    return foundation::taggedMenuItem(orgMenu(menuTag), kOrgMenuTagProperty, itemTag);
}

int TKROrgWindowController::orgMenuItemTag(const QAction* item)
{
    return foundation::menuItemTag(item, kOrgMenuTagProperty);
}

// Walks from the focused widget up through its parents until it meets a grid, so focus on a child
// inside a grid counts as focus on the grid. Returns null when the walk reaches this window or
// nothing has focus.
BaseThumbnailView* TKROrgWindowController::focusedPhotoGrid() const
{
    for (QWidget* widget = focusWidget(); widget && widget != this; widget = widget->parentWidget())
        if (auto* grid = dynamic_cast<BaseThumbnailView*>(widget))
            return grid;
    return nullptr;
}

// Enables Delete only with a selection, and Select All only when the grid allows several selected
// items and has something to select. Items 0 to 5 stay disabled.
void TKROrgWindowController::validateEditItems()
{
    // focusWidget keeps naming the window's focus child while another window is active, so an open
    // modal dialog has to be ruled out separately.
    const BaseThumbnailView* grid = QApplication::activeModalWidget() ? nullptr : focusedPhotoGrid();
    for (int tag = 0; tag < 6; ++tag)
        orgMenuItem(2, tag)->setEnabled(false);
    orgMenuItem(2, 6)->setEnabled(grid && grid->selectCount() > 0);
    orgMenuItem(2, 7)->setEnabled(grid && grid->allowMutiSelect() && !grid->viewArray().isEmpty());
}

// Conversion needs an album, the three-stage display and an organizer not entered from a template,
// and it is held back while a modal dialog is open.
bool TKROrgWindowController::validateConvertBookType() const
{
    const AppDelegateState& state = AppDelegateState::sharedInstance();
    return state.isFirstDisplayThreeType() && !state.isMoveOrganizerFromTemplate() && m_albumObj
           && !QApplication::activeModalWidget();
}

void TKROrgWindowController::validateViewModeItems()
{
    const int current = m_thumbViewCtrl->selectedThumbnailViewMode();
    const bool free = !QApplication::activeModalWidget();
    for (int mode = 0; mode < m_viewModeActions.size(); ++mode) {
        m_viewModeActions.at(mode)->setChecked(mode == current);
        m_viewModeActions.at(mode)->setEnabled(free);
    }
}

TKROrgWindowController::~TKROrgWindowController()
{
    // Nothing posted while the panes go may reach them.
    m_observers.clear();
    // The photo list and the strip wait for their workers while serving the
    // event loop: they go while the window is still whole. The layout pane's
    // view lives in its holder; the pane goes before it.
    m_thumbViewCtrl.reset();
    // The strip and the layout pane may only go after the observers are cleared, since the page
    // replacement handler could otherwise be called on a window that has lost them.
    m_pageViewCtrl.reset();
    m_autolayoutPageViewCtrl.reset();
}

// Joins book type, size and page values with spaces, skipping empty ones. Later values move up:
// type "A", no size and page "20" give "A 20 " with a trailing space, because the list is padded
// to three entries.
QString TKROrgWindowController::bannerText(const QVariantMap& bookAttributes)
{
    QStringList values;
    for (const char* key : {"BookTypeValue", "SizeValue", "PageValue"}) {
        const QString value =
            TKRSystemValues::sharedInstance().stringFromCharset(bookAttributes.value(QLatin1String(key)).toString());
        if (!value.isEmpty())
            values.append(value);
    }
    while (values.size() < 3)
        values.append(QString());
    // The three-argument arg replaces the markers in one pass, so a value that itself contains
    // "%1" is not expanded again.
    return QStringLiteral("%1 %2 %3").arg(values.at(0), values.at(1), values.at(2));
}

void TKROrgWindowController::updateBanner()
{
    m_bookchangeImageView->updateAlbumInfo(
        bannerText(platform::UserDefaults::standard().dictionary(foundation::kBookAttributes)));
}

void TKROrgWindowController::setDisplayFolderBtn(bool disable)
{
    m_thumbViewCtrl->setDisplayFolderBtn(disable);
}

void TKROrgWindowController::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutContent();
}

// Places the controls from the right edge inwards, each measured from the one before: banner,
// checkbox, options button, and below them Next, then Cancel. The order matters, as x() of a
// neighbour is read after it has been set.
void TKROrgWindowController::layoutContent()
{
    const QWidget* content = centralWidget();
    const int w = content->width();
    const int h = content->height();
    const QRect banner(w - kOrgWindowBannerWidth - 8, kOrgWindowBannerTop, kOrgWindowBannerWidth,
                       kOrgWindowBannerHeight);
    m_bookchangeImageView->setGeometry(banner);
    const QSize change = m_bookchangeButton->sizeHint();
    const int m = (banner.height() - change.height()) / 2;
    // The button is a child of the banner, so these are banner coordinates. A button 24 high in
    // the 30 pixel banner gives m = 3, which leaves 3 pixels above it and 5 to its right.
    m_bookchangeButton->setGeometry(banner.width() - change.width() - m - 2, m, change.width(), change.height());
    const QSize check = m_isAutolayoutButton->sizeHint();
    m_isAutolayoutButton->setGeometry(banner.x() - check.width() - 4, banner.y() + 5, check.width(), check.height());
    const QSize option = m_setOptionButton->sizeHint();
    m_setOptionButton->setGeometry(m_isAutolayoutButton->x() - option.width() - 4, m_isAutolayoutButton->y() - 2,
                                   option.width(), option.height());
    // QRect::bottom() is the last row inside the rectangle, so a banner at top 6 with height 30
    // ends at 35 and the splitter starts at 41.
    const int splitTop = banner.bottom() + 6;
    m_verticalSplitView->setGeometry(0, splitTop, w, std::max(0, h - kOrgWindowBottomBarHeight - splitTop));
    const QSize next = m_nextButton->sizeHint();
    const int buttonY = h - kOrgWindowBottomBarHeight + (kOrgWindowBottomBarHeight - next.height()) / 2;
    m_nextButton->setGeometry(w - next.width() - 16, buttonY, next.width(), next.height());
    const QSize cancel = m_autolayoutButton->sizeHint();
    m_autolayoutButton->setGeometry(m_nextButton->x() - cancel.width() - 8, buttonY, cancel.width(), cancel.height());
    setPositionOfArrowBtn();
}

// Limits where a divider may go, in pixels from the splitter's start. The splitter between the
// strip and the layout pane has no limit of its own here.
double TKROrgWindowController::constrainSplitPosition(const TKROrgSplitView& split, double proposed) const
{
    // Keeps 800 pixels of the window's width for the right-hand side: in a window 1200 wide, a
    // proposed 500 becomes 400.
    if (split.isVertical())
        return std::min(proposed, double(width() - 800));
    // The upper area keeps at least 300 pixels while the layout pane is hidden. With it shown, the
    // divider may rise to the collapsed position, as the lower area then has to hold two panes.
    if (&split == m_verticalSplitView)
        return std::max(proposed, m_isDisplayAutolayout ? TKROrgSplitView::kAutolayoutCollapsedPosition : 300.0);
    return proposed;
}

// Dragging the divider between the strip and the layout pane sets the height of both. The layout
// pane's new height is taken as the wanted one, and the outer divider is moved to make room for
// two of them.
void TKROrgWindowController::splitViewDidResizeSubviews(TKROrgSplitView* split)
{
    // The flag stops the moves made below from re-entering this branch. Moves made while the
    // splitter's own button is pressed are left alone, so the panes may then differ in height.
    if (split == m_autolayoutHorizontalSplitView && !m_isEqualizing && !split->isAutolayoutButtonPush()) {
        const int layoutHeight = m_autolayoutPageView->height();
        if (m_pageView->height() != layoutHeight) {
            // The lower area holds the strip and the layout pane at equal height.
            m_isEqualizing = true;
            // With a total height of 700, a layout pane of 150 and dividers of 9, the outer
            // divider goes to 700 - 300 - 18 = 382. Below it remain 700 - 382 - 9 = 309, which is
            // two panes of 150 and the inner divider.
            m_verticalSplitView->setDividerPosition(m_verticalSplitView->height() - 2 * layoutHeight -
                                                    (m_verticalSplitView->dividerThickness() +
                                                     m_autolayoutHorizontalSplitView->dividerThickness()));
            m_autolayoutHorizontalSplitView->setSizes({layoutHeight, layoutHeight});
            m_isEqualizing = false;
        }
    }
    setPositionOfArrowBtn();
}

// Puts each arrow beside its pane, in the coordinates of the holder they share. Arrows are 10
// pixels shorter than the pane, 5 at either end, and never get a negative height.
void TKROrgWindowController::setPositionOfArrowBtn()
{
    auto place = [](MouseArrowButton* left, MouseArrowButton* right, const QRect& f) {
        if (!left || !right)
            return;
        left->setGeometry(f.x() - 22, f.y() + 5, left->sizeHint().width(), std::max(0, f.height() - 10));
        right->setGeometry(f.x() + f.width() + 3, f.y() + 5, right->sizeHint().width(), std::max(0, f.height() - 10));
    };
    place(m_midThumbLeftBtn, m_midThumbRightBtn, m_pageViewCtrl->geometry());
    // Without a layout controller there is no pane to measure, so its place is worked out from the
    // holder and the same margins.
    const QRect low = m_autolayoutPageViewCtrl
                          ? m_autolayoutPageViewCtrl->view()->geometry()
                          : m_autolayoutPageView->rect().marginsRemoved(
                                QMargins(kOrgWindowArrowMargin, 0, kOrgWindowArrowMargin, 0));
    place(m_lowThumbLeftBtn, m_lowThumbRightBtn, low);
}

// Switches between the window with and without the layout pane, then applies the stored layout.
// When entered from a template, the pane is shown but the checkbox, options and book change
// buttons stay hidden.
void TKROrgWindowController::setDisplayThreeStage(bool threeStage)
{
    if (threeStage) {
        m_pageViewCtrl->setIsDisplayAutolayout(true);
        const bool fromTemplate = AppDelegateState::sharedInstance().isMoveOrganizerFromTemplate();
        if (m_autolayoutPageViewCtrl)
            m_autolayoutPageViewCtrl->setIsTemplateFlag(fromTemplate);
        m_isAutolayoutButton->setVisible(!fromTemplate);
        m_setOptionButton->setVisible(!fromTemplate);
        m_bookchangeButton->setVisible(!fromTemplate);
        m_isAutolayoutButton->setChecked(true);
        setDisplayAutolayout(true);
        // Only a default: the stored layout applied at the end of this method replaces it when it
        // holds an outer divider position.
        m_verticalSplitView->setDividerPosition(kThreeStageDivider);
    } else {
        setDisplayAutolayout(false);
        m_isAutolayoutButton->hide();
        m_setOptionButton->hide();
        m_bookchangeButton->hide();
    }
    // Has to come after setDisplayAutolayout, because the divider between the strip and the layout
    // pane is restored only while that pane is displayed.
    setOrganizerDictionary(platform::UserDefaults::standard().value(
        TKRConfigurationData::categoryString(TKRConfigurationData::kOrganizerInfo)));
}

// The one place that changes m_isDisplayAutolayout. The flag also decides the outer divider's
// upper limit and whether the inner divider is restored and saved, so it is set before the
// splitters are told.
void TKROrgWindowController::setDisplayAutolayout(bool display)
{
    m_isDisplayAutolayout = display;
    m_pageViewCtrl->setIsDisplayAutolayout(display);
    m_autolayoutHorizontalSplitView->setDisplayAutolayout(display);
    m_verticalSplitView->setDisplayAutolayout(display);
    m_autolayoutHorizontalSplitView->update();
    m_verticalSplitView->update();
    m_setOptionButton->setEnabled(display);
}

// Turning the pane off shows a warning with only an OK button. It informs and doesn't ask, so the
// pane is hidden in either case.
void TKROrgWindowController::checkIsAutolayoutBtn()
{
    const bool on = m_isAutolayoutButton->isChecked();
    if (!on)
        platform::alertWithButtonKeys(platform::localized("STR_COMMON_WARNING_TITLE"),
                                      platform::localized("STR_ORG_DISPLAY_AUTOLAYOUT_WARNING_MSG"),
                                      {QStringLiteral("STR_COMMON_OK_BTN")});
    setDisplayAutolayout(on);
    platform::NotificationCenter::defaultCenter().post(organizer::kOrgAutoChangeAutolyoutCheck, this);
}

bool TKROrgWindowController::isCanOperateThumbnail() const
{
    return m_thumbViewCtrl->isCanOperateThumbnail();
}

// Does nothing while the photo list reports that it can't be operated, or when the options window
// ends with anything but 1. The flag is set before the notification is posted, so it is in place
// when observers run.
void TKROrgWindowController::setOptionBtn()
{
    if (!isCanOperateThumbnail())
        return;
    if (organizer::runAutolayoutSetOptionWindow(this) != 1)
        return;
    if (m_autolayoutPageViewCtrl)
        m_autolayoutPageViewCtrl->setApplyOptionSettingsFlag(true);
    platform::NotificationCenter::defaultCenter().post(organizer::kOrgAutoUpdateOptionOfAllPage, this);
}

// Applies a layout written by saveOrganizerLayout. Each missing number leaves its setting as it
// is, except width and height, which fall back to the minimum size.
void TKROrgWindowController::setOrganizerDictionary(const QVariant& stored)
{
    using Key = TKRConfigurationData::OrganizerInfoKey;
    // Anything but a dictionary counts as nothing stored.
    const QVariantMap info = stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
    // A mode outside 0 to 3 becomes 0, while a missing one keeps the current view.
    if (const auto view = orgStoredNumber(info, Key::view)) {
        const int mode = int(*view);
        m_thumbViewCtrl->changeViewMode(mode >= 0 && mode <= 3 ? mode : 0);
    }
    const double width = std::max(orgStoredNumber(info, Key::width).value_or(0), double(minimumWidth()));
    const double height = std::max(orgStoredNumber(info, Key::height).value_or(0), double(minimumHeight()));
    const auto x = orgStoredNumber(info, Key::x);
    const auto y = orgStoredNumber(info, Key::y);
    // On a screen 1080 high, a stored y of 100 with height 700 gives a top of 1080 - 100 - 700 =
    // 280. The height used is the one already raised to the minimum, so a stored frame that was
    // too low grows upwards from its bottom edge. The stored size is used only together with both
    // coordinates.
    if (x && y) {
        // Stored y-up from the bottom of the primary screen.
        setGeometry(int(*x), int(orgPrimaryScreenHeight() - *y - height), int(width), int(height));
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // With no stored position, the window keeps its current size and is centred in the area
        // left free by panels and docks.
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        setGeometry(frame);
    }
    layoutContent();
    // Divider positions are measured inside the splitters, so the frame and layoutContent come
    // first. The outer divider goes before the inner one, whose room depends on it.
    if (const auto divider = orgStoredNumber(info, Key::verticalDivider))
        m_verticalSplitView->setDividerPosition(*divider);
    if (const auto divider = orgStoredNumber(info, Key::horizontalDivider))
        m_horizontalSplitView->setDividerPosition(*divider);
    if (m_isDisplayAutolayout) {
        if (const auto divider = orgStoredNumber(info, Key::autolayoutHorizontalDivider))
            m_autolayoutHorizontalSplitView->setDividerPosition(*divider);
    }
    if (const auto rate = orgStoredNumber(info, Key::thumbnailRate))
        m_thumbViewCtrl->setThumbnailRate(int(*rate));
}

// The inverse of the conversion in setOrganizerDictionary: a top of 280 and height 700 on a screen
// 1080 high give y = 1080 - 280 - 700 = 100.
QRectF TKROrgWindowController::yUpFrame() const
{
    const QRect frame = geometry();
    return QRectF(frame.x(), orgPrimaryScreenHeight() - frame.y() - frame.height(), frame.width(), frame.height());
}

void TKROrgWindowController::saveOrganizerLayout() const
{
    using Key = TKRConfigurationData::OrganizerInfoKey;
    constexpr int category = TKRConfigurationData::kOrganizerInfo;
    // One synced write for the whole layout: the user waits for the close.
    QVariantMap info = platform::UserDefaults::standard().dictionary(TKRConfigurationData::categoryString(category));
    // Entries go into a copy of the stored dictionary, so keys not written here survive the save.
    const auto put = [&info](int key, const QVariant& value) {
        info.insert(TKRConfigurationData::keyString(key, category), value);
    };
    put(Key::view, qint64(m_thumbViewCtrl->selectedThumbnailViewMode()));
    put(Key::verticalDivider, m_verticalSplitView->dividerPosition());
    put(Key::horizontalDivider, m_horizontalSplitView->dividerPosition());
    // While the layout pane is hidden, its divider position says nothing useful. Leaving the key
    // out keeps the value from the last time the pane was shown.
    if (m_isDisplayAutolayout)
        put(Key::autolayoutHorizontalDivider, m_autolayoutHorizontalSplitView->dividerPosition());
    const QRectF frame = yUpFrame();
    put(Key::x, frame.x());
    put(Key::y, frame.y());
    put(Key::width, frame.width());
    put(Key::height, frame.height());
    put(Key::thumbnailRate, double(m_thumbViewCtrl->thumbnailRate()));
    TKRConfigurationData::sharedInstance().setConfigurationData(info, category);
}

/*
 * Carries out chosen menu items: switches settings and palettes, exports, previews, checks for
 * updates and lists linked images. A toggle takes the item's tick as the current state and applies
 * its opposite, so the tick must match the real state when the command starts. Results then travel
 * by notification to the canvases and the album, or by direct calls to the delegate, the docking
 * manager and the services of other parts. Several of those may be absent, and the command then
 * skips that step or ends. Settings are stored before the windows that read them are told.
 */
#include "app/windows/MainMenu.h"

#include "app/windows/AppAlerts.h"
#include "app/windows/AppKeys.h"
#include "app/services/AppOutputGuidanceServices.h"
#include "app/services/AppPaletteServices.h"
#include "app/services/AppPdfOutputServices.h"
#include "app/services/AppPreferencesServices.h"
#include "app/services/AppPreviewServices.h"
#include "app/services/AppSimplePreviewServices.h"
#include "app/windows/OpenSavePanels.h"
#include "app/windows/ProjectCommands.h"
#include "app/windows/TKRAboutPanelController.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "app/windows/TKRDocument.h"
#include "app/windows/TKRLinkImageListWindowController.h"
#include "app/windows/TKRMainView.h"
#include "app/windows/TKRWindow.h"
#include "canvas/CanvasKeys.h"
#include "canvas/TKRAlignButtonsPanel.h"
#include "canvas/TKRDocumentView.h"
#include "canvas/ToolButtonsPanel.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_system.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/GeneralEnterWindow.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "palettes/PalettesKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"
#include "platform/UiServices.h"
#include "platform/UserDefaults.h"
#include "server/LanguageSelectWindowController.h"
#include "server/ServerQueries.h"
#include "server/UserInfoInputWindowController.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMenuBar>

#include <cmath>

namespace app {

namespace {


void postMenuNotification(const QString& name, const void* sender = nullptr, const QVariantMap& userInfo = {})
{
    platform::NotificationCenter::defaultCenter().post(name, sender, userInfo);
}

// Falls back to the unfilled format when formatting fails, so an alert still has a text to show.
QString menuFilledText(const char* formatKey, const QString& value)
{
    const QString format = platform::localized(formatKey);
    return foundation::TextFormat::format(format, {foundation::TextFormat::Argument::ofText(value)}).value_or(format);
}

// Test mode is off while the confirmation PDF and the all-pages export run,
// and back as it was however they end.
class MenuTestModeSuspension {
public:
    explicit MenuTestModeSuspension(AppDelegateState& state)
        : m_state(state)
        , m_wasOn(state.isTestMode())
    {
        m_state.setIsTestMode(false);
    }
    ~MenuTestModeSuspension() { m_state.setIsTestMode(m_wasOn); }
    MenuTestModeSuspension(const MenuTestModeSuspension&) = delete;
    MenuTestModeSuspension& operator=(const MenuTestModeSuspension&) = delete;

private:
    AppDelegateState& m_state;
    // The mode found at construction; a suspension begun while test mode is already off leaves it
    // off at the end.
    bool m_wasOn;
};

} // namespace

// The new value is the opposite of the item's tick, and the tick itself is not changed here. The
// item goes along as the sender.
void MainMenu::switchDocumentWindowSetting(QAction* item, int key, const QString& notification)
{
    // The receivers read the stored value, so it is stored first.
    TKRConfigurationData::sharedInstance().setConfigurationData(!item->isChecked(),
                                                                TKRConfigurationData::kDocumentWindowSetting, key);
    postMenuNotification(notification, item);
}

void MainMenu::unitBy(QAction* item, int unit)
{
    // The units act as a choice of one: picking the unit already ticked stores and posts nothing.
    if (item->isChecked())
        return;
    TKRConfigurationData::sharedInstance().setConfigurationData(
        unit, TKRConfigurationData::kDocumentWindowSetting,
        TKRConfigurationData::DocumentWindowSettingKey::DocumentWindowRulerUnit);
    postMenuNotification(canvas::kToggleRuler, item);
}

// The scale is a ratio, 1.0 for 100 %, and travels under the notification's object key with no
// sender.
void MainMenu::postScale(double scale)
{
    postMenuNotification(canvas::kChangeScaleDocumentWindow, nullptr, {{platform::kNotificationObjectKey, scale}});
}

void MainMenu::magInput()
{
    // The dialog opens with the selected view's zoom as a whole percentage, so a ratio of 0.666
    // shows as 67. Without a page window or a selected view it shows 0.
    QString defaultText = QStringLiteral("0");
    if (auto* window = qobject_cast<TKRWindow*>(TKRWindow::mainWindow()))
        if (TKRMainView* view = window->getSelectedView())
            defaultText = QString::number(qint64(std::round(view->documentView()->getScaleRatio() * 100)));
    std::unique_ptr<GeneralEnterWindow> dialog = GeneralEnterWindow::initWithType(3, TKRWindow::mainWindow());
    dialog->setCheckOption(foundation::EnterValueCheck::kMinusAndDigits);
    dialog->setInputSourceRef(foundation::InputSource::AsciiCapable);
    // Stays empty unless the dialog ends with 1, so a dismissed dialog leaves the zoom as it was.
    std::optional<float> percent;
    if (dialog->doModal(platform::localized("STR_MENU_D_CHANG_RATE"), platform::localized("STR_MENU_D_CHANG_RATE_LABEL"),
                        defaultText)
        == 1)
        percent = dialog->floatValue();
    // An entry outside the zoom range is not refused but moved to the nearest limit, which is
    // where a negative number ends too.
    if (percent)
        postScale(double(scaleOfZoomInput(*percent)));
}

void MainMenu::exportPdf()
{
    const std::shared_ptr<TKRAlbumObject> album = m_delegate.getAlbumObject();
    AppPdfOutputServices* output = AppPdfOutputServices::instance();
    if (!album || !output)
        return;
    // Filled by the check below with the image path that the warning then names. One broken link
    // is enough to stop the export before a file name is asked for.
    QString missing;
    if (!album->existAllImageFilePath(&missing)) {
        alertWithButtonKeys(platform::localized("STR_COMMON_WARNING_TITLE"), menuFilledText("STR_WARNING_BROKEN_LINK_PDF", missing),
                  {QStringLiteral("STR_COMMON_OK_BTN")});
        return;
    }
    // Begins before the save panel and lasts to the end of the function, so each return below,
    // cancelled or not, restores test mode.
    const MenuTestModeSuspension suspension(m_state);
    OpenSavePanels panels(m_state, album);
    const std::optional<QString> path = panels.savePanel(OpenSavePanels::ConfirmationPdf, QStringLiteral("Sample"), {});
    if (!path)
        return;
    // The result is the button's position in the key list, counted from 0: 1 is the cancel button
    // and leaves the existing file untouched.
    if (QFileInfo::exists(*path)
        && alertWithButtonKeys(platform::localized("STR_FILE_OVERWRITE_WARNING_TITLE"), platform::localized("STR_FILE_OVERWRITE_WARNING_MSG"),
                     {QStringLiteral("STR_FILE_OVERWRITE_WARNING_OK_BTN"),
                      QStringLiteral("STR_FILE_OVERWRITE_WARNING_CANCEL_BTN")})
               == 1)
        return;
    // There are three endings: a written file is opened in its default application, a cancelled
    // run stays silent, and anything else raises an alert with the run's own failure text or, when
    // that is empty, a general one.
    const AppPdfOutputServices::Outcome outcome = output->runConfirmationPdf(album, *path);
    if (outcome.output)
        TKRUtils::openFileWithDefaultApplication(*path, true);
    else if (!outcome.cancelled)
        alertWithButtonKeys(platform::localized("STR_PDF_CREATE_ERR_TITLE"),
                            outcome.failureText.isEmpty() ? platform::localized("STR_PDF_CREATE_ERR") : outcome.failureText,
                            {QStringLiteral("STR_PDF_CREATE_ERR_OK_BTN")});
}

// Test mode comes back as soon as this function returns, so the export has to finish within the
// post; a receiver that put its work off would run with the earlier mode again.
void MainMenu::exportAllPages(const QString& notification)
{
    // The album's export runs inside the post.
    const MenuTestModeSuspension suspension(m_state);
    postMenuNotification(notification);
}

// Sets the tick and the stored value together and posts nothing, so canvases already open are not
// told from here.
void MainMenu::autoFittingOfImageSize(QAction* item)
{
    const bool on = !item->isChecked();
    item->setChecked(on);
    TKRConfigurationData::sharedInstance().setConfigurationData(
        on, TKRConfigurationData::kDocumentWindowSetting,
        TKRConfigurationData::DocumentWindowSettingKey::AutoFittingOfImageSize);
}

std::optional<bool> MainMenu::switchEveryPage(QAction* item,
                                              const std::function<void(TKRPageObject&, bool)>& apply,
                                              bool resizeCanvases)
{
    // Without a book the tick stays as it was, and the empty result tells the callers to leave the
    // application's state and the settings alone as well.
    const std::shared_ptr<TKRAlbumObject> album = m_delegate.getAlbumObject();
    if (!album)
        return std::nullopt;
    const bool on = !item->isChecked();
    item->setChecked(on);
    const TKRDocument* document = TKRDocument::existingDocument();
    for (qint64 n = 0; n < album->getPageCount(); ++n) {
        // A page without an object is passed over, but its canvas is still looked up and redrawn.
        if (const std::shared_ptr<TKRPageObject> page = album->getPageObjectAtPage(n))
            apply(*page, on);
        // Null for a page that no window shows; the page's flag has been set by then, so just the
        // redraw is skipped.
        TKRDocumentView* canvas = document ? document->documentViewWithPage(n) : nullptr;
        if (!canvas)
            continue;
        // Done after the page has its new flag and before the redraw, so the view size is worked
        // out for the new state. The canvas's current size, placed at the origin, is the frame it
        // starts from.
        if (resizeCanvases)
            canvas->calcViewSize(QRectF(QPointF(0, 0), QSizeF(canvas->size())), true);
        canvas->update();
    }
    return on;
}

void MainMenu::displayMargin(QAction* item)
{
    // Not stored: pages made later in the run take the flag.
    if (const std::optional<bool> on = switchEveryPage(
            item, [](TKRPageObject& page, bool draw) { page.setDrawFinishArea(draw); }, true))
        m_state.setIsDisplayMargin(*on);
}

// Unlike the margin switch, this one is also written to the settings, and the canvases are redrawn
// without a new size calculation.
void MainMenu::displayDescription(QAction* item)
{
    const std::optional<bool> on = switchEveryPage(
        item, [](TKRPageObject& page, bool draw) { page.setDrawDescription(draw); }, false);
    if (!on)
        return;
    m_state.setIsDisplayDescription(*on);
    TKRConfigurationData::sharedInstance().setConfigurationData(
        *on, TKRConfigurationData::kDocumentWindowSetting, TKRConfigurationData::DocumentWindowSettingKey::DrawDescription);
}

void MainMenu::showTab(QAction* item)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // The whole dictionary is read, changed in one entry and written back, which keeps the other
    // window settings stored beside it.
    QVariantMap setting = defaults.dictionary(foundation::kDocumentWindowSetting);
    setting.insert(settings::kDocumentWindowTab, !item->isChecked());
    defaults.setValue(foundation::kDocumentWindowSetting, setting);
    defaults.synchronize();
    item->setChecked(!item->isChecked());
    TKRDocument* document = TKRDocument::existingDocument();
    if (!document)
        return;
    // The open pages are copied out before the document is closed, because they are read from that
    // document and are needed afterwards to open them again.
    QVariantList pages;
    for (qint64 page : document->openedPageArray())
        pages.append(page);
    // The new tab setting is already stored at this point, so the windows opened by the post below
    // are made under it.
    TKRDocument::closeDocument();
    // The album reopens the same pages in the new arrangement.
    postMenuNotification(book::kOpenPage, this, {{platform::kNotificationObjectKey, pages}});
}

void MainMenu::toolButton(QAction* item)
{
    if (item->isChecked()) {
        item->setChecked(false);
        // Hiding asks for an existing panel, so a panel that was never made is not created just to
        // be hidden; showing goes through the shared instance.
        if (ToolButtonsPanel* tools = ToolButtonsPanel::existingInstance())
            tools->orderOut();
    } else {
        item->setChecked(true);
        ToolButtonsPanel::sharedInstance().orderFront();
    }
}

void MainMenu::align(QAction* item)
{
    // Read before the tick is flipped, since the branch below depends on the earlier state.
    const bool wasOn = item->isChecked();
    item->setChecked(!wasOn);
    if (wasOn) {
        if (TKRAlignButtonsPanel* alignment = TKRAlignButtonsPanel::existingInstance())
            alignment->orderOut();
    } else {
        TKRAlignButtonsPanel::sharedInstance().orderFront();
    }
}

void MainMenu::paletteTab(QAction* item, int type)
{
    AppPaletteServices* palettes = m_delegate.dockingManager();
    // Without a docking manager the tick is left alone, so the item does not claim a tab that was
    // never shown.
    if (!palettes)
        return;
    if (item->isChecked()) {
        item->setChecked(false);
        palettes->closeTab(type, {});
    } else {
        item->setChecked(true);
        // The empty path and -1 stand where the folder command passes a folder's path and its
        // place in the list.
        palettes->displayTab(type, {}, -1);
    }
}

void MainMenu::displayFolderReference(QAction* item)
{
    // The record holds whether the folder tab is shown, while the docking manager is told whether
    // to hide it. With the tick on, false is recorded and the manager receives true.
    const bool wasOn = item->isChecked();
    m_state.updateWindowsInfoDictionary(
        [wasOn](QVariantMap& record) { record.insert(settings::kIsDisplayFolderReference, !wasOn); });
    if (AppPaletteServices* palettes = m_delegate.dockingManager())
        palettes->setHideFolderTab(wasOn);
}

void MainMenu::folderPath(QAction* item)
{
    // The path is taken from the item's tool tip, not its title, so whatever builds the folder
    // items has to put it there. The tag gives the folder's place in the list.
    if (AppPaletteServices* palettes = m_delegate.dockingManager())
        palettes->displayTab(palettes::kTabFolder, item->toolTip(), tagOf(item));
}

void MainMenu::paletteFix(QAction* item)
{
    const bool wasOn = item->isChecked();
    // The flag is changed in memory first, because the record written below is read back from
    // there. The docking manager is called last, when memory, store and tick agree.
    m_state.updateWindowsInfoDictionary([wasOn](QVariantMap& record) { record.insert(settings::kPaletteFix, !wasOn); });
    // Written at once, as the quit writes the layout.
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(settings::kWindowsInfo, m_state.windowsInfoDictionary().value_or(QVariantMap()));
    defaults.synchronize();
    item->setChecked(!wasOn);
    if (AppPaletteServices* palettes = m_delegate.dockingManager())
        palettes->paletteFix();
}

void MainMenu::paletteReturn()
{
    // Both panel records are copied before the docking windows are restored, so the panels return
    // to the layout as it stood when the command began, whatever the restoring does to the stored
    // one.
    const QVariantMap stored = m_state.paletteInfoDictionary().value_or(QVariantMap());
    const QVariantMap toolRecord = stored.value(settings::kToolWindow).toMap();
    const QVariantMap alignRecord = stored.value(settings::kAlignWindow).toMap();
    if (AppPaletteServices* palettes = m_delegate.dockingManager())
        palettes->returnDockingWindow();
    ToolButtonsPanel& tools = ToolButtonsPanel::sharedInstance();
    tools.loadToolWindow(toolRecord);
    // A record without a visible entry reads as 0, which hides the panel.
    tools.setVisible(toolRecord.value(settings::kVisible).toInt());
    TKRAlignButtonsPanel& alignment = TKRAlignButtonsPanel::sharedInstance();
    alignment.loadAlignWindow(alignRecord);
    alignment.setVisible(alignRecord.value(settings::kVisible).toInt());
    // Comes after both panels are placed and shown or hidden, because it reads their frames and
    // visibility as they are now.
    movePageWindowsClearOfPalettes();
    // Applied last, so the stored folder setting decides whether the folder tab shows after the
    // docking windows have been restored.
    if (AppPaletteServices* palettes = m_delegate.dockingManager())
        palettes->setHideFolderTab(!m_state.isFolderReference());
}

void MainMenu::paletteInit()
{
    // The docking manager may be absent; the tool and alignment panels are still reset and the
    // page windows still moved.
    AppPaletteServices* palettes = m_delegate.dockingManager();
    if (palettes)
        palettes->initDockingWindow();
    ToolButtonsPanel::sharedInstance().initToolWindow();
    TKRAlignButtonsPanel::sharedInstance().initAlignWindow();
    movePageWindowsClearOfPalettes();
    if (palettes)
        palettes->setHideFolderTab(!m_state.isFolderReference());
}

void MainMenu::movePageWindowsClearOfPalettes()
{
    // Gathers the areas to keep free: the docking windows' frames, then the tool and alignment
    // panels while visible. Hidden panels take no room, and a panel that does not exist is not
    // created by asking. The document gets the list even when it is empty.
    QList<QRectF> frames;
    if (const AppPaletteServices* palettes = m_delegate.dockingManager())
        frames = palettes->getWndPosArray();
    if (const ToolButtonsPanel* tools = ToolButtonsPanel::existingInstance(); tools && tools->isVisible())
        frames.append(tools->frame());
    if (const TKRAlignButtonsPanel* alignment = TKRAlignButtonsPanel::existingInstance();
        alignment && alignment->isVisible())
        frames.append(alignment->frame());
    if (TKRDocument* document = TKRDocument::existingDocument())
        document->moveWindowPosWithoutLapOver(frames);
}

void MainMenu::checkUpdate()
{
    // Updates run only while no page is open.
    const std::shared_ptr<TKRAlbumObject> album = m_delegate.getAlbumObject();
    // A book without pages does not hold the update back.
    if (album && album->getPageCount() > 0) {
        alertWithButtonKeys(platform::localized("STR_UPDATE_TITLE"), platform::localized("STR_UPDATE_WARNING_BOOK_RUNNING_MSG"),
                  {QStringLiteral("STR_UPDATE_WARNING_BOOK_RUNNING_OK_BTN")});
        return;
    }
    const int application = m_delegate.checkAppUpdate();
    // The application check may leave the program on its way out, and the definition files are
    // then neither checked nor reported on.
    if (m_delegate.isTerminating())
        return;
    const int definitions = m_delegate.checkDefineFileUpdate();
    // A result of 1 calls for a check of the replaced definition files; when that fails, the
    // command ends without a further message from here.
    if (definitions == 1 && !m_delegate.checkReplacedDefinitionFiles())
        return;
    // Two zeros report that everything is up to date, and a negative result on either side reports
    // a failure. With 1 and 0 neither message appears; with 1 and -1 the failure does.
    if (application == 0 && definitions == 0)
        alertWithButtonKeys(platform::localized("STR_UPDATE_USE_NEWVERSION"), platform::localized("STR_UPDATE_USE_NEWVERSION_MSG"),
                  {QStringLiteral("STR_UPDATE_USE_NEWVERSION_OK_BTN")});
    else if (application < 0 || definitions < 0)
        alertWithButtonKeys(platform::localized("STR_UPDATE_FAIL_NEWVERSION"), QString(), {QStringLiteral("STR_UPDATE_USE_NEWVERSION_OK_BTN")});
}

void MainMenu::hideApplication()
{
    // No window system of ours hides an application: its windows go to the task bar.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !qobject_cast<QMenu*>(window))
            window->showMinimized();
}

void MainMenu::previewNotification(const platform::Notification& notification)
{
    const std::shared_ptr<TKRAlbumObject> album = m_delegate.getAlbumObject();
    AppPreviewServices* preview = AppPreviewServices::instance();
    if (!album || !preview)
        return;
    qint64 initialPage = 0;
    // The guidance starts the preview at the first page.
    if (notification.sender != AppOutputGuidanceServices::instance())
        if (const TKRDocument* document = TKRDocument::existingDocument())
            initialPage = std::max<qint64>(0, document->activePage());
    // The menu bar stays hidden for as long as the preview call runs and returns when the call
    // does.
    setMenuBarHidden(true);
    preview->runPreview(album, initialPage);
    setMenuBarHidden(false);
}

void MainMenu::outputPdfNotification(const platform::Notification&)
{
    const std::shared_ptr<TKRAlbumObject> album = m_delegate.getAlbumObject();
    // Needs both an open book and the guidance service; with either absent the notification has no
    // effect.
    if (AppOutputGuidanceServices* guidance = AppOutputGuidanceServices::instance(); album && guidance)
        guidance->runPreviewGuidance(album);
}

void MainMenu::convertBookTypeNotification(const platform::Notification&) { m_project.convertBookType(); }

void MainMenu::simplePreviewNotification(const platform::Notification& notification)
{
    AppSimplePreviewServices* preview = AppSimplePreviewServices::instance();
    if (!preview)
        return;
    setMenuBarHidden(true);
    // Absent entries read as an empty path list and a start index of 0, which are passed on as
    // they are.
    preview->runSimplePreview(notification.userInfo.value(QStringLiteral("filePaths")).toStringList(),
                              notification.userInfo.value(QStringLiteral("startIndex")).toLongLong());
    setMenuBarHidden(false);
}

void MainMenu::linkImageList()
{
    const std::shared_ptr<TKRAlbumObject> album = m_delegate.getAlbumObject();
    if (!album)
        return;
    // The count of images whose file is not found serves twice: for the warning and for the list
    // window. The warning does not end the command, since the list opens with broken links as
    // well.
    const qint64 missing = album->existAllImageFilePathCount();
    if (missing != 0) {
        const QString format = platform::localized("STR_LINK_IMAGE_GET_DEAD_LINK_CNT_WARNING_MSG");
        alertWithButtonKeys(platform::localized("STR_COMMON_TITLE"),
                  foundation::TextFormat::format(format, {foundation::TextFormat::Argument::ofInteger(missing)})
                      .value_or(format),
                  {QStringLiteral("STR_COMMON_OK_BTN")});
    }
    TKRLinkImageListWindowController window(QApplication::activeWindow());
    // The album and the count are handed over before the window is told to load. The window lives
    // on the stack, so it exists just until the modal run has ended.
    window.setAlbumObj(album);
    window.setLinkImageCount(missing);
    window.windowDidLoad();
    window.exec();
    window.hide();
}

void MainMenu::reLinkLayoutNotification(const platform::Notification& notification)
{
    // Entries missing from the notification arrive as empty paths and false. Without a book
    // nothing is relinked.
    if (const std::shared_ptr<TKRAlbumObject> album = m_delegate.getAlbumObject())
        album->reLinkAllPage(notification.userInfo.value(appkeys::kReLinkClickThumbPath).toString(),
                             notification.userInfo.value(appkeys::kReLinkSelectPath).toString(),
                             notification.userInfo.value(appkeys::kReLinkOtherFlg).toBool());
}

} // namespace app

/*
 * Reads the layout sets for the open book, applies one to its pages and posts a custom set for
 * saving. m_layoutSetArray is the shared list: readLayoutSetDataXML fills it, and the starting
 * choice, the selection window and the custom save work from it. An applied set goes through
 * setPageViewOfLayoutSet, which also remembers the set's name for a later custom save. Selecting
 * and saving do nothing while isCanOperateThumbnail is false.
 */
#include "autolayout/TKRAutolayoutWindowController.h"

#include "autolayout/TKRAutolayoutChoiceWindows.h"
#include "autolayout/TKRAutolayoutImageView.h"
#include "autolayout/TKRAutolayoutPageViewController.h"
#include "autolayout/TKRAutolayoutWindow.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "canvas/CanvasDialogs.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/SettingsKeys.h"

namespace {

// The open book's type and size codes.
std::pair<QString, QString> layoutSetBookCodes()
{
    // The codes come from the stored book attributes, not from m_albumObj; a missing key gives an
    // empty string.
    const QVariantMap attributes = platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
    return {attributes.value(settings::kBookTypeKey).toString(), attributes.value(settings::kSizeKey).toString()};
}

} // namespace

void TKRAutolayoutWindowController::readLayoutSetDataXML(bool apply)
{
    const auto [bookType, bookSize] = layoutSetBookCodes();
    m_layoutSetArray = autolayout::readLayoutSets(TKRUtils::layoutSetRootFolderPath(), bookType, bookSize);
    if (apply)
        setLayoutSetData();
}

void TKRAutolayoutWindowController::setLayoutSetData()
{
    const qsizetype start = autolayout::startingLayoutSet(m_layoutSetArray);
    // A negative index means there is no set to start with; banner and pages then stay as they
    // are.
    if (start < 0)
        return;
    m_layoutsetImageView->updateLayoutSetInfo(m_layoutSetArray.at(start).name);
    setPageViewOfLayoutSet(m_layoutSetArray[start]);
}

void TKRAutolayoutWindowController::setPageViewOfLayoutSet(autolayout::LayoutSetRecord& set)
{
    // Kept before the album check, so the name is remembered even when there is no book to lay
    // out.
    m_selectedPresetName = set.name;
    if (!m_albumObj)
        return;
    QStringList fileIds;
    // One pass clears each page and collects its file id, so the ids stand in page order when the
    // entries are made from them.
    for (const auto& page : m_albumObj->getPageArray()) {
        page->removeAllBoxObjectWithOutDescriptionObject();
        fileIds.append(page->getPageFileId());
    }
    m_pageViewCtrl->setLayoutBoxThumbnail(autolayout::layoutSetEntries(set, fileIds));
}

void TKRAutolayoutWindowController::selectLayoutSet()
{
    if (!isCanOperateThumbnail())
        return;
    // Reads the list afresh without applying anything: the pages must stay untouched until a set
    // is chosen.
    readLayoutSetDataXML(false);
    if (const std::unique_ptr<TKRAutolayoutChoiceWindows> windows = TKRAutolayoutChoiceWindows::make()) {
        autolayout::LayoutSetRecord chosen;
        // Only a result of 1 applies the choice; any other leaves banner, pages and
        // m_selectedPresetName alone.
        if (windows->runLayoutSetWindow(m_window, m_layoutSetArray, chosen) == 1) {
            m_layoutsetImageView->updateLayoutSetInfo(chosen.name);
            setPageViewOfLayoutSet(chosen);
        }
    }
    m_pageViewCtrl->update();
    // Posted whether or not a set was chosen, and also when the window could not be made; only the
    // early return above skips it.
    platform::NotificationCenter::defaultCenter().post(autolayout::kAutoSelectBoxLayoutPreset, nullptr,
                                                       {{project::kRetCode, false}});
}

void TKRAutolayoutWindowController::saveCustomLayout()
{
    if (!isCanOperateThumbnail())
        return;
    const std::unique_ptr<GeneralEnterWindow> dialog = canvas::makeEnterWindow(2, m_window);
    if (!dialog)
        return;
    dialog->setCheckOption(GeneralEnterWindow::EnterValueCheck::kCustom);
    // Capturing this is fine for the dialog's life, as the dialog ends with this method.
    dialog->setCustomCheckMethod([this](const QString& name) { return isValidSaveNameString(name); });
    if (dialog->doModal(platform::localized("STR_AUTO_SAVE_WINDOW_TITLE"), QString(), QString()) != 1)
        return;
    const QString name = dialog->stringValue();
    writeLayoutSetDataXML(autolayout::outputFilePath(name), name);
}

bool TKRAutolayoutWindowController::isValidSaveNameString(const QString& name)
{
    return autolayout::confirmCustomSetName(autolayout::checkCustomSetName(name));
}

bool TKRAutolayoutWindowController::writeLayoutSetDataXML(const QString& path, const QString& name)
{
    const auto [bookType, bookSize] = layoutSetBookCodes();
    // The record is built from the listed sets, the name of the set applied last and the book
    // codes, then travels as the notification's user info.
    const autolayout::LayoutSetRecord set =
        autolayout::customLayoutSetRecord(m_layoutSetArray, m_selectedPresetName, bookType, bookSize, path, name);
    platform::NotificationCenter::defaultCenter().post(autolayout::kAutoSaveCustomLayOutSetting, this,
                                                       autolayout::layoutSetToUserInfo(set));
    return true;
}

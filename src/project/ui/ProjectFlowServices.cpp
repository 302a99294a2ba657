/*
 * Gives the project flows a usable object for each service group, whether or not one is installed.
 * ProjectFlowServices::current asks installedOr for each group, which takes the slot's instance or
 * falls back to one shared NothingThere. That object keeps no state, so one instance can stand in
 * for several groups at once. Because it is created here, a pure virtual call added to a group
 * must also be overridden in NothingThere, or this no longer compiles.
 */
#include "project/ui/ProjectFlowServices.h"

namespace {

// Answers every call of every group as if nothing were there.
class NothingThere final : public ProjectFlowAllServices {
public:
    // A null pointer, so callers have to check the album before using it.
    AlbumRef getAlbumObject() const override { return {}; }
    void setAlbumObject(const AlbumRef&) override {}
    bool editedFlag() const override { return false; }
    void closeAlbumObj() override {}
    void closeAlbumObjFromAutolayout() override {}
    void setHideAllWindowControllers(bool) override {}
    void decideToolButtonsEnabled() override {}
    void decideAlignButtonsEnabled() override {}

    std::optional<BookShellServices::SaveChoice> savePanelOfSelectSaveType(int, const QString&,
                                                                           const QStringList&) override
    {
        // No value reads as a cancelled panel, so a save flow gets no path to write to.
        return std::nullopt;
    }
    std::optional<TemplateSaveChoice> savePanelOfTemplate(const QString&) override { return std::nullopt; }
    // Result 0 differs from kAlertWindowOK, and the check box state goes back as it came, so a
    // stored do-not-show-again choice is not changed by this answer.
    AlertWindowAnswer runAlertWindow(int, bool checkBoxState) override { return {0, checkBoxState}; }
    void setOpenedBookHistory(const QString&) override {}
    void linkImageList() override {}
    int runOpenTemplateWindow() override { return 0; }
    int runOpenSplitPageProjectWindow() override { return 0; }
    // None rather than an empty list: it says the chooser ended without OK, not that it was
    // confirmed with no pages chosen.
    std::optional<QList<qint64>> runSelectSplitPageWindow(const PageList&) override { return std::nullopt; }

    // The default answer carries code 0, Cancel, with empty results and no conversion rules.
    ChangeBookAnswer runChangeBookSelectWindow(const ChangeBookRequest&) override { return {}; }
    std::optional<QList<qint64>> runPageDeleteWindow(const PageDeleteRequest&) override { return std::nullopt; }
    std::optional<QList<qint64>> runOrganizerPageDeleteWindow(const PageDeleteRequest&) override
    {
        return std::nullopt;
    }
    // Returns at once with the task's album untouched.
    void runConvertBookTask(const ConvertBookTask&) override {}

    void changeSelectMode() override {}
    void enableButtonsInitialize() override {}
    void orderFrontToolPalette() override {}
    void orderOutToolPalette() override {}
    void orderFrontAlignPalette() override {}
    void orderOutAlignPalette() override {}
    void orderFrontPropertyWindow() override {}
    void orderOutPropertyWindow() override {}
    void updateFolderTab() override {}
    void setHideAllDockingWindow(bool) override {}
    void setHideFolderTab(bool) override {}
    void displayTab(int, const QString&, int) override {}
    void setMainMenu() override {}
    void setOrgMainMenu() override {}

    bool isOrgWindowOpen() const override { return false; }
    AlbumRef orgAlbumObject() const override { return {}; }
    bool orgIsDisplayAutolayout() const override { return false; }
    bool orgIsOpenTemplateFlag() const override { return false; }
    bool orgIsEdited() const override { return false; }
    bool orgIsOtherAlbumOpen() const override { return false; }
    QVariantMap orgWindowInfoDic() const override { return {}; }
    QList<OrganizerDataList> orgSortedOrganizerData() const override { return {}; }
    QVariantList orgCurrentThumbnailInfo() const override { return {}; }
    void orgSetAlbumObject(const AlbumRef&) override {}
    void orgUpdateAlbumInfo() override {}
    void orgSetEditedWithPageViewCtrl() override {}
    void orgCancelEdited() override {}
    void orgShowWindow() override {}
    // Nothing is closed here, so no close notification follows either; a caller must not wait for
    // one.
    void closeOrgWindow() override {}
    void releaseOrgWindowController() override {}

    bool isAutolayoutWindowOpen() const override { return false; }
    AlbumRef autolayoutAlbumObject() const override { return {}; }
    AlbumRef autolayoutOldAlbumObject() const override { return {}; }
    QVariantMap autolayoutOldBookDict() const override { return {}; }
    bool autolayoutIsRestoreAlbum() const override { return false; }
    // No value means the page count was not changed, which differs from an empty page code.
    std::optional<QString> autolayoutConvertedPageCodeKey() const override { return std::nullopt; }
    bool autolayoutIsEdited() const override { return false; }
    bool autolayoutIsOtherAlbumOpen() const override { return false; }
    QVariantMap autolayoutWindowInfoDic() const override { return {}; }
    void releaseAutolayoutWindowController() override {}
};

// Group has to be named in the call: deduced from the argument it would be NothingThere itself,
// not the base class whose slot is meant.
template <class Group>
Group& installedOr(Group& nothing)
{
    Group* installed = Group::instance();
    return installed ? *installed : nothing;
}

} // namespace

ProjectFlowServices ProjectFlowServices::current()
{
    // Static, because the returned struct holds references to it that outlive this call.
    static NothingThere nothing;
    // The leading {} initialises the ProjectFlowTypes base; the groups follow in the order the
    // struct declares them. The references are bound now, so a group installed later is seen only
    // by a new call of current.
    return {{},
            installedOr<ProjectFlowBookServices>(nothing),
            installedOr<ProjectFlowPanelServices>(nothing),
            installedOr<ProjectFlowCatalogueServices>(nothing),
            installedOr<ProjectFlowPaletteServices>(nothing),
            installedOr<ProjectFlowOrganizerServices>(nothing),
            installedOr<ProjectFlowAutolayoutServices>(nothing)};
}

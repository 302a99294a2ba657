/*
 * Checks that the service slots declared in the source tree are answered while a run is up, and
 * that a run takes its own answers away when it ends. The known slots live in a hand-kept table of
 * name and current implementer, and a scan of the headers under src shows whether that table is
 * complete. The test photographs the table before the run, builds up a run with its windows and a
 * one-page book, checks that no entry is null, then tears everything down and compares with the
 * first photograph. Hooks that are not service slots are checked by hand at the same two points.
 */
#include "app/ApplicationServices.h"

#include "BookFixtures.h"
#include "RunFixture.h"
#include "TestSupport.h"

#include "app/services/AppAlbumServices.h"
#include "app/services/AppAutolayoutServices.h"
#include "app/services/AppDocumentServices.h"
#include "app/services/AppMenuServices.h"
#include "app/services/AppOrganizerServices.h"
#include "app/services/AppOutputGuidanceServices.h"
#include "app/services/AppPaletteServices.h"
#include "app/services/AppPdfOutputServices.h"
#include "app/services/AppPirolexServices.h"
#include "app/services/AppPreferencesServices.h"
#include "app/services/AppPreviewServices.h"
#include "app/services/AppProjectServices.h"
#include "app/services/AppPropertyWindowServices.h"
#include "app/services/AppShellWindowServices.h"
#include "app/services/AppSimplePreviewServices.h"
#include "app/services/AppTemplateCacheServices.h"
#include "app/services/AppToolPaletteServices.h"
#include "app/services/AppUpdateServices.h"
#include "app/windows/TKRDocument.h"
#include "autolayout/TKRAutolayoutChoiceWindows.h"
#include "autolayout/TKRAutolayoutLayoutBoxChooser.h"
#include "autolayout/TKRAutolayoutWindowController.h"
#include "autolayout/AutolayoutShellServices.h"
#include "canvas/CanvasEditorsServices.h"
#include "canvas/CanvasOutputServices.h"
#include "canvas/CanvasShellServices.h"
#include "canvas/ToolButtonsPanel.h"
#include "foundation/AppDelegateServices.h"
#include "model/book/BookCanvasServices.h"
#include "model/book/BookOutputServices.h"
#include "model/book/BookPaletteServices.h"
#include "model/book/BookProjectServices.h"
#include "model/book/BookShellServices.h"
#include "model/book/BookTaskServices.h"
#include "model/objects/ObjectsAlbumServices.h"
#include "model/objects/ObjectsToolPaletteServices.h"
#include "organizer/OrganizerAutolayoutServices.h"
#include "output/OutputGuidanceServices.h"
#include "output/OutputShellServices.h"
#include "palettes/PalettesProofServices.h"
#include "palettes/PalettesShellServices.h"
#include "palettes/PalettesTemplateCacheServices.h"
#include "platform/UiServices.h"
#include "project/ProjectBookIndexServices.h"
#include "project/ProjectOrganizerServices.h"
#include "project/ui/ProjectFlowServices.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Turning the typed pointer into const void* lets slots of unrelated types share one map. Only the
// address is left, which is enough to tell null from filled and to see whether the same
// implementer answers at two moments.
template <class Slot>
const void* slotFilled()
{
    return Slot::instance();
}

// Every service slot of the tree and what answers it now (null: nothing).
std::map<std::string, const void*> filledSlots()
{
    // The key must be the bare class name, because that is what the header scan captures:
    // platform::UiServices is listed as "UiServices". A key spelled otherwise makes the comparison
    // with the tree fail. Each call builds a new map, so a result is a snapshot and does not
    // follow later installs.
    return {
        {"AppAlbumServices", slotFilled<AppAlbumServices>()},
        {"AppAutolayoutServices", slotFilled<AppAutolayoutServices>()},
        {"AppDocumentServices", slotFilled<AppDocumentServices>()},
        {"AppMenuServices", slotFilled<AppMenuServices>()},
        {"AppOrganizerServices", slotFilled<AppOrganizerServices>()},
        {"AppOutputGuidanceServices", slotFilled<AppOutputGuidanceServices>()},
        {"AppPaletteServices", slotFilled<AppPaletteServices>()},
        {"AppPdfOutputServices", slotFilled<AppPdfOutputServices>()},
        {"AppPirolexServices", slotFilled<AppPirolexServices>()},
        {"AppPreferencesServices", slotFilled<AppPreferencesServices>()},
        {"AppPreviewServices", slotFilled<AppPreviewServices>()},
        {"AppProjectServices", slotFilled<AppProjectServices>()},
        {"AppPropertyWindowServices", slotFilled<AppPropertyWindowServices>()},
        {"AppShellWindowServices", slotFilled<AppShellWindowServices>()},
        {"AppSimplePreviewServices", slotFilled<AppSimplePreviewServices>()},
        {"AppTemplateCacheServices", slotFilled<AppTemplateCacheServices>()},
        {"AppToolPaletteServices", slotFilled<AppToolPaletteServices>()},
        {"AppUpdateServices", slotFilled<AppUpdateServices>()},
        {"AutolayoutShellServices", slotFilled<AutolayoutShellServices>()},
        {"CanvasEditorsServices", slotFilled<CanvasEditorsServices>()},
        {"CanvasOutputServices", slotFilled<CanvasOutputServices>()},
        {"CanvasShellServices", slotFilled<CanvasShellServices>()},
        {"AppDelegateServices", slotFilled<AppDelegateServices>()},
        {"BookCanvasServices", slotFilled<BookCanvasServices>()},
        {"BookOutputServices", slotFilled<BookOutputServices>()},
        {"BookPaletteServices", slotFilled<BookPaletteServices>()},
        {"BookProjectServices", slotFilled<BookProjectServices>()},
        {"BookShellServices", slotFilled<BookShellServices>()},
        {"BookTaskServices", slotFilled<BookTaskServices>()},
        {"ObjectsAlbumServices", slotFilled<ObjectsAlbumServices>()},
        {"ObjectsToolPaletteServices", slotFilled<ObjectsToolPaletteServices>()},
        {"OrganizerAutolayoutServices", slotFilled<OrganizerAutolayoutServices>()},
        {"OutputGuidanceServices", slotFilled<OutputGuidanceServices>()},
        {"OutputShellServices", slotFilled<OutputShellServices>()},
        {"PalettesProofServices", slotFilled<PalettesProofServices>()},
        {"PalettesShellServices", slotFilled<PalettesShellServices>()},
        {"PalettesTemplateCacheServices", slotFilled<PalettesTemplateCacheServices>()},
        {"UiServices", slotFilled<platform::UiServices>()},
        {"ProjectBookIndexServices", slotFilled<ProjectBookIndexServices>()},
        {"ProjectOrganizerServices", slotFilled<ProjectOrganizerServices>()},
        {"ProjectFlowBookServices", slotFilled<ProjectFlowBookServices>()},
        {"ProjectFlowPanelServices", slotFilled<ProjectFlowPanelServices>()},
        {"ProjectFlowCatalogueServices", slotFilled<ProjectFlowCatalogueServices>()},
        {"ProjectFlowPaletteServices", slotFilled<ProjectFlowPaletteServices>()},
        {"ProjectFlowOrganizerServices", slotFilled<ProjectFlowOrganizerServices>()},
        {"ProjectFlowAutolayoutServices", slotFilled<ProjectFlowAutolayoutServices>()},
    };
}

// The classes of the source tree that derive from a service slot.
QSet<QString> slotClassesInTree()
{
    // Matches a declaration such as "class BookTaskServices : public ServiceSlot<" at the start of
    // any line and captures "BookTaskServices". MultilineOption is what lets ^ match at each line
    // rather than only at the start of the file. A slot has to be declared in this form, with
    // ServiceSlot as its first base, to be found.
    static const QRegularExpression slotClass(
        QStringLiteral(R"(^\s*class\s+(\w+)\s*:\s*public\s+(?:platform::)?ServiceSlot<)"),
        QRegularExpression::MultilineOption);
    QSet<QString> names;
    // The headers are read from the source folder while the test runs, reached from the test data
    // folder, so the test needs the source tree beside its data and not only the built program.
    QDirIterator files(testsupport::dataDir() + QStringLiteral("/../../src"), {QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // A header that can't be opened is skipped without a message; a slot it declares then
        // shows up as a difference between the tree and the table.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        auto matches = slotClass.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext())
            names.insert(matches.next().captured(1));
    }
    return names;
}

class StandIns : public runfixture::RunTest {};

} // namespace

// One test holds both halves, filling and emptying, because the second is measured against the
// snapshot taken just before the run starts.
TEST_F(StandIns, EverySlotIsAnsweredDuringARun)
{
    // The slots this test knows are the tree's slots: a new one must be
    // installed or named a stand-in, and then added here.
    const auto answered = filledSlots();
    const QSet<QString> inTree = slotClassesInTree();
    // Guards against a scan that found little or nothing, for instance because the src folder was
    // not at the expected path. The limit is only a floor and need not follow each new slot.
    ASSERT_GT(inTree.size(), 20);
    // Only the names of this first snapshot are used; what the slots answer at this point plays no
    // part.
    QSet<QString> known;
    for (const auto& [name, filled] : answered)
        known.insert(QString::fromStdString(name));
    // Comparing whole sets catches both directions: a slot class missing from the table, and a
    // table entry whose class has left the tree.
    EXPECT_EQ(inTree, known);

    // A run with its property window, tool palette and an open book: what
    // the application installs, and what installs itself while it exists.
    auto before = filledSlots();
    // The services come first, since the property window and the delegate used next belong to
    // them.
    startServices();
    services().propertyWindow().showWindow();
    ToolButtonsPanel::sharedInstance();
    delegate().setAlbumObject(bookfixtures::albumWithPages(1));

    for (const auto& [name, filled] : filledSlots()) {
        // Adds the slot's name to a failure, which would otherwise show only a null pointer.
        SCOPED_TRACE(name);
        EXPECT_TRUE(filled) << "no implementer installed during a run";
    }
    // The hooks the application installs.
    EXPECT_TRUE(TKRDocument::EnvironmentHook::instance().album);
    // These hooks are not derived from a service slot, so neither the table nor the header scan
    // covers them.
    EXPECT_TRUE(TKRAutolayoutChoiceWindows::FactoryHook::instance());
    EXPECT_TRUE(TKRAutolayoutLayoutBoxChooser::FactoryHook::instance());
    EXPECT_TRUE(TKRAutolayoutWindowController::PanesHook::instance().imageInfoPane);

    // Ended, the run leaves none of its own behind: every slot answers what
    // answered before the run (the tool palette, made during the run, outlives it).
    delegate().setAlbumObject(nullptr);
    // The book is let go before the services stop, the reverse of the order in which they were set
    // up.
    stopServices();
    auto after = filledSlots();
    // Leaving one slot out of the comparison is justified only while the tool palette still
    // exists, so that is asserted before the slot is erased from both snapshots.
    ASSERT_TRUE(ToolButtonsPanel::existingInstance());
    after.erase("ObjectsToolPaletteServices");
    before.erase("ObjectsToolPaletteServices");
    // Compares addresses, not just null against filled, so a slot left with a different
    // implementer than before the run also fails.
    EXPECT_EQ(after, before);
    EXPECT_FALSE(TKRDocument::EnvironmentHook::instance().album);
    EXPECT_FALSE(TKRAutolayoutChoiceWindows::FactoryHook::instance());
    EXPECT_FALSE(TKRAutolayoutLayoutBoxChooser::FactoryHook::instance());
    EXPECT_FALSE(TKRAutolayoutWindowController::PanesHook::instance().imageInfoPane);
}

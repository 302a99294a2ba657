/*
 * Drives the size, sort, information and exif commands of foundation::PhotoListPane through a
 * subclass whose overrides count, record or answer from plain fields. The pane's own slider and
 * sort button stay in use, so a test calls a public command and then compares the pane's state
 * with what reached the overrides. The busy field decides through canRunCommand() whether a
 * command may act. The first test covers the size steps, the second the refusal while busy and the
 * effects once idle.
 */
#include "foundation/ui/PhotoListPane.h"

#include "foundation/ui/ImageSlider.h"

#include <QComboBox>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A list whose worker the test holds busy or idle, recording what the shared
// commands ask of it.
class RecordingList : public foundation::PhotoListPane {
public:
    RecordingList() : PhotoListPane(QStringLiteral("STR_AUTO_"), 40, 20, nullptr)
    {
        connectToolbar();
        // The item data is the sort type, not the position: selectedSortMenu(1) must leave the
        // button on the entry whose data is 1.
        m_sortPopUpButton->addItem(QStringLiteral("name"), 0);
        m_sortPopUpButton->addItem(QStringLiteral("size"), 1);
    }

    bool busy = false;
    int stops = 0;
    int starts = 0;
    QList<QPair<int, bool>> sorts;
    QList<bool> strips;
    bool exif = true;
    QList<double> rates;

    void addThumbnailFromDirectory(const QString&, bool) override {}
    void addThumbnails(const QStringList&) override {}
    void deleteThumbnail() override {}
    void selectedSearchMenu(int) override {}
    void serchTextDidChange(const QString&) override {}

protected:
    void rotateSelection(int) override {}
    bool canRunCommand() const override { return !busy; }
    bool skipsHiddenFiles() const override { return true; }
    void stopWorker() override { ++stops; }
    void startWorker() override { ++starts; }
    // Takes the type and direction as they are at the moment of the call, so a sort started before
    // the new setting is stored would record the old pair.
    void sortCurrentView() override { sorts.append({m_thumbSortType, m_isAscend}); }
    void showInfoStrips(bool shown) override { strips.append(shown); }
    bool listShowsExif() const override { return exif; }
    void setListShowsExif(bool show) override { exif = show; }
    void applySizeRate(double rate) override { rates.append(rate); }
};

} // namespace

TEST(PhotoListPaneCommands, ASizeStepIsATenthOfTheMaximumRoundedDown)
{
    RecordingList list;
    foundation::ImageSlider* slider = list.thumbnailSlider();
    // Not a multiple of ten: the step is 10, never 10.5.
    slider->setRange(0, 105);
    slider->setValue(50);
    // Drops whatever the set-up above recorded, so the single rate expected below belongs to
    // expandThumbnail() alone.
    list.rates.clear();
    list.expandThumbnail();
    EXPECT_EQ(list.thumbnailRate(), 60);
    ASSERT_EQ(list.rates.size(), 1);
    EXPECT_DOUBLE_EQ(list.rates.first(), 1.1);
    list.reduceThumbnail();
    list.reduceThumbnail();
    EXPECT_EQ(list.thumbnailRate(), 40);
    // A full step from 100 would give 110, above the maximum of 105, so the value has to stop at
    // 105.
    slider->setValue(100);
    list.expandThumbnail();
    EXPECT_EQ(list.thumbnailRate(), 105) << "kept in the slider's range";
}

TEST(PhotoListPaneCommands, NoCommandRunsWhileTheListWaitsForItsWorker)
{
    RecordingList list;
    list.thumbnailSlider()->setRange(0, 100);
    list.thumbnailSlider()->setValue(50);
    list.rates.clear();
    const struct {
        const char* name;
        std::function<void()> run;
    } commands[] = {
        {"expand", [&] { list.expandThumbnail(); }},
        {"reduce", [&] { list.reduceThumbnail(); }},
        {"slider", [&] { list.movethumbnailSlider(70); }},
        {"sort order", [&] { list.changeSortOrder(); }},
        {"sort type", [&] { list.selectedSortMenu(1); }},
        {"information", [&] { list.showInfo(); }},
        {"exif", [&] { list.showExif(); }},
    };
    list.busy = true;
    // The state is not reset between commands, so a change let through by one also fails the
    // checks of those after it; the first trace names the culprit.
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        command.run();
        EXPECT_EQ(list.thumbnailRate(), 50);
        EXPECT_TRUE(list.rates.isEmpty());
        EXPECT_TRUE(list.sorts.isEmpty());
        EXPECT_EQ(list.stops, 0);
        EXPECT_TRUE(list.isAscend());
        EXPECT_EQ(list.thumbSortType(), 0);
        EXPECT_TRUE(list.isShowInfo());
        EXPECT_TRUE(list.exif);
    }

    list.busy = false;
    list.changeSortOrder();
    list.selectedSortMenu(1);
    EXPECT_EQ(list.stops, 2) << "each sort stops the worker first";
    // The direction starts ascending. changeSortOrder() flips it and sorts type 0, then
    // selectedSortMenu(1) changes the type and keeps the flipped direction.
    EXPECT_EQ(list.sorts, (QList<QPair<int, bool>>{{0, false}, {1, false}}));
    EXPECT_EQ(list.sortPopUpButton()->currentData().toInt(), 1);
    list.showInfo();
    EXPECT_EQ(list.strips, QList<bool>{false});
    list.showExif();
    EXPECT_FALSE(list.exif);
    list.movethumbnailSlider(70);
    ASSERT_EQ(list.rates.size(), 1);
    EXPECT_DOUBLE_EQ(list.rates.first(), 1.2);
}

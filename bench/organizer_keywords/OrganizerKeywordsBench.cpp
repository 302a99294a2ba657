// The organizer's keyword view with 10,000 photos of three keywords each
// (30,000 cells in 60 groups) in a 1200 x 800 pane: one keystroke of the
// search field, which rebuilds the groups and their copies and lays the grid
// out again, and a repaint of the visible part, which draws only the groups
// that meet it; and a burst of thumbnails arriving from the thumbnail pass.
// A frame at 60 Hz leaves 16 ms for each.

#include "organizer/TKROrgThumbnailTagModeView.h"

#include "../GridBenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kKeywordPhotos = 10000;
constexpr int kKeywordVocabulary = 60;

// The search: shows the photos one of whose keywords holds the text.
struct KeywordBenchDelegate : TKROrgBaseThumbnailViewDelegate {
    bool isVisibleThumbnail(const TKROrgThumbnailItem& item) const override
    {
        if (search.isEmpty())
            return true;
        for (const QString& keyword : item.propertyIPTCKeywords().value_or(QStringList()))
            if (keyword.contains(search, Qt::CaseInsensitive))
                return true;
        return false;
    }
    QString search;
};

struct KeywordScene {
    TKROrgThumbnailTagModeView* grid = nullptr;
    std::unique_ptr<TKROrgThumbnailModeView> mode;
    KeywordBenchDelegate delegate;

    KeywordScene()
    {
        mode = TKROrgThumbnailTagModeView::makeModeView(&grid);
        mode->modeWidget()->resize(1200, 800);
        mode->modeWidget()->show();
        grid->setDelegate(&delegate);
        grid->setActiveModeView(true);
        const QList<QImage> images = gridbench::thumbnails(500, QSize(160, 120));
        TKROrgBaseThumbnailView::OrgItemList items;
        items.reserve(kKeywordPhotos);
        for (int i = 0; i < kKeywordPhotos; ++i) {
            auto item = std::make_shared<TKROrgThumbnailItem>();
            item->setFilePath(QStringLiteral("/photos/IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0')));
            item->setSmallThumbCGImage(images[i % images.size()]);
            QStringList keywords;
            for (int k = 0; k < 3; ++k)
                keywords.append(QStringLiteral("keyword %1").arg((i * 7 + k * 13) % kKeywordVocabulary));
            item->setPropertyIPTCKeywords(keywords);
            items.append(item);
        }
        grid->setThumbArray(items);
        grid->applyFilter();
        grid->calcThumbnailViewFrame();
        QCoreApplication::processEvents();
    }
};

// Never destroyed: its widgets cannot outlive the application, which main
// ends before static objects go.
KeywordScene& keywordScene()
{
    static auto* s = new KeywordScene;
    return *s;
}

// Alternates between no search and a one-letter search that hides no photo,
// so every step rebuilds all 30,000 cells.
void BM_KeywordSearchKeystroke(benchmark::State& state)
{
    KeywordScene& s = keywordScene();
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        s.delegate.search = typed ? QStringLiteral("k") : QString();
        s.grid->applyFilter();
        s.grid->calcThumbnailViewFrame();
    }
    s.delegate.search.clear();
    s.grid->applyFilter();
    s.grid->calcThumbnailViewFrame();
    state.counters["cells"] = double(s.grid->viewArray().size());
    state.counters["groups"] = double(s.grid->viewCategoryArray().size());
}

// What the photo list does on the main thread while its thumbnail pass runs:
// for each photo finished, the copies take its picture and the grid is
// refreshed; a burst of 64 such calls, then the event loop that lays out.
void BM_KeywordThumbnailBurst(benchmark::State& state)
{
    KeywordScene& s = keywordScene();
    const TKROrgBaseThumbnailView::OrgItemList items = s.grid->orgThumbnailArray();
    qsizetype k = 0;
    for (auto _ : state) {
        for (int n = 0; n < 64; ++n) {
            const auto& item = items[k];
            k = (k + 1) % items.size();
            s.grid->doneReadImage(item);
            s.grid->refreshThumbnailItem(item);
        }
        QCoreApplication::processEvents();
    }
}

void BM_KeywordRepaintViewport(benchmark::State& state)
{
    KeywordScene& s = keywordScene();
    gridbench::repaintViewport(state, s.grid, s.grid->enclosingScrollArea());
}

} // namespace

BENCHMARK(BM_KeywordSearchKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeywordThumbnailBurst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeywordRepaintViewport)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return gridbench::runOffscreen(argc, argv);
}

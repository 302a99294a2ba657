/*
 * Drives the public save and load calls of TKRProjectWrap through a subclass that answers in place
 * of the engine. RecordingWrap overrides the protected run steps, notes what the engine object and
 * the static CProject::m_nEventType held at that moment, and returns a scripted answer and error
 * text. The tests compare those notes with the arguments they passed: operation code, save mode,
 * progress task and page selection. For page templates they also look at the photo box during the
 * write and after it, because the swapped-in copy exists for that time alone.
 */
#include "PageFixtures.h"

#include "foundation/ProgressTask.h"
#include "foundation/TKRCacheData.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/LocalizedStrings.h"
#include "project/CProject.h"
#include "project/ProjectKeys.h"
#include "project/TKRProjectWrap.h"

#include <QImageReader>

#include <functional>

using namespace pagefixtures;

namespace {

// Records what each engine operation was given and answers as scripted.
class RecordingWrap : public TKRProjectWrap {
public:
    // A snapshot taken inside the engine step, since the static event type and the engine's
    // members may differ once the wrapper has returned. selection stays empty for the two save
    // steps, which have no such parameter.
    struct Call {
        std::string operation;
        qint64 code = 0;
        qint64 eventType = 0;
        int saveMode = 0;
        bool isTemplate = false;
        bool hasTask = false;
        std::vector<qint64> selection;
    };

    std::vector<Call> calls;
    bool answer = true;
    QString error;
    // Optional. When set, the template save notes this box's image path and size in mid-write;
    // left null, both notes keep their defaults.
    std::shared_ptr<TKRBoxObject> watched;
    QString shownWhileWritten;
    QSize shownSize;

protected:
    // Common end of the overrides. The two load steps without a code parameter pass the static
    // event type as the code, so for them code and eventType are the same value.
    bool record(CProject& engine, const char* operation, qint64 code, std::vector<qint64> selection = {})
    {
        calls.push_back({operation, code, CProject::m_nEventType, engine.m_nSaveMode, engine.m_bTemplate,
                         engine.m_progressTask != nullptr, std::move(selection)});
        engine.m_errorMessage = error;
        return answer;
    }
    bool runSavePageData(CProject& engine, const std::string&, const std::string&, qint64, qint64 code) override
    {
        return record(engine, "save", code);
    }
    bool runSavePageTemplateData(CProject& engine, const std::string&, const std::string&, qint64,
                                 qint64 code) override
    {
        if (watched) {
            // Sampled here and not in the test, as the box has its own photo back by the time the
            // save returns.
            shownWhileWritten = watched->imagePath();
            shownSize = QImageReader(shownWhileWritten).size();
        }
        return record(engine, "saveTemplate", code);
    }
    bool runLoadPageData(CProject& engine, const std::string&, const std::vector<qint64>& selection,
                         qint64 code) override
    {
        return record(engine, "load", code, selection);
    }
    bool runLoadPageDataInPageSplitFormat(CProject& engine, const std::vector<std::string>&,
                                          const std::vector<qint64>& selection) override
    {
        return record(engine, "loadSplit", CProject::m_nEventType, selection);
    }
    bool runLoadPageTemplateData(CProject& engine, const std::string&, const std::vector<qint64>& selection) override
    {
        return record(engine, "loadTemplate", CProject::m_nEventType, selection);
    }
};

class ProjectWrap : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        useBookColorSpace(QStringLiteral("sRGB"), QStringLiteral("wide-rgb.icc"));
        m_album = bookfixtures::albumWithPages(1);
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests use m_album
        // without checking it again.
        ASSERT_TRUE(m_album);
        m_wrap.setAlbum(m_album);
    }

    std::shared_ptr<TKRPageObject> firstPage() const { return m_album->getPageArray().at(0); }
    bool saveTemplate()
    {
        return m_wrap.savePageTemplateData("/out/p.vdpagetpl", "/out/p", 0, &m_task, 3, 1, "SAMPLE", false);
    }

    std::shared_ptr<TKRAlbumObject> m_album;
    RecordingWrap m_wrap;
    foundation::ProgressTask m_task;
};

} // namespace

TEST_F(ProjectWrap, EventTypesBecomeOperationCodes)
{
    // Event types 3, 4 and 5 reach the engine one higher, 6 stays 6 and 8 becomes 7, so a page
    // copy and a paste share code 6. A page template load gives 5 for event 4 and for event 8
    // alike.
    const struct {
        const char* name;
        std::function<bool(TKRProjectWrap&, foundation::ProgressTask*)> call;
        qint64 code;
    } cases[] = {
        {"page save", [](TKRProjectWrap& w, auto* t) { return w.savePageData("/p", "/r", 0, t, 3, 4); }, 4},
        {"page copy", [](TKRProjectWrap& w, auto*) { return w.savePageData("/p", "/r", 0, nullptr, 6, -1); }, 6},
        {"replace", [](TKRProjectWrap& w, auto* t) { return w.loadPageData("/p", {2, 0}, t, 4); }, 5},
        {"paste", [](TKRProjectWrap& w, auto* t) { return w.loadPageData("/p", {2, 0}, t, 5); }, 6},
        {"default page", [](TKRProjectWrap& w, auto*) { return w.loadPageData("/p", {2, 0}, nullptr, 8); }, 7},
        {"page split", [](TKRProjectWrap& w, auto* t) { return w.loadPageDataInPageSplitFormat({"/a", "/b"}, {2, 0}, t); },
         5},
        {"page template", [](TKRProjectWrap& w, auto* t) { return w.loadPageTemplateData("/p", {2, 0}, t, 4); }, 5},
        {"page template, other event", [](TKRProjectWrap& w, auto* t) { return w.loadPageTemplateData("/p", {2, 0}, t, 8); },
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_wrap.calls.clear();
        EXPECT_TRUE(c.call(m_wrap, &m_task));
        ASSERT_EQ(m_wrap.calls.size(), 1u);
        EXPECT_EQ(m_wrap.calls[0].code, c.code);
        // The static must already hold the code when the step runs, since two of the load steps
        // receive no code argument.
        EXPECT_EQ(m_wrap.calls[0].eventType, c.code);
        if (m_wrap.calls[0].operation != "save") {
            EXPECT_EQ(m_wrap.calls[0].selection, (std::vector<qint64>{2, 0}));
        }
    }
    m_wrap.calls.clear();
    // A page copy passes no task and save mode -1; both must reach the engine unchanged.
    m_wrap.savePageData("/p", "/r", 0, nullptr, 6, -1);
    EXPECT_EQ(m_wrap.calls.at(0).saveMode, -1);
    EXPECT_FALSE(m_wrap.calls.at(0).hasTask);
}

TEST_F(ProjectWrap, ErrorTextIsTheLastCallsOwn)
{
    // Null before the first call, while after a successful one an empty text is enough.
    EXPECT_TRUE(m_wrap.errMsg().isNull());
    m_wrap.answer = false;
    m_wrap.error = QStringLiteral("it failed");
    EXPECT_FALSE(m_wrap.loadPageData("/p", {0}, &m_task, 4));
    EXPECT_EQ(m_wrap.errMsg(), "it failed");
    m_wrap.answer = true;
    m_wrap.error.clear();
    EXPECT_TRUE(m_wrap.loadPageData("/p", {0}, &m_task, 4));
    EXPECT_TRUE(m_wrap.errMsg().isEmpty());
    EXPECT_EQ(m_wrap.saveFormatVersion(), -1);
}

TEST_F(ProjectWrap, APageTemplateIsWrittenFromWatermarkedCopiesThatGoAfterwards)
{
    auto box = photoBox();
    ASSERT_TRUE(firstPage()->addObject(box));
    const QString photo = box->imagePath();
    m_wrap.watched = box;
    m_album->setSaveMode(1);

    ASSERT_TRUE(saveTemplate());
    ASSERT_EQ(m_wrap.calls.size(), 1u);
    EXPECT_EQ(m_wrap.calls[0].code, 4);
    EXPECT_TRUE(m_wrap.calls[0].isTemplate);
    EXPECT_EQ(m_wrap.calls[0].saveMode, 1);
    EXPECT_TRUE(TKRCacheData::isInCacheFolder(m_wrap.shownWhileWritten));
    EXPECT_EQ(m_wrap.shownSize, QSize(400, 300));
    EXPECT_EQ(box->imagePath(), photo);
    EXPECT_FALSE(QFile::exists(m_wrap.shownWhileWritten));
    EXPECT_EQ(m_album->saveMode(), 1);

    // A failed write gives the photo back and removes the copy all the same.
    m_wrap.answer = false;
    // This second save overwrites the noted path, so the last check looks for this run's copy and
    // not the first one's.
    EXPECT_FALSE(saveTemplate());
    EXPECT_EQ(box->imagePath(), photo);
    EXPECT_FALSE(QFile::exists(m_wrap.shownWhileWritten));
}

TEST_F(ProjectWrap, APageTemplateOfALinkedBookNeedsEveryPhoto)
{
    auto box = photoBox();
    ASSERT_TRUE(firstPage()->addObject(box));
    // The box keeps its path while the file behind it moves away, which breaks the link without
    // touching the model.
    const QString moved = box->imagePath() + ".moved";
    ASSERT_TRUE(QFile::rename(box->imagePath(), moved));
    const QString missing = box->imagePath();

    m_album->setSaveMode(1);
    m_wrap.watched = box;
    EXPECT_TRUE(saveTemplate()) << "only a linked book checks";
    EXPECT_EQ(m_wrap.calls.size(), 1u);

    m_wrap.calls.clear();
    m_album->setSaveMode(3);
    EXPECT_FALSE(saveTemplate());
    // The check comes before the engine step: in mode 3 nothing is recorded, and the error names
    // the missing path.
    EXPECT_TRUE(m_wrap.calls.empty());
    EXPECT_TRUE(m_wrap.errMsg().contains(missing));
    // section() yields the message text before its first %@ placeholder, so the wording is not
    // fixed here.
    EXPECT_TRUE(m_wrap.errMsg().startsWith(
        platform::LocalizedStrings::localized(project::kStrErrorPageTemplateSaveBrokenLink).section("%@", 0, 0)));
    EXPECT_EQ(box->imagePath(), missing);
    // QFile::rename() does not overwrite, so this also fails if something was created at the
    // photo's old path.
    ASSERT_TRUE(QFile::rename(moved, missing));
}

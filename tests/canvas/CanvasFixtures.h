#pragma once

#include "PageFixtures.h"

#include "canvas/CanvasDialogs.h"
#include "canvas/CanvasEditorsServices.h"
#include "canvas/CanvasShellServices.h"
#include "canvas/TKRDocumentView.h"
#include "canvas/ToolButtonsPanel.h"
#include "foundation/ui/NSTextInputSelectTextField.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace canvasfixtures {

// Counts the shell's button decisions; the open book is the test's.
struct RecordingShell : CanvasShellServices {
    int toolDecisions = 0;
    int alignDecisions = 0;
    std::shared_ptr<TKRAlbumObject> album;
    QList<qint64> selectedPages;
    void decideToolButtonsEnabled() override { ++toolDecisions; }
    void decideAlignButtonsEnabled() override { ++alignDecisions; }
    std::shared_ptr<TKRAlbumObject> currentAlbum() const override { return album; }
    void selectPage(qint64 pageNumber) override { selectedPages.append(pageNumber); }
};

// Hands out the property window's attributes for new objects and keeps the
// effects offered to the effect window.
struct FakeEditors : CanvasEditorsServices {
    QVariantMap dataInfo;
    QList<ImageEffect> savedEffects;
    QVariantMap getDataInfo() const override { return dataInfo; }
    void setSaveEffect(const ImageEffect& effect) override { savedEffects.append(effect); }
    // Plays the effect window: the test's script, or Cancel without one.
    std::function<int(ImageEffect& effect, const QVariantList& entries, int tabIndex, bool switchOn)> effectWindow;
    int effectWindowRuns = 0;
    // Every tooltip asked for, answered with the object type and file name.
    mutable QList<QVariantMap> tooltipRequests;
    QString Tooltips(const QVariantMap& attributes) const override
    {
        tooltipRequests.append(attributes);
        return QStringLiteral("type %1 %2")
            .arg(attributes.value(QStringLiteral("AppMenuObjType")).toInt())
            .arg(attributes.value(QStringLiteral("imagePath")).toString())
            .trimmed();
    }
    int runImageEffectWindow(ImageEffect& effect, const QVariantList& entries, int tabIndex, bool switchOn) override
    {
        ++effectWindowRuns;
        return effectWindow ? effectWindow(effect, entries, tabIndex, switchOn) : 129;
    }
};

// Every post of one name, as it arrived.
struct Recorder {
    explicit Recorder(const QString& name)
    {
        auto& center = platform::NotificationCenter::defaultCenter();
        guard = platform::ObserverGuard(center, center.addObserver(name, nullptr, [this](const auto& n) {
                                            posts.push_back(n);
                                        }));
    }
    QVariant lastObject() const
    {
        return posts.empty() ? QVariant() : posts.back().userInfo.value(platform::kNotificationObjectKey);
    }

    std::vector<platform::Notification> posts;
    platform::ObserverGuard guard;
};

// Answers the next one-value dialog of the canvas with the text and OK, or
// with Cancel, and keeps the text the dialog offered.
class ScriptedEnterWindow {
public:
    explicit ScriptedEnterWindow(std::optional<QString> answer)
    {
        m_scripted.emplace([answer, this](int type, QWidget* parent) {
            auto dialog = GeneralEnterWindow::initWithType(type, parent);
            GeneralEnterWindow* shown = dialog.get();
            offered.reset();
            QTimer::singleShot(0, shown, [this, shown, answer] {
                offered = shown->valueText()->text();
                if (answer) {
                    shown->valueText()->setText(*answer);
                    shown->onOKButton();
                } else {
                    shown->reject();
                }
            });
            return dialog;
        });
    }
    ScriptedEnterWindow(const ScriptedEnterWindow&) = delete;
    ScriptedEnterWindow& operator=(const ScriptedEnterWindow&) = delete;
    std::optional<QString> offered;

private:
    std::optional<canvas::EnterWindowHook::Scoped> m_scripted;
};

// A real page (the fixture's, 254 dpi) shown by a canvas with a recording shell.
class CanvasTest : public pagefixtures::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // The fixture owns the page; the canvas only shares a view of it.
        pageRef = TKRDocumentView::PageRef(std::shared_ptr<void>(), page.get());
    }
    void TearDown() override
    {
        view.reset();
        PageTest::TearDown();
    }
    TKRDocumentView& canvas()
    {
        if (!view) {
            view = std::make_unique<TKRDocumentView>();
            view->setPageObject(pageRef);
        }
        return *view;
    }

    RecordingShell shell;
    CanvasShellServices::Scoped shellGuard{&shell};
    FakeEditors editors;
    CanvasEditorsServices::Scoped editorsGuard{&editors};
    TKRDocumentView::PageRef pageRef;
    std::unique_ptr<TKRDocumentView> view;
};

// A canvas worked with the tools: laid out at 800 x 560 on first use; the
// tool palette the test makes goes with it.
class ToolCanvasTest : public CanvasTest {
protected:
    void TearDown() override
    {
        delete ToolButtonsPanel::existingInstance();
        CanvasTest::TearDown();
    }
    TKRDocumentView& shown()
    {
        TKRDocumentView& view = canvas();
        if (!laidOut)
            view.calcViewSize(QRectF(0, 0, 800, 560), true);
        laidOut = true;
        return view;
    }
    void useTool(int tool) { ToolButtonsPanel::sharedInstance().changeToolMode(tool); }

    bool laidOut = false;
};

} // namespace canvasfixtures

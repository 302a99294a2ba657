#pragma once

#include "PickerFixtures.h"
#include "BookFixtures.h"

#include "app/ApplicationServices.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "canvas/TKRAlignButtonsPanel.h"
#include "canvas/ToolButtonsPanel.h"
#include "catalogue/ui/NewDocumentView.h"
#include "catalogue/ui/SelectBookTabView.h"
#include "catalogue/ui/TKRCreateNewBookWindowController.h"
#include "catalogue/ui/TKRNewDocumentView.h"
#include "settings/TKRConfigurationData.h"

#include "ModalAnswers.h"

#include <QApplication>

#include <functional>
#include <memory>

namespace runfixture {

// A whole run's services over a real delegate, and a product catalogue whose
// one book has three pages (pickerfixtures' index). The services are made by
// startServices, so that a test can look at the time before them.
class RunTest : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        setSystemSetting(QStringLiteral("ZOOMLEVEL"), QVariantMap{{"LEVELCNT", "3"},
                                                                   {"LEVEL0", "-1"},
                                                                   {"LEVEL1", "100"},
                                                                   {"LEVEL2", "200"}});
        pickerfixtures::installPickerIndex();
        bookfixtures::writeSpec(QStringLiteral("books/any.xml"),
                                bookfixtures::bookSpec("<files>" + bookfixtures::dataFile("P") + "</files>"
                                                       + bookfixtures::pageSet("ALL", 3)));
        platform::UserDefaults::standard().remove(foundation::kBookAttributes);
        // Up to six pages open at a time.
        TKRConfigurationData::sharedInstance().setConfigurationIntData(
            6, TKRConfigurationData::kDocumentWindowSetting,
            TKRConfigurationData::DocumentWindowSettingKey::NumberOfOpenedWindow);
    }

    void TearDown() override
    {
        stopServices();
        m_delegate.reset();
        delete ToolButtonsPanel::existingInstance();
        delete TKRAlignButtonsPanel::existingInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BookTest::TearDown();
    }

    void startServices()
    {
        m_delegate = std::make_unique<TKRAppllicationDelegate>();
        m_services = std::make_unique<app::ApplicationServices>(*m_delegate);
    }
    void stopServices() { m_services.reset(); }

    TKRAppllicationDelegate& delegate() { return *m_delegate; }
    app::ApplicationServices& services() { return *m_services; }

public:
    // Runs open, which shows the new-book window modally, and drives the pane
    // while it runs; a window still open afterwards is cancelled. Whether the
    // window showed.
    static bool runNewBookWindow(const std::function<void()>& open, const std::function<void(NewDocumentView&)>& drive)
    {
        // The window comes up after the book in hand is closed, which may wait
        // for its workers while serving events: looked for until it is up.
        const testsupport::WhenModal<TKRCreateNewBookWindowController> run(
            [&](TKRCreateNewBookWindowController& window) {
                NewDocumentView* pane = window.tabView()->newDocumentView()->visibleSubView();
                EXPECT_NE(pane, nullptr);
                if (pane)
                    drive(*pane);
                if (window.isVisible())
                    window.reject();
            });
        open();
        // What the new book's windows queued as they came up is delivered
        // before the test goes on, as a person's next click would find it.
        QCoreApplication::processEvents();
        return run.acted();
    }

private:
    std::unique_ptr<TKRAppllicationDelegate> m_delegate;
    std::unique_ptr<app::ApplicationServices> m_services;
};

} // namespace runfixture

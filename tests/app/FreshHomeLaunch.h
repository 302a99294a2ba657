#pragma once

#include "ModalAnswers.h"

#include "app/ApplicationServices.h"
#include "app/windows/OpenSavePanels.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "canvas/TKRAlignButtonsPanel.h"
#include "canvas/ToolButtonsPanel.h"
#include "server/LanguageSelectWindowController.h"
#include "settings/TKRSystemSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace freshhome {

// The questions of a first run on a fresh home, answered: the office choice
// with the first office, every other window (the identity dialog, the start
// window) closed without a choice; a window the test waits for is left to it.
inline void answerFirstRun(QWidget& modal)
{
    auto* dialog = qobject_cast<QDialog*>(&modal);
    if (!dialog || testsupport::awaitedByTest(modal))
        return;
    if (dynamic_cast<LanguageSelectWindowController*>(dialog)) {
        auto* offices = dialog->findChild<QComboBox*>();
        auto* ok = dialog->findChild<QPushButton*>();
        if (offices && ok && offices->count() > 1) {
            offices->setCurrentIndex(1);
            emit offices->activated(1);
            ok->click();
            return;
        }
    }
    dialog->reject();
}

// Whole runs of the built application's classes on a fresh home with the
// installed tree, as a first run: every question of the launch is answered
// as answerFirstRun does, except the windows answerModal takes.
class FreshHomeLaunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_systemSettings = TKRSystemSettings::sharedInstance().systemSettingTKRDic();
        startRun();
        m_answers = std::make_unique<testsupport::ModalAnswers>([this](QWidget& modal) {
            if (!answerModal || !answerModal(modal))
                answerFirstRun(modal);
        });
    }

    void TearDown() override
    {
        m_answers.reset();
        app::OpenSavePanels::RunnerHook::install({});
        endRun();
        deleteFloatingPalettes();
        TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(m_systemSettings);
    }

    void startRun()
    {
        m_delegate = std::make_unique<TKRAppllicationDelegate>();
        m_services = std::make_unique<app::ApplicationServices>(*m_delegate);
    }
    void endRun()
    {
        m_services.reset();
        m_delegate.reset();
    }

    // The palettes outlive the services that made them.
    static void deleteFloatingPalettes()
    {
        delete ToolButtonsPanel::existingInstance();
        delete TKRAlignButtonsPanel::existingInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TKRAppllicationDelegate& delegate() { return *m_delegate; }
    app::ApplicationServices& services() { return *m_services; }
    app::PropertyWindowShell& propertyWindow() { return m_services->propertyWindow(); }

    // Answers a modal window the test drives itself or leaves to run (true:
    // taken, the launch answers leave it alone).
    std::function<bool(QWidget& modal)> answerModal;

private:
    QVariantMap m_systemSettings;
    std::unique_ptr<TKRAppllicationDelegate> m_delegate;
    std::unique_ptr<app::ApplicationServices> m_services;
    std::unique_ptr<testsupport::ModalAnswers> m_answers;
};

} // namespace freshhome

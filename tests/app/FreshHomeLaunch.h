#pragma once

#include "app/ApplicationServices.h"
#include "app/TKRAppllicationDelegate.h"
#include "canvas/TKRAlignButtonsPanel.h"
#include "canvas/ToolButtonsPanel.h"
#include "settings/TKRSystemSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace freshhome {

// A first run on a fresh home with the installed tree: the office choice is
// answered with the first office, every other question of the launch closed.
class FreshHomeLaunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_systemSettings = TKRSystemSettings::sharedInstance().systemSettingTKRDic();
        m_delegate = std::make_unique<TKRAppllicationDelegate>();
        m_services = std::make_unique<app::ApplicationServices>(*m_delegate);
        m_answers.setInterval(10);
        QObject::connect(&m_answers, &QTimer::timeout, [this] {
            if (answerModal && answerModal(QApplication::activeModalWidget()))
                return;
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* offices = dialog->findChild<QComboBox*>();
            auto* ok = dialog->findChild<QPushButton*>();
            if (offices && ok && offices->count() > 1) {
                offices->setCurrentIndex(1);
                emit offices->activated(1);
                ok->click();
                return;
            }
            dialog->reject();
        });
        m_answers.start();
    }

    void TearDown() override
    {
        m_answers.stop();
        m_services.reset();
        m_delegate.reset();
        delete ToolButtonsPanel::existingInstance();
        delete TKRAlignButtonsPanel::existingInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(m_systemSettings);
    }

    TKRAppllicationDelegate& delegate() { return *m_delegate; }
    app::ApplicationServices& services() { return *m_services; }
    app::PropertyWindowShell& propertyWindow() { return m_services->propertyWindow(); }

    // Answers a modal window the test drives itself (true: leave it alone).
    std::function<bool(QWidget* modal)> answerModal;

private:
    QVariantMap m_systemSettings;
    std::unique_ptr<TKRAppllicationDelegate> m_delegate;
    std::unique_ptr<app::ApplicationServices> m_services;
    QTimer m_answers;
};

} // namespace freshhome

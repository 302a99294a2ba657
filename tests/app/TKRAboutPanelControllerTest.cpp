#include "app/windows/TKRAboutPanelController.h"

#include "canvas/CanvasKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class AboutPanel : public ::testing::Test {
protected:
    void TearDown() override { delete TKRAboutPanelController::existingInstance(); }

    TKRAboutPanelController& panel() { return TKRAboutPanelController::sharedInstance(); }
    int position() { return panel().textView()->verticalScrollBar()->value(); }
};

} // namespace

TEST_F(AboutPanel, ShowsTheVersionThroughItsFormat)
{
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3.4"));
    const QString format = platform::LocalizedStrings::localized(QStringLiteral("STR_ABOUT_VERSION"));
    EXPECT_EQ(panel().versionField()->text(), QString(format).replace(QStringLiteral("%@"), QStringLiteral("2.3.4")));
    EXPECT_TRUE(panel().versionField()->text().contains(QStringLiteral("2.3.4")));
    QCoreApplication::setApplicationVersion(version);
}

TEST_F(AboutPanel, ATextShorterThanItsViewStandsStill)
{
    panel().textView()->setPlainText(QStringLiteral("short"));
    panel().showPanel();
    for (int tick = 0; tick < 5; ++tick)
        panel().scrollingTick();
    EXPECT_EQ(position(), 0);
}

TEST_F(AboutPanel, ScrollsOnePointATickAndStartsAgainAtTheTop)
{
    panel().textView()->setPlainText(QString(QStringLiteral("line\n")).repeated(60));
    panel().showPanel();
    QScrollBar* bar = panel().textView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 10);
    panel().scrollingTick();
    panel().scrollingTick();
    EXPECT_EQ(position(), 2);
    bar->setValue(bar->maximum());
    panel().scrollingTick();
    EXPECT_EQ(position(), 0);

    // The timer does the same on its own, every 30 ms.
    ASSERT_NE(panel().scrollingTimer(), nullptr);
    EXPECT_EQ(panel().scrollingTimer()->interval(), 30);
    EXPECT_TRUE(QTest::qWaitFor([&] { return position() >= 2; }, 2000));
}

TEST_F(AboutPanel, ShowingTwiceKeepsOneTimerAndRestartsAtTheTop)
{
    panel().textView()->setPlainText(QString(QStringLiteral("line\n")).repeated(60));
    panel().showPanel();
    QTimer* timer = panel().scrollingTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    panel().textView()->verticalScrollBar()->setValue(7);

    panel().showPanel();
    EXPECT_EQ(panel().scrollingTimer(), timer);
    EXPECT_EQ(position(), 0);

    // Closing hides it and stops the timer; the panel and its text stay.
    panel().close();
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(panel().scrollingTimer(), nullptr);
    EXPECT_EQ(TKRAboutPanelController::existingInstance(), &panel());
    EXPECT_FALSE(panel().textView()->toPlainText().isEmpty());
}

TEST_F(AboutPanel, FloatsWhileActiveAndDropsForAPageWindowOrAResign)
{
    panel().showPanel();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel()));
    EXPECT_TRUE(panel().isFloating());

    platform::NotificationCenter::defaultCenter().post(canvas::kActiveDocumentWindow, nullptr,
                                                       {{QStringLiteral("object"), 0}});
    EXPECT_FALSE(panel().isFloating());
    EXPECT_TRUE(panel().isVisible());

    panel().hidePanel();
    panel().showPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel().isFloating(); }, 2000));
    panel().prepareAppResignActive();
    EXPECT_FALSE(panel().isFloating());
    EXPECT_TRUE(panel().isVisible());

    // Hidden, it no longer listens.
    panel().hidePanel();
    platform::NotificationCenter::defaultCenter().post(canvas::kActiveDocumentWindow);
    EXPECT_FALSE(panel().isVisible());
}

/*
 * Saves a one-rectangle book, closes it and takes the role of running instance in this process,
 * then starts the built program with the saved path. That second process has to end with code 0
 * and print nothing, while the path it passes on reopens the book here. The hand-over is served by
 * this process's event loop, so both waits spin that loop and share one 30 second deadline.
 */
#include "../app/EndToEndRun.h"

#include "app/windows/AppKeys.h"
#include "app/windows/SingleInstance.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using endtoend::EndToEnd;

// This process is the running instance, bound to its delegate as the program
// binds it; the second start is the built program itself.
TEST_F(EndToEnd, ASecondStartHandsItsProjectToTheRunningInstanceAndEnds)
{
    launch();
    ASSERT_TRUE(newBook());
    drawRectangle();
    const QString saved = saveAsOneFile(QStringLiteral("Trip"));
    ASSERT_TRUE(QFileInfo(saved).isFile());
    // With the album gone before the second start, a book found at the end can only have come
    // through the hand-over.
    choose("closeProject:");
    ASSERT_EQ(delegate().getAlbumObject(), nullptr);

    app::SingleInstance instance;
    ASSERT_TRUE(instance.claim());
    instance.setReceiver([this](const app::InstanceMessage& message) {
        if (message.name == appkeys::kOpenFiles)
            for (const QVariant& path : message.userInfo.value(appkeys::kCommands).toList())
                delegate().application(path.toString());
    });
    instance.setReady();

    QProcess second;
    second.start(QStringLiteral(VZ_APP_PROGRAM), {saved});
    ASSERT_TRUE(second.waitForStarted(10000));
    // The hand-over comes through this process's loop, so it is served while waiting.
    const QDeadlineTimer deadline(30000);
    while (second.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(20);
    ASSERT_EQ(second.state(), QProcess::NotRunning) << "the second start did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    // The second process may be gone before the book is open here, so the wait goes on with
    // whatever is left of the deadline.
    while (!delegate().getAlbumObject() && !deadline.hasExpired())
        QTest::qWait(20);

    ASSERT_NE(delegate().getAlbumObject(), nullptr);
    EXPECT_EQ(delegate().getAlbumObject()->albumFilePath(), saved);
    ASSERT_NE(TKRDocument::existingDocument(), nullptr);
    EXPECT_EQ(pageWindow().pageNumbers(), QList<qint64>{0});
    EXPECT_EQ(pageZeroObjectTypes(), QList<int>{TKRBaseObject::RectType});
}

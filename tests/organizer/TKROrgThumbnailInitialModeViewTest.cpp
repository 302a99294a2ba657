/*
 * Drops files onto the pane that the photo list shows while it is empty, and checks what the list
 * takes in, refuses or warns about. The pane sits in a real list controller whose other four views
 * are fakes that just collect items. Alerts are scripted, so a test prepares the answer first and
 * counts the alerts afterwards. Files are taken in after the drop has returned, so each test has
 * to let the list settle before it looks at the result.
 */
#include "organizer/TKROrgThumbnailInitialModeView.h"

#include "FakeAppDelegate.h"
#include "FakeOrgModeView.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include "organizer/TKROrgThumbnailViewController.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class OrgInitialPaneTest : public ::testing::Test {
protected:
    OrgInitialPaneTest()
    {
        TKROrgThumbnailViewController::ModeViews views;
        for (size_t k = 0; k < 4; ++k) {
            auto view = std::make_unique<FakeOrgModeView>();
            // The plain pointer is taken before the view moves into the list, which owns it from
            // then on. It stays valid as long as m_list does.
            m_views[k] = view.get();
            views[k] = std::move(view);
        }
        auto pane = std::make_unique<TKROrgThumbnailInitialModeView>();
        m_pane = pane.get();
        views[TKROrgThumbnailViewController::kInitialTab] = std::move(pane);
        m_list = std::make_unique<TKROrgThumbnailViewController>(std::move(views));
        // Called once the pane is in its slot, so that the pane accepts drops.
        m_list->setUpDragOperation();
    }

    QString makePhoto(const QString& relative)
    {
        const QString path = m_dir.filePath(relative);
        // The relative path may name a folder, such as ten/p0.jpg, which has to exist before the
        // image can be saved.
        QDir().mkpath(QFileInfo(path).path());
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        EXPECT_TRUE(image.save(path, "JPEG"));
        return path;
    }
    // Sends a drag and a drop of the data to the pane; whether the drop was taken.
    bool drop(QMimeData& data, bool* enterAccepted = nullptr)
    {
        const QPoint at(10, 10);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_pane, &enter);
        if (enterAccepted)
            *enterAccepted = enter.isAccepted();
        // The drop is sent even when the drag was refused, so the drop handler has to make its own
        // check and cannot lean on the earlier answer.
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_pane, &dropped);
        return dropped.isAccepted();
    }
    void settle() { settleOrgList(*m_list); }

    // Declared first, so the folder with the photos is removed after the list that may still be
    // using them.
    QTemporaryDir m_dir;
    std::array<FakeOrgModeView*, 4> m_views{};
    TKROrgThumbnailInitialModeView* m_pane = nullptr;
    std::unique_ptr<TKROrgThumbnailViewController> m_list;
};

TEST_F(OrgInitialPaneTest, TextDragsAreRefusedAndAFolderIsListedWithoutAQuestion)
{
    ASSERT_EQ(m_list->shownTab(), TKROrgThumbnailViewController::kInitialTab);
    EXPECT_TRUE(m_pane->acceptDrops());
    QMimeData text;
    text.setText(QStringLiteral("/not/a/file.jpg"));
    // Starts as true, so the false expected below can only come from the pane's answer.
    bool entered = true;
    EXPECT_FALSE(drop(text, &entered));
    EXPECT_FALSE(entered);

    for (int k = 0; k < 10; ++k)
        makePhoto(QStringLiteral("ten/p%1.jpg").arg(k));
    QMimeData folder;
    // The folder stands for its ten photos, and the web address adds none, so exactly ten items
    // arrive. One usable URL is enough for the whole drop to be accepted.
    folder.setUrls({QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("ten"))),
                    QUrl(QStringLiteral("https://example.com/remote.jpg"))});
    EXPECT_TRUE(drop(folder, &entered));
    EXPECT_TRUE(entered);
    settle();
    EXPECT_EQ(m_views[0]->items.size(), 10);
    EXPECT_TRUE(scriptedUi().alerts().isEmpty());
    // The first photos switch the list from the empty pane to its first view.
    EXPECT_EQ(m_list->shownTab(), 0);
}

TEST_F(OrgInitialPaneTest, BadNamesWarnAndPdfsAreTakenSilently)
{
    const QString odd = makePhoto(QStringLiteral("why?.jpg"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(odd)});
    // The answer is prepared before the drop, since the alert for the question mark in the file
    // name comes while the drop is being handled or settled.
    scriptedUi().expectAlert(0);
    EXPECT_TRUE(drop(data));
    settle();
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    // The drop was accepted, yet the photo is not listed, so the list is still empty and keeps
    // showing this pane.
    EXPECT_EQ(m_list->shownTab(), TKROrgThumbnailViewController::kInitialTab);
    // Clears the recorded alert, so the check after the PDF counts from zero.
    scriptedUi().reset();

    const QString pdf = m_dir.filePath(QStringLiteral("doc.pdf"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Just a header and an end mark, so there is no page that could become an item. Closing the
    // file writes it out before the drop.
    file.write("%PDF-1.4\n%%EOF\n");
    file.close();
    QMimeData pdfData;
    pdfData.setUrls({QUrl::fromLocalFile(pdf)});
    EXPECT_TRUE(drop(pdfData));
    settle();
    EXPECT_TRUE(scriptedUi().alerts().isEmpty());
    EXPECT_TRUE(m_views[0]->items.isEmpty());
}

TEST_F(OrgInitialPaneTest, MessageStaysCentredWithTheGuideWiderOnEachSide)
{
    // The second size is odd both ways, with its centre at 456.5 x 258.5. The tolerance of 0.01
    // would show a message that was rounded to whole points.
    for (const QSize size : {QSize(400, 300), QSize(913, 517)}) {
        SCOPED_TRACE(size.width());
        m_pane->resize(size);
        const QRectF message = m_pane->messageRect();
        EXPECT_NEAR(message.center().x(), size.width() / 2.0, 0.01);
        EXPECT_NEAR(message.center().y(), size.height() / 2.0, 0.01);
        const QRectF guide = m_pane->guideRect();
        EXPECT_DOUBLE_EQ(guide.left(), message.left() - 20);
        EXPECT_DOUBLE_EQ(guide.width(), message.width() + 40);
        // The guide keeps the message's centre, so the 6 extra points are split into 3 above and 3
        // below.
        EXPECT_DOUBLE_EQ(guide.height(), message.height() + 6);
        EXPECT_NEAR(guide.center().y(), message.center().y(), 0.01);
    }
    QImage canvas(m_pane->size(), QImage::Format_ARGB32);
    m_pane->render(&canvas);
    // The canvas is not filled beforehand, so white near the corner has to come from the pane
    // painting its own background.
    EXPECT_EQ(canvas.pixelColor(2, 2), QColor(Qt::white));
}

} // namespace

#include "output/PreviewGuidanceWindowController.h"

#include "PageFixtures.h"
#include "ModalAnswers.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include "canvas/CanvasKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "output/ExpotJpegPIController.h"
#include "output/OutputGuidanceServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "settings/TKRConfigurationData.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct GuidanceShell : OutputGuidanceServices {
    bool overwriteConfirmationAlbumObject() override
    {
        ++saveAsks;
        return saveAnswer;
    }
    std::optional<QString> orderJpegFolder() override
    {
        ++folderAsks;
        return folder;
    }
    int runOrderFormWindow(const std::shared_ptr<TKRAlbumObject>& album) override
    {
        orderForms << album;
        return orderFormCode;
    }
    int saveAsks = 0;
    bool saveAnswer = true;
    int folderAsks = 0;
    std::optional<QString> folder;
    QList<std::shared_ptr<TKRAlbumObject>> orderForms;
    int orderFormCode = 0;
};

// The dialog with its ends recorded and the export task's set-up looked at;
// the task runs (OK pressed at its end) unless the export is to fail at once.
class RecordingGuidance : public PreviewGuidanceWindowController {
public:
    void done(int code) override
    {
        ends << code;
        PreviewGuidanceWindowController::done(code);
    }
    int runJpegExport(ExpotJpegPIController& task) override
    {
        exports << Setup{task.outputType(), task.outputSize(), task.isOrder(), task.isLoginWeb(), task.dir()};
        if (failExport)
            return 1;
        return testsupport::execWithOkWhenDone(task);
    }
    struct Setup {
        int type;
        int size;
        bool isOrder;
        bool isLoginWeb;
        QString dir;
    };
    QList<int> ends;
    QList<Setup> exports;
    bool failExport = false;
};

QString guidanceKey(const char* key) { return platform::LocalizedStrings::localized(QString::fromLatin1(key)); }

class OutputGuidance : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        pagefixtures::useBookColorSpace(QStringLiteral("srgb"), QStringLiteral("wide-rgb.icc"));
        m_folder = testsupport::sandboxDir() + QStringLiteral("/guidance-order");
        QDir(m_folder).removeRecursively();
        platform::UserDefaults::standard().setValue(QStringLiteral("office"),
                                                    QVariantMap{{"bookindex", "bookindex_guidance.xml"}});
        writeBookIndex("<booktype-item val=\"A4\" output=\"jpeg\"/>");
        const QString spec = bookfixtures::writeSpec(
            QStringLiteral("guidance.xml"),
            bookfixtures::bookSpec("<files>" + bookfixtures::dataFile("P", 300, 200) + "</files>"
                                   + bookfixtures::pageSet("ALL", 3)));
        m_album = TKRAlbumObject::albumWithSpecXml(spec);
        ASSERT_TRUE(m_album);
    }
    void TearDown() override
    {
        QDir(m_folder).removeRecursively();
        BookTest::TearDown();
    }

    static void writeBookIndex(const QByteArray& items, const QByteArray& root = "bookindex")
    {
        bookfixtures::writeSpec(QStringLiteral("bookindex_guidance.xml"),
                                bookfixtures::bookSpec("<booktype>" + items + "</booktype>", "version=\"1\"", root));
    }

    // Runs the order road; the alerts it showed, by message.
    QStringList order(RecordingGuidance& dialog)
    {
        dialog.setAlbumObj(m_album);
        const qsizetype before = m_ui.alerts().size();
        dialog.pdfOutputWindow();
        QStringList messages;
        for (const platform::AlertRequest& alert : m_ui.alerts().mid(before))
            messages << alert.message;
        EXPECT_TRUE(m_ui.allAnswersUsed()) << m_ui.unusedAnswers().toStdString();
        return messages;
    }

    GuidanceShell m_shell;
    OutputGuidanceServices::Scoped m_shellSlot{&m_shell};
    ScriptedUiServices m_ui;
    platform::UiServices::Scoped m_uiSlot{&m_ui};
    std::shared_ptr<TKRAlbumObject> m_album;
    QString m_folder;
};

} // namespace

TEST_F(OutputGuidance, TheBookIndexNamesTheOrderKind)
{
    struct Case {
        const char* name;
        QByteArray items;
        QByteArray root;
        std::optional<QString> kind;
    };
    const Case cases[] = {
        {"jpeg", "<booktype-item val=\"B5\" output=\"pdf\"/><booktype-item val=\"A4\" output=\"jpeg\"/>", "bookindex",
         QStringLiteral("jpeg")},
        {"first match wins", "<booktype-item val=\"A4\" output=\"PDF\"/><booktype-item val=\"A4\" output=\"pdf\"/>",
         "bookindex", QStringLiteral("PDF")},
        {"no output attribute", "<booktype-item val=\"A4\"/>", "bookindex", std::nullopt},
        {"an empty output", "<booktype-item val=\"A4\" output=\"\"/>", "bookindex", QString()},
        {"no item of the type", "<booktype-item val=\"a4\" output=\"jpeg\"/>", "bookindex", QString()},
        {"another root", "<booktype-item val=\"A4\" output=\"jpeg\"/>", "bookspec", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBookIndex(c.items, c.root);
        const std::optional<QString> kind = PreviewGuidanceWindowController::readBookIndexFile();
        ASSERT_EQ(kind.has_value(), c.kind.has_value());
        if (kind) {
            EXPECT_EQ(*kind, *c.kind);
        }
    }
    EXPECT_TRUE(m_ui.alerts().isEmpty());

    // An altered index: its alert, and no order kind.
    const QString path = TKRUtils::xmlRootFolderPath() + QStringLiteral("/bookindex_guidance.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("<!-- changed -->");
    file.close();
    m_ui.expectAlert(0);
    EXPECT_EQ(PreviewGuidanceWindowController::readBookIndexFile(), QString());
    ASSERT_EQ(m_ui.alerts().size(), 1);
    EXPECT_TRUE(m_ui.alerts()[0].message.contains(path));
}

TEST_F(OutputGuidance, AMissingImageStopsTheRoadWithAWarningReturnCannotDismiss)
{
    auto box = pagefixtures::photoBox(QRectF(20000, 20000, 40000, 30000), QSize(123, 45));
    const QString photo = box->imagePath();
    m_album->getPageObjectAtPage(1)->addObjectNotUpdate(box);
    ASSERT_TRUE(QFile::remove(photo));
    m_ui.expectAlert(0);
    RecordingGuidance dialog;
    const QStringList messages = order(dialog);
    ASSERT_EQ(messages.size(), 1) << "no caution, no other question";
    EXPECT_TRUE(messages[0].contains(photo));
    EXPECT_FALSE(m_ui.alerts().last().hasDefaultButton);
    EXPECT_EQ(m_ui.alerts().last().title, guidanceKey("STR_COMMON_WARNING_TITLE"));
    EXPECT_EQ(m_shell.folderAsks, 0);
    EXPECT_TRUE(m_shell.orderForms.isEmpty());
    EXPECT_TRUE(dialog.ends.isEmpty());

    m_shell.saveAnswer = false;
    EXPECT_TRUE(order(dialog).isEmpty()) << "a cancelled save prompt ends the road first";
    EXPECT_EQ(m_shell.saveAsks, 2);
}

TEST_F(OutputGuidance, OneCautionTextIsAskedOnceAndCancelEnds)
{
    for (int i = 0; i < 2; ++i) {
        auto box = pagefixtures::photoBox(QRectF(20000 + 50000 * i, 20000, 40000, 30000));
        box->setImageOffsetInBox(QPointF(3000, 0));
        m_album->getPageObjectAtPage(0)->addObjectNotUpdate(box);
    }
    QStringList cautions;
    ASSERT_TRUE(m_album->isCautionObject(&cautions));
    QStringList distinct = cautions;
    distinct.removeDuplicates();
    ASSERT_EQ(cautions.size(), 2 * distinct.size()) << "both boxes raise the same texts";

    writeBookIndex("<booktype-item val=\"B5\" output=\"jpeg\"/>");
    for (qsizetype i = 0; i < distinct.size(); ++i)
        m_ui.expectAlert(0);
    m_ui.expectAlert(0); // unedited pages
    RecordingGuidance dialog;
    EXPECT_EQ(order(dialog), distinct + QStringList{guidanceKey("STR_PDF_PAGE_NOT_EDIT")})
        << "a book type without an item ends silently after the checks";
    EXPECT_EQ(m_shell.folderAsks, 0);
    EXPECT_TRUE(m_shell.orderForms.isEmpty());
    EXPECT_TRUE(dialog.ends.isEmpty());

    m_ui.expectAlert(1);
    EXPECT_EQ(order(dialog), distinct.mid(0, 1)) << "Cancel on a caution ends the road";
}

TEST_F(OutputGuidance, JpegProductsExportEveryPageAtFullSizeIntoTheOrderFolder)
{
    const bool loginWeb = TKRConfigurationData::sharedInstance().configurationBoolData(
        TKRConfigurationData::kOffice, TKRConfigurationData::OfficeKey::connectServer);
    for (const char* kind : {"jpeg", "PDF"}) {
        SCOPED_TRACE(kind);
        writeBookIndex("<booktype-item val=\"A4\" output=\"" + QByteArray(kind) + "\"/>");
        QDir(m_folder).removeRecursively();

        // No folder chosen: the dialog stays.
        m_shell.folder.reset();
        m_ui.expectAlert(0);
        RecordingGuidance dialog;
        order(dialog);
        EXPECT_TRUE(dialog.exports.isEmpty());
        EXPECT_TRUE(dialog.ends.isEmpty());

        m_shell.folder = m_folder;
        m_ui.expectAlert(0);
        order(dialog);
        ASSERT_EQ(dialog.exports.size(), 1);
        const RecordingGuidance::Setup& setup = dialog.exports[0];
        EXPECT_EQ(setup.type, ExpotJpegPIController::AllPagesToFolder);
        EXPECT_EQ(setup.size, 2);
        EXPECT_TRUE(setup.isOrder);
        EXPECT_EQ(setup.isLoginWeb, loginWeb);
        EXPECT_EQ(setup.dir, m_folder);
        EXPECT_EQ(QDir(m_folder).entryList(QDir::Files), (QStringList{"io0.jpg", "io1.jpg", "io2.jpg"}));
        EXPECT_EQ(dialog.ends, QList<int>{1});
        EXPECT_TRUE(m_shell.orderForms.isEmpty());
    }

    // A failed export has shown its own error: the dialog still ends.
    m_ui.expectAlert(0);
    RecordingGuidance failing;
    failing.failExport = true;
    order(failing);
    EXPECT_EQ(failing.ends, QList<int>{1});
}

TEST_F(OutputGuidance, PdfProductsOpenTheOrderFormWindow)
{
    for (const QByteArray& item : {QByteArray("<booktype-item val=\"A4\"/>"),
                                  QByteArray("<booktype-item val=\"A4\" output=\"pdf\"/>")}) {
        SCOPED_TRACE(item.toStdString());
        writeBookIndex(item);
        m_shell.orderForms.clear();
        RecordingGuidance dialog;
        m_shell.orderFormCode = 0;
        m_ui.expectAlert(0);
        order(dialog);
        EXPECT_EQ(m_shell.orderForms, QList<std::shared_ptr<TKRAlbumObject>>{m_album});
        EXPECT_TRUE(dialog.ends.isEmpty()) << "a cancelled order form keeps the dialog";

        m_shell.orderFormCode = 1;
        m_ui.expectAlert(0);
        order(dialog);
        EXPECT_EQ(dialog.ends, QList<int>{1}) << "a written order PDF closes it";
        EXPECT_EQ(m_shell.folderAsks, 0);
    }
}

TEST_F(OutputGuidance, PreviewPostsWithTheDialogAndCancelEnds)
{
    RecordingGuidance dialog;
    QList<const void*> senders;
    auto& center = platform::NotificationCenter::defaultCenter();
    const platform::ObserverGuard guard(center, center.addObserver(canvas::kToolPreview, nullptr,
                                                                   [&senders](const platform::Notification& n) {
                                                                       senders << n.sender;
                                                                   }));
    dialog.previewButton()->click();
    EXPECT_EQ(senders, QList<const void*>{&dialog});
    EXPECT_TRUE(dialog.ends.isEmpty());
    EXPECT_EQ(dialog.windowTitle(), guidanceKey("STR_PDF_VIEW_GUIDE_TITLE"));

    dialog.cancelButton()->click();
    EXPECT_EQ(dialog.ends, QList<int>{0});
}

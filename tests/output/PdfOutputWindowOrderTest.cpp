#include "output/PdfOutputWindowController.h"

#include "../model/book/FakeBookShell.h"
#include "../model/book/PageFixtures.h"
#include "PdfChecks.h"
#include "PdfTaskRun.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRAlbumObject.h"
#include "output/OutputShellServices.h"
#include "output/PdfFormFields.h"
#include "output/PdfOutputPIController.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemValues.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

struct OrderWindowShell : OutputShellServices {
    std::shared_ptr<TKRAlbumObject> getAlbumObject() const override { return album; }
    std::shared_ptr<TKRAlbumObject> album;
};

struct OrderWindowPanels : FakeBookShell {
    std::optional<QString> savePanel(int kind, const QString& name, const QStringList&) override
    {
        asked << std::make_pair(kind, name);
        return path;
    }
    QList<std::pair<int, QString>> asked;
    std::optional<QString> path;
};

// The window with the task's OK pressed once its job has ended, and the
// finished PDF recorded instead of opened.
class OrderWindowUnderTest : public PdfOutputWindowController {
public:
    QStringList opened;

protected:
    int runOutputTask(PdfOutputPIController& task) override { return pdftaskrun::runPdfTask(task); }
    void openOutput(const QString& path) override { opened << path; }
};

class OrderWindowOutput : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        pagefixtures::useBookColorSpace(QStringLiteral("srgb"), QStringLiteral("wide-rgb.icc"));
        setSystemSetting(QStringLiteral("PDF"), QVariantMap{{"WIDTH", "300pixel"}, {"HEIGHT", "300pixel"}});
        // The definitions shipped for every product.
        const QString shipped = TKRUtils::xmlOriginalRootFolderPath() + QStringLiteral("/orderform/");
        const QString root = TKRUtils::xmlRootFolderPath() + QStringLiteral("/orderform/");
        QDir().mkpath(root);
        for (const char* name : {"order_ui.xml", "order_form.xml", "order_xmlformat.xml"}) {
            QFile::remove(root + QLatin1String(name));
            ASSERT_TRUE(QFile::copy(shipped + QLatin1String(name), root + QLatin1String(name))) << name;
        }
        platform::UserDefaults& defaults = platform::UserDefaults::standard();
        defaults.setValue(settings::kUIFilePath, QStringLiteral("/orderform/order_ui.xml"));
        defaults.setValue(settings::kXMLFormatFilePath, QStringLiteral("/orderform/order_xmlformat.xml"));
        defaults.setValue(settings::kOrderFormFilePath, QStringLiteral("/orderform/order_form.xml"));
        const QString spec = bookfixtures::writeSpec(
            QStringLiteral("order-book.xml"),
            bookfixtures::bookSpec("<files>" + bookfixtures::pdfDataFile("P", 600, 400) + "</files>"
                                   + bookfixtures::pageSet("ALL", 2)));
        m_shell.album = TKRAlbumObject::albumWithSpecXml(spec);
        ASSERT_TRUE(m_shell.album);
        m_target = testsupport::sandboxDir() + QStringLiteral("/order.pdf");
        if (QFile::exists(m_target)) {
            QFile::setPermissions(m_target, QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(m_target);
        }
        m_panels.path = m_target;
    }
    void TearDown() override
    {
        if (QFile::exists(m_target)) {
            QFile::setPermissions(m_target, QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(m_target);
        }
        TKRSystemValues::sharedInstance().releaseSystemValueTmp();
        BookTest::TearDown();
    }

    static void type(const PdfOutputWindowController& window, const QString& id, const QString& text)
    {
        for (PdfFormControl* control : window.controls()) {
            if (control->objectId() == id)
                static_cast<PdfTextField*>(control)->setText(text);
        }
    }

    OrderWindowShell m_shell;
    OutputShellServices::Scoped m_shellSlot{&m_shell};
    OrderWindowPanels m_panels;
    BookShellServices::Scoped m_panelSlot{&m_panels};
    ScriptedUiServices& m_ui = scriptedUi();
    QString m_target;
};

} // namespace

TEST_F(OrderWindowOutput, OkOnTheShippedFormWritesTheOrderPdf)
{
    OrderWindowUnderTest window;
    ASSERT_EQ(window.controls().size(), 9);

    // The customer number is required.
    m_ui.expectAlert(0);
    window.outputPdf();
    EXPECT_EQ(m_ui.alerts().size(), 1);
    EXPECT_TRUE(m_panels.asked.isEmpty());

    type(window, QStringLiteral("userid"), QStringLiteral("12345"));
    type(window, QStringLiteral("username"), QStringLiteral("Anna (B)"));
    type(window, QStringLiteral("usertel"), QStringLiteral("0123 456"));
    window.outputPdf();
    ASSERT_EQ(m_panels.asked.size(), 1);
    EXPECT_EQ(m_panels.asked[0], std::make_pair(3, QStringLiteral("12345_order.pdf")));
    EXPECT_EQ(window.result(), 1);
    EXPECT_EQ(window.opened, QStringList{m_target});
    EXPECT_EQ(pdfchecks::qpdfProblems(m_target), "");
    const QByteArray pdf = testsupport::readFile(m_target);
    EXPECT_TRUE(pdf.contains("(Name: Anna \\(B\\)) Tj")) << "the value's brackets escaped once";
    EXPECT_TRUE(pdf.contains("customer=\"12345\""));
}

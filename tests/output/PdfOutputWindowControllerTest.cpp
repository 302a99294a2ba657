/*
 * Drives the order form window through small XML definitions: a test writes a definition, builds a
 * PdfOutputWindowController from it, then compares geometry, field values, alerts or stored data
 * with numbers worked out by hand. The definition and any setting have to be in place before the
 * window is constructed, because construction reads them. Alerts are answered from a script, so a
 * reply is queued before the call that raises the alert. Settings, system values, user information
 * and the scripted services are shared between objects, which is why the fixture and some loops
 * reset them.
 */
#include "output/PdfOutputWindowController.h"

#include "BookFixtures.h"
#include "FakeBookShell.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include "foundation/FoundationKeys.h"
#include "output/PdfFormFields.h"
#include "platform/UserDefaults.h"
#include "settings/DefinitionXml.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemValues.h"

#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class OrderFormWindow : public bookfixtures::BookTest {
protected:
    // The path set here matches the default name in writeUi, so a window built after writeUi finds
    // that definition without further set-up.
    void SetUp() override
    {
        BookTest::SetUp();
        platform::UserDefaults::standard().setValue(settings::kUIFilePath, QStringLiteral("/ui.xml"));
    }
    // Temporary values live in a shared instance and would otherwise outlast the window and
    // resolve % names in a later test. They are released before the base class takes its own
    // set-up down.
    void TearDown() override
    {
        TKRSystemValues::sharedInstance().releaseSystemValueTmp();
        BookTest::TearDown();
    }

    // Wraps the body in a ui root with version 1. The default name is the definition a new window
    // loads; another name creates a file that an option's refresh attribute can point to.
    static void writeUi(const QByteArray& body, const QString& name = QStringLiteral("ui.xml"))
    {
        bookfixtures::writeSpec(name, bookfixtures::bookSpec(body, "version=\"1\"", "ui"));
    }

    // Gives null both for an index past the end and for a control of another type, so a test can
    // check the kind of control and its presence with one assertion.
    template <typename T>
    static T* control(const PdfOutputWindowController& window, int index)
    {
        return dynamic_cast<T*>(window.controls().value(index));
    }

    // Replies queued with expectAlert are button indexes: 0 is OK and 1 is Cancel.
    ScriptedUiServices& m_ui = scriptedUi();
};

QString orderFormTitleKey(const platform::AlertRequest& request)
{
    return request.title;
}

} // namespace

TEST_F(OrderFormWindow, TheAreaSizesTheWindowAndControlsKeepTheirPlace)
{
    // The label stands between two areas on purpose: it is placed while the document is 1000 + 60
    // high, and the number only after the second area has made it 1100 + 60.
    writeUi("<area width=\"500\" height=\"1000\"/>"
            "<label bounds=\"10,20,100,30\" id=\"l\">Name</label>"
            "<area width=\"500\" height=\"1100\"/>"
            "<number bounds=\"10,60,80,24\" id=\"n\" val=\"7\"/>");
    PdfOutputWindowController window;
    EXPECT_EQ(window.height(), 748) << "688, the limit without a setting, plus 60";
    EXPECT_EQ(window.width(), 500);
    // The document keeps its full height of 1160 although the window stops at 748.
    EXPECT_EQ(window.documentView()->size(), QSize(500, 1160));
    ASSERT_EQ(window.controls().size(), 2);
    // Built in a 1060 high document: 1060 - (20 + 30) from the bottom; it keeps that.
    EXPECT_EQ(window.controls()[0]->formFrame(), QRectF(10, 1010, 100, 30));
    // Widget coordinates run down from the top of the final document: 1160 - 1010 - 30 = 120. The
    // label thus sits 100 lower than its defined 20, while the number, placed in the final height,
    // stays at 60.
    EXPECT_EQ(window.controls()[0]->widget()->geometry(), QRect(10, 120, 100, 30));
    EXPECT_EQ(window.controls()[1]->widget()->geometry(), QRect(10, 60, 80, 24));
    // A label reports no value at all, which is different from an empty one.
    EXPECT_EQ(window.controls()[0]->getValueString(), std::nullopt);

    auto* number = control<PdfNumberField>(window, 1);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->minValue(), 0);
    EXPECT_EQ(number->maxValue(), 0);
    EXPECT_EQ(number->intValue(), 0) << "no range given: 0 ... 0";

    // The limit is given as text and only caps: 200 + 60 = 260 is below 400, so the window takes
    // the height of its content. The number's 70 is pulled down to its maxvalue of 50.
    setSystemSetting(QStringLiteral("PDF"), QVariantMap{{"VERTICAL_LIMIT", "400"}});
    writeUi("<area width=\"300\" height=\"200\"/><number bounds=\"0,0,50,20\" val=\"70\" minvalue=\"5\" maxvalue=\"50\"/>");
    PdfOutputWindowController small;
    EXPECT_EQ(small.size(), QSize(300, 260));
    EXPECT_EQ(control<PdfNumberField>(small, 0)->intValue(), 50);
}

TEST_F(OrderFormWindow, BoundsBeyondTheWindowSystemsRangeAreBoundedWhenRead)
{
    writeUi("<area width=\"300\" height=\"200\"/>"
            "<label bounds=\"2e47,-1e300,1e9,nan\">far</label>"
            "<label bounds=\"-40000,40000,-5,70000\">beyond</label>");
    PdfOutputWindowController window;
    ASSERT_EQ(window.controls().size(), 2);
    struct Row {
        QRectF bounds;   // x, y, width, height as the definition gives them, y down
    };
    // Worked limits for the definitions above: 2e47 and 1e9 become 32767, -1e300 becomes -32768
    // and nan becomes 0. In the second row -40000 becomes -32768, 40000 and 70000 become 32767,
    // and -5 is in range and stays negative.
    const Row rows[] = {{QRectF(32767, -32768, 32767, 0)}, {QRectF(-32768, 32767, -5, 32767)}};
    const double height = window.documentView()->height();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QRectF frame = window.controls()[i]->formFrame();
        const QRectF& b = rows[i].bounds;
        // formFrame measures from the bottom. The document is 200 + 60 = 260 high, so the first
        // row gives 260 - (-32768 + 0) = 33028 and the second 260 - (32767 + 32767) = -65274.
        EXPECT_EQ(frame, QRectF(b.x(), height - (b.y() + b.height()), b.width(), b.height()));
        // Only the corner is compared, since a QWidget does not take a negative size and the
        // second row's width of -5 could not come back from geometry().
        EXPECT_EQ(window.controls()[i]->widget()->geometry().topLeft(), b.topLeft().toPoint());
    }

    // An area's size is bounded the same way, so the form's own sums stay within int.
    writeUi("<area width=\"2147483647\" height=\"2147483647\"/><label bounds=\"0,0,10,10\">x</label>"
            "<area width=\"-5\" height=\"99999999999\"/>");
    PdfOutputWindowController huge;
    // The last area decides: the width of -5 ends as 0 and the height is cut to 32767 before the
    // 60 is added, giving 32827.
    EXPECT_EQ(huge.documentView()->size(), QSize(0, 32767 + 60));
}

TEST_F(OrderFormWindow, ButtonsAndFirstFocus)
{
    // The arguments are the window width, then the widths Cancel and OK would like. Two times 80
    // with a gap of 24 and margins of 20 does not fit in 200, so both shrink to (200 - 20 - 24 -
    // 20) / 2 = 68, and OK starts at 20 + 68 + 24 = 112.
    const auto narrow = PdfOutputWindowController::buttonPlacement(200, 80, 80);
    EXPECT_EQ(narrow.cancelX, 20);
    EXPECT_EQ(narrow.cancelWidth, 68);
    EXPECT_EQ(narrow.okX, 112);
    EXPECT_EQ(narrow.okWidth, 68);
    // With room to spare each button keeps its own width. Cancel runs from 158 to 238, and 44 (24
    // + 20) separates it from OK.
    const auto wide = PdfOutputWindowController::buttonPlacement(500, 80, 90);
    EXPECT_EQ(wide.okX, 282);
    EXPECT_EQ(wide.okWidth, 90);
    EXPECT_EQ(wide.cancelX, 282 - 24 - 80 - 20);
    EXPECT_EQ(wide.cancelWidth, 80);

    // The pop-up has the lowest tabindex and the field "two" the lowest numeric one among the
    // inputs, so picking the third control proves both that pop-ups are passed over and that the
    // order is textual.
    writeUi("<area width=\"500\" height=\"300\"/>"
            "<select bounds=\"0,0,100,20\" id=\"s\" tabindex=\"1\"><option val=\"a\">A</option></select>"
            "<input bounds=\"0,30,100,20\" id=\"two\" tabindex=\"2\"/>"
            "<input bounds=\"0,60,100,20\" id=\"ten\" tabindex=\"10\"/>");
    PdfOutputWindowController window;
    ASSERT_EQ(window.controls().size(), 3);
    EXPECT_EQ(window.firstResponder(), window.controls()[2]) << "\"10\" sorts before \"2\"; pop-ups take no part";
    EXPECT_EQ(window.okButton()->y() + window.okButton()->height(), window.height() - 20);
    EXPECT_EQ(window.windowTitle(), platform::LocalizedStrings::localized(QStringLiteral("STR_PDF_TITLE")));
}

TEST_F(OrderFormWindow, ABadDefinitionBuildsNothing)
{
    // No definition has been written yet, so the constructor itself raises this alert and the
    // reply must be waiting beforehand.
    m_ui.expectAlert(0);
    PdfOutputWindowController missing;
    EXPECT_TRUE(missing.controls().isEmpty());

    m_ui.expectAlert(0);
    // The label is well formed and comes first, yet it is dropped too: one option value that
    // cannot be resolved discards the whole form instead of leaving a partial one.
    writeUi("<area width=\"300\" height=\"200\"/><label bounds=\"0,0,10,10\">x</label>"
            "<select bounds=\"0,0,10,10\"><option val=\"#t[%b\">A</option></select>");
    PdfOutputWindowController malformed;
    EXPECT_TRUE(malformed.controls().isEmpty());
    // Alerts add up over both windows, so index 1 belongs to the malformed definition.
    ASSERT_EQ(m_ui.alerts().size(), 2);
    EXPECT_EQ(m_ui.alerts()[1].message,
              settings::DefinitionXml::failureTexts(settings::kLangErrXmlReadFailed,
                                                    TKRUtils::xmlRootFolderPath() + QStringLiteral("/ui.xml"))
                  .message);
}

TEST_F(OrderFormWindow, TheLiveFilterUndoesARefusedEdit)
{
    writeUi("<area width=\"300\" height=\"200\"/>"
            "<input bounds=\"0,0,100,20\" id=\"code\" maxlength=\"4\"><allow type=\"BINARY\" val=\"303132\"/></input>");
    PdfOutputWindowController window;
    auto* field = control<PdfTextField>(window, 0);
    ASSERT_NE(field, nullptr);
    auto* editor = static_cast<QLineEdit*>(field->editor());
    window.controlTextDidBeginEditing(field);
    // Keys arrive one at a time and the filter judges the text after each, so a refusal costs only
    // the offending character. The allow list lets 0, 1 and 2 through here.
    QTest::keyClicks(editor, QStringLiteral("01"));
    EXPECT_EQ(field->text(), QStringLiteral("01"));
    QTest::keyClicks(editor, QStringLiteral("3"));
    EXPECT_EQ(field->text(), QStringLiteral("01"));
    // The cursor is put back together with the text, to the end of "01", so typing can go on from
    // there.
    EXPECT_EQ(editor->cursorPosition(), 2);
    // The first two bring the text to 0122, which is the maxlength of 4; the third is undone.
    QTest::keyClicks(editor, QStringLiteral("222"));
    EXPECT_EQ(field->text(), QStringLiteral("0122")) << "the fifth character is refused";
}

TEST_F(OrderFormWindow, TheWholeFormCheck)
{
    // answers holds one reply for each alert the row should raise, and titles the keys of those
    // alerts in the order they appear.
    struct Row {
        const char* what;
        QByteArray body;
        QList<int> answers;
        bool passes;
        QStringList titles;
    };
    const QByteArray area = "<area width=\"300\" height=\"300\"/>";
    // Some rows rest on less obvious rules. An empty value matches no prefix, so a prefix list
    // makes a field required even without omitaction. A missing id cuts both ways: the prefix rule
    // fails although AB matches, while a critical omission goes unnoticed. A pop-up counts as
    // unanswered by its position, not its value: the first option has the value x and still fails.
    // A warning passes on OK and stops the check on Cancel.
    const Row rows[] = {
        {"an empty field with a prefix list", "<input bounds=\"0,0,9,9\" id=\"a\" prefix=\"AB,CD\" name=\"Code\"/>",
         {0}, false, {"STR_PDF_OUTPUT_INPUT_PREFIX_TITLE"}},
        {"a field with a matching prefix", "<input bounds=\"0,0,9,9\" id=\"a\" val=\"CD1\" prefix=\"AB,CD\"/>", {}, true, {}},
        {"a field without id fails the prefix rule",
         "<input bounds=\"0,0,9,9\" val=\"AB\" prefix=\"AB\" omitaction=\"CRITICAL\"/>", {0}, false,
         {"STR_PDF_OUTPUT_INPUT_PREFIX_TITLE"}},
        {"a field without id never counts as empty", "<input bounds=\"0,0,9,9\" omitaction=\"CRITICAL\"/>", {}, true, {}},
        {"a denied character", "<input bounds=\"0,0,9,9\" id=\"a\" val=\"a&lt;\"><deny val=\"&lt;&gt;\"/></input>", {0},
         false, {"STR_PDF_OUTPUT_INPUT_UNDIFINEDSTRING_TITLE"}},
        {"too long", "<input bounds=\"0,0,9,9\" id=\"a\" val=\"abcdef\" maxlength=\"5\"/>", {0}, false,
         {"STR_PDF_OUTPUT_LIMITOVER_TITLE"}},
        {"a critical pop-up on its first option",
         "<select bounds=\"0,0,9,9\" id=\"s\" omitaction=\"critical\"><o val=\"x\">X</o><o val=\"\">Y</o></select>", {0},
         false, {"STR_PDF_OUTPUT_ERR_TITLE"}},
        {"two warnings, OK to both",
         "<input bounds=\"0,0,9,9\" id=\"a\" omitaction=\"WARNING\"/><input bounds=\"0,0,9,9\" id=\"b\" "
         "omitaction=\"WARNING\"/>",
         {0, 0}, true, {"STR_PDF_OUTPUT_WARNING_TITLE", "STR_PDF_OUTPUT_WARNING_TITLE"}},
        {"two warnings, Cancel on the second",
         "<input bounds=\"0,0,9,9\" id=\"a\" omitaction=\"WARNING\" name=\"First\"/><input bounds=\"0,0,9,9\" id=\"b\" "
         "omitaction=\"WARNING\" name=\"Second\"/>",
         {0, 1}, false, {"STR_PDF_OUTPUT_WARNING_TITLE", "STR_PDF_OUTPUT_WARNING_TITLE"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Clears the previous row's alerts, so the titles below are this row's alone, and the last
        // row's two are still there after the loop.
        m_ui.reset();
        writeUi(area + row.body);
        PdfOutputWindowController window;
        for (int answer : row.answers)
            m_ui.expectAlert(answer);
        window.setValueStringXMLDefineControlls();
        EXPECT_EQ(window.inputCheck(), row.passes);
        QStringList titles;
        for (const platform::AlertRequest& alert : m_ui.alerts())
            titles << orderFormTitleKey(alert);
        QStringList expected;
        for (const QString& key : row.titles)
            expected << platform::LocalizedStrings::localized(key);
        EXPECT_EQ(titles, expected);
    }
    // The second warning names the second field.
    ASSERT_EQ(m_ui.alerts().size(), 2);
    EXPECT_TRUE(m_ui.alerts()[0].message.contains(QStringLiteral("First")));
    EXPECT_TRUE(m_ui.alerts()[1].message.contains(QStringLiteral("Second")));
}

TEST_F(OrderFormWindow, APopUpChoiceRebuildsTheFormKeepingWhatWasTyped)
{
    // Option a has no refresh; b names a file that does not exist, c leaves the folder and d names
    // a usable definition.
    writeUi("<area width=\"300\" height=\"300\"/>"
            "<input bounds=\"0,0,100,20\" id=\"name\"/>"
            "<select bounds=\"0,30,100,20\" id=\"kind\"><o val=\"a\">A</o><o val=\"b\" refresh=\"missing.xml\">B</o>"
            "<o val=\"c\" refresh=\"../ui.xml\">C</o><o val=\"d\" refresh=\"second.xml\">D</o></select>");
    // The name field asks for %name, which resolves to what was typed under the id name in the
    // first form. The pop-up has no such value, yet comes back on the option chosen before, as its
    // id is the same.
    writeUi("<area width=\"400\" height=\"300\"/>"
            "<input bounds=\"0,0,100,20\" id=\"name\" val=\"%name\"/>"
            "<input bounds=\"0,30,100,20\" id=\"extra\"/>"
            "<select bounds=\"0,60,100,20\" id=\"kind\"><o val=\"a\">A</o><o val=\"b\">B</o>"
            "<o val=\"c\">C</o><o val=\"d\">D</o></select>",
            QStringLiteral("second.xml"));
    PdfOutputWindowController window;
    control<PdfTextField>(window, 0)->setText(QStringLiteral("Anna"));
    auto* popUp = control<PdfPopUpButton>(window, 1);
    ASSERT_NE(popUp, nullptr);
    // A refused choice leaves the controls standing, so the same popUp pointer can be used for the
    // next attempt.
    for (int refused : {1, 2}) {
        SCOPED_TRACE(refused);
        popUp->setCurrentIndex(refused);
        window.selectPopUp(popUp);
        ASSERT_EQ(window.controls().size(), 2) << "a missing file or one outside the folder changes nothing";
    }
    popUp->setCurrentIndex(3);
    window.selectPopUp(popUp);
    // From here the controls are fetched from the window again, because the rebuild replaced the
    // ones held before.
    ASSERT_EQ(window.controls().size(), 3);
    EXPECT_EQ(window.width(), 400);
    EXPECT_EQ(control<PdfTextField>(window, 0)->text(), QStringLiteral("Anna"));
    EXPECT_EQ(control<PdfPopUpButton>(window, 2)->currentIndex(), 3);
    // value_or lets both an absent and an empty result pass; what matters is that Anna can no
    // longer be reached through the shared instance.
    EXPECT_EQ(TKRSystemValues::sharedInstance().getStrFromParamElement(QStringLiteral("%name")).value_or(QString()),
              QString()) << "the temporary values are gone";
}

TEST_F(OrderFormWindow, PdfStringConversions)
{
    // Run one after the other, the two conversions leave exactly one backslash in front of each
    // parenthesis and backslash, the form a PDF literal string needs.
    const QString value = QStringLiteral("a(b)c\\d");
    EXPECT_EQ(PdfOutputWindowController::pdfStrFromXmlDefinedStr(PdfOutputWindowController::escapePdfString(value)),
              QStringLiteral("a\\(b\\)c\\\\d"));
    EXPECT_EQ(PdfOutputWindowController::escapePdfString(QString()), QString());
    // Known escapes turn into their character, an unknown one such as \q just loses its backslash,
    // and a single backslash at the end disappears.
    EXPECT_EQ(PdfOutputWindowController::pdfStrFromXmlDefinedStr(QStringLiteral("\\'\\?\\n\\r\\t\\q\\")),
              QStringLiteral("'?\n\r\tq"));
}

TEST_F(OrderFormWindow, TheOrderFormDefinition)
{
    // The setting is followed and the file read again on each setOrderFormDefine call, so one
    // window serves for all the definitions written below.
    platform::UserDefaults::standard().setValue(settings::kOrderFormFilePath, QStringLiteral("order.xml"));
    const auto writeOrder = [](const QByteArray& body) {
        bookfixtures::writeSpec(QStringLiteral("order.xml"), bookfixtures::bookSpec(body, "version=\"1\"", "orderform"));
    };
    writeUi("<area width=\"300\" height=\"200\"/>");
    PdfOutputWindowController window;
    // Parameters fill the name in order: %s takes Anna, and %03d takes 7, which is declared int,
    // and pads it to 007.
    writeOrder("<file name=\"%s-order-%03d.pdf\"><file-param>Anna</file-param><file-param type=\"int\">7</file-param>"
               "</file><font id=\"F1\" name=\"Helvetica\" subtype=\"Type1\" encoding=\"WinAnsiEncoding\"/>"
               "<stream><item>BT (%s) Tj\\nET</item><param encoding=\"1252\">a(b)</param><param>#t[%b</param></stream>");
    ASSERT_TRUE(window.setOrderFormDefine());
    EXPECT_EQ(window.orderFormDefineFileName(), QStringLiteral("Anna-order-007.pdf"));
    ASSERT_EQ(window.pdfFontArray().size(), 1);
    // An attribute the font does not give reads as an empty string.
    EXPECT_EQ(window.pdfFontArray()[0].value("descendantfonts"), QString());
    EXPECT_EQ(window.pdfFontArray()[0].value("name"), QStringLiteral("Helvetica"));
    ASSERT_EQ(window.orderFormDefineArray().size(), 1);
    const QVariantMap stream = window.orderFormDefineArray()[0];
    // The item's backslash and n have become a real line break, while its %s stays in place
    // because the parameters are kept beside it and not yet filled in.
    EXPECT_EQ(stream.value("item"), QStringLiteral("BT (%s) Tj\nET"));
    const QVariantList params = stream.value("param").toList();
    ASSERT_EQ(params.size(), 1) << "a value that resolves to nothing is left out";
    // Parameter text is stored already escaped for a PDF string, and its encoding as a number.
    EXPECT_EQ(params[0].toMap().value("param"), QStringLiteral("a\\(b\\)"));
    EXPECT_EQ(params[0].toMap().value("encoding"), 1252);

    writeOrder("<font id=\"F1\"/>");
    m_ui.expectAlert(0);
    EXPECT_FALSE(window.setOrderFormDefine()) << "a font without its name is unreadable";
    // No reply is queued here because this failure is silent. The name x is not adopted either:
    // the file name from the last successful read remains.
    writeOrder("<file name=\"x\"/>");
    EXPECT_FALSE(window.setOrderFormDefine()) << "no stream: no message";
    EXPECT_EQ(window.orderFormDefineFileName(), QStringLiteral("Anna-order-007.pdf"));
    // An item ending in a single backslash makes the definition unreadable, with an alert;
    // together with the font case that makes two.
    writeOrder("<stream><item>a\\</item></stream>");
    m_ui.expectAlert(0);
    EXPECT_FALSE(window.setOrderFormDefine());
    EXPECT_EQ(m_ui.alerts().size(), 2);
}

TEST_F(OrderFormWindow, TheIdentityAndTheOverwriteQuestion)
{
    // Records what the window asks of the save panel and answers with a preset path, as if the
    // user had chosen it.
    struct SavePanelShell : FakeBookShell {
        std::optional<QString> savePanel(int kind, const QString& name, const QStringList&) override
        {
            kinds << kind;
            names << name;
            return path;
        }
        QList<int> kinds;
        QStringList names;
        QString path;
    } shell;
    BookShellServices::install(&shell);
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(settings::kOrderFormFilePath, QStringLiteral("order.xml"));
    defaults.setValue(settings::kXMLFormatFilePath, QStringLiteral("/xmlformat.xml"));
    // The suggested name depends on %username, so it can only become Anna.pdf if the typed values
    // are available before the save panel opens.
    bookfixtures::writeSpec(QStringLiteral("order.xml"),
                            bookfixtures::bookSpec("<file name=\"%s.pdf\"><file-param>%username</file-param></file>"
                                                   "<stream><item>x</item></stream>",
                                                   "version=\"1\"", "orderform"));
    bookfixtures::writeSpec(QStringLiteral("xmlformat.xml"),
                            bookfixtures::bookSpec("<stream><item>m</item></stream>", "version=\"1\"", "xmlformat"));
    // The first three ids feed the stored user information; customNote is not one of them and is
    // looked up among the system values instead.
    writeUi("<area width=\"300\" height=\"200\"/><input bounds=\"0,0,9,9\" id=\"userid\" val=\"U1\"/>"
            "<input bounds=\"0,0,9,9\" id=\"username\" val=\"Anna\"/><input bounds=\"0,0,9,9\" id=\"usertel\" val=\"123\"/>"
            "<input bounds=\"0,0,9,9\" id=\"customNote\" val=\"hello\"/>");
    // The chosen file already exists, which is what brings up the overwrite question.
    const QString target = testsupport::sandboxDir() + QStringLiteral("/exists.pdf");
    ASSERT_TRUE(testsupport::writeFile(target, "old"));
    shell.path = target;

    TKRConfigurationData& store = TKRConfigurationData::sharedInstance();
    // The office type decides where userid goes: to UserID for A, to ActivationCode for B, which
    // leaves the stored UserID at "old".
    for (const char* type : {"A", "B"}) {
        SCOPED_TRACE(type);
        defaults.setValue(foundation::kOffice, QVariantMap{{"type", QString::fromLatin1(type)}});
        // Written afresh each round, since outputPdf changes this category. Password has no field
        // on the form and must survive, which shows that the identity is merged in and does not
        // replace the record.
        store.setConfigurationData(QVariantMap{{"Password", "secret"}, {"UserID", "old"}}, TKRConfigurationData::kUserInfo);
        PdfOutputWindowController window;
        // Cancel for the overwrite question. The identity is stored all the same, as the checks
        // below show; only the file is left alone.
        m_ui.expectAlert(1);
        window.outputPdf();
        EXPECT_EQ(shell.kinds.value(0), 3);
        EXPECT_EQ(shell.names.value(0), QStringLiteral("Anna.pdf"));
        const QVariantMap info = store.configurationCategoryDictionary(TKRConfigurationData::kUserInfo).value();
        EXPECT_EQ(info.value("Password"), QStringLiteral("secret"));
        EXPECT_EQ(info.value("Name"), QStringLiteral("Anna"));
        EXPECT_EQ(info.value("Tel"), QStringLiteral("123"));
        EXPECT_EQ(info.value(type == QByteArray("A") ? "UserID" : "ActivationCode"), QStringLiteral("U1"));
        if (type != QByteArray("A")) {
            EXPECT_EQ(info.value("UserID"), QStringLiteral("old"));
        }
        EXPECT_EQ(TKRSystemValues::sharedInstance().getSystemValue(QStringLiteral("customNote")), QStringLiteral("hello"));
        EXPECT_EQ(testsupport::readFile(target), QByteArray("old")) << "cancelled: nothing written";
        EXPECT_EQ(window.result(), 0);
        // Without this, index 0 would still show the first round's panel request.
        shell.kinds.clear();
        shell.names.clear();
    }
    // The shell is a local object, so the installed pointer is withdrawn before it goes out of
    // scope.
    BookShellServices::install(nullptr);
}

#include "catalogue/ui/ChangeBookSelectWindowController.h"

#include "ChangeBookFixtures.h"

#include "catalogue/CatalogueKeys.h"
#include "catalogue/ui/CatalogueUiKeys.h"
#include "model/book/BookKeys.h"
#include "platform/LocalizedStrings.h"
#include "settings/TKRConfigurationData.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

using pickerfixtures::choose;

namespace {

using platform::localized;

using Store = TKRConfigurationData;

// Each level as "code" ('' empty, - unset), "*" when chosen, "~" when its pop-up is disabled.
std::string levels(const catalogue::ProductPickerCascade& cascade)
{
    QStringList parts;
    for (int level = 0; level < catalogue::kPickerLevelCount; ++level) {
        const auto l = catalogue::PickerLevel(level);
        const QString code = cascade.code(l);
        parts.append((code.isNull() ? "-" : code.isEmpty() ? "''" : code) + (cascade.isSelected(l) ? "*" : "")
                     + (cascade.isEnabled(l) ? "" : "~"));
    }
    return parts.join(' ').toStdString();
}

class ChangeBookWindow : public bookfixtures::BookTest {
protected:
    // The window preset to the current book of the fixture.
    std::unique_ptr<ChangeBookSelectWindowController> open(bool forcing = false, const QString& type = "HC")
    {
        auto window = std::make_unique<ChangeBookSelectWindowController>();
        window->setBeforeType(type);
        window->setBeforeSize("A4");
        window->setBeforePage("p4");
        window->setBeforeFinish("MATT");
        window->setBeforeColor(colorSpace);
        window->setForcingConvert(forcing);
        window->loadWindow();
        return window;
    }

    QString colorSpace = "SRGB";
};

} // namespace

TEST_F(ChangeBookWindow, TheBooksProductComesUpPresetAndLowerChoicesFollowAChange)
{
    changebookfixtures::install();
    auto window = open();
    EXPECT_EQ(window->windowTitle(), localized(catalogue::kStrConvTitle));
    EXPECT_EQ(levels(window->selection().cascade()), "HC* A4* p4* MATT* SRGB*~");
    EXPECT_FALSE(window->colorSpaceButton()->isEnabled());
    EXPECT_EQ(window->bookTypeButton()->currentIndex(), 1);

    // Another page count and finish, then another type: the page count it
    // still offers stays, the finish it does not offer falls back to the book's.
    choose(window->pageNumberButton(), 2);
    choose(window->finishingButton(), 2);
    EXPECT_EQ(levels(window->selection().cascade()), "HC* A4* p8* GLOSS* SRGB*~");
    choose(window->bookTypeButton(), 2);
    EXPECT_EQ(levels(window->selection().cascade()), "SC* A4* p8* MATT* SRGB*~");
    EXPECT_FALSE(window->colorSpaceButton()->isEnabled()) << "the colour space stays as the book has it";
}

TEST_F(ChangeBookWindow, ATypeNotAmongTheTargetsPresetsOnlyTheColourSpace)
{
    colorSpace = "ADOBE";
    changebookfixtures::install("OLD", "Old", colorSpace);
    auto window = open(false, "OLD");
    EXPECT_EQ(levels(window->selection().cascade()), "'' ''~ ''~ ''~ ADOBE*~");
    EXPECT_EQ(window->colorSpaceButton()->count(), 3);
    EXPECT_EQ(window->colorSpaceButton()->itemText(0), localized(catalogue::kStrConvDefSelect));
    EXPECT_FALSE(window->bookSizeButton()->isEnabled());

    scriptedUi().expectAlert(0);
    window->okButton()->click();
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().first().message, localized(catalogue::kStrCreateErrSelectBook));

    choose(window->bookTypeButton(), 1);
    choose(window->bookSizeButton(), 1);
    choose(window->pageNumberButton(), 1);
    choose(window->finishingButton(), 1);
    scriptedUi().expectAlert(0); // Yes
    window->okButton()->click();
    EXPECT_EQ(window->retCode(), 1);
    const QVariantMap attributes = window->userDefaultDict().value(foundation::kBookAttributes).toMap();
    EXPECT_EQ(attributes.value(settings::kBookTypeKey), "HC");
    EXPECT_EQ(attributes.value(foundation::kColorSpaceKey), "ADOBE");
    EXPECT_EQ(attributes.value(foundation::kColorSpaceFile), "/icc/adobe.icc");
}

TEST_F(ChangeBookWindow, ForcedConversionCanBeLeftOnlyByOKUnlessThereIsNothingToChoose)
{
    struct Case {
        const char* name;
        bool forcing;
        bool targets;
        bool canLeave;
    };
    const Case cases[] = {
        {"forced with targets", true, true, false},
        {"forced without targets", true, false, true},
        {"not forced", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changebookfixtures::install();
        if (!c.targets)
            conversionfixtures::writeBook("hc4.xml", {"a"}); // no conversions at all
        auto window = open(c.forcing);
        window->show();
        EXPECT_EQ(window->cancelButton()->isEnabled(), c.canLeave);
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_EQ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowCloseButtonHint), !c.canLeave)
            << "the close box";
        QTest::keyClick(window.get(), Qt::Key_Escape);
        EXPECT_EQ(window->isVisible(), !c.canLeave);
        window->close();
        EXPECT_EQ(window->isVisible(), !c.canLeave);
        EXPECT_EQ(window->result(), 0);
    }
}

TEST_F(ChangeBookWindow, OkAsksFirstAndStoresTheSaveFormatItShows)
{
    struct Case {
        const char* name;
        int storedMode;
        int shownPosition;
        int modeAfterOk;
    };
    const Case cases[] = {{"zero", 0, 0, 1}, {"five", 5, 0, 1}, {"linked", 3, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changebookfixtures::install();
        Store::sharedInstance().setConfigurationIntData(c.storedMode, Store::kAlbumSetting,
                                                        Store::AlbumSettingKey::DefaultSaveMode);
        auto window = open();
        window->show();
        EXPECT_EQ(window->saveFormatButton()->currentIndex(), c.shownPosition);
        EXPECT_FALSE(window->saveFormatButton()->isEnabled());

        // A5 offers no page counts: the level counts as chosen with an empty code.
        choose(window->bookSizeButton(), 2);
        scriptedUi().expectAlert(1); // No: the window stays, nothing computed
        window->okButton()->click();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(scriptedUi().alerts().last().message, localized(catalogue::kStrConvWorning3));
        EXPECT_TRUE(window->userDefaultDict().isEmpty());
        EXPECT_EQ(Store::sharedInstance().configurationIntData(Store::kAlbumSetting,
                                                               Store::AlbumSettingKey::DefaultSaveMode),
                  c.storedMode);

        scriptedUi().expectAlert(0);
        window->okButton()->click();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), 1);
        EXPECT_EQ(Store::sharedInstance().configurationIntData(Store::kAlbumSetting,
                                                               Store::AlbumSettingKey::DefaultSaveMode),
                  c.modeAfterOk);
        const QVariantMap product = window->userDefaultDict();
        const QVariantMap attributes = product.value(foundation::kBookAttributes).toMap();
        EXPECT_EQ(attributes.value(settings::kSizeKey), "A5");
        EXPECT_EQ(attributes.value(settings::kPageKey), "");
        EXPECT_EQ(attributes.value(settings::kPageValue), "");
        EXPECT_TRUE(attributes.contains(settings::kPageValue));
        EXPECT_EQ(product.value(settings::kBookSpecFilePath), "/new.xml");
        EXPECT_EQ(product.value(settings::kOrderFormFilePath), "/order.xml");
        EXPECT_FALSE(product.contains(settings::kXMLFormatFilePath)) << "no format entry admits a hardcover";
        EXPECT_EQ(window->documentArray().size(), 4);
        ASSERT_TRUE(window->convRuleArray());
        ASSERT_EQ(window->convRuleArray()->size(), 1);
        EXPECT_EQ(window->convRuleArray()->first().toMap().value(catalogue::kConvRuleTo), QStringList{"b"});
        scriptedUi().reset();
    }
}

TEST_F(ChangeBookWindow, PresetModeSelectsThePageCountWithoutAskingOrStoring)
{
    changebookfixtures::install();
    Store::sharedInstance().setConfigurationIntData(5, Store::kAlbumSetting, Store::AlbumSettingKey::DefaultSaveMode);
    struct Case {
        const char* name;
        QString pageCode;
        bool offered;
    };
    const Case cases[] = {{"offered", "p8", true}, {"not offered", "p48", false}, {"none", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue::ChangeBookSelection selection;
        selection.setBeforeCodes("HC", "A4", "SRGB", c.pageCode, "MATT");
        selection.initializeAndLoadBookIndex();
        ASSERT_EQ(selection.selectPageNumber(c.pageCode), c.offered);
        if (!c.offered)
            continue;
        selection.settingInfo();
        EXPECT_EQ(levels(selection.cascade()), "HC* A4* p8* MATT* SRGB*~");
        EXPECT_EQ(selection.documentArray().size(), 4);
    }
    EXPECT_EQ(Store::sharedInstance().configurationIntData(Store::kAlbumSetting, Store::AlbumSettingKey::DefaultSaveMode),
              5);
}

TEST_F(ChangeBookWindow, PageDocumentsComeFromTheFirstPageSetThatAdmitsTheProduct)
{
    const QVariantMap product{{foundation::kBookAttributes, QVariantMap{{settings::kBookTypeKey, "HC"},
                                                                        {settings::kSizeKey, "A4"},
                                                                        {settings::kPageKey, "p4"},
                                                                        {settings::kFinishKey, "MATT"},
                                                                        {foundation::kColorSpaceKey, "SRGB"}}},
                              {settings::kBookSpecFilePath, "/spec.xml"}};
    const QByteArray documents = R"(<document file="A">One</document><document file="b">Two</document>)";
    struct Case {
        const char* name;
        QByteArray file;
        QString path;
        QString expected; // the documents' files and names
    };
    const Case cases[] = {
        {"first admitting set", bookfixtures::bookSpec(
             R"(<page-set booktype="SC" size="ALL" page="ALL" finish="ALL"><document file="x"/></page-set>
                <page-set booktype="HC,SC" size="A4" page="ALL" finish="MATT" colorspace="SRGB">)" + documents
             + "</page-set>"), "/spec.xml", "A:One b:Two"},
        {"a colour space it does not list", bookfixtures::bookSpec(
             R"(<page-set booktype="ALL" size="ALL" page="ALL" finish="ALL" colorspace="ADOBE">)" + documents
             + "</page-set>"), "/spec.xml", ""},
        {"a scope attribute missing", bookfixtures::bookSpec(
             R"(<page-set booktype="ALL" size="ALL" page="ALL">)" + documents + "</page-set>"), "/spec.xml", ""},
        {"a set without documents", bookfixtures::bookSpec(
             R"(<page-set booktype="ALL" size="ALL" page="ALL" finish="ALL"/><page-set booktype="ALL" size="ALL" page="ALL" finish="ALL">)"
             + documents + "</page-set>"), "/spec.xml", ""},
        {"another root", bookfixtures::bookSpec(
             R"(<page-set booktype="ALL" size="ALL" page="ALL" finish="ALL">)" + documents + "</page-set>", "id=\"x\"",
             "bookindex"), "/spec.xml", ""},
        {"no XML", "not a book spec", "/spec.xml", ""},
        {"a path out of the folder", bookfixtures::bookSpec(
             R"(<page-set booktype="ALL" size="ALL" page="ALL" finish="ALL">)" + documents + "</page-set>"),
         "/../spec.xml", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = TKRUtils::xmlRootFolderPath();
        ASSERT_TRUE(testsupport::writeFile(folder + "/spec.xml", c.file));
        ASSERT_TRUE(testsupport::writeFile(folder + "/../spec.xml", c.file));
        QVariantMap withPath = product;
        withPath.insert(settings::kBookSpecFilePath, c.path);
        QStringList shown;
        for (const QVariant& document : catalogue::ChangeBookSelection::pageDocuments(withPath))
            shown << document.toMap().value(book::kDocumentFile).toString() + ":"
                         + document.toMap().value(book::kDocumentName).toString();
        EXPECT_EQ(shown.join(' '), c.expected);
    }
}

TEST_F(ChangeBookWindow, TheRulesAreThoseOfTheFirstEntryForTheNewProduct)
{
    const QVariantList table{
        QVariantMap{{catalogue::kBookTypeCode, QStringList{"SC"}}, {catalogue::kBookSizeCode, QStringList{"ALL"}},
                    {catalogue::kPageCode, QStringList{"ALL"}}, {catalogue::kFinishingCode, QStringList{"ALL"}},
                    {catalogue::kColorSpaceCode, QStringList{"ALL"}}, {catalogue::kConvRule, QVariantList{"sc"}}},
        QVariantMap{{catalogue::kBookTypeCode, QStringList{"ALL"}}, {catalogue::kBookSizeCode, QStringList{"A4"}},
                    {catalogue::kPageCode, QStringList{"ALL"}}, {catalogue::kFinishingCode, QStringList{"ALL"}},
                    {catalogue::kColorSpaceCode, QStringList{"ALL"}}, {catalogue::kConvRule, QVariantList{"a4"}}}};
    using catalogue::ChangeBookSelection;
    EXPECT_EQ(ChangeBookSelection::conversionRules(table, {"SC", "A4", "p4", "MATT", "SRGB"}).value_or(QVariantList()),
              QVariantList{"sc"});
    EXPECT_EQ(ChangeBookSelection::conversionRules(table, {"HC", "A4", "", "", "SRGB"}).value_or(QVariantList()),
              QVariantList{"a4"});
    EXPECT_FALSE(ChangeBookSelection::conversionRules(table, {"HC", "A5", "p4", "MATT", "SRGB"}));
}

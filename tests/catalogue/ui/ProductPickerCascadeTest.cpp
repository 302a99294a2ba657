/*
 * Exercises the product picker cascade without any widgets, for the four screens that use it:
 * new-book pane, autolayout pane, favourite editor and change-book window. A changed level is
 * reported either as a user's choice with a row or as a run by the pane itself, and the cascade
 * then rebuilds the lists below it. The tests compare the outcome as short texts, one for the
 * state of the five levels and one for a single list. Models and presets have to be set before the
 * first run from the top level, which already uses them.
 */
#include "catalogue/ui/ProductPickerCascade.h"

#include "PickerFixtures.h"

#include "catalogue/CatalogueKeys.h"
#include "platform/LocalizedStrings.h"

#include <functional>

using catalogue::PickerLevel;
using catalogue::PickerMember;
using catalogue::PickerSender;
using catalogue::ProductPickerCascade;

namespace {

// kLevels gives the order of the cascade. kCodeKeys is indexed by the level itself, so its entries
// have to stay in the order of the level values, as do the placeholder texts in the last test.
const PickerLevel kLevels[] = {catalogue::kBookTypeLevel, catalogue::kSizeLevel, catalogue::kPageLevel,
                               catalogue::kFinishLevel, catalogue::kColorSpaceLevel};
const QString kCodeKeys[] = {catalogue::kBookTypeCode, catalogue::kBookSizeCode, catalogue::kPageCode,
                             catalogue::kFinishingCode, catalogue::kColorSpaceCode};

// Each level's code ("-" unset, '' empty), "*" when chosen, "#" when its
// pop-up is disabled; " save" when the save format may be chosen.
std::string summary(const ProductPickerCascade& cascade)
{
    QStringList parts;
    for (PickerLevel level : kLevels) {
        // A null string also counts as empty, so null has to be tested first, or an unset code
        // would read as ''.
        const QString code = cascade.code(level);
        QString part = code.isNull() ? "-" : code.isEmpty() ? "''" : code;
        if (cascade.isSelected(level))
            part += '*';
        // The marks add up: ''*# is a level that counts as chosen with an empty code while its
        // pop-up is disabled.
        if (!cascade.isEnabled(level))
            part += '#';
        parts.append(part);
    }
    return (parts.join(' ') + (cascade.isSaveFormatEnabled() ? " save" : "")).toStdString();
}

// The codes of a level's list, the selected one in brackets.
std::string listed(const ProductPickerCascade& cascade, PickerLevel level)
{
    const catalogue::PickerList& list = cascade.list(level);
    QStringList codes;
    for (int i = 0; i < list.content.size(); ++i) {
        QString code = list.content.at(i).toMap().value(kCodeKeys[level]).toString();
        if (code.isEmpty())
            code = "''";
        // When the selection index lies outside the list, no code gets brackets, and an empty list
        // gives an empty text.
        codes.append(i == list.selectionIndex ? '[' + code + ']' : code);
    }
    return codes.join(' ').toStdString();
}

// A cascade as a pane starts it: the index's type list, every level at its
// placeholder, the cascade run once by the pane.
struct Pickers {
    // before runs after the models and the remembered position are set but ahead of the first run,
    // so a test can preset what that run uses and override the position. The picture callback
    // captures this, so the object must not be copied or moved.
    explicit Pickers(PickerMember member, const QVariantMap& model, qint64 defaultColorSpace = 0,
                     const std::function<void(ProductPickerCascade&)>& before = {})
        : cascade(member)
    {
        cascade.setBookIndexDict(model);
        cascade.setBookSpecDict(model); // the change-book window's catalogue has the same shape
        cascade.setDefaultColorSpace(defaultColorSpace);
        cascade.setPictureRequest([this](const QString& code) { pictures.append(code); });
        if (before)
            before(cascade);
        // The pane supplies the top list itself. The lists below it are filled by the run that
        // follows.
        cascade.list(catalogue::kBookTypeLevel).content = model.value(catalogue::kBookTypeList).toList();
        cascade.list(catalogue::kBookTypeLevel).selectionIndex = 0;
        cascade.levelChanged(catalogue::kBookTypeLevel, PickerSender::Pane);
    }
    // Acts as the user, who passes the chosen row. A run by the pane passes no row and works with
    // the selection index already in the list.
    void choose(PickerLevel level, int index) { cascade.levelChanged(level, PickerSender::PopUp, index); }

    ProductPickerCascade cascade;
    QStringList pictures;
};

QString Lq(const QString& key) { return platform::LocalizedStrings::localized(key); }

} // namespace

TEST(ProductPickerCascade, EachChoiceRebuildsTheLevelsBelowAndKeepsWhatIsStillOffered)
{
    const QVariantMap model = pickerfixtures::installPickerIndex();
    Pickers pickers(PickerMember::NewBook, model);
    struct Step {
        const char* name;
        PickerLevel level;
        int index;
        const char* expected;
        const char* sizes; // the size list afterwards; nullptr: not looked at
    };
    // The steps build on one another and cannot be reordered. HC to SC, for example, keeps A4,
    // p24, MATT and ADOBE because SC offers them all, while the placeholder type clears every
    // level below it.
    const Step steps[] = {
        {"book type", catalogue::kBookTypeLevel, 1, "HC* '' ''# ''# ''#", "[''] A4 A5"},
        {"size", catalogue::kSizeLevel, 1, "HC* A4* '' ''# ''#", nullptr},
        {"page count", catalogue::kPageLevel, 1, "HC* A4* p24* '' ''#", nullptr},
        // The remembered colour-space position (0) leaves the colour space unchosen.
        {"finish", catalogue::kFinishLevel, 1, "HC* A4* p24* MATT* ''", nullptr},
        {"colour space", catalogue::kColorSpaceLevel, 2, "HC* A4* p24* MATT* ADOBE* save", nullptr},
        {"another type offering the same", catalogue::kBookTypeLevel, 2, "SC* A4* p24* MATT* ADOBE* save",
         "'' [A4] A5"},
        {"another size offering the page count", catalogue::kSizeLevel, 2, "SC* A5* p24* MATT* ADOBE* save", nullptr},
        {"back to the placeholder", catalogue::kBookTypeLevel, 0, "'' ''# ''# ''# ''#", "[''] ANY"},
        {"a type offering none of it", catalogue::kBookTypeLevel, 3, "PH* '' ''# ''# ''#", "[''] CARD"},
        // No page set and no finish set: each counts as chosen with an empty code.
        // The remembered position 2 is past the one colour space offered.
        {"a size without page counts", catalogue::kSizeLevel, 1, "PH* CARD* ''*# ''*# ''", nullptr},
        {"the one colour space", catalogue::kColorSpaceLevel, 1, "PH* CARD* ''*# ''*# SRGB* save", nullptr},
    };
    // The start: every level at its placeholder; only "ALL" sizes are listed.
    EXPECT_EQ(summary(pickers.cascade), "'' ''# ''# ''# ''#");
    EXPECT_EQ(listed(pickers.cascade, catalogue::kSizeLevel), "[''] ANY");
    // The first run already asks for a picture, with an empty code because no type is chosen.
    EXPECT_EQ(pickers.pictures, QStringList({""}));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        pickers.choose(step.level, step.index);
        EXPECT_EQ(summary(pickers.cascade), step.expected);
        if (step.sizes) {
            EXPECT_EQ(listed(pickers.cascade, catalogue::kSizeLevel), step.sizes);
        }
    }
    // One request for the start and one for each change of the book type: HC, SC, the placeholder
    // and PH. Choices on the lower levels add none.
    EXPECT_EQ(pickers.pictures, QStringList({"", "HC", "SC", "", "PH"}));
    EXPECT_EQ(pickers.cascade.bookTypeSelectIndex(), 3);
    EXPECT_EQ(pickers.cascade.value(catalogue::kColorSpaceLevel), "sRGB");
    EXPECT_EQ(pickers.cascade.colorSpaceFile(), "/icc/sRGB.icc");
    // The last colour space chosen was row 1, which has replaced the row 2 remembered from the
    // earlier ADOBE choice.
    EXPECT_EQ(pickers.cascade.defaultColorSpace(), 1);
}

TEST(ProductPickerCascade, TheRememberedColourSpacePositionFollowsAcrossProducts)
{
    const QVariantMap model = pickerfixtures::installPickerIndex();
    struct Case {
        const char* name;
        qint64 defaultColorSpace;
        int page; // HC A4: 1 = 24 pages (two colour spaces), 2 = 32 (one)
        const char* expected;
    };
    // The position counts the placeholder as 0, so 2 means the second colour space. With 24 pages
    // that is ADOBE. With 32 pages only SRGB is offered, so the level stays unchosen and the save
    // format closed, just as for 7 and -1.
    const Case cases[] = {
        {"second of two", 2, 1, "HC* A4* p24* MATT* ADOBE* save"},
        {"second of one", 2, 2, "HC* A4* p32* MATT* ''"},
        {"first", 1, 2, "HC* A4* p32* MATT* SRGB* save"},
        {"past every list", 7, 1, "HC* A4* p24* MATT* ''"},
        {"negative", -1, 1, "HC* A4* p24* MATT* ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pickers pickers(PickerMember::NewBook, model, c.defaultColorSpace);
        pickers.choose(catalogue::kBookTypeLevel, 1);
        pickers.choose(catalogue::kSizeLevel, 1);
        pickers.choose(catalogue::kPageLevel, c.page);
        // No colour space is chosen by hand: the finish step applies the remembered position.
        pickers.choose(catalogue::kFinishLevel, 1);
        EXPECT_EQ(summary(pickers.cascade), c.expected);
    }
}

TEST(ProductPickerCascade, MembersDifferAsTheirScreensNeed)
{
    const QVariantMap model = pickerfixtures::installPickerIndex();
    // Has no book type, and its finish is a number instead of a text. The expected states take
    // over A5 and p24 but show an empty finish code.
    const QVariantMap product{{"SizeKey", "A5"}, {"PageKey", "p24"}, {"FinishKey", 7}};
    struct Case {
        // before presets the cascade ahead of its first run, and actions plays the user after it.
        // expected is the state of all levels, list the content of listLevel, and pictures the
        // requested codes in order, with '' for an empty one.
        const char* name;
        PickerMember member;
        std::function<void(ProductPickerCascade&)> before;
        std::function<void(Pickers&)> actions;
        const char* expected;
        PickerLevel listLevel;
        const char* list;
        const char* pictures;
    };
    const Case cases[] = {
        // A handed-over product supplies the codes of the levels left unchosen:
        // the page list is drawn for A5 while the size shows its placeholder.
        {"photo selection product", PickerMember::NewBook,
         [&](ProductPickerCascade& c) { c.setPirolexSelectBook(product); }, [](Pickers&) {},
         "'' A5# p24# ''# ''#", catalogue::kFinishLevel, "[''] MATT GLOSS", "''"},
        {"photo selection product, a type chosen", PickerMember::NewBook,
         [&](ProductPickerCascade& c) { c.setPirolexSelectBook(product); },
         [](Pickers& p) { p.choose(catalogue::kBookTypeLevel, 1); }, "HC* A5* p24* '' ''#", catalogue::kPageLevel,
         "'' [p24]", "'' HC"},
        {"no photo selection rule in the favourite editor", PickerMember::FavoriteEditor,
         [&](ProductPickerCascade& c) { c.setPirolexSelectBook(product); }, [](Pickers&) {},
         "'' ''# ''# ''# -", catalogue::kFinishLevel, "['']", "''"},
        {"autolayout: no sizes before a type", PickerMember::Autolayout, {}, [](Pickers&) {},
         "'' ''# ''# ''# ''#", catalogue::kSizeLevel, "['']", "''"},
        {"autolayout: the last page count", PickerMember::Autolayout, {},
         [](Pickers& p) {
             // Row 1 of the page list is p24, yet the expected state has p32: this screen ends on
             // the last page count offered.
             p.choose(catalogue::kBookTypeLevel, 1);
             p.choose(catalogue::kSizeLevel, 1);
             p.choose(catalogue::kPageLevel, 1);
         },
         "HC* A4* p32* '' ''#", catalogue::kPageLevel, "'' p24 [p32]", "'' HC"},
        {"autolayout edit mode", PickerMember::Autolayout,
         [](ProductPickerCascade& c) {
             // In edit mode the product comes as display texts, which the cascade matches with its
             // lists to find the codes, so "Softcover" becomes SC and "Matt" becomes MATT. No page
             // count is given, and the last one, p48, is taken. The first run already selects the
             // type, so the only picture requested is SC.
             c.setEditFlg(true);
             c.setEditBookType("Softcover");
             c.setEditSize("A5 raw");
             c.setEditFinish("Matt");
             c.setEditColor("sRGB");
             c.setDefaultColorSpace(1);
         },
         [](Pickers&) {}, "SC* A5* p48* MATT* SRGB* save", catalogue::kPageLevel, "'' p24 [p48]", "SC"},
        {"autolayout edit texts not offered", PickerMember::Autolayout,
         [](ProductPickerCascade& c) {
             // "Letter" is not among the hardcover sizes, so the size falls back to its
             // placeholder, and page count and finish stay closed. The colour space is still
             // matched and selected, although its pop-up is disabled.
             c.setEditFlg(true);
             c.setEditBookType("Hardcover");
             c.setEditSize("Letter");
             c.setEditFinish("Satin");
             c.setEditColor("sRGB");
         },
         [](Pickers&) {}, "HC* '' ''# ''# SRGB*# save", catalogue::kColorSpaceLevel, "'' [SRGB]", "HC"},
        // The favourite editor lists the colour spaces and stops: no colour-space step.
        {"favourite editor ends at the finish", PickerMember::FavoriteEditor, {},
         [](Pickers& p) {
             // Ends on GLOSS, the second finish. The colour-space code stays unset, shown as "-",
             // although the list below it has been filled.
             p.choose(catalogue::kBookTypeLevel, 1);
             p.choose(catalogue::kSizeLevel, 1);
             p.choose(catalogue::kPageLevel, 1);
             p.choose(catalogue::kFinishLevel, 2);
         },
         "HC* A4* p24* GLOSS* -", catalogue::kColorSpaceLevel, "[''] SRGB", "'' HC"},
        // A step the window runs itself falls back to the book's codes before the change.
        {"change-book window: codes before the change", PickerMember::ChangeBook,
         [](ProductPickerCascade& c) { c.setBeforeCodes({"HC", "A5", "p24", "GLOSS", "SRGB"}); }, [](Pickers&) {},
         "HC* A5* p24* GLOSS* -", catalogue::kColorSpaceLevel, "", "HC"},
        {"change-book window: the user's placeholder stays", PickerMember::ChangeBook,
         [](ProductPickerCascade& c) { c.setBeforeCodes({"HC", "A5", "p24", "GLOSS", "SRGB"}); },
         [](Pickers& p) { p.choose(catalogue::kSizeLevel, 0); }, "HC* '' ''# ''# -", catalogue::kSizeLevel,
         "[''] A4 A5", "HC"},
        {"change-book window: colour space during its start", PickerMember::ChangeBook,
         [](ProductPickerCascade& c) {
             // Unlike the two cases before it, this one goes on to the colour space, so its state
             // ends in a chosen ADOBE and not in "-".
             c.setBeforeCodes({"HC", "A4", "p24", "MATT", "ADOBE"});
             c.setChangeColorSpace(true);
         },
         [](Pickers& p) {
             // The row is written into the list first, because a run by the pane passes none. Row
             // 2 is ADOBE, after the placeholder and SRGB. The save format stays closed on this
             // screen even with a colour space chosen.
             p.cascade.list(catalogue::kColorSpaceLevel).selectionIndex = 2;
             p.cascade.levelChanged(catalogue::kColorSpaceLevel, PickerSender::Pane);
         },
         "HC* A4* p24* MATT* ADOBE*", catalogue::kColorSpaceLevel, "'' SRGB [ADOBE]", "HC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The remembered position is 0 here, so a colour space gets chosen only where a case
        // presets or picks one.
        Pickers pickers(c.member, model, 0, c.before);
        c.actions(pickers);
        EXPECT_EQ(summary(pickers.cascade), c.expected);
        EXPECT_EQ(listed(pickers.cascade, c.listLevel), c.list);
        // Empty codes are written out as '', since they would vanish in the joined text.
        QStringList pictures;
        for (const QString& code : pickers.pictures)
            pictures.append(code.isEmpty() ? "''" : code);
        EXPECT_EQ(pictures.join(' ').toStdString(), c.pictures);
    }
}

TEST(ProductPickerCascade, PlaceholderTextsOfEachMember)
{
    const QString notSelected = Lq("STR_LANG_NOTSELECTED");
    const QString select = Lq("STR_CONV_DEF_SELECT_STR");
    // Were the two texts equal, the table could not tell which one a screen uses.
    ASSERT_NE(notSelected, select);
    struct Case {
        PickerMember member;
        const char* name;
        QStringList texts; // type, size, page, finish, colour space
    };
    const Case cases[] = {
        {PickerMember::NewBook, "new-book pane", {notSelected, select, notSelected, notSelected, notSelected}},
        {PickerMember::Autolayout, "autolayout pane",
         {notSelected, notSelected, notSelected, notSelected, notSelected}},
        {PickerMember::FavoriteEditor, "favourite editor", {notSelected, select, notSelected, notSelected, notSelected}},
        {PickerMember::ChangeBook, "change-book window", {select, select, select, select, notSelected}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Placeholders depend on the screen alone, so a cascade without any model is enough here.
        const ProductPickerCascade cascade(c.member);
        for (PickerLevel level : kLevels) {
            const QVariantMap placeholder = cascade.placeholder(level);
            EXPECT_EQ(ProductPickerCascade::displayName(level, placeholder), c.texts[level]) << level;
            // The code of a placeholder is empty, which is why an unchosen level appears as '' in
            // the state texts of the other tests.
            EXPECT_EQ(placeholder.value(kCodeKeys[level]).toString(), "");
        }
        EXPECT_EQ(cascade.placeholder(catalogue::kColorSpaceLevel).value(catalogue::kColorSpaceFile).toString(), "");
    }
}

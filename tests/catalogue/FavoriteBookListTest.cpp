#include "catalogue/FavoriteBookList.h"

#include "platform/LocalizedStrings.h"
#include "platform/PropertyList.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QVariantMap favoriteEntry(const QString& name, const QString& type = "HC")
{
    return {{"RegisteredName", name}, {"BookTypeKey", type}, {"BookTypeValue", type + " raw"}};
}

TEST(FavoriteBookList, TheFileYieldsItsWellFormedEntriesInListOrder)
{
    const auto file = [](const QVariant& attributes) { return QVariantMap{{"BookAttributes", attributes}}; };
    const QVariantMap badValue{{"RegisteredName", "a"}, {"BookTypeKey", 3}};
    const struct {
        const char* name;
        QVariantMap contents;
        QStringList names;
    } rows[] = {
        {"in order", file(QVariantMap{{"num1", favoriteEntry("b")}, {"num0", favoriteEntry("a")}}), {"a", "b"}},
        {"a missing position is skipped", file(QVariantMap{{"num0", favoriteEntry("a")}, {"num2", favoriteEntry("c")}}),
         {"a"}},
        {"no dictionary of entries", file(QVariantList{favoriteEntry("a")}), {}},
        {"an entry that is no dictionary", file(QVariantMap{{"num0", "a"}, {"num1", favoriteEntry("b")}}), {"b"}},
        {"a value that is no text", file(QVariantMap{{"num0", badValue}, {"num1", favoriteEntry("b")}}), {"b"}},
        {"no file", {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList names;
        for (const QVariantMap& entry : catalogue::favoriteEntriesOfFile(row.contents))
            names << entry.value("RegisteredName").toString();
        EXPECT_EQ(names, row.names);
    }
}

TEST(FavoriteBookList, TheListReplacesTheFileAndAnEmptyListRemovesIt)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("favorites.plist");
    ASSERT_TRUE(catalogue::writeFavoriteBooks({favoriteEntry("a"), favoriteEntry("b"), favoriteEntry("c")}, path));
    ASSERT_TRUE(catalogue::writeFavoriteBooks({favoriteEntry("second"), favoriteEntry("first")}, path));
    const std::optional<QVariant> written = platform::PropertyList::readFile(path);
    ASSERT_TRUE(written);
    const QVariantMap numbered = written->toMap().value("BookAttributes").toMap();
    EXPECT_EQ(written->toMap().keys(), QStringList({"BookAttributes"}));
    EXPECT_EQ(numbered.keys(), QStringList({"num0", "num1"}));
    EXPECT_EQ(numbered.value("num0").toMap(), favoriteEntry("second"));
    EXPECT_EQ(numbered.value("num1").toMap(), favoriteEntry("first"));

    ASSERT_TRUE(catalogue::writeFavoriteBooks({}, path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(catalogue::writeFavoriteBooks({}, path)) << "no file is no favourites";
}

TEST(FavoriteBookList, TheInfoLineNamesWhatIsNotSet)
{
    const auto text = [](const char* key) { return platform::localized(key); };
    const QVariantMap full{{"BookTypeValue", "Hardcover"}, {"SizeValue", "A4"}, {"PageValue", "24"},
                           {"FinishValue", "Matt"}};
    EXPECT_EQ(catalogue::favoriteBookInfo(full), "Hardcover A4 24 Matt");
    QVariantMap typeOnly{{"BookTypeValue", "Hardcover"}, {"SizeValue", ""}};
    EXPECT_EQ(catalogue::favoriteBookInfo(typeOnly),
              "Hardcover " + text("STR_ADD_FAVORITE_NOT_SET_SIZE") + ' ' + text("STR_ADD_FAVORITE_NOT_SET_PAGE_NUM") + ' '
                  + text("STR_ADD_FAVORITE_NOT_SET_FINISHING"));
    QVariantMap noType = full;
    noType.remove("BookTypeValue");
    EXPECT_EQ(catalogue::favoriteBookInfo(noType), " A4 24 Matt") << "an empty first part";
}

} // namespace

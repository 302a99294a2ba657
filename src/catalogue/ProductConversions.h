#pragma once

#include "catalogue/BookIndexModel.h"
#include "settings/DefinitionXml.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <optional>

// The conversions a book spec allows: its "converts" elements name the products
// whose books they apply to, each "conv" inside one target product with the
// rules that carry pages of the old book onto pages of the new one.
namespace catalogue {

// The five scope attributes of a "converts" or "conv" element, in the order of
// the product's codes, each split at ","; nullopt where the attribute is absent.
struct ConversionScope {
    std::array<std::optional<QStringList>, 5> lists;

    // Every list holds its code or "ALL"; an absent list matches when
    // absentMatches says so, an absent colour-space list always.
    bool admits(const ProductCodes& product, bool absentMatches = true) const;
    // The list at i, ["ALL"] when absent.
    QStringList listOrAll(int i) const;
};

// The scope an element of a book spec names by those attributes ("converts",
// "conv", "preview-set").
ConversionScope scopeOfElement(const settings::DefinitionXmlElement& element);

struct ConversionTarget {   // one "conv"
    ConversionScope scope;
    QVariantList rules;     // {"ConvRule_From", "ConvRule_To", "ConvRule_NoConvert"} per "conv-rule"
};

struct ConversionSource {   // one "converts"
    ConversionScope scope;
    QList<ConversionTarget> targets;
};

// The conversions of the book spec at specPath (a full path), in document
// order; nullopt when the file cannot be read as text or its root is not "bookspec".
std::optional<QList<ConversionSource>> readProductConversions(const QString& specPath);

// The current book's codes from the user defaults' "BookAttributes"; nullopt
// when there is no such dictionary or it is empty.
std::optional<ProductCodes> currentBookCodes();

} // namespace catalogue

#include "catalogue/CTKRXmlBookIndex.h"

#include "catalogue/ProductConversions.h"
#include "foundation/TKRUtils_folders.h"

std::optional<QVariantList> CTKRXmlBookIndex::ReadConvRuleInfo(const CBookInfo& product) const
{
    const QString specPath = TKRUtils::xmlRootFilePath(GetBookSpecFilePath(product));
    if (specPath.isEmpty())
        return std::nullopt;
    const std::optional<QList<catalogue::ConversionSource>> sources = catalogue::readProductConversions(specPath);
    if (!sources)
        return std::nullopt;
    // Both levels are matched against the book that is open now; the product only
    // names the book file that holds the rules.
    const catalogue::ProductCodes current = catalogue::currentBookCodes().value_or(catalogue::ProductCodes{});
    for (const catalogue::ConversionSource& source : *sources) {
        if (!source.scope.admits(current))
            continue;
        for (const catalogue::ConversionTarget& target : source.targets) {
            if (target.scope.admits(current))
                return target.rules;
        }
    }
    return std::nullopt;
}

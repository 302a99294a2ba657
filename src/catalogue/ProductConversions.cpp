/*
 * Loads a book spec's conversion table into nested sources, targets and rules, and tests products
 * against the scopes found there. readProductConversions walks the XML from converts to conv to
 * conv-rule, and scopeOfElement reads the same five attributes on the first two. Attribute names,
 * scope lists and product codes are matched by index, so their order must change together.
 */
#include "catalogue/ProductConversions.h"

#include "catalogue/CatalogueKeys.h"
#include "catalogue/DefinitionText.h"
#include "foundation/FoundationKeys.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

namespace catalogue {

namespace {

using Element = settings::DefinitionXmlElement;

const char* const kScopeAttributes[5] = {"booktype", "size", "page", "finish", "colorspace"};

} // namespace

ConversionScope scopeOfElement(const Element& element)
{
    ConversionScope scope;
    for (int i = 0; i < 5; ++i) {
        // A null value means the attribute is absent and leaves the list nullopt; an attribute
        // that is present but empty still gets a list, which admits then tests.
        const QString value = element.attribute(QLatin1String(kScopeAttributes[i]));
        if (!value.isNull())
            scope.lists[i] = scopeList(value);
    }
    return scope;
}

namespace {

QVariantMap rule(const Element& element)
{
    // The text is kept as written; "false" stands in when the attribute is absent.
    const QString noConvert = element.attribute(QStringLiteral("noconvert"));
    return {{kConvRuleFrom, scopeList(element.attribute(QStringLiteral("from")))},
            {kConvRuleTo, scopeList(element.attribute(QStringLiteral("to")))},
            {kConvRuleNoConvert, noConvert.isNull() ? QStringLiteral("false") : noConvert}};
}

} // namespace

bool ConversionScope::admits(const ProductCodes& product, bool absentMatches) const
{
    const QString codes[5] = {product.bookType, product.size, product.page, product.finish, product.colorSpace};
    for (int i = 0; i < 5; ++i) {
        // With a booktype list alone, absentMatches true lets the type decide by itself, while
        // false fails at i = 1 because the size list is absent. Index 4, the colour space, is
        // skipped when absent in both cases.
        if (!lists[i]) {
            if (absentMatches || i == 4)
                continue;
            return false;
        }
        if (!scopeAdmits(*lists[i], codes[i]))
            return false;
    }
    return true;
}

QStringList ConversionScope::listOrAll(int i) const
{
    return lists[i] ? *lists[i] : QStringList{kAllCodes};
}

std::optional<QList<ConversionSource>> readProductConversions(const QString& specPath)
{
    const DefinitionText document = readDefinitionText(specPath);
    if (!document.root || document.root->name != QLatin1String("bookspec"))
        return std::nullopt;
    QList<ConversionSource> sources;
    // A "converts" without any "conv" is kept as a source with no targets.
    for (const Element* converts : document.root->childrenNamed(QStringLiteral("converts"))) {
        ConversionSource source{scopeOfElement(*converts), {}};
        for (const Element* conv : converts->childrenNamed(QStringLiteral("conv"))) {
            ConversionTarget target{scopeOfElement(*conv), {}};
            for (const Element* convRule : conv->childrenNamed(QStringLiteral("conv-rule")))
                target.rules.append(rule(*convRule));
            source.targets.append(target);
        }
        sources.append(source);
    }
    return sources;
}

std::optional<ProductCodes> currentBookCodes()
{
    const QVariantMap attributes = platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
    if (attributes.isEmpty())
        return std::nullopt;
    // A single missing key is no failure: its code is then an empty text.
    return ProductCodes{attributes.value(settings::kBookTypeKey).toString(),
                        attributes.value(settings::kSizeKey).toString(),
                        attributes.value(settings::kPageKey).toString(),
                        attributes.value(settings::kFinishKey).toString(),
                        attributes.value(foundation::kColorSpaceKey).toString()};
}

} // namespace catalogue

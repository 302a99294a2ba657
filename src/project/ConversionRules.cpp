/*
 * Sums, over the rules not switched off, how many from/to entry pairs match the two page IDs.
 */
#include "project/ConversionRules.h"

#include "model/book/BookKeys.h"

#include <QVariantMap>

namespace project {

int CountConversionRuleMatches(const QVariantList& rules, const QString& fromId, const QString& toId)
{
    int matches = 0;
    for (const QVariant& entry : rules) {
        const QVariantMap rule = entry.toMap();
        if (rule.value(book::kConvRuleNoConvert).toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            continue;
        int fromMatches = 0;
        for (const QVariant& from : rule.value(book::kConvRuleFrom).toList())
            fromMatches += from.toString() == fromId ? 1 : 0;
        if (fromMatches == 0)
            continue;
        int toMatches = 0;
        for (const QVariant& to : rule.value(book::kConvRuleTo).toList())
            toMatches += to.toString().compare(toId, Qt::CaseInsensitive) == 0 ? 1 : 0;
        // Repeated entries multiply: a rule naming fromId twice and toId three times adds 2 * 3 =
        // 6, and one without a matching target adds 0.
        matches += fromMatches * toMatches;
    }
    return matches;
}

} // namespace project

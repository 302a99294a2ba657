#pragma once

#include <QString>
#include <QVariantList>

// The conversion rules of a book spec, as the book index reader gives them:
// maps with "ConvRule_From" and "ConvRule_To" lists of page data-file IDs and
// "ConvRule_NoConvert".
namespace project {

// How often the rules carry a page of data-file ID fromId onto a page of
// data-file ID toId: every pair of a "ConvRule_From" entry equal to fromId
// (letter case counts) and a "ConvRule_To" entry of the same rule equal to
// toId (letter case ignored) counts, except in rules whose
// "ConvRule_NoConvert" is "true" in any letter case.
int CountConversionRuleMatches(const QVariantList& rules, const QString& fromId, const QString& toId);

} // namespace project

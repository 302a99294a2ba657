#pragma once

#include <QVariantList>
#include <QVariantMap>

// The products the open book may be converted to: its book spec's conversion
// table, and from it a restricted catalogue in the shape of the index model
// ("BookType", "Size", "Page", "Finish", "ColorSpace", every scope list of an
// entry holding one code), so that the same cascading pickers can offer only
// allowed targets. The change-book window and the autolayout build it a little
// differently:
//
//   QVariantMap model;
//   catalogue::readBookIndex(path, catalogue::BookIndexUser::ChangeBookWindow, model);
//   const auto targets = catalogue::buildConversionTargets(model, catalogue::ConversionTargetsUser::ChangeBookWindow);
namespace catalogue {

enum class ConversionTargetsUser {
    // A "converts" must name type, size, page and finish; one target type per
    // "conv"; a specific code ends most searches once found.
    ChangeBookWindow,
    // Absent scopes match; every listed type is a target; every code is looked for.
    Autolayout,
};

struct ConversionTargets {
    // One entry per "conv" of every applying "converts": its five code lists
    // ("ALL" where absent) and "ConvRule".
    QVariantList convertsArray;
    // The restricted catalogue; empty when the user defaults hold no book or its
    // spec cannot be read.
    QVariantMap bookSpecDict;
    // Where the current book's type stands in "BookType" (the window compares
    // display names, the autolayout codes; the last match counts); -1 for none.
    int currentTypeIndex = -1;
};

// From the index model (read for the same user) and the current book of the
// user defaults: "BookAttributes" and "BookSpecFilePath".
ConversionTargets buildConversionTargets(const QVariantMap& bookIndexDict, ConversionTargetsUser user);

} // namespace catalogue

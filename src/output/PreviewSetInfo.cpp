/*
 * Turns the book spec's "preview-set" elements into lists of document pairs and picks the list for
 * one product. The steps run one way: readPreviewSets parses the whole spec, matchingPreviews
 * searches the result, and readPreviewSetInfo joins the two for the open book. Nothing is cached,
 * so each call of readPreviewSetInfo reads the spec again.
 */
#include "output/PreviewSetInfo.h"

#include "catalogue/DefinitionText.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

namespace output {

std::optional<QList<PreviewSet>> readPreviewSets(const QString& specPath)
{
    if (specPath.isEmpty())
        return std::nullopt;
    const catalogue::DefinitionText document = catalogue::readDefinitionText(specPath);
    if (!document.root || document.root->name != QLatin1String("bookspec"))
        return std::nullopt;
    // A spec without any set gives an empty list rather than nullopt; matchingPreviews then finds
    // nothing in it.
    QList<PreviewSet> sets;
    for (const settings::DefinitionXmlElement* set : document.root->childrenNamed(QStringLiteral("preview-set"))) {
        PreviewSet previewSet{catalogue::scopeOfElement(*set), {}};
        // Only the four product lists count here.
        previewSet.scope.lists[4] = std::nullopt;
        for (const settings::DefinitionXmlElement* preview : set->childrenNamed(QStringLiteral("preview"))) {
            PreviewPair pair;
            // The braces fill PreviewDocument by position, so the order file, areaId, name must
            // stay that of the struct. Inside this loop document is the XML element and hides the
            // definition text of the same name.
            for (const settings::DefinitionXmlElement* document : preview->childrenNamed(QStringLiteral("document")))
                pair.append({document->attribute(QStringLiteral("file")), document->attribute(QStringLiteral("area-id")),
                             document->text});
            previewSet.previews.append(pair);
        }
        sets.append(previewSet);
    }
    return sets;
}

std::optional<QList<PreviewPair>> matchingPreviews(const QList<PreviewSet>& sets,
                                                   const catalogue::ProductCodes& product)
{
    for (const PreviewSet& set : sets) {
        if (!set.scope.admits(product, false))
            continue;
        // The first match is the book's set, even when it names no pair.
        if (set.previews.isEmpty())
            return std::nullopt;
        return set.previews;
    }
    return std::nullopt;
}

std::optional<QList<PreviewPair>> readPreviewSetInfo()
{
    const QString specPath =
        TKRUtils::xmlRootFilePath(platform::UserDefaults::standard().string(settings::kBookSpecFilePath));
    const std::optional<QList<PreviewSet>> sets = readPreviewSets(specPath);
    if (!sets)
        return std::nullopt;
    // Without stored codes the search still runs, with default codes.
    return matchingPreviews(*sets, catalogue::currentBookCodes().value_or(catalogue::ProductCodes{}));
}

} // namespace output

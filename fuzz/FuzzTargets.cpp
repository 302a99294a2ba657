/*
 * Finds a fuzz target's function by its name, through a linear search of a fixed table.
 */
#include "FuzzTargets.h"

#include <utility>

namespace fuzz {

Target target(const QString& name)
{
    // A target without a row here cannot be run by the reproducer, even when the header declares
    // it.
    static const std::pair<const char*, Target> targets[] = {
        {"update-archive", updateArchive},   {"image-info", imageInfo},
        {"template-cache", templateCache},   {"layout-set-rename", layoutSetRename},
        {"autolayout-options", autolayoutOptions}, {"decoration-set", decorationSet},
        {"organizer-set", organizerSet},     {"page-document", pageDocument},
        {"page-cache", pageCache},           {"order-form", orderForm},
    };
    // The match is exact and case-sensitive: "Image-Info" finds nothing.
    for (const auto& [targetName, function] : targets)
        if (name == QLatin1String(targetName))
            return function;
    return nullptr;
}

} // namespace fuzz

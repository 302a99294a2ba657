#include "../FuzzTargets.h"

#include "autolayout/TKRAutolayoutLayoutSets.h"

namespace fuzz {

// Renaming a custom layout set: the renamed text is a layout set of the new
// name, or the rename is refused.
int layoutSetRename(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& name : {QStringLiteral("Summer"), QStringLiteral("Tom & Jerry's <set>")}) {
        const std::optional<QByteArray> renamed = autolayout::renamedLayoutSetText(text, name);
        if (renamed && !autolayout::isLayoutSetTextNamed(*renamed, name))
            fail("a renamed set does not read back under its new name");
    }
    return 0;
}

} // namespace fuzz

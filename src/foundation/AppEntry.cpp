/*
 * Orders entries by name, reducing QString's comparison result to its sign.
 */
#include "foundation/AppEntry.h"

int AppEntry::compare(const AppEntry& other) const
{
    const int order = name.compare(other.name);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

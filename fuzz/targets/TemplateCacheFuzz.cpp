#include "../FuzzTargets.h"

#include "model/book/BoxTemplateList.h"

namespace fuzz {

// The template cache: what is read is written back so that reading it again
// gives the same text, and no number is written that reads back otherwise.
int templateCache(const std::uint8_t* data, std::size_t size)
{
    using book::BoxTemplateList;
    const auto read =
        BoxTemplateList::parseBoxTemplateDataXML(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!read)
        return 0;
    const QByteArray written = BoxTemplateList::boxTemplateDataXML(*read);
    const auto again = BoxTemplateList::parseBoxTemplateDataXML(written);
    if (!again)
        fail("the written cache does not read");
    if (again->size() != read->size())
        fail("entries came or went in a round trip");
    if (BoxTemplateList::boxTemplateDataXML(*again) != written)
        fail("reading what was written is no fixed point");
    if (written.contains("inf") || written.contains("nan"))
        fail("a number was written that reads back as another");
    return 0;
}

} // namespace fuzz

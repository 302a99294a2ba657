#include "../FuzzTargets.h"
#include "SectionFuzz.h"

#include "project/CProject.h"
#include "project/EngineUtil.h"

#include <QDir>

namespace fuzz {

// The mask and sloppy-border sections: a set that is not one whole document,
// or that the reader refuses for another cause, leaves no entry behind.
int decorationSet(const std::uint8_t* data, std::size_t size)
{
    const QString folder = scratchFolder(QStringLiteral("decoration-set"));
    QDir().mkpath(QString::fromStdString(project::GetUserDirectory(4)));
    for (const bool sloppyBorder : {false, true}) {
        CProject engine;
        CTKRXmlDecorationSet& set = sloppyBorder ? static_cast<CTKRXmlDecorationSet&>(engine.m_slopyBorderData)
                                                 : engine.m_stencilData;
        set.version = 28;
        set.folderPath = folder.toStdString();
        const SectionFile section(folder, data, size);
        const bool read = sloppyBorder ? engine.SetSlopyBorderData(section.fd(), section.size())
                                       : engine.SetStencilData(section.fd(), section.size());
        const auto& list = sloppyBorder ? engine.m_slopyArray : engine.m_stencilArray;
        if ((!read || !section.isWholeDocument()) && !list.empty())
            fail("a damaged or refused set kept entries");
    }
    return 0;
}

} // namespace fuzz

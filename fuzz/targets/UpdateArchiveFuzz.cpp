#include "../FuzzEnvironment.h"
#include "../FuzzTargets.h"

#include "server/UpdateArchive.h"

#include <QDirIterator>

namespace fuzz {

// A downloaded update archive: whatever it holds, nothing lands outside the
// folder it is unpacked into.
int updateArchive(const std::uint8_t* data, std::size_t size)
{
    const QString folder = scratchFolder(QStringLiteral("update-archive"));
    const QString archive =
        scratchFile(folder, QStringLiteral("update.zip"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString into = folder + QStringLiteral("/unpacked");
    server::extractUpdateArchive(archive, into);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString entry = it.next();
        if (entry != archive && entry != into)
            fail("an entry was unpacked beside the folder");
    }
    return 0;
}

} // namespace fuzz

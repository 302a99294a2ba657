#include "../FuzzEnvironment.h"
#include "../FuzzTargets.h"

#include "output/ImageInfo.h"

namespace fuzz {

// A page image of the order PDF: either refused with an empty record, or a
// size and components the writer can embed, the stream starting within the
// file.
int imageInfo(const std::uint8_t* data, std::size_t size)
{
    const QString path = scratchFile(scratchFolder(QStringLiteral("image-info")), QStringLiteral("page.jpg"),
                                     QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    CImageInfo info;
    if (info.GetInfo(path)) {
        if (info.width <= 0 || info.height <= 0 || info.components <= 0 || info.path != path)
            fail("a page image read with no size or components");
        if (info.offset < 0 || info.offset >= qint64(size))
            fail("a stream start outside the file");
    } else if (info.success || !info.path.isEmpty()) {
        fail("a refused page image left a path");
    }
    return 0;
}

} // namespace fuzz

#include "../FuzzEnvironment.h"
#include "../FuzzTargets.h"

#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/WindowMetrics.h"
#include "output/PdfFormFields.h"
#include "output/PdfOutputWindowController.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

#include <QDir>
#include <QFile>

namespace fuzz {

// The order form's definition, as the book index names it: whatever it holds,
// the window places its controls within the window system's coordinates.
int orderForm(const std::uint8_t* data, std::size_t size)
{
    QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"1\" checksum=\""
                          + QByteArray(foundation::kXmlChecksumConstant) + "\">\n"
                          + QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)) + "\n</ui>\n";
    TKRSha256::stampXmlSHA256InData(document);
    QDir().mkpath(TKRUtils::xmlRootFolderPath());
    QFile file(TKRUtils::xmlRootFolderPath() + QStringLiteral("/order-form.xml"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(document) != document.size())
        return 0;
    file.close();
    platform::UserDefaults::standard().setValue(settings::kUIFilePath, QStringLiteral("/order-form.xml"));
    PdfOutputWindowController window;
    using foundation::WindowMetrics;
    for (PdfFormControl* control : window.controls()) {
        const QRect placed = control->widget()->geometry();
        if (placed.x() < WindowMetrics::kCoordinateMin || placed.x() > WindowMetrics::kCoordinateMax
            || placed.y() < WindowMetrics::kCoordinateMin || placed.y() > WindowMetrics::kCoordinateMax)
            fail("a control placed beyond the window system's coordinates");
    }
    return 0;
}

} // namespace fuzz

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

#include <cstdlib>

namespace fuzz {

// The order form's definition, as the book index names it: whatever it holds,
// the window places its controls from bounded values. A control keeps its
// place counted from the form's bottom while later "area" elements resize
// the form, so a place may move by up to the largest form's height beyond
// the window system's range, never further (and never through a conversion
// beyond int, which the sanitizers catch).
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
    // A bounded place, moved by at most the largest form (a bounded height and the button band).
    constexpr qint64 reach = 3 * (WindowMetrics::kCoordinateMax + 1);
    for (PdfFormControl* control : window.controls()) {
        const QRect placed = control->widget()->geometry();
        if (placed.x() < WindowMetrics::kCoordinateMin || placed.x() > WindowMetrics::kCoordinateMax
            || std::abs(qint64(placed.y())) > reach)
            fail("a control placed from a value beyond the window system's coordinates");
    }
    return 0;
}

} // namespace fuzz

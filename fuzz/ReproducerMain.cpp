// Runs one fuzz target over saved inputs, as an ordinary test does:
//
//   vz_fuzz_reproducers <target> <file or folder>...
//
// Every file given, and every file of a folder given, is one input. The run
// fails when the target breaks a promise (it aborts) or when there is no
// input at all, so that a reproducer that went missing is noticed.
#include "FuzzEnvironment.h"
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <target> <file or folder>...\n", argv[0]);
        return 2;
    }
    const fuzz::Target target = fuzz::target(QString::fromLocal8Bit(argv[1]));
    if (!target) {
        std::fprintf(stderr, "no target %s\n", argv[1]);
        return 2;
    }
    // Found before the environment moves into the private home.
    QStringList inputs;
    for (int i = 2; i < argc; ++i) {
        const QString given = QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath();
        if (QFileInfo(given).isDir()) {
            for (const QFileInfo& entry : QDir(given).entryInfoList(QDir::Files, QDir::Name))
                inputs.append(entry.filePath());
        } else {
            inputs.append(given);
        }
    }
    if (inputs.isEmpty()) {
        std::fprintf(stderr, "no input for %s\n", argv[1]);
        return 1;
    }
    fuzz::prepareEnvironment(&argc, &argv);
    for (const QString& input : inputs) {
        QFile file(input);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(input));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        std::printf("%s: %s (%lld bytes)\n", argv[1], qPrintable(QFileInfo(input).fileName()), qint64(bytes.size()));
        std::fflush(stdout);
        target(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    }
    return 0;
}

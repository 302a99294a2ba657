// Stamps or verifies the "checksum" attribute of XML files, so that definition
// files shipped with the application carry the checksum their readers demand.
//
//   vz_xml_checksum stamp FILE...    write the checksum; a root element without
//                                    the attribute gets one first
//   vz_xml_checksum verify FILE...   exit 1 when any file fails the check

#include "foundation/TKRSha256.h"
#include "platform/AtomicFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Where the root element's name ends in its start tag, skipping the prolog
// (declaration, processing instructions, comments, document type); -1 when
// the document has no root element.
qsizetype rootNameEnd(const QByteArray& doc)
{
    qsizetype i = 0;
    while (i < doc.size()) {
        const qsizetype lt = doc.indexOf('<', i);
        if (lt < 0)
            return -1;
        const QByteArray rest = doc.mid(lt, 9);
        qsizetype end = -1;
        if (rest.startsWith("<?")) {
            end = doc.indexOf("?>", lt);
            end = end < 0 ? -1 : end + 2;
        } else if (rest.startsWith("<!--")) {
            end = doc.indexOf("-->", lt);
            end = end < 0 ? -1 : end + 3;
        } else if (rest.startsWith("<!")) {
            int depth = 0;
            for (qsizetype k = lt; k < doc.size(); ++k) {
                const char c = doc[k];
                if (c == '[')
                    ++depth;
                else if (c == ']')
                    --depth;
                else if (c == '>' && depth <= 0) {
                    end = k + 1;
                    break;
                }
            }
        } else {
            qsizetype k = lt + 1;
            while (k < doc.size() && !std::strchr(" \t\r\n/>", doc[k]))
                ++k;
            return k > lt + 1 && k < doc.size() ? k : -1;
        }
        if (end < 0)
            return -1;
        i = end;
    }
    return -1;
}

bool stamp(const QString& path, QString* why)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        *why = in.errorString();
        return false;
    }
    QByteArray doc = in.readAll();
    in.close();
    if (!doc.contains("checksum")) {
        const qsizetype at = rootNameEnd(doc);
        if (at < 0) {
            *why = QStringLiteral("no root element");
            return false;
        }
        doc.insert(at, QByteArray(" checksum=\"") + foundation::kXmlChecksumConstant + '"');
    }
    if (!TKRSha256::stampXmlSHA256InData(doc)) {
        *why = QStringLiteral("the first \"checksum\" text is not followed by a 64-character value");
        return false;
    }
    return platform::writeFileAtomically(path, doc, why);
}

int usage()
{
    std::fputs("usage: vz_xml_checksum stamp|verify FILE...\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const bool stamping = std::strcmp(argv[1], "stamp") == 0;
    if (!stamping && std::strcmp(argv[1], "verify") != 0)
        return usage();
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        if (stamping) {
            QString why;
            if (!stamp(path, &why)) {
                std::fprintf(stderr, "%s: %s\n", argv[i], why.toLocal8Bit().constData());
                status = 2;
            }
        } else if (!TKRSha256::checkXmlSHA256(path)) {
            std::fprintf(stderr, "%s: checksum does not match\n", argv[i]);
            status = std::max(status, 1);
        }
    }
    return status;
}

#pragma once

#include "../FuzzEnvironment.h"

#include "foundation/TKRSha256.h"
#include "project/XmlSaxReader.h"

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

namespace fuzz {

// A section of a project file as its reader finds it: the input with its
// checksum stamped where it has room for one (so that the fuzzer reaches the
// parser, as a file written wrong would), opened at its start. The descriptor
// closes with this.
class SectionFile {
public:
    SectionFile(const QString& folder, const std::uint8_t* data, std::size_t size)
        : m_bytes(reinterpret_cast<const char*>(data), qsizetype(size))
    {
        TKRSha256::stampXmlSHA256InData(m_bytes);
        m_fd = ::open(qPrintable(scratchFile(folder, QStringLiteral("section"), m_bytes)), O_RDONLY | O_CLOEXEC);
    }
    ~SectionFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SectionFile(const SectionFile&) = delete;
    SectionFile& operator=(const SectionFile&) = delete;

    int fd() const { return m_fd; }
    quint64 size() const { return quint64(m_bytes.size()); }
    // Whether the section is one well-formed document to its end.
    bool isWholeDocument() const
    {
        struct Nothing : project::XmlSaxHandler {
            void startElement(std::string_view, project::XmlAttributes) override {}
        } nothing;
        return project::ParseXml(std::string_view(m_bytes.constData(), size_t(m_bytes.size())), nothing);
    }

private:
    QByteArray m_bytes;
    int m_fd = -1;
};

} // namespace fuzz

/*
 * Reads and writes whole INI files as nested maps of text. Reading decodes the bytes as UTF-8,
 * cuts the text into lines and gathers keys into one section at a time, which is stored when the
 * next header or the end of the text arrives. Writing builds the full text in memory and hands it
 * to an atomic file write. Both directions report failure through the return value, with details
 * in an optional FileError that is reset on success.
 */
#include "foundation/TKRUtils_ini.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QStringDecoder>

namespace {

void setError(foundation::FileError* error, int code, const QString& message)
{
    if (error)
        *error = {code, message};
}

bool isLineBreak(char16_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029 || c == 0x85; }

// Spaces and tabs: the white space around keys and values.
bool isBlank(QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; }

QString trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin).toString();
}

// The views point into the given text, so it must outlive the list; a temporary string must not be
// passed. A line break at the very end adds no empty last line.
QList<QStringView> lines(const QString& text)
{
    QList<QStringView> out;
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const char16_t c = all.at(i).unicode();
        if (!isLineBreak(c))
            continue;
        out.append(all.mid(start, i - start));
        // CR LF counts as one break: in "a\r\nb" the LF is skipped and the next line starts at
        // index 3, giving "a" and "b".
        if (c == '\r' && i + 1 < all.size() && all.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < all.size())
        out.append(all.mid(start));
    return out;
}

// Existence is checked first, so a missing file is reported as such whatever error QFile gave.
int readErrorCode(QFileDevice::FileError error, const QString& path)
{
    if (!QFile::exists(path))
        return foundation::FileError::ReadNoSuchFile;
    return error == QFileDevice::PermissionsError ? foundation::FileError::ReadNoPermission : foundation::FileError::ReadUnknown;
}

// Orders with any comparison, even one that is not a strict order (BoxItemCompare
// answers -1 both ways for two unnumbered names): an insertion sort never leaves
// the list's bounds whatever the comparison answers.
QStringList sortedWith(QStringList names, TKRUtils::TextComparison comparison)
{
    for (qsizetype i = 1; i < names.size(); ++i) {
        QString current = names.at(i);
        qsizetype j = i;
        // Only a negative answer moves a name, so names that compare equal keep their order.
        while (j > 0 && comparison(current, names.at(j - 1)) < 0) {
            names[j] = names.at(j - 1);
            --j;
        }
        names[j] = current;
    }
    return names;
}

} // namespace

std::optional<TKRUtils::IniDocument> TKRUtils::readWindowsIniFile(const QString& path, foundation::FileError* error)
{
    if (path.isEmpty()) {
        setError(error, foundation::FileError::InvalidFileName, QStringLiteral("No INI file path"));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, readErrorCode(file.error(), path), file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before a failure, so only the error state tells a partial
    // read from a complete one.
    if (file.error() != QFileDevice::NoError) {
        setError(error, foundation::FileError::ReadUnknown, file.errorString());
        return std::nullopt;
    }
    // Stateless: a character cut off by the end of the file is an error, not
    // state kept for more bytes that never come.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        setError(error, foundation::FileError::ReadInapplicableStringEncoding, QStringLiteral("%1 is not UTF-8 text").arg(path));
        return std::nullopt;
    }

    IniDocument document;
    std::optional<QString> sectionName; // none before the first section line
    IniSection section;
    for (QStringView line : lines(text)) {
        // A semicolon starts a comment only in the first column.
        if (line.isEmpty() || line.at(0) == QLatin1Char(';'))
            continue;
        if (line.at(0) == QLatin1Char('[')) {
            // Keys standing before the first header are dropped here, since no section name exists
            // yet. A repeated section that has keys replaces the earlier one as a whole; the two
            // are not merged.
            if (sectionName && !section.isEmpty())
                document.insert(*sectionName, section);
            // "[UNDO]" has six characters and yields the four after the bracket. A lone "[" opens
            // a section with an empty name.
            sectionName = line.size() < 2 ? QString() : line.mid(1, line.size() - 2).toString();
            section.clear();
            continue;
        }
        // The first equals sign splits the line, so "a=b=c" gives key "a" and value "b=c".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = trimmedBlanks(line.left(equals));
        QString value = trimmedBlanks(line.mid(equals + 1));
        // Quotes go after the trimming, so blanks inside them survive. The length test keeps a
        // single quote character from counting as both ends of a pair.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        section.insert(key, value);
    }
    // No header follows the last section, so it is stored here, even without keys: "[A]\n[B]\n"
    // yields only B.
    if (sectionName)
        document.insert(*sectionName, section);
    if (error)
        *error = {};
    return document;
}

bool TKRUtils::writeWindowsIniFile(const QString& path, const IniDocument& info, foundation::FileError* error,
                                   TextComparison sortMethod)
{
    QStringList names = info.keys();
    if (sortMethod)
        names = sortedWith(names, sortMethod);
    QString text;
    for (const QString& name : names) {
        text += QLatin1Char('[') + name + QLatin1String("]\n");
        // The map keeps its keys in plain text order already.
        const IniSection section = info.value(name);
        // The blanks around the equals sign are for readability; readWindowsIniFile trims them
        // away again.
        for (auto it = section.begin(); it != section.end(); ++it)
            text += it.key() + QLatin1String(" = ") + it.value() + QLatin1Char('\n');
    }

    // Written beside the file and renamed over it: a failed write leaves the old file.
    if (!platform::writeFileAtomically(path, text.toUtf8())) {
        setError(error, foundation::FileError::WriteInvalidFileName, QStringLiteral("Cannot write %1").arg(path));
        return false;
    }
    if (error)
        *error = {};
    return true;
}

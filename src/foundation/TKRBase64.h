#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <memory>
#include <vector>

// Base64 (RFC 4648 alphabet, "=" padding, never a line break) of files and of
// data in memory. The files' codec works by table, four characters at a time;
// the chunking, the group handling and the file handling are the project
// files' own.

// Base64 of files, for images embedded in project files.
class TKRBase64 {
public:
    TKRBase64() = delete;

    // Decodes the base64 text file at input into the file at output.
    static bool DecodeBase64(const QString& input, const QString& output);
    // path without its last extension: where a base64 text file's decoded file goes.
    static QString getDecodingPath(const QString& path);
};

namespace foundation {

// Appends the file's base64 text to list in chunks of at most limit x 1024
// characters. A file that cannot be opened adds nothing and still succeeds;
// a read error fails, leaving the chunks already appended in the list.
bool EncodeBase64ToList(const QString& inputPath, QByteArrayList& list, quint32 limit);
// Moves the current chunk to the end of the list.
void DivisionBuffer(QByteArray& current, QByteArrayList& list);

// Where each chunk of a file of size bytes ends, as a byte offset, for a
// chunk limit of limit x 1024 characters: the layout EncodeBase64ToList gives
// (the file read in blocks of limit x 768 bytes, at most 48 KB, a chunk taking
// whole blocks while they fit, the last one the rest). Empty for no bytes or
// a limit of 0.
std::vector<qint64> Base64ChunkEnds(qint64 size, quint32 limit);
// Writes the base64 of length bytes to out: 4 x ceil(length / 3) characters.
void EncodeBase64Block(const char* bytes, qsizetype length, char* out);

// Decodes base64 text handed over piece by piece into a file, as DecodeBase64
// does with the whole text: the file appears complete at finish(), or not at
// all. The decoded file is a cache copy of text kept elsewhere: it is not
// synced to the disk.
class Base64FileDecoder {
public:
    explicit Base64FileDecoder(const QString& outputPath);
    ~Base64FileDecoder();
    Base64FileDecoder(const Base64FileDecoder&) = delete;
    Base64FileDecoder& operator=(const Base64FileDecoder&) = delete;

    void feed(const char* text, qsizetype length);
    // True when some text came and every byte was written; otherwise the
    // output path is left as it was.
    bool finish();
    // Drops what was decoded; the output path is left as it was.
    void cancel();

private:
    struct State;
    std::unique_ptr<State> m_state;
};
// Decode text (whole, or in chunks taken as one text) into the file at
// outputPath, replacing it. Four characters of the alphabet or "=" make a
// group; any other character is skipped, wherever a chunk ends. The characters
// of an unfinished last group are dropped. False for empty input or when the
// file could not be written completely.
bool DecodeBase64(const QByteArray& text, const QString& outputPath);
bool DecodeBase64FromList(const QByteArrayList& list, const QString& outputPath);
bool DecodeBase64FromFile(const QString& inputPath, const QString& outputPath);
// A character's value: 0-63 for the alphabet, 64 for "=", -1 for any other.
int FindIndexInB64(char c);

// In memory: exactly 4 x ceil(length / 3) characters.
QByteArray base64Encode(const char* bytes, qint64 length);
// Skips every character outside the alphabet (line breaks, blanks, "="); a
// rest of two or three values gives one or two bytes. length -1: NUL-terminated.
QByteArray base64Decode(const char* text, qint64 length = -1);

} // namespace foundation

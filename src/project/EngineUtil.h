#pragma once

#include <QtGlobal>

#include <string>
#include <string_view>
#include <vector>

class ColorRGB;

// The engine's path, file, folder and colour helpers. Paths are UTF-8 texts.
//
//   Util::GetProjectName("/a/b/summer.trip.vd2")  ->  "summer.trip"
//   Util::GetFolderPath("/a/b/summer.vd2")        ->  "/a/b"
//   Util::ConvColor2COLORREF("FF8000")            ->  0x0080FF
//   getColorRef(ColorRGB(255, 128, 0))            ->  0x0080FF
//
// A colour reference packs red into bits 0-7, green into 8-15 and blue into
// 16-23; page XML writes the same colour as six hex digits, red first.
namespace project {

// How a book's images travel, as the engine keeps it in memory (files store
// other codes); -1 until a reader decides.
inline constexpr qint32 kModeSingleFile = 1;
inline constexpr qint32 kModePageSplit = 2;
inline constexpr qint32 kModeLinked = 3;
inline constexpr qint32 kModePackaged = 4;

namespace Util {

// The text after the last "/" (all of it without one), cut before its last "."
// (kept whole without one).
std::string GetProjectName(std::string_view path);
// The text before the last "/"; all of it without one.
std::string GetFolderPath(std::string_view path);
// Equal without regard to ASCII case.
bool CompareNoCase(std::string_view text, std::string_view other);
// The text after the last "/"; all of it without one.
std::string LastPathComponent(std::string_view path);
// The file name's extension with its dot ("/a.b/c.JPG" -> ".JPG"); empty when
// the name has no dot.
std::string PathExtension(std::string_view path);
// The path relative to the user root ("/Mask/a.png") when it lies below it
// (at a folder boundary), else the path as it is.
std::string WithoutUserRoot(const std::string& path);
// The 0-based position of the path in the list, looked up without regard to
// ASCII case; a path not yet there is appended first.
size_t PositionInPathList(std::vector<std::string>& list, const std::string& path);
// The open book's save mode, as the image writers compare it with the
// engine's; -1 when no book is open.
int OpenAlbumSaveMode();
// Copies source over target. An existing target (file or folder) is made
// writable and removed only once the copy stands complete beside it, so a
// failed copy leaves it as it was; false when the copy or the removal fails.
// The flag changes nothing.
bool CopyFile(const std::string& source, const std::string& target, bool flag = false);
// Replaces whatever is at the path (made writable first) by an empty file;
// false when it is not created.
bool CreateFile(const std::string& path);
// Six hex digits, red first, as a colour reference; 0 for a text of any other
// length. Each pair is read until its first non-hex character ("zz" is 0).
quint32 ConvColor2COLORREF(std::string_view text);

} // namespace Util

// Files up to format version 8 numbered the covers of the book type "bdp"
// otherwise: whether a file of the version read into a book of the type does.
bool UsesOldCoverNumbers(int formatVersion, std::string_view bookTypeCode);
// The page file ID of such an old cover as the book of the size code numbers
// it now (ASCII case ignored, the first match applies); any other ID as it is.
std::string RenumberedOldCover(std::string_view sizeCode, const std::string& pageFileId);

// Folders of the user root, without a trailing "/": kinds 1, 2 and 4 the cache
// folder (scratch files, thumbnails, restored images), 3 the sloppy-border
// folder; any other kind the empty text.
std::string GetUserDirectory(int kind);

// The colour as a colour reference: the low byte of each channel.
quint32 getColorRef(const ColorRGB& color);

// Where a packaged image named in a file lies: folderPath (the folder of the
// file being read) followed by value ("/<project>/Picture/a.jpg"). Empty when
// value is empty, does not begin with "/" or has a ".." component: a file may
// only name images below its own folder, never the user's other files.
std::string packagedImagePath(std::string_view folderPath, std::string_view value);
// Where a linked image named relative to the user root lies: the user root
// followed by value. Writers keep the full path of an image outside the user
// root, so when that joined path does not exist and value is itself an
// existing absolute path, value. Empty for an empty value.
std::string linkedImagePath(std::string_view value);

} // namespace project

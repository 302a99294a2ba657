#pragma once

#include <string>
#include <string_view>

// How the readers of page and set documents turn an image payload into a
// plain file of the cache folder. Every restored image gets a file of its own,
// named by a new UUID, so two entries never share one even for the same image.
namespace project {

// A new cache file path (nothing is created) whose extension is that of the
// file name in nameForExtension: from its last "." on, unless that "." starts
// the name; a folder of the path never gives one.
std::string newCacheFile(std::string_view nameForExtension);
// Decodes the base64 text into the file; a failure leaves the path without a
// file, which the image's holder then shows as missing.
void decodeBase64Into(std::string_view base64, const std::string& path);
// A new cache copy of the packaged image named by value below folderPath
// (packagedImagePath); empty when value leads out of that folder or the copy
// fails.
std::string copyPackagedToCache(const std::string& folderPath, std::string_view value,
                                std::string_view nameForExtension);

} // namespace project

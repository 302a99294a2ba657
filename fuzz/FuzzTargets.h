#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// The fuzz targets: each takes one input as the reader it exercises takes it
// from outside (a file's bytes, a section, a stored value) and checks what
// that reader promises beyond not crashing. A broken promise ends the process
// through fuzz::fail, so that the fuzzer keeps the input and a saved
// reproducer fails its test.
namespace fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

int updateArchive(const std::uint8_t* data, std::size_t size);
int imageInfo(const std::uint8_t* data, std::size_t size);
int templateCache(const std::uint8_t* data, std::size_t size);
int layoutSetRename(const std::uint8_t* data, std::size_t size);
int autolayoutOptions(const std::uint8_t* data, std::size_t size);
int decorationSet(const std::uint8_t* data, std::size_t size);
int organizerSet(const std::uint8_t* data, std::size_t size);
int pageDocument(const std::uint8_t* data, std::size_t size);
int pageCache(const std::uint8_t* data, std::size_t size);
int orderForm(const std::uint8_t* data, std::size_t size);

// The target of that name ("update-archive", ...); null for another name.
// Only the reproducer program has the table (FuzzTargets.cpp): a libFuzzer
// binary is made of its one target.
Target target(const QString& name);

// Ends the process with the broken promise.
[[noreturn]] void fail(const char* what);

} // namespace fuzz

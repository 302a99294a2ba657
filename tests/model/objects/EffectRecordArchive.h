#pragma once

#include "model/objects/Channelmixer.h"
#include "model/objects/ImageEffect.h"
#include "platform/KeyedArchive.h"

#include <gtest/gtest.h>

namespace effectrecords {

// The record archived and read back, as a keyed archive carries it.
template <typename T>
T roundTrip(const T& record)
{
    platform::ArchiveEncoder coder(T::kClassName);
    record.encodeWithCoder(coder);
    const auto decoder = platform::ArchiveDecoder::fromData(coder.encodedData(),
                                                            {ImageEffect::kClassName, Channelmixer::kClassName});
    EXPECT_TRUE(decoder);
    return T::initWithCoder(decoder ? *decoder : platform::ArchiveDecoder());
}

} // namespace effectrecords

// The entry points of one libFuzzer binary; VZ_FUZZ_FUNCTION is its target's
// function in FuzzTargets.h.
#include "FuzzEnvironment.h"
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::prepareEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::VZ_FUZZ_FUNCTION(data, size);
}

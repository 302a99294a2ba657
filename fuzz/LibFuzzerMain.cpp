// The entry points of one libFuzzer binary; VZ_FUZZ_TARGET names its target.
#include "FuzzEnvironment.h"
#include "FuzzTargets.h"

#include <cstdlib>

namespace {

fuzz::Target g_target = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::prepareEnvironment(argc, argv);
    g_target = fuzz::target(QStringLiteral(VZ_FUZZ_TARGET));
    if (!g_target)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return g_target(data, size);
}

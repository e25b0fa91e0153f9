// The processor checks behind EnginePaths, and the paths the engine takes.
#include "engine/Processor.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace BoolOperate {
namespace detail {

namespace {

EnginePaths Detect()
{
    EnginePaths paths;
    paths.Sse2 = KARNOVA_SSE2 != 0;
#if KARNOVA_X86_FEATURES
    /* the check may run among the static initialisers, before the processor
       data is filled in: ask for it first */
    __builtin_cpu_init();
    paths.Bmi2 = __builtin_cpu_supports("bmi2");
    paths.Avx2 = paths.Bmi2 && __builtin_cpu_supports("avx2");
#endif
#if defined(__linux__) && defined(MREMAP_MAYMOVE)
    paths.Remap = true;
#if defined(MADV_HUGEPAGE)
    paths.HugePages = true;
#endif
#endif
    return paths;
}

EnginePaths &Taken()
{
    static EnginePaths paths = AvailablePaths();
    return paths;
}

} // namespace

EnginePaths AvailablePaths()
{
    static const EnginePaths available = Detect();
    return available;
}

const EnginePaths &CurrentPaths()
{
    return Taken();
}

EnginePaths SetPaths(const EnginePaths &paths)
{
    const EnginePaths available = AvailablePaths();
    const EnginePaths before = Taken();
    EnginePaths &taken = Taken();
    taken.Sse2 = paths.Sse2 && available.Sse2;
    taken.Bmi2 = paths.Bmi2 && available.Bmi2;
    taken.Avx2 = paths.Avx2 && available.Avx2;
    taken.HugePages = paths.HugePages && available.HugePages;
    taken.Remap = paths.Remap && available.Remap;
    taken.MapFrom = paths.MapFrom;
    return before;
}

} // namespace detail
} // namespace BoolOperate

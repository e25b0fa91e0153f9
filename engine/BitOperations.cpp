// The bit packing by the BMI2 instructions, compiled for that instruction
// set alone so that the rest of the engine runs on any x86-64 processor.
// Elsewhere they fall back on the plain loops (and are never chosen).
#include "engine/BitOperations.h"

#if KARNOVA_X86_FEATURES
#include <immintrin.h>
#endif

namespace BoolOperate {
namespace detail {

#if KARNOVA_X86_FEATURES

__attribute__((target("bmi2"))) uint64_t CompressBmi2(uint64_t value, uint64_t mask)
{
    return _pext_u64(value, mask);
}

__attribute__((target("bmi2"))) uint64_t DepositBmi2(uint64_t packed, uint64_t mask)
{
    return _pdep_u64(packed, mask);
}

#else

uint64_t CompressBmi2(uint64_t value, uint64_t mask)
{
    return CompressPlain(value, mask);
}

uint64_t DepositBmi2(uint64_t packed, uint64_t mask)
{
    return DepositPlain(packed, mask);
}

#endif

} // namespace detail
} // namespace BoolOperate

// What the engine asks of the compiler, the processor and the system, in one
// place. The scan of a text for separators, the bit packing, the meetings of
// the truth-table pass and the large buffers each have a fast path for a
// processor feature or a kernel service and a plain path that gives the same
// results on any machine; EnginePaths says which ones the engine takes. It
// starts with every fast path this machine has, and tests set it to run the
// plain paths too.
#pragma once

#include <cstddef>

/* compiler built-ins, where the compiler has them */
#if defined(__has_builtin)
#define KARNOVA_HAS_BUILTIN(name) __has_builtin(name)
#else
#define KARNOVA_HAS_BUILTIN(name) 0
#endif

/* a function whose result depends on its arguments alone and that reads
   and writes no memory: callers keep what they hold in registers across it */
#if defined(__GNUC__) || defined(__clang__)
#define KARNOVA_CONST_FUNCTION __attribute__((const))
#else
#define KARNOVA_CONST_FUNCTION
#endif

/* a function that is never inlined: kept out of hot loops that take
   another path almost always */
#if defined(__GNUC__) || defined(__clang__)
#define KARNOVA_NOINLINE __attribute__((noinline))
#else
#define KARNOVA_NOINLINE
#endif

/* x86-64 feature checks, target attributes and <immintrin.h> (GCC, clang) */
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KARNOVA_X86_FEATURES 1
#else
#define KARNOVA_X86_FEATURES 0
#endif

/* SSE2 intrinsics (<emmintrin.h>) with the GCC and clang built-ins beside them */
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define KARNOVA_SSE2 1
#else
#define KARNOVA_SSE2 0
#endif

namespace BoolOperate {
namespace detail {

/// \brief The paths the engine takes: each fast path on (true) or its plain
/// path. The results are the same on every path.
struct EnginePaths {
    /// Scans texts for separators sixteen characters at a time with SSE2
    /// (else one at a time).
    bool Sse2 = false;
    /// Packs and spreads bits with the BMI2 instructions pext and pdep
    /// (else a loop over the mask's bits).
    bool Bmi2 = false;
    /// Meets eight entries at a time in the truth-table pass with AVX2
    /// (the processor must have BMI2 as well).
    bool Avx2 = false;
    /// Asks the kernel for huge pages behind mapped large buffers.
    bool HugePages = false;
    /// Maps large buffers from the kernel and grows them in place (mremap)
    /// (else they come from malloc and grow by realloc).
    bool Remap = false;
    /// The size in bytes from which a large buffer is mapped, when Remap is on.
    size_t MapFrom = size_t(1) << 21;
};

/// \brief Every fast path that this processor and system offer.
EnginePaths AvailablePaths();

/// \brief The paths the engine takes now (AvailablePaths() at start).
const EnginePaths &CurrentPaths();

/// \brief Takes \p paths, each fast path only where AvailablePaths() has it;
/// returns the paths taken before. Not to be called while a simplification runs.
EnginePaths SetPaths(const EnginePaths &paths);

/// \brief Asks for the cache line at \p address to be written soon (a hint;
/// nothing where the compiler has no prefetch built-in).
inline void PrefetchForWrite(const void *address)
{
#if KARNOVA_HAS_BUILTIN(__builtin_prefetch) || defined(__GNUC__)
    __builtin_prefetch(address, 1);
#else
    (void)address;
#endif
}

} // namespace detail
} // namespace BoolOperate

// Bit operations on 64-bit words: counting, hashing, and packing the bits
// under a mask to the low bits and back, with the plain form of each beside
// the processor's instruction.
#pragma once

#include "engine/Processor.h"

#include <cstddef>
#include <cstdint>

namespace BoolOperate {
namespace detail {

/// \brief A mixer that lets every bit of \p h reach every bit of the result.
inline uint64_t Mix(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

/// \brief The hash of a one-word cube: short latency for the many probes, and
/// every bit of both words reaches the low bits that pick a slot.
inline uint64_t OneWordHash(uint64_t care, uint64_t value)
{
    const uint64_t h = (care + value * 0xc2b2ae3d27d4eb4fULL) * 0x9e3779b97f4a7c15ULL;
    return h ^ (h >> 32);
}

/// \brief The number of set bits: the processor's instruction where the
/// build targets one, else the plain count.
inline int BitCount(uint64_t x)
{
#if defined(__POPCNT__) || defined(__aarch64__)
    return __builtin_popcountll(x);
#endif
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

/// \brief The number of set bits in \p count words.
inline int BitCount(const uint64_t *words, size_t count)
{
    int n = 0;
    for (size_t w = 0; w < count; ++w)
        n += BitCount(words[w]);
    return n;
}

/// \brief The number of bits up to the highest set one (0 for 0).
inline int BitWidth(uint64_t x)
{
    int w = 0;
    while (x != 0) {
        ++w;
        x >>= 1;
    }
    return w;
}

/// \brief The bits of \p value under \p mask, packed to the low bits, one
/// mask bit at a time. Not inlined: the loops that pack bits stay small for
/// the BMI2 path.
KARNOVA_NOINLINE inline uint64_t CompressPlain(uint64_t value, uint64_t mask)
{
    uint64_t out = 0;
    int r = 0;
    for (uint64_t bits = mask; bits != 0; bits &= bits - 1, ++r)
        if (value & bits & (~bits + 1))
            out |= uint64_t(1) << r;
    return out;
}

/// \brief The inverse of CompressPlain: the low bits of \p packed spread over
/// \p mask. Not inlined, like CompressPlain.
KARNOVA_NOINLINE inline uint64_t DepositPlain(uint64_t packed, uint64_t mask)
{
    uint64_t out = 0;
    int r = 0;
    for (uint64_t bits = mask; bits != 0; bits &= bits - 1, ++r)
        if (packed & (uint64_t(1) << r))
            out |= bits & (~bits + 1);
    return out;
}

/// \brief CompressPlain by the BMI2 instruction pext; only for processors
/// that have it (EnginePaths::Bmi2).
KARNOVA_CONST_FUNCTION uint64_t CompressBmi2(uint64_t value, uint64_t mask);
/// \brief DepositPlain by the BMI2 instruction pdep; only for processors
/// that have it (EnginePaths::Bmi2).
KARNOVA_CONST_FUNCTION uint64_t DepositBmi2(uint64_t packed, uint64_t mask);

/// \brief CompressBmi2 when \p bmi2, else CompressPlain.
inline uint64_t Compress(uint64_t value, uint64_t mask, bool bmi2)
{
    return bmi2 ? CompressBmi2(value, mask) : CompressPlain(value, mask);
}

/// \brief DepositBmi2 when \p bmi2, else DepositPlain.
inline uint64_t Deposit(uint64_t packed, uint64_t mask, bool bmi2)
{
    return bmi2 ? DepositBmi2(packed, mask) : DepositPlain(packed, mask);
}

} // namespace detail
} // namespace BoolOperate

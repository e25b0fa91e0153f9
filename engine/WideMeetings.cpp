// The meetings of the truth-table pass eight entries at a time, with the
// AVX2 and BMI2 instructions. Compiled for those instruction sets alone and
// called only where the processor has them (EnginePaths::Avx2); elsewhere
// the truth-table pass meets one entry at a time.
#include "engine/TruthTablePass.h"

#if KARNOVA_X86_FEATURES

#include <immintrin.h>

#include <cstring>
#include <limits>

namespace BoolOperate {
namespace detail {

namespace {

/// Marks the eight entries at \p marks whose bits are set in \p bits
/// (bit i for marks[i]) with the merged mark, the value 1.
__attribute__((target("avx2,bmi2"))) inline void OrMarks8(uint8_t *marks, unsigned bits)
{
    uint64_t word;
    std::memcpy(&word, marks, 8);
    word |= _pdep_u64(bits, 0x0101010101010101ULL);
    std::memcpy(marks, &word, 8);
}

/// The lanes that hold an item.
__attribute__((target("avx2,bmi2"))) inline unsigned HeldLanes(__m256i v)
{
    const __m256i none = _mm256_set1_epi32(-1);
    return ~static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(v, none)))) & 0xffu;
}

/// Eight meetings: pairs (x, y) with the terms without the place at z.
/// Lowers the keys at key[0..7] and returns the masks of the lanes whose
/// x, y and z took part.
__attribute__((target("avx2,bmi2"))) inline void MeetEight(__m256i x, __m256i y, const uint32_t *z, uint64_t *key,
                                                           unsigned &xMet, unsigned &yMet, unsigned &zMet)
{
    const __m256i none = _mm256_set1_epi32(-1);
    const __m256i zz = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(z));
    const __m256i low = _mm256_min_epu32(x, y);
    const __m256i high = _mm256_max_epu32(x, y);
    const __m256i lowest = _mm256_min_epu32(low, zz);
    const __m256i second = _mm256_min_epu32(high, _mm256_max_epu32(low, zz));
    const __m256i unmet = _mm256_cmpeq_epi32(second, none);
    /* a lane that did not meet gives the key NoKey: all bits set */
    const __m256i pivot = _mm256_or_si256(lowest, unmet);
    const __m256i k01 = _mm256_unpacklo_epi32(second, pivot); // keys 0 1 | 4 5
    const __m256i k23 = _mm256_unpackhi_epi32(second, pivot); // keys 2 3 | 6 7
    const __m256i sign = _mm256_set1_epi64x(std::numeric_limits<int64_t>::min());
    __m256i *const at = reinterpret_cast<__m256i *>(key);
    for (int half = 0; half < 2; ++half) {
        const __m256i k = half == 0 ? _mm256_permute2x128_si256(k01, k23, 0x20) : _mm256_permute2x128_si256(k01, k23, 0x31);
        const __m256i old = _mm256_loadu_si256(at + half);
        const __m256i greater = _mm256_cmpgt_epi64(_mm256_xor_si256(old, sign), _mm256_xor_si256(k, sign));
        _mm256_storeu_si256(at + half, _mm256_blendv_epi8(old, k, greater));
    }
    const unsigned met = ~static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(unmet))) & 0xffu;
    xMet = met & HeldLanes(x);
    yMet = met & HeldLanes(y);
    zMet = met & HeldLanes(zz);
}

} // namespace

__attribute__((target("avx2,bmi2"))) void TruthTablePass::MeetGroupWide(uint32_t *first, uint8_t *marks,
                                                                         uint64_t *key, size_t base, int bits,
                                                                         const size_t *smallerBases)
{
    const size_t size = size_t(1) << bits;
    const uint32_t *const g = first + base;
    uint8_t *const mg = marks + base;
    for (int r = 0; r < bits; ++r) {
        const size_t bit = size_t(1) << r;
        const uint32_t *const s = first + smallerBases[r];
        uint8_t *const ms = marks + smallerBases[r];
        uint64_t *const ks = key + smallerBases[r];
        unsigned xMet, yMet, zMet;
        if (r < 3) {
            /* the pairs lie within blocks of sixteen entries: x takes the
               entries without bit r, y those with it */
            static const uint32_t Order[3][8] = {{0, 2, 4, 6, 1, 3, 5, 7}, {0, 1, 4, 5, 2, 3, 6, 7},
                                                 {0, 1, 2, 3, 4, 5, 6, 7}};
            static const unsigned XPlaces[3] = {0x5555u, 0x3333u, 0x0f0fu};
            const __m256i order = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(Order[r]));
            for (size_t q = 0; q < size / 16; ++q) {
                const __m256i g0 = _mm256_permutevar8x32_epi32(
                    _mm256_loadu_si256(reinterpret_cast<const __m256i *>(g + 16 * q)), order);
                const __m256i g1 = _mm256_permutevar8x32_epi32(
                    _mm256_loadu_si256(reinterpret_cast<const __m256i *>(g + 16 * q + 8)), order);
                MeetEight(_mm256_permute2x128_si256(g0, g1, 0x20), _mm256_permute2x128_si256(g0, g1, 0x31),
                          s + 8 * q, ks + 8 * q, xMet, yMet, zMet);
                const unsigned block = _pdep_u32(xMet, XPlaces[r]) | _pdep_u32(yMet, ~XPlaces[r] & 0xffffu);
                OrMarks8(mg + 16 * q, block & 0xffu);
                OrMarks8(mg + 16 * q + 8, block >> 8);
                OrMarks8(ms + 8 * q, zMet);
            }
            continue;
        }
        for (size_t high = 0; high < size; high += 2 * bit)
            for (size_t low = 0; low < bit; low += 8) {
                const size_t e0 = high + low;
                const size_t j = (high >> 1) + low;
                MeetEight(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(g + e0)),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i *>(g + e0 + bit)), s + j, ks + j, xMet,
                          yMet, zMet);
                OrMarks8(mg + e0, xMet);
                OrMarks8(mg + e0 + bit, yMet);
                OrMarks8(ms + j, zMet);
            }
    }
}

} // namespace detail
} // namespace BoolOperate

#endif

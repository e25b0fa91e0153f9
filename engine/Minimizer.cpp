#include "Minimizer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cassert>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>

namespace BoolOperate {
namespace detail {

namespace {

constexpr uint32_t NoId = std::numeric_limits<uint32_t>::max();
const char *const SourceFile = "engine/Minimizer.cpp";

uint64_t Mix(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

/// The hash of a one-word cube: short latency for the many probes, and
/// every bit of both words reaches the low bits that pick a slot.
inline uint64_t OneWordHash(uint64_t care, uint64_t value)
{
    const uint64_t h = (care + value * 0xc2b2ae3d27d4eb4fULL) * 0x9e3779b97f4a7c15ULL;
    return h ^ (h >> 32);
}

/// The number of set bits (without relying on a popcount instruction).
inline int BitCount(uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

int Popcount(const uint64_t *words, size_t count)
{
    int n = 0;
    for (size_t w = 0; w < count; ++w)
        n += BitCount(words[w]);
    return n;
}

/// A set of cubes of one width. A cube is a care mask followed by a value
/// mask, W words each: a place k is present when bit k of the care mask is
/// set, and then plain when bit k of the value mask is set. Cubes are stored
/// flat, numbered in the order of insertion, and found by an open-addressing
/// hash table on their contents. FixedW is the width when known at compile
/// time, 0 when it is only known at run time.
template <size_t FixedW>
class CubeSet {
public:
    explicit CubeSet(size_t words, size_t expected = 0) : FWords(FixedW ? FixedW : words)
    {
        size_t capacity = 64;
        while (capacity < 2 * expected)
            capacity *= 2;
        FData.reserve(expected * Stride());
        Rehash(capacity);
    }

    size_t Words() const { return FixedW ? FixedW : FWords; }
    size_t Stride() const { return 2 * Words(); }
    uint32_t Size() const { return FCount; }
    const uint64_t *Cube(uint32_t id) const { return &FData[static_cast<size_t>(id) * Stride()]; }

    uint32_t Find(const uint64_t *cube) const
    {
        const uint64_t h = Hash(cube);
        const uint32_t tag = static_cast<uint32_t>(h >> 32);
        for (size_t slot = h & FMask;; slot = (slot + 1) & FMask) {
            const uint64_t entry = FSlots[slot];
            if (entry == 0)
                return NoId;
            const uint32_t id = static_cast<uint32_t>(entry) - 1;
            if (static_cast<uint32_t>(entry >> 32) == tag && Equal(Cube(id), cube))
                return id;
        }
    }

    /// The id of the cube, and whether it was added now.
    std::pair<uint32_t, bool> Insert(const uint64_t *cube)
    {
        const uint64_t h = Hash(cube);
        const uint32_t tag = static_cast<uint32_t>(h >> 32);
        size_t slot = h & FMask;
        for (;; slot = (slot + 1) & FMask) {
            const uint64_t entry = FSlots[slot];
            if (entry == 0)
                break;
            const uint32_t id = static_cast<uint32_t>(entry) - 1;
            if (static_cast<uint32_t>(entry >> 32) == tag && Equal(Cube(id), cube))
                return {id, false};
        }
        if (FCount >= NoId - 1)
            RaiseAssertion("Range check error: more than 4294967294 product terms in a pass.\n\r\n\r", SourceFile,
                           __LINE__);
        const uint32_t id = FCount++;
        FData.insert(FData.end(), cube, cube + Stride());
        FSlots[slot] = (static_cast<uint64_t>(tag) << 32) | (static_cast<uint64_t>(id) + 1);
        if (2 * static_cast<size_t>(FCount) > FMask)
            Rehash(2 * (FMask + 1));
        return {id, true};
    }

private:
    uint64_t Hash(const uint64_t *cube) const
    {
        if constexpr (FixedW == 1)
            return OneWordHash(cube[0], cube[1]);
        uint64_t h = 0x243f6a8885a308d3ULL;
        for (size_t s = 0; s < Stride(); ++s)
            h = Mix(h ^ cube[s]);
        return h;
    }

    bool Equal(const uint64_t *a, const uint64_t *b) const
    {
        for (size_t s = 0; s < Stride(); ++s)
            if (a[s] != b[s])
                return false;
        return true;
    }

    void Rehash(size_t capacity)
    {
        FSlots.assign(capacity, 0);
        FMask = capacity - 1;
        for (uint32_t id = 0; id < FCount; ++id) {
            const uint64_t h = Hash(Cube(id));
            size_t slot = h & FMask;
            while (FSlots[slot] != 0)
                slot = (slot + 1) & FMask;
            FSlots[slot] = ((h >> 32) << 32) | (static_cast<uint64_t>(id) + 1);
        }
    }

    size_t FWords;
    std::vector<uint64_t> FData;
    std::vector<uint64_t> FSlots; // tag in the high half, id + 1 in the low half; 0 = empty
    size_t FMask = 0;
    uint32_t FCount = 0;
};

/// The cubes of a one-word set, for the many lookups of a pass: each slot
/// holds the cube itself beside its id, and the table is kept at most a
/// quarter full, so that a lookup mostly reads one slot.
class OneWordIndex {
public:
    explicit OneWordIndex(const CubeSet<1> &set)
    {
        size_t capacity = 64;
        while (capacity < 4 * static_cast<size_t>(set.Size()))
            capacity *= 2;
        FSlots.assign(capacity, Slot{0, 0, NoId});
        FMask = capacity - 1;
        for (uint32_t id = 0; id < set.Size(); ++id) {
            const uint64_t *cube = set.Cube(id);
            size_t slot = Hash(cube[0], cube[1]) & FMask;
            while (FSlots[slot].Id != NoId)
                slot = (slot + 1) & FMask;
            FSlots[slot] = {cube[0], cube[1], id};
        }
    }

    uint32_t Find(uint64_t care, uint64_t value) const
    {
        for (size_t slot = Hash(care, value) & FMask;; slot = (slot + 1) & FMask) {
            const Slot &s = FSlots[slot];
            if (s.Id == NoId || (s.Care == care && s.Value == value))
                return s.Id;
        }
    }

private:
    struct Slot {
        uint64_t Care;
        uint64_t Value;
        uint32_t Id;
    };

    static uint64_t Hash(uint64_t care, uint64_t value) { return OneWordHash(care, value); }

    std::vector<Slot> FSlots;
    size_t FMask = 0;
};

/// A working term of a pass: a cube of the pass's set (ordinary products),
/// or a term that takes no part in merging (negated products,
/// contradictions), kept as it is.
struct Item {
    uint32_t Cube = NoId;
    uint32_t Passive = NoId;
    int16_t Spare = 0;
    bool Fresh = true; // merged in the last pass, or loaded: not yet compared with the others
};

/// What one pass over the working terms found.
struct PassFindings {
    std::vector<uint32_t> Produced;      // merged terms in the order of their first pair (ids in the next set)
    std::vector<int16_t> ProducedSpare;  // the partner's Spare of that first pair
    std::vector<bool> CubeMerged;        // per cube of the current set: took part in a merge
    bool AnyMerge = false;
    bool AllTrue = false;                // a single literal met its complement
};

/// Unmerged terms that take no part in merging join the next generation
/// once each (a negated product and an ordinary term with the same states
/// are different terms), and only while they hold a literal.
class PassiveFilter {
public:
    bool operator()(const AndArray &term)
    {
        int32_t unused = -1;
        return FSeen.insert({term.Kind == KindNegated, term.Inputs}).second && CountLiterals(term, unused) != 0;
    }

private:
    std::set<std::pair<bool, TInputArray>> FSeen;
};

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("bmi2"))) uint64_t PextBmi2(uint64_t value, uint64_t mask)
{
    return _pext_u64(value, mask);
}
__attribute__((target("bmi2"))) uint64_t PdepBmi2(uint64_t value, uint64_t mask)
{
    return _pdep_u64(value, mask);
}
/* the checks run among the static initialisers, perhaps before the
   processor data is filled in: ask for it first */
bool CpuReady()
{
    __builtin_cpu_init();
    return true;
}
const bool HasBmi2 = CpuReady() && __builtin_cpu_supports("bmi2");
#else
uint64_t PextBmi2(uint64_t, uint64_t) { return 0; }
uint64_t PdepBmi2(uint64_t, uint64_t) { return 0; }
const bool HasBmi2 = false;
#endif

/// The meetings of one group of a dense pass, eight entries at a time, for
/// processors with AVX2 and BMI2: the same results as DenseMerger's
/// scalar loop (see there). Bits is at least 4. The marks set here are the
/// value 1, DenseMerger's merged mark.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
const bool HasWideMeetings = CpuReady() && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");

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

__attribute__((target("avx2,bmi2"))) void MeetGroupWide(uint32_t *first, uint8_t *marks, uint64_t *key, size_t base,
                                                       int bits, const size_t *smallerBases)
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
#else
const bool HasWideMeetings = false;
void MeetGroupWide(uint32_t *, uint8_t *, uint64_t *, size_t, int, const size_t *) {}
#endif

} // namespace

bool UseWideMeetings = HasWideMeetings;

namespace {

/// The bits of \p value under \p mask, packed to the low bits.
uint64_t Compress(uint64_t value, uint64_t mask)
{
    if (HasBmi2)
        return PextBmi2(value, mask);
    uint64_t out = 0;
    int r = 0;
    for (uint64_t bits = mask; bits != 0; bits &= bits - 1, ++r)
        if (value & bits & (~bits + 1))
            out |= uint64_t(1) << r;
    return out;
}

/// The inverse of Compress: the low bits of \p packed spread over \p mask.
uint64_t Deposit(uint64_t packed, uint64_t mask)
{
    if (HasBmi2)
        return PdepBmi2(packed, mask);
    uint64_t out = 0;
    int r = 0;
    for (uint64_t bits = mask; bits != 0; bits &= bits - 1, ++r)
        if (packed & (uint64_t(1) << r))
            out |= bits & (~bits + 1);
    return out;
}

/// Care masks numbered in the order of first insertion (open addressing).
class CareIndex {
public:
    CareIndex() : FSlots(64, Empty) {}

    uint32_t Size() const { return static_cast<uint32_t>(FCares.size()); }
    uint64_t Care(uint32_t id) const { return FCares[id]; }

    /// The number of the mask, and whether it is new.
    std::pair<uint32_t, bool> Insert(uint64_t care)
    {
        size_t mask = FSlots.size() - 1;
        size_t slot = Mix(care) & mask;
        for (; FSlots[slot] != Empty; slot = (slot + 1) & mask)
            if (FCares[FSlots[slot]] == care)
                return {FSlots[slot], false};
        const uint32_t id = Size();
        FCares.push_back(care);
        FSlots[slot] = id;
        if (2 * FCares.size() > mask) {
            std::vector<uint32_t> grown(2 * FSlots.size(), Empty);
            mask = grown.size() - 1;
            for (uint32_t g = 0; g < FCares.size(); ++g) {
                size_t at = Mix(FCares[g]) & mask;
                while (grown[at] != Empty)
                    at = (at + 1) & mask;
                grown[at] = g;
            }
            FSlots.swap(grown);
        }
        return {id, true};
    }

private:
    static constexpr uint32_t Empty = NoId;
    std::vector<uint32_t> FSlots;
    std::vector<uint64_t> FCares;
};

/// A growable array of plain elements for the large buffers of the dense
/// passes. Large blocks come straight from the kernel, asked to be backed by
/// huge pages, and grow in place (mremap): memory once touched is neither
/// copied nor handed back while the passes run. On a large truth table the
/// page faults of fresh memory would otherwise cost more than the passes.
/// Growing leaves the new elements uninitialised.
template <class T>
class BigBuffer {
    static_assert(std::is_trivially_copyable_v<T>, "BigBuffer holds plain elements");

public:
    BigBuffer() = default;
    BigBuffer(const BigBuffer &) = delete;
    BigBuffer &operator=(const BigBuffer &) = delete;
    ~BigBuffer() { Release(); }

    void swap(BigBuffer &other) noexcept
    {
        std::swap(FData, other.FData);
        std::swap(FSize, other.FSize);
        std::swap(FCapacity, other.FCapacity);
        std::swap(FMapped, other.FMapped);
    }

    size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    T *data() { return FData; }
    const T *data() const { return FData; }
    T &operator[](size_t i) { return FData[i]; }
    const T &operator[](size_t i) const { return FData[i]; }
    T *begin() { return FData; }
    T *end() { return FData + FSize; }
    const T *begin() const { return FData; }
    const T *end() const { return FData + FSize; }

    void clear() { FSize = 0; }
    void resize(size_t n)
    {
        reserve(n);
        FSize = n;
    }
    void assign(size_t n, const T &value)
    {
        resize(n);
        std::fill_n(FData, n, value);
    }
    void push_back(const T &value)
    {
        if (FSize == FCapacity)
            reserve(std::max<size_t>(16, FCapacity + FCapacity / 2));
        FData[FSize++] = value;
    }
    void reserve(size_t n)
    {
        if (n <= FCapacity)
            return;
        n = std::max(n, FCapacity + FCapacity / 4);
        if (n > (std::numeric_limits<size_t>::max() - Huge) / sizeof(T))
            throw std::bad_alloc();
        const size_t bytes = n * sizeof(T);
#if defined(__linux__)
        if (bytes >= Huge) {
            const size_t rounded = (bytes + Huge - 1) & ~(Huge - 1);
            void *block;
            if (FMapped) {
                block = mremap(FData, FCapacity * sizeof(T), rounded, MREMAP_MAYMOVE);
            } else {
                block = mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                if (block != MAP_FAILED && FSize != 0)
                    std::memcpy(block, FData, FSize * sizeof(T));
            }
            if (block == MAP_FAILED)
                throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
            madvise(block, rounded, MADV_HUGEPAGE);
#endif
            if (!FMapped)
                std::free(FData);
            FData = static_cast<T *>(block);
            FCapacity = rounded / sizeof(T);
            FMapped = true;
            return;
        }
#endif
        void *block = std::realloc(FData, bytes);
        if (block == nullptr)
            throw std::bad_alloc();
        FData = static_cast<T *>(block);
        FCapacity = n;
    }

private:
    static constexpr size_t Huge = size_t(1) << 21;

    void Release()
    {
#if defined(__linux__)
        if (FMapped) {
            munmap(FData, FCapacity * sizeof(T));
            return;
        }
#endif
        std::free(FData);
    }

    T *FData = nullptr;
    size_t FSize = 0;
    size_t FCapacity = 0;
    bool FMapped = false;
};

/// A working term of a dense pass: a cube of up to 32 places (care mask and
/// value bits), or a term that takes no part in merging, kept aside and
/// marked by an empty care mask with a value (its number + 1).
struct FlatItem {
    uint32_t Care = 0;
    uint32_t Value = 0;

    bool Passive() const { return Care == 0 && Value != 0; }
    uint32_t PassiveIndex() const { return Value - 1; }
    static FlatItem ForPassive(uint32_t index) { return {0, index + 1}; }
};

/// The working terms while dense passes run; Spare is kept per term only
/// when a term holds one.
struct FlatTerms {
    BigBuffer<FlatItem> Items;
    BigBuffer<int16_t> Spares;
    bool HasSpares = false;
};

/// The numbers of care masks within a pass: a direct table for few places,
/// a hash index otherwise.
class GroupNumbers {
public:
    void Start(size_t places)
    {
        for (uint32_t care : FUsed)
            FDirect[care] = NoId;
        FUsed.clear();
        FIndex = CareIndex();
        FUseDirect = places <= DirectPlaces;
        if (FUseDirect && FDirect.size() != (size_t(1) << places))
            FDirect.assign(size_t(1) << places, NoId);
    }

    /// The number of the mask (numbered from 0 in the order of first
    /// insertion), and whether it is new.
    std::pair<uint32_t, bool> Insert(uint64_t care)
    {
        if (!FUseDirect)
            return FIndex.Insert(care);
        uint32_t &slot = FDirect[care];
        if (slot != NoId)
            return {slot, false};
        slot = static_cast<uint32_t>(FUsed.size());
        FUsed.push_back(static_cast<uint32_t>(care));
        return {slot, true};
    }

private:
    static constexpr size_t DirectPlaces = 20;
    bool FUseDirect = false;
    std::vector<uint32_t> FDirect;
    std::vector<uint32_t> FUsed;
    CareIndex FIndex;
};

/// The merging pass for working sets that fill most of the cubes over their
/// care masks (as the merged generations of a truth table do). The cubes of
/// one care mask C are numbered by their value bits packed to |C| bits, so
/// that every partner of a cube is found by index arithmetic in a small
/// array: the opposite literal in the same array, the term without the
/// literal in the array of C without that place. Each group of terms that
/// differ in one place is met once; its merged term takes the first pair
/// of the group in (pivot, partner) order as its key, and the merged terms
/// are put in key order, which is the order of the pairwise comparison.
/// Every phase but one walks its arrays in order; the items' entries are
/// the one scatter.
class DenseMerger {
public:
    /// The largest arrays a pass may take for this many cubes.
    static size_t Limit(size_t cubes) { return 16 * cubes + 4096; }

    /// Whether the arrays for these care masks (and the masks one place
    /// smaller) stay within the limit.
    static bool Fits(const std::vector<uint64_t> &cares)
    {
        const size_t limit = Limit(cares.size());
        CareIndex masks;
        size_t total = 0;
        for (uint64_t care : cares) {
            if (!masks.Insert(care).second)
                continue;
            const int bits = BitCount(care);
            if (bits > MaxBits)
                return false;
            total += size_t(1) << bits;
            if (total > limit)
                return false;
        }
        const uint32_t present = masks.Size();
        for (uint32_t g = 0; g < present; ++g) {
            const uint64_t care = masks.Care(g);
            for (uint64_t bits = care; bits != 0; bits &= bits - 1)
                if (masks.Insert(care & ~(bits & (~bits + 1))).second) {
                    total += size_t(1) << (BitCount(care) - 1);
                    if (total > limit)
                        return false;
                }
        }
        return true;
    }

    /// One pass: \p terms becomes the next generation. Returns whether any
    /// pair merged; \p allTrue is set when a single literal met its
    /// complement. One pass, unless \p fits comes back false: then the arrays
    /// for these cubes would be too large, and \p terms is left as it was.
    bool Pass(FlatTerms &terms, size_t places, const std::vector<AndArray> &passive, bool &allTrue, bool &fits)
    {
        const BigBuffer<FlatItem> &items = terms.Items;
        const uint32_t n = static_cast<uint32_t>(items.size());

        /* groups: every care mask of a cube, and each of them without one
           place; an item's entry holds its group until the bases are known */
        FGroupNumbers.Start(places);
        std::vector<Group> &groups = FGroups;
        groups.clear();
        auto groupFor = [&](uint64_t care) {
            const auto [id, added] = FGroupNumbers.Insert(care);
            if (added)
                groups.push_back({care, BitCount(care), 0, 0});
            return id;
        };
        BigBuffer<uint32_t> &entryOf = FEntryOf;
        entryOf.resize(n);
        std::vector<uint32_t> &passives = FPassives;
        passives.clear();
        uint64_t lastCare = ~uint64_t(0);
        uint32_t lastGroup = NoId;
        for (uint32_t i = 0; i < n; ++i) {
            const FlatItem item = items[i];
            if (item.Passive()) {
                passives.push_back(i);
                entryOf[i] = NoId;
                continue;
            }
            if (item.Care != lastCare) {
                lastCare = item.Care;
                lastGroup = groupFor(item.Care);
            }
            entryOf[i] = lastGroup;
        }
        const size_t presentGroups = groups.size();
        std::vector<uint32_t> &smaller = FSmaller; // per present group, per place: the group without it
        smaller.clear();
        for (size_t g = 0; g < presentGroups; ++g) {
            groups[g].Smaller = smaller.size();
            const uint64_t care = groups[g].Care;
            for (uint64_t bits = care; bits != 0; bits &= bits - 1)
                smaller.push_back(groupFor(care & ~(bits & (~bits + 1))));
        }
        size_t total = 0;
        for (Group &g : groups) {
            if (g.Bits > MaxBits) {
                fits = false;
                return false;
            }
            g.Base = total;
            total += size_t(1) << g.Bits;
        }
        if (total > Limit(n) || total >= NoId) {
            fits = false;
            return false;
        }
        for (uint32_t i = 0; i < n; ++i)
            if (entryOf[i] != NoId) {
                const Group &g = groups[entryOf[i]];
                entryOf[i] = static_cast<uint32_t>(g.Base + Compress(items[i].Value, g.Care));
            }

        /* the first item of every cube; an equal term met later merges with
           it into the partner's copy unchanged */
        BigBuffer<uint32_t> &first = FFirst;
        first.assign(total, NoId);
        BigBuffer<uint8_t> &marks = FMarks;
        marks.assign(total, 0);
        BigBuffer<uint64_t> &key = FKey;
        key.assign(total, NoKey);
        uint32_t *const F = first.data();
        uint8_t *const Mk = marks.data();
        uint64_t *const K = key.data();
        constexpr uint32_t Ahead = 16;
        for (uint32_t i = 0; i < n; ++i) {
            if (i + Ahead < n && entryOf[i + Ahead] != NoId)
                __builtin_prefetch(F + entryOf[i + Ahead], 1);
            const uint32_t e = entryOf[i];
            if (e == NoId)
                continue;
            if (F[e] == NoId) {
                F[e] = i;
            } else if (!(Mk[e] & MarkRepeated)) {
                Mk[e] |= MarkRepeated | MarkMerged;
                K[e] = (static_cast<uint64_t>(F[e]) << 32) | i;
            }
        }

        /* every group of terms that differ in one place, met from its
           members that hold the place: the pairs of entries that differ in
           place r and the entry of the term without it, in ascending order */
        for (size_t gi = 0; gi < presentGroups; ++gi) {
            const Group &g = groups[gi];
            const size_t size = size_t(1) << g.Bits;
            if (g.Bits == 1 && F[g.Base] != NoId && F[g.Base + 1] != NoId)
                allTrue = true;
            if (g.Bits >= 4 && UseWideMeetings && HasWideMeetings) {
                size_t smallerBases[64];
                for (int r = 0; r < g.Bits; ++r)
                    smallerBases[r] = groups[smaller[g.Smaller + static_cast<size_t>(r)]].Base;
                MeetGroupWide(F, Mk, K, g.Base, g.Bits, smallerBases);
                continue;
            }
            for (int r = 0; r < g.Bits; ++r) {
                const size_t bit = size_t(1) << r;
                const size_t smallerBase = groups[smaller[g.Smaller + static_cast<size_t>(r)]].Base;
                for (size_t high = 0; high < size; high += 2 * bit)
                    MeetRun(F + g.Base + high, F + g.Base + high + bit, F + smallerBase + (high >> 1),
                            Mk + g.Base + high, Mk + g.Base + high + bit, Mk + smallerBase + (high >> 1),
                            K + smallerBase + (high >> 1), bit);
            }
        }

        /* the merged terms, scattered by the high bits of their pivots */
        const int lowBits = BitWidth(n) / 2;
        const size_t topBuckets = (static_cast<size_t>(n) >> lowBits) + 1;
        std::vector<size_t> &start = FStart;
        start.assign(topBuckets + 1, 0);
        bool any = false;
        auto eachMerged = [&](auto &&visit) {
            for (const Group &g : groups) {
                const uint64_t *const k = K + g.Base;
                const size_t size = size_t(1) << g.Bits;
                for (size_t v = 0; v < size; ++v) {
                    if (k[v] == NoKey)
                        continue;
                    any = true;
                    if (g.Care == 0)
                        break; // no literal left: not a term of the next generation
                    visit(g, v, k[v]);
                }
            }
        };
        eachMerged([&](const Group &, size_t, uint64_t k) { ++start[(k >> 32 >> lowBits) + 1]; });
        for (size_t t = 0; t < topBuckets; ++t)
            start[t + 1] += start[t];
        const size_t produced = start[topBuckets];
        BigBuffer<Record> &records = FRecords;
        records.resize(produced);
        {
            std::vector<size_t> fill(start.begin(), start.end() - 1);
            eachMerged([&](const Group &g, size_t v, uint64_t k) {
                records[fill[k >> 32 >> lowBits]++] = {
                    k, {static_cast<uint32_t>(g.Care), static_cast<uint32_t>(Deposit(v, g.Care))}};
            });
        }

        /* the unmerged terms, each once, and the passive ones, in item order */
        std::vector<uint32_t> &kept = FKept;
        kept.clear();
        for (size_t gi = 0; gi < presentGroups; ++gi) {
            const Group &g = groups[gi];
            if (g.Care == 0)
                continue;
            const size_t size = size_t(1) << g.Bits;
            for (size_t e = g.Base; e < g.Base + size; ++e)
                if (F[e] != NoId && !(Mk[e] & MarkMerged) && K[e] == NoKey)
                    kept.push_back(F[e]);
        }
        std::sort(kept.begin(), kept.end());
        {
            std::vector<uint32_t> merged(kept.size() + passives.size());
            PassiveFilter keep;
            size_t at = 0;
            auto k = kept.begin();
            for (uint32_t p : passives) {
                while (k != kept.end() && *k < p)
                    merged[at++] = *k++;
                if (keep(passive[items[p].PassiveIndex()]))
                    merged[at++] = p;
            }
            while (k != kept.end())
                merged[at++] = *k++;
            merged.resize(at);
            kept.swap(merged);
        }

        /* the next generation: the merged terms in the order of their first
           pair, by pivot and then partner, followed by the kept terms */
        FlatTerms &generation = FGeneration;
        generation.HasSpares = terms.HasSpares;
        generation.Items.resize(produced + kept.size());
        if (terms.HasSpares)
            generation.Spares.resize(produced + kept.size());
        SortBuckets(lowBits, [&](size_t at, const Record &r) {
            generation.Items[at] = r.Item;
            if (terms.HasSpares)
                generation.Spares[at] = terms.Spares[r.Key & 0xffffffffu];
        });
        for (size_t j = 0; j < kept.size(); ++j) {
            generation.Items[produced + j] = items[kept[j]];
            if (terms.HasSpares)
                generation.Spares[produced + j] = terms.Spares[kept[j]];
        }
        terms.Items.swap(generation.Items);
        terms.Spares.swap(generation.Spares);
        return any;
    }

private:
    static constexpr int MaxBits = 24;
    static constexpr uint8_t MarkMerged = 1;
    static constexpr uint8_t MarkRepeated = 2;
    static constexpr uint64_t NoKey = std::numeric_limits<uint64_t>::max();

    struct Group {
        uint64_t Care;
        int Bits;
        size_t Base;
        size_t Smaller;
    };
    struct Record {
        uint64_t Key; // pivot in the high half, partner in the low half
        FlatItem Item;
    };

    static int BitWidth(uint64_t x)
    {
        int w = 0;
        while (x != 0) {
            ++w;
            x >>= 1;
        }
        return w;
    }

    /// The pairs (a[v], b[v]) with the term without the place m[v]: when
    /// two of the three are items, the merged term at m[v] keeps the
    /// smallest first pair and the items that took part are marked.
    static void MeetRun(const uint32_t *a, const uint32_t *b, const uint32_t *m, uint8_t *ma, uint8_t *mb,
                        uint8_t *mm, uint64_t *key, size_t count)
    {
        for (size_t v = 0; v < count; ++v) {
            const uint32_t x = a[v];
            const uint32_t y = b[v];
            const uint32_t z = m[v];
            const uint32_t low = std::min(x, y);
            const uint32_t high = std::max(x, y);
            const uint32_t lowest = std::min(low, z);
            const uint32_t second = std::min(high, std::max(low, z));
            const bool met = second != NoId;
            const uint64_t k = ((static_cast<uint64_t>(lowest) << 32) | second) | (uint64_t(0) - !met);
            key[v] = std::min(key[v], k);
            ma[v] |= static_cast<uint8_t>(met & (x != NoId));
            mb[v] |= static_cast<uint8_t>(met & (y != NoId));
            mm[v] |= static_cast<uint8_t>(met & (z != NoId));
        }
    }

    /// Sorts each bucket of records (their pivots share the bits above
    /// \p lowBits) by key and hands each record to \p place with its
    /// position. A bucket is sorted by the low bits of the pivot in a small
    /// buffer, then equal pivots by partner.
    template <class Place>
    void SortBuckets(int lowBits, Place &&place)
    {
        Record *const records = FRecords.data();
        const std::vector<size_t> &start = FStart;
        const size_t lowSize = size_t(1) << lowBits;
        const uint64_t lowMask = lowSize - 1;
        auto byKey = [](const Record &a, const Record &b) { return a.Key < b.Key; };
        std::vector<Record> &local = FLocal;
        std::vector<uint32_t> &count = FCount;
        for (size_t t = 0; t + 1 < start.size(); ++t) {
            Record *const begin = records + start[t];
            const size_t size = start[t + 1] - start[t];
            if (size <= 64 || size < lowSize / 8) {
                std::sort(begin, begin + size, byKey);
                for (size_t j = 0; j < size; ++j)
                    place(start[t] + j, begin[j]);
                continue;
            }
            count.assign(lowSize + 1, 0);
            for (size_t j = 0; j < size; ++j)
                ++count[((begin[j].Key >> 32) & lowMask) + 1];
            for (size_t l = 0; l < lowSize; ++l)
                count[l + 1] += count[l];
            local.resize(size);
            for (size_t j = 0; j < size; ++j)
                local[count[(begin[j].Key >> 32) & lowMask]++] = begin[j];
            for (size_t from = 0; from < size;) {
                size_t to = from + 1;
                while (to < size && (local[to].Key >> 32) == (local[from].Key >> 32))
                    ++to;
                if (to - from > 1)
                    std::sort(local.begin() + static_cast<std::ptrdiff_t>(from),
                              local.begin() + static_cast<std::ptrdiff_t>(to), byKey);
                for (size_t j = from; j < to; ++j)
                    place(start[t] + j, local[j]);
                from = to;
            }
        }
    }

    /* buffers kept from pass to pass */
    GroupNumbers FGroupNumbers;
    std::vector<Group> FGroups;
    std::vector<uint32_t> FSmaller;
    std::vector<uint32_t> FPassives;
    std::vector<uint32_t> FKept;
    BigBuffer<uint32_t> FEntryOf;
    BigBuffer<uint32_t> FFirst;
    BigBuffer<uint8_t> FMarks;
    BigBuffer<uint64_t> FKey;
    std::vector<size_t> FStart;
    BigBuffer<Record> FRecords;
    std::vector<Record> FLocal;
    std::vector<uint32_t> FCount;
    FlatTerms FGeneration;
};

template <size_t FixedW>
class Merger {
public:
    using Set = CubeSet<FixedW>;

    explicit Merger(size_t places) : FPlaces(places), FWords(std::max<size_t>(1, (places + 63) / 64)) {}

    size_t Words() const { return FixedW ? FixedW : FWords; }

    /// Items for the terms [from, end) of a table; their cubes go into \p set.
    void Load(const OrTable &table, size_t from, Set &set, std::vector<Item> &items,
              std::vector<AndArray> &passive) const
    {
        std::vector<uint64_t> cube(2 * Words());
        for (size_t i = from; i < table.Terms.size(); ++i) {
            const AndArray &term = table.Terms[i];
            Item item;
            item.Spare = term.Spare;
            if (term.Kind == KindOrdinary && ToCube(term, cube.data())) {
                item.Cube = set.Insert(cube.data()).first;
            } else {
                item.Passive = static_cast<uint32_t>(passive.size());
                passive.emplace_back();
                CopyTerm(term, passive.back());
            }
            items.push_back(item);
        }
    }

    /// Compares every pair of ordinary working terms that differ in at most
    /// one place, pivot by pivot and partner by partner, without visiting
    /// the pairs that differ in more. Two cubes meet when one is the other
    /// with one literal flipped, removed or added; these meetings are found
    /// by hashing, each from the side where that takes fewer probes, and
    /// then taken pivot by pivot. The merged terms go into \p next in the
    /// order of their first pair.
    PassFindings FindMerges(const Set &current, const std::vector<Item> &items, Set &next) const
    {
        const size_t words = Words();
        const size_t stride = 2 * words;
        const uint32_t cubes = current.Size();
        PassFindings found;
        found.CubeMerged.assign(cubes, false);

        /* the items of each cube, in ascending order */
        std::vector<uint32_t> start(static_cast<size_t>(cubes) + 1, 0);
        for (const Item &item : items)
            if (item.Cube != NoId)
                ++start[item.Cube + 1];
        for (uint32_t c = 0; c < cubes; ++c)
            start[c + 1] += start[c];
        std::vector<uint32_t> members(start[cubes]);
        {
            std::vector<uint32_t> fill(start.begin(), start.end() - 1);
            for (uint32_t i = 0; i < items.size(); ++i)
                if (items[i].Cube != NoId)
                    members[fill[items[i].Cube]++] = i;
        }
        auto present = [&](uint32_t id) { return id != NoId && start[id + 1] > start[id]; };
        auto firstAbove = [&](uint32_t id, uint32_t i) -> uint32_t {
            const auto begin = members.begin() + start[id];
            const auto end = members.begin() + start[id + 1];
            const auto it = std::upper_bound(begin, end, i);
            return it == end ? NoId : *it;
        };

        /* literal counts, and for each pair of neighbouring counts the side
           that finds their meetings with fewer probes: the larger cubes
           probe their subsets, or the smaller ones their supersets */
        std::vector<uint32_t> literalsOf(cubes, 0);
        std::vector<size_t> histogram(FPlaces + 2, 0);
        for (uint32_t c = 0; c < cubes; ++c)
            if (present(c)) {
                literalsOf[c] = static_cast<uint32_t>(Popcount(current.Cube(c), words));
                ++histogram[literalsOf[c]];
            }
        std::vector<bool> fromLarger(FPlaces + 2, false); // index: the larger count
        for (size_t c = 0; c + 1 <= FPlaces; ++c)
            fromLarger[c + 1] = histogram[c + 1] * (c + 1) <= histogram[c] * 2 * (FPlaces - c);

        /* every meeting: the two cubes and the merged cube */
        std::vector<uint32_t> edgeA, edgeB;
        std::vector<uint64_t> edgeMerged;
        auto meet = [&](uint32_t a, uint32_t b, const uint64_t *merged) {
            edgeA.push_back(a);
            edgeB.push_back(b);
            for (size_t w = 0; w < stride; ++w)
                edgeMerged.push_back(merged[w]);
            found.CubeMerged[a] = true;
            found.CubeMerged[b] = true;
        };
        /* two terms carried over unmerged from the last pass did not meet
           there and do not meet now: only fresh cubes need to probe */
        std::vector<bool> fresh(cubes, false);
        for (const Item &item : items)
            if (item.Cube != NoId && item.Fresh)
                fresh[item.Cube] = true;
        bool allFresh = true;
        for (uint32_t c = 0; c < cubes && allFresh; ++c)
            allFresh = !present(c) || fresh[c];

        std::vector<uint64_t> probe(stride);
        /* one-word cubes are looked up in a flat index of their own */
        std::unique_ptr<OneWordIndex> oneWord;
        if constexpr (FixedW == 1)
            oneWord = std::make_unique<OneWordIndex>(current);
        auto find = [&](const uint64_t *cube) {
            if constexpr (FixedW == 1)
                return oneWord->Find(cube[0], cube[1]);
            return current.Find(cube);
        };
        for (uint32_t u = 0; u < cubes; ++u) {
            if (!present(u) || !fresh[u])
                continue;
            const uint64_t *t = current.Cube(u);
            const size_t literals = literalsOf[u];
            /* among fresh cubes every meeting is found from both sides: keep one */
            auto accept = [&](uint32_t other) { return present(other) && (!fresh[other] || u < other); };
            bool probeFlip1 = !allFresh;
            bool probeFewer = literals >= 1 && histogram[literals - 1] > 0;
            bool probeMore = histogram[literals + 1] > 0;
            if (allFresh) {
                /* everything is found once: flips from the complemented side,
                   the other meetings from the side with fewer probes */
                probeFewer = probeFewer && fromLarger[literals];
                probeMore = probeMore && !fromLarger[literals + 1];
            }
            for (size_t w = 0; w < words; ++w) {
                for (uint64_t bits = t[w]; bits != 0; bits &= bits - 1) {
                    const uint64_t bit = bits & (~bits + 1);
                    /* the opposite literal */
                    if ((t[words + w] & bit) == 0 || probeFlip1) {
                        std::copy(t, t + stride, probe.begin());
                        probe[words + w] ^= bit;
                        const uint32_t flip = find(probe.data());
                        if (allFresh ? present(flip) : accept(flip)) {
                            if (literals == 1)
                                found.AllTrue = true;
                            probe[w] &= ~bit;
                            probe[words + w] &= ~bit;
                            meet(u, flip, probe.data());
                        }
                    }
                    /* the term without this literal */
                    if (probeFewer) {
                        std::copy(t, t + stride, probe.begin());
                        probe[w] &= ~bit;
                        probe[words + w] &= ~bit;
                        const uint32_t fewer = find(probe.data());
                        if (allFresh ? present(fewer) : accept(fewer))
                            meet(u, fewer, probe.data());
                    }
                }
            }
            /* the terms with one literal more */
            if (probeMore) {
                for (size_t w = 0; w < words; ++w) {
                    const size_t low = w * 64;
                    const uint64_t valid = FPlaces - low >= 64 ? ~0ULL : ((1ULL << (FPlaces - low)) - 1);
                    for (uint64_t bits = ~t[w] & valid; bits != 0; bits &= bits - 1) {
                        const uint64_t bit = bits & (~bits + 1);
                        for (int plain = 0; plain < 2; ++plain) {
                            std::copy(t, t + stride, probe.begin());
                            probe[w] |= bit;
                            if (plain)
                                probe[words + w] |= bit;
                            const uint32_t more = find(probe.data());
                            if (allFresh ? present(more) : accept(more))
                                meet(u, more, t);
                        }
                    }
                }
            }
        }

        /* the meetings of each cube */
        std::vector<uint32_t> adjStart(static_cast<size_t>(cubes) + 1, 0);
        for (size_t e = 0; e < edgeA.size(); ++e) {
            ++adjStart[edgeA[e] + 1];
            ++adjStart[edgeB[e] + 1];
        }
        for (uint32_t c = 0; c < cubes; ++c)
            adjStart[c + 1] += adjStart[c];
        std::vector<std::pair<uint32_t, uint32_t>> adjacent(adjStart[cubes]); // (other cube, meeting)
        {
            std::vector<uint32_t> fill(adjStart.begin(), adjStart.end() - 1);
            for (uint32_t e = 0; e < edgeA.size(); ++e) {
                adjacent[fill[edgeA[e]]++] = {edgeB[e], e};
                adjacent[fill[edgeB[e]]++] = {edgeA[e], e};
            }
        }

        /* pivot by pivot: the partners after the pivot, in ascending order */
        struct Candidate {
            uint32_t Partner;
            const uint64_t *Merged;
        };
        std::vector<Candidate> candidates;
        for (uint32_t i = 0; i < items.size(); ++i) {
            const uint32_t u = items[i].Cube;
            /* a repeated cube meets nothing that its first item did not */
            if (u == NoId || members[start[u]] != i)
                continue;
            candidates.clear();
            /* an equal term: the partner's copy unchanged */
            if (start[u + 1] - start[u] >= 2) {
                candidates.push_back({members[start[u] + 1], current.Cube(u)});
                found.CubeMerged[u] = true;
            }
            for (uint32_t a = adjStart[u]; a < adjStart[u + 1]; ++a) {
                const uint32_t j = firstAbove(adjacent[a].first, i);
                if (j != NoId)
                    candidates.push_back({j, &edgeMerged[static_cast<size_t>(adjacent[a].second) * stride]});
            }
            if (candidates.empty())
                continue;
            found.AnyMerge = true;
            std::sort(candidates.begin(), candidates.end(),
                      [](const Candidate &a, const Candidate &b) { return a.Partner < b.Partner; });
            for (const Candidate &c : candidates) {
                const auto [id, added] = next.Insert(c.Merged);
                if (added) {
                    found.Produced.push_back(id);
                    found.ProducedSpare.push_back(items[c.Partner].Spare);
                }
            }
        }
        return found;
    }

    /// The next generation: the merged terms, then the unmerged working
    /// terms, each once, without the terms that hold no literal.
    std::vector<Item> NextGeneration(const PassFindings &found, const Set &current, const std::vector<Item> &items,
                                     const std::vector<AndArray> &passive, Set &next) const
    {
        std::vector<Item> generation;
        generation.reserve(found.Produced.size() + items.size());
        for (size_t p = 0; p < found.Produced.size(); ++p)
            if (Popcount(next.Cube(found.Produced[p]), Words()) != 0)
                generation.push_back({found.Produced[p], NoId, found.ProducedSpare[p], true});
        PassiveFilter keep;
        for (const Item &item : items) {
            if (item.Cube != NoId) {
                if (found.CubeMerged[item.Cube])
                    continue;
                const uint64_t *cube = current.Cube(item.Cube);
                const auto [id, added] = next.Insert(cube);
                if (added && Popcount(cube, Words()) != 0)
                    generation.push_back({id, NoId, item.Spare, false});
            } else if (keep(passive[item.Passive])) {
                generation.push_back(item);
            }
        }
        return generation;
    }

    void ToFlat(const Set &set, const std::vector<Item> &items, FlatTerms &flat) const
    {
        flat.Items.resize(items.size());
        flat.HasSpares = false;
        for (const Item &item : items)
            flat.HasSpares = flat.HasSpares || item.Spare != 0;
        if (flat.HasSpares)
            flat.Spares.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            if (flat.HasSpares)
                flat.Spares[i] = items[i].Spare;
            if (items[i].Cube != NoId)
                flat.Items[i] = {static_cast<uint32_t>(set.Cube(items[i].Cube)[0]),
                                 static_cast<uint32_t>(set.Cube(items[i].Cube)[Words()])};
            else
                flat.Items[i] = FlatItem::ForPassive(items[i].Passive);
        }
    }

    void FromFlat(const FlatTerms &flat, std::unique_ptr<Set> &set, std::vector<Item> &items) const
    {
        set = std::make_unique<Set>(Words(), flat.Items.size());
        items.assign(flat.Items.size(), Item{});
        for (size_t i = 0; i < flat.Items.size(); ++i) {
            if (flat.HasSpares)
                items[i].Spare = flat.Spares[i];
            const FlatItem item = flat.Items[i];
            if (item.Passive()) {
                items[i].Passive = item.PassiveIndex();
            } else {
                const uint64_t cube[2] = {item.Care, item.Value};
                items[i].Cube = set->Insert(cube).first;
            }
        }
    }

    /// The merging passes until one merges nothing.
    uint32_t Run(const OrTable &input, OrTable &result) const
    {
        auto current = std::make_unique<Set>(Words(), input.Terms.size());
        std::vector<Item> items;
        std::vector<AndArray> passive;
        Load(input, 0, *current, items, passive);
        uint8_t state = result.State;

        FlatTerms flat; // the working terms while dense passes run
        DenseMerger denseMerger;
        std::vector<uint64_t> cares;
        bool dense = false;
        uint32_t passes = 0;
        for (bool merging = true; merging;) {
            ++passes;
            if constexpr (FixedW == 1) {
                /* dense passes hold cubes of up to 32 places */
                cares.clear();
                if (!dense) {
                    for (const Item &item : items)
                        if (item.Cube != NoId)
                            cares.push_back(current->Cube(item.Cube)[0]);
                    if (FPlaces <= 32 && DenseMerger::Fits(cares)) {
                        ToFlat(*current, items, flat);
                        dense = true;
                    }
                }
                if (dense) {
                    bool allTrue = false;
                    bool fits = true;
                    merging = denseMerger.Pass(flat, FPlaces, passive, allTrue, fits);
                    if (fits) {
                        if (allTrue)
                            state = StateAllTrue;
                        continue;
                    }
                    /* the working terms no longer fill their care masks */
                    FromFlat(flat, current, items);
                    dense = false;
                }
            }
            auto next = std::make_unique<Set>(Words(), items.size());
            const PassFindings found = FindMerges(*current, items, *next);
            if (found.AllTrue)
                state = StateAllTrue;
            items = NextGeneration(found, *current, items, passive, *next);
            current = std::move(next);
            merging = found.AnyMerge;
        }
        if constexpr (FixedW == 1) {
            if (dense)
                FromFlat(flat, current, items);
        }

        ClearOrTable(result);
        result.State = state;
        result.Terms.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].Cube != NoId) {
                FromCube(current->Cube(items[i].Cube), result.Terms[i]);
                result.Terms[i].Spare = items[i].Spare;
            } else {
                CopyTerm(passive[items[i].Passive], result.Terms[i]);
            }
        }
        result.TermFlags.assign(items.size(), false);
        return passes;
    }

    /// One pass from a pivot on, appending to a result that may hold terms.
    bool RunOnePass(const OrTable &input, size_t pivot, OrTable &result, std::vector<bool> &flags) const
    {
        Set current(Words());
        Set next(Words());
        std::vector<Item> items;
        std::vector<AndArray> passive;
        Load(input, pivot, current, items, passive);
        const PassFindings found = FindMerges(current, items, next);
        if (found.AllTrue)
            result.State = StateAllTrue;
        for (uint32_t i = 0; i < items.size(); ++i)
            if (items[i].Cube != NoId && found.CubeMerged[items[i].Cube])
                flags.at(pivot + i) = true;

        std::set<TInputArray> held;
        for (const AndArray &term : result.Terms)
            held.insert(term.Inputs);
        for (size_t p = 0; p < found.Produced.size(); ++p) {
            AndArray merged;
            FromCube(next.Cube(found.Produced[p]), merged);
            merged.Spare = found.ProducedSpare[p];
            if (held.insert(merged.Inputs).second)
                result.Terms.push_back(std::move(merged));
        }
        return found.AnyMerge;
    }

private:
    /// False for states a cube cannot hold (both literals of a variable).
    bool ToCube(const AndArray &term, uint64_t *cube) const
    {
        const size_t words = Words();
        std::fill(cube, cube + 2 * words, 0);
        if (term.Inputs.size() != FPlaces)
            RaiseAssertion("Range check error: a product term does not hold one state per variable.\n\r\n\r",
                           SourceFile, __LINE__);
        for (size_t k = 0; k < FPlaces; ++k) {
            const BoolValue s = term.Inputs[k];
            const uint64_t bit = 1ULL << (k % 64);
            if (s == StatePlain) {
                cube[k / 64] |= bit;
                cube[words + k / 64] |= bit;
            } else if (s == StateComplemented) {
                cube[k / 64] |= bit;
            } else if (s != StateAbsent) {
                return false;
            }
        }
        return true;
    }

    void FromCube(const uint64_t *cube, AndArray &term) const
    {
        const size_t words = Words();
        ClearTerm(term);
        term.Inputs.assign(FPlaces, StateAbsent);
        for (size_t k = 0; k < FPlaces; ++k) {
            const uint64_t bit = 1ULL << (k % 64);
            if (cube[k / 64] & bit)
                term.Inputs[k] = (cube[words + k / 64] & bit) ? StatePlain : StateComplemented;
        }
    }

    size_t FPlaces;
    size_t FWords;
};

template <class Body>
auto WithMerger(size_t places, Body &&body)
{
    if (places <= 64)
        return body(Merger<1>(places));
    if (places <= 128)
        return body(Merger<2>(places));
    return body(Merger<0>(places));
}

} // namespace

uint32_t RunMergingPasses(const OrTable &input, size_t places, OrTable &result)
{
    return WithMerger(places, [&](const auto &merger) { return merger.Run(input, result); });
}

bool MergeOnePass(const OrTable &input, size_t pivot, size_t places, OrTable &result, std::vector<bool> &flags)
{
    return WithMerger(places, [&](const auto &merger) { return merger.RunOnePass(input, pivot, result, flags); });
}

// ---------------------------------------------------------------------------
// Final reduction

namespace {

/// Lists of the terms that hold each place, in ascending term order, with
/// lazy deletion: an entry whose term no longer holds the place is skipped,
/// and skipped runs are jumped over next time.
class PlaceLists {
public:
    PlaceLists(const OrTable &table, size_t places) : FStart(places + 1, 0)
    {
        for (const AndArray &term : table.Terms)
            if (term.Kind == KindOrdinary)
                for (size_t k = 0; k < places; ++k)
                    if (term.Inputs[k] != StateAbsent)
                        ++FStart[k + 1];
        for (size_t k = 0; k < places; ++k)
            FStart[k + 1] += FStart[k];
        FTerm.resize(FStart[places]);
        std::vector<size_t> fill(FStart.begin(), FStart.end() - 1);
        for (size_t j = 0; j < table.Terms.size(); ++j)
            if (table.Terms[j].Kind == KindOrdinary)
                for (size_t k = 0; k < places; ++k)
                    if (table.Terms[j].Inputs[k] != StateAbsent)
                        FTerm[fill[k]++] = j;
        FRight.resize(FTerm.size());
        FLeft.resize(FTerm.size());
        for (size_t e = 0; e < FTerm.size(); ++e) {
            FRight[e] = e + 1;
            FLeft[e] = e; // FLeft[e] - 1 is the candidate left of e
        }
    }

    size_t Begin(size_t place) const { return FStart[place]; }
    size_t End(size_t place) const { return FStart[place + 1]; }
    size_t TermAt(size_t entry) const { return FTerm[entry]; }

    /// The entry of term j in the list of \p place.
    size_t EntryOf(size_t place, size_t j) const
    {
        const auto begin = FTerm.begin() + static_cast<std::ptrdiff_t>(Begin(place));
        const auto end = FTerm.begin() + static_cast<std::ptrdiff_t>(End(place));
        const auto it = std::lower_bound(begin, end, j);
        assert(it != end && *it == j);
        return static_cast<size_t>(it - FTerm.begin());
    }

    /// The first live entry at or after \p e (End when none).
    template <class Live>
    size_t NextLive(size_t place, size_t e, Live &&live)
    {
        const size_t end = End(place);
        size_t x = e;
        while (x < end && !live(FTerm[x]))
            x = FRight[x];
        for (size_t y = e; y < end && y != x;) { // path compression
            const size_t after = FRight[y];
            FRight[y] = x;
            y = after;
        }
        return x;
    }

    /// The last live entry before \p e (Begin - 1 as "none", given as Begin when
    /// Begin is 0: callers compare with Begin first).
    template <class Live>
    size_t PrevLive(size_t place, size_t e, Live &&live)
    {
        // FLeft[x] is an exclusive bound: the entries in [FLeft[x], x) that
        // were found dead are skipped by jumping to FLeft[x].
        const size_t begin = Begin(place);
        size_t x = e; // exclusive
        while (x > begin && !live(FTerm[x - 1]))
            x = FLeft[x - 1];
        for (size_t y = e; y > begin && y != x;) {
            const size_t before = FLeft[y - 1];
            FLeft[y - 1] = x;
            y = before;
        }
        return x; // the live entry is x - 1 when x > begin
    }

private:
    std::vector<size_t> FStart;
    std::vector<size_t> FTerm;
    std::vector<size_t> FRight;
    std::vector<size_t> FLeft;
};

} // namespace

void ReduceBySingleLiterals(OrTable &table)
{
    const size_t n = table.Terms.size();
    if (n == 0)
        return;
    const size_t places = table.Terms[0].Inputs.size();
    for (const AndArray &term : table.Terms)
        if (term.Inputs.size() != places)
            RaiseAssertion("Range check error: a product term does not hold one state per variable.\n\r\n\r",
                           SourceFile, __LINE__);

    std::vector<size_t> literals(n, 0);
    bool anyReference = false;
    for (size_t j = 0; j < n; ++j) {
        int32_t unused = -1;
        literals[j] = CountLiterals(table.Terms[j], unused);
        anyReference = anyReference || (table.Terms[j].Kind == KindOrdinary && literals[j] == 1);
    }
    /* the sweep only ever removes literals: without a single-literal term
       nothing can start it */
    if (!anyReference)
        return;
    PlaceLists lists(table, places);

    for (size_t i = 0; i < n; ++i) {
        AndArray &reference = table.Terms[i];
        if (reference.Kind != KindOrdinary || literals[i] != 1)
            continue;
        const size_t p = static_cast<size_t>(
            std::find_if(reference.Inputs.begin(), reference.Inputs.end(),
                         [](BoolValue s) { return s != StateAbsent; }) -
            reference.Inputs.begin());
        auto live = [&](size_t j) { return table.Terms[j].Inputs[p] != StateAbsent; };

        /* returns false when the scan ends */
        auto visit = [&](size_t j) {
            AndArray &other = table.Terms[j];
            const bool single = literals[j] == 1;
            const bool same = other.Inputs[p] == reference.Inputs[p];
            if (single && !same) {
                if (reference.Inputs[p] != StateAbsent) {
                    reference.Inputs[p] = StateAbsent;
                    --literals[i];
                }
                other.Inputs[p] = StateAbsent;
                --literals[j];
                table.State = StateAllTrue;
                return false;
            }
            if (single || !same) {
                other.Inputs[p] = StateAbsent;
                --literals[j];
            } else {
                other.Inputs.assign(other.Inputs.size(), StateAbsent);
                literals[j] = 0;
            }
            return true;
        };

        const size_t self = lists.EntryOf(p, i);
        /* backward scan */
        for (size_t e = self;;) {
            e = lists.PrevLive(p, e, live);
            if (e == lists.Begin(p))
                break;
            --e;
            if (!visit(lists.TermAt(e)))
                break;
        }
        /* forward scan */
        for (size_t e = self + 1;;) {
            e = lists.NextLive(p, e, live);
            if (e == lists.End(p))
                break;
            if (!visit(lists.TermAt(e)))
                break;
            ++e;
        }
    }
}

} // namespace detail
} // namespace BoolOperate

// The truth-table pass: the merging pass for working terms of up to 32
// places that fill most of the cubes over their care masks, as the merged
// generations of a truth table do. Partners are found by index arithmetic in
// arrays of every cube of a care mask instead of by hashing; the results are
// those of the hashed pass.
#pragma once

#include "engine/Cubes.h"
#include "engine/LargeBuffer.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace BoolOperate {
namespace detail {

/// A working term of the truth-table pass: a cube of up to 32 places (care mask and
/// value bits), or a term that takes no part in merging, kept aside and
/// marked by an empty care mask with a value (its number + 1).
struct FlatItem {
    uint32_t Care = 0;
    uint32_t Value = 0;

    bool Passive() const { return Care == 0 && Value != 0; }
    uint32_t PassiveIndex() const { return Value - 1; }
    static FlatItem ForPassive(uint32_t index) { return {0, index + 1}; }
};

/// The working terms while truth-table passes run; Spare is kept per term only
/// when a term holds one.
struct FlatTerms {
    LargeBuffer<FlatItem> Items;
    LargeBuffer<int16_t> Spares;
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

/// The truth-table pass. The cubes of one care mask C are numbered by their
/// value bits packed to |C| bits, so that every partner of a cube is found by
/// index arithmetic in a small array: the opposite literal in the same
/// array, the term without the literal in the array of C without that place.
/// Each group of terms that differ in one place is met once; its merged term
/// takes the first pair of the group in (pivot, partner) order as its key,
/// and the merged terms are put in key order, which is the order of the
/// pairwise comparison. Every phase but one walks its arrays in order; the
/// items' entries are the one scatter. The buffers are kept from pass to pass.
class TruthTablePass {
public:
    /// The largest arrays a pass may take for this many cubes.
    static size_t Limit(size_t cubes) { return 16 * cubes + 4096; }

    /// Whether the arrays for these care masks (and the masks one place
    /// smaller) stay within the limit.
    static bool Fits(const std::vector<uint64_t> &cares);

    /// One pass: \p terms becomes the next generation. Returns whether any
    /// pair merged; \p allTrue is set when a single literal met its
    /// complement. One pass, unless \p fits comes back false: then the arrays
    /// for these cubes would be too large, and \p terms is left as it was.
    bool Pass(FlatTerms &terms, size_t places, const std::vector<AndArray> &passive, bool &allTrue, bool &fits);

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

    /// The pairs (a[v], b[v]) with the term without the place m[v]: when
    /// two of the three are items, the merged term at m[v] keeps the
    /// smallest first pair and the items that took part are marked.
    static void MeetRun(const uint32_t *a, const uint32_t *b, const uint32_t *m, uint8_t *ma, uint8_t *mb,
                        uint8_t *mm, uint64_t *key, size_t count);

#if KARNOVA_X86_FEATURES
    /// The meetings of one group, eight entries at a time, for processors
    /// with AVX2 and BMI2: the same results as MeetRun over the group.
    /// Bits is at least 4. The marks set here are MarkMerged.
    static void MeetGroupWide(uint32_t *first, uint8_t *marks, uint64_t *key, size_t base, int bits,
                              const size_t *smallerBases);
#endif

    /// Sorts each bucket of records (their pivots share the bits above
    /// \p lowBits) by key and hands each record to \p place with its
    /// position. A bucket is sorted by the low bits of the pivot in a small
    /// buffer, then equal pivots by partner.
    template <class Place>
    void SortBuckets(int lowBits, Place &&place);

    /* buffers kept from pass to pass */
    GroupNumbers FGroupNumbers;
    std::vector<Group> FGroups;
    std::vector<uint32_t> FSmaller;
    std::vector<uint32_t> FPassives;
    std::vector<uint32_t> FKept;
    LargeBuffer<uint32_t> FEntryOf;
    LargeBuffer<uint32_t> FFirst;
    LargeBuffer<uint8_t> FMarks;
    LargeBuffer<uint64_t> FKey;
    std::vector<size_t> FStart;
    LargeBuffer<Record> FRecords;
    std::vector<Record> FLocal;
    std::vector<uint32_t> FCount;
    FlatTerms FGeneration;
};

} // namespace detail
} // namespace BoolOperate

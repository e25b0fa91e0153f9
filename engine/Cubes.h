// Cubes and sets of cubes. A cube is a product term as two bit masks over
// its places, the care mask and the value mask: a place k is present when
// bit k of the care mask is set, and then plain when bit k of the value mask
// is set. Here too: the conversion between terms and cubes, the hashed sets
// and indexes of cubes and of care masks that the merging passes look
// cubes up in, and the filter of the terms that are no cubes.
#pragma once

#include "engine/BitOperations.h"
#include "engine/BoolOperate.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace BoolOperate {
namespace detail {

/// The id that no cube, mask or term has.
constexpr uint32_t NoId = std::numeric_limits<uint32_t>::max();

/// The source file named by the range checks on cubes.
extern const char *const CubesSource;

/// \brief The cube of an ordinary term over \p places places in \p words
/// words per mask; false for states a cube cannot hold (both literals of a
/// variable). Raises a range check when the term holds another number of states.
bool ToCube(const AndArray &term, size_t places, size_t words, uint64_t *cube);

/// \brief The ordinary term of a cube over \p places places (Spare 0, no flags).
void FromCube(const uint64_t *cube, size_t places, size_t words, AndArray &term);

/// A set of cubes of one width: each cube is its care mask followed by its
/// value mask, W words each, stored flat, numbered in the order of
/// insertion, and found by an open-addressing hash table on its contents.
/// FixedW is the width when known at compile time, 0 when it is only known
/// at run time.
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
            RaiseAssertion("Range check error: more than 4294967294 product terms in a pass.\n\r\n\r", CubesSource,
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
            size_t slot = OneWordHash(cube[0], cube[1]) & FMask;
            while (FSlots[slot].Id != NoId)
                slot = (slot + 1) & FMask;
            FSlots[slot] = {cube[0], cube[1], id};
        }
    }

    uint32_t Find(uint64_t care, uint64_t value) const
    {
        for (size_t slot = OneWordHash(care, value) & FMask;; slot = (slot + 1) & FMask) {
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

    std::vector<Slot> FSlots;
    size_t FMask = 0;
};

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

} // namespace detail
} // namespace BoolOperate

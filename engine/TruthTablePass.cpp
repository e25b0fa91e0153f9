// The truth-table pass: numbering the care masks, meeting the groups of
// terms that differ in one place, and putting the merged terms in the order
// of the pairwise comparison.
#include "engine/TruthTablePass.h"

#include "engine/BitOperations.h"
#include "engine/Processor.h"

#include <algorithm>

namespace BoolOperate {
namespace detail {

// Merges working terms by giving each care mask a block of 2^bits entries in shared arrays; a
// term's entry is its block's base plus its packed value bits. Fits judges from the care masks
// alone whether such blocks stay within the limit. Pass lays the blocks out, enters the items,
// lets entries that differ in one place meet, and writes the next generation. Item numbers carry
// the order throughout: a key holds the pivot above the partner, so the smallest key is the
// earliest pair. SortBuckets works on the records and bucket starts that Pass has just left in the
// members.
bool TruthTablePass::Fits(const std::vector<uint64_t> &cares)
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
    // The count is taken before the loop because the inserts below extend the same numbering. Only
    // the masks that were given lose a place; those derived from them are not reduced again.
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

// The flags are written one way only, allTrue to true and fits to false, so the caller must set
// both beforehand. Until the swap at the end terms is only read, which is why the early returns
// leave it unchanged.
bool TruthTablePass::Pass(FlatTerms &terms, size_t places, const std::vector<AndArray> &passive, bool &allTrue,
                          bool &fits)
{
    const EnginePaths &paths = CurrentPaths();
    const bool bmi2 = paths.Bmi2;
    [[maybe_unused]] const bool wide = paths.Avx2;
    const LargeBuffer<FlatItem> &items = terms.Items;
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
    LargeBuffer<uint32_t> &entryOf = FEntryOf;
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
        // Copied out of the group, because groupFor may grow the vector and move its elements.
        const uint64_t care = groups[g].Care;
        // Places are taken from the lowest up, so the r-th number pushed belongs to bit r of the
        // packed value. The meetings below index smaller by r and depend on that match.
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
            // With care 1010 and value 1000 the packed value is 10, so the item's entry is Base +
            // 2. It replaces the group number held here so far.
            entryOf[i] = static_cast<uint32_t>(g.Base + Compress(items[i].Value, g.Care, bmi2));
        }

    /* the first item of every cube; an equal term met later merges with
       it into the partner's copy unchanged */
    LargeBuffer<uint32_t> &first = FFirst;
    first.assign(total, NoId);
    LargeBuffer<uint8_t> &marks = FMarks;
    marks.assign(total, 0);
    LargeBuffer<uint64_t> &key = FKey;
    key.assign(total, NoKey);
    uint32_t *const F = first.data();
    uint8_t *const Mk = marks.data();
    uint64_t *const K = key.data();
    constexpr uint32_t Ahead = 16;
    for (uint32_t i = 0; i < n; ++i) {
        if (i + Ahead < n && entryOf[i + Ahead] != NoId)
            PrefetchForWrite(F + entryOf[i + Ahead]);
        const uint32_t e = entryOf[i];
        if (e == NoId)
            continue;
        if (F[e] == NoId) {
            F[e] = i;
        } else if (!(Mk[e] & MarkRepeated)) {
            // Items arrive in ascending order, so F[e] is the lowest of its cube. For equal items
            // 3, 7 and 9 the key becomes (3, 7); item 9 changes nothing, since (3, 9) sorts later.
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
#if KARNOVA_X86_FEATURES
        if (g.Bits >= 4 && wide) {
            size_t smallerBases[64];
            for (int r = 0; r < g.Bits; ++r)
                smallerBases[r] = groups[smaller[g.Smaller + static_cast<size_t>(r)]].Base;
            MeetGroupWide(F, Mk, K, g.Base, g.Bits, smallerBases);
            continue;
        }
#endif
        for (int r = 0; r < g.Bits; ++r) {
            const size_t bit = size_t(1) << r;
            const size_t smallerBase = groups[smaller[g.Smaller + static_cast<size_t>(r)]].Base;
            // Steps over the entries that have bit r set. For r = 1 and high = 4, entries 4 and 5
            // meet 6 and 7, and their merged terms are entries 2 and 3 of the smaller group.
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
    // Run twice, first to count and then to fill. Both walks must visit the same entries, or the
    // bucket starts would not fit the records.
    auto eachMerged = [&](auto &&visit) {
        for (const Group &g : groups) {
            const uint64_t *const k = K + g.Base;
            const size_t size = size_t(1) << g.Bits;
            for (size_t v = 0; v < size; ++v) {
                if (k[v] == NoKey)
                    continue;
                // Set before the empty mask is turned away, so a literal that meets its complement
                // counts as a merge although it yields no record.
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
    LargeBuffer<Record> &records = FRecords;
    records.resize(produced);
    {
        std::vector<size_t> fill(start.begin(), start.end() - 1);
        eachMerged([&](const Group &g, size_t v, uint64_t k) {
            records[fill[k >> 32 >> lowBits]++] = {
                k, {static_cast<uint32_t>(g.Care), static_cast<uint32_t>(Deposit(v, g.Care, bmi2))}};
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
        // Repeated items carry the merged mark and are not kept here; their cube lives on through
        // the key stored at its entry.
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
    // The low half of a key is the partner, so a merged term takes over the spare of the later
    // item of its first pair.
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
    // The old arrays go to FGeneration for reuse by the next pass. Since items refers to
    // terms.Items, everything read through it has to come before this swap.
    terms.Items.swap(generation.Items);
    terms.Spares.swap(generation.Spares);
    return any;
}

void TruthTablePass::MeetRun(const uint32_t *a, const uint32_t *b, const uint32_t *m, uint8_t *ma, uint8_t *mb,
                             uint8_t *mm, uint64_t *key, size_t count)
{
    for (size_t v = 0; v < count; ++v) {
        const uint32_t x = a[v];
        const uint32_t y = b[v];
        const uint32_t z = m[v];
        const uint32_t low = std::min(x, y);
        const uint32_t high = std::max(x, y);
        const uint32_t lowest = std::min(low, z);
        // The middle one of the three, with NoId sorting last. For x = 5, y = 9, z = 2 the pair is
        // (2, 5); with x = 5 alone the middle is NoId and nothing met.
        const uint32_t second = std::min(high, std::max(low, z));
        const bool met = second != NoId;
        // Without a meeting the subtraction gives all ones, which turns k into NoKey, so the
        // minimum leaves the stored key alone.
        const uint64_t k = ((static_cast<uint64_t>(lowest) << 32) | second) | (uint64_t(0) - !met);
        key[v] = std::min(key[v], k);
        // The test yields 1, the value of MarkMerged. When all three entries are held, all three
        // get marked, not just the two that form the key.
        ma[v] |= static_cast<uint8_t>(met & (x != NoId));
        mb[v] |= static_cast<uint8_t>(met & (y != NoId));
        mm[v] |= static_cast<uint8_t>(met & (z != NoId));
    }
}

template <class Place>
void TruthTablePass::SortBuckets(int lowBits, Place &&place)
{
    Record *const records = FRecords.data();
    const std::vector<size_t> &start = FStart;
    const size_t lowSize = size_t(1) << lowBits;
    const uint64_t lowMask = lowSize - 1;
    // Two records cannot share a key, because a pair of items fixes its merged term. The order is
    // therefore definite even though std::sort is not stable.
    auto byKey = [](const Record &a, const Record &b) { return a.Key < b.Key; };
    std::vector<Record> &local = FLocal;
    std::vector<uint32_t> &count = FCount;
    for (size_t t = 0; t + 1 < start.size(); ++t) {
        Record *const begin = records + start[t];
        const size_t size = start[t + 1] - start[t];
        // Counting walks lowSize slots whatever the bucket holds, which a small bucket does not
        // repay. With lowBits 10, buckets of fewer than 128 records are sorted directly.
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
        // After the running sum, count[l] is where the pivots with low bits l begin, and it
        // advances with each record placed. The high bits agree within a bucket, so this orders by
        // the whole pivot.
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

} // namespace detail
} // namespace BoolOperate

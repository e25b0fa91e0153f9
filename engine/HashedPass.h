// The hashed pass: one merging pass over working terms of any width. Two
// cubes meet when one is the other with one literal flipped, removed or
// added; each cube finds its meetings by looking up its neighbours in the
// hashed set of the pass, so that pairs that differ in more places are
// never visited.
#pragma once

#include "engine/BitOperations.h"
#include "engine/Cubes.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace BoolOperate {
namespace detail {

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

/// The hashed pass over cubes of FixedW words (0: the width is known at run
/// time only), for terms over a given number of places.
template <size_t FixedW>
class HashedPass {
public:
    using Set = CubeSet<FixedW>;

    explicit HashedPass(size_t places) : FPlaces(places), FWords(std::max<size_t>(1, (places + 63) / 64)) {}

    size_t Places() const { return FPlaces; }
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
            if (term.Kind == KindOrdinary && ToCube(term, FPlaces, Words(), cube.data())) {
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
                literalsOf[c] = static_cast<uint32_t>(BitCount(current.Cube(c), words));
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
            if (BitCount(next.Cube(found.Produced[p]), Words()) != 0)
                generation.push_back({found.Produced[p], NoId, found.ProducedSpare[p], true});
        PassiveFilter keep;
        for (const Item &item : items) {
            if (item.Cube != NoId) {
                if (found.CubeMerged[item.Cube])
                    continue;
                const uint64_t *cube = current.Cube(item.Cube);
                const auto [id, added] = next.Insert(cube);
                if (added && BitCount(cube, Words()) != 0)
                    generation.push_back({id, NoId, item.Spare, false});
            } else if (keep(passive[item.Passive])) {
                generation.push_back(item);
            }
        }
        return generation;
    }

private:
    size_t FPlaces;
    size_t FWords;
};

} // namespace detail
} // namespace BoolOperate

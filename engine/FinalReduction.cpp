// The sweep of the final reduction: after the expansion of the negated
// products, each single-literal term simplifies the terms before and after it
// that hold its variable. Lists of the terms that hold each place let a
// sweep visit only those terms.
#include "engine/Minimizer.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

namespace BoolOperate {
namespace detail {

namespace {

const char *const FinalReductionSource = "engine/FinalReduction.cpp";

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
                           FinalReductionSource, __LINE__);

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

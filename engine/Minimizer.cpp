// The merging passes of the minimiser and the choice between the hashed pass
// and the truth-table pass: the working terms go to the truth-table pass
// while they fit its arrays, and back to the hashed pass when they no
// longer do. Either way the terms, their order, the state and the number of
// passes are those of comparing every pair pivot by pivot, partner by
// partner.
#include "engine/Minimizer.h"

#include "engine/HashedPass.h"
#include "engine/TruthTablePass.h"

#include <memory>
#include <set>
#include <utility>

namespace BoolOperate {
namespace detail {

namespace {

/// The merging passes over terms of one width (FixedW words per mask, 0 when
/// only known at run time).
template <size_t FixedW>
class MergingPasses {
public:
    using Set = CubeSet<FixedW>;

    explicit MergingPasses(size_t places) : FHashed(places) {}

    size_t Places() const { return FHashed.Places(); }

    /// The merging passes until one merges nothing.
    uint32_t Run(const OrTable &input, OrTable &result) const
    {
        auto current = std::make_unique<Set>(FHashed.Words(), input.Terms.size());
        std::vector<Item> items;
        std::vector<AndArray> passive;
        FHashed.Load(input, 0, *current, items, passive);
        uint8_t state = result.State;

        FlatTerms flat; // the working terms while truth-table passes run
        TruthTablePass truthTablePass;
        std::vector<uint64_t> cares;
        bool truthTable = false;
        uint32_t passes = 0;
        for (bool merging = true; merging;) {
            ++passes;
            if constexpr (FixedW == 1) {
                /* truth-table passes hold cubes of up to 32 places */
                cares.clear();
                if (!truthTable) {
                    for (const Item &item : items)
                        if (item.Cube != NoId)
                            cares.push_back(current->Cube(item.Cube)[0]);
                    if (Places() <= 32 && TruthTablePass::Fits(cares)) {
                        ToFlat(*current, items, flat);
                        truthTable = true;
                    }
                }
                if (truthTable) {
                    bool allTrue = false;
                    bool fits = true;
                    merging = truthTablePass.Pass(flat, Places(), passive, allTrue, fits);
                    if (fits) {
                        if (allTrue)
                            state = StateAllTrue;
                        continue;
                    }
                    /* the working terms no longer fill their care masks */
                    FromFlat(flat, current, items);
                    truthTable = false;
                }
            }
            auto next = std::make_unique<Set>(FHashed.Words(), items.size());
            const PassFindings found = FHashed.FindMerges(*current, items, *next);
            if (found.AllTrue)
                state = StateAllTrue;
            items = FHashed.NextGeneration(found, *current, items, passive, *next);
            current = std::move(next);
            merging = found.AnyMerge;
        }
        if constexpr (FixedW == 1) {
            if (truthTable)
                FromFlat(flat, current, items);
        }

        ClearOrTable(result);
        result.State = state;
        result.Terms.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].Cube != NoId) {
                FromCube(current->Cube(items[i].Cube), Places(), FHashed.Words(), result.Terms[i]);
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
        Set current(FHashed.Words());
        Set next(FHashed.Words());
        std::vector<Item> items;
        std::vector<AndArray> passive;
        FHashed.Load(input, pivot, current, items, passive);
        const PassFindings found = FHashed.FindMerges(current, items, next);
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
            FromCube(next.Cube(found.Produced[p]), Places(), FHashed.Words(), merged);
            merged.Spare = found.ProducedSpare[p];
            if (held.insert(merged.Inputs).second)
                result.Terms.push_back(std::move(merged));
        }
        return found.AnyMerge;
    }

private:
    /// The working terms of the hashed pass as those of the truth-table pass.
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
                                 static_cast<uint32_t>(set.Cube(items[i].Cube)[FHashed.Words()])};
            else
                flat.Items[i] = FlatItem::ForPassive(items[i].Passive);
        }
    }

    /// The working terms of the truth-table pass as those of the hashed pass,
    /// with a new set of their cubes.
    void FromFlat(const FlatTerms &flat, std::unique_ptr<Set> &set, std::vector<Item> &items) const
    {
        set = std::make_unique<Set>(FHashed.Words(), flat.Items.size());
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

    HashedPass<FixedW> FHashed;
};

template <class Body>
auto WithPasses(size_t places, Body &&body)
{
    if (places <= 64)
        return body(MergingPasses<1>(places));
    if (places <= 128)
        return body(MergingPasses<2>(places));
    return body(MergingPasses<0>(places));
}

} // namespace

uint32_t RunMergingPasses(const OrTable &input, size_t places, OrTable &result)
{
    return WithPasses(places, [&](const auto &passes) { return passes.Run(input, result); });
}

bool MergeOnePass(const OrTable &input, size_t pivot, size_t places, OrTable &result, std::vector<bool> &flags)
{
    return WithPasses(places, [&](const auto &passes) { return passes.RunOnePass(input, pivot, result, flags); });
}

} // namespace detail
} // namespace BoolOperate

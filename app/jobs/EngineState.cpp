// The engine's state as the window sees it: simplifying into it, loading a
// cover into it, rewriting it, and reading its result back.
//
// The engine comes before any Qt header: its parameters named "signals"
// would otherwise meet Qt's keyword macro.
#include "engine/BoolOperate.h"

#include "app/jobs/EngineState.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <utility>

namespace EngineState {

namespace {

#ifndef NDEBUG
std::atomic<bool> InUse{false};
#endif

/// Marks the engine's state in use for one call; two at once are a fault.
class TOneAtATime {
public:
    // exchange sets the flag and returns its old value in one step, so of two threads entering
    // together one sees true. The flag is not a counter: a guarded function must not call another,
    // not even through the keep callback of Simplify, which runs while the guard is held.
    TOneAtATime()
    {
#ifndef NDEBUG
        const bool taken = InUse.exchange(true);
        assert(!taken && "the engine's state is used by two calls at once");
#endif
    }
    ~TOneAtATime()
    {
#ifndef NDEBUG
        InUse.store(false);
#endif
    }
    // A copy would clear the flag in its destructor while the first guard is still in use.
    TOneAtATime(const TOneAtATime &) = delete;
    TOneAtATime &operator=(const TOneAtATime &) = delete;
};

// Swapping hands the former tables to the caller's locals, which go away on return. Both are
// swapped together because a term's inputs match the variables by position.
void MakeCurrent(BoolOperate::BoolTable &table, BoolOperate::SignalArray &variables)
{
    std::swap(BoolOperate::CurrentTable, table);
    std::swap(BoolOperate::CurrentSignals, variables);
}

} // namespace

void Simplify(const std::string &text, const std::function<bool()> &keep)
{
    const TOneAtATime use;
    BoolOperate::BoolTable table;
    BoolOperate::SignalArray variables;
    try {
        BoolOperate::SimplifyInto(text, table, variables);
    } catch (...) {
        // A failed run also replaces the current tables with whatever it left, if keep allows,
        // before the error goes on.
        if (keep())
            MakeCurrent(table, variables);
        throw;
    }
    if (keep())
        MakeCurrent(table, variables);
}

void LoadCover(const Minimal::Function &function, const std::vector<Minimal::Cube> &cover)
{
    const TOneAtATime use;
    BoolOperate::BoolTable table;
    BoolOperate::SignalArray variables;
    for (const std::string &name : function.inputNames)
        variables.push_back(BoolOperate::SignalRec{name, true});
    for (const Minimal::Cube &cube : cover) {
        // Only the first output counts; cubes that do not set it are left out.
        if (cube.outputs.empty() || cube.outputs[0] != '1')
            continue;
        BoolOperate::AndArray term;
        term.Inputs.reserve(cube.inputs.size());
        // One state per variable, in order: "1-0" gives plain, absent, complemented.
        for (const char state : cube.inputs) {
            term.Inputs.push_back(state == '1'   ? BoolOperate::StatePlain
                                  : state == '0' ? BoolOperate::StateComplemented
                                                 : BoolOperate::StateAbsent);
        }
        table.Result.Terms.push_back(std::move(term));
    }
    // TermCount has 16 bits: 70000 terms are counted as 65535, where a bare cast would give 4464.
    table.Result.TermCount = static_cast<uint16_t>(std::min<std::size_t>(table.Result.Terms.size(), UINT16_MAX));
    table.Result.TermFlags.assign(table.Result.Terms.size(), false);
    BoolOperate::FormatTable(table.Result, variables, table.Result.Text);
    // Copied after formatting, so that Input gets the same text.
    table.Input = table.Result;
    MakeCurrent(table, variables);
}

void ConvertToNand()
{
    const TOneAtATime use;
    BoolOperate::ConvertToNand();
}

void ConvertToOrs()
{
    const TOneAtATime use;
    BoolOperate::ConvertToOrs();
}

std::string ResultText()
{
    const TOneAtATime use;
    return BoolOperate::GetResultText();
}

Counts CountResult()
{
    const TOneAtATime use;
    Counts counts;
    for (const BoolOperate::AndArray &term : BoolOperate::CurrentTable.Result.Terms) {
        int32_t lastPlace = -1;
        const uint16_t literals = BoolOperate::CountLiterals(term, lastPlace);
        // A term without literals adds to neither count: terms with 2, 0 and 3 literals give Terms
        // 2 and Literals 5.
        if (literals == 0)
            continue;
        ++counts.Terms;
        counts.Literals += literals;
    }
    return counts;
}

} // namespace EngineState

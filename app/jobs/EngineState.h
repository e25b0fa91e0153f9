// The engine's state as the window sees it: the current table (question and
// result) and its variables, which NAND and ORs rewrite and whose result the
// window shows. The engine keeps them module-wide; in app/ nothing but this
// unit reads or writes them.
//
// The engine is not re-entrant: every call here runs on the window's one
// engine runner, one at a time (a debug build asserts the latter).
#pragma once

#include "minimal/Minimal.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace EngineState {

/// Terms and literals of the current result; a term without literals (the
/// engine's constant) counts as none.
struct Counts {
    std::size_t Terms = 0;
    std::size_t Literals = 0;
};

/// \brief Simplifies \p text into private tables; they become the current
/// ones unless \p keep says otherwise when the engine is done. A refused
/// text throws the engine's report, the current tables then left as
/// SimplifyExpression leaves them (or untouched, when \p keep says no).
void Simplify(const std::string &text, const std::function<bool()> &keep);

/// \brief Makes \p cover (of output 0) the current question and result,
/// over \p function's inputs in their order.
void LoadCover(const Minimal::Function &function, const std::vector<Minimal::Cube> &cover);

/// \brief Rewrites the current result into NAND form (ConvertToNand), or
/// back into single literals (ConvertToOrs).
void ConvertToNand();
void ConvertToOrs();

/// \brief The current result's text, as the result field shows it.
std::string ResultText();

/// \brief Terms and literals of the current result.
Counts CountResult();

} // namespace EngineState

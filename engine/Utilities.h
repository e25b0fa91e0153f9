// Plain utilities that the engine's files share, and the reference engine
// with them: the range checks behind the "Range check error" reports, and
// two rules on literals.
#pragma once

#include "engine/BoolOperate.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace BoolOperate {
namespace detail {

/// \brief Raises the range check report "Range check error: " + \p what with
/// this module's source path and \p line.
[[noreturn]] void RaiseRangeError(const std::string &what, int line);

/// \brief The length of \p text; positions in a text are 32-bit, and a longer
/// text raises a range check at \p line.
int32_t CheckedLength(const std::string &text, int line);

/// \brief \p count as a term count; more than 65535 terms raise a range
/// check at \p line.
uint16_t CheckedTermCount(size_t count, int line);

/// \brief The opposite literal: complemented for plain, else plain.
BoolValue Complement(BoolValue state);

/// \brief Whether \p term is an ordinary term with exactly one literal; its
/// place goes to \p place.
bool IsSingleLiteral(const AndArray &term, int32_t &place);

} // namespace detail
} // namespace BoolOperate

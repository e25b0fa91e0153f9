// The one English line the status bar gives beside the engine's report of a
// refused question: where the engine stopped and at which character. The
// engine's report itself is shown as it always was. No Qt here.
#pragma once

#include <string>

namespace RefusalNote {

/// \brief The line for the engine's failure \p report (the whole text of the
/// failure, its source and line included).
std::string LineFor(const std::string &report);

} // namespace RefusalNote

// The hint the status bar gives when a question is written in another
// notation than the engine's: the engine reads every run of characters other
// than "*", "+", "!", "(", ")", "@" and blanks as one name, so "A'C", "A&B",
// "AB" beside "A" and "B", or the word "XOR" are names to it. The hint says
// how the name was read and how the other meaning is written here. The
// reading itself is not changed. No Qt here.
#pragma once

#include <string>
#include <string_view>

namespace NotationHint {

/// What the scan of a question may look at at most, so that a question of
/// millions of characters costs no more than one pass.
struct Limits {
    std::size_t MaxNames = 256;     ///< distinct names; beyond them no juxtaposition is sought
    std::size_t MaxNameLength = 64; ///< longer names are not split into others
};

/// \brief The hint for \p question as the user wrote it (any case, blanks
/// included), or the empty text when every name looks like a name. Only the
/// first name that looks like another notation, in reading order, is named.
std::string HintFor(std::string_view question, const Limits &limits = Limits());

} // namespace NotationHint

// Helpers shared by the fuzz targets: property failures that libFuzzer
// records as findings, and printable excerpts of hostile bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace FuzzSupport {

/// \brief The first bytes of \p bytes with every byte outside 32..126 written
/// as \xHH, so that a report stays readable whatever the input holds.
inline std::string Excerpt(const std::string &bytes, size_t limit = 160)
{
    static const char Hex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 32 && c < 127 && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    if (bytes.size() > limit)
        out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

/// \brief Reports a violated property and aborts, which libFuzzer records as
/// a crash with the input that caused it.
[[noreturn]] inline void Fail(const char *file, int line, const std::string &what)
{
    std::fprintf(stderr, "\n%s:%d: property violated: %s\n", file, line, what.c_str());
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_REQUIRE(condition, what)                                                                                \
    do {                                                                                                             \
        if (!(condition))                                                                                            \
            ::FuzzSupport::Fail(__FILE__, __LINE__, std::string(#condition) + ": " + (what));                       \
    } while (0)

} // namespace FuzzSupport

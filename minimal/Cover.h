// Cover: cubes of a multi-output function in positional notation, and the
// operations the minimiser builds on (cofactor, tautology, complement).
//
// A cube is `Layout::words` 64-bit words. Input k owns bits 2k ("may be 0")
// and 2k+1 ("may be 1"): 01 complemented, 10 plain, 11 absent, 00 empty.
// Output j owns bit 2n+j (n inputs): set when the cube belongs to output j.
// The outputs form one multi-valued part, so a function of several outputs
// is one function of n binary parts and one part with m values, and a
// product shared by outputs is one cube. Internal to the minimiser.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Minimal::detail {

using Word = std::uint64_t;

/// Where the parts lie in a cube's words.
struct Layout {
    std::size_t inputs = 0;
    std::size_t outputs = 0;
    std::size_t words = 0;
    std::vector<Word> full;     ///< every valid bit
    std::vector<Word> lowBits;  ///< bit 2k of every input
    std::vector<Word> outBits;  ///< the output bits

    Layout() = default;
    Layout(std::size_t inputs, std::size_t outputs);

    std::size_t OutBit(std::size_t j) const { return 2 * inputs + j; }
};

inline bool TestBit(const Word *c, std::size_t b) { return (c[b >> 6] >> (b & 63)) & 1; }
inline void SetBit(Word *c, std::size_t b) { c[b >> 6] |= Word(1) << (b & 63); }
inline void ClearBit(Word *c, std::size_t b) { c[b >> 6] &= ~(Word(1) << (b & 63)); }

/// A list of cubes of one layout, stored flat.
class Cover {
public:
    explicit Cover(std::size_t words = 0) : W(words) {}

    std::size_t Words() const { return W; }
    std::size_t Size() const { return W ? data.size() / W : 0; }
    bool Empty() const { return data.empty(); }
    Word *operator[](std::size_t i) { return data.data() + i * W; }
    const Word *operator[](std::size_t i) const { return data.data() + i * W; }
    void Add(const Word *c) { data.insert(data.end(), c, c + W); }
    void Append(const Cover &other) { data.insert(data.end(), other.data.begin(), other.data.end()); }
    void Clear() { data.clear(); }
    void Remove(std::size_t i); ///< moves the last cube into place i
    void Reserve(std::size_t n) { data.reserve(n * W); }

    std::vector<Word> data;

private:
    std::size_t W;
};

/// The clock and cancel flag a long operation polls; Stopped() throws
/// StopSearch once the deadline has passed or the flag is set.
class Stop {
public:
    struct StopSearch {};
    Stop(std::chrono::steady_clock::time_point deadline, const std::atomic<bool> *cancel,
         const std::atomic<bool> *cancel2 = nullptr)
        : FDeadline(deadline), FCancel(cancel), FCancel2(cancel2) {}
    Stop(const Stop &other)
        : FDeadline(other.FDeadline), FCancel(other.FCancel), FCancel2(other.FCancel2), FCancel3(other.FCancel3),
          FTick(other.FTick.load(std::memory_order_relaxed))
    {
    }
    Stop &operator=(const Stop &other)
    {
        FDeadline = other.FDeadline;
        FCancel = other.FCancel;
        FCancel2 = other.FCancel2;
        FCancel3 = other.FCancel3;
        FTick.store(other.FTick.load(std::memory_order_relaxed), std::memory_order_relaxed);
        return *this;
    }
    /// The same cancel flags, with a deadline no later than \p deadline.
    Stop Sooner(std::chrono::steady_clock::time_point deadline) const
    {
        Stop s(std::min(FDeadline, deadline), FCancel, FCancel2);
        s.FCancel3 = FCancel3;
        return s;
    }
    /// The same stop, also stopping once \p flag is set (in place of the
    /// flag an earlier Or added).
    Stop Or(const std::atomic<bool> *flag) const
    {
        Stop s = Sooner(FDeadline);
        s.FCancel3 = flag;
        return s;
    }
    /// The same cancel flags, with a deadline once one \p parts-th of the
    /// time left has passed, or \p least, whichever is longer.
    Stop Share(unsigned parts, std::chrono::milliseconds least) const
    {
        const auto now = std::chrono::steady_clock::now();
        return Sooner(now + std::max<std::chrono::steady_clock::duration>(least, (FDeadline - now) / parts));
    }
    bool Expired() const;
    /// Reads the clock once every PollEvery calls; safe to call from several
    /// threads at once (each thread had better poll a copy of its own).
    void Check() const
    {
        if ((FTick.fetch_add(1, std::memory_order_relaxed) + 1) % PollEvery == 0 && Expired())
            throw StopSearch{};
    }
    void CheckNow() const
    {
        if (Expired())
            throw StopSearch{};
    }
    std::chrono::steady_clock::time_point Deadline() const { return FDeadline; }

private:
    std::chrono::steady_clock::time_point FDeadline;
    const std::atomic<bool> *FCancel;
    const std::atomic<bool> *FCancel2;
    const std::atomic<bool> *FCancel3 = nullptr;
    /// Calls to Check between two readings of the clock: a reading costs
    /// about as much as a few hundred of the cheap steps that call Check.
    static constexpr unsigned PollEvery = 256;
    mutable std::atomic<unsigned> FTick{0};
};

/// A hash of a cube held as its words.
struct CubeHash {
    std::size_t operator()(const std::vector<Word> &c) const
    {
        std::size_t h = 0x9e3779b97f4a7c15ULL;
        for (Word w : c)
            h = (h ^ w) * 0x100000001b3ULL + (h >> 29);
        return h;
    }
};

/// Bits set in w: the processor's instruction where the build targets one.
inline std::size_t Popcount(Word w)
{
#if defined(__POPCNT__) || defined(__aarch64__)
    return static_cast<std::size_t>(__builtin_popcountll(w));
#else
    w = w - ((w >> 1) & 0x5555555555555555ULL);
    w = (w & 0x3333333333333333ULL) + ((w >> 2) & 0x3333333333333333ULL);
    w = (w + (w >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return static_cast<std::size_t>((w * 0x0101010101010101ULL) >> 56);
#endif
}

inline bool Disjoint(const Layout &L, const Word *a, const Word *b)
{
    Word outs = 0;
    for (std::size_t w = 0; w < L.words; ++w) {
        const Word x = a[w] & b[w];
        if (((x | (x >> 1)) & L.lowBits[w]) != L.lowBits[w])
            return true;
        outs |= x & L.outBits[w];
    }
    return L.outputs > 0 && outs == 0;
}

/// a contains b
inline bool Contains(const Layout &L, const Word *a, const Word *b)
{
    for (std::size_t w = 0; w < L.words; ++w)
        if (b[w] & ~a[w])
            return false;
    return true;
}

/// The number of parts in which a and b do not meet, but 2 for any number above 1.
inline std::size_t Distance2(const Layout &L, const Word *a, const Word *b)
{
    std::size_t d = 0;
    Word outs = 0;
    for (std::size_t w = 0; w < L.words; ++w) {
        const Word x = a[w] & b[w];
        const Word empty = L.lowBits[w] & ~(x | (x >> 1));
        if (empty) {
            d += (empty & (empty - 1)) ? 2 : 1;
            if (d >= 2)
                return 2;
        }
        outs |= x & L.outBits[w];
    }
    d += L.outputs > 0 && outs == 0 ? 1 : 0;
    return d >= 2 ? 2 : d;
}
bool IsUniversal(const Layout &L, const Word *a);
bool IsEmptyCube(const Layout &L, const Word *a);
std::size_t InputLiterals(const Layout &L, const Word *a);

/// The cubes of F that meet c, each widened by the complement of c.
Cover Cofactor(const Layout &L, const Cover &F, const Word *c);
/// Whether F covers cube c.
bool CoversCube(const Layout &L, const Cover &F, const Word *c, const Stop &stop);
/// The complement of F as a cover (not necessarily minimal).
Cover Complement(const Layout &L, const Cover &F, const Stop &stop);
/// Drops every cube contained in another (and duplicates).
void RemoveContained(const Layout &L, Cover &F, const Stop *stop = nullptr);

} // namespace Minimal::detail

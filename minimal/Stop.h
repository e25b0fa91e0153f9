// Stop: the deadline and the cancel flags a long operation polls, shared
// by every thread of one minimisation. Internal to the minimiser.
#pragma once

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>

namespace Minimal::detail {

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
        assert(parts > 0);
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

} // namespace Minimal::detail

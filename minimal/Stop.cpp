// Stop: whether the deadline has passed or a cancel flag is set.
#include "minimal/Stop.h"

namespace Minimal::detail {

bool Stop::Expired() const
{
    if (FCancel && FCancel->load(std::memory_order_relaxed))
        return true;
    if (FCancel2 && FCancel2->load(std::memory_order_relaxed))
        return true;
    if (FCancel3 && FCancel3->load(std::memory_order_relaxed))
        return true;
    return std::chrono::steady_clock::now() >= FDeadline;
}

} // namespace Minimal::detail

// What a long job and the window share while it runs: the flag that asks
// the job to stop and the job's progress. Both are atomic; the job reads
// the one and writes the other on its own thread, the window the reverse.
#pragma once

#include <atomic>

struct TJobControl {
    std::atomic<bool> Cancel{false};
    std::atomic<int> Progress{1}; ///< 1 to 100
};

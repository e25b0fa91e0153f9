// The one thread on which the engine runs. The engine keeps module state
// and is not re-entrant, so its jobs run here one after another, in the
// order they were started, never on the user-interface thread.
//
// Jobs and the results they hand back pass through this class's own
// mutex, so every hand-over between the two threads is visible to the
// thread sanitizer (whose view does not reach into Qt's own locks).
#pragma once

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class TEngineThread {
public:
    /// Results are handed back to the thread of \p receiver, which outlives
    /// this object.
    explicit TEngineThread(QObject *receiver);
    /// Runs the jobs started so far to their end, then stops the thread.
    ~TEngineThread();

    /// \brief Queues \p job; it runs after every job started before it.
    void Run(std::function<void()> job);
    /// \brief Waits until every job started so far has ended.
    void WaitForDone();
    /// \brief From a job: runs \p action on the receiver's thread, later.
    void Post(std::function<void()> action);

private:
    void Work();
    void RunPosted();

    QObject *FReceiver;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<std::function<void()>> FJobs;
    std::deque<std::function<void()>> FPosted;
    bool FRunning = false; ///< a job is out of the queue and running
    bool FStopping = false;
    std::thread FThread;
};

// The one thread on which the engine runs. The engine keeps module state
// and is not re-entrant, so its jobs run here one after another, in the
// order they were started, never on the user-interface thread.
#pragma once

#include <QObject>
#include <QThreadPool>

#include <functional>

class TEngineThread {
public:
    TEngineThread();
    /// Waits for the jobs started so far.
    ~TEngineThread();

    /// \brief Queues \p job; it runs after every job started before it.
    void Run(std::function<void()> job);
    /// \brief Waits until every job started so far has ended.
    void WaitForDone();

    /// \brief Runs \p action on the thread of \p context, later, unless
    /// \p context is gone by then. For jobs to hand their results back.
    static void Post(QObject *context, std::function<void()> action);

private:
    QThreadPool FPool;
};
